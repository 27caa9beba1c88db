// What the mailing-list window shows of its mailings: the card of the selected one and the
// mailings of the date filter's period.

#include "support/MailTest.h"

#include "Clocks.h"
#include "am_Mailingliste.h"
#include "am_rvMailinglisteKarte.h"
#include "vz7_DatumButton.h"
#include "vz7_Parameter.h"

#include <QFont>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

const auto *const mailinglisteAnzeigeApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The window on the mailing 500 to one recipient.
class MailinglisteAnzeige : public MailTest {
protected:
    void SetUp() override
    {
        SetUpWith(1);
        Window = &am_Mailingliste();
        Window->PAR->DateiName = Folder.filePath(QStringLiteral("Orgadesk.ini"));
        Window->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Window->dt.locate(QStringLiteral("ID"), QVariantList{500}));
        Window->DoAfterScrollDelayed();
    }

    Tam_Mailingliste *Window = nullptr;
    QTemporaryDir Folder;
};

// The page "Email" shows the selected mailing on its card: subject, sender, body and
// signature; the facility only for the serial mails of invoice and contract runs; each
// attachment row only when there is an attachment.
TEST_F(MailinglisteAnzeige, TheCardShowsTheSelectedMailingWithItsSenderAndOnlyTheAttachmentsItHas)
{
    Window->pc->setCurrentWidget(Window->pc_Mail);
    const QString karte = Window->Karte->rv->toPlainText();
    for (const char *text : {"Subject:", "Elternbrief März – Grüße", "SmtpFrom:", "Buero.Kita@Example.org",
                             "Realname:", "Jörg Bürokraft", "über die Ferien...", "Mit freundlichen Grüßen"})
        EXPECT_TRUE(karte.contains(QString::fromUtf8(text))) << text << "\n" << karte.toStdString();
    EXPECT_FALSE(karte.contains("Anhang"));
    EXPECT_FALSE(karte.contains("Für Einrichtung"));

    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (77, 'Kita Sonnenschein')"));
    dmFast().LoadAll();
    const struct {
        int art;
        bool einrichtung;
    } cases[] = {{2, true}, {0, false}};
    for (const auto &c : cases) {
        ExecuteCommitted(QStringLiteral("UPDATE QJ_MAIL SET ANHANG2='/srv/Briefe/Plan.pdf', ART=%1, NURFUERKITA_ID=77 "
                                        "WHERE ID=500")
                             .arg(c.art));
        Window->Karte->ShowMail(500);
        const QString text = Window->Karte->rv->toPlainText();
        EXPECT_TRUE(text.contains("Anhang 2")) << c.art;
        EXPECT_TRUE(text.contains("/srv/Briefe/Plan.pdf")) << c.art;
        EXPECT_FALSE(text.contains("Anhang 1")) << c.art;
        EXPECT_EQ(text.contains("Für Einrichtung"), c.einrichtung) << c.art;
        EXPECT_EQ(text.contains("Kita Sonnenschein"), c.einrichtung) << c.art;
    }
    // ORGA_SHOTS names a folder for pictures of the window, in its font and a large one.
    if (const QString folder = qEnvironmentVariable("ORGA_SHOTS"); !folder.isEmpty()) {
        Window->resize(1100, 600);
        for (const char *name : {"Mailingliste", "Mailingliste-gross"}) {
            QCoreApplication::processEvents();
            Window->grab().save(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
            QFont gross = Window->font();
            gross.setPointSize(15);
            Window->setFont(gross);
        }
    }
}

// The date filter lists the mailings created in its period, this year at first; without a
// period every mailing.
TEST_F(MailinglisteAnzeige, TheDateFilterListsTheMailingsCreatedInItsPeriod)
{
    const QDate heute = Clocks::workingDate().toDate();
    for (const auto &[id, datum] : {std::pair{501, heute.addYears(-1)}, std::pair{502, heute.addYears(1)}})
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_MAIL (ID, ADRGRP_ID, BETRIFFT, ART, ERSTELLT_AM) VALUES "
                                        "(%1, 9001, 'Mail %1', 0, '%2')")
                             .arg(id)
                             .arg(datum.toString(QStringLiteral("yyyy-MM-dd"))));
    auto gelistet = [&] {
        QList<int> ids;
        for (Window->dt.first(); !Window->dt.eof(); Window->dt.next())
            ids << Window->dt.field(QStringLiteral("ID")).asInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    Window->LoadData();
    EXPECT_EQ(gelistet(), QList<int>({500}));
    Window->bb_Filter_Datum->SetAnzeigeModus(vzkdbm_Nop);
    EXPECT_EQ(gelistet(), QList<int>({500, 501, 502}));
    Window->bb_Filter_Datum->SetAnzeigeModus(vzkdbm_Jahr);
    Window->bb_Filter_Datum->VorClick();
    EXPECT_EQ(gelistet(), QList<int>({502}));
}

}  // namespace
