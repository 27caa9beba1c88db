// The daily update of the initialisation module, on a copy of the program's whole database
// opened as the program's connection.

#include "dm_Init.h"

#include "Clocks.h"
#include "ScopedHeadless.h"
#include "dm_Datenbank.h"
#include "support/ProgramDatabaseTest.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

class DailyUpdate : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        SetProgramArguments({QStringLiteral("/opt/orgadesk/Orgadesk"), QStringLiteral("/HALT"),
                             QStringLiteral("/Reportpfad=/tmp/meine Vorlagen")});
        SystemdatumFestlegen();
        ProgramDatabaseTest::SetUp();
    }
    void TearDown() override
    {
        ProgramDatabaseTest::TearDown();
        SetProgramArguments({});
        Clocks::setWorkingDate(TDateTime());
        SystemdatumFestlegen();
    }

    void Execute(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
        tr().commit();
    }
    int LogbookRows() { return Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE IN (3,13)")).toInt(); }
    void StartOn(int Year, int Month, int Day)
    {
        Clocks::setWorkingDate(TDateTime::encodeDate(Year, Month, Day));
        dmInit().RunDueUpdates(tr(), true, TLand::NW);
    }

    ScopedHeadless ui;
};

TEST_F(DailyUpdate, FirstStartWritesTheDayAndTwoLogbookRows)
{
    StartOn(2024, 3, 5);
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='AKTTAEGLICH'")).toString(), "05.03.2024");
    // The log book keeps the first 128 characters of a message, so the call is cut wherever
    // the program lies.
    const QString aufruf = "Aufruf mit " + GetExeFileName() + " /HALT \"/Reportpfad=/tmp/meine Vorlagen\"";
    EXPECT_EQ(Value(QStringLiteral("SELECT MELDUNG FROM QJ_LOGBUCH WHERE KATEGORIE=3")).toString(), aufruf.left(128));
    EXPECT_EQ(Value(QStringLiteral("SELECT MELDUNG FROM QJ_LOGBUCH WHERE KATEGORIE=13")).toString(),
              Datenbank().dbMandant.Connection().serverVersion());
    EXPECT_EQ(Value(QStringLiteral("SELECT CAST(ZEITPUNKT AS DATE) FROM QJ_LOGBUCH WHERE KATEGORIE=3")).toDate(),
              QDate(2024, 3, 5));
}

TEST_F(DailyUpdate, RunsOncePerWorkingDayAndNotForAnEarlierDay)
{
    StartOn(2024, 3, 5);
    const struct {
        QDate day;
        int newRows;
    } starts[] = {
        {QDate(2024, 3, 5), 0},  // the same day again
        {QDate(2024, 3, 4), 0},  // "/Systemdatum=" in the past
        {QDate(2024, 3, 6), 2},  // the next day
        {QDate(2024, 3, 6), 0},
    };
    for (const auto &start : starts) {
        const int before = LogbookRows();
        StartOn(start.day.year(), start.day.month(), start.day.day());
        EXPECT_EQ(LogbookRows() - before, start.newRows) << start.day.toString().toStdString();
    }
}

TEST_F(DailyUpdate, DayThatIsNoDateCountsAsNever)
{
    Execute(QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1),'AKTTAEGLICH','gestern')"));
    StartOn(2024, 3, 5);
    EXPECT_EQ(LogbookRows(), 2);
}

TEST_F(DailyUpdate, UserIdZeroIsRemovedAfterTheDayIsCommitted)
{
    Execute(QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (0,'B','Niemand')"));
    StartOn(2024, 3, 5);
    EXPECT_FALSE(Value(QStringLiteral("SELECT ID FROM QJ_ADR WHERE ID=0")).isValid());

    // A note of user 0 keeps the address: the removal fails, the day stays stored.
    Execute(QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (0,'B','Niemand')"));
    Execute(QStringLiteral("INSERT INTO QJ_NOTIZ (ID,ART_ID,KURZ,BEARB_ID,ERFASST_AM,ERFASST_VON) "
                           "VALUES (1,1,'Notiz',0,CURRENT_TIMESTAMP,0)"));
    EXPECT_ANY_THROW(StartOn(2024, 3, 6));
    RollbackIfActive(tr());
    EXPECT_EQ(Value(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='AKTTAEGLICH'")).toString(), "06.03.2024");
    const int rows = LogbookRows();
    EXPECT_NO_THROW(StartOn(2024, 3, 6));
    EXPECT_EQ(LogbookRows(), rows);
}

// The fixed list of address kinds (14) against what a user left in it: a row found ignoring
// case and trailing blanks gets the program's key back and keeps a text of its own, an empty
// text gets the program's, a missing row is added; nothing is doubled.
using CodeLists = DailyUpdate;

TEST_F(CodeLists, AddressKindsKeepTheUsersRowsAndCompleteTheList)
{
    dmInit().InitAddressKinds(tr());
    tr().commit();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM QJ_STATUS WHERE TITEL_ID=14");
    const int rows = Value(count).toInt();
    const int arzt = Value(QStringLiteral("SELECT ID FROM QJ_STATUS WHERE TITEL_ID=14 AND STATUS='A'")).toInt();
    Execute(QStringLiteral("UPDATE QJ_STATUS SET STATUS='a ', BEZ='' WHERE TITEL_ID=14 AND STATUS='A'"));
    Execute(QStringLiteral("UPDATE QJ_STATUS SET BEZ='Ärztin' WHERE TITEL_ID=14 AND STATUS='T'"));
    Execute(QStringLiteral("DELETE FROM QJ_STATUS WHERE TITEL_ID=14 AND STATUS='L'"));

    dmInit().InitAddressKinds(tr());
    tr().commit();

    EXPECT_EQ(Value(count).toInt(), rows);
    EXPECT_EQ(rows, 21);
    EXPECT_EQ(Value(QStringLiteral("SELECT ID FROM QJ_STATUS WHERE TITEL_ID=14 AND STATUS='A'")).toInt(), arzt);
    EXPECT_EQ(Value(QStringLiteral("SELECT BEZ FROM QJ_STATUS WHERE ID=%1").arg(arzt)).toString(), "Arzt");
    EXPECT_EQ(Value(QStringLiteral("SELECT BEZ FROM QJ_STATUS WHERE TITEL_ID=14 AND STATUS='T'")).toString(), "Ärztin");
    EXPECT_EQ(Value(QStringLiteral("SELECT BEZ FROM QJ_STATUS WHERE TITEL_ID=14 AND STATUS='L'")).toString(), "Lieferant");
}

}  // namespace
