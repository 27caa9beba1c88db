// The backup dialog on the program's database as a user runs it: the target typed, "Sichern"
// clicked. While the backup runs the busy cursor shows and neither "Sichern" nor "Abbruch" can
// be clicked; the run's lines go into the protocol window, which a failed run shows modally.

#include "../../database/modules/tests/startup/support/ProgramDatabaseTest.h"

#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "am_Backup_2.h"
#include "dFormSL.h"
#include "dm_PAR.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const auto *const backupFensterApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class BackupWindow : public ProgramDatabaseTest {
protected:
    struct Zustand {
        bool Sichern = true;
        bool Abbruch = true;
        bool Sanduhr = false;
    };
    static bool Sanduhr()
    {
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    }
    // Types Ziel as the target, chooses one file and clicks "Sichern"; Execute's result. Records
    // the dialog's state as the first line reaches the protocol, and the protocol window as it
    // is shown modally (it is then closed with OK).
    bool Sichern(const QString &Ziel)
    {
        Tam_Backup_2 &dialog = am_Backup_2();
        Td_FormSL &protokoll = d_FormSL();
        const QMetaObject::Connection erste = QObject::connect(protokoll.me, &QPlainTextEdit::textChanged, [&] {
            if (!ImLauf)
                ImLauf = Zustand{dialog.bb_OK->isEnabled(), dialog.bb_Cancel->isEnabled(), Sanduhr()};
        });
        QTimer modal;
        QObject::connect(&modal, &QTimer::timeout, [&] {
            if (!protokoll.isVisible() || protokoll.windowModality() == Qt::NonModal)
                return;
            modal.stop();
            Titel = protokoll.windowTitle();
            Zeilen = protokoll.Lines();
            SanduhrBeimProtokoll = Sanduhr();
            protokoll.bb_OK->click();
        });
        modal.start(5);
        QTimer::singleShot(0, &dialog, [&dialog, Ziel] {
            dialog.ed_Ziel->setText(Ziel);
            dialog.rg_Modus->button(0)->setChecked(true);
            dialog.bb_OK->click();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog stayed open after the run";
                dialog.bb_Cancel->click();
            }
        });
        const bool gesichert = dialog.Execute();
        QObject::disconnect(erste);
        return gesichert;
    }

    ScopedHeadless ui;
    QTemporaryDir Ordner;
    std::optional<Zustand> ImLauf;
    QString Titel;
    QStringList Zeilen;
    bool SanduhrBeimProtokoll = false;
};

TEST_F(BackupWindow, AFailedBackupShowsTheProtocolModallyAfterABusyRun)
{
    EXPECT_FALSE(Sichern(Ordner.filePath(QStringLiteral("fehlt/nirgends"))));

    ASSERT_TRUE(ImLauf);
    EXPECT_FALSE(ImLauf->Sichern);
    EXPECT_FALSE(ImLauf->Abbruch);
    EXPECT_TRUE(ImLauf->Sanduhr);

    EXPECT_EQ(Titel, u"Fehler bei der Datensicherung");
    ASSERT_GE(Zeilen.size(), 3);
    EXPECT_TRUE(Zeilen.last().endsWith(u" Fehler bei der Datensicherung")) << Zeilen.last().toStdString();
    EXPECT_EQ(Zeilen.filter(QStringLiteral("Fehlermeldung : ")).size(), 1) << Zeilen.join(u'\n').toStdString();
    EXPECT_TRUE(Zeilen.filter(QStringLiteral("password"), Qt::CaseInsensitive).isEmpty()) << "no password in the protocol";
    EXPECT_FALSE(SanduhrBeimProtokoll) << "the protocol is read with the usual cursor";
    EXPECT_TRUE(ui->messages.isEmpty()) << "no error box beside the protocol";

    Tam_Backup_2 &dialog = am_Backup_2();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.bb_OK->isEnabled());
    EXPECT_TRUE(dialog.bb_Cancel->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("DATENSICHERUNG_VON"), QStringLiteral("keiner")), u"keiner");
}

TEST_F(BackupWindow, ABackupWritesItsLinesIntoTheProtocolAndSaysWhereItWent)
{
    ASSERT_TRUE(Sichern(Ordner.path()));
    const QString datei = Ordner.filePath(QFileInfo(db.path).completeBaseName() + QStringLiteral(".gbk"));
    EXPECT_TRUE(QFileInfo(datei).size() > 0);

    ASSERT_TRUE(ImLauf);
    EXPECT_FALSE(ImLauf->Sichern);
    EXPECT_FALSE(ImLauf->Abbruch);
    EXPECT_TRUE(ImLauf->Sanduhr);
    EXPECT_TRUE(Titel.isEmpty()) << "the protocol is not shown after a backup that succeeded";

    // The file's progress line, a rule of "=" and the time with the file.
    const QStringList zeilen = d_FormSL().Lines();
    ASSERT_GE(zeilen.size(), 3);
    EXPECT_TRUE(zeilen.at(zeilen.size() - 1).endsWith(u' ' + datei)) << zeilen.last().toStdString();
    EXPECT_TRUE(zeilen.at(zeilen.size() - 2).startsWith(QStringLiteral("=====")));
    EXPECT_FALSE(zeilen.at(zeilen.size() - 3).trimmed().isEmpty());
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_EQ(ui->messages.last().text, QStringLiteral("Die Datenbank wurde gesichert nach:\r") + datei);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(am_Backup_2().bb_OK->isEnabled());
}

}  // namespace
