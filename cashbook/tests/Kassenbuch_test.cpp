// The cash-book window's statement for each filter, its bulk deletes next to a closing date,
// the entry dialog's checks in their order, receipt numbers on saving and copying, and the
// archive name of an imported file; offscreen on the program's database.

#include "am_KUBImportUmsaetze.h"
#include "am_kubKassenbuch_2012.h"
#include "am_kubKassenbuchEingabe.h"

#include "support/KassenbuchFensterTest.h"
#include "am_FrageSelect.h"
#include "am_frZeitraum.h"
#include "dcxStyle.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "dm_KUB.h"
#include "dm_OT.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "TRadioGroup.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"

#include <QAction>
#include <QDate>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Binding the result to a constant makes the registration run during static initialisation, before
// any test starts. GoogleTest takes ownership of the environment, so nothing here deletes it.
const auto *const kassenbuchApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TDateTime D(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

// GoogleTest builds a new fixture object for each test, while Fuellen runs only for the first one
// in the program; the ids therefore live in static members, where later tests still find them. The
// tests share these rows, so a row added to Fuellen changes the expected lists, sums and counts
// below.
class Kassenbuch : public KassenbuchFensterTest {
protected:
    QString Name() const override { return QStringLiteral("Kassenbuch"); }
    // The rows sit on the edges the tests ask about: 100 and -100 lie exactly on the amount limit,
    // 100.01 just beyond it, and one entry carries the closing date itself. The entry in Bank
    // shows whether a statement or a delete stays within its account.
    void Fuellen() override
    {
        Kasse = Zeile("QJ_KUB", "KURZ, ART, KABSCHLUSS", "'Kasse', 'K', '2024-02-15'");
        Bank = Zeile("QJ_KUB", "KURZ, ART", "'Bank', 'B'");
        Porto = Zeile("QJ_KUBKAT", "KURZ, BEZ, ERFASSTVON", QStringLiteral("'Porto', 'Briefe', %1").arg(Benutzer));
        Eintrag(Kasse, "Hundert", "100", "2024-03-01", Porto);
        Eintrag(Kasse, "MinusHundert", "-100", "2024-03-02");
        Eintrag(Kasse, "Knapp", "100.01", "2024-03-03", Porto);
        Eintrag(Kasse, "Gross \"Ausgabe\"", "-150", "2024-03-04");
        Eintrag(Kasse, "Ignoriert", "5", "2024-03-05", 0, 1);
        Geschlossen = Eintrag(Kasse, "Geschlossen", "7", "2024-02-15");
        Eintrag(Bank, "Andere", "9", "2024-03-01");
        tr().commit();
        // Mode 2 with format 1 is what the entry dialog's test relies on for receipt numbers such
        // as "2024 03 0001".
        dmPAR().SetString(QStringLiteral("KUB_BELEGNUMMERN_MODUS"), QStringLiteral("2"));
        dmPAR().SetString(QStringLiteral("KUB_BELEGNUMMERN_FORMAT"), QStringLiteral("1"));
    }
    // A row of Table with its id drawn from the table's generator, as the program draws them.
    int Zeile(const char *Table, const char *Columns, const QString &Values)
    {
        const QString table = QLatin1String(Table);
        const int id = Datenbank().GenID(table);
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3, %4)")
                         .arg(table, QLatin1String(Columns), QString::number(id), Values));
        query.execute();
        return id;
    }
    // Inserts one entry through parameters, so a short text with quotes needs no escaping. Each
    // entry gets the receipt 'B-1', in both accounts, which gives the delete by receipt something
    // to find beyond the current row.
    int Eintrag(int Kub, const char *Kurz, const char *Betrag, const char *Datum, int Kat = 0, int Ign = 0)
    {
        const int id = Datenbank().GenID(QStringLiteral("QJ_KUBEA"));
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM, KAT_ID, IGNORIEREN, BELEG) "
                                    "VALUES (:ID, :KUB, :KURZ, :BETRAG, :DATUM, :KAT, :IGN, 'B-1')"));
        query.param(QStringLiteral("ID")).setInt(id);
        query.param(QStringLiteral("KUB")).setInt(Kub);
        query.param(QStringLiteral("KURZ")).setText(QString::fromUtf8(Kurz));
        query.param(QStringLiteral("BETRAG")).setCurrency(Currency::fromDouble(QByteArray(Betrag).toDouble()));
        const QDate datum = QDate::fromString(QString::fromLatin1(Datum), Qt::ISODate);
        query.param(QStringLiteral("DATUM")).setDate(D(datum.year(), datum.month(), datum.day()));
        // Kat 0 means no category and is stored as NULL, not as a reference to a row 0.
        if (Kat)
            query.param(QStringLiteral("KAT")).setInt(Kat);
        else
            query.param(QStringLiteral("KAT")).setNull();
        query.param(QStringLiteral("IGN")).setInt(Ign);
        query.execute();
        return id;
    }
    // Runs the window's own statement without the window and returns the short texts in the order
    // the database delivers them, so a comparison checks the sorting as well as the selection.
    // Statement and parameters must come from the same filter, and the text is set before the
    // parameters are filled.
    QStringList Liste(const TKassenbuchFilter &F)
    {
        // A transaction of its own, apart from tr(), which sees the fixture's rows because they
        // were committed.
        FbTransaction lesen(Datenbank().dbMandant.Connection());
        FbQuery query(lesen);
        SetSQL(query, KassenbuchSQL(F));
        KassenbuchParameter(query, F);
        QStringList kurz;
        for (query.execute(); !query.eof(); query.next())
            kurz << query.field(QStringLiteral("KURZ")).asText();
        return kurz;
    }
    // The filters as a first opening shows them, whatever an earlier run left remembered.
    static void ErsteOeffnung(Tam_kubKassenbuch_2012 &W)
    {
        // Key 0 selects no category, so entries with and without one are listed.
        W.cb_FilterKat->SetKeyAsInteger(0);
        W.cb_FilterKst->SetKeyAsInteger(0);
        W.cb_OrderBy->SetKeyAsInteger(0);
        for (QCheckBox *c : {W.cx_FilterOhne, W.cx_Filter_Einnahmen, W.cx_Filter_Ausgaben, W.cx_Filter_NurBetraegeUeber})
            c->setChecked(false);
        W.ed_BetragUeber->clear();
        // Index 2 leaves the ignored entries out, index 0 lists them among the others; the income
        // footer reads 207,01 with the one and 212,01 with the other.
        W.gb_Filter_NurIgnorierteEA->SetItemIndex(2);
    }
    // Drawn from the generators once, the same in every copy.
    static inline int Kasse = 0, Bank = 0, Porto = 0, Geschlossen = 0;
};

TEST_F(Kassenbuch, FilterStatementTable)
{
    // Each case starts from the account Kasse in ascending date order and changes only what it is
    // about. Geschlossen of 15 February therefore leads the lists in which no other order is set.
    const auto f = [this](auto Change) {
        TKassenbuchFilter filter;
        filter.KubID = Kasse;
        filter.OrderBy = 1;
        Change(filter);
        return filter;
    };
    struct Fall {
        const char *Name;
        TKassenbuchFilter Filter;
        QStringList Erwartet;
    };
    // The limits are strict for amounts and inclusive for dates: 100 and -100 drop out at a limit
    // of 100, while the period from 2 to 3 March keeps both days. The default search matches the
    // beginning, so "HUN" finds Hundert but not MinusHundert; mode 0 also matches inside the text,
    // and both ignore case. Income and expense together select nothing, since no amount is both.
    const QList<Fall> faelle = {
        {"without ignored", f([](auto &) {}), {"Geschlossen", "Hundert", "MinusHundert", "Knapp", "Gross \"Ausgabe\""}},
        {"only ignored", f([](auto &x) { x.Ignorierte = 1; }), {"Ignoriert"}},
        {"amounts outside -100..100", f([](auto &x) {
             x.NurBetraegeUeber = true;
             x.BetragUeber = Currency(100);
         }),
         {"Knapp", "Gross \"Ausgabe\""}},
        {"income and expense", f([](auto &x) { x.NurEinnahmen = x.NurAusgaben = true; }), {}},
        {"expense", f([](auto &x) { x.NurAusgaben = true; }), {"MinusHundert", "Gross \"Ausgabe\""}},
        {"search with a quote", f([](auto &x) {
             x.SuchText = QStringLiteral("\"AUSG");
             x.SuchModus = 0;
         }),
         {"Gross \"Ausgabe\""}},
        {"search starting", f([](auto &x) { x.SuchText = QStringLiteral("HUN"); }), {"Hundert"}},
        {"search longer than the columns", f([](auto &x) { x.SuchText = QString(300, u'A'); }), {}},
        {"search with a literal's trick", f([](auto &x) { x.SuchText = QStringLiteral("X' OR '1'='1"); }), {}},
        {"category", f([this](auto &x) { x.KatID = Porto; }), {"Hundert", "Knapp"}},
        {"without category", f([](auto &x) { x.NurOhneZuordnung = true; }),
         {"Geschlossen", "Hundert", "MinusHundert", "Knapp", "Gross \"Ausgabe\""}},
        {"period", f([](auto &x) { x.Zeitraum = SQLDateBetween(QStringLiteral("DATUM"), D(2024, 3, 2), D(2024, 3, 3)); }),
         {"MinusHundert", "Knapp"}},
        {"greatest income first", f([](auto &x) { x.OrderBy = 3; }),
         {"Knapp", "Hundert", "Geschlossen", "MinusHundert", "Gross \"Ausgabe\""}},
        {"greatest expense first", f([](auto &x) { x.OrderBy = 2; }),
         {"Gross \"Ausgabe\"", "MinusHundert", "Geschlossen", "Hundert", "Knapp"}},
    };
    for (const Fall &fall : faelle)
        EXPECT_EQ(Liste(fall.Filter), fall.Erwartet) << fall.Name;
}

// "seit Stichtag" and "mit diesem Beleg" remove the open entries of the account only.
TEST_F(Kassenbuch, BulkDeletesLeaveClosedEntries)
{
    Tam_kubKassenbuch_2012 &w = am_kubKassenbuch_2012();
    // The remembered filters are loaded by a posted event. It has to be delivered before
    // ErsteOeffnung, or it would overwrite the reset values later.
    QCoreApplication::sendPostedEvents();
    ErsteOeffnung(w);
    w.frZeitraum->SetZeitraum(zr_Ohne, D(2024, 3, 1));
    w.SetKassenbuch(Kasse);
    // With the ignored entries shown, all six entries of Kasse are in the list.
    w.gb_Filter_NurIgnorierteEA->SetItemIndex(0);
    w.cb_OrderBy->SetKeyAsInteger(1);
    w.Refresh();
    // The current row supplies the date for the first delete and the receipt for the second.
    // Starting from 15 February puts the whole account in range, so only the closing date can keep
    // Geschlossen.
    ASSERT_TRUE(LocateID(&w.dt, Geschlossen));
    // The answer is arranged before the action, because the question is asked while the action is
    // still running.
    WhenShown([] { am_FrageSelect()->ax_OK->trigger(); });
    w.ax_DelSeitStichtagExecute();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBEA WHERE KUB_ID=%1").arg(Kasse)).toInt(), 1)
        << "the closed entry stays";
    // The entry in Bank is dated 1 March, so it would fall to a delete that went by date alone.
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBEA WHERE KUB_ID=%1").arg(Bank)).toInt(), 1);
    // The list has changed, so the row is looked up again. Its receipt 'B-1' is also that of the
    // entry in Bank; both must survive, which makes two rows in the whole table.
    ASSERT_TRUE(LocateID(&w.dt, Geschlossen));
    WhenShown([] { am_FrageSelect()->ax_OK->trigger(); });
    w.ax_DelBelegExecute();
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBEA").toInt(), 2);
    FreeAm_kubKassenbuch_2012();
}

// The list's footer sums income and expense and counts the entries; ignored entries are silver
// and closed ones sky blue; the amount filter reloads as the user types, and the filters are
// there again when the window opens anew.
TEST_F(Kassenbuch, ListFooterColoursAndRememberedFilters)
{
    // A pointer and not a reference, because the window is freed and created again further down;
    // the lambdas capture it by reference and follow the change.
    Tam_kubKassenbuch_2012 *w = &am_kubKassenbuch_2012();
    QCoreApplication::sendPostedEvents();  // the remembered values are loaded after creation
    w->frZeitraum->SetZeitraum(zr_Ohne, D(2024, 3, 1));
    ErsteOeffnung(*w);
    w->SetKassenbuch(Kasse);
    w->Refresh();
    const auto spalte = [&](const char *Feld) { return w->ColumnIndexOfField(QLatin1String(Feld)); };
    // 100 + 100.01 + 7 = 207.01 for income; the expenses 100 and 150 are summed without their
    // sign. The count stands under the date column.
    EXPECT_EQ(w->gv->FooterText(spalte("EINNAHME")), "207,01");
    EXPECT_EQ(w->gv->FooterText(spalte("AUSGABE")), "250,00");
    EXPECT_EQ(w->gv->FooterText(spalte("DATUM")), "5");

    w->gb_Filter_NurIgnorierteEA->SetItemIndex(0);
    // Finds the row through the dataset: recNo counts from 1, the style callback from 0. An entry
    // that is not in the list yields a null pointer, so the comparison fails instead of asking for
    // the style of row -1.
    const auto stil = [&](int Id) -> const FbCellStyle * {
        const int zeile = w->dt.isOpen() && LocateID(&w->dt, Id) ? w->dt.recNo() - 1 : -1;
        return zeile < 0 ? nullptr : w->gv->OnGetContentStyle(zeile, 0);
    };
    const int ignoriert = Committed("SELECT ID FROM QJ_KUBEA WHERE KURZ='Ignoriert'").toInt();
    const int offen = Committed("SELECT ID FROM QJ_KUBEA WHERE KURZ='Hundert'").toInt();
    // The addresses are compared, so the grid must hand out the shared style objects themselves
    // and not equal copies.
    EXPECT_EQ(stil(ignoriert), &d_cxStyle().cxStyle_KuBIgnorieren);
    EXPECT_EQ(stil(Geschlossen), &d_cxStyle().cxStyle_KuBKAbschluss);
    EXPECT_EQ(stil(offen), &d_cxStyle().cxStyle_Normal);
    // The ignored 5.00 is now counted too: 207.01 + 5 = 212.01.
    EXPECT_EQ(w->gv->FooterText(spalte("EINNAHME")), "212,01");

    w->gb_Filter_NurIgnorierteEA->SetItemIndex(2);
    w->cx_Filter_NurBetraegeUeber->setChecked(true);
    w->ed_BetragUeber->clear();
    // Real key events are sent because setText does not emit textEdited; only these take the path
    // of a typing user.
    for (const QChar c : QStringLiteral("100")) {
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w->ed_BetragUeber, &taste);
    }
    EXPECT_EQ(w->dt.recordCount(), 2) << "Knapp and Gross, without leaving the field";
    // These values differ from those ErsteOeffnung sets, so finding them in the new window proves
    // that they were remembered.
    w->cb_FilterKat->SetKeyAsInteger(Porto);
    w->cx_Filter_Einnahmen->setChecked(true);
    w->cb_OrderBy->SetKeyAsInteger(3);

    FreeAm_kubKassenbuch_2012();
    // The old pointer is invalid after the window has been freed and must be replaced before any
    // further use.
    w = &am_kubKassenbuch_2012();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w->cb_FilterKat->KeyAsInteger(), Porto);
    EXPECT_TRUE(w->cx_Filter_Einnahmen->isChecked());
    EXPECT_TRUE(w->cx_Filter_NurBetraegeUeber->isChecked());
    EXPECT_EQ(w->ed_BetragUeber->text(), "100");
    EXPECT_EQ(w->cb_OrderBy->KeyAsInteger(), 3);
    EXPECT_EQ(w->gb_Filter_NurIgnorierteEA->ItemIndex(), 2);
    ErsteOeffnung(*w);  // what the other tests of the window find remembered
    FreeAm_kubKassenbuch_2012();
}

// The checks in order: the date against the closing date, then the two amounts; texts from the
// category; a number of mode 2, format 1 drawn on saving; date and text remembered for the next.
TEST_F(Kassenbuch, EntryDialogChecksInOrderAndNumbersOnSaving)
{
    Tam_kubKassenbuchEingabe &d = am_kubKassenbuchEingabe();
    // This runs while Neu shows the dialog further down. A failing ASSERT inside it leaves only
    // the lambda, not the test.
    WhenShown([&] {
        // One day before the closing date and with both amounts filled: two checks would fail, and
        // the single message shows that the date comes first and ends the checking.
        d.ed_Datum->SetDate(D(2024, 2, 14));
        d.ed_Einnahme->SetAsCurrency(Currency(10));
        d.ed_Ausgabe->SetAsCurrency(Currency(10));
        // The short text stays empty so that the category has to supply it.
        d.ed_Kurz->clear();
        d.cb_Kategorie->SetKeyAsInteger(Porto);
        d.ax_OK->trigger();
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.last().text, "Der letzte Kassenabschluss war am 15.02.2024");
        // The closing date itself passes this check, so the next message is the one about the
        // amounts.
        d.ed_Datum->SetDate(D(2024, 2, 15));
        d.ax_OK->trigger();
        ASSERT_EQ(ui->messages.size(), 2);
        EXPECT_EQ(ui->messages.last().text, "Bitte Einnahmebetrag oder Ausgabebetrag eintragen.");
        d.ed_Datum->SetDate(D(2024, 3, 3));
        d.ed_Ausgabe->SetAsCurrency(Currency());
        ui->messages.clear();
        Ok(d);
    });
    const int id = d.Neu(Kasse);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT KURZ FROM QJ_KUBEA WHERE ID=%1").arg(id)).toString(), "Porto");
    EXPECT_EQ(Committed(QStringLiteral("SELECT BEZ FROM QJ_KUBEA WHERE ID=%1").arg(id)).toString(), "Briefe");
    // Year and month come from the entry's date of 3 March 2024, followed by a four-digit counter;
    // the fixture's 'B-1' receipts do not advance it.
    EXPECT_EQ(Committed(QStringLiteral("SELECT BELEG FROM QJ_KUBEA WHERE ID=%1").arg(id)).toString(), "2024 03 0001");
    EXPECT_EQ(Committed(QStringLiteral("SELECT BETRAG FROM QJ_KUBEA WHERE ID=%1").arg(id)).toString(), "10");

    WhenShown([&] {
        EXPECT_EQ(d.ed_Datum->GetDate(), D(2024, 3, 3)) << "the next entry proposes the last one's date";
        EXPECT_EQ(d.ed_Kurz->text(), "Porto") << "and its short text";
        d.ax_Cancel->trigger();
    });
    // A cancelled dialog returns 0 instead of an id.
    EXPECT_EQ(d.Neu(Kasse), 0);

    WhenShown([&] { Ok(d); });
    // The copy receives 0002, so the cancelled entry in between used up no number.
    const int kopie = d.Kopie(id);
    ASSERT_NE(kopie, 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT BELEG FROM QJ_KUBEA WHERE ID=%1").arg(kopie)).toString(), "2024 03 0002")
        << "a copy gets a number of its own";

    ui->messages.clear();
    // Opening an existing entry is stricter than entering a date: the closing date already counts
    // as closed here. The refusal comes as a message, so no answer to the dialog is arranged.
    EXPECT_FALSE(d.Bearbeiten(Geschlossen)) << "dated on the closing date";
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.last().text, "Der letzte Kassenabschluss war am 15.02.2024");
}

// Needs neither window nor database, because both functions under test are static and work on file
// names alone.
TEST(KassenbuchImport, ImportedFileIsArchivedUnderAFreeName)
{
    QTemporaryDir dir;
    const QString datei = dir.filePath("umsaetze_123_2024.csv");
    // The plain archive name is taken as well, which forces the numbered one. Each file is closed
    // at the end of its pass, before anything is moved.
    for (const QString &name : {datei, dir.filePath("ausgewertete_umsaetze_123_2024.csv")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The number goes in front of the extension. Asking for the name moves nothing; the source is
    // still there for Archivieren.
    EXPECT_EQ(Tam_KUBImportUmsaetze::ArchivName(datei), dir.filePath("ausgewertete_umsaetze_123_2024(01).csv"));
    EXPECT_TRUE(Tam_KUBImportUmsaetze::Archivieren(datei));
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(QFile::exists(dir.filePath("ausgewertete_umsaetze_123_2024(01).csv")));
}

}  // namespace
