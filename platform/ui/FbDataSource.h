#pragma once

#include "FbRowBuffer.h"

#include <QObject>
#include <QPointer>

#include <memory>

// The link between a row store and the controls that show it (grids, navigators, browse
// panels): it hears the store as an FbRowListener and passes each change on as a Qt signal.
// Controls connect to the signals and hold the source through a QPointer, so a control that
// goes disconnects itself and a source that goes leaves its controls without one: no call
// ever reaches either after it was destroyed. A store that goes leaves the source without a
// store (DataSet() empty, State() inactive), silently: it usually goes while its window is
// being destroyed, when no handler of that window may run any more.
class FbDataSource : public QObject {
    Q_OBJECT

public:
    explicit FbDataSource(QObject *parent = nullptr);
    explicit FbDataSource(FbRowBuffer *DataSet, QObject *parent = nullptr);
    ~FbDataSource() override;

    FbRowBuffer *DataSet() const { return FDataSet; }
    // Listens to Value from now on; fires dataChanged and stateChanged.
    void SetDataSet(FbRowBuffer *Value);
    // The store's state; Inactive without a store.
    FbDataSetState State() const;
    // The source of the master records when the store is a detail of another one.
    FbDataSource *MasterSource() const { return FMasterSource; }
    void SetMasterSource(FbDataSource *Value) { FMasterSource = Value; }

signals:
    // Everything may differ (opened, closed, requeried).
    void dataChanged();
    // The store opened (after its dataChanged and stateChanged); its first rows are there.
    void opened();
    // Browse, edit, insert or inactive.
    void stateChanged();
    // Another record became current.
    void currentChanged();
    // A field of the record being edited was written (its index), or the current record's
    // stored values changed (-1).
    void recordChanged(int field);
    // Rows came into the buffer or left it.
    void rowsChanged();
    // Before the record being edited is stored; a slot that throws stops the post.
    void beforePost();

private:
    class Listener;

    FbRowBuffer *FDataSet = nullptr;
    QPointer<FbDataSource> FMasterSource;
    std::unique_ptr<Listener> FListener;
};
