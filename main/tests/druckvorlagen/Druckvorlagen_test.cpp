// The print templates shipped beside the program: the first start on an empty folder imports
// every template folder with a released project whose templates are all there, and the cash
// book, a to-do list and the attendance year list print from them into PDF files whose text a
// reader finds.

#include "am_DruckAnwesenheitJahresliste.h"
#include "am_ToDoVorlage_2012.h"
#include "am_kubKassenbuchVorlage.h"

#include "../../../printing/tests/support/PdfZeilen.h"
#include "../../../printing/tests/support/PrintCapture.h"
#include "BundeslandAbfrage.h"
#include "Clocks.h"
#include "FbQuery.h"
#include "MainForm.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "dm_Datenbank.h"
#include "dm_DruckV.h"
#include "dm_OT.h"
#include "jqn_MemData.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_params.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const auto *const druckvorlagenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Every folder the program prints from, as the registry keys it, and the letterhead folder.
const QStringList DruckOrdner{QStringLiteral("KUB_UMSÄTZE"),   QStringLiteral("KUB_BELEGEA"),
                              QStringLiteral("KUB_KATEGORIEN"), QStringLiteral("TERMINBLATT"),
                              QStringLiteral("TERMINLISTEN2"),  QStringLiteral("TODOBLATT"),
                              QStringLiteral("TODOLISTEN2"),    QStringLiteral("NOTIZBLATT"),
                              QStringLiteral("PLANER"),         QStringLiteral("PLANER_JAHRESLISTE")};

struct VorlagenRegion : BundeslandAbfrage {
    TLand Frage() override { return TLand::NW; }
};

// A program file in an empty temporary folder (its client library beside it, so the connection
// file of the first start names no server), the user's home in the same folder. The templates
// come from the folder beside the test program, where the build puts them beside the program.
class ShippedTemplates : public ::testing::Test {
protected:
    ShippedTemplates()
        : home("HOME", QFile::encodeName(root.filePath(QStringLiteral("home")))),
          config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("home/.config"))))
    {
        QDir(root.path()).mkpath(QStringLiteral("prog"));
        const QString program = root.filePath(QStringLiteral("prog/Orgadesk"));
        QFile(program).open(QIODevice::WriteOnly);
        QFile(root.filePath(QStringLiteral("prog/libfbclient.so.2"))).open(QIODevice::WriteOnly);
        SetProgramArguments({program});
        Datenbank().ProgrammDatei = program;
        BundeslandAbfrage::exchange(std::make_unique<VorlagenRegion>());
        setMainForm(&Main);
    }
    ~ShippedTemplates() override
    {
        setMainForm(nullptr);
        SingleInstances::releaseAll();
        BundeslandAbfrage::exchange(nullptr);
        SetProgramArguments({});
        Clocks::setWorkingDate(TDateTime());
    }

    FbTransaction &tr() { return Datenbank().trMandant; }
    QString Text(const QString &Sql)
    {
        FbQuery query(tr());
        query.setSql(Sql);
        query.execute();
        return query.eof() ? QString() : query.field(0).asText();
    }
    void Exec(const QString &Sql)
    {
        FbQuery query(tr());
        query.setSql(Sql);
        query.execute();
    }
    // The report that Run shows in the preview written to a PDF file, and the PDF's lines as
    // a reader finds them.
    QStringList GedrucktePdfZeilen(const std::function<void()> &Run)
    {
        PrintCapture printed;
        Run();
        EXPECT_EQ(printed.runs.size(), 1) << Meldungen().toStdString();
        if (printed.runs.isEmpty())
            return {};
        const QString pdf = root.filePath(QStringLiteral("druck%1.pdf").arg(++pdfs));
        printed.runs[0].document.WritePdf(pdf);
        return ::PdfZeilen(pdf);
    }
    QString Meldungen()
    {
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        return texte.join(u'|');
    }

    QTemporaryDir root;
    ScopedEnvironment home;
    ScopedEnvironment config;
    ScopedHeadless ui;
    ScopedProgramExit exit;
    QWidget Main;
    int pdfs = 0;
};

// The first start imports the tree: every folder has one released project, every template a
// project names is in its folder or the letterhead folder. The cash book's "Druckvorlagen
// importieren" finds the same tree and brings a deleted template back.
TEST_F(ShippedTemplates, TheFirstStartImportsEveryFolderWithItsProject)
{
    ASSERT_TRUE(Datenbank().OpenMandant(3)) << Meldungen().toStdString();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM QJ_DRUCKV WHERE PFAD='BRIEFPAPIER' AND ART='T'"), "1");
    for (const QString &ordner : DruckOrdner) {
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT INHALT FROM QJ_DRUCKV WHERE PFAD=:PFAD AND ART='V' AND FREIGEGEBEN='J'"));
        query.param(QStringLiteral("PFAD")).setText(ordner);
        query.execute();
        ASSERT_FALSE(query.eof()) << ordner.toStdString();
        const QStringList namen = query.field(QStringLiteral("INHALT")).asText().split(u'\n', Qt::SkipEmptyParts);
        query.next();
        EXPECT_TRUE(query.eof()) << "one project in " << ordner.toStdString();
        EXPECT_GE(namen.size(), 2) << ordner.toStdString();
        for (const QString &name : namen) {
            FbQuery vorlage(tr());
            vorlage.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_DRUCKV WHERE ART='T' AND DATEINAME=:NAME AND "
                                          "PFAD IN (:PFAD, 'BRIEFPAPIER')"));
            vorlage.param(QStringLiteral("NAME")).setText(name.trimmed().toUpper());
            vorlage.param(QStringLiteral("PFAD")).setText(ordner);
            vorlage.execute();
            EXPECT_EQ(vorlage.field(0).asInt(), 1) << ordner.toStdString() << ": " << name.toStdString();
        }
    }
    // The organiser's and the planner's folders are template folders of their own, scanned in
    // their order after the letters' folders.
    EXPECT_LT(Text("SELECT MIN(ID) FROM QJ_DRUCKV WHERE PFAD='TERMINBLATT'").toInt(),
              Text("SELECT MIN(ID) FROM QJ_DRUCKV WHERE PFAD='NOTIZBLATT'").toInt());
    Exec(QStringLiteral("DELETE FROM QJ_DRUCKV WHERE PFAD='TODOLISTEN2' AND ART='T'"));
    tr().commit();
    dmDruckV().ImportDruckvorlagen();
    EXPECT_EQ(Text("SELECT BEZDATEI FROM QJ_DRUCKV WHERE PFAD='TODOLISTEN2' AND ART='T'"), "ToDoListe");
}

// The cash book of March with its opening balance, the rows with income, expense and the
// running balance, and the sums; a to-do list with its rows; the year list of a staff member
// with the codes of March, its legend and the holiday calculation.
TEST_F(ShippedTemplates, CashBookToDoListAndYearListPrintToPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(Datenbank().OpenMandant(3)) << Meldungen().toStdString();
    Clocks::setWorkingDate(TDateTime::encodeDate(2025, 5, 6));
    FbQuery query(tr());
    const int anna = dmOT().NeueAdresse(query, QStringLiteral("M"), QStringLiteral("Anna Berg"));
    Datenbank().SetBearbeiterID(dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("kasse")));
    Exec(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (7, 'Handkasse', 'K')"));
    const char *const eintraege[][4] = {{"2025-02-27", "Vortrag", "", "250"},
                                        {"2025-03-04", "Briefmarken", "B-1", "-12.5"},
                                        {"2025-03-12", "Spende Sommerfest", "B-2", "80"},
                                        {"2025-03-20", "Bastelmaterial", "B-3", "-42.3"}};
    int id = 0;
    for (const auto &e : eintraege)
        Exec(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, DATUM, KURZ, BELEG, BETRAG) VALUES (%1, 7, '%2', "
                            "'%3', '%4', %5)")
                 .arg(++id)
                 .arg(QLatin1String(e[0]), QLatin1String(e[1]), QLatin1String(e[2]), QLatin1String(e[3])));
    Exec(QStringLiteral("INSERT INTO QJ_TODO (ID, BEARB_ID, KURZ, ERLEDIGT, PRIVAT, ANGELEGT_AM) VALUES "
                        "(1, %1, 'Rechnung Malerbetrieb pruefen', 'N', 0, '2025-04-01 09:00')")
             .arg(anna));
    Exec(QStringLiteral("INSERT INTO QJ_TODO (ID, BEARB_ID, KURZ, ERLEDIGT, PRIVAT, ANGELEGT_AM, ERLEDIGT_AM) VALUES "
                        "(2, %1, 'Dienstplan Mai aushaengen', 'J', 0, '2025-04-02 10:00', '2025-04-28 16:00')")
             .arg(anna));
    if (Text("SELECT COUNT(*) FROM QJ_KALSTA WHERE STATUS='U' AND ART='M'") == "0")
        Exec("INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, FARBE, AUSWERTEN) VALUES (GEN_ID(QJ_KALSTA, 1), 'U', "
             "'M', 'Urlaub', 255, 'J')");
    for (int tag : {3, 4, 5})
        Exec(QStringLiteral("INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (GEN_ID(QJ_PLANER, 1), "
                            "'2025-03-0%1', (SELECT MIN(ID) FROM QJ_KALSTA WHERE STATUS='U' AND ART='M'), %2, 'M')")
                 .arg(tag)
                 .arg(anna));
    Exec(QStringLiteral("INSERT INTO QJ_MITURLAUB (ID, MIT_ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO) VALUES "
                        "(GEN_ID(QJ_MITURLAUB, 1), %1, '2025', 30, 2, 0)")
             .arg(anna));
    tr().commit();

    Tam_kubKassenbuchVorlage &kasse = am_kubKassenbuchVorlage();
    kasse.VorbereitenZeitraum(7, QString(), 0, 0, TDateTime::encodeDate(2025, 3, 1), TDateTime::encodeDate(2025, 3, 31));
    const QStringList kassenbuch = GedrucktePdfZeilen([&kasse] {
        kasse.Pfad = QStringLiteral("KuB_Umsätze");
        kasse.Liste = QStringLiteral("Kassenbuch.vor");
        kasse.ax_VorschauExecute();
    });
    const QString k = kassenbuch.join(u'\n');
    for (const char *zeile : {"Kassenbuch Handkasse", "01.03.2025 - 31.03.2025", "Datum Beleg Text Einnahme Ausgabe Bestand",
                              "Anfangsbestand 250,00", "04.03.2025 B-1 Briefmarken 12,50 237,50",
                              "12.03.2025 B-2 Spende Sommerfest 80,00 317,50", "20.03.2025 B-3 Bastelmaterial 42,30 275,20",
                              "Summen und Endbestand 80,00 54,80 275,20"})
        EXPECT_TRUE(k.contains(QString::fromUtf8(zeile))) << zeile << "\n" << k.toStdString();
    EXPECT_FALSE(k.contains(u'&')) << k.toStdString();

    TjqnMemTable liste;
    liste.AddField(QStringLiteral("ID"), ftInteger);
    liste.open();
    for (int todo : {1, 2}) {
        liste.append();
        liste.field(QStringLiteral("ID")).setInt(todo);
        liste.post();
    }
    Tam_ToDoVorlage_2012 &todos = am_ToDoVorlage_2012();
    const QStringList todoListe = GedrucktePdfZeilen([&] {
        QTimer::singleShot(0, [&todos] {
            todos.cb_Auswahl->SetKey(QStringLiteral("TODOLISTE.VOR"));
            todos.ax_VorschauExecute();
            if (todos.isVisible())
                todos.ax_Cancel->trigger();
        });
        todos.DruckeListe(liste, 2, QStringLiteral("Offene und erledigte Aufgaben"));
    });
    const QString t = todoListe.join(u'\n');
    for (const char *text : {"ToDo-Liste", "Offene und erledigte Aufgaben", "Aufgabe Angelegt am Erledigt Erledigt am",
                             "Rechnung Malerbetrieb pruefen 01.04.2025", "Dienstplan Mai aushaengen 02.04.2025"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(text))) << text << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(u'&')) << t.toStdString();

    Tam_DruckAnwesenheitJahresliste &jahr = am_DruckAnwesenheitJahresliste();
    jahr.Vorbereiten(tr(), anna, QStringLiteral("M"), TDateTime::encodeDate(2025, 1, 1), false);
    const QStringList jahresliste = GedrucktePdfZeilen([&jahr] {
        jahr.Liste = QStringLiteral("Jahresliste.vor");
        jahr.ax_VorschauExecute();
    });
    const QString j = jahresliste.join(u'\n');
    for (const char *zeile : {"Anwesenheit Anna Berg im Jahr 2025", "03/2025 U U U", "Legende", "3 Tage wurden ausgewertet.",
                              "Urlaubsberechnung", "30 Tage Urlaubsanspruch 2025", "+ 2 Tage alter Urlaub",
                              "= 3 Tage Urlaub genommen/geplant", "= 29 Tage Resturlaub"})
        EXPECT_TRUE(j.contains(QString::fromUtf8(zeile))) << zeile << "\n" << j.toStdString();
    EXPECT_FALSE(j.contains(u'&') || j.contains(QStringLiteral("KITA."))) << j.toStdString();
}

}  // namespace
