#pragma once

// The history viewer "Änderungen" of the developer window: one row of a table with every
// recorded state of it from its history table "H$" + name, newest first after the current
// row, showing only the columns that changed.

#include "dFormF2.h"

#include "FbDataSet.h"
#include "FbTransaction.h"

#include <memory>

class FbConnection;
class FbGridView;
class FbTableModel;
class TJqnFIBDef;

class TfmjqnFIBDBInfoHistory : public Td_FormF2 {
    Q_OBJECT
public:
    explicit TfmjqnFIBDBInfoHistory(FbConnection &Database, QWidget *parent = nullptr);
    ~TfmjqnFIBDBInfoHistory() override;

    FbGridView *grHistory;
    FbTransaction trans;
    FbDataSet qHistory;

    // Reads the states of the row of Linked (a row of the table or of its history) by the
    // primary key of Tabelle in Def: the current row (H$_ID "Aktuell") and its history rows.
    void Zeige(const QString &Tabelle, const TJqnFIBDef &Def, FbDataSet &Linked);

private:
    std::unique_ptr<FbTableModel> FModel;
};
