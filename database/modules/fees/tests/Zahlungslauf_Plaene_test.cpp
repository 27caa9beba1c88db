// The plans of the payment runs' statements on a database that already holds a year of
// monthly runs: each statement reads its rows through its date, run or mandate index, and
// none walks an index in key order past the rows of every earlier run. The same for the DTA
// run and the exports of a stored run to the finance systems.

#include "InstalledDatabaseTest.h"
#include "PreiseOT_Anweisung.h"
#include "Zahlungslauf.h"
#include "dm_AgendaLauf.h"
#include "dm_AllForOneLauf.h"
#include "dm_BSALauf.h"
#include "dm_CXFiBu.h"
#include "dm_DTALauf_Intern.h"
#include "dm_Datevlauf.h"
#include "dm_Diamantlauf.h"
#include "dm_Finanzlauf.h"
#include "dm_InfomaLauf.h"
#include "dm_LumoCSVlauf.h"
#include "dm_Micoslauf.h"
#include "dm_SEPALauf.h"

#include <QRegularExpression>

namespace {

class ZahlungslaufPlaene : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // 20 payers by direct debit, each with a household and a child; twelve monthly runs of
        // 2023, each with every payer's two items paid, payer line, booked items, receipt, a
        // mandate row of the month's date and a meal-money entry of the child.
        Execute({QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Sonne')")});
        FbQuery block(tr());
        block.setParamCheck(false);  // the block's :variables are its own
        block.setSql(QStringLiteral(
                     "EXECUTE BLOCK AS DECLARE K INTEGER; DECLARE M INTEGER; DECLARE B INTEGER; "
                     "DECLARE E INTEGER; DECLARE T DATE; BEGIN "
                     "K = 1; WHILE (K <= 20) DO BEGIN "
                     "INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART, IBAN, MANDATSREFERENZ, MANDATDATUM) "
                     "VALUES (1000 + :K, '1', 'Zahler ' || :K, 'L', 'DE' || (1000 + :K), 'M-' || :K, '2022-01-01'); "
                     "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (:K, 'Familie ' || :K, 1000 + :K); "
                     "INSERT INTO QJ_KIND (ID, ELT_ID, KITA_ID, KURZ, VOR, NAM) "
                     "VALUES (:K, :K, 1, 'Kind, ' || :K, 'Vor', 'Kind'); "
                     "K = K + 1; END "
                     "M = 1; WHILE (M <= 12) DO BEGIN "
                     "T = DATEADD(M - 1 MONTH TO DATE '2023-01-01'); "
                     "INSERT INTO QJ_DTA (ID, DATUM, STATUS, DTAART, VON, BIS, BEZ) "
                     "VALUES (:M, :T, 'A', 'L', :T, :T, 'Lauf'); "
                     "K = 1; WHILE (K <= 20) DO BEGIN "
                     "B = (M * 100 + K) * 2; "
                     "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
                     "VALUES (:B, :K, :K, 1, :T, 80, 80); "
                     "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                     "VALUES (:B, :B, 1000 + :K, :K, :K, 'B', 50, 50, :T); "
                     "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                     "VALUES (:B + 1, :B, 1000 + :K, :K, :K, 'V', 30, 30, :T); "
                     "INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG, KOSTENST_ID, VZWECK1) "
                     "VALUES (GEN_ID(QJ_DTAY, 1), :M, 1000 + :K, 80, 0, 'Lauf'); "
                     "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                     "VALUES (GEN_ID(QJ_DTAX, 1), :M, 1000 + :K, :B, 50, :T, 'B', 'Kind'); "
                     "INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID, BEILISX_ID, BETRAG, DATUM, POSART, BEZ) "
                     "VALUES (GEN_ID(QJ_DTAX, 1), :M, 1000 + :K, :B + 1, 30, :T, 'V', 'Kind'); "
                     "E = GEN_ID(QJ_BEILISE, 1); "
                     "INSERT INTO QJ_BEILISE (ID, ELT_ID, KIND_ID, DTA_ID, ZAHLER_ID, DATUM, BETRAG, BEZ, BELEG) "
                     "VALUES (:E, :K, :K, :M, 1000 + :K, :T, 80, 'SEPA Lauf', 'SEPA Lauf ' || :M); "
                     "INSERT INTO QJ_DTAIBAN (ID, DTA_ID, IBAN, MANDATDATUM, MANDATSREFERENZ, ZAHLER_ID) "
                     "VALUES (GEN_ID(QJ_DTAIBAN, 1), :M, 'DE' || (1000 + :K), :T, 'M-' || :K, 1000 + :K); "
                     "INSERT INTO QJ_EGEINGABE (ID, QUELLE, KIND_ID, DATUM, UPOSART, ANZAHL, EBETRAG) "
                     "VALUES (GEN_ID(QJ_EGEINGABE, 1), 1, :K, :T, 0, 20, 3); "
                     "K = K + 1; END "
                     "M = M + 1; END END"));
        block.execute();
        CommitIfActive(tr());
        // The optimiser weighs the indexes by their statistics, which the engine keeps from
        // the tables' creation until they are taken anew.
        FbQuery indexe(tr());
        indexe.setSql(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN "
                                     "('QJ_BEILIS', 'QJ_BEILISX', 'QJ_DTA', 'QJ_DTAX', 'QJ_DTAY', 'QJ_BEILISE', "
                                     "'QJ_DTAIBAN', 'QJ_EGEINGABE', 'QJ_ADR', 'QJ_KIND')"));
        QStringList statistik;
        for (indexe.execute(); !indexe.eof(); indexe.next())
            statistik.append(QStringLiteral("SET STATISTICS INDEX ") + indexe.field(0).asText());
        indexe.close();
        Execute(statistik);
    }

    QString Plan(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        const QString plan = query.plan();
        CommitIfActive(tr());
        return plan;
    }
};

// How the plan reads the table of alias Alias: "INDEX (...)", "NATURAL" or "ORDER ...";
// empty when the plan does not name it.
QString Zugriff(const QString &Plan, const QString &Alias)
{
    const QRegularExpression muster(QStringLiteral(R"((?:^|[(,] ?)%1 (NATURAL|INDEX \([^)]*\)|ORDER \S+(?: INDEX \([^)]*\))?))")
                                        .arg(QRegularExpression::escape(Alias)));
    return muster.match(Plan).captured(1);
}

}  // namespace

// Index names as the database definition makes them: IDX_<table>_<index> and, for a foreign
// key, FK_<table>_<key>. The items' date index; the run's indexes of lines, items and
// receipts (the run's key, the run with the payer); the mandate index on IBAN and date; the
// child's indexes of the meal-money entries.
TEST_F(ZahlungslaufPlaene, EachStatementReadsThroughItsIndexAndWalksNoKey)
{
    TLaufAuswahl alle;
    alle.Von = TDateTime::encodeDate(2023, 11, 1);
    alle.Bis = TDateTime::encodeDate(2023, 12, 31);
    alle.PosMaske = PosMaskeVoll;
    TLaufAuswahl eineKita = alle;
    eineKita.KitaID = 1;
    TLaufAuswahl einZahler = alle;
    einZahler.ZahlerID = 1005;
    struct Fall {
        const char *name;
        QString sql;
        const char *alias;   // the table the statement selects from
        const char *index;   // part of the name of the index it must read that table through
    };
    const Fall faelle[] = {
        {"Zahlerauswahl", LaufZahlerSql(alle), "X", "IDX_QJ_BEILISX_DATUM"},
        {"Zahlerauswahl einer Einrichtung", LaufZahlerSql(eineKita), "X", "IDX_QJ_BEILISX_DATUM"},
        {"Zahlerauswahl eines Zahlers", LaufZahlerSql(einZahler), "X", "IDX_QJ_BEILISX_DATUM"},
        {"Posten der Buchung", LaufPostenSql(alle), "X", "IDX_QJ_BEILISX_DATUM"},
        {"Posten der Buchung einer Einrichtung", LaufPostenSql(eineKita), "X", "IDX_QJ_BEILISX_DATUM"},
        {"Beleg der Mahngebühren", LaufMahnBelegSql, "QJ_BEILISE", "QJ_BEILISE_DTA"},
        {"Zahlerzeilen des Personendurchgangs", LaufPersonenZeilenSql, "Y", "QJ_DTAY_DTA"},
        {"Posten des Personendurchgangs", LaufPersonenPostenSql, "X", "QJ_DTAX_DTA"},
        {"SEPA-Zahlungen je Zahler", SEPALaufZahlungenSql(0), "Y", "QJ_DTAY_DTA"},
        {"SEPA-Zahlungen je Kind", SEPALaufZahlungenSql(1), "X", "QJ_DTAX_DTA"},
        {"SEPA-Mandat", SEPALaufMandatSql, "QJ_DTAIBAN", "IDX_QJ_DTAIBAN_MANDAT"},
        {"MICOS-Zeilen", MicosZeilenSql, "Y", "QJ_DTAY_DTA"},
        {"Essengeld-Eingaben", PreiseOT::EingabenSql, "E", "QJ_EGEINGABE_KIND"},
    };
    for (const Fall &f : faelle) {
        const QString plan = Plan(f.sql);
        const QString zugriff = Zugriff(plan, QLatin1String(f.alias));
        EXPECT_TRUE(zugriff.startsWith(QStringLiteral("INDEX (")) && zugriff.contains(QLatin1String(f.index)))
            << f.name << ": " << plan.toStdString();
        EXPECT_FALSE(zugriff.contains(QStringLiteral("PK_"))) << f.name << ": " << plan.toStdString();
        // ORDER: rows taken along an index in its order, whichever rows the condition wants.
        EXPECT_FALSE(plan.contains(QStringLiteral(" ORDER "))) << f.name << ": " << plan.toStdString();
    }
}

// The DTA run and the exports read a run's items and lines through the run's index, a
// facility's debits through its date or facility index and their items through the debit's
// index; none reads every item of every run.
TEST_F(ZahlungslaufPlaene, TheDtaRunAndTheExportsReadThroughTheirIndexes)
{
    QString datev, cxKind, cxZahler, finanz, infoma;
    TdmDatevLauf().GetItemSQL(TDatevRecord(), datev);
    TCXFiBuRecord cx;
    cx.Variante = 1;
    TdmCXFiBuLauf().GetRowSQL(cx, cxKind);
    cx.Variante = 0;
    TdmCXFiBuLauf().GetRowSQL(cx, cxZahler);
    TdmFinanzLauf().GetBuchungenSQL(TFinanzLaufRecord(), finanz);
    TdmInfomaLauf::GetItemSQL(0, infoma);
    struct Zugang {
        const char *alias;  // a table the statement reads
        const char *index;  // the indexes it may read it through, as a pattern
    };
    struct Fall {
        const char *name;
        QString sql;
        QList<Zugang> zugaenge;
    };
    const Zugang lauf{"X", "QJ_DTAX_DTA"};
    const Fall faelle[] = {
        {"DTA: Bankleitzahlen der Zahler", DTAUnbekannteBLZSql(0), {{"X", "QJ_BEILISX_ZAHLER|QJ_BEILISX_BEILIS"}}},
        {"DTA: Bankleitzahlen einer Einrichtung", DTAUnbekannteBLZSql(1), {{"X", "QJ_BEILISX_ZAHLER|QJ_BEILISX_BEILIS"}}},
        {"DTA: Lastschriften der Datei", DTADateiZeilenSql(true), {{"Y", "QJ_DTAY_DTA"}}},
        {"DTA: Gutschriften der Datei", DTADateiZeilenSql(false), {{"Y", "QJ_DTAY_DTA"}}},
        {"AllForOne: offene Belege", A4oBelegeSql, {{"L", "QJ_BEILIS_KITA|QJ_BEILIS_DATUM"}, {"X", "QJ_BEILISX_BEILIS"}}},
        {"AllForOne: Anzahl der Posten", A4oAnzahlSql, {{"QJ_DTAX", "QJ_DTAX_DTA"}}},
        {"AllForOne: Posten", A4oPostenSql, {lauf}},
        {"DATEV: Posten", datev, {lauf}},
        {"CX-FiBu: Posten je Kind", cxKind, {{"D", "QJ_DTAX_DTA"}}},
        {"CX-FiBu: Zeilen je Zahler", cxZahler, {{"Y", "QJ_DTAY_DTA"}}},
        {"Finanzlauf: Buchungen", finanz, {lauf}},
        {"BSA: Posten", BSAPostenSql, {{"D", "QJ_DTAX_DTA"}}},
        {"Agenda: Posten", AgendaPostenSql, {lauf}},
        {"INFOMA: offene Belege", InfomaBelegeSql(0), {{"L", "QJ_BEILIS_DATUM"}, {"X", "QJ_BEILISX_BEILIS"}}},
        {"INFOMA: offene Belege einer Einrichtung", InfomaBelegeSql(1),
         {{"L", "QJ_BEILIS_KITA|QJ_BEILIS_DATUM"}, {"X", "QJ_BEILISX_BEILIS"}}},
        {"INFOMA: Posten", infoma, {lauf}},
        {"Diamant: Debitoren", DiamantDebitorenSql, {{"X", "QJ_DTAX_DTA|QJ_DTAX_ZAHLER"}}},
        {"Kassenlauf: je Zahler", LumoSql(0), {lauf}},
        {"Kassenlauf: je Kind", LumoSql(1), {lauf}},
        {"Kassenlauf: je Kind und Monat", LumoSql(2), {lauf}},
        {"Kassenlauf: je Kind, Monat und Art", LumoSql(3), {lauf}},
        {"Kassenlauf: Layout A", LumoSql(4), {lauf}},
        {"Kassenlauf: Layout B", LumoSql(5), {lauf}},
    };
    for (const Fall &f : faelle) {
        const QString plan = Plan(f.sql);
        for (const Zugang &z : f.zugaenge) {
            const QString zugriff = Zugriff(plan, QLatin1String(z.alias));
            EXPECT_TRUE(zugriff.startsWith(QStringLiteral("INDEX (")) &&
                        zugriff.contains(QRegularExpression(QLatin1String(z.index))))
                << f.name << ", " << z.alias << ": " << plan.toStdString();
        }
        EXPECT_FALSE(plan.contains(QStringLiteral(" ORDER "))) << f.name << ": " << plan.toStdString();
    }
}
