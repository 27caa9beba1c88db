#pragma once

#include "JqnForm.h"
#include "vzk_TXTVorlage.h"

#include <QObject>
#include <QStringList>

class FbTableModel;
class QTableView;
class TjqnMemTable;

// The hidden grids of an export: gv holds the rows as texts, gv2 the same with typed columns.
class Tam_VorlageToCxGridForm : public TJqnForm {
public:
    Tam_VorlageToCxGridForm();
    ~Tam_VorlageToCxGridForm() override;

    TjqnMemTable *gv = nullptr;
    TjqnMemTable *gv2 = nullptr;
    QTableView *gr = nullptr;
    QTableView *gr2 = nullptr;
    FbTableModel *gvModel = nullptr;
    FbTableModel *gv2Model = nullptr;
};

// Turns the first record list of a template project (".BEGIN=" ... ".END") into a workbook:
// the placeholders of the list body are the columns, one row per record as the host answers
// OnNextRecord and OnVariable, each column typed (integer, date, number or text) by its values.
class TvzkVorlageToCxGrid : public QObject {
public:
    explicit TvzkVorlageToCxGrid(QObject *Owner = nullptr);

    QChar Input_Punktbefehl = u'.';
    QChar Input_Spaltentrenner = u'#';  // kept for the stored settings; not used
    QChar Variablenzeichen = u'&';
    bool Output_NurVariablen = false;   // kept for the stored settings; not used
    TvzkVVariable OnVariable;
    TvzkVNextRecord OnNextRecord;
    TvzkVNextVorlage OnNextVorlage;
    TvzkVNextVorlage OnNextBmp;         // kept for the stored settings; not used

    // The whole export into Zieldatei (a workbook); true when the file exists afterwards.
    bool Exportieren(const QString &Projektdatei, const QString &Zieldatei, bool Ueberschreiben, bool MitMeldungen);

    // The column type chosen from the values: 0 none, 1 integer, 2 date, 3 number, 4 text.
    enum Spaltentyp { stKein, stInteger, stDatum, stFloat, stText };
    static Spaltentyp TypVon(const QStringList &Werte);

private:
    void Scanne(const QString &Datei);
    void ListeEnde();
    void Zelle(int Spalte, int Zeile, const QString &Text);
    bool Schreiben(const QString &Zieldatei);

    QString FKennung;
    bool FErsteListe = true;
    bool FListeAktiv = false;
    QStringList FSpalten;
    QList<QStringList> FZeilen;  // row 0: the captions
};

// The screen resolution in dots per inch, as the desktop reports it (96 without a screen).
int BildschirmDPI();
