#pragma once

// The cash run ("Kassenlauf", accessor dmLumoCSVlauf()): a stored run printed in the output
// format chosen for it (QJ_DTA.AUSGABEFORMAT): sums per payer, per child, per child and month,
// per child, month and position kind, and two item layouts (A: cost centre and accounts per
// item; B: a CSV booking line per item). Print only; reads on a read-only transaction of its
// own. Main thread only.

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

class ReportWriter;

// One row of a format's statement.
struct TLumoZeile {
    int ZahlerID = 0;
    int KindID = 0;
    int KitaID = 0;
    QString ZahlerKurz, KindKurz, KindPK, ZahlerArt, ZahlerPK, Sachkonto, Posart, KitaKostenstelle;
    TDateTime Datum;
    Currency Betrag;
};

// The run's values layout B writes on every line.
struct TLumoBeleg {
    TDateTime Belegdat;
    QString Belegnum, Steuerart, Steuercode;
};

// The three facility variables of layout B for an item's kind.
struct TLumoKonten {
    QString Haben, Kostenstelle, Kostentraeger;
};

namespace LumoSatz {
// "Lumo_3_CSV_Pro_Zahler" (0) ... ; "Unbekannte Kennung" for a format without layout.
QString Kennung(int Format);
bool HatLayout(int Format);
// The columns of a row of formats 0 to 3; payer and child only when they differ from the row
// before (Vorher; ids 0 before the first row).
QStringList Summenzeile(int Format, const TLumoZeile &Zeile, const TLumoZeile &Vorher);
// Layout A: cost centre, personal account and account, child, month, kind, amount. The
// account is the payer's general-ledger account for a payer of address kind "Z", else the
// meal account for the kinds V, G and H and the other account for every other kind.
QStringList ZeileA(const TLumoZeile &Zeile, const QString &KontoVerpflegung, const QString &KontoSonstige);
// Layout B: the facility variables (QJ_KITA_V kinds) of an item's kind.
void KontenArtenB(const QString &Posart, int &Haben, int &Kostenstelle, int &Kostentraeger);
// Layout B: "<facility>-<mm/yy>-<kind>_<child>  Beleg <number>".
QString BuchungstextB(const TLumoZeile &Zeile, const TLumoBeleg &Beleg);
// Layout B: the ten quoted fields joined by ",".
QString ZeileB(const TLumoZeile &Zeile, const TLumoBeleg &Beleg, const TLumoKonten &Konten);
// Layout B's head line.
QString KopfB();
// Layout B's printed text of a line: "\t<booking text>\t<amount>", both read back from the
// line by column name.
QString DruckzeileB(const QString &CsvZeile);
// Layout B's printed texts with their facility ids, sorted by the id as a number, then by text.
void SortiereB(QList<std::pair<int, QString>> &Zeilen);
}  // namespace LumoSatz

// The statement of output format Format (0 to 5) over run :ID.
QString LumoSql(int Format);

class TdmLumoCSVlauf {
public:
    TdmLumoCSVlauf();
    ~TdmLumoCSVlauf();
    TdmLumoCSVlauf(const TdmLumoCSVlauf &) = delete;
    TdmLumoCSVlauf &operator=(const TdmLumoCSVlauf &) = delete;

    // "Kassenlauf " + the run's BELEGNUM: the run print form's caption.
    void GetCaption(int DtaID, QString &Text);
    // The run print entry: head, facilities, total and the table of the run's format. False
    // for a run that does not exist or a format without layout (its head is printed).
    bool Print(int DtaID, ReportWriter &Report);

private:
    QList<TLumoZeile> Zeilen(int DtaID, int Format);

    FbTransaction tr;  // read-only
    FbQuery qu;
};

TdmLumoCSVlauf &dmLumoCSVlauf();
void FreeDmLumoCSVlauf();
