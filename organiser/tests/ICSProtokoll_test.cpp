// The import's preview and protocol in the shared protocol window: the preview's table is
// confirmed with OK, then the counts are shown.

#include "ICSProtokoll.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "dFormSL.h"
#include "dm_OT.h"
#include "dm_Termin.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const iCSProtokollApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class ImportProtokoll : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        // The appointments need a current user, so an address is created for one and made the user
        // in charge.
        Datenbank().SetBearbeiterID(dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna")));
        tr().commit();
        InstallICSProtokollFenster();
    }
    void TearDown() override
    {
        // An empty display replaces the one installed in SetUp, so that it does not stay for later
        // tests in the same program.
        SetICSProtokollAnzeige({});
        FormsTest::TearDown();
    }
    QTemporaryDir folder;
};

TEST_F(ImportProtokoll, PreviewConfirmedThenTheCountsShown)
{
    const QString file = folder.filePath(QStringLiteral("k.ics"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // In iCalendar the DTEND of an all-day event is exclusive: this one covers 10 and 11 June.
    out.write("BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
              "BEGIN:VEVENT\r\nUID:a@google.com\r\nSUMMARY:Sommerfest\r\nDTSTART;VALUE=DATE:20260610\r\n"
              "DTEND;VALUE=DATE:20260612\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    out.close();

    QStringList gezeigt;
    QTimer ok;
    // ImportICS does not return until its windows are closed, so a timer running in their event
    // loop has to read each window and press OK. Ticks with no visible window do nothing.
    QObject::connect(&ok, &QTimer::timeout, [&] {
        Td_FormSL &protokoll = d_FormSL();
        if (!protokoll.isVisible())
            return;
        // Title and lines are joined with '|' so that one string can check both.
        gezeigt.append(protokoll.windowTitle() + u'|' + protokoll.Lines().join(u'\n'));
        protokoll.ax_OK->trigger();
    });
    ok.start(20);
    // The return value 1 is the one event in the file.
    EXPECT_EQ(dmTermin().ImportICS(file, true, 0), 1);
    ok.stop();
    // Two windows are expected: the preview with its question, then the counts. ASSERT stops here
    // because the checks below index both entries.
    ASSERT_EQ(gezeigt.size(), 2);
    EXPECT_TRUE(gezeigt[0].startsWith(QLatin1String("Termine importieren|Quelldatei:"))) << gezeigt[0].toStdString();
    EXPECT_TRUE(gezeigt[0].contains(QLatin1String("Sommerfest"))) << gezeigt[0].toStdString();
    EXPECT_TRUE(gezeigt[0].contains(QStringLiteral("Wollen Sie diese 1 Termine übernehmen?")))
        << gezeigt[0].toStdString();
    EXPECT_TRUE(gezeigt[1].contains(QLatin1String("1 neue Termine angelegt."))) << gezeigt[1].toStdString();
    // Checks that the appointment really reached the database and was not only reported.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN")).toInt(), 1);
}

}  // namespace
