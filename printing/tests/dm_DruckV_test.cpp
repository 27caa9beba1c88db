/*
 * Checks how print templates get from a folder tree into the table QJ_DRUCKV and what the program
 * then reads from there, and how zip archives are unpacked. The fixture Vorlagen writes a small
 * tree of files; its tests import it or insert rows directly, then read the table and the log back
 * by SQL. What an import does to a row depends on what is already there: an empty table, a
 * protected row, an unprotected row and a deleted one each end differently. The zip tests need no
 * database and work in a temporary folder of their own.
 */
#include "dm_DruckV.h"

#include "QtPrinters.h"
#include "TestApplication.h"
#include "ZipWriter.h"
#include "dm_Korrektur.h"
#include "dm_OT.h"
#include "support/RegistryTest.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_params.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const auto *const dmDruckVApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// The tree holds five files the import takes and two it leaves: a PDF in Briefpapier, although the
// one in PDF_Anhaenge is taken, and a .doc. A file added here changes the counts expected in
// several tests.
class Vorlagen : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        Put(QStringLiteral("AdressBlatt/Adressblatt.vor"), "Adressblatt.txt\r\n");
        // The single byte E4 is no valid UTF-8; the first test expects it in the table as U+00E4,
        // so it pins how template files are decoded.
        Put(QStringLiteral("AdressBlatt/Adressblatt.txt"), "Name: &NAME& \xe4\r\n");
        Put(QStringLiteral("AdressBlatt/_TEST.vor"), "test\r\n");
        Put(QStringLiteral("Briefpapier/Kopf.bmp"), "BM-bytes");
        Put(QStringLiteral("Briefpapier/Fremd.pdf"), "%PDF-fremd");
        Put(QStringLiteral("PDF_Anhaenge/Anlage.PDF"), "%PDF-anlage");
        Put(QStringLiteral("Notizen/liesmich.doc"), "no template");
    }
    int Import(const QString &Unterordner = QString()) { return dmDruckV().ImportOrdner(Tree(), Unterordner); }
    // Packs kind, release and protection into one word: "VJN" is a project template, released and
    // not protected. Without a matching row the result is empty, which tests use to show that a
    // row is gone. Both arguments must be in upper case, as the table stores its keys.
    QString Row(const QString &Pfad, const QString &Datei)
    {
        return Text(QStringLiteral("SELECT ART || FREIGEGEBEN || READONLY FROM QJ_DRUCKV WHERE PFAD='%1' AND DATEINAME='%2'")
                        .arg(Pfad, Datei));
    }
    int Logged() { return Value(QStringLiteral("SELECT COUNT(*) FROM QJ_LOGBUCH WHERE KATEGORIE=4")).toInt(); }
};

// Into an empty registry every template comes released and protected; the "_TEST" file is
// imported but neither counted nor logged; files of no template kind or mask stay out.
TEST_F(Vorlagen, EmptyRegistryGetsEveryTemplateReleasedAndASecondImportChangesNothing)
{
    // The result includes "_TEST.vor", so it is 5, while the log's summary below speaks of 4.
    EXPECT_EQ(Import(), 5);
    EXPECT_EQ(Row("ADRESSBLATT", "ADRESSBLATT.VOR"), "VJJ");
    EXPECT_EQ(Row("ADRESSBLATT", "ADRESSBLATT.TXT"), "TJJ");
    EXPECT_EQ(Row("ADRESSBLATT", "_TEST.VOR"), "VJJ");
    EXPECT_EQ(Row("BRIEFPAPIER", "KOPF.BMP"), "BJJ");
    EXPECT_EQ(Row("PDF_ANHAENGE", "ANLAGE.PDF"), "PJJ");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_DRUCKV").toInt(), 5);
    // The key columns are in upper case; the descriptions keep the letter case of the disk, and
    // the file's loses its extension.
    EXPECT_EQ(Text("SELECT BEZDATEI || '|' || BEZPFAD FROM QJ_DRUCKV WHERE DATEINAME='ADRESSBLATT.TXT'"),
              "Adressblatt|AdressBlatt");
    EXPECT_EQ(Value("SELECT BITMAP FROM QJ_DRUCKV WHERE DATEINAME='ANLAGE.PDF'").toByteArray(), "%PDF-anlage");
    // A PDF is kept as bytes in BITMAP and leaves the text column NULL, not empty.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_DRUCKV WHERE DATEINAME='ANLAGE.PDF' AND INHALT IS NULL").toInt(), 1);
    EXPECT_EQ(Logged(), 5) << "four templates and the summary";
    // The highest ID is the entry written last, so the summary has to follow the entries of the
    // single templates.
    EXPECT_EQ(Text("SELECT MELDUNG FROM QJ_LOGBUCH WHERE KATEGORIE=4 ORDER BY ID DESC ROWS 1"),
              "4 Druckvorlagen importiert.");

    Put(QStringLiteral("AdressBlatt/Adressblatt.txt"), "changed\r\n");
    Import();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_DRUCKV").toInt(), 5);
    EXPECT_EQ(Text("SELECT INHALT FROM QJ_DRUCKV WHERE DATEINAME='ADRESSBLATT.TXT'"), "Name: &NAME& \u00e4\r\n")
        << "a protected template is never overwritten";
    // Still five: a run that changes no template writes no summary either.
    EXPECT_EQ(Logged(), 5);
}

// A template a user unprotected is refreshed; one deleted comes back, unreleased.
TEST_F(Vorlagen, UnprotectedRowsAreRefreshedAndDeletedOnesComeBackUnreleased)
{
    Import();
    // Sets up both cases for one import: a row that stays but loses its protection, and a row that
    // is missing although the table is not empty.
    db.execute("UPDATE QJ_DRUCKV SET READONLY='N', FREIGEGEBEN='N' WHERE DATEINAME='ADRESSBLATT.TXT'");
    db.execute("DELETE FROM QJ_DRUCKV WHERE DATEINAME='KOPF.BMP'");
    db.commit();
    Put(QStringLiteral("AdressBlatt/Adressblatt.txt"), "neu\r\n");
    Put(QStringLiteral("Briefpapier/Kopf.bmp"), "BM-neu");
    Import();
    EXPECT_EQ(Text("SELECT INHALT FROM QJ_DRUCKV WHERE DATEINAME='ADRESSBLATT.TXT'"), "neu\r\n");
    EXPECT_EQ(Row("ADRESSBLATT", "ADRESSBLATT.TXT"), "TNN") << "release and protection stay as they were";
    // The same file came as "BJJ" into the empty table. Now other templates exist, so it returns
    // unreleased and a user has to release it.
    EXPECT_EQ(Row("BRIEFPAPIER", "KOPF.BMP"), "BNJ");
    EXPECT_EQ(Value("SELECT BITMAP FROM QJ_DRUCKV WHERE DATEINAME='KOPF.BMP'").toByteArray(), "BM-neu");
}

TEST_F(Vorlagen, OneFolderIsFoundWhateverItsCaseAndATreeWithoutMarkerIsRefused)
{
    // Three files: the two address templates and "_TEST.vor", which the result includes here too.
    EXPECT_EQ(Import(QStringLiteral(" adressblatt ")), 3);
    EXPECT_EQ(Text("SELECT LIST(DISTINCT PFAD) FROM QJ_DRUCKV"), "ADRESSBLATT");

    QFile::remove(Tree() + QStringLiteral("rd_manu.dat"));
    ui->messages.clear();
    EXPECT_EQ(Import(), 0);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Das Verzeichnis \r") + Tree()
                                         + "\rist kein Grundverzeichnis für Druckvorlagen.\r\rBitte wählen Sie ein "
                                           "Verzeichnis aus, welches die Datei\rrd_manu.dat enthält.");
}

// The single-template import finds the template folder through the switch "/Reportpfad=",
// whose name keeps its letter case, and renews that one template although it is protected.
TEST_F(Vorlagen, OneTemplateIsRenewedFromTheFolderOfTheSwitchInItsLetterCase)
{
    Import();
    Put(QStringLiteral("Meine Vorlagen/rd_manu.dat"), "");
    Put(QStringLiteral("Meine Vorlagen/AdressBlatt/Adressblatt.txt"), "neu\r\n");
    // The arguments belong to the whole process. The destructor empties them even when the test
    // ends early, so that no later test reads its templates from this folder.
    struct Arguments {
        explicit Arguments(const QStringList &List) { SetProgramArguments(List); }
        ~Arguments() { SetProgramArguments({}); }
    } arguments({QStringLiteral("Orgadesk"), QStringLiteral("/Reportpfad=") + Tree() + QStringLiteral("Meine Vorlagen/")});
    TdmDruckV &modul = dmDruckV();
    EXPECT_EQ(dmOT().ImportiereDruckvorlage(modul.dt, modul.qu, QStringLiteral("AdressBlatt"),
                                            QStringLiteral("Adressblatt.txt")),
              1);
    CommitIfActive(modul.tr);
    EXPECT_EQ(Text("SELECT INHALT FROM QJ_DRUCKV WHERE DATEINAME='ADRESSBLATT.TXT'"), "neu\r\n");
    // The row was "TJJ" after the first import. Losing its protection means that a later import of
    // the folder may overwrite it.
    EXPECT_EQ(Row("ADRESSBLATT", "ADRESSBLATT.TXT"), "TJN") << "renewed and unprotected";
}

// The pick list: released project and FastReport templates of the folder, by description,
// after an empty entry; the folder key in any case.
TEST_F(Vorlagen, PickListOffersOnlyReleasedProjectAndFastReportTemplates)
{
    // Each of the last three rows fails one condition: C.VOR is not released, D.TXT is a text
    // template, E.VOR lies in another folder. Alpha has the higher ID than Beta, so its place in
    // front shows the order by description.
    for (const char *sql :
         {"INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN) VALUES (1,'V','LISTEN','B.VOR','Beta','J')",
          "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN) VALUES (2,'F','LISTEN','A.LUMOFASTREPORT','Alpha','J')",
          "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN) VALUES (3,'V','LISTEN','C.VOR','Gamma','N')",
          "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN) VALUES (4,'T','LISTEN','D.TXT','Delta','J')",
          "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN) VALUES (5,'V','ANDERE','E.VOR','Epsilon','J')"})
        db.execute(QString::fromLatin1(sql));
    db.commit();
    TvzkKeyComboBox box;
    dmDruckV().FillVorlagenCombo(box, QStringLiteral("Listen"));
    EXPECT_EQ(box.KeyList(), (QStringList{"", "A.LUMOFASTREPORT", "B.VOR"}));
    EXPECT_EQ(box.itemText(1), "Alpha");
    EXPECT_EQ(box.toolTip(), "Druckvorlagen aus Verzeichnis: Listen");

    box.SetKey(QStringLiteral("B.VOR"));
    // Filling again with the folder key in other letters rebuilds the same list and must not drop
    // the user's choice.
    dmDruckV().FillVorlagenCombo(box, QStringLiteral("LISTEN"));
    EXPECT_EQ(box.Key(), "B.VOR") << "the choice stays";
}

// Only text templates are searched, so &PROJEKT& in the row of kind V does not count. In "&ORT& &&
// &NICHT&" the search finds ORT and stops at the double ampersand, so NICHT is missing. NAME
// occurs twice and is listed once, which makes three names for the folder.
TEST_F(Vorlagen, VariablesOfTheTextTemplatesEachOnceSortedAndADoubleAmpersandEndsAText)
{
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,INHALT) VALUES "
               "(1,'T','LISTEN','A.TXT','A','&NAME& und &VORNAME&, &NAME&')");
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,INHALT) VALUES "
               "(2,'T','LISTEN','B.TXT','B','&ORT& && &NICHT&')");
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,INHALT) VALUES "
               "(3,'T','ANDERE','C.TXT','C','&ANDERS&')");
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,INHALT) VALUES "
               "(4,'V','LISTEN','D.VOR','D','&PROJEKT&')");
    db.commit();
    QStringList names;
    EXPECT_EQ(dmDruckV().CollectVariablen(&names, QStringLiteral("listen")), 3);
    EXPECT_EQ(names, (QStringList{"NAME", "ORT", "VORNAME"}));
    names.clear();
    // An empty folder name searches all folders, which adds ANDERS to the three names.
    EXPECT_EQ(dmDruckV().CollectVariablen(&names, QString()), 4);
    EXPECT_TRUE(names.contains("ANDERS"));
    // Without a list to fill the answer is -1, which differs from 0 for nothing found.
    EXPECT_EQ(dmDruckV().CollectVariablen(nullptr, QString()), -1);
}

// The template corrections of an old database run for real once the program has the import:
// the planner templates replaced and released (680), a released folder (2420) and one
// template unprotected (2388), each marked done.
TEST_F(Vorlagen, TemplateCorrectionsRunOnADatabaseOfAnOldBuild)
{
    Put(QStringLiteral("Planer/_Monat.vor"), "neu\r\n");
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,FREIGEGEBEN,READONLY) VALUES (91,'V','PLANER','_ALT.VOR','J','J')");
    Put(QStringLiteral("KinderImpfungenlisten/_Impfungen.vor"), "x\r\n");
    Put(QStringLiteral("PDF_Vorlagen/_Lumo_Unfallanzeige_Kinder_2019.pdf"), "%PDF-unfall");
    db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) VALUES (GEN_ID(QJ_PAR,1),'DRUCKV_IMPORTPFAD','%1')")
                   .arg(Tree()));
    // This row is outside the planner folder, so the table is not empty even when _ALT.VOR has
    // been removed. The releases expected below therefore do not come from the rule for an empty
    // registry.
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,FREIGEGEBEN,READONLY) VALUES (90,'V','X','Y.VOR','J','J')");
    db.commit();
    TdmOT::InstallKorrekturRoutinen();
    {
        TdmKorrektur module(*db.connection);
        // Starts from build 679, just below 680, the lowest of the four corrections checked here.
        ASSERT_TRUE(module.RunBuildCorrections(679, TLand::Standard));
    }
    // The routines are static and would outlive this test; resetting them keeps later corrections
    // from importing.
    TKorrekturRoutinen::ImportDruckvorlagen = nullptr;
    TKorrekturRoutinen::ImportiereDruckvorlagenOrdner = nullptr;
    TKorrekturRoutinen::ImportiereDruckvorlage = nullptr;
    EXPECT_EQ(Row("KINDERIMPFUNGENLISTEN", "_IMPFUNGEN.VOR"), "VJJ") << "imported protected and released";
    EXPECT_EQ(Row("PLANER", "_MONAT.VOR"), "VJJ");
    EXPECT_EQ(Row("PLANER", "_ALT.VOR"), "") << "the old planner templates are gone";
    EXPECT_EQ(Row("PDF_VORLAGEN", "_LUMO_UNFALLANZEIGE_KINDER_2019.PDF"), "PJN") << "released (1069), unprotected (2388)";
    for (const char *mark : {"KORREKTUR_680", "KORREKTUR_1069", "KORREKTUR_2388", "KORREKTUR_2420"})
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME='%1'").arg(QLatin1String(mark))).toInt(), 1)
            << mark;
    EXPECT_FALSE(std::any_of(ui->messages.begin(), ui->messages.end(), [](const UserInteraction::Message &m) {
        return m.text.startsWith("Korrekturen, die erst");
    }));
}

// --- Zip archives from outside ------------------------------------------------------------

class Zip : public ::testing::Test {
protected:
    // The bytes go through one helper file and the entry name is passed separately, so an archive
    // can hold names such as "../raus.txt" without a file ever lying there. The counter gives
    // every archive of a test its own file.
    QString Archive(const QList<QPair<QString, QByteArray>> &Entries)
    {
        const QString name = dir.filePath(QStringLiteral("a%1.zip").arg(++count));
        ZipWriter writer(name);
        for (const auto &[entry, bytes] : Entries) {
            const QString source = dir.filePath(QStringLiteral("source"));
            QFile file(source);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.close();
            writer.addFile(source, entry, 6);
        }
        writer.commit();
        return name;
    }
    QString Target() const { return dir.filePath(QStringLiteral("ziel")); }
    QTemporaryDir dir;
    int count = 0;
};

// A target is judged by where it really ends: from "ziel", both "../raus.txt" and
// "unter/../../raus.txt" lead to raus.txt beside it, and an absolute path ignores the folder
// altogether. One such entry refuses the whole archive.
TEST_F(Zip, EntriesLandBelowTheTargetFolderAndNeverOutside)
{
    EXPECT_EQ(ExtractZip(Archive({{"a.txt", "A"}, {"unter/b.txt", "B"}}), Target(), QString()), 2);
    EXPECT_TRUE(QFileInfo::exists(Target() + "/unter/b.txt"));

    const struct {
        const char *entry;
    } unsafe[] = {{"../raus.txt"}, {"unter/../../raus.txt"}, {"/tmp/h39-raus.txt"}};
    for (const auto &c : unsafe) {
        // The harmless entry comes first on purpose: if names were checked only while unpacking,
        // gut.txt would already be on disk when the second entry throws.
        const QString archive = Archive({{"gut.txt", "G"}, {QString::fromLatin1(c.entry), "X"}});
        EXPECT_THROW(ExtractZip(archive, Target(), QString()), EFileError) << c.entry;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("raus.txt"))) << c.entry;
        EXPECT_FALSE(QFileInfo::exists("/tmp/h39-raus.txt")) << c.entry;
        EXPECT_FALSE(QFileInfo::exists(Target() + "/gut.txt")) << "nothing is written: " << c.entry;
    }

    // A link in the target folder that leads outside is not followed.
    QDir().mkpath(dir.filePath("aussen"));
    QFile::link(dir.filePath("aussen"), Target() + "/link");
    // The name "link/c.txt" has no ".." and looks as if it stayed inside; only resolving the link
    // on disk shows that it leads to "aussen".
    EXPECT_THROW(ExtractZip(Archive({{"link/c.txt", "C"}}), Target(), QString()), EFileError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("aussen/c.txt")));

    // Caught by hand because the message is checked too; ADD_FAILURE reports the case that nothing
    // was thrown.
    try {
        ExtractZip(dir.filePath("fehlt.zip"), Target(), QString());
        ADD_FAILURE();
    } catch (const EFileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Datei %1 nicht vorhanden").arg(dir.filePath("fehlt.zip")));
    }
}

}  // namespace
