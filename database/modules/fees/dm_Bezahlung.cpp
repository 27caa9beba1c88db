#include "dm_Bezahlung.h"

#include "FbError.h"
#include "SingleInstances.h"
#include "UpdateSqlMitVergleich.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"

namespace {

const QString BezahlungGeaendert =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

// The columns a booking writes into a payer line or dunning fee, compared with their values as
// read so that a booking of another workstation in between is refused rather than overwritten.
const QStringList BezahlungSpalten = {QStringLiteral("IST"), QStringLiteral("BEZ_AM"), QStringLiteral("BEZ_VON")};

const QString BezahlungZeilenSpalten =
    QStringLiteral("ID, POSART, SOLL, IST, BEILIS_ID, KIND_ID, ELT_ID, BEZ_AM, BEZ_VON");

// The part of Rest allocated to an item owing Soll of which Ist is paid; Ist and Rest move by
// it. A payment (Rest >= 0) pays what is open, at most Rest; an overpaid item takes nothing. A
// negative Rest takes money back from what is paid, down to 0; a credit item not yet paid out
// whose SOLL equals Rest takes it whole. IST always moves by exactly the allocated part, so that
// deleting the allocation restores it (a credit already paid out takes nothing a second time).
Currency BezahlungZuteilen(Currency Soll, Currency &Ist, Currency &Rest)
{
    Currency teil;
    if (Rest >= Currency()) {
        const Currency offen = Soll - Ist;
        if (offen <= Currency())
            return Currency();
        teil = Rest < offen ? Rest : offen;
    } else if (Rest == Soll && Ist.isZero()) {
        teil = Rest;
    } else if (Ist <= Currency()) {
        return Currency();
    } else {
        teil = Ist + Rest < Currency() ? -Ist : Rest;
    }
    Ist += teil;
    Rest -= teil;
    return teil;
}

}  // namespace

// An item loaded for booking.
struct TdmBezahlung::TPosten {
    int ID = 0;
    QString POSART;
    bool Gebuehr = false;  // a dunning fee (QJ_MAHNG), else a payer line
    Currency Soll, Ist;
    int BeilisID = 0, KindID = 0, EltID = 0;
    QList<FbValue> Gelesen;  // BezahlungSpalten as read

    static TPosten Lies(const FbQuery &Query, const QString &Posart, bool Gebuehr)
    {
        TPosten p;
        p.ID = Query.field(QStringLiteral("ID")).asInt();
        p.POSART = Posart;
        p.Gebuehr = Gebuehr;
        p.Soll = Query.field(QStringLiteral("SOLL")).asCurrency();
        p.Ist = Query.field(QStringLiteral("IST")).asCurrency();
        if (!Gebuehr) {
            p.BeilisID = Query.field(QStringLiteral("BEILIS_ID")).asInt();
            p.KindID = Query.field(QStringLiteral("KIND_ID")).asInt();
            p.EltID = Query.field(QStringLiteral("ELT_ID")).asInt();
        }
        for (const QString &spalte : BezahlungSpalten)
            p.Gelesen << Query.field(spalte).value();
        return p;
    }
};

// The module's queries on the caller's transaction for the length of a call.
class TdmBezahlung::TBindung {
public:
    TBindung(TdmBezahlung &Modul, FbTransaction &Transaction) : m_modul(Modul)
    {
        AssignTransactionToComponents(&m_modul.Komponenten, &Transaction, 99);
    }
    ~TBindung() { AssignTransactionToComponents(&m_modul.Komponenten, &m_modul.tr, 99); }
    TBindung(const TBindung &) = delete;
    TBindung &operator=(const TBindung &) = delete;

private:
    TdmBezahlung &m_modul;
};

TdmBezahlung &dmBezahlung()
{
    return SingleInstance<TdmBezahlung>::get();
}

void dmBezahlungFree()
{
    SingleInstance<TdmBezahlung>::release();
}

TdmBezahlung::TdmBezahlung()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      quZeilen(tr), quZeile(tr), quGebuehr(tr), quBeleg(tr), quZeileIst(tr), quGebuehrIst(tr), quMonat(tr),
      quZuordnung(tr), quRest(tr)
{
    // Sorted on an expression, so that the few lines of one child are sorted rather than found
    // by walking the date index over every payer.
    quZeilen.setSql(QStringLiteral("SELECT %1 FROM QJ_BEILISX WHERE ZAHLER_ID=:ZAHLER_ID AND ELT_ID=:ELT_ID "
                                   "AND KIND_ID=:KIND_ID AND DATUM+0<=:BIS AND COALESCE(SOLL,0)>COALESCE(IST,0) "
                                   "ORDER BY DATUM+0, ID")
                        .arg(BezahlungZeilenSpalten));
    quZeile.setSql(QStringLiteral("SELECT %1 FROM QJ_BEILISX WHERE ID=:ID").arg(BezahlungZeilenSpalten));
    quGebuehr.setSql(QStringLiteral("SELECT ID, SOLL, IST, BEZ_AM, BEZ_VON FROM QJ_MAHNG WHERE ID=:ID"));
    quBeleg.setSql(QStringLiteral("INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, ZAHLER_ID, DATUM, BETRAG, BEZ, BELEG, "
                                  "ERFASSTVON, ERFASSTAM) VALUES (GEN_ID(QJ_BEILISE, 1), :ELT_ID, :KIND_ID, "
                                  ":ZAHLER_ID, :DATUM, :BETRAG, :BEZ, :BELEG, :ERFASSTVON, :ERFASSTAM) RETURNING ID"));
    quZeileIst.setSql(UpdateSqlMitVergleich(QStringLiteral("QJ_BEILISX"), BezahlungSpalten));
    quGebuehrIst.setSql(UpdateSqlMitVergleich(QStringLiteral("QJ_MAHNG"), BezahlungSpalten));
    quMonat.setSql(QStringLiteral("SELECT ABEZAHLT FROM QJ_BEILIS_ADD(:BEILIS_ID, :BETRAG)"));
    quZuordnung.setSql(QStringLiteral("INSERT INTO QJ_BEILISEX (ID, BEILISE_ID, BETRAG, POSART, BEILISX_ID, KIND_ID, "
                                      "ELT_ID) VALUES (GEN_ID(QJ_BEILISEX, 1), :BEILISE_ID, :BETRAG, :POSART, "
                                      ":BEILISX_ID, :KIND_ID, :ELT_ID)"));
    quRest.setSql(QStringLiteral("UPDATE QJ_BEILISE SET REST=:REST WHERE ID=:ID"));
    for (FbQuery *q : {&quZeilen, &quZeile, &quGebuehr, &quBeleg, &quZeileIst, &quGebuehrIst, &quMonat, &quZuordnung,
                       &quRest})
        Komponenten.Add(*q);
}

TdmBezahlung::~TdmBezahlung() = default;

// Every open line is paid in full: the receipt is the sum of what the open lines owe, so that
// no line is left partly open (and dunned) because another line of the payer was overpaid or
// is a credit; such lines keep their surplus. The sum of SOLL less the sum of IST would set a
// surplus off against the open lines and leave the last of them unpaid.
Currency TdmBezahlung::BezahleBis(FbTransaction &Transaction, int ZahlerID, const QString &Beleg, const QString &Bez,
                                  int KindID, int EltID, TDateTime Datum, TDateTime BisDatum)
{
    TBindung bindung(*this, Transaction);
    quZeilen.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID);
    quZeilen.param(QStringLiteral("ELT_ID")).setInt(EltID);
    quZeilen.param(QStringLiteral("KIND_ID")).setInt(KindID);
    quZeilen.param(QStringLiteral("BIS")).setDate(BisDatum);
    quZeilen.execute();
    QList<TPosten> zeilen;
    Currency betrag;
    for (; !quZeilen.eof(); quZeilen.next()) {
        zeilen << TPosten::Lies(quZeilen, quZeilen.field(QStringLiteral("POSART")).asText(), false);
        betrag += zeilen.last().Soll - zeilen.last().Ist;
    }
    quZeilen.close();
    if (betrag <= Currency())
        return Currency();

    SetParamInteger(quBeleg, QStringLiteral("ELT_ID"), EltID);
    SetParamInteger(quBeleg, QStringLiteral("KIND_ID"), KindID);
    SetParamInteger(quBeleg, QStringLiteral("ZAHLER_ID"), ZahlerID);
    SetParamDate(quBeleg, QStringLiteral("DATUM"), Datum);
    SetParamCurrency(quBeleg, QStringLiteral("BETRAG"), betrag);
    SetParamString(quBeleg, QStringLiteral("BEZ"), Bez);
    SetParamString(quBeleg, QStringLiteral("BELEG"), Beleg);
    SetParamInteger(quBeleg, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
    SetParamDate(quBeleg, QStringLiteral("ERFASSTAM"), AktDatumZeit());
    quBeleg.execute();
    const int beleg = quBeleg.field(0).asInt();
    quBeleg.close();

    Currency rest = betrag;
    for (int i = 0; i < zeilen.size() && !rest.isZero(); ++i)
        Buche(beleg, zeilen[i], rest);
    SchreibeRest(beleg, rest);
    return betrag;
}

Currency TdmBezahlung::VerteileZahlung(FbTransaction &Transaction, int ReceiptID, const QList<TOffenerPosten> &OpenItems,
                                       Currency Betrag)
{
    TBindung bindung(*this, Transaction);
    Currency rest = Betrag;
    for (int i = 0; i < OpenItems.size() && !rest.isZero(); ++i) {
        const bool gebuehr = OpenItems[i].POSART == u"M";
        FbQuery &lesen = gebuehr ? quGebuehr : quZeile;
        lesen.param(QStringLiteral("ID")).setInt(OpenItems[i].ID);
        lesen.execute();
        if (lesen.eof()) {
            lesen.close();
            continue;
        }
        TPosten posten = TPosten::Lies(lesen, OpenItems[i].POSART, gebuehr);
        lesen.close();
        Buche(ReceiptID, posten, rest);
    }
    SchreibeRest(ReceiptID, rest);
    return rest;
}

// Allocates to one item: its new IST with the booking's stamps, the month row's BEZAHLT for a
// payer line, and the allocation row unless nothing was allocated.
void TdmBezahlung::Buche(int ReceiptID, TPosten &Posten, Currency &Rest)
{
    const Currency teil = BezahlungZuteilen(Posten.Soll, Posten.Ist, Rest);
    FbQuery &ist = Posten.Gebuehr ? quGebuehrIst : quZeileIst;
    if (teil.isZero())
        ist.param(QStringLiteral("IST")).setValue(Posten.Gelesen.value(0));
    else
        ist.param(QStringLiteral("IST")).setCurrency(Posten.Ist);
    SetParamDate(ist, QStringLiteral("BEZ_AM"), AktDatumZeit());
    SetParamInteger(ist, QStringLiteral("BEZ_VON"), Datenbank().BearbeiterID());
    ist.param(QStringLiteral("OLD_ID")).setInt(Posten.ID);
    for (int i = 0; i < BezahlungSpalten.size(); ++i)
        ist.param(QStringLiteral("OLD_") + BezahlungSpalten[i]).setValue(Posten.Gelesen.value(i));
    ist.execute();
    if (ist.rowsAffected() == 0)
        throw FbError(BezahlungGeaendert, Posten.Gebuehr ? QStringLiteral("QJ_MAHNG") : QStringLiteral("QJ_BEILISX"));

    if (!Posten.Gebuehr) {
        SetParamInteger(quMonat, QStringLiteral("BEILIS_ID"), Posten.BeilisID);
        SetParamCurrency(quMonat, QStringLiteral("BETRAG"), teil);
        quMonat.execute();
        quMonat.close();
    }
    if (teil.isZero())
        return;
    quZuordnung.param(QStringLiteral("BEILISE_ID")).setInt(ReceiptID);
    SetParamCurrency(quZuordnung, QStringLiteral("BETRAG"), teil);
    SetParamString(quZuordnung, QStringLiteral("POSART"), Posten.POSART);
    quZuordnung.param(QStringLiteral("BEILISX_ID")).setInt(Posten.ID);
    SetParamInteger(quZuordnung, QStringLiteral("KIND_ID"), Posten.KindID);
    SetParamInteger(quZuordnung, QStringLiteral("ELT_ID"), Posten.EltID);
    quZuordnung.execute();
}

void TdmBezahlung::SchreibeRest(int ReceiptID, Currency Rest)
{
    SetParamCurrency(quRest, QStringLiteral("REST"), Rest);
    quRest.param(QStringLiteral("ID")).setInt(ReceiptID);
    quRest.execute();
}
