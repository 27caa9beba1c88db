// The form "Datenbank prüfen" on a database file that cannot be opened: it carries the
// program's definition bound to the program's connection, and its button warns of the failure
// and closes the form.

#include "am_Admin.h"

#include "ScopedHeadless.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "jqnFIBDatabase.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file of junk bytes is set as the database of the program's connection, and the form is built
// on that database object. The test first compares the form's widgets, definition and transaction
// with the expected ones, then calls the button's handler directly, which must leave exactly one
// warning and a closed form.
TEST(DatenbankPruefen, FormCarriesTheDefinitionAndItsButtonWarnsOfAFailure)
{
    TestApplication::instance();
    ScopedHeadless ui;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kaputt.fdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists but holds no database, so opening fails on its content and not on a missing
    // path.
    file.write(QByteArray(8192, 'x'));
    file.close();
    // Locals are destroyed in reverse order: the form goes first, then the single instances, and
    // the temporary folder after them.
    struct Release {
        ~Release() { SingleInstances::releaseAll(); }
    } release;
    TjqnFIBDatabase &database = Datenbank().dbMandant;
    database.ConfigFile().Options = cfoNotConfigFile;
    database.Connection().setParams(TestDatabase::embeddedParams(path));

    Tam_Admin form(database);
    EXPECT_EQ(form.objectName(), QStringLiteral("am_Admin"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Datenbank prüfen"));
    EXPECT_EQ(form.size(), QSize(370, 96));
    EXPECT_EQ(form.findChild<QProgressBar *>(QStringLiteral("tacho")), form.tacho);
    EXPECT_EQ(form.findChild<QPushButton *>(QStringLiteral("btnStart")), form.btnStart);
    EXPECT_EQ(form.btnStart->text(), QStringLiteral("Prüfung starten"));
    // isHidden works before the form is shown; isVisible would be false for a visible button too.
    EXPECT_TRUE(form.btnStart->isHidden());
    EXPECT_EQ(form.Def.Table().Count(), 168);
    EXPECT_EQ(&form.trans.connection(), &database.Connection());

    form.show();
    form.btnStartClick();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].kind, UserInteraction::Kind::Warning);
    EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("Datenbank konnte nicht geöffnet werden.\r\r")));
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
