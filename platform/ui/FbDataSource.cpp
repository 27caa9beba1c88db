/*
 * Registers a private Listener with the current store and turns the store's callbacks into Qt
 * signals. SetDataSet moves that registration from one store to the next and the destructor ends
 * it, so the listener is registered here with one store at a time. Once storeGoing has cleared the
 * pointer, neither of them calls the old store again.
 */
#include "FbDataSource.h"

#include "FbRowListener.h"

class FbDataSource::Listener final : public FbRowListener {
public:
    explicit Listener(FbDataSource &source) : m_source(source) {}

    void dataChanged() override { emit m_source.dataChanged(); }
    void opened() override { emit m_source.opened(); }
    void storeGoing() override { m_source.FDataSet = nullptr; }
    void stateChanged() override { emit m_source.stateChanged(); }
    void currentRowChanged(int) override { emit m_source.currentChanged(); }
    void fieldChanged(int field) override { emit m_source.recordChanged(field); }
    void rowChanged(int row) override
    {
        // A change to a row other than the current one emits nothing, since recordChanged speaks
        // of the current record.
        if (m_source.FDataSet && row == m_source.FDataSet->currentRow())
            emit m_source.recordChanged(-1);
    }
    void rowsInserted(int, int) override { emit m_source.rowsChanged(); }
    void rowsRemoved(int, int) override { emit m_source.rowsChanged(); }
    void beforePost() override { emit m_source.beforePost(); }

private:
    FbDataSource &m_source;
};

FbDataSource::FbDataSource(QObject *parent) : QObject(parent), FListener(std::make_unique<Listener>(*this)) {}

FbDataSource::FbDataSource(FbRowBuffer *DataSet, QObject *parent) : FbDataSource(parent)
{
    SetDataSet(DataSet);
}

FbDataSource::~FbDataSource()
{
    if (FDataSet)
        FDataSet->removeListener(FListener.get());
}

void FbDataSource::SetDataSet(FbRowBuffer *Value)
{
    if (Value == FDataSet)
        return;
    if (FDataSet)
        FDataSet->removeListener(FListener.get());
    FDataSet = Value;
    if (FDataSet)
        FDataSet->addListener(FListener.get());
    // Emitted after the switch, so slots that ask DataSet() or State() already get the new store's
    // answers.
    emit dataChanged();
    emit stateChanged();
}

FbDataSetState FbDataSource::State() const
{
    return FDataSet ? FDataSet->state() : FbDataSetState::Inactive;
}
