#pragma once

// The DATEV export of a run (accessor dmDatevLauf()): every item as a booking line of one of
// four column layouts (0 default, 1 the column names of DATEV's booking batch, 2 Simba, 3
// compact), a header line of the column names first. Separator, text delimiter, decimal mode
// and the debit and credit marks are global parameters. The lines are built for the run print
// only; no file is written. Reads only, on a read-only transaction of its own. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>
#include <QStringList>

class ReportWriter;

// The run as this export sees it.
struct TDatevRecord {
    QString Verzeichnis;       // DATEV_DIR; read, never written to
    TDateTime ErstelltAm;
    int ErstelltVon = 0;
    TDateTime Von, Bis;
    TDateTime Datum;           // run date
    int EinreicherID = 0;
    QString EinreicherKurz;
    QString EinreicherGlaeubigerID;
    QString Bez;               // run name
    int NurFuerKita = 0;
    int DtaID = 0;
    QString SollKennzeichen;   // DATEV_SOLLKENNZEICHEN, "S"
    QString HabenKennzeichen;  // DATEV_HABENKENNZEICHEN, "H"
    int Layout = 0;            // QJ_DTA.DATEV_FUERKUNDE: 1, 2 or 3, anything else the default layout
    int Zaehler = 0;           // the Simba lines built so far
};

// One item of the run as the item statement gives it.
struct TDatevPosten {
    int ID = 0;
    Currency Betrag;
    TDateTime Datum;           // the item's month
    QString Posart;
    QString Kurz;              // the payer's
    QString BVAktenz;          // the payer's personal account
    QString KindKurz;
    QString KindBVAktenz;
    int KitaID = 0;            // the debit list's facility
    QString KitaKostenstelle;  // QJ_KITA_PK.KOSTENSTELLE of the facility and position kind
    QString Kost1;             // the facility's template variable KOSTENSTELLE (layout 3)
};

class TdmDatevLauf {
public:
    TdmDatevLauf();
    ~TdmDatevLauf();
    TdmDatevLauf(const TdmDatevLauf &) = delete;
    TdmDatevLauf &operator=(const TdmDatevLauf &) = delete;

    // Reads the run and the global parameters (separator ";", no delimiter, decimal mode 0,
    // marks "S" and "H" when missing) into the module and Rec; the counter starts at 0. False
    // (Rec empty) when there is no such run.
    bool LoadLauf(int DtaID, TDatevRecord &Rec);
    // Every item of the run with an amount other than 0, by position kind, payer, child, item
    // name and id; one parameter, :DTA_ID.
    void GetItemSQL(const TDatevRecord &Rec, QString &SQL) const;
    // Builds one line of Rec's layout into Zeile(): Modus 0 the header line of column names,
    // Modus 1 the line of Posten (layout 2 counts it in Rec.Zaehler). An item without a valid
    // account gets no line: Zeile() stays empty and Fehlt() says why. A counter account that is
    // no integer raises the conversion error (layouts 0, 2 and 3).
    void BuildZeile(int Modus, TDatevRecord &Rec, const TDatevPosten &Posten = {});
    // Appends one value to the line: the separator when the line is not empty, then the
    // delimiter, the value trimmed of blanks with every delimiter inside it replaced by a blank
    // (without a delimiter: every separator), and the delimiter; in header mode the column
    // name in place of the value.
    void AddFeld(const QString &Spalte, const QString &Wert);
    // Prints the run: the title bar, the headings of the layout and a numbered row per item.
    // False, printing nothing, for a run that does not exist or has no items.
    bool Print(int DtaID, ReportWriter &Report);

    const QString &Zeile() const { return FZeile; }
    // The values of the line as appended, without delimiters.
    const QStringList &Felder() const { return FFelder; }
    // Why the last item got no line; empty when it got one.
    const QString &Fehlt() const { return FFehlt; }

private:
    QString Betrag(Currency Wert) const;
    // The item's account of the layout; 0 when it is none.
    static int Konto(int Layout, const TDatevPosten &Posten);

    FbTransaction tr;  // read-only
    FbQuery qu;        // the run, parameters and items
    QString FZeile;
    QStringList FFelder;
    QString FFehlt;
    int FModus = 0;
    QString FTrenner = QStringLiteral(";");
    QString FBegrenzer;
    int FDezimalModus = 0;
};

// The module, created on first use.
TdmDatevLauf &dmDatevLauf();
// Frees the module; the next dmDatevLauf() creates it anew.
void FreeDmDatevLauf();
