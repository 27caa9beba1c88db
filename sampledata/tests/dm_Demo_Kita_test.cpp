// Sample groups and inventory on an installed database (working date 15.03.2024), written in
// the caller's transaction.

#include "DemoZufall.h"
#include "InstalledDatabaseTest.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"

#include <memory>

namespace {

// Calls the generator methods for groups, inventory and facilities and reads the rows they wrote
// back through SQL, inside one transaction, so nothing has to be committed first. SetUp builds a
// TdmDemo on that transaction, a test calls its methods and mostly takes the id returned, and
// KitaText fetches the matching row as one joined text. Several columns are thus compared in a
// single string, with '/' or '|' between the values. TearDown rolls the rows back, so fixed ids
// such as 1, 202 and 203 can be used again.
class DemoKita : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        // The random numbers start from a fixed value before the generator object exists, so a
        // failing test can be repeated under the same conditions.
        DemoZufallStarten(11);
        demo = std::make_unique<TdmDemo>(tr());
    }
    void TearDown() override
    {
        // The generator was built on tr(), so it goes before that transaction is rolled back.
        demo.reset();
        RollbackIfActive(tr());
        InstalledDatabaseTest::TearDown();
    }
    // Gives the first column of the first row. A query without a row answers "<keine Zeile>",
    // which keeps a missing row apart from an empty text.
    QString KitaText(const QString &SQL)
    {
        FbQuery q(tr());
        ExecSQL(q, SQL);
        const QString wert = q.eof() ? QStringLiteral("<keine Zeile>") : q.field(0).asText();
        q.close();
        return wert;
    }
    std::unique_ptr<TdmDemo> demo;
};

TEST_F(DemoKita, GroupGetsItsPlacesAndFiveOpeningSlots)
{
    const int gruppe = demo->_NeueGruppe(1, QStringLiteral("Sonnenkäfer"), QStringLiteral("SK"), 0, QString());
    const QString id = QString::number(gruppe);
    // COALESCE keeps the text whole, because in SQL a null joined with || makes the entire result
    // null. The '-' at the end shows that MBART was left null.
    EXPECT_EQ(KitaText("SELECT MAXANZ || '/' || MAXANZT || '/' || MAXANZB || '/' || NURVORMITT || '/' || "
                       "RAUMFLAECHE || '/' || COALESCE(MBART, '-') FROM QJ_GRUPPE WHERE ID=" + id),
              QStringLiteral("16/10/2/N/25.25/-"));
    // LIST has no order of its own, so the inner query sorts by LFDNR. The slots cover 0600 to
    // 1800 without a gap: each one after the first begins when the one before it ends.
    EXPECT_EQ(KitaText("SELECT LIST(LFDNR || ' ' || VON || '-' || BIS || ' ' || KURZ || ' ' || BEZ, '|') FROM "
                       "(SELECT * FROM QJ_GRUPPEOEFF WHERE GRUPPE_ID=" + id + " ORDER BY LFDNR)"),
              QStringLiteral("1 0600-0700 Mo-Fr Auffanggruppe|2 0700-1200 Mo-Fr Frühdienst|3 1200-1300 Mo-Fr "
                             "Auffanggruppe|4 1300-1600 Mo-Fr Spätdienst|5 1600-1800 Mo-Fr Auffanggruppe"));
}

TEST_F(DemoKita, InventoryDatesMoveOffHolidaysOfEveryState)
{
    struct Fall {
        TDateTime Eingang;
        const char *Erwartet;  // receipt/invoice
    };
    FbQuery kita(tr());
    ExecSQL(kita, QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita Eins')"));
    // The invoice is dated two days after the moved receipt and is then moved itself. 25.12.2023
    // becomes 27.12., which gives 29.12.; from 04.01.2024 two days lead to 06.01., a holiday, so
    // the invoice falls on 07.01. That is a Sunday, so weekends are accepted.
    const Fall faelle[] = {
        {TDateTime::encodeDate(2023, 12, 25), "2023-12-27/2023-12-29"},  // both Christmas days
        {TDateTime::encodeDate(2023, 10, 31), "2023-11-02/2023-11-04"},  // Reformation Day, All Saints' Day
        {TDateTime::encodeDate(2024, 1, 4), "2024-01-04/2024-01-07"},    // Epiphany in three states
    };
    for (const Fall &fall : faelle) {
        const int id = demo->_NeuesInventar(1, 0, fall.Eingang, QStringLiteral("Stück"), QStringLiteral("Regal"),
                                            QStringLiteral("Regal"), Currency::fromDouble(99.5), 0, 0, 0, 0, 0);
        // NUMMER is the row's own id padded to four digits, so id 7 would read 0007.
        EXPECT_EQ(KitaText(QStringLiteral("SELECT CAST(DATEINGANG AS DATE) || '/' || CAST(DATRECHNUNG AS DATE) || '/' "
                                          "|| ANZ || '/' || NUMMER FROM QJ_INVENTAR WHERE ID=%1")
                               .arg(id)),
                  QStringLiteral("%1/0.0000/%2").arg(QLatin1String(fall.Erwartet)).arg(id, 4, 10, QLatin1Char('0')));
    }

    // Monthly inspections up to the working date; the first falls on Epiphany and moves a day.
    const int monatlich = demo->_GetUnivers(40, QStringLiteral("000100"), QStringLiteral("monatlich"));
    // The id from _GetUnivers stands where the cases above pass 0; it carries the interval of the
    // inspections.
    const int id = demo->_NeuesInventar(1, 2, TDateTime::encodeDate(2023, 12, 16), QStringLiteral("Stück"),
                                        QStringLiteral("Rutsche"), QStringLiteral("Rutsche"),
                                        Currency::fromDouble(1200), 0, 0, monatlich, 0, 0);
    EXPECT_EQ(KitaText(QStringLiteral("SELECT LIST(KURZ || ' ' || CAST(DATUM AS DATE), '|') FROM "
                                      "(SELECT * FROM QJ_INVINSP WHERE INVENTAR_ID=%1 ORDER BY DATUM)")
                           .arg(id)),
              QStringLiteral("1. Inspektion 2023-12-31|2. Inspektion 2024-01-17|3. Inspektion 2024-02-03|"
                             "4. Inspektion 2024-02-18"));
}

TEST_F(DemoKita, FacilityGetsItsNumbersBuildingsAndCostCentres)
{
    EXPECT_EQ(demo->_NeueKita(202, QStringLiteral("Kita Regenbogen"), 7, 0, 0, 0, 0, 0, QString(), QString()), 202);
    // Most numbers end in the facility's id padded to four digits, 0202. MB_AZ1 takes the 7 of the
    // third argument, MB_AZ2 the plain id and BVKONTOINHABER the facility's name.
    EXPECT_EQ(KitaText("SELECT BVKONTO || '/' || HPZ_AZ || '/' || BVSTEUERNUMMER || '/' || UNFALLVERSNUMMER || '/' "
                       "|| MIT_UNFALLKASSE_NR || '/' || SACHKONTO || '/' || MB_AZ1 || '/' || MB_AZ2 || '/' || "
                       "MAXKINDER || '/' || PLAETZE_3T || '/' || OEFFBB || '/' || BVKONTOINHABER FROM QJ_KITA "
                       "WHERE ID=202"),
              QStringLiteral("40000202/HPZ_0202/08150202/UVN_KINDER_0202/UVN_MITARBEITER_0202/SK_0202/7/202/96/6/"
                             "17:30:00.0000/Kita Regenbogen"));
    EXPECT_EQ(KitaText("SELECT A.ART || '/' || A.KURZ || '/' || A.GLAEUBIGERID FROM QJ_KITA K JOIN QJ_ADR A ON "
                       "A.ID = K.ADR_ID WHERE K.ID=202"),
              QStringLiteral("E/Kita Regenbogen/DE98ZZZ09999999999"));
    EXPECT_EQ(KitaText("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_ADR WHERE ART='Y' AND KITA_ID=202 "
                       "ORDER BY ID)"),
              QStringLiteral("Hauptgebäude (Kita202)|Nebengebäude 1(Kita202)|Nebengebäude 2(Kita202)|"
                             "Nebengebäude 3(Kita202)"));
    // The cost centre is a leading digit followed by the id: 4 for POSART B and 5 for V, so 202
    // gives 4202 and 5202.
    EXPECT_EQ(KitaText("SELECT LIST(POSART || KOSTENSTELLE, '|') FROM (SELECT * FROM QJ_KITA_PK WHERE "
                       "KITA_ID=202 ORDER BY POSART)"),
              QStringLiteral("B4202|V5202"));
    // KitaID() answers the new id after the first facility but 0 after the second, so it does not
    // simply follow the facility made last.
    EXPECT_EQ(Datenbank().KitaID(), 202);

    demo->_NeueKita(203, QStringLiteral("Kita Sonnenschein"), 7, 0, 0, 0, 0, 0, QStringLiteral("Potsdam"),
                    QStringLiteral("14467"));
    EXPECT_EQ(Datenbank().KitaID(), 0);
    EXPECT_EQ(KitaText("SELECT A.PLZ || ' ' || A.ORT FROM QJ_KITA K JOIN QJ_ADR A ON A.ID = K.ADR_ID WHERE K.ID=203"),
              QStringLiteral("14467 Potsdam"));
}

}  // namespace
