#pragma once

// What views and field links hear of a row store (a data set or a memory table). Rows count
// from 0 here, in the order of the store's buffer. A listener registers with
// FbRowBuffer::addListener and must remove itself before it goes, unless the store went first
// (storeGoing).
class FbRowListener {
public:
    // Everything may differ: opened, closed, reopened, sorted, requeried.
    virtual void dataChanged() {}
    // The store opened (open, reopen, a requery): its first rows are in the buffer. Once per
    // open, after its dataChanged and stateChanged; an open that fails sends none.
    virtual void opened() {}
    // The store is being destroyed: the listener forgets it and, where it shows the store,
    // shows nothing. The store can still be read while this is told; afterwards it has
    // forgotten its listeners, so a listener neither needs to remove itself nor may touch it.
    virtual void storeGoing() {}
    // Rows came into the buffer (fetched, inserted, appended) at first .. first + count - 1.
    virtual void rowsInserted(int /*first*/, int /*count*/) {}
    // Rows left the buffer (deleted, an insert cancelled).
    virtual void rowsRemoved(int /*first*/, int /*count*/) {}
    // The stored values of one row changed (posted, refreshed).
    virtual void rowChanged(int /*row*/) {}
    // Another row became current; -1 when there is none.
    virtual void currentRowChanged(int /*row*/) {}
    // The state changed (browse, edit, insert, inactive).
    virtual void stateChanged() {}
    // A field of the record being edited or inserted was written.
    virtual void fieldChanged(int /*field*/) {}
    // Before the record being edited is stored; throwing stops the post.
    virtual void beforePost() {}
    virtual void afterPost() {}
    // Before and after the current record moves.
    virtual void beforeScroll() {}
    virtual void afterScroll() {}

protected:
    ~FbRowListener() = default;
};
