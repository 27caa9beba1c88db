// The North Rhine-Westphalia sample sets, each made in one transaction on a copy of an installed
// database (working date 15.03.2024, so literals of 2007 move by 204 months: "01.08.2006"
// becomes 01.08.2023), and the report-form set through the whole common run.

#include "DemoLaufTest.h"
#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "dm_DemoNRW.h"
#include "dm_PAR.h"

#include <memory>

namespace {

class DemoNRW : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        DemoZufallStarten(10);
        demo = std::make_unique<TdmDemoNRW>(tr());
    }
    void TearDown() override
    {
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    bool Erzeugen(int Id, int Art = 1)
    {
        const TDemodaten_Record set{u"NRW", static_cast<std::uint8_t>(Art), TLand::NW, static_cast<std::uint8_t>(Id)};
        return demo->Erzeugen(set);
    }
    // The rows of the statement, read in the set's transaction: columns joined by blanks, rows
    // by "|".
    QString Zeilen(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        QStringList zeilen;
        for (; !q.eof(); q.next()) {
            QStringList spalten;
            for (int i = 0; i < q.fieldCount(); ++i)
                spalten << q.field(i).asText();
            zeilen << spalten.join(u' ');
        }
        q.close();
        return zeilen.join(u'|');
    }
    int Zahl(const QString &SQL) { return Zeilen(SQL).toInt(); }
    int Anzahl(const char *Tabelle) { return Zahl(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(Tabelle)); }
    // The id of the code-list entry.
    int Eintrag(int Liste, const char *Kurz)
    {
        return Zahl(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID = %1 AND KURZ = '%2'")
                        .arg(Liste)
                        .arg(QLatin1String(Kurz)));
    }
    std::unique_ptr<TdmDemoNRW> demo;
};

// The facility's report values as the report forms read them: the number, three flags, the
// key date 01.08.2007 moved to 2024 and three amounts as German number texts.
const QString NRWKitaWerte = QStringLiteral("14001 5123456.001/1|14002 J|14003 J|14004 01.08.2024|14005 12,5|"
                                            "14006 40|14007 17,75|14011 J");

TEST_F(DemoNRW, KiBizSetHasFifteenHouseholdsOfTwinsInTheirGroupForms)
{
    ASSERT_TRUE(Erzeugen(24));
    EXPECT_EQ(demo->fBundesland, 10);

    // The facility with its kind, central carrier, report key and values.
    EXPECT_EQ(Zeilen("SELECT K.ID, T.KURZ FROM QJ_KITA K JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID"),
              QStringLiteral("403 Stadt"));
    EXPECT_EQ(Zahl("SELECT MB_NRW_600 FROM QJ_KITA"), Eintrag(65, "601"));
    EXPECT_NE(Eintrag(41, "601"), 0);
    EXPECT_EQ(Zahl("SELECT ZENTRAEGER_ID FROM QJ_KITA"), Eintrag(39, "102"));
    EXPECT_EQ(Zahl("SELECT KITAART_ID FROM QJ_KITA"), Eintrag(40, "205"));
    EXPECT_EQ(Zeilen("SELECT ART_ID, BEZ FROM QJ_KITA_V WHERE KITA_ID = 403 ORDER BY ART_ID"), NRWKitaWerte);
    EXPECT_EQ(Zeilen("SELECT G.GRUPPE, G.GFKIBIZ, G.MBART, A.KURZ, G.KURZ FROM QJ_GRUPPE G JOIN QJ_UNIVERS A ON A.ID = "
                     "G.ART500_ID ORDER BY G.ID"),
              QStringLiteral("GF1 1 K 503 Gruppe 1|GF2 2 T 504 Gruppe 2|GF3 3 T 505 Gruppe 3"));
    EXPECT_EQ(Anzahl("QJ_GRUPPEV"), 0);

    // Settings: DTA payments, the youth office as payer, a placeholder for the web-service key,
    // meal money of children and staff from the entries.
    EXPECT_EQ(Zeilen("SELECT WERT FROM QJ_PAR WHERE UPPER(NAME) = 'ZBVFIBU'"), QStringLiteral("DTA"));
    EXPECT_EQ(Zahl("SELECT WERT FROM QJ_PAR WHERE NAME = 'ZAHLERJUGENDAMT'"),
              Zahl("SELECT ID FROM QJ_ADR WHERE ART = 'Z' AND KURZ = 'Jugendamt'"));
    EXPECT_EQ(Zeilen("SELECT WERT FROM QJ_PAR WHERE NAME = 'KIBIZWEB_USERKEY'"), QString(32, u'0'));
    EXPECT_EQ(Zeilen("SELECT WERT FROM QJ_PAR WHERE NAME = 'DEMODATENENABLED'"), QStringLiteral("Ja"));
    EXPECT_EQ(Zeilen("SELECT ART, INTWERT FROM QJ_PARHIS WHERE ART IN (1, 2) AND INTWERT = 4 ORDER BY ART"),
              QStringLiteral("1 4|2 4"));

    // Twelve fee kinds by weekly hours with two income bands; the after-school names are 30
    // characters wide.
    EXPECT_EQ(Zeilen("SELECT TRIM(ART), '[' || BEZ || ']', BETREUUNG, STA_BRANDENBURG_P, PERSONAL, STUNDENKURZ FROM "
                     "QJ_BEITRAG ORDER BY ID"),
              QStringLiteral("U12 [Krippe bis 12 Std.] U 1 0,114 12 Stunden|U25 [Krippe bis 25 Std.] U 1 0,114 25 Stunden|"
                             "U35 [Krippe bis 35 Std.] U 1 0,114 35 Stunden|U45 [Krippe bis 45 Std.] U 1 0,114 45 Stunden|"
                             "U50 [Krippe über 45 Std.] U 1 0,114 50 Stunden|"
                             "K12 [Kindertagesstätte bis 12 Std.] K 4 0,062 12 Stunden|"
                             "K25 [Kindertagesstätte bis 25 Std.] K 4 0,062 25 Stunden|"
                             "K35 [Kindertagesstätte bis 35 Std.] K 4 0,062 35 Stunden|"
                             "K45 [Kindertagesstätte bis 45 Std.] K 4 0,062 45 Stunden|"
                             "K50 [Kindertagesstätte über 45 Std.] K 4 0,062 50 Stunden|"
                             "H25 [Hort bis 25 Std.              ] H 6 0,04 25 Stunden|"
                             "H35 [Hort über 25 Std.             ] H 6 0,04 35 Stunden"));
    EXPECT_EQ(Zeilen("SELECT T.EKVON, T.BEITRAG, T.UNGEKUERZT FROM QJ_BEITAB T JOIN QJ_BEITRAG B ON B.ID = T.BEITRAG_ID "
                     "WHERE B.ART IN ('U25', 'K25', 'H25') ORDER BY B.ID, T.EKVON"),
              QStringLiteral("0 100 200|20000 125 200|0 70 140|20000 87,5 140|0 50 100|20000 62,5 100"));
    EXPECT_EQ(Zeilen("SELECT EINKOMMEN, CAST(VON AS DATE), CAST(BIS AS DATE) FROM QJ_BEIORT"),
              QStringLiteral("J 01.01.2017 01.01.2037"));

    // Fifteen households of twins: same birth date, only the second with a disability, both
    // from their own household's address.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 15);
    EXPECT_EQ(Anzahl("QJ_KIND"), 30);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ELTERN E WHERE (SELECT COUNT(*) || '/' || COUNT(DISTINCT GEB) FROM QJ_KIND "
                   "K WHERE K.ELT_ID = E.ID) = '2/1'"),
              15);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND K JOIN QJ_ELTERN E ON E.ID = K.ELT_ID WHERE K.ADRESSEVON = E.EB1ID"),
              30);
    EXPECT_EQ(Zeilen("SELECT COUNT(*), MIN(B.BEHINDERUNG_ID), CAST(MIN(B.VON) AS DATE), CAST(MAX(B.BIS) AS DATE) FROM "
                     "QJ_KINDBEHIN B JOIN QJ_KIND K ON K.ID = B.KIND_ID WHERE K.ID = (SELECT MAX(Z.ID) FROM QJ_KIND Z "
                     "WHERE Z.ELT_ID = K.ELT_ID)"),
              QStringLiteral("15 %1 01.08.2023 31.03.2024").arg(Eintrag(17, "B")));
    EXPECT_EQ(Anzahl("QJ_KINDBEHIN"), 15);
    EXPECT_EQ(Zeilen("SELECT COUNT(*), MIN(EINKOMMEN), MAX(EINKOMMEN), CAST(MIN(VON) AS DATE) FROM QJ_ELTHIS"),
              QStringLiteral("15 22000 22000 01.01.2023"));

    // Group, group form, fee kind and age (at the working date) of each household's twins.
    EXPECT_EQ(Zeilen("SELECT G.GRUPPE, H.KIBIZGRUPPENFORM, TRIM(B.ART), DATEDIFF(YEAR, K.GEB, DATE '2024-03-15') - "
                     "IIF(DATEADD(DATEDIFF(YEAR, K.GEB, DATE '2024-03-15') YEAR TO K.GEB) > DATE '2024-03-15', 1, 0) "
                     "FROM QJ_KIND K JOIN QJ_KINDHIS H ON H.KIND_ID = K.ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART "
                     "JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID = K.ID JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID "
                     "WHERE K.ID = (SELECT MIN(Z.ID) FROM QJ_KIND Z WHERE Z.ELT_ID = K.ELT_ID) ORDER BY K.ID"),
              QStringLiteral("GF1 2 U25 2|GF1 2 U35 2|GF1 2 U45 2|GF1 1 K25 4|GF1 1 K35 4|GF1 1 K45 4|GF2 2 U25 2|"
                             "GF2 2 U35 2|GF2 2 U45 2|GF3 1 K25 4|GF3 1 K35 4|GF3 1 K45 4|GF3 3 H25 8|GF3 3 H35 8|"
                             "GF3 3 H35 8"));
    EXPECT_EQ(Zeilen("SELECT COUNT(*), CAST(MIN(H.DATUM) AS DATE), CAST(MAX(H.DATUM) AS DATE), MIN(H.STATUS) FROM "
                     "QJ_KINDHIS H JOIN QJ_KINDGRUPPE G ON G.KIND_ID = H.KIND_ID AND G.VON = H.DATUM"),
              QStringLiteral("30 01.08.2023 01.08.2023 B"));
    EXPECT_EQ(Anzahl("QJ_EGEINGABE"), 0) << "the twins have no meal money";

    // Five staff members with their roles; three lead the groups.
    EXPECT_EQ(Zeilen("SELECT A.GESCHL, P.KURZ, H.ALS, H.PAEDSTUNDEN, CAST(H.VONDAT AS DATE) FROM QJ_MITHIS H JOIN "
                     "QJ_ADR A ON A.ID = H.MIT_ID JOIN QJ_UNIVERS P ON P.ID = H.STELLENPLAN ORDER BY H.ID"),
              QStringLiteral("W 400 Leiterin 40 01.09.2007|W 403 Stellv. Leiterin 40 01.09.2007|"
                             "W 408 Gruppenleiterin 40 01.09.2017|W 408 Gruppenleiterin 40 01.09.2018|"
                             "M 370 Hausmeister 40 01.09.2023"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA K WHERE K.MIT_LEITERIN < K.MIT_STELLV AND K.MIT_STELLV < K.MIT_HYGIENE "
                   "AND K.MIT_HYGIENE < K.MIT_SICHERHEIT AND K.MIT_SICHERHEIT < K.MIT_ERSTHELFER"),
              1);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_GRUPPE G JOIN QJ_MITGRUPPE M ON M.MIT_ID = G.MIT1_ID AND M.GRUPPE_ID = G.ID "
                   "AND M.VON = DATE '2023-08-01'"),
              3);
}

TEST_F(DemoNRW, ReportFormSetHasTheLargeFacilityWithFamiliesAndHpzFeederChildren)
{
    ASSERT_TRUE(Erzeugen(25));
    EXPECT_EQ(Zeilen("SELECT ID FROM QJ_KITA"), QStringLiteral("401"));
    EXPECT_EQ(Zeilen("SELECT ART_ID, BEZ FROM QJ_KITA_V WHERE KITA_ID = 401 ORDER BY ART_ID"), NRWKitaWerte);
    EXPECT_EQ(Zahl("SELECT MB_NRW_600 FROM QJ_KITA"), Eintrag(65, "601"));

    // Six groups, each with its three report values and its lead.
    EXPECT_EQ(Zeilen("SELECT G.GRUPPE, G.MBART, A.KURZ, (SELECT LIST(V.BEZ, '/') FROM (SELECT * FROM QJ_GRUPPEV V "
                     "WHERE V.GRUPPE_ID = G.ID ORDER BY V.ART_ID) V) FROM QJ_GRUPPE G JOIN QJ_UNIVERS A ON A.ID = "
                     "G.ART500_ID ORDER BY G.ID"),
              QStringLiteral("G01 K 503 J/11/21|G02 T 504 J/12/22|G03 T 523 N/13/23|G04 K 503 J/14/24|"
                             "G05 T 504 J/15/25|G06 T 523 N/16/26"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_GRUPPE G JOIN QJ_MITGRUPPE M ON M.MIT_ID = G.MIT1_ID AND M.GRUPPE_ID = G.ID"),
              6);

    // Nine staff members on ten posts: one group leader also part-time since 2006, one left at
    // the end of 2006.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'M'"), 9);
    EXPECT_EQ(Anzahl("QJ_MITHIS"), 10);
    EXPECT_EQ(Zeilen("SELECT H.PAEDSTUNDEN, CAST(H.VONDAT AS DATE) FROM QJ_MITHIS H WHERE H.MIT_ID IN (SELECT MIT_ID FROM "
                     "QJ_MITHIS GROUP BY MIT_ID HAVING COUNT(*) = 2) ORDER BY H.ID"),
              QStringLiteral("40 01.09.2018|30 01.08.2023"));
    // The part-time post ends the earlier one; the one who left has no group.
    EXPECT_EQ(Zeilen("SELECT CAST(H.BISDAT AS DATE), (SELECT COUNT(*) FROM QJ_MITGRUPPE G WHERE G.MIT_ID = H.MIT_ID) "
                     "FROM QJ_MITHIS H WHERE H.BISDAT IS NOT NULL ORDER BY H.ID"),
              QStringLiteral("31.07.2023 1|31.12.2023 0"));
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR A WHERE A.ART = 'M' AND EXTRACT(YEAR FROM A.GEB) = 1997"), 4)
        << "the group leaders born in 1980, moved once";
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_ADR A WHERE A.ART = 'M' AND EXTRACT(YEAR FROM A.GEB) = 1987"), 2);

    // Four households of fixed names, twelve picked ones and eight HPZ feeder households.
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 24);
    EXPECT_EQ(Anzahl("QJ_KIND"), 56);
    EXPECT_EQ(Zeilen("SELECT EINKOMMEN, COUNT(*) FROM QJ_ELTHIS GROUP BY EINKOMMEN ORDER BY EINKOMMEN"),
              QStringLiteral("16000 1|18000 5|19000 5|21000 5|26000 8"));
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART = '1' AND FAMST = %1").arg(Eintrag(4, "A"))),
              5);
    // Grandparents of the sixteen families, linked to all three children each.
    EXPECT_EQ(Zeilen("SELECT COUNT(*), SUM(IIF(KURZ LIKE '% (Oma)' OR KURZ LIKE '% (Babuschka)', 1, 0)) FROM QJ_ADR "
                     "WHERE ART = 'W' AND ELT_ID IS NOT NULL"),
              QStringLiteral("32 16"));
    EXPECT_EQ(Anzahl("QJ_KIND_W"), 16 * 3 * 2);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KIND_W W JOIN QJ_KIND K ON K.ID = W.KIND_ID JOIN QJ_ADR A ON A.ID = W.ADR_ID "
                   "AND A.ELT_ID = K.ELT_ID"),
              96);
    // The family of Russian origin: guardians and children.
    const int ru = Eintrag(1, "Ru");
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART IN ('1', '2') AND STAATSANG = %1 AND "
                                    "HERKUNFT = %2 AND SPRACHE = %3")
                         .arg(ru)
                         .arg(Eintrag(2, "Ru"))
                         .arg(Eintrag(3, "Ru"))),
              QStringLiteral("2"));
    EXPECT_EQ(Zeilen(QStringLiteral("SELECT K.NAM, TRIM(B.ART), H.HPZ_ZUBRINGER, P.KURZ FROM QJ_KIND K JOIN QJ_KINDHIS "
                                    "H ON H.KIND_ID = K.ID JOIN QJ_BEITRAG B ON B.ID = H.NACHART JOIN QJ_UNIVERS P ON "
                                    "P.ID = H.HPZ_PKREIS WHERE K.STAATSANG = %1 ORDER BY K.ID")
                         .arg(ru)),
              QStringLiteral("Iwanow U25 J 5|Iwanow K45 J 5|Iwanow H35 J 5"));

    // Children brought to the HPZ: 30 of the families, 3 Russian, 8 feeder children.
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KINDHIS WHERE HPZ_ZUBRINGER = 'J' AND HPZ_PKREIS IS NOT NULL"), 41);
    EXPECT_EQ(Zeilen("SELECT CAST(BIS AS DATE), COUNT(*) FROM QJ_KINDBEHIN GROUP BY 1 ORDER BY 1"),
              QStringLiteral("31.03.2024 38|01.08.2024 1"));
    EXPECT_EQ(Zeilen("SELECT G.GRUPPE, COUNT(*) FROM QJ_KINDGRUPPE KG JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID GROUP BY "
                     "G.GRUPPE ORDER BY G.GRUPPE"),
              QStringLiteral("G01 11|G02 19|G03 11|G04 5|G05 5|G06 5"));

    // The feeder children: attendance from 01.08.2024 to before the last day, leaving the day
    // after it, one a month from August to March.
    EXPECT_EQ(Zeilen("SELECT S.STATUS, CAST(MIN(P.DATUM) AS DATE), CAST(Z.DATUM AS DATE), IIF(MAX(P.DATUM) < Z.DATUM - "
                     "1 AND MAX(P.DATUM) > Z.DATUM - 6, 'J', 'N') FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID = "
                     "P.STATUS_ID JOIN QJ_KINDHIS Z ON Z.KIND_ID = P.PERSON_ID AND Z.STATUS = 'Z' WHERE P.ART = 'K' "
                     "GROUP BY P.PERSON_ID, S.STATUS, Z.DATUM ORDER BY P.PERSON_ID"),
              QStringLiteral("A 01.08.2024 01.09.2024 J|A 01.08.2024 01.10.2024 J|Z 01.08.2024 01.11.2024 J|"
                             "A 01.08.2024 01.12.2024 J|A 01.08.2024 01.01.2025 J|Z 01.08.2024 01.02.2025 J|"
                             "Z 01.08.2024 01.03.2025 J|Z 01.08.2024 01.04.2025 J"));
    EXPECT_EQ(Zeilen("SELECT COUNT(*), COUNT(DISTINCT KIND_ID) FROM QJ_KINDHIS"), QStringLiteral("64 56"));

    // Meal money of every child from August up to the working date's month, never beyond it;
    // breakfast for odd child ids, breakfast and lunch for even ones.
    EXPECT_EQ(Zeilen("SELECT COUNT(*), COUNT(DISTINCT KIND_ID), CAST(MIN(DATUM) AS DATE), CAST(MAX(DATUM) AS DATE) FROM "
                     "QJ_EGEINGABE WHERE QUELLE = 1"),
              QStringLiteral("448 56 01.08.2023 01.03.2024"));
    EXPECT_EQ(Zeilen("SELECT P.KURZ, MOD(E.KIND_ID, 2), COUNT(*) FROM QJ_EGEINGABE E JOIN QJ_PREISE P ON P.ID = "
                     "E.PREIS_ID GROUP BY 1, 2 ORDER BY 1, 2"),
              QStringLiteral("EGKF 1 224|EGKM 0 224"));
}

TEST_F(DemoNRW, CentralOfficeSetHasThreeFacilitiesOnOneFeeLocationAndCarrier)
{
    const QString parhis = QStringLiteral("SELECT ART, INTWERT, VON FROM QJ_PARHIS WHERE ART IN (1, 2) ORDER BY ID");
    const QString vorher = Zeilen(parhis);
    ASSERT_TRUE(Erzeugen(26, 2));
    EXPECT_EQ(Zeilen("SELECT K.ID, T.KURZ, O.KURZ, O.BEZ FROM QJ_KITA K JOIN QJ_ADR T ON T.ID = K.TRAEGER_ID JOIN "
                     "QJ_UNIVERS O ON O.ID = K.BEITABORT ORDER BY K.ID"),
              QStringLiteral("401 Stadt Nordrhein-Westfalen Nordrhein-Westfalen 01|402 Stadt Nordrhein-Westfalen "
                             "Nordrhein-Westfalen 01|403 Stadt Nordrhein-Westfalen Nordrhein-Westfalen 01"));
    EXPECT_EQ(Zahl(QStringLiteral("SELECT COUNT(*) FROM QJ_KITA WHERE MB_NRW_600 = %1").arg(Eintrag(65, "601"))), 3);
    EXPECT_EQ(Zahl("SELECT COUNT(*) FROM QJ_KITA_V"), 3 * 8);
    // What the common first step makes exists once.
    EXPECT_EQ(Anzahl("QJ_BEIORT"), 1);
    EXPECT_EQ(Anzahl("QJ_BEITRAG"), 12);
    EXPECT_EQ(Zeilen("SELECT ART, COUNT(*) FROM QJ_ADR WHERE KURZ IN ('Stadt', 'Jugendamt') GROUP BY ART ORDER BY ART"),
              QStringLiteral("T 1|Z 1"));
    EXPECT_EQ(Zeilen("SELECT TITEL_ID, KURZ, COUNT(*) FROM QJ_UNIVERS WHERE (TITEL_ID = 17 AND KURZ IN ('B', 'K')) OR "
                     "(TITEL_ID IN (39, 41, 65) AND KURZ IN ('102', '601')) GROUP BY 1, 2 ORDER BY 1, 2"),
              QStringLiteral("17 B 1|17 K 1|39 102 1|41 601 1|65 601 1"));
    EXPECT_EQ(Zeilen(parhis), vorher) << "the central office keeps the meal-money defaults";

    EXPECT_EQ(Zeilen("SELECT G.KITA_ID, COUNT(*) FROM QJ_GRUPPE G GROUP BY 1 ORDER BY 1"),
              QStringLiteral("401 6|402 3|403 3"));
    EXPECT_EQ(Zeilen("SELECT KITA_ID, COUNT(*) FROM QJ_MITHIS GROUP BY 1 ORDER BY 1"),
              QStringLiteral("401 10|402 5|403 5"));
    EXPECT_EQ(Zeilen("SELECT NACHKITA, COUNT(DISTINCT KIND_ID) FROM QJ_KINDHIS GROUP BY 1 ORDER BY 1"),
              QStringLiteral("401 56|402 12|403 30"));
    EXPECT_EQ(Anzahl("QJ_ELTERN"), 24 + 4 + 15);

    // The middle facility: four households of fixed names with their incomes, in G21..G23.
    EXPECT_EQ(Zeilen("SELECT E.KURZ, T.EINKOMMEN, (SELECT LIST(G.GRUPPE) FROM (SELECT G.GRUPPE FROM QJ_KIND K JOIN "
                     "QJ_KINDGRUPPE KG ON KG.KIND_ID = K.ID JOIN QJ_GRUPPE G ON G.ID = KG.GRUPPE_ID WHERE K.ELT_ID = E.ID "
                     "ORDER BY G.GRUPPE) G) FROM QJ_ELTERN E JOIN QJ_ELTHIS T ON T.ELT_ID = E.ID WHERE EXISTS (SELECT "
                     "* FROM QJ_KINDHIS H WHERE H.ELT_ID = E.ID AND H.NACHKITA = 402) ORDER BY E.ID"),
              QStringLiteral("Mustermann 26666 G21,G22,G23|Musterfrau 27777 G21,G22,G23|"
                             "Normalverbraucher 28888 G21,G22,G23|Petrow 29999 G21,G22,G23"));
}

TEST_F(DemoNRW, AnotherSetIsNotMadeHere)
{
    EXPECT_FALSE(Erzeugen(23));
    EXPECT_FALSE(Erzeugen(1));
    EXPECT_EQ(Anzahl("QJ_KIND"), 0);
}

class DemoNRWLauf : public DemoLaufTest {
protected:
    void SetUp() override
    {
        DemoLaufTest::SetUp();
        SetParameter(QStringLiteral("DEMODATENENABLED"), QStringLiteral("Ja"));
        Datenbank().SetDemodatenFlag();
        DemoZufallStarten(10);
    }
    int Anzahl(const char *Tabelle)
    {
        return Value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(Tabelle)).toInt();
    }
};

TEST_F(DemoNRWLauf, ReportFormSetIsMadeWithItsDebitsMealMoneyPaymentsAndClosingStep)
{
    ASSERT_TRUE(CreateDemodaten(25)) << Meldungen();
    EXPECT_EQ(Anzahl("QJ_KIND"), 56);
    EXPECT_EQ(Anzahl("QJ_NOTIZ"), 280);
    EXPECT_GT(Anzahl("QJ_BEILIS"), 0) << "the annual debit ran";
    EXPECT_GT(Anzahl("QJ_BEILISE"), 0) << "payments were booked";
    // Meal money is taken from the entries without the fee administration: the entries up to the
    // end of the previous month are paid, those of the current month are not.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1 AND BEZAHLT = BETRAG AND "
                                   "BETRAG > 0 AND DATUM < '2024-03-01'")).toInt(),
              56 * 7);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_EGEINGABE WHERE QUELLE = 1 AND BEZAHLT = 0 AND DATUM = "
                                   "'2024-03-01'")).toInt(),
              56);
    // The closing step adds grandparents only to the eight households that have none.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART = 'W' AND KURZ STARTING WITH 'Oma '")).toInt(),
              8);
    dmPAR().Neuladen();
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("DEMODATEN"), -1), 25);
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("ZBVFIBU")), QStringLiteral("DTA"));
    EXPECT_TRUE(dmPAR().GetBool(QStringLiteral("DEMODATENENABLED"), false));
}

}  // namespace
