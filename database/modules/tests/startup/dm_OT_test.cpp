// Person-account numbers of the shared operations and the database module's automatic
// account field, on a copy of the program's whole database opened as the program's connection.

#include "dm_OT.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "QtPrinters.h"
#include "dm_Datenbank.h"
#include "support/ProgramDatabaseTest.h"
#include "vz7_str_numbers.h"

#include <gtest/gtest.h>

namespace {

// Draws person-account numbers from the generator QJ_AUTOBVAKTENZ and checks how they are
// formatted, bounded and put into a field. Each test first sets the generator, so the number drawn
// is known, then calls the numbering directly through Next or through the field of a data set.
// Generator and numbering share the program's connection, which the base class opens on the copy
// before the test body runs.
class PersonAccount : public ProgramDatabaseTest {
protected:
    // The generator's next value will be Value + 1.
    void SetGenerator(int Value)
    {
        Datenbank().dbMandant.Connection().executeImmediate(
            QStringLiteral("SET GENERATOR QJ_AUTOBVAKTENZ TO %1").arg(Value));
    }
    QString Next(int Format, const QString &Mask, int Trenner, int Bis = 999999, int Von = 0)
    {
        QString number;
        dmOT().NeuesPersonenkonto(Format, Mask, number, Trenner, Bis, Von);
        return number;
    }
};

TEST_F(PersonAccount, FormatsSeparatorsAndMask)
{
    struct Case {
        int format;
        QString mask;
        int trenner;
        QString expected;
    };
    // All cases draw 42. Format 2 pads it to five digits and separator 3 splits off the last three
    // with a hyphen: 00-042. Separator 2 is a dot, 4 a slash, and every % of a mask takes the
    // whole number.
    const Case cases[] = {
        {2, {}, 3, "00-042"},
        {2, "BV-%", 3, "BV-00-042"},
        {1, {}, 2, "00.42"},
        {4, {}, 4, "000/0042"},
        {0, {}, 1, "42"},
        {3, "%/%", 0, "000042/000042"},
    };
    for (const Case &c : cases) {
        SetGenerator(41);
        EXPECT_EQ(Next(c.format, c.mask, c.trenner), c.expected) << "format " << c.format;
    }
}

TEST_F(PersonAccount, CheckDigitSkipsNumbersWithoutOneAndTheUpperBoundStops)
{
    // The first number without a check digit (remainder 1) is skipped for the next one.
    int without = 1;
    while (!AddPruefziffer11(without).isEmpty())
        ++without;
    ASSERT_FALSE(AddPruefziffer11(without + 1).isEmpty());
    // The first draw gives the number without a check digit, so the expected result needs a second
    // draw.
    SetGenerator(without - 1);
    EXPECT_EQ(Next(5, {}, 0), AddPruefziffer11(without + 1));
    EXPECT_EQ(AddPruefziffer11(without + 1).size(), 8);

    // The draw gives 11, above the bound of 10, and throws. The generator stays at 11, so the next
    // call returns 12. With a lower bound of 500 the call still returns 13, but leaves the
    // generator at 500 for the 501 that follows.
    SetGenerator(10);
    EXPECT_THROW(Next(2, {}, 0, 10), Exception);
    EXPECT_EQ(Next(0, {}, 0), "12") << "the generator keeps its advanced value";
    EXPECT_EQ(Next(0, {}, 0, 999999, 500), "13") << "below the lower bound the generator is raised";
    EXPECT_EQ(Next(0, {}, 0), "501");
}

TEST_F(PersonAccount, AutomaticFieldOnlyWhenNumberingIsOnAndTheFieldIsBlank)
{
    FbTransaction tr(Datenbank().dbMandant.Connection());
    FbDataSet payer(tr);
    // RDB$DATABASE holds exactly one row, so this gives one blank field to edit without touching a
    // real table.
    payer.setSelectSql(QStringLiteral("SELECT CAST(NULL AS VARCHAR(20)) AS BVAKTENZ FROM RDB$DATABASE"));
    payer.setUpdateSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    payer.open();
    payer.edit();
    FbField field = payer.field(QStringLiteral("BVAKTENZ"));
    EXPECT_FALSE(Datenbank().SetAutoAktenzeichen(&field)) << "scheme 0: numbering is off";
    EXPECT_FALSE(Datenbank().SetAutoAktenzeichen(nullptr));

    // The parameters stand for Next(2, {}, 3, 99999), so 42 must again come out as 00-042.
    Datenbank().WriteParDirect(QStringLiteral("BV_AUTOAKTENZ"), QStringLiteral("2"));
    Datenbank().WriteParDirect(QStringLiteral("BV_AUTOGRUPPIERUNG"), QStringLiteral("3"));
    Datenbank().WriteParDirect(QStringLiteral("BV_AUTOBIS"), QStringLiteral("99999"));
    SetGenerator(41);
    ASSERT_TRUE(Datenbank().SetAutoAktenzeichen(&field));
    EXPECT_EQ(field.asText(), "00-042");
    EXPECT_FALSE(Datenbank().SetAutoAktenzeichen(&field)) << "a filled field keeps its number";
    payer.cancel();
}

// The lock row of a kind of numbers is made when missing; when the engine refuses to make it,
// the lock says so at once instead of trying again without end.
TEST_F(PersonAccount, ALockRowThatCannotBeMadeIsAnErrorNotALoop)
{
    FbConnection &verbindung = Datenbank().dbMandant.Connection();
    verbindung.executeImmediate(QStringLiteral("CREATE EXCEPTION QJ_TEST_VOLL 'Die Platte ist voll.'"));
    // The trigger refuses every insert into QJ_PAR, so the missing lock row cannot be made.
    verbindung.executeImmediate(QStringLiteral(
        "CREATE TRIGGER QJ_TEST_PAR_VOLL FOR QJ_PAR BEFORE INSERT AS BEGIN EXCEPTION QJ_TEST_VOLL; END"));
    FbTransaction aktion(verbindung, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadWrite);
    FbQuery query(aktion);
    EXPECT_THROW(TdmOT::SperreParZeile(query, QStringLiteral("TEST_SPERRE"), QStringLiteral("besetzt")), FbError);
    aktion.rollback();

    verbindung.executeImmediate(QStringLiteral("DROP TRIGGER QJ_TEST_PAR_VOLL"));
    FbTransaction wieder(verbindung, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadWrite);
    FbQuery sperren(wieder);
    TdmOT::SperreParZeile(sperren, QStringLiteral("TEST_SPERRE"), QStringLiteral("besetzt"));
    // Committed reads in a transaction of its own while the other one is still open. It can see
    // the row only if that was committed apart from the caller's transaction, so the rollback
    // below does not remove it.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='TEST_SPERRE'")).toInt(), 1);
    wieder.rollback();
}

}  // namespace
