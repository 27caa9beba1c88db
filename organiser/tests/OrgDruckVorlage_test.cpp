// The organiser's template prints (appointments, to-dos, notes) onto the captured preview: a
// list prints the given rows in their order with its title, a sheet one record with its
// memo, the note sheet its note type, and the to-do list from the list window carries the
// filters in its title.

#include "am_NotizVorlage.h"
#include "am_TerminVorlage_2012.h"
#include "am_ToDoBrowser.h"
#include "am_ToDoVorlage_2012.h"

#include "../../printing/tests/support/PrintCapture.h"
#include "../../windows/tests/forms/support/FormsTest.h"
#include "dm_OT.h"
#include "jqn_MemData.h"
#include "vz7_FontSize.h"
#include "vz7_KeyComboBox.h"

#include <QAction>
#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

const auto *const orgDruckVorlageApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Runs the print dialogs against known records and small templates whose brackets make the place
// of each field visible in the printed text.
class OrgDruck : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        // Anna's address ID serves as owner of the records, as contact of to-do 7 and as the
        // current user.
        Anna = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("anna"));
        // The remark is put together with ASCII_CHAR(13) and ASCII_CHAR(10) to get a real line
        // break into the memo.
        Sql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, BIS, ART, PRIVAT, LOCATION, BEM, ERLEDIGT) VALUES "
                           "(1, %1, 'Elternabend', '2026-05-12 19:30', '2026-05-12 21:00', 'E', 0, 'Aula', "
                           "'Erste Zeile' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Zweite Zeile', 'N')")
                .arg(Anna));
        // This appointment has neither BIS nor LOCATION, so its place must print as an empty
        // field.
        Sql(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, ART, PRIVAT, ERLEDIGT) VALUES "
                           "(2, %1, 'Sommerfest', '2026-07-04 14:00', 'E', 0, 'N')")
                .arg(Anna));
        // Both %1 are replaced by one arg call, so Anna is owner and contact. To-do 8 below has no
        // contact and is done, which lets the filters tell the two apart.
        Sql(QStringLiteral("INSERT INTO QJ_TODO (ID, BEARB_ID, KURZ, PRIO, ERLEDIGT, PRIVAT, ADR_ID) VALUES "
                           "(7, %1, 'Rechnung', 0, 'N', 0, %1)")
                .arg(Anna));
        Sql(QStringLiteral("INSERT INTO QJ_TODO (ID, BEARB_ID, KURZ, PRIO, ERLEDIGT, PRIVAT) VALUES "
                           "(8, %1, 'Ablage', 0, 'J', 0)")
                .arg(Anna));
        // The note type to which note 9 refers by ART_ID; KURZ and BEZ differ so that the sheet
        // shows which one was printed.
        Sql("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (500, 72, 'Std', 'Standardnotizen')");
        Sql(QStringLiteral("INSERT INTO QJ_NOTIZ (ID, ART_ID, KURZ, RTF, PRIVAT, BEARB_ID, ERFASST_AM, ERFASST_VON) "
                           "VALUES (9, 500, 'Schlüssel', 'Liegt im Büro', 0, %1, CURRENT_TIMESTAMP, %1)")
                .arg(Anna));
        // The block between .BEGIN and .END is repeated for each row; the title stands after it
        // and must appear once.
        Vorlage("TERMINLISTEN2", ".BEGIN=TERMIN_LISTE\r\n[&TERMIN.VON& &TERMIN.VONHHMM& &TERMIN.KURZ& &TERMIN.ORT&]\\par\r\n"
                                 ".END\r\n&TERMIN.UEBERSCHRIFT&\\par\r\n");
        // FREMD.KURZ has a prefix the appointment does not know, and it has to stay in the text as
        // it is.
        Vorlage("TERMINBLATT", "<&TERMIN.KURZ& &TERMIN.BISHHMM& &TERMIN.UEBERSCHRIFT&>\\par\r\n&TERMIN.BEM&"
                               "&FREMD.KURZ&\\par\r\n");
        Vorlage("TODOLISTEN2", ".BEGIN=TODO_LISTE\r\n[&TODO.KURZ& &TODO.ERLEDIGT&&TODO.LISTE&]\\par\r\n.END\r\n"
                               "&TODO.UEBERSCHRIFT&\\par\r\n");
        Vorlage("TODOBLATT", "<&TODO.KURZ& &TODO.UEBERSCHRIFT&>\\par\r\n");
        Vorlage("NOTIZBLATT", "<&NOTIZ.KURZ& &NOTIZ.NOTIZART_KURZ& &NOTIZ.NOTIZART_BEZ&>\\par\r\n&NOTIZ.rtf&\\par\r\n");
        // Committed so that the forms, which may read in transactions of their own, see the
        // records.
        tr().commit();
        Datenbank().SetBearbeiterID(Anna);
    }
    // Runs in the test's transaction and does not commit; SetUp commits once at the end.
    void Sql(const QString &Statement)
    {
        FbQuery query(tr());
        query.setSql(Statement);
        query.execute();
    }
    // Stores a template as two rows with the same PFAD: the 'V' row A.VOR, which the dialog
    // offers, and the 'T' row A.TXT with the content. The text goes into the statement unescaped,
    // so it must not contain an apostrophe.
    void Vorlage(const QString &Pfad, const char *Text)
    {
        // Static, so the number goes on counting over all calls and tests: the first template gets
        // 101 and 102, the next 103 and 104.
        static int id = 100;
        Sql(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                           "(%1,'V','%2','A.VOR','A','J','A.txt')")
                .arg(++id)
                .arg(Pfad));
        // Path and text are given in one arg call, which fills %2 and %3 in a single pass; a
        // percent sign with a digit in the path would otherwise be taken for a placeholder.
        Sql(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                           "(%1,'T','%2','A.TXT','A','J','%3')")
                .arg(++id)
                .arg(Pfad, QString::fromUtf8(Text)));
    }
    // The printed text of the preview of the folder's template from the dialog that Run
    // shows, blanks made single; the caption of that dialog in Caption.
    QString Vorschau(Td_DruckVorlage &Form, const std::function<bool()> &Run, QString *Caption = nullptr)
    {
        PrintCapture printed;
        // Has to be set up before Run, because Run returns only when the dialog is closed.
        WhenShown([&Form, Caption] {
            if (Caption)
                *Caption = Form.windowTitle();
            // The key is the DATEINAME that Vorlage gives to each 'V' row.
            Form.cb_Auswahl->SetKey(QStringLiteral("A.VOR"));
            Form.ax_VorschauExecute();
            // If the dialog stays open after the preview it is cancelled here, otherwise Run would
            // wait for ever.
            if (Form.isVisible())
                Form.ax_Cancel->trigger();
        });
        EXPECT_TRUE(Run());
        // On a failure the messages shown so far are printed, since they often name the reason.
        EXPECT_EQ(printed.runs.size(), 1) << Texte().toStdString();
        QStringList texte;
        if (!printed.runs.isEmpty())
            for (const auto &page : printed.runs[0].document.Pages)
                texte << page.Texts();
        // Line breaks and runs of blanks become one blank and the ends are trimmed, so the
        // expected texts do not depend on the layout.
        return texte.join(u' ').simplified();
    }
    // The messages shown so far.
    QString Texte() const
    {
        QStringList texte;
        for (const auto &m : ui->messages)
            texte << m.text;
        return texte.join(u'|');
    }
    // Makes a table with nothing but IDs in the given order: the print has to fetch all other
    // fields from the database itself.
    static void Ids(TjqnMemTable &Table, std::initializer_list<int> Ids)
    {
        Table.AddField(QStringLiteral("ID"), ftInteger);
        Table.open();
        for (int id : Ids) {
            Table.append();
            Table.field(QStringLiteral("ID")).setInt(id);
            Table.post();
        }
    }
    int Anna = 0;
};

TEST_F(OrgDruck, AppointmentListInTheGivenOrderKeepsTheCurrentRow)
{
    TjqnMemTable liste;
    // Against the order of the IDs, so that a print sorted by ID would be noticed.
    Ids(liste, {2, 1});
    // Puts the table on the row with ID 1; the check after printing expects it there again,
    // although the print has to visit both rows.
    liste.last();
    Tam_TerminVorlage_2012 &f = am_TerminVorlage_2012();
    QString caption;
    const QString text =
        Vorschau(f, [&] { return f.DruckeListe(liste, liste.recordCount(), QStringLiteral("Termin-Liste 2026")); }, &caption);
    EXPECT_EQ(caption, QStringLiteral("Drucken Termin-Liste"));
    // The blank before the first closing bracket is the one between title and the missing place.
    EXPECT_EQ(text, QStringLiteral("[04.07.2026 14:00 Sommerfest ] [12.05.2026 19:30 Elternabend Aula] Termin-Liste 2026"));
    EXPECT_EQ(liste.field(QStringLiteral("ID")).asInt(), 1);

    // One row: that row once; no rows: the block once with empty fields.
    TjqnMemTable eine;
    Ids(eine, {1});
    EXPECT_EQ(Vorschau(f, [&] { return f.DruckeListe(eine, 1, QString()); }), QStringLiteral("[12.05.2026 19:30 Elternabend Aula]"));
    TjqnMemTable keine;
    Ids(keine, {});
    EXPECT_FALSE(Vorschau(f, [&] { return f.DruckeListe(keine, 0, QString()); }).contains(QStringLiteral("Elternabend")));
}

TEST_F(OrgDruck, AppointmentSheetPrintsItsRemarkAndNoTitle)
{
    Tam_TerminVorlage_2012 &f = am_TerminVorlage_2012();
    QString caption;
    const QString text = Vorschau(f, [&] { return f.DruckeBlatt(1); }, &caption);
    EXPECT_EQ(caption, QStringLiteral("Drucken Termin-Blatt"));
    // 21:00 comes from BIS. The blank before ">" remains because a sheet has no title to put
    // there.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Elternabend 21:00 >"))) << text.toStdString();
    // The two lines of the remark are checked separately, so the way the break is printed does not
    // matter.
    EXPECT_TRUE(text.contains(QStringLiteral("Erste Zeile"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zweite Zeile"))) << text.toStdString();
    // Another prefix is not the appointment's.
    EXPECT_TRUE(text.contains(QStringLiteral("FREMD.KURZ"))) << text.toStdString();
    // An appointment deleted meanwhile prints empty fields, not the last one's nor names.
    const QString leer = Vorschau(f, [&] { return f.DruckeBlatt(99); });
    // Three empty fields leave "<", two blanks and ">", which becomes "< >" once the blanks are
    // made single.
    EXPECT_TRUE(leer.startsWith(QStringLiteral("< "))) << leer.toStdString();
    EXPECT_FALSE(leer.contains(QStringLiteral("Elternabend")) || leer.contains(QStringLiteral("TERMIN."))) << leer.toStdString();
}

TEST_F(OrgDruck, NoteSheetWithItsTypeAndContent)
{
    Tam_NotizVorlage &f = am_NotizVorlage();
    QString caption;
    const QString text = Vorschau(f, [&] { return f.DruckeBlatt(9); }, &caption);
    EXPECT_EQ(caption, QStringLiteral("Drucken Notiz-Blatt"));
    // ART_ID 500 leads to the type's short name "Std" and its description "Standardnotizen"; the
    // content follows from the field RTF, although the template writes it in small letters.
    EXPECT_EQ(text, QStringLiteral("<Schlüssel Std Standardnotizen> Liegt im Büro"));
}

TEST_F(OrgDruck, ToDoListFromTheListWindowCarriesItsFilters)
{
    Tam_ToDoBrowser &browser = am_ToDoBrowser();
    browser.show();
    ProcessPosted();
    // Both filters are taken off, so that the done to-do and the one without a contact are listed
    // too and the title has no additions.
    browser.cx_NurNichtErledigt->setChecked(false);
    browser.cb_Filter_Adr_ID->SetKeyAsInteger(0);
    browser.LoadData();
    Tam_ToDoVorlage_2012 &f = am_ToDoVorlage_2012();
    QString caption;
    // Triggering the action gives no result, so the lambda returns true itself to satisfy the
    // check in Vorschau. Both to-dos have priority 0 and appear by title.
    EXPECT_EQ(Vorschau(f, [&] { browser.ax_Druckliste->trigger(); return true; }, &caption),
              QStringLiteral("[Ablage J] [Rechnung N] ToDo-Liste"));
    EXPECT_EQ(caption, QStringLiteral("Drucken ToDo-Liste"));
    EXPECT_EQ(Vorschau(f, [&] { return f.DruckeBlatt(7); }), QStringLiteral("<Rechnung >"));

    browser.cx_NurNichtErledigt->setChecked(true);
    browser.InitBrowser();
    // Only to-do 7 has Anna as contact and is still open, so one row remains and both filters show
    // up in the title.
    browser.cb_Filter_Adr_ID->SetKeyAsInteger(Anna);
    browser.LoadData();
    EXPECT_EQ(Vorschau(f, [&] { browser.ax_Druckliste->trigger(); return true; }),
              QStringLiteral("[Rechnung N] ToDo-Liste anna Nur nicht erledigte Aufgaben"));
}

TEST_F(OrgDruck, Pictures)
{
    // Writes pictures to look at and compares nothing, so it runs only when a folder is given.
    if (qEnvironmentVariableIsEmpty("ORGA_SHOTS"))
        GTEST_SKIP() << "ORGA_SHOTS names no folder for the pictures";
    const QString folder = qEnvironmentVariable("ORGA_SHOTS");
    TjqnMemTable liste;
    Ids(liste, {1, 2});
    // Functions instead of references, because each form is freed after its picture and has to be
    // fetched anew.
    struct Form {
        QString Name;
        std::function<Td_DruckVorlage &()> Get;
        std::function<bool()> Run;
        std::function<void()> Free;
    };
    const Form formen[] = {
        {QStringLiteral("TerminListe"), [] () -> Td_DruckVorlage & { return am_TerminVorlage_2012(); },
         [&] { return am_TerminVorlage_2012().DruckeListe(liste, 2, QStringLiteral("Termine")); }, FreeAm_TerminVorlage_2012},
        {QStringLiteral("ToDoBlatt"), [] () -> Td_DruckVorlage & { return am_ToDoVorlage_2012(); },
         [] { return am_ToDoVorlage_2012().DruckeBlatt(7); }, FreeAm_ToDoVorlage_2012},
        {QStringLiteral("NotizBlatt"), [] () -> Td_DruckVorlage & { return am_NotizVorlage(); },
         [] { return am_NotizVorlage().DruckeBlatt(9); }, FreeAm_NotizVorlage},
    };
    for (const Form &f : formen)
        for (int punkte : {9, 24}) {
            Td_DruckVorlage &form = f.Get();
            WhenShown([&] {
                form.cb_Auswahl->SetKey(QStringLiteral("A.VOR"));
                // The font size is switched on only while it is applied, so that it does not
                // affect the forms that follow.
                SetvzkFontSizeEnabled(true);
                ApplyFontSizeTo(&form, punkte);
                SetvzkFontSizeEnabled(false);
                // Lets the pending layout events run first; the picture would otherwise show the
                // old arrangement.
                ProcessPosted();
                // Gives names such as TerminListe9.png and TerminListe24.png.
                form.grab().save(folder + u'/' + f.Name + QString::number(punkte) + QStringLiteral(".png"));
                form.ax_Cancel->trigger();
            });
            // The dialog is cancelled after the picture, so the result says nothing and is not
            // checked.
            f.Run();
            f.Free();
        }
}

}  // namespace
