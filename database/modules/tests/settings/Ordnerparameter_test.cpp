// Folders kept in the settings follow one rule: a folder is stored when its path fits the
// column QJ_PAR.WERT (128 characters); a longer one is not stored and leaves the default folder
// in force, and so does a stored value that is empty. Two readers of the rule are checked: the
// print-template export folder of the settings cache (default: the temporary folder +
// "Druckvorlagen/") and the print-template import folder of the upgrade, read without the cache
// (default: the program folder + "Druckvorlagen/").

#include "support/FastTest.h"

#include "ScopedEnvironment.h"
#include "dm_Korrektur.h"
#include "dm_OT.h"
#include "vz7_sys_files.h"

#include <QDir>

#include <functional>
#include <optional>

namespace {

class Ordnerparameter : public FastTest {
protected:
    // A temporary folder of 134 characters from here on: the export folder's default is longer
    // than the column holds.
    void SetUp() override
    {
        FastTest::SetUp();
        QDir().mkpath(temp);
        tmpdir.emplace("TMPDIR", QFile::encodeName(temp));
    }
    void TearDown() override
    {
        tmpdir.reset();
        FastTest::TearDown();
    }

    bool Speichern(const QString &Name, const QString &Ordner)
    {
        FbQuery query(tr());
        const bool gespeichert = dmOT().SetParOrdner(query, Name, Ordner);
        CommitIfActive(tr());
        return gespeichert;
    }
    QString Exportordner()
    {
        Fast().LoadAll();
        return Fast().DruckvorlagenExportPfad();
    }
    QString Importordner() { return dmKorrektur().TemplateImportFolder(); }

    QTemporaryDir tiefer;
    const QString temp = tiefer.path() + u'/' + QString(133 - tiefer.path().size(), u't');
    std::optional<ScopedEnvironment> tmpdir;
};

TEST_F(Ordnerparameter, AFolderIsStoredWhenItFitsAndOtherwiseTheDefaultHolds)
{
    ASSERT_EQ(temp.size(), 134);
    const QString standard[] = {IncludeTrailingDelimiter(GetProgTempDir()) + QStringLiteral("Druckvorlagen/"),
                                GetProgramDir() + QStringLiteral("Druckvorlagen/")};
    ASSERT_GT(standard[0].size(), 128);
    const QString grenze = u'/' + QString(126, u'g') + u'/';
    ASSERT_EQ(grenze.size(), 128);
    const QString darueber = grenze + u'x';

    const struct Fall {
        const char *was;
        std::function<void(const QString &Name)> speichern;
        QString erwartet;  // empty: the default folder
    } faelle[] = {
        {"kurz", [&](const QString &Name) { EXPECT_TRUE(Speichern(Name, "/srv/kita/")); },
         QStringLiteral("/srv/kita/")},
        {"genau an der Grenze", [&](const QString &Name) { EXPECT_TRUE(Speichern(Name, grenze)); },
         grenze},
        {"zu lang, über einem älteren Ordner",
         [&](const QString &Name) {
             Speichern(Name, "/alt/");
             EXPECT_FALSE(Speichern(Name, darueber));
         },
         QString()},
        {"leer gespeichert", [&](const QString &Name) { SetParameter(Name, ""); }, QString()},
        {"nur Leerzeichen", [&](const QString &Name) { SetParameter(Name, "   "); }, QString()},
        // A new database: the first load of the settings inserts the key.
        {"nicht vorhanden",
         [&](const QString &Name) { Execute({"DELETE FROM QJ_PAR WHERE NAME='" + Name + "'"}); },
         QString()},
    };
    const char *const namen[] = {"DRUCKV_EXPORTPFAD", "DRUCKV_IMPORTPFAD"};
    for (const Fall &fall : faelle) {
        for (int i = 0; i < 2; ++i) {
            const QString name = QString::fromLatin1(namen[i]);
            fall.speichern(name);
            QString gelesen;
            try {
                gelesen = i == 0 ? Exportordner() : Importordner();
            } catch (const std::exception &e) {
                gelesen = QString::fromUtf8(e.what());
            }
            EXPECT_EQ(gelesen, fall.erwartet.isEmpty() ? standard[i] : fall.erwartet) << fall.was << ", " << namen[i];
            EXPECT_LE(Parameter(name).size(), 128) << fall.was << ", " << namen[i];
        }
    }
    EXPECT_TRUE(HasParameter("DRUCKV_EXPORTPFAD")) << "the load of the settings keeps the key";
}

}  // namespace
