// The subscription dialog and the colour dialog, offscreen on the program's database: OK
// stores the settings (password scrambled) and starts the subscription only with an interval,
// the dialog's download reports a refused login and stores nothing, and a missing URL as such.

#include "am_EingabeFarbe.h"
#include "am_OwnCloudParameter.h"

#include "../../platform/net/tests/LoopbackHttpsServer.h"
#include "../../windows/tests/forms/support/FormsTest.h"
#include "TcxColorComboBox.h"
#include "dm_IndyHttps.h"
#include "dm_OwnCloud.h"
#include "dm_OT.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_scramble.h"

#include <QAction>
#include <QFont>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Drives the OwnCloud settings dialog and the colour dialog through their own controls, with a
// fresh user in the database for each test. Settings are entered while Execute() blocks, then read
// back from QJ_ADR_PAR, and the thread of dmOwnCloud() shows whether a subscription runs. The
// downloads go to a local HTTPS server and are judged by the messages shown and the rows in
// QJ_TERMIN. Answers and choices for the dialogs have to be queued before the action that asks for
// them.
const auto *const amOwnCloudParameterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class OwnCloudDialog : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        Benutzer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        // The user has to be committed before being made the current one, since the dialog and the
        // checks do not read through this transaction.
        tr().commit();
        Datenbank().SetBearbeiterID(Benutzer);
    }
    void TearDown() override
    {
        // Freed before the base class tears down, so that a subscription thread left by a test
        // does not outlive what the fixture set up.
        dmOwnCloudFree();
        FormsTest::TearDown();
    }
    QString Stored(const QString &Name)
    {
        // Settings are kept per user, so the name alone would not pick out one row.
        return Committed(QStringLiteral("SELECT WERT FROM QJ_ADR_PAR WHERE NAME='%1' AND ADR_ID=%2").arg(Name).arg(Benutzer))
            .toString();
    }
    bool Run(int Intervall)
    {
        Tam_OwnCloudParameter *form = am_OwnCloudParameter();
        // Registered before Execute(), which returns only after ax_OK has closed the form. The
        // copy capture takes the form pointer and Intervall by value, so the work does not depend
        // on this call's locals.
        WhenShown([=] {
            // A loopback address, so a subscription started by the test asks no outside host.
            form->ED_OWNCLOUD_URL->setText(QStringLiteral("https://127.0.0.1:9/kalender.ics"));
            form->ED_OWNCLOUD_USERNAME->setText(QStringLiteral("kita"));
            form->XX_OWNCLOUD_PW_VERSCHLUESSELT->setText(QStringLiteral("geheim"));
            // Selects by key and not by position: 15 means the entry with key 15, not the
            // sixteenth one.
            form->ED_OWNCLOUD_INTERVALL->SetKeyAsInteger(Intervall);
            form->ax_OK->trigger();
        });
        return form->Execute();
    }
    int Benutzer = 0;
};

TEST_F(OwnCloudDialog, OkStoresTheSettingsAndStartsOnlyWithAnInterval)
{
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(am_OwnCloudParameter()->windowTitle(), QStringLiteral("OwnCloud für Bearbeiter anna"));
    EXPECT_EQ(Stored(QStringLiteral("OWNCLOUD_URL")), QStringLiteral("https://127.0.0.1:9/kalender.ics"));
    EXPECT_EQ(Stored(QStringLiteral("OWNCLOUD_INTERVALL")), QStringLiteral("0"));
    // The setting's own name goes into the decoding as second argument, so a stored password can
    // be read back only together with the name it is kept under.
    EXPECT_EQ(DecodeHexXorText(Stored(QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT")), QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT")),
              QStringLiteral("geheim"));
    EXPECT_EQ(dmOwnCloud().Thread(), nullptr);
    // Pictures are taken only if ORGA_SHOTS names a folder; otherwise the block is skipped and the
    // test goes on.
    if (!qEnvironmentVariableIsEmpty("ORGA_SHOTS")) {
        Tam_OwnCloudParameter *form = am_OwnCloudParameter();
        const QString folder = qEnvironmentVariable("ORGA_SHOTS");
        form->grab().save(folder + QStringLiteral("/OwnCloud.png"));
        QFont gross = form->font();
        gross.setPointSize(16);
        form->setFont(gross);
        // The buttons are fitted again after the font has grown to 16 points, before the second
        // picture is taken.
        form->ResizeButtons();
        form->resize(640, 600);
        form->grab().save(folder + QStringLiteral("/OwnCloud-gross.png"));
    }

    ASSERT_TRUE(Run(15));
    EXPECT_NE(dmOwnCloud().Thread(), nullptr);
    // Storing the interval 0 must also end a subscription that is already running, not just keep a
    // new one from starting.
    ASSERT_TRUE(Run(0));
    EXPECT_EQ(dmOwnCloud().Thread(), nullptr);
    const QStringList texte{am_OwnCloudParameter()->ED_OWNCLOUD_INTERVALL->itemText(0),
                            am_OwnCloudParameter()->ED_OWNCLOUD_INTERVALL->itemText(3)};
    EXPECT_EQ(texte, (QStringList{"Abfrage deaktiviert", "60 Minuten"}));
}

TEST_F(OwnCloudDialog, DownloadWithWrongCredentialsIsShownAndStoresNothing)
{
    LoopbackHttpsServer server(QStringLiteral("kita"), QStringLiteral("geheim"));
    // The calendar holds a single VEVENT, so a successful import shows as exactly one row in
    // QJ_TERMIN.
    server.AddFile(QStringLiteral("cal.ics"),
                   "BEGIN:VCALENDAR\r\nPRODID:ownCloud Calendar 0.6.4\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                   "SUMMARY:X\r\nDTSTART;VALUE=DATE:20260610\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The client gets the test server's CA file, so that the refusal seen below comes from the
    // login and not from the certificate check.
    dmIndyHttps().CaFile = server.CaFile();
    Tam_OwnCloudParameter *form = am_OwnCloudParameter();
    form->ED_OWNCLOUD_URL->setText(server.Url(QStringLiteral("cal.ics")));
    form->ED_OWNCLOUD_USERNAME->setText(QStringLiteral("kita"));
    form->XX_OWNCLOUD_PW_VERSCHLUESSELT->setText(QStringLiteral("falsch"));
    // The download has finished when trigger() returns, which is why message and table can be
    // checked at once.
    form->ax_Download->trigger();
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.last().text.contains(QLatin1String("401"))) << ui->messages.last().text.toStdString();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN")).toInt(), 0);

    form->XX_OWNCLOUD_PW_VERSCHLUESSELT->setText(QStringLiteral("geheim"));
    // Queued first, because the download asks within trigger().
    ui->queueAnswer(UserInteraction::Button::Ok);
    form->ax_Download->trigger();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN")).toInt(), 1);
}

TEST_F(OwnCloudDialog, DownloadWithoutUrlSaysSoAndFetchesNothing)
{
    am_OwnCloudParameter()->ED_OWNCLOUD_URL->clear();
    am_OwnCloudParameter()->ax_Download->trigger();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Information);
    EXPECT_EQ(ui->messages[0].text, "Es ist keine URL für den Owncloud-Kalender eingetragen.");
}

TEST_F(OwnCloudDialog, ColourDialogGivesTheChosenColour)
{
    Tam_EingabeFarbe *dialog = am_EingabeFarbe();
    // The sixteen HTML 4 colours (values as the HTML 4.01 table gives them, here with red in the
    // low byte), then the program's list from "Transparent" on.
    const QList<QPair<QString, int>> html4{{"Black", 0x000000},  {"Silver", 0xC0C0C0}, {"Gray", 0x808080},
                                           {"White", 0xFFFFFF},  {"Maroon", 0x000080}, {"Red", 0x0000FF},
                                           {"Purple", 0x800080}, {"Fuchsia", 0xFF00FF}, {"Green", 0x008000},
                                           {"Lime", 0x00FF00},   {"Olive", 0x008080},  {"Yellow", 0x00FFFF},
                                           {"Navy", 0x800000},   {"Blue", 0xFF0000},   {"Teal", 0x808000},
                                           {"Aqua", 0xFFFF00}};
    // Position matters as well as name and value, since the choice further down is made by index.
    for (int i = 0; i < html4.size(); ++i) {
        EXPECT_EQ(dialog->ed_Farbe->itemText(i), html4[i].first);
        EXPECT_EQ(dialog->ed_Farbe->itemData(i).toInt(), html4[i].second) << html4[i].first.toStdString();
    }
    EXPECT_EQ(dialog->ed_Farbe->itemText(16), QStringLiteral("Transparent"));
    EXPECT_EQ(dialog->ed_Farbe->itemText(18), QStringLiteral("SkyBlue"));
    // A start value that is none of the sixteen colours. Choice 3 is "White" in the table above,
    // so farbe must have become 0xFFFFFF.
    int farbe = 0x1FFFFFFF;
    ui->queueChoice(3);
    ASSERT_TRUE(dialog->Execute(QStringLiteral("Farbe für den Termin auswählen"), farbe));
    EXPECT_EQ(farbe, dialog->ed_Farbe->ColorValue());
    EXPECT_EQ(dialog->ed_Farbe->currentIndex(), 3);
    int unveraendert = 0x123456;
    // An empty choice stands for cancelling: Execute() gives false and must leave the caller's
    // variable alone.
    ui->queueChoice(std::nullopt);
    EXPECT_FALSE(dialog->Execute(QStringLiteral("Farbe"), unveraendert));
    EXPECT_EQ(unveraendert, 0x123456);
}

}  // namespace
