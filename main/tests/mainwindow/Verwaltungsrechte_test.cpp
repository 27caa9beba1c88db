// The administration entries of the main menu with rights management on: closed to a user
// without the right, open with it, in the administrator mode and without rights management.
// The fee entries of "Datei" likewise, and with nothing to choose they say so in one line.

#include "am_Main.h"
#include "support/MainWindowTest.h"

#include "am_MahnlaufProtokoll.h"
#include "dFormF2.h"
#include "dm_Recht.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kAdminFrage = QStringLiteral("Geben Sie das Administratorpasswort ein.");
const QString kFalschesPasswort = QStringLiteral("Das eingegebene Passwort ist falsch.");

// An entry, the right it needs (0: the administrator mode) and the window it opens.
struct VerwaltungsEintrag {
    const char *action;
    int recht;
    const char *fenster;
};

const VerwaltungsEintrag kEintraege[] = {
    {"ax_Backup", 901, "am_Backup_2"},          {"ax_Restore", 902, "am_Restore"},
    {"ax_ParGlobal", 0, "am_KontaktParGlobal"}, {"ax_Emaileinrichten", 0, "am_ParGlobalEmail"},
    {"ax_BlogPar", 0, "am_ParGlobal_Blog"},     {"ax_IBConf", 0, "d_FormSL"},
    {"ax_Entwickler", 0, "am_Entwickler"},
};

// A database with the active user 501 "Anna", without a role and without rights; rights
// management on unless switched off.
class Verwaltungsrechte : public MainWindowTest {
protected:
    void Anlegen(bool MitRechteverwaltung, const QList<int> &Rechte = {})
    {
        if (MitRechteverwaltung)
            db.execute(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), "
                                      "'MITRECHTEVERWALTUNG', 'J') MATCHING (NAME)"));
        db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, MITAKTIV) VALUES (501, 'B', 'Anna', 'J')"));
        for (const int recht : Rechte)
            db.execute(QStringLiteral("INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (501, %1)").arg(recht));
        db.commit();
        ASSERT_TRUE(Start({QStringLiteral("/BEARB_ID=501")}));
        ASSERT_EQ(dmRecht().RechteverwaltungAktiv(), MitRechteverwaltung);
        am_Main().show();
    }

    // Triggers the entry: the object names of the modal windows it showed (each cancelled at
    // once) and of the module window it made active.
    QStringList Geoeffnet(const VerwaltungsEintrag &Eintrag)
    {
        Tam_Main &main = am_Main();
        QAction *action = main.findChild<QAction *>(QString::fromLatin1(Eintrag.action));
        EXPECT_NE(action, nullptr);
        if (!action)
            return {};
        QStringList namen;
        QPointer<QWidget> zuletzt;
        QTimer schliesser;
        schliesser.setInterval(20);
        QObject::connect(&schliesser, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == zuletzt)
                return;
            zuletzt = modal;
            namen << modal->objectName();
            if (auto *dialog = qobject_cast<Td_FormF2 *>(modal))
                dialog->ax_Cancel->trigger();
            else
                modal->close();
        });
        schliesser.start();
        main.ShowStartPage();
        QCoreApplication::processEvents();
        QMdiSubWindow *vorher = main.mdi->activeSubWindow();
        action->trigger();
        QCoreApplication::processEvents();
        if (QMdiSubWindow *aktiv = main.mdi->activeSubWindow(); aktiv && aktiv != vorher)
            namen << aktiv->widget()->objectName();
        return namen;
    }

    static QString FehltRecht(int Recht)
    {
        QString text;
        TdmRecht::FehltRechtText(Recht, text);
        return text;
    }

    QStringList Meldungen() const
    {
        QStringList texte;
        for (const UserInteraction::Message &message : ui->messages)
            texte << message.text;
        return texte;
    }
};

// The fee entries of "Datei", their rights, their windows, and what each says with nothing to
// choose.
struct BeitragsEintrag {
    const char *action;
    int recht;
    const char *fenster;
    const char *nichtsDa;
};

const BeitragsEintrag kBeitragsEintraege[] = {
    {"ax_DTARueckbuchung", 602, "am_DTARueckbuchung", "Es gibt keine Lastschrift, die zurückgebucht werden kann."},
    {"ax_Mahnlaufprotokoll", 500, "am_MahnlaufProtokoll", "In dieser Sitzung wurde noch kein Mahnlauf ausgeführt."},
    {"ax_DTADruck", 600, "am_DTADruck", "Es gibt noch keinen gespeicherten Lauf."},
};

// The windows an entry showed: modal ones as Geoeffnet finds them, the protocol window (shown
// without blocking) when it became visible.
QStringList BeitragGeoeffnet(const std::function<QStringList()> &Ausloesen)
{
    QStringList namen = Ausloesen();
    QCoreApplication::processEvents();
    for (QWidget *fenster : QApplication::topLevelWidgets())
        if (fenster->objectName() == u"am_MahnlaufProtokoll" && fenster->isVisible()) {
            namen << fenster->objectName();
            fenster->hide();
        }
    return namen;
}

TEST_F(Verwaltungsrechte, FeeEntriesAreRefusedWithoutTheirRightAndSayWhenThereIsNothingToChoose)
{
    Anlegen(true);
    for (const BeitragsEintrag &eintrag : kBeitragsEintraege) {
        SCOPED_TRACE(eintrag.action);
        ui->messages.clear();
        EXPECT_EQ(BeitragGeoeffnet([&] { return Geoeffnet({eintrag.action, eintrag.recht, eintrag.fenster}); }),
                  QStringList());
        EXPECT_EQ(Meldungen(), QStringList{FehltRecht(eintrag.recht)});
    }
    // The administrator mode opens them; on a database without runs each says so in one line.
    ui->queueInput(QStringLiteral("946"));
    dmRecht().SetAdminModus(true);
    ASSERT_TRUE(dmRecht().AdminModus());
    for (const BeitragsEintrag &eintrag : kBeitragsEintraege) {
        SCOPED_TRACE(eintrag.action);
        ui->messages.clear();
        EXPECT_EQ(BeitragGeoeffnet([&] { return Geoeffnet({eintrag.action, eintrag.recht, eintrag.fenster}); }),
                  QStringList());
        EXPECT_EQ(Meldungen(), QStringList{QString::fromUtf8(eintrag.nichtsDa)});
    }
}

TEST_F(Verwaltungsrechte, FeeEntriesOpenWithTheirRights)
{
    // A run that collected 120,00 from one payer, and a dunning run's protocol of this session.
    db.execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (911, '1', 'Berg, Anna')"));
    db.execute(QStringLiteral("INSERT INTO QJ_DTA (ID, BEZ, DATUM) VALUES (1, 'SEPA März', '2024-03-15')"));
    db.execute(QStringLiteral("INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID, BETRAG) VALUES (1, 1, 911, 120)"));
    Anlegen(true, {500, 600, 602});
    am_MahnlaufProtokoll().AddLine(QStringLiteral("Mahnlauf zum 01.10.2007"));
    for (const BeitragsEintrag &eintrag : kBeitragsEintraege) {
        SCOPED_TRACE(eintrag.action);
        ui->messages.clear();
        EXPECT_EQ(BeitragGeoeffnet([&] { return Geoeffnet({eintrag.action, eintrag.recht, eintrag.fenster}); }),
                  QStringList{QString::fromLatin1(eintrag.fenster)});
        EXPECT_EQ(Meldungen(), QStringList());
    }
}

TEST_F(Verwaltungsrechte, AUserWithoutRightsIsRefusedEveryEntry)
{
    Anlegen(true);
    for (const VerwaltungsEintrag &eintrag : kEintraege) {
        SCOPED_TRACE(eintrag.action);
        ui->messages.clear();
        ui->prompts.clear();
        // The administrator password asked for is typed wrong.
        if (eintrag.recht == 0)
            ui->queueInput(QStringLiteral("falsch"));
        EXPECT_EQ(Geoeffnet(eintrag), QStringList());
        if (eintrag.recht != 0) {
            EXPECT_EQ(ui->prompts, QStringList());
            EXPECT_EQ(Meldungen(), QStringList{FehltRecht(eintrag.recht)});
        } else {
            EXPECT_EQ(ui->prompts, QStringList{kAdminFrage});
            EXPECT_EQ(Meldungen(), QStringList{kFalschesPasswort});
        }
        EXPECT_FALSE(dmRecht().AdminModus());
    }
    // A cancelled password question refuses as well.
    ui->messages.clear();
    EXPECT_EQ(Geoeffnet(kEintraege[6]), QStringList());
    EXPECT_EQ(Meldungen(), QStringList{kFalschesPasswort});
}

TEST_F(Verwaltungsrechte, TheirRightsOpenBackupAndRestoreOnly)
{
    Anlegen(true, {901, 902});
    for (const VerwaltungsEintrag &eintrag : kEintraege) {
        SCOPED_TRACE(eintrag.action);
        const QStringList geoeffnet = Geoeffnet(eintrag);
        EXPECT_EQ(geoeffnet, eintrag.recht != 0 ? QStringList{QString::fromLatin1(eintrag.fenster)} : QStringList());
    }
}

TEST_F(Verwaltungsrechte, TheAdministratorPasswordOpensEveryEntry)
{
    Anlegen(true);
    ui->queueInput(QStringLiteral("946"));
    EXPECT_EQ(Geoeffnet(kEintraege[6]), QStringList{QStringLiteral("am_Entwickler")});
    EXPECT_TRUE(dmRecht().AdminModus());
    // Asked once: the mode stays open and opens Backup and Restore as well.
    for (const VerwaltungsEintrag &eintrag : kEintraege) {
        SCOPED_TRACE(eintrag.action);
        EXPECT_EQ(Geoeffnet(eintrag), QStringList{QString::fromLatin1(eintrag.fenster)});
    }
    EXPECT_EQ(ui->prompts, QStringList{kAdminFrage});
    EXPECT_EQ(Meldungen(), QStringList());
}

TEST_F(Verwaltungsrechte, WithoutRightsManagementEveryEntryOpens)
{
    Anlegen(false);
    for (const VerwaltungsEintrag &eintrag : kEintraege) {
        SCOPED_TRACE(eintrag.action);
        EXPECT_EQ(Geoeffnet(eintrag), QStringList{QString::fromLatin1(eintrag.fenster)});
    }
    EXPECT_EQ(ui->prompts, QStringList());
    EXPECT_EQ(Meldungen(), QStringList());
}

}  // namespace
