// The annual debit of a child: the monthly debit rows of every contract month, the partial
// months by the fee place's calculation mode, and the clean-up afterwards.

#include "dm_OT.h"

#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "Teilbetrag.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <memory>

namespace {

// The statements of the month step, kept prepared from one child to the next.
const QString BeiortSQL = QStringLiteral("SELECT B.ABEIORT_ID,B.AORT_ID,B.ABFM,B.AVFM,X.OHNEBEITRAG,X.OHNEELTHIS,"
                                         "X.BV_MODUS,X.AUFNAHMETAG FROM QJ_GET_BEIORT_BFM(:KITA_ID,:DATUM) B "
                                         "LEFT JOIN QJ_BEIORT X ON B.ABEIORT_ID = X.ID");
// The reader takes just the first row, so where periods overlap the ORDER BY makes the one that
// starts earliest count. A row without BIS is open-ended.
const QString ElthisSQL = QStringLiteral("SELECT EINKOMMEN,FREISTELL,MAXBEITRAG,PERSONENANZ FROM QJ_ELTHIS "
                                         "WHERE ELT_ID=:ELT_ID AND ((:DATUM BETWEEN VON AND BIS) OR (:DATUM>=VON AND "
                                         "BIS IS NULL)) ORDER BY VON");
// This statement and the next translate a fee level: the first gives the place and KURZ of a level
// id, the second the id of the level with that KURZ at another place.
const QString BeistufeSQL = QStringLiteral("SELECT ORT_ID,KURZ FROM QJ_BEISTUFE_S WHERE ID=:ID");
const QString BeistufeOrtSQL = QStringLiteral("SELECT ID FROM QJ_BEISTUFE_S S WHERE S.ORT_ID=:ORT_ID AND S.KURZ=:KURZ");
// Gives the fee and the id of the fee table it came from, for the income data, fee place,
// contribution kind and date.
const QString BeitragCSQL = QStringLiteral("SELECT ABEITRAG,ABEITAB_ID FROM QJ_GET_BEITRAGC(:AEINKOMMEN,:AFREISTELL,"
                                           ":AMAXBEITRAG,:APERSONENANZ,:ABEIORT_ID,:AART_ID,:ADATUM)");
// Posts one month of one contract. The first column of its result is used as the id of the month
// row.
const QString TaggenauSQL = QStringLiteral("EXECUTE PROCEDURE QJ_BV_TAGGENAU(:AKITA_ID,:AELT_ID,:AKIND_ID,:AKINDHIS_ID,"
                                           ":ABEITRAG_ID,:ABEITAB_ID,:ADATUM,:ABEITRAG,:AESSENGELD,"
                                           ":AESSENGELDAUSVERTRAG,:AFTAGGENAU)");

// Binds the six statements of the month step once per run, so that a step has only to set
// parameters and execute. The members are references to statements held elsewhere; the struct does
// not own them. Each is used again in the next step, so whoever reads a result closes it before
// leaving.
struct TJahressollLauf {
    // Takes the caller's Query, through which dmOT().Anweisung hands out the statement kept for
    // each SQL text.
    explicit TJahressollLauf(FbQuery &Query)
        : Beiort(dmOT().Anweisung(Query, BeiortSQL)), Elthis(dmOT().Anweisung(Query, ElthisSQL)),
          Beistufe(dmOT().Anweisung(Query, BeistufeSQL)), BeistufeOrt(dmOT().Anweisung(Query, BeistufeOrtSQL)),
          BeitragC(dmOT().Anweisung(Query, BeitragCSQL)), Monat(dmOT().Anweisung(Query, TaggenauSQL))
    {
    }
    FbQuery &Beiort, &Elthis, &Beistufe, &BeistufeOrt, &BeitragC, &Monat;
};

// What the contract loop keeps for the month steps of one child.
struct TVertragslauf {
    int KindID = 0;
    // Taken from the newest contract row and used for every contract of the run, older ones too.
    int EltID = 0;
    // Needed only for the text of the exception about a missing fee level.
    QString Kurz;
    // Ids that are compared with the child's disability to choose the integration amount; 0
    // matches no child.
    int BehinderungA = 0, BehinderungB = 0;
    // When true, the disability comes from the dated rows of QJ_KINDBEHIN instead of the single
    // value in QJ_KIND.
    bool BehindAusHis = false;
    // Passed on to QJ_BV_TAGGENAU as AESSENGELDAUSVERTRAG.
    bool BeilisxV = true;
    // Set anew for each contract row before its month steps; the calculation modes 8 to 11 receive
    // it.
    bool NeuerBeginn = true;
};

// A null column becomes an unset date, which the contract loop tests with isSet(). The time of day
// is cut off so that comparisons work on whole days.
TDateTime Datum(FbField Field)
{
    return Field.isNull() ? TDateTime() : Field.asDateTime().datePart();
}

TDateTime Spaeter(TDateTime A, TDateTime B)
{
    return A > B ? A : B;
}

TDateTime Frueher(TDateTime A, TDateTime B)
{
    return A < B ? A : B;
}

// Runs a kept statement with the child as :KIND_ID (and, when it has one, the date as :VON);
// the statement stays open on its result.
FbQuery &Ausfuehren(FbQuery &Query, const QString &SQL, int KindID, TDateTime Von = TDateTime())
{
    // The same SQL text leads back to the same kept statement, so a result still open from an
    // earlier call must be closed first.
    FbQuery &q = dmOT().Anweisung(Query, SQL);
    q.param(QStringLiteral("KIND_ID")).setInt(KindID);
    // The statements that count or look up a maximum have no :VON. Asking for the parameter first
    // lets one helper serve both kinds.
    if (q.paramIndex(QStringLiteral("VON")) >= 0)
        SetParamDate(q, QStringLiteral("VON"), Von);
    ExecQuery(q);
    // The caller closes the statement: after reading its fields, or at once when it was an UPDATE
    // or DELETE.
    return q;
}

// The partial-month amount of a calculation mode; Faktor receives the share applied.
Currency Teilbetrag(int Modus, Currency Betrag, double &Faktor, int Tage, TDateTime S, TDateTime R, bool NeuerBeginn,
                    int Aufnahmetag, TDateTime NaechsterVon)
{
    const TLand &land = dmFast().Land();
    // Set before the switch, so that a mode without a case of its own reports a full month.
    Faktor = 1.0;
    switch (Modus) {
    case 1:
        return TeilbetragJahrGerundet(Tage, Faktor, Betrag);
    case 2:
        return TeilbetragMonatGerundet(Tage, Faktor, Betrag, S);
    case 4:
        return TeilbetragMonat(Tage, Faktor, Betrag, S);
    case 5:
        // The first argument is a fixed 0 here and in mode 10. The period reaches the function as
        // S and R, and here the start of the following contract is passed as well.
        return TeilbetragHalberMonat(0, Faktor, Betrag, S, R, NaechsterVon);
    case 6:
        return TeilbetragJahr(Tage, Faktor, Betrag);
    case 7:
        return TeilbetragArbeitstage(land, Faktor, S, R, Betrag);
    case 8:
        return Teilbetrag20Arbeitstage(land, NeuerBeginn, Faktor, S, R, Betrag);
    case 9:
        return TeilbetragStichtagHalb(Aufnahmetag, NeuerBeginn, Faktor, Betrag, S);
    case 10:
        return Teilbetrag30Tage(0, NeuerBeginn, Faktor, S, R, Betrag);
    case 11:
        return TeilbetragStichtag(Aufnahmetag, NeuerBeginn, Faktor, Betrag, S);
    case 12:
        return Teilbetrag30TageFaktor(Tage, Faktor, Betrag);
    // An unknown mode charges the amount whole with factor 1. Modes 0 and 3 do not arrive here
    // from Monatsschritt, which settles them itself.
    default:
        return Betrag;
    }
}

// Finds the monthly fee in three steps: the income data from the parents' history or else from the
// contract row, the fee level translated to the fee place, and the query of the fee with both.
// BeiTabID and BeitragID are results. The date chooses the history row as well as the fee. Throws
// when the level has no namesake at the fee place.
Currency GetBeitragCMit(TJahressollLauf &Lauf, FbDataSet &Vertrag, int &BeiTabID, int &BeitragID, bool OhneElthis,
                        const QString &Kurz, int EltID, int BeiOrtID, int OrtID, TDateTime Datum)
{
    QString freistell = QStringLiteral("N");
    Currency einkommen, maxBeitrag;
    int personen = 0;
    bool ausElthis = false;
    if (!OhneElthis) {
        FbQuery &q = Lauf.Elthis;
        q.param(QStringLiteral("ELT_ID")).setInt(EltID);
        q.param(QStringLiteral("DATUM")).setDate(Datum);
        ExecQuery(q);
        // A history row replaces the contract's figures as a whole: a 0 in it stands and is not
        // filled up from the contract.
        if (!q.eof()) {
            ausElthis = true;
            freistell = q.field(QStringLiteral("FREISTELL")).asText();
            einkommen = q.field(QStringLiteral("EINKOMMEN")).asCurrency();
            maxBeitrag = q.field(QStringLiteral("MAXBEITRAG")).asCurrency();
            personen = q.field(QStringLiteral("PERSONENANZ")).asInt();
        }
        q.close();
    }
    // Reached when the fee place works without the history, or when no history row covers the
    // date.
    if (!ausElthis) {
        freistell = Vertrag.field(QStringLiteral("FREISTELL")).asText();
        einkommen = Vertrag.field(QStringLiteral("EINKOMMEN")).asCurrency();
        maxBeitrag = Vertrag.field(QStringLiteral("MAXBEITRAG")).asCurrency();
        personen = Vertrag.field(QStringLiteral("ELTHISPERSONENANZ")).asInt();
    }
    // 0 means that no level is given; there is nothing to translate and 0 is passed on.
    if (personen != 0) {
        // The fee level belongs to a place; at another fee place the level of the same name counts.
        FbQuery &q = Lauf.Beistufe;
        q.param(QStringLiteral("ID")).setInt(personen);
        ExecQuery(q);
        // Both values are read before the close. An id without a row in QJ_BEISTUFE_S does not
        // count as foreign and goes on unchanged. Example: level 12 belongs to place 3 and has
        // KURZ "2"; for fee place 5 the level "2" of place 5 is looked up, and its id, say 31,
        // replaces 12.
        const bool andererOrt = !q.eof() && q.field(0).asInt() != OrtID;
        const QString stufe = q.eof() ? QString() : q.field(1).asText();
        q.close();
        if (andererOrt) {
            FbQuery &s = Lauf.BeistufeOrt;
            s.param(QStringLiteral("ORT_ID")).setInt(OrtID);
            s.param(QStringLiteral("KURZ")).setText(stufe);
            ExecQuery(s);
            const int gleichnamig = s.eof() ? 0 : s.field(0).asInt();
            s.close();
            // Without a namesake the run breaks off, because the id of a level from another place
            // must not reach the fee query.
            if (gleichnamig == 0)
                throw Exception(QStringLiteral("Jahressoll Fehler [") + Kurz + QStringLiteral("]\r") +
                                QStringLiteral("Keine gültige Personenanzahl/Beitragstufe zum ") +
                                GermanFormat::formatDate(Datum));
            personen = gleichnamig;
        }
    }
    // Filled before the query, so the caller has the contribution kind even when no fee is found.
    BeitragID = Vertrag.field(QStringLiteral("NACHART")).asInt();
    FbQuery &q = Lauf.BeitragC;
    q.param(QStringLiteral("AEINKOMMEN")).setCurrency(einkommen);
    SetParamString(q, QStringLiteral("AFREISTELL"), freistell);
    q.param(QStringLiteral("AMAXBEITRAG")).setCurrency(maxBeitrag);
    SetParamIntegerNotNull(q, QStringLiteral("APERSONENANZ"), personen);
    SetParamInteger(q, QStringLiteral("ABEIORT_ID"), BeiOrtID);
    SetParamInteger(q, QStringLiteral("AART_ID"), BeitragID);
    SetParamDate(q, QStringLiteral("ADATUM"), Datum);
    // The error goes to ShowFIBError and is then thrown on; swallowing it would let the month be
    // posted with a fee of 0.
    try {
        ExecQuery(q);
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        throw;
    }
    // No row is not an error: the fee and the table id are then both 0.
    BeiTabID = q.eof() ? 0 : q.field(QStringLiteral("ABEITAB_ID")).asInt();
    const Currency beitrag = q.eof() ? Currency() : q.field(QStringLiteral("ABEITRAG")).asCurrency();
    q.close();
    return beitrag;
}

// One month of the contract row of Vertrag from S up to To (nothing when To < S).
void Monatsschritt(TJahressollLauf &Lauf, FbQuery &Query, FbDataSet &Vertrag, const TVertragslauf &V, TDateTime S,
                   TDateTime To)
{
    // Happens for a contract that ended before the rebuilt period: its start is raised to Von and
    // then lies after its end.
    if (To < S)
        return;
    const TDateTime monatAnfang = MonatAnfang(S);
    const TDateTime monatEnde = MonatEnde(S);
    // The last charged day within this month. With S = 15 March and To = 10 April it is 31 March;
    // in the next step, with S = 1 April, it is 10 April.
    const TDateTime r = Frueher(To, monatEnde);
    const int kita = Vertrag.field(QStringLiteral("NACHKITA")).asInt();

    FbQuery &ort = Lauf.Beiort;
    ort.param(QStringLiteral("KITA_ID")).setInt(kita);
    // The fee place is looked up for S itself, the fee further down for the first of the month.
    ort.param(QStringLiteral("DATUM")).setDate(S);
    ExecQuery(ort);
    // Without a fee place all numbers read as 0 and all flags as no. The mode is then 0 as well,
    // so apart from a settling-in flat rate only steps that begin on the 1st are posted. Both
    // lambdas read the open result, so they must not be called after ort.close().
    const auto intOf = [&ort](const char *Name) { return ort.eof() ? 0 : ort.field(QLatin1String(Name)).asInt(); };
    const auto jaOf = [&ort](const char *Name) {
        return !ort.eof() && ort.field(QLatin1String(Name)).asText().trimmed().compare(u"J", Qt::CaseInsensitive) == 0;
    };
    const int beiOrtID = intOf("ABEIORT_ID"), ortID = intOf("AORT_ID"), bfm = intOf("ABFM"), vfm = intOf("AVFM");
    const int modus = intOf("BV_MODUS"), aufnahmetag = intOf("AUFNAHMETAG");
    const bool ohneBeitrag = jaOf("OHNEBEITRAG"), ohneElthis = jaOf("OHNEELTHIS");
    ort.close();

    int beiTabID = 0, beitragID = 0;
    // Called even when the fee itself will not be used, because it also fills beitragID and
    // beiTabID for the posting.
    const Currency gebuehr =
        GetBeitragCMit(Lauf, Vertrag, beiTabID, beitragID, ohneElthis, V.Kurz, V.EltID, beiOrtID, ortID, monatAnfang);
    // The contract's own amount survives only where the fee place has OHNEBEITRAG set and the
    // contract is not free of charge.
    Currency beitrag = Vertrag.field(QStringLiteral("BEITRAG")).asCurrency();
    Currency essengeld = Vertrag.field(QStringLiteral("ESSENGELD")).asCurrency();
    if (Vertrag.field(QStringLiteral("BEITRAGSFREI")).asInt() == 1)
        beitrag = Currency();
    else if (!ohneBeitrag)
        beitrag = gebuehr;
    // Applied after the choice above, so a free month of the fee place also clears an amount
    // agreed in the contract. The meal money has its own switch.
    if (bfm > 0)
        beitrag = Currency();
    if (vfm > 0)
        essengeld = Currency();

    const int tageImMonat = TageImMonat(S);
    // Either end can make the month partial: a start on 15 March as well as an end on 20 March.
    const bool teilmonat = TagVon(S) > 1 || r < monatEnde;
    // These stand for a whole month and change only in the last branch below.
    // BerechneKommunalanteilMonat later compares tage with the length of the month to decide
    // whether it has to prorate.
    int tage = tageImMonat;
    double faktor = 1.0;
    // Tested first so that the flat rate overrides every mode, including 0 and 3, which could skip
    // the month.
    if (Vertrag.field(QStringLiteral("EINGEWPAUSCHALE")).asInt() != 0) {
        // A settling-in flat rate is charged whole.
    } else if (modus == 0) {
        // Mode 0 goes by the start. A contract from 15 March posts nothing for March, while one
        // that ends on 10 April is charged for the whole of April. After such a return, amounts
        // that the contract loop set to NULL stay NULL and fall to the clean-up.
        if (TagVon(S) != 1)
            return;
    } else if (modus == 3) {
        // Mode 3 goes by the end: 15 to 31 March is charged whole, 1 to 20 March not at all.
        if (r < monatEnde)
            return;
    } else if (teilmonat) {
        // Both ends count: 15 to 31 March gives 31 - 15 + 1 = 17 days.
        tage = r.days() - S.days() + 1;
        const TDateTime naechsterVon = Datum(Vertrag.field(QStringLiteral("NAECHSTER_VON")));
        // The meal money gets a factor of its own so that faktor, which is posted as AFTAGGENAU,
        // stays that of the fee.
        double essenFaktor = 1.0;
        beitrag = Teilbetrag(modus, beitrag, faktor, tage, S, r, V.NeuerBeginn, aufnahmetag, naechsterVon);
        essengeld = Teilbetrag(modus, essengeld, essenFaktor, tage, S, r, V.NeuerBeginn, aufnahmetag, naechsterVon);
    }
    FbQuery &q = Lauf.Monat;
    SetParamInteger(q, QStringLiteral("AKITA_ID"), kita);
    SetParamInteger(q, QStringLiteral("AELT_ID"), V.EltID);
    SetParamInteger(q, QStringLiteral("AKIND_ID"), V.KindID);
    SetParamInteger(q, QStringLiteral("AKINDHIS_ID"), Vertrag.field(QStringLiteral("ID")).asInt());
    SetParamInteger(q, QStringLiteral("ABEITRAG_ID"), beitragID);
    SetParamInteger(q, QStringLiteral("ABEITAB_ID"), beiTabID);
    // Always the first of the month, so two contracts that meet in March both post to 1 March,
    // even if one starts on the 15th.
    SetParamDate(q, QStringLiteral("ADATUM"), monatAnfang);
    SetParamCurrency(q, QStringLiteral("ABEITRAG"), beitrag);
    SetParamCurrency(q, QStringLiteral("AESSENGELD"), essengeld);
    SetParamJN(q, QStringLiteral("AESSENGELDAUSVERTRAG"), V.BeilisxV);
    SetParamFloat(q, QStringLiteral("AFTAGGENAU"), faktor);
    ExecQuery(q);
    // Read before the close; 0 when the procedure returns no row.
    const int beilisID = q.eof() ? 0 : q.field(0).asInt();
    q.close();
    // Receives the fee after proration together with the day count, since the share is the
    // prorated place cost less this fee.
    BerechneKommunalanteilMonat(Query, Vertrag.field(QStringLiteral("ID")).asInt(), beilisID, tage, beitrag,
                                monatAnfang, V.BehinderungA, V.BehinderungB, V.BehindAusHis);
}

// The contract loop: every month of every contract of the child from Von to Bis.
void Vertragsschleife(TdmOT &OT, FbQuery &Query, FbDataSet &DataSet, int KindID, TDateTime Von, TDateTime Bis)
{
    OT.SetParInt(Query, QStringLiteral("OHNE_QJ_BEILIS_ZUS"), 0);
    // MAX gives one row even for a child without debits, with a null in it, so field(0) is read
    // without asking for eof.
    FbQuery &soll = Ausfuehren(Query, QStringLiteral("SELECT MAX(DATUM) FROM QJ_BEILIS WHERE KIND_ID=:KIND_ID"), KindID);
    TDateTime letzteSoll = Datum(soll.field(0));
    soll.close();
    // The newest contract that is not in status Z supplies the parents and the child's short name
    // for the whole run.
    FbQuery &letzter = Ausfuehren(Query, QStringLiteral("SELECT FIRST 1 H.KIND_ID,H.DATUM,H.BIS,H.STATUS,K.ELT_ID,K.KURZ "
                                                        "FROM QJ_KINDHIS H LEFT JOIN QJ_KIND K ON K.ID=H.KIND_ID "
                                                        "WHERE H.STATUS<>'Z' AND H.KIND_ID=:KIND_ID ORDER BY H.DATUM DESC"),
                                  KindID);
    TVertragslauf v;
    v.KindID = KindID;
    TDateTime letzterVon, letzterBis;
    if (!letzter.eof()) {
        letzterVon = Datum(letzter.field(QStringLiteral("DATUM")));
        letzterBis = Datum(letzter.field(QStringLiteral("BIS")));
        v.EltID = letzter.field(QStringLiteral("ELT_ID")).asInt();
        v.Kurz = letzter.field(QStringLiteral("KURZ")).asText();
    }
    letzter.close();
    // No dated contract and no earlier debit: there is nothing to build and nothing to clear.
    if (!letzterVon.isSet() && !letzterBis.isSet() && !letzteSoll.isSet())
        return;
    // Contract and debits both ended before the rebuilt period. The return leaves the old months
    // as they are and skips the clean-up too.
    if (letzterBis.isSet() && letzterBis < Von && letzteSoll < Von)
        return;
    if (letzteSoll.isSet())
        letzteSoll = MonatEnde(letzteSoll);
    // The run must reach the last month that already has a debit. The amounts are set to NULL from
    // Von on without an upper limit, so months of an open contract after Bis would be lost.
    // Example: Bis = 30 June and a last debit of 1 December extend the run to 31 December.
    Bis = Spaeter(Bis, letzteSoll);

    v.BehinderungA = OT.GetParInt(Query, QStringLiteral("BEHINDERUNGA"));
    v.BehinderungB = OT.GetParInt(Query, QStringLiteral("BEHINDERUNGB"));
    v.BehindAusHis = OT.GetParBool(Query, QStringLiteral("BEHINDAUSHIS"), false);
    v.BeilisxV = OT.GetParBool(Query, QStringLiteral("BVBEILISX_V"), true);
    Query.close();

    // BerechneKommunalanteilMonat writes only amounts other than 0. Without this reset an old
    // share would stay when the new one is 0. The five kinds are the ones written there.
    if (dmFast().ParBool(QStringLiteral("BV_MITKOMMUNALANTEIL")))
        Ausfuehren(Query, QStringLiteral("UPDATE QJ_BEILISX SET SOLL = 0 WHERE KIND_ID=:KIND_ID "
                                         "AND POSART||'' IN ('K','I','Q','P','1') AND DATUM+0>=:VON"),
                   KindID, Von)
            .close();
    // NULL marks a source amount as no longer calculated; BeilisAufraeumen deletes such rows
    // unless they are paid. This covers contracts without a NACHART.
    Ausfuehren(Query, QStringLiteral("UPDATE QJ_BEILISY Y SET Y.BETRAG = NULL WHERE EXISTS(SELECT * FROM QJ_KINDHIS H "
                                     "WHERE H.ID=Y.QUELLE_ID AND H.NACHART IS NULL) AND Y.KIND_ID=:KIND_ID "
                                     "AND Y.QUELLE='V' AND Y.DATUM+0>=:VON"),
               KindID, Von)
        .close();

    // Created once before the loop and shared by the steps of all contracts.
    TJahressollLauf lauf(Query);
    // The comparison with the previous contract below needs the rows in date order. The statement
    // has no ORDER BY, so the order must come from the procedure.
    SetSelectSQL(DataSet, QStringLiteral("SELECT * FROM QJ_VIEW_KINDHIS(:AKIND_ID)"));
    DataSet.param(QStringLiteral("AKIND_ID")).setInt(KindID);
    OpenDataSetWithParams(DataSet);
    // End of the contract before the current one. After an end on 31 July, a start on 1 August
    // continues it and a start on 2 August is a new beginning.
    TDateTime vorigerBis;
    bool erster = true;
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        const TDateTime datum = Datum(DataSet.field(QStringLiteral("DATUM")));
        const TDateTime bis = Datum(DataSet.field(QStringLiteral("BIS")));
        // A gap between two contracts makes the later one a new start.
        v.NeuerBeginn = erster || datum.days() > vorigerBis.days() + 1;
        erster = false;
        vorigerBis = bis;

        // The child's own rows are few; the date covers the whole table and is no way in.
        FbQuery &quelle = dmOT().Anweisung(Query, QStringLiteral("UPDATE QJ_BEILISY SET BETRAG = NULL WHERE KIND_ID=:KIND_ID "
                                                                 "AND QUELLE = :QUELLE AND QUELLE_ID = :QUELLE_ID "
                                                                 "AND DATUM+0>=:VON"));
        // Marks the contract's amounts from Von on before its months are calculated; those still
        // NULL after the steps belong to months that are no longer charged.
        quelle.param(QStringLiteral("KIND_ID")).setInt(KindID);
        quelle.param(QStringLiteral("QUELLE")).setText(QStringLiteral("V"));
        quelle.param(QStringLiteral("QUELLE_ID")).setInt(DataSet.field(QStringLiteral("ID")).asInt());
        SetParamDate(quelle, QStringLiteral("VON"), Von);
        ExecQuery(quelle);

        const TDateTime von = Spaeter(datum, Von);
        TDateTime to = bis;
        // An open contract runs to Bis. If Bis does not lie after the start, it runs to the next 1
        // January: a start on 1 March 2024 with Bis = 31 December 2023 gives 1 January 2025.
        if (!to.isSet()) {
            to = Bis;
            if (to <= von)
                to = TDateTime::encodeDate(JahrVon(von) + 1, 1, 1);
        }
        // Fee places made from build 2243 on post the month in which the contract ends on the 1st.
        const bool neueRegeln = DataSet.field(QStringLiteral("BEIORT_PROGVERSION")).asInt() >= 2243;
        // The first step may begin in mid-month; the steps of the loop after it each begin on a
        // 1st.
        Monatsschritt(lauf, Query, DataSet, v, von, to);
        // The two conditions differ only when the end is itself a 1st. With an end on 1 April the
        // new rule makes a step of one day for April, the old one stops after March.
        for (TDateTime m = FolgemonatAnfang(von); neueRegeln ? m <= to : m < to; m = FolgemonatAnfang(m))
            Monatsschritt(lauf, Query, DataSet, v, m, to);
    }
    // Must come after all contracts, because it deletes what is still NULL or 0.
    OT.BeilisAufraeumen(Query, KindID);
}

}  // namespace

// Refuses a child that has rows in QJ_KINDZUS, so that ErstelleJahressollKind does not report
// success for a debit without them. Other children pass unchanged.
Hook<void(FbQuery &Query, int KindID)> TdmOT::ZusatzpositionenKind{
    "TdmOT::ZusatzpositionenKind", [](FbQuery &Query, int KindID) {
        FbQuery &zusatz = Ausfuehren(Query, QStringLiteral("SELECT COUNT(*) FROM QJ_KINDZUS WHERE KIND_ID=:KIND_ID"), KindID);
        const bool vorhanden = zusatz.field(0).asInt() > 0;
        // Closed before the throw, so that the kept statement is not left open.
        zusatz.close();
        if (vorhanden)
            throw Exception(QStringLiteral("Die Zusatzpositionen des Kindes können erst mit einer späteren "
                                           "Programmversion in das Jahressoll übernommen werden."));
    }};

// Throws on every call. ErstelleJahressollKind calls it only for groups it finds in QJ_BEIZAHL, so
// a child without such rows is not affected. The contract months have already been written by
// then.
Hook<bool(FbQuery &Query, int KindID, int UPosArt, const QString &WoFuer)> TdmOT::ZahlerAufteilungKind{
    "TdmOT::ZahlerAufteilungKind", [](FbQuery &, int, int, const QString &) -> bool {
        throw Exception(QStringLiteral("Die Zahleraufteilung des Kindes kann erst mit einer späteren "
                                       "Programmversion in das Jahressoll übernommen werden."));
    }};

// Rebuilds the child's debit in a fixed order: the contract months, the sources whose contract is
// gone, the additional positions, the sources other than contracts, and last the split among
// payers. Returns true even when the calculation is switched off and nothing was done; failures
// arrive as exceptions.
bool TdmOT::ErstelleJahressollKind(FbDataSet &DataSet, FbQuery &Query, int KindID, TDateTime Von, TDateTime Bis,
                                   bool Meldung, bool Sperren)
{
    Q_UNUSED(Meldung);
    Q_UNUSED(Sperren);
    TdmFast &fast = dmFast();
    if (!fast.ParBool(QStringLiteral("MITBEITRAEGEBERECHNEN")))
        return true;
    // Stands before the first write, because it breaks off with EAbort when the municipal share
    // has no start date.
    PruefeKommunalanteilBeginn();
    // Months of closed direct-debit runs are never rebuilt.
    if (fast.ErsterOffenerTag() > Von)
        Von = fast.ErsterOffenerTag();
    // The contract loop gives this DataSet a new statement, so a result the caller left open has
    // to go first.
    DataSet.close();
    Vertragsschleife(*this, Query, DataSet, KindID, Von, Bis);

    // Sources of contracts that no longer exist: removed unless paid, else set to 0. The kind
    // of position is shared by most rows: POSART||'' keeps it out of the index choice.
    for (const char *sql :
         {"DELETE FROM QJ_BEILISY Y WHERE Y.KIND_ID=:KIND_ID AND Y.POSART||'' IN ('B','V') AND QUELLE='V' "
          "AND NOT EXISTS(SELECT * FROM QJ_KINDHIS H WHERE H.ID=Y.QUELLE_ID) "
          "AND NOT EXISTS(SELECT * FROM QJ_BEILISX X WHERE X.BEILIS_ID=Y.BEILIS_ID)",
          "UPDATE QJ_BEILISY Y SET BETRAG = 0 WHERE Y.KIND_ID=:KIND_ID AND Y.POSART||'' IN ('B','V') AND QUELLE='V' "
          "AND NOT EXISTS(SELECT * FROM QJ_KINDHIS H WHERE H.ID=Y.QUELLE_ID)"})
        Ausfuehren(Query, QString::fromLatin1(sql), KindID).close();

    ZusatzpositionenKind(Query, KindID);

    // The rows are copied so that the cursor on QJ_BEILISY is closed before BeitragslisteZusatz
    // runs for each of them.
    struct Quelle {
        int EltID, KindID, BeilisID, UPosArt;
        TDateTime Datum;
        QString PosArt;
    };
    QList<Quelle> quellen;
    FbQuery &andere = Ausfuehren(Query, QStringLiteral("SELECT ELT_ID,KIND_ID,DATUM,BEILIS_ID,POSART,UPOSART FROM "
                                                       "QJ_BEILISY WHERE KIND_ID=:KIND_ID AND QUELLE<>'V' ORDER BY DATUM+0"),
                                 KindID);
    // The values follow the member order of Quelle, not the column order of the SELECT. Swapping
    // two of the numbers would compile without complaint.
    for (; !andere.eof(); andere.next())
        quellen.append({andere.field(0).asInt(), andere.field(1).asInt(), andere.field(3).asInt(),
                        andere.field(5).asInt(), Datum(andere.field(2)), andere.field(4).asText()});
    andere.close();
    for (const Quelle &q : quellen)
        BeitragslisteZusatz(Query, q.EltID, q.KindID, q.Datum, q.BeilisID, q.PosArt, q.UPosArt);

    // The grouping yields each pair of WOFUER and UPOSART once, however many rows share it. The
    // count in column 0 is not read.
    FbQuery &aufteilung = Ausfuehren(Query, QStringLiteral("SELECT COUNT(*),Z.WOFUER,Z.UPOSART FROM QJ_BEIZAHL Z "
                                                           "WHERE Z.CALCMODUS IN ('P','Q','E','F','R') AND "
                                                           "Z.KIND_ID=:KIND_ID GROUP BY Z.WOFUER,Z.UPOSART "
                                                           "ORDER BY Z.WOFUER,Z.UPOSART"),
                                     KindID);
    QList<std::pair<QString, int>> gruppen;
    for (; !aufteilung.eof(); aufteilung.next())
        gruppen.append({aufteilung.field(1).asText(), aufteilung.field(2).asInt()});
    aufteilung.close();
    for (const auto &[wofuer, uposart] : gruppen)
        ZahlerAufteilungKind(Query, KindID, uposart, wofuer);
    return true;
}

// Rebuilds from the configured start to the end of the current year, or to the last existing debit
// if that is later. ErstelleJahressollKind moves the start forward to the first open day where
// necessary.
bool TdmOT::JahressollKindAktualisieren(FbDataSet &DataSet, FbQuery &Query, int KindID)
{
    FbQuery &letzter = Ausfuehren(Query, QStringLiteral("SELECT MAX(DATUM) FROM QJ_BEILIS L WHERE L.KIND_ID=:KIND_ID"),
                                  KindID);
    const TDateTime bis = Spaeter(Datum(letzter.field(0)), AktJahrEnde());
    letzter.close();
    return ErstelleJahressollKind(DataSet, Query, KindID, dmFast().ParDate(QStringLiteral("BV_BEGINNTAM")), bis, true,
                                  false);
}

bool TdmOT::ErstelleJahressollKindGesamt(FbDataSet &DataSet, FbQuery &Query, int KindID)
{
    Q_UNUSED(DataSet);
    Q_UNUSED(Query);
    Q_UNUSED(KindID);
    return true;
}

// Entry for a single fee outside a run. DataSet must stand on a contract row: NACHART is always
// read from it, the income columns whenever the parents' history gives no row.
Currency TdmOT::GetBeitragC(FbDataSet &DataSet, FbQuery &Query, int &BeiTabID, int &BeitragID, bool OhneElthis,
                            const QString &Kurz, int EltID, int BeiOrtID, int OrtID, TDateTime Datum)
{
    TJahressollLauf lauf(Query);
    return GetBeitragCMit(lauf, DataSet, BeiTabID, BeitragID, OhneElthis, Kurz, EltID, BeiOrtID, OrtID, Datum);
}

// Writes one payer position and returns the first column of the result, or 0 without a row. Any
// day of the month may be passed, since the date is moved to the 1st.
int TdmOT::BeitragslisteEintragX(FbQuery &Query, int BeilisID, int ZahlerID, int EltID, int KindID, TDateTime Datum,
                                 const QString &PosArt, int UPosArt, Currency Soll)
{
    SetSQL(Query, QStringLiteral("EXECUTE PROCEDURE QJ_BEILISX_EINTRAGX(:ABEILIS_ID,:AZAHLER_ID,:AELT_ID,:AKIND_ID,"
                                 ":ADATUM,:APOSART,:AUPOSART,:ASOLL)"));
    SetParamInteger(Query, QStringLiteral("ABEILIS_ID"), BeilisID);
    SetParamInteger(Query, QStringLiteral("AZAHLER_ID"), ZahlerID);
    SetParamInteger(Query, QStringLiteral("AELT_ID"), EltID);
    SetParamInteger(Query, QStringLiteral("AKIND_ID"), KindID);
    SetParamDate(Query, QStringLiteral("ADATUM"), MonatAnfang(Datum));
    SetParamString(Query, QStringLiteral("APOSART"), PosArt);
    SetParamIntegerNotNull(Query, QStringLiteral("AUPOSART"), UPosArt);
    SetParamCurrency(Query, QStringLiteral("ASOLL"), Soll);
    ExecQuery(Query);
    const int id = Query.eof() ? 0 : Query.field(0).asInt();
    Query.close();
    return id;
}

// Runs the procedure for one existing source row. The date is passed on as it is, not moved to the
// 1st as in BeitragslisteEintragX.
void TdmOT::BeitragslisteZusatz(FbQuery &Query, int EltID, int KindID, TDateTime Datum, int BeilisID,
                                const QString &PosArt, int UPosArt)
{
    SetSQL(Query, QStringLiteral("EXECUTE PROCEDURE QJ_BEILISY_ZUS ( :AELT_ID,:AKIND_ID,:ADATUM,:ABEILIS_ID,:APOSART,"
                                 ":AUPOSART)"));
    SetParamIntegerNotNull(Query, QStringLiteral("AELT_ID"), EltID);
    SetParamIntegerNotNull(Query, QStringLiteral("AKIND_ID"), KindID);
    SetParamDate(Query, QStringLiteral("ADATUM"), Datum);
    SetParamIntegerNotNull(Query, QStringLiteral("ABEILIS_ID"), BeilisID);
    SetParamString(Query, QStringLiteral("APOSART"), PosArt);
    SetParamIntegerNotNull(Query, QStringLiteral("AUPOSART"), UPosArt);
    ExecQuery(Query);
    Query.close();
}

// Called once for a month row after its payer positions have been written.
void TdmOT::BeitragslisteGesamt(FbQuery &Query, int BeilisID)
{
    SetSQL(Query, QStringLiteral("EXECUTE PROCEDURE QJ_BEILIS_GESAMT ( :ABEILIS_ID)"));
    SetParamIntegerNotNull(Query, QStringLiteral("ABEILIS_ID"), BeilisID);
    ExecQuery(Query);
    Query.close();
}

// The order matters: a month row can go only when neither sources nor payer positions refer to it,
// so those are deleted first. The last statement then takes the fee ids from the remaining months
// without a fee amount. All months of the child are covered, not just the rebuilt ones.
void TdmOT::BeilisAufraeumen(FbQuery &Query, int KindID)
{
    // A payer position counts as paid when something was booked on it (IST not 0, a refund
    // too); the clean-up of empty payer positions below treats IST 0 as unpaid as well. The
    // month row's index alone finds its positions (POSART||'').
    const QString bezahlt = QStringLiteral("NOT EXISTS(SELECT * FROM QJ_BEILISX X WHERE X.BEILIS_ID=Y.BEILIS_ID "
                                           "AND X.IST <> 0 AND X.POSART||''=Y.POSART)");
    // The condition in bezahlt refers to the alias Y and fits only statements that name QJ_BEILISY
    // so. A source of kind B with amount 0 is kept, so a month with a fee of 0 keeps its row.
    const QString statements[] = {
        QStringLiteral("DELETE FROM QJ_BEILISY Y WHERE Y.BETRAG IS NULL AND Y.KIND_ID=:KIND_ID AND ") + bezahlt,
        QStringLiteral("DELETE FROM QJ_BEILISY Y WHERE Y.BETRAG = 0 AND Y.KIND_ID=:KIND_ID AND Y.POSART<>'B' AND ") +
            bezahlt,
        QStringLiteral("DELETE FROM QJ_BEILISX X WHERE (X.SOLL = 0 OR X.SOLL IS NULL) AND (X.IST=0 OR X.IST IS NULL) "
                       "AND X.KIND_ID=:KIND_ID"),
        QStringLiteral("DELETE FROM QJ_BEILIS L WHERE L.KIND_ID=:KIND_ID "
                       "AND NOT EXISTS(SELECT * FROM QJ_BEILISY Y WHERE Y.BEILIS_ID = L.ID) "
                       "AND NOT EXISTS(SELECT * FROM QJ_BEILISX X WHERE X.BEILIS_ID = L.ID)"),
        QStringLiteral("UPDATE QJ_BEILIS L SET L.BEITRAG_ID = NULL, L.BEITAB_ID = NULL WHERE L.KIND_ID=:KIND_ID "
                       "AND NOT EXISTS(SELECT * FROM QJ_BEILISY Y WHERE Y.BEILIS_ID = L.ID AND Y.POSART||''='B' "
                       "AND NOT Y.BETRAG IS NULL)"),
    };
    for (const QString &sql : statements)
        Ausfuehren(Query, sql, KindID).close();
}
