// The print templates shipped beside the program: the first start on an empty folder imports
// every template folder with a released project whose templates are all there, and the cash
// book, a to-do list and the attendance year list print from them into PDF files whose text a
// reader finds.

#include "am_DruckAnwesenheitJahresliste.h"
#include "am_NotizVorlage.h"
#include "am_TerminVorlage_2012.h"
#include "am_ToDoVorlage_2012.h"
#include "am_kubAnfang.h"
#include "am_kubEABelegVorlage.h"
#include "am_kubKassenbuchVorlage.h"
#include "am_kubKategorienVorlage.h"
#include "aw_DruckV.h"

#include "../../../printing/tests/support/PdfZeilen.h"
#include "../../../printing/tests/support/PrintCapture.h"
#include "BundeslandAbfrage.h"
#include "Clocks.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "MissingComponent.h"
#include "ML_ComCtrls.h"
#include "MainForm.h"
#include "ScopedEnvironment.h"
#include "ScopedHeadless.h"
#include "ScopedProgramExit.h"
#include "SingleInstances.h"
#include "TestApplication.h"
#include "dm_Datenbank.h"
#include "dm_DruckV.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "jqn_MemData.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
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

// The user's home of the whole test program, as the program keeps the path of its ini file
// there for the life of the process.
QString VorlagenHome()
{
    static QTemporaryDir home;
    return home.path();
}

struct VorlagenRegion : BundeslandAbfrage {
    TLand Frage() override { return TLand::NW; }
};

// A program file in an empty temporary folder (its client library beside it, so the connection
// file of the first start names no server), the user's home in a temporary folder. The templates
// come from the folder beside the test program, where the build puts them beside the program.
class ShippedTemplates : public ::testing::Test {
protected:
    ShippedTemplates()
        : home("HOME", QFile::encodeName(VorlagenHome())),
          config("XDG_CONFIG_HOME", QFile::encodeName(VorlagenHome() + QStringLiteral("/.config")))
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
        BerechneAktZeitraeume();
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
    // The preview of the template Key in the print dialog that Run opens.
    static void Vorschau(Td_DruckVorlage &Form, const QString &Key, const std::function<void()> &Run)
    {
        QTimer::singleShot(0, [&Form, Key] {
            Form.cb_Auswahl->SetKey(Key);
            Form.ax_VorschauExecute();
            if (Form.isVisible())
                Form.ax_Cancel->trigger();
        });
        Run();
    }
    // The rows of a list window: one field ID with these values, in this order.
    static void Ids(TjqnMemTable &Liste, std::initializer_list<int> Werte)
    {
        Liste.AddField(QStringLiteral("ID"), ftInteger);
        Liste.open();
        for (int id : Werte) {
            Liste.append();
            Liste.field(QStringLiteral("ID")).setInt(id);
            Liste.post();
        }
    }
    QString Meldungen()
    {
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        return texte.join(u'|');
    }

    // The rows the prints show, in the database of a first start: a staff member with three
    // holiday days in March and her entitlement, a cash book with an entry before March and
    // three in it, a category, two to-dos, an appointment and a note.
    void Beispieldaten()
    {
        ASSERT_TRUE(Datenbank().OpenMandant(3)) << Meldungen().toStdString();
        Clocks::setWorkingDate(TDateTime::encodeDate(2025, 5, 6));
        BerechneAktZeitraeume();
        FbQuery query(tr());
        anna = dmOT().NeueAdresse(query, QStringLiteral("M"), QStringLiteral("Anna Berg"));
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
        Exec(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (4, 'Porto', 'Briefe und Pakete', %1)")
                 .arg(Datenbank().BearbeiterID()));
        Exec(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, BIS, ART, PRIVAT, LOCATION, BEM, ERLEDIGT) "
                            "VALUES (1, %1, 'Elternabend', '2025-05-12 19:30', '2025-05-12 21:00', 'E', 0, 'Aula', "
                            "'Bitte Stühle stellen', 'N')")
                 .arg(anna));
        Exec("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (9500, 72, 'Std', 'Standardnotizen')");
        Exec(QStringLiteral("INSERT INTO QJ_NOTIZ (ID, ART_ID, KURZ, RTF, PRIVAT, BEARB_ID, ERFASST_AM, ERFASST_VON) VALUES "
                            "(9, 9500, 'Schlüssel', 'Liegt im Büro', 0, %1, '2025-04-03 08:00', %1)")
                 .arg(anna));
        tr().commit();
        // The settings cache with the note type, as a program started on these rows has it.
        dmFast().LoadAll();
    }

    int anna = 0;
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
        EXPECT_FALSE(namen.isEmpty()) << ordner.toStdString();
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
    // The others are protected since the first start: one template comes back, and the page says so.
    Tam_kubAnfang &anfang = am_kubAnfang();
    ui->messages.clear();
    anfang.AktionAusfuehren(anfang.Eintrag(QStringLiteral("Druckvorlagen importieren"))->Identifier.toInt());
    EXPECT_EQ(Text("SELECT BEZDATEI FROM QJ_DRUCKV WHERE PFAD='TODOLISTEN2' AND ART='T'"), "ToDoListe");
    EXPECT_EQ(Meldungen(), QStringLiteral("1 Druckvorlagen importiert."));
}

// The cash book of March with its opening balance, the rows with income, expense and the
// running balance, and the sums; a to-do list with its rows; the year list of a staff member
// with the codes of March, its legend and the holiday calculation.
TEST_F(ShippedTemplates, CashBookToDoListAndYearListPrintToPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        SKIP_WITHOUT_COMPONENT() << "pdftotext (poppler-utils) is not installed";
    ASSERT_NO_FATAL_FAILURE(Beispieldaten());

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
    Ids(liste, {1, 2});
    Tam_ToDoVorlage_2012 &todos = am_ToDoVorlage_2012();
    const QStringList todoListe = GedrucktePdfZeilen([&] {
        Vorschau(todos, QStringLiteral("TODOLISTE.VOR"),
                 [&] { todos.DruckeListe(liste, 2, QStringLiteral("Offene und erledigte Aufgaben")); });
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

// The other projects print their records with every placeholder answered: the receipt, the
// category list, the appointment sheet and list, the to-do sheet, the note sheet and the
// attendance month list.
TEST_F(ShippedTemplates, EveryOtherProjectPrintsItsRecords)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        SKIP_WITHOUT_COMPONENT() << "pdftotext (poppler-utils) is not installed";
    ASSERT_NO_FATAL_FAILURE(Beispieldaten());
    Tam_kubEABelegVorlage &beleg = am_kubEABelegVorlage();
    Tam_kubKategorienVorlage &kategorien = am_kubKategorienVorlage();
    Tam_TerminVorlage_2012 &termine = am_TerminVorlage_2012();
    Tam_ToDoVorlage_2012 &todos = am_ToDoVorlage_2012();
    Tam_NotizVorlage &notizen = am_NotizVorlage();
    Tam_plnDruckV &monat = am_plnDruckV();
    TjqnMemTable ids;
    Ids(ids, {1});
    TjqnMemTable kategorie;
    Ids(kategorie, {4});
    FbDataSet personen(tr());
    personen.setSelectSql(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY KURZ"));
    personen.open();

    const struct {
        const char *name;
        std::function<void()> drucke;
        QStringList texte;
    } drucke[] = {
        {"Beleg",
         [&] {
             beleg.Vorbereiten(2);
             beleg.Pfad = QStringLiteral("KuB_BelegEA");
             beleg.Liste = QStringLiteral("Beleg.vor");
             beleg.ax_VorschauExecute();
         },
         {"Kassenbeleg", "Beleg-Nr.: B-1", "Datum: 04.03.2025", "Konto: Handkasse", "Text: Briefmarken",
          "Ausgabe: 12,50 EUR", "Datum, Unterschrift"}},
        {"Kategorien",
         [&] {
             kategorien.Vorbereiten(kategorie, QStringLiteral("Kategorien und Budget"));
             kategorien.Pfad = QStringLiteral("KuB_Kategorien");
             kategorien.Liste = QStringLiteral("Kategorien.vor");
             kategorien.ax_VorschauExecute();
         },
         {"Kategorien und Budget", "Kategorie Bezeichnung Budget 2025 Budget 2026", "Porto Briefe und Pakete 0,00 0,00"}},
        {"Termin", [&] { Vorschau(termine, QStringLiteral("TERMIN.VOR"), [&] { termine.DruckeBlatt(1); }); },
         {"Elternabend", "Beginn: 12.05.2025 19:30", "Ende: 12.05.2025 21:00", "Ort: Aula", "Bitte Stühle stellen"}},
        {"Terminliste",
         [&] {
             Vorschau(termine, QStringLiteral("TERMINLISTE.VOR"),
                      [&] { termine.DruckeListe(ids, 1, QStringLiteral("Mai 2025")); });
         },
         {"Termine", "Mai 2025", "Datum von bis Termin Ort", "12.05.2025 19:30 21:00 Elternabend Aula"}},
        {"ToDo", [&] { Vorschau(todos, QStringLiteral("TODO.VOR"), [&] { todos.DruckeBlatt(2); }); },
         {"Dienstplan Mai aushaengen", "Angelegt am: 02.04.2025", "Erledigt: J", "Erledigt am: 28.04.2025"}},
        {"Notiz", [&] { Vorschau(notizen, QStringLiteral("NOTIZ.VOR"), [&] { notizen.DruckeBlatt(9); }); },
         {"Schlüssel", "Notizart: Standardnotizen", "Erfasst am: 03.04.2025", "Liegt im Büro"}},
        {"Monatsliste",
         [&] {
             monat.Vorbereiten(tr(), personen, TDateTime::encodeDate(2025, 3, 14), QStringLiteral("Alle Mitarbeiter"),
                               QStringLiteral("ID"), QStringLiteral("KURZ"), QStringLiteral("M"), 0);
             monat.Liste = QStringLiteral("Monatsliste.vor");
             monat.ax_VorschauExecute();
         },
         {"Anwesenheit 03/2025", "Alle Mitarbeiter - alle Einrichtungen", "Anna Berg U U U", "Legende"}},
    };
    for (const auto &druck : drucke) {
        const QString text = GedrucktePdfZeilen(druck.drucke).join(u'\n');
        for (const QString &erwartet : druck.texte)
            EXPECT_TRUE(text.contains(erwartet)) << druck.name << ": " << erwartet.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(u'&')) << druck.name << "\n" << text.toStdString();
        for (const char *prefix : {"KUBEA.", "KUBKONTO.", "KUBKAT.", "KUBKST.", "BUDGET.", "TERMIN.", "TODO.", "NOTIZ.",
                                   "PLANER.", "KITA.", "STAMM."})
            EXPECT_FALSE(text.contains(QString::fromLatin1(prefix))) << druck.name << "\n" << text.toStdString();
    }
}

}  // namespace
