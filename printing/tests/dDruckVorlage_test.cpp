#include "dDruckVorlage.h"

#include "QtPrinters.h"
#include "TestApplication.h"
#include "Exceptions.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "jqnEdit.h"
#include "jqn_MemData.h"
#include "support/PrintCapture.h"
#include "dm_DruckV.h"
#include "support/RegistryTest.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_KeyComboBox.h"

#include <QPdfDocument>
#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const auto *const dDruckVorlageApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// A letter to the addresses of a serial statement: NAME is the row's KURZ, and so is the
// name of its PDF file.
class Brief : public Td_DruckVorlage {
public:
    QString Sql;
    QStringList Titles;

    void GetSerialSQL(QString &Text) override { Text = Sql; }
    void GetPlainVariable(ReportWriter *, const QString &Variable, QString &Text) override
    {
        Text = Variable == u"NAME" && dt_Seriendruck.isOpen() ? dt_Seriendruck.field(QStringLiteral("KURZ")).asText()
                                                               : Variable;
    }
    void vzkGetPDFDateinameOhneExt(QString &Text) override { Text = dt_Seriendruck.field(QStringLiteral("KURZ")).asText(); }
    void AfterPrint(ReportWriter *) override { Titles << Titel; }
    using Td_DruckVorlage::ModalResult;
};

class Vorlagenform : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        for (const char *sql :
             {"INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
              "(1,'V','BRIEFE','BRIEF.VOR','Brief','J','Brief.txt')",
              "INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
              "(2,'T','BRIEFE','BRIEF.TXT','Brief','J','Hallo &NAME&')",
              "INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (9001,'1','Anna')",
              "INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (9002,'1','Bernd')",
              "INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (9003,'2','Anna')"})
            db.execute(QString::fromLatin1(sql));
        db.commit();
        form = std::make_unique<Brief>();
        form->Pfad = QStringLiteral("Briefe");
        form->Liste = QStringLiteral("Brief.vor");
        form->Sql = QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ID BETWEEN 9001 AND 9003 ORDER BY ID");
        form->SetPDFVisible(true);
    }
    void TearDown() override
    {
        form.reset();
        RegistryTest::TearDown();
    }
    static QString PdfText(const QString &File)
    {
        QPdfDocument pdf;
        pdf.load(File);
        QString text;
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text();
        return text.simplified();
    }

    std::unique_ptr<Brief> form;
    QTemporaryDir out;
};

// One PDF file per record, each with its record's text; a name taken gets "_0001". A second
// run on the same form numbers its titles from 0001 again.
TEST_F(Vorlagenform, SerialPdfRunWritesOneFilePerRecordUnderUniqueNames)
{
    form->ExportPDF(out.path(), QStringLiteral("  Brief "), false);
    const QString folder = out.path() + u'/';
    ASSERT_EQ(form->PDFDateien, (QStringList{folder + "Brief_Anna.pdf", folder + "Brief_Bernd.pdf",
                                             folder + "Brief_Anna_0001.pdf"}));
    EXPECT_EQ(PdfText(form->PDFDateien[0]), "Hallo Anna");
    EXPECT_EQ(PdfText(form->PDFDateien[1]), "Hallo Bernd");
    EXPECT_EQ(PdfText(form->PDFDateien[2]), "Hallo Anna");
    EXPECT_EQ(form->Titles, (QStringList{"Briefe Brief_0001", "Briefe Brief_0002", "Briefe Brief_0003"}));
    EXPECT_EQ(form->windowTitle(), "3/3");

    form->Titles.clear();
    form->Liste = QStringLiteral("Brief.vor");
    form->ExportPDF(out.path(), QString(), false);
    EXPECT_EQ(form->Titles, (QStringList{"Briefe Brief_0001", "Briefe Brief_0002", "Briefe Brief_0003"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "Anna_0001.pdf"));
}

// A template of the same name in the letterhead folder wins; the preview of a serial run
// shows the first record's document only.
TEST_F(Vorlagenform, LetterheadTemplateWinsAndThePreviewShowsTheFirstRecord)
{
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,FREIGEGEBEN,INHALT) VALUES "
               "(3,'T','BRIEFPAPIER','BRIEF.TXT','J','Briefkopf &NAME&')");
    db.commit();
    PrintCapture printed;
    form->ax_VorschauExecute();
    ASSERT_EQ(printed.runs.size(), 1);
    EXPECT_TRUE(printed.runs[0].preview);
    EXPECT_EQ(printed.runs[0].document.Pages[0].Texts().join(u' ').simplified(), "Briefkopf Anna");
}

// A template is written into the temporary file the run claimed, never into a new file of
// that name: programs of one user share the temporary folder, and a name deleted between
// two steps is taken by the next program asking for one. A second name of the claimed file
// (a hard link) sees every write.
TEST_F(Vorlagenform, TemplateTextsStayInTheFileTheRunClaimed)
{
    const QString claimed = GetTempFileWithExt(QStringLiteral(".txt"));
    const QString second = claimed + QStringLiteral(".link");
    ASSERT_EQ(::link(QFile::encodeName(claimed).constData(), QFile::encodeName(second).constData()), 0);
    const auto text = [&] {
        QFile file(second);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    EXPECT_TRUE(form->SaveTemplateText(QStringLiteral("Briefe"), QStringLiteral("BRIEF.TXT"), claimed));
    EXPECT_EQ(text(), "Hallo &NAME&");
    EXPECT_FALSE(form->SaveTemplateText(QStringLiteral("Briefe"), QStringLiteral("FEHLT.TXT"), claimed));
    EXPECT_TRUE(QFileInfo::exists(claimed)) << "the name stays claimed";
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(form->SaveTemplateBitmap(QStringLiteral("Briefe"), QStringLiteral("FEHLT.BMP"), claimed));
    EXPECT_TRUE(QFileInfo::exists(claimed));
    QFile::remove(second);
    QFile::remove(claimed);
}

// Copies below 1 print once; three copies print the serial run three times.
TEST_F(Vorlagenform, CopiesPrintTheRunAgainAndLessThanOneIsOne)
{
    const struct {
        int copies;
        int documents;
    } cases[] = {{0, 3}, {-2, 3}, {3, 9}};
    for (const auto &c : cases) {
        PrintCapture printed;
        form->Liste = QStringLiteral("Brief.vor");
        form->ed_KopieAnz->SetAsInteger(c.copies);
        form->ax_DruckExecute();
        EXPECT_EQ(printed.runs.size(), c.documents) << c.copies;
        EXPECT_FALSE(printed.runs.isEmpty() || printed.runs[0].preview);
        EXPECT_EQ(form->windowTitle(), c.copies > 1 ? QString() : QStringLiteral(" 3/3")) << c.copies;
    }
}

TEST_F(Vorlagenform, WithoutATemplateNothingPrintsAndTheUserIsTold)
{
    PrintCapture printed;
    form->Liste.clear();
    form->Sql.clear();
    EXPECT_THROW(form->ax_VorschauExecute(), EAbort);
    EXPECT_TRUE(printed.runs.isEmpty());
    ASSERT_EQ(ui->messages.size(), 1) << "said once";
    EXPECT_TRUE(ui->messages.last().text.contains("Die Druckvorlage für \"Briefe\" ist nicht zugeornet."));
    EXPECT_TRUE(form->ax_Vorschau->isEnabled()) << "the actions work again";
}

// Preview, print, PDF run and export of the template Key chosen in the combo: each says
// Message once (the start of its text), produces nothing and does not end the form as done.
void EveryRunIsRefused(Brief &form, const QString &folder, const QString &Key, const QString &Message)
{
    form.SetExportVisible(true);
    form.ed_PDF->setText(folder);
    for (QAction *action : {form.ax_Vorschau, form.ax_Druck, form.ax_PDF, form.ax_Export}) {
        const std::string what = action->objectName().toStdString();
        ScopedHeadless ui;
        PrintCapture printed;
        form.Liste.clear();
        form.cb_Auswahl->SetKey(Key);
        ASSERT_TRUE(action->isEnabled()) << what;
        action->trigger();
        EXPECT_TRUE(printed.runs.isEmpty()) << what;
        ASSERT_EQ(ui->messages.size(), 1) << what;
        EXPECT_TRUE(ui->messages[0].text.startsWith(Message)) << ui->messages[0].text.toStdString();
        EXPECT_NE(form.ModalResult(), mrOk) << what;
        EXPECT_TRUE(form.ax_Druck->isEnabled()) << what;
    }
    EXPECT_TRUE(form.PDFDateien.isEmpty());
    EXPECT_FALSE(QDirIterator(folder, QDir::Files, QDirIterator::Subdirectories).hasNext()) << "no file written";
}

// A FastReport template cannot be rendered by this program: preview, print, PDF run and
// export each say so once, produce nothing and do not end the form as done.
TEST_F(Vorlagenform, AFastReportTemplateIsRefusedInEveryRunAndNothingCountsAsDone)
{
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
               "(5,'F','BRIEFE','LISTE.LUMOFASTREPORT','Liste','J','<TfrxReport/>')");
    db.commit();
    dmDruckV().FillVorlagenCombo(*form->cb_Auswahl, QStringLiteral("Briefe"));
    EveryRunIsRefused(*form, out.path(), QStringLiteral("LISTE.LUMOFASTREPORT"),
                      QStringLiteral("Die Druckvorlage \"LISTE.LUMOFASTREPORT\" ist eine FastReport-Vorlage"));
}

// A template deleted from the registry after it was chosen: preview, print, PDF run and export
// each say so once and produce nothing (no blank page, no blank file).
TEST_F(Vorlagenform, ATemplateMissingFromTheRegistryEndsEveryRunWithOneMessage)
{
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
               "(6,'V','BRIEFE','WEG.VOR','Weg','J','Brief.txt')");
    db.commit();
    dmDruckV().FillVorlagenCombo(*form->cb_Auswahl, QStringLiteral("Briefe"));
    db.execute("DELETE FROM QJ_DRUCKV WHERE ID=6");
    db.commit();
    EveryRunIsRefused(*form, out.path(), QStringLiteral("WEG.VOR"), QStringLiteral("Vorlage Briefe\\WEG.VOR nicht gefunden."));
}

// The serial e-mail tab sends mail: print and preview are off there, also after a template
// is chosen, and back on the other tabs.
TEST_F(Vorlagenform, PrintAndPreviewAreOffOnTheSerialMailTab)
{
    dmDruckV().FillVorlagenCombo(*form->cb_Auswahl, QStringLiteral("Briefe"));
    form->pc->setTabVisible(2, true);
    form->pc->setCurrentWidget(form->pc_SerienEmail);
    form->cb_Auswahl->SetKey(QStringLiteral("BRIEF.VOR"));
    for (QAction *action : {form->ax_Druck, form->ax_Vorschau}) {
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
    }
    PrintCapture printed;
    form->ax_Druck->trigger();
    EXPECT_TRUE(printed.runs.isEmpty());
    form->pc->setCurrentWidget(form->pc_Auswahl);
    for (QAction *action : {form->ax_Druck, form->ax_Vorschau}) {
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_TRUE(action->isVisible()) << action->objectName().toStdString();
    }
}

// The variables the base answers itself; a name with a prefix goes to GetPrefixVariable with
// the parts between the first and the second dot, any other to GetPlainVariable.
class Variablen : public Td_DruckVorlage {
public:
    QStringList calls;
    void GetPrefixVariable(ReportWriter *, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override
    {
        calls << Variable + u'|' + Prefix + u'|' + Name;
        Text = QStringLiteral("P");
    }
    void GetPlainVariable(ReportWriter *, const QString &Variable, QString &Text) override
    {
        calls << Variable;
        Text = QStringLiteral("N");
    }
};

TEST_F(Vorlagenform, VariablesOfTheBaseAndTheSplitOfPrefixAndName)
{
    Variablen variablen;
    const struct {
        const char *name;
        const char *value;
        const char *call;
    } cases[] = {
        {"ProgName", "Quendel", ""},
        {"PROGNAMEVERSIONBUILD", "Quendel 5.2.2536", ""},
        {"WENN_LETZTER_DATENSATZ", "Ja", ""},
        {"WENN_NICHT_LETZTER_DATENSATZ", "Nein", ""},
        {"KIND_TABELLENANFANG", "KIND_TABELLENANFANG", ""},
        {"x.y.z", "P", "X.Y.Z|X|Y"},
        {"Kind. Name ", "P", "KIND. NAME |KIND|NAME"},
        {"Vorname", "N", "VORNAME"},
    };
    for (const auto &c : cases) {
        variablen.calls.clear();
        QString value;
        variablen.VorlageVariable(QString::fromLatin1(c.name), value);
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.name;
        EXPECT_EQ(variablen.calls.join(u','), QString::fromLatin1(c.call)) << c.name;
    }
}

// The printer is remembered for each template: choosing the template chooses it again.
TEST_F(Vorlagenform, ChoosingATemplateChoosesThePrinterItLastPrintedOn)
{
    db.execute("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
               "(4,'V','BRIEFE','KARTE.VOR','Karte','J','Brief.txt')");
    db.commit();
    const QString ini = out.filePath(QStringLiteral("orgadesk.ini"));
    auto prepare = [&](Brief &f) {
        f.PAR->DateiName = ini;
        dmDruckV().FillVorlagenCombo(*f.cb_Auswahl, QStringLiteral("Briefe"));
        for (const char *name : {"", "Buero", "Keller"})
            f.cb_Drucker->AddKey(QString::fromLatin1(name), QString::fromLatin1(name));
    };
    {
        Brief first;
        prepare(first);
        first.cb_Auswahl->SetKey(QStringLiteral("BRIEF.VOR"));
        first.cb_Drucker->SetKey(QStringLiteral("Buero"));
        first.PAR->Speichern();
    }
    Brief second;
    prepare(second);
    second.cb_Drucker->SetKey(QStringLiteral("Keller"));
    ASSERT_TRUE(second.cb_Auswahl->SelectKey(QStringLiteral("KARTE.VOR")));
    EXPECT_EQ(second.cb_Drucker->Key(), "Keller") << "nothing remembered for this template";
    ASSERT_TRUE(second.cb_Auswahl->SelectKey(QStringLiteral("BRIEF.VOR")));
    EXPECT_EQ(second.cb_Drucker->Key(), "Buero");
}

// The ids of the records to print follow the grid: its order, without its hidden rows.
TEST_F(Vorlagenform, IdsOfTheRecordsToPrintFollowTheGrid)
{
    TjqnMemTable table;
    table.AddField(QStringLiteral("KURZ"), ftString, 20);
    table.AddField(QStringLiteral("ADR_ID"), ftInteger);
    table.open();
    for (const auto &[kurz, id] : {std::pair{"Bert", 7}, std::pair{"Anna", 3}, std::pair{"Carl", 5}}) {
        table.append();
        table.field(QStringLiteral("KURZ")).setText(QString::fromLatin1(kurz));
        table.field(QStringLiteral("ADR_ID")).setInt(id);
        table.post();
    }
    FbDataSource source{static_cast<FbRowBuffer *>(&table)};
    FbGridView view;
    FbColumnDesc kurz, id;
    kurz.fieldName = QStringLiteral("KURZ");
    id.fieldName = QStringLiteral("ADR_ID");
    view.SetDataSource(&source, {kurz, id});
    view.setRowHidden(1, true);
    form->FillMidFromGridView(view, 1);
    QList<int> ids;
    for (form->mid->first(); !form->mid->eof(); form->mid->next())
        ids << form->mid->field(QStringLiteral("ID")).asInt();
    EXPECT_EQ(ids, (QList<int>{7, 5}));
}

}  // namespace
