#pragma once

// What views and field links hear of a row store (a data set or a memory table). Rows count
// from 0 here, in the order of the store's buffer. A listener registers with
// FbRowBuffer::addListener and must remove itself before it goes.
class FbRowListener {
public:
    // Everything may differ: opened, closed, reopened, sorted, requeried.
    virtual void dataChanged() {}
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
