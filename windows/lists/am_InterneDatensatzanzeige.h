#pragma once

#include "dFormF2.h"

#include <QString>

#include <memory>

class FbDataSet;
class FbDataSource;
class QLabel;
class TjqnDBVerticalGrid;
class TjqnMemTable;

// The statement that shows the current record of a list on its own. Select is the list's
// statement, Id the value of its "ID" field (NULL: 0); without an "ID" field (HatIdFeld
// false) the statement stands for itself.
//
// The statement is upper-cased on one line (line breaks become blanks); literals between
// apostrophes or double quotes keep their case, so a statement with 'Müller' still finds
// Müller. With an "ID" field and a table name after the first FROM the result reads that
// table's record: "SELECT * FROM <table> WHERE ID = <Id>" (an alias and joins of the list
// are dropped), or, for a list over QJ_KIND_SUCHE(...), the child with its parents' ids.
QString DatensatzAnzeigeSQL(const QString &Select, bool HatIdFeld, qint64 Id);
// DatensatzAnzeigeSQL for the current record of DataSet.
QString DatensatzAnzeigeSQL(FbDataSet &DataSet);

// "Interne Datensatzanzeige": one record, or the rows of a memory table, as a vertical list
// of field names and values under the statement that read it. The list windows open it from
// their action of the same name. The one button, "OK", closes it.
//
// Each showing is modal. While a headless user interaction is installed (tests, runs without
// display) the window is filled all the same, and its showing is put to the interaction as an
// information with the caption "Interne Datensatzanzeige" and the statement as its text.
class Tam_InterneDatensatzanzeige : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_InterneDatensatzanzeige(QWidget *parent = nullptr);
    // Closes its memory tables.
    ~Tam_InterneDatensatzanzeige() override;

    QLabel *la_SQL;                          // the statement, along the top
    TjqnDBVerticalGrid *jqnDBVerticalGrid1;  // name column 140, value column 141, rows 18
    FbDataSource *ds;
    // The record's data set: made on the first ShowDataSetRecord on the list's transaction.
    FbDataSet *dt() const { return Fdt.get(); }

    // Shows DataSet's current record read anew through DatensatzAnzeigeSQL, on DataSet's
    // transaction. A failure to read it is shown (ShowFIBError) and raised; the window is not
    // shown then. A data set not open or without rows has no current record: the information
    // "Es ist kein Datensatz zum Anzeigen vorhanden." is shown instead of the window.
    void ShowDataSetRecord(FbDataSet &DataSet);
    // Shows MemTable's current row without a statement.
    void ShowMemTable(TjqnMemTable &MemTable);

    // The base's arrangement, then the vertical grid fitted to the font size.
    void ResizeButtons() override;

private:
    void Zeigen();

    std::unique_ptr<FbDataSet> Fdt;
};

// The single instance, created on first use (owner: the application).
Tam_InterneDatensatzanzeige *am_InterneDatensatzanzeige();
// Frees it; the next call of the accessor creates it anew.
void am_InterneDatensatzanzeigeFree();
