// The Thuringian sample sets, each made in one transaction on a copy of an installed database
// (working date 15.03.2024: the current day-care year runs from 01.08.2023 to 31.07.2024), and
// one set through the whole run with its MPS-BTSN exports.

#include "DemoLaufTest.h"
#include "DemoModulTest.h"
#include "DemoZufall.h"
#include "dm_DemoTH.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

class DemoTH : public DemoModulTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(16);
        // The MPS-BTSN folder lies in the data folder, here the current one.
        vorher = QDir::currentPath();
        QDir::setCurrent(daten.path());
        demo = std::make_unique<TdmDemoTH>(tr());
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        QDir::setCurrent(vorher);
        InstalledDatabaseTest::TearDown();
    }
    bool Erzeugen(int Id)
    {
        const int art = Id == 43 || Id == 45 || Id == 47 ? DemoArtZentrale : DemoArtEinrichtung;
        const TDemodaten_Record set{u"Thüringen", static_cast<std::uint8_t>(art), TLand::TH, static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    QString Parameter(const char *Name)
    {
        return Text(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME = '%1'").arg(QLatin1String(Name)));
    }
    // Rows per table, as "TABLE=n" joined with blanks.
    QString Zeilen(std::initializer_list<const char *> Tabellen)
    {
        QStringList teile;
        for (const char *tabelle : Tabellen)
            teile << QStringLiteral("%1=%2").arg(QLatin1String(tabelle)).arg(
                         Zahl(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabelle))));
        return teile.join(u' ');
    }
    std::unique_ptr<TdmDemoTH> demo;
    QTemporaryDir daten;
    QString vorher;
};

// The tables of one facility that is not on the income-dependent fee table: seven households
// of three children and five registrations, five staff members, nine fee kinds of three towns.
const char *const EineKitaZeilen = "QJ_KITA=1 QJ_GRUPPE=3 QJ_ELTERN=12 QJ_KIND=26 QJ_KINDHIS=42 QJ_KINDGRUPPE=21 "
                                   "QJ_MITHIS=5 QJ_BEIORT=3 QJ_BEITRAG=9 QJ_BEITAB=9 QJ_KITA_V=5 QJ_INVENTAR=8";

TEST_F(DemoTH, SingleFacilityWithMpsBtsnHasNoticesForItsKindergartenChildren)
{
    ASSERT_TRUE(Erzeugen(42));
    EXPECT_EQ(demo->fBundesland, 16);
    EXPECT_EQ(Zeilen({"QJ_KITA", "QJ_GRUPPE", "QJ_ELTERN", "QJ_KIND", "QJ_KINDHIS", "QJ_KINDGRUPPE", "QJ_MITHIS",
                      "QJ_BEIORT", "QJ_BEITRAG", "QJ_BEITAB", "QJ_KITA_V", "QJ_INVENTAR"}),
              QLatin1String(EineKitaZeilen));

    // The finance system and the set's switches.
    EXPECT_EQ(Parameter("ZBVFIBU"), QStringLiteral("MPS-BTSN"));
    EXPECT_EQ(Parameter("MPS_BTSN_MIT_KIND_EGAKTENZ"), QStringLiteral("Ja"));
    EXPECT_EQ(Zahl("SELECT COALESCE(MAX(WERT), 0) FROM QJ_PAR WHERE NAME = 'MPS_BTSN_PERSONENKONTO_VOM'"), 0);
    EXPECT_TRUE(Parameter("MPS_BTSN_DIR").endsWith(QStringLiteral("MPS-BTSN/")));
    EXPECT_TRUE(QDir(Parameter("MPS_BTSN_DIR")).exists());
    for (const char *name : {"IMPORTKIND", "IMPORTKINDHIS", "IMPORTMIT", "IMPORTGRUPPEN", "MITXBSB_KELMSAUERBESCHEIDE"})
        EXPECT_EQ(Parameter(name), QStringLiteral("Ja")) << name;
    EXPECT_EQ(Text("SELECT LIST(INTWERT) FROM QJ_PARHIS WHERE ART = 1"), QStringLiteral("2"));
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ADR WHERE ART = '0'"), QStringLiteral("Kita Sonnenblume"));

    // Thuringia's children's meal prices, among them the bonus.
    EXPECT_EQ(Text("SELECT LIST(TRIM(KURZ) || ' ' || VPREIS, '|') FROM (SELECT * FROM QJ_PREISE WHERE WOFUER = 1 "
                   "ORDER BY ID)"),
              QStringLiteral("F 2.20|M 2.50|B -0.50|G 0.30"));

    // Four districts, four towns (short name their postcode) each in its district.
    EXPECT_EQ(Text("SELECT LIST(G.KURZ || '/' || G.ORT || '/' || C.KURZ, '|') FROM (SELECT * FROM QJ_ADR WHERE ART = "
                   "'G' AND KURZ STARTING WITH '99' ORDER BY ID) G JOIN QJ_ADR C ON C.ID = G.LANDKREIS_ID"),
              QStringLiteral("99310/Arnstadt/IK|99867/Gotha/GTH|99510/Apolda/AP|99820/Hainich/UH"));
    EXPECT_EQ(Text("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ADR WHERE ART = 'T' ORDER BY ID)"),
              QStringLiteral("Stadt Arnstadt|AWO Thüringen|Diakonie Mitteldeutschland"));

    // The fee kinds of the three towns, each with one table row and its reduction split.
    EXPECT_EQ(Text("SELECT LIST(B.BETREUUNG || '[' || B.BEZ || ']' || CAST(B.STUNDEN AS INTEGER) || '/' || B.STUNDENKURZ || '/' || "
                   "CAST(B.PERSONAL AS NUMERIC(6,3)) || '/' || B.STA_BRANDENBURG_P || ' ' || T.BEITRAG || '/' || "
                   "T.UNGEKUERZT || ' ' || T.ANTEILLAND || '/' || T.ANTEILKREIS || '/' || T.ANTEILKOMMUNE, '|') FROM "
                   "(SELECT * FROM QJ_BEITRAG ORDER BY ID ROWS 3) B JOIN QJ_BEITAB T ON T.BEITRAG_ID = B.ID"),
              QStringLiteral("U[Krippe Arnstadt]6/6 Stunden/0.114/1 100.00/200.00 20.00/25.00/55.00|"
                             "K[Kindergarten Arnstadt]6/6 Stunden/0.062/4 70.00/140.00 14.00/17.50/38.50|"
                             "H[Hort Arnstadt]4/4 Stunden/0.040/7 70.00/140.00 14.00/17.50/38.50"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITRAG WHERE ERMGRUND = 'Nicht ermäßigt' AND STA_ZEIT = 'G' AND "
                   "STA_FRUEH = 'J' AND STA_SPAET = 'J' AND STA_ESSEN = 'J' AND STA_INTEGR = 'N'"),
              9);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_BEITAB WHERE EKVON = 0 AND EKBIS = 999999.99 AND FAKTOR = 1 AND "
                   "CALCMODUS = 'N'"),
              9);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT INFOMATAG || EINKOMMEN || ' ' || VERPFLEG || ' ' || ZUSBETR) FROM QJ_BEIORT"),
              QStringLiteral("15N 1.0000 1.0000"));

    // The facility in Arnstadt: its groups, values, staff and roles.
    EXPECT_EQ(Text("SELECT K.KURZ || ' ' || U.KURZ || ' ' || T.KURZ FROM QJ_KITA K JOIN QJ_UNIVERS U ON U.ID = "
                   "K.BEITABORT JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID WHERE K.ID = 14001"),
              QStringLiteral("Kita Sonnenblume Arnstadt Stadt Arnstadt"));
    EXPECT_EQ(Text("SELECT LIST(G.GRUPPE || '[' || G.KURZ || ']' || U.KURZ || '/' || M.VOR, '|') FROM (SELECT * FROM "
                   "QJ_GRUPPE ORDER BY ID) G JOIN QJ_UNIVERS U ON U.ID = G.ART500_ID JOIN QJ_ADR M ON M.ID = G.MIT1_ID"),
              QStringLiteral("G1_14001[Gruppe 1 Kita Sonnenblume]503/Birgit|G2_14001[Gruppe 2 Kita Sonnenblume]504/"
                             "Claudia|G3_14001[Gruppe 3 Kita Sonnenblume]505/Doreen"));
    EXPECT_EQ(Text("SELECT LIST(ART_ID || '=' || BEZ, ' ') FROM (SELECT * FROM QJ_KITA_V ORDER BY ART_ID)"),
              QStringLiteral("15300=01 15301=103 15302=104 15303=103 15304=103"));
    EXPECT_EQ(Text("SELECT L.VOR || ' ' || S.VOR || ' ' || H.VOR || ' ' || I.VOR || ' ' || E.VOR FROM QJ_KITA K JOIN "
                   "QJ_ADR L ON L.ID = K.MIT_LEITERIN JOIN QJ_ADR S ON S.ID = K.MIT_STELLV JOIN QJ_ADR H ON H.ID = "
                   "K.MIT_HYGIENE JOIN QJ_ADR I ON I.ID = K.MIT_SICHERHEIT JOIN QJ_ADR E ON E.ID = K.MIT_ERSTHELFER"),
              QStringLiteral("Anja Birgit Claudia Doreen Frank"));
    EXPECT_EQ(Text("SELECT LIST(M.VOR || ' ' || H.ALS || ' ' || S.KURZ || ' ' || CAST(H.VONDAT AS DATE) || ' ' || "
                   "COALESCE(CAST(H.BISDAT AS DATE), '-') || ' ' || CAST(H.ARBSTUNDEN AS INTEGER), '|') FROM (SELECT * "
                   "FROM QJ_MITHIS ORDER BY ID) H JOIN QJ_ADR M ON M.ID = H.MIT_ID JOIN QJ_UNIVERS S ON S.ID = "
                   "H.STELLENPLAN"),
              QStringLiteral("Anja Leiterin 400 2014-03-01 - 40|Birgit Stellv. Leiterin 403 2015-03-01 - 40|"
                             "Claudia Gruppenleiterin 408 2016-03-01 - 40|Doreen Gruppenleiterin 408 2016-03-01 - 40|"
                             "Frank Hausmeister 370 2004-03-01 - 40"));
    // The head and the caretaker have a personal account and, by the installed database's
    // staff meal-money mode 4, monthly meal entries of the day-care year up to this month.
    EXPECT_EQ(Text("SELECT LIST(INTWERT) FROM QJ_PARHIS WHERE ART = 2"), QStringLiteral("4"));
    EXPECT_EQ(Text("SELECT LIST(VOR, '|') FROM (SELECT VOR FROM QJ_ADR WHERE ART = 'M' AND BVAKTENZ = 'MIT' || "
                   "LPAD(ID, 7, '0') ORDER BY ID)"),
              QStringLiteral("Anja|Frank"));
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || COUNT(DISTINCT E.ADR_ID) || ' ' || MIN(CAST(E.DATUM AS DATE)) || ' ' || "
                   "MAX(CAST(E.DATUM AS DATE)) || ' ' || LIST(DISTINCT TRIM(E.KURZ)) FROM QJ_EGEINGABE E JOIN QJ_ADR M "
                   "ON M.ID = E.ADR_ID AND M.BVAKTENZ STARTING WITH 'MIT' WHERE E.QUELLE = 3"),
              QStringLiteral("16 2 2023-08-01 2024-03-01 EGMF"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PLANER WHERE ART = 'M'"), 0);

    // Personal accounts of 21 children with contracts and of the 14 guardians of their households.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND WHERE BVAKTENZ = 'KK1' || LPAD(ID, 7, '0') AND EGAKTENZ = 'KK2' || "
                   "LPAD(ID, 7, '0')"),
              21);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART IN ('1', '2') AND BVAKTENZ = 'KK' || LPAD(ID, 8, '0')"), 14);
    // Children of the own town (3 households, 3 registrations), of Gotha (1 + 2 households, 1
    // registration) and of Apolda (1 household, 1 registration).
    EXPECT_EQ(Text("SELECT LIST(N, ' ') FROM (SELECT G.KURZ || '=' || COUNT(*) || '/' || SUM(IIF(K.AUSWAERTIG = 'J', "
                   "1, 0)) AS N FROM QJ_KIND K JOIN QJ_ADR G ON G.ID = K.BV_KOMMUNE GROUP BY G.KURZ ORDER BY G.KURZ)"),
              QStringLiteral("99310=12/0 99510=4/3 99867=10/9"));
    // The registrations for the start of the day-care year.
    EXPECT_EQ(Text("SELECT COUNT(*) || ' ' || MIN(CAST(DATGEWAUFNAHME AS DATE)) || ' ' || MAX(ANMELDKITA) FROM QJ_KIND "
                   "WHERE STATUS = '0'"),
              QStringLiteral("5 2023-08-01 14001"));

    // One kindergarten child starts this month, one leaves at its end.
    const QString kindergarten = QStringLiteral("FROM QJ_KINDHIS H JOIN QJ_KIND K ON K.ID = H.KIND_ID WHERE EXISTS "
                                                "(SELECT * FROM QJ_KINDHIS V JOIN QJ_BEITRAG B ON B.ID = V.NACHART "
                                                "WHERE V.KIND_ID = K.ID AND B.BETREUUNG = 'K') ");
    EXPECT_EQ(Zahl("SELECT COUNT(*) " + kindergarten + "AND H.STATUS = 'B' AND H.DATUM = '2024-03-01'"), 1);
    EXPECT_EQ(Zahl("SELECT COUNT(*) " + kindergarten + "AND H.STATUS = 'Z' AND H.DATUM = '2024-04-01'"), 1);

    // A notice of the youth welfare office for each kindergarten child, by its id modulo 4.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_XBESCHEID X JOIN QJ_ADR Z ON Z.ID = X.ZAHLER_ID AND Z.KURZ = 'Zahler "
                   "Jugendamt' WHERE X.VON = '2023-08-01' AND X.BIS = '2024-07-31' AND X.UPOSART = 0 AND CASE "
                   "MOD(X.KIND_ID, 4) WHEN 1 THEN IIF(X.BETRAG = 50 AND X.CALCMODUS = '%' AND X.WOFUER = 'B', 1, 0) "
                   "WHEN 2 THEN IIF(X.BETRAG = 1 AND X.CALCMODUS = 'D' AND X.WOFUER = 'V', 1, 0) ELSE IIF(X.BETRAG = "
                   "100 AND X.CALCMODUS = '%' AND X.WOFUER = 'B', 1, 0) END = 1 AND X.KIND_ID IN (SELECT H.KIND_ID "
                   + kindergarten + ")"),
              7);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_XBESCHEID"), 7);

    // Attendance with lunch and the four meal prices, never after the working date; meal money
    // only in the current day-care year.
    EXPECT_GT(Zahl("SELECT COUNT(*) FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID AND S.STATUS = 'M' "
                   "WHERE P.ART = 'K'"),
              0);
    EXPECT_EQ(Text("SELECT MAX(CAST(DATUM AS DATE)) || '' FROM QJ_PLANER"), QStringLiteral("2024-03-15"));
    EXPECT_EQ(Text("SELECT MIN(CAST(DATUM AS DATE)) || ' ' || MAX(CAST(DATUM AS DATE)) || ' ' || COUNT(DISTINCT "
                   "PREIS_ID) FROM QJ_EGEINGABE WHERE QUELLE = 1"),
              QStringLiteral("2023-08-01 2024-03-01 4"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM (SELECT KIND_ID, DATUM FROM QJ_EGEINGABE WHERE QUELLE = 1 GROUP BY 1, 2 HAVING "
                   "COUNT(*) <> 4)"),
              0);
}

TEST_F(DemoTH, CentralOfficeHasThreeFacilitiesAndStaffMealsFromAttendance)
{
    ASSERT_TRUE(Erzeugen(43));
    EXPECT_EQ(Zeilen({"QJ_KITA", "QJ_GRUPPE", "QJ_ELTERN", "QJ_KIND", "QJ_KINDHIS", "QJ_MITHIS", "QJ_BEITRAG",
                      "QJ_XBESCHEID"}),
              QStringLiteral("QJ_KITA=3 QJ_GRUPPE=9 QJ_ELTERN=36 QJ_KIND=78 QJ_KINDHIS=126 QJ_MITHIS=15 "
                             "QJ_BEITRAG=9 QJ_XBESCHEID=21"));
    EXPECT_EQ(Text("SELECT KURZ FROM QJ_ADR WHERE ART = '0'"), QStringLiteral("Stadt Gotha"));
    EXPECT_EQ(Text("SELECT LIST(ART || ':' || INTWERT) FROM (SELECT * FROM QJ_PARHIS ORDER BY ART)"),
              QStringLiteral("1:2,2:5"));
    // Each facility in its own town with its own carrier and place number.
    EXPECT_EQ(Text("SELECT LIST(K.ID || ' ' || U.KURZ || ' ' || T.KURZ || ' ' || V.BEZ, '|') FROM (SELECT * FROM "
                   "QJ_KITA ORDER BY ID) K JOIN QJ_UNIVERS U ON U.ID = K.BEITABORT JOIN QJ_ADR T ON T.ID = "
                   "K.TRAEGER_ID JOIN QJ_KITA_V V ON V.KITA_ID = K.ID AND V.ART_ID = 15300"),
              QStringLiteral("14001 Arnstadt Stadt Arnstadt 01|14002 Gotha AWO Thüringen 02|"
                             "14003 Apolda Diakonie Mitteldeutschland 03"));
    // Contracts on the fee kinds of the facility's own town.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS H JOIN QJ_KITA K ON K.ID = H.NACHKITA JOIN QJ_BEITRAG B ON B.ID = "
                   "H.NACHART AND B.ORT_ID = K.BEITABORT WHERE H.STATUS = 'B'"),
              63);
    // Staff meal-money mode 5: head and caretaker of each facility present with lunch from the
    // start of the day-care year to the working date.
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT P.PERSON_ID) || ' ' || MIN(CAST(P.DATUM AS DATE)) || ' ' || "
                   "MAX(CAST(P.DATUM AS DATE)) FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID AND S.ART = "
                   "'M' AND S.STATUS = 'M' WHERE P.ART = 'M'"),
              QStringLiteral("6 2023-08-01 2024-03-15"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 3"), 0);
}

TEST_F(DemoTH, MealBonusSetsHaveNoNotices)
{
    // The single facility and the central office of three.
    ASSERT_TRUE(Erzeugen(44));
    EXPECT_EQ(Zeilen({"QJ_KITA", "QJ_GRUPPE", "QJ_ELTERN", "QJ_KIND", "QJ_KINDHIS", "QJ_KINDGRUPPE", "QJ_MITHIS",
                      "QJ_BEIORT", "QJ_BEITRAG", "QJ_BEITAB", "QJ_KITA_V", "QJ_INVENTAR"}),
              QLatin1String(EineKitaZeilen));
    for (const int satz : {44, 45}) {
        SCOPED_TRACE(satz);
        if (satz == 45) {
            RollbackIfActive(tr());
            demo = std::make_unique<TdmDemoTH>(tr());
            ASSERT_TRUE(Erzeugen(45));
            EXPECT_EQ(Zeilen({"QJ_KITA", "QJ_ELTERN", "QJ_KIND", "QJ_MITHIS"}),
                      QStringLiteral("QJ_KITA=3 QJ_ELTERN=36 QJ_KIND=78 QJ_MITHIS=15"));
        }
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_XBESCHEID"), 0);
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_PAR WHERE NAME = 'MITXBSB_KELMSAUERBESCHEIDE'"), 0);
        EXPECT_EQ(Text("SELECT LIST(INTWERT) FROM QJ_PARHIS WHERE ART = 1"), QStringLiteral("3"));
        EXPECT_EQ(Text("SELECT KURZ FROM QJ_ADR WHERE ART = '0'"), QStringLiteral("Stadt Ilmenau"));
        EXPECT_EQ(Parameter("ZBVFIBU"), QStringLiteral("MPS-BTSN"));
    }
}

TEST_F(DemoTH, FeeTableSetsBuildTheSameFacilityOnIncomes)
{
    QStringList ergebnisse;
    for (const int satz : {46, 47}) {
        SCOPED_TRACE(satz);
        ASSERT_TRUE(Erzeugen(satz));
        const QString zeilen = Zeilen({"QJ_KITA", "QJ_GRUPPE", "QJ_ELTERN", "QJ_KIND", "QJ_KINDHIS", "QJ_ELTHIS",
                                       "QJ_MITHIS", "QJ_BEIORT", "QJ_BEITRAG", "QJ_BEITAB", "QJ_KITA_V",
                                       "QJ_XBESCHEID"});
        EXPECT_EQ(zeilen, QStringLiteral("QJ_KITA=1 QJ_GRUPPE=3 QJ_ELTERN=3 QJ_KIND=3 QJ_KINDHIS=6 QJ_ELTHIS=3 "
                                         "QJ_MITHIS=5 QJ_BEIORT=4 QJ_BEITRAG=15 QJ_BEITAB=21 QJ_KITA_V=5 "
                                         "QJ_XBESCHEID=0"));
        EXPECT_EQ(Text("SELECT KURZ FROM QJ_ADR WHERE ART = '0'"), QStringLiteral("Stadt Hainich"));
        EXPECT_EQ(Text("SELECT LIST(INTWERT) FROM QJ_PARHIS WHERE ART = 1"), QStringLiteral("3"));
        const QString kita = Text("SELECT K.ID || ' ' || K.KURZ || ' ' || U.KURZ || ' ' || V.BEZ FROM QJ_KITA K JOIN "
                                  "QJ_UNIVERS U ON U.ID = K.BEITABORT JOIN QJ_KITA_V V ON V.KITA_ID = K.ID AND "
                                  "V.ART_ID = 15300");
        EXPECT_EQ(kita, QStringLiteral("14001 Kita Sonnenblume Hainich 04"));
        // Three households, each a kindergarten child on "GT-1" with its income from the
        // contract's start, no exemption and no maximum fee.
        const QString familien =
            Text("SELECT LIST(E.KURZ || ' ' || TRIM(B.ART) || ' ' || H.EINKOMMEN || ' ' || I.FREISTELL || ' ' || "
                 "TRIM(IIF(I.VON = H.DATUM AND I.BIS IS NULL AND COALESCE(I.MAXBEITRAG, 0) = 0 AND H.BIS IS NOT "
                 "NULL, 'ok', 'falsch')) || ' ' || K.BVAKTENZ || ' ' || G.GRUPPE, '|') FROM (SELECT * FROM QJ_ELTERN ORDER BY ID) E "
                 "JOIN QJ_ELTHIS I ON I.ELT_ID = E.ID JOIN QJ_KINDHIS H ON H.ELT_ID = E.ID AND H.STATUS = 'B' JOIN "
                 "QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_KIND K ON K.ID = H.KIND_ID JOIN QJ_KINDGRUPPE KG ON "
                 "KG.KIND_ID = K.ID JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID");
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^EK_1130 GT-1 1130.00 N ok KK1\\d{7} G2_14001\\|EK_1400 GT-1 "
                                                      "1400.00 N ok KK1\\d{7} G2_14001\\|EK_1500 GT-1 1500.00 N ok "
                                                      "KK1\\d{7} G2_14001$"))
                        .match(familien)
                        .hasMatch())
            << familien.toStdString();
        // Below the first band's limit no fee is due; above it the fee grows with the income.
        EXPECT_EQ(Text("SELECT LIST(BEITRAG, '|') FROM (SELECT BEITRAG FROM QJ_KINDHIS WHERE STATUS = 'B' ORDER BY EINKOMMEN)")
                      .split(u'|')
                      .first(),
                  QStringLiteral("0.00"));
        EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS A JOIN QJ_KINDHIS B ON B.EINKOMMEN > A.EINKOMMEN WHERE "
                       "A.STATUS = 'B' AND B.STATUS = 'B' AND B.BEITRAG <= A.BEITRAG"),
                  0);
        ergebnisse << zeilen + kita;
        RollbackIfActive(tr());
        demo = std::make_unique<TdmDemoTH>(tr());
    }
    EXPECT_EQ(ergebnisse.value(0), ergebnisse.value(1));
}

TEST_F(DemoTH, AnotherSetIdBuildsNothing)
{
    const int vorher = Zahl("SELECT COUNT(*) FROM QJ_KITA");
    for (const int satz : {41, 48})
        EXPECT_FALSE(Erzeugen(satz)) << satz;
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA"), vorher);
}

// The whole run of the single facility: the payment step hands the debits month by month to
// MPS-BTSN and writes one file per month.
class DemoTHLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(42);
        vorher = QDir::currentPath();
        QDir::setCurrent(daten.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(vorher);
        DemoLaufTest::TearDown();
    }
    QTemporaryDir daten;
    QString vorher;
};

TEST_F(DemoTHLauf, SingleFacilityRunBooksItsDebitsIntoMonthlyMpsRuns)
{
    ASSERT_TRUE(CreateDemodaten(42)) << Meldungen();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_KIND")).toInt(), 26);
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BEILIS")).toInt(), 0) << "the annual debit ran";
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ESSENGELD")).toInt(), 0) << "meal money from attendance";
    // Runs of whole months up to February, each booking items.
    const int laeufe = Value(QStringLiteral("SELECT COUNT(*) FROM QJ_DTA WHERE STATUS = 'A' AND BEZ STARTING WITH "
                                            "'MPS-BTSNlauf für '"))
                           .toInt();
    ASSERT_GT(laeufe, 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_DTA D WHERE NOT EXISTS (SELECT * FROM QJ_DTAX X WHERE "
                                   "X.DTA_ID = D.ID)"))
                  .toInt(),
              0);
    EXPECT_EQ(Value(QStringLiteral("SELECT BEZ FROM QJ_DTA ORDER BY DATUM DESC ROWS 1")).toString(),
              QStringLiteral("MPS-BTSNlauf für 02/2024"));

    // One file per run, records of 1280 characters with the children's ten-character accounts.
    const QDir ordner(daten.filePath(QStringLiteral("MPS-BTSN")));
    const QStringList dateien = ordner.entryList({QStringLiteral("Lumo_BTSN_0000_*.txt")}, QDir::Files);
    EXPECT_EQ(dateien.size(), laeufe);
    ASSERT_FALSE(dateien.isEmpty());
    QFile datei(ordner.filePath(dateien.last()));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QList<QByteArray> saetze = datei.readAll().split('\n');
    ASSERT_GT(saetze.size(), 1);
    for (const QByteArray &satz : saetze.mid(0, saetze.size() - 1)) {
        EXPECT_EQ(satz.size(), 1281) << "1280 characters and CR";
        EXPECT_TRUE(satz.mid(18, 10).startsWith("KK")) << satz.mid(18, 10).toStdString();
        EXPECT_EQ(satz.mid(16, 2), QByteArray("01"));
    }
}

}  // namespace
