// The cash-book prints over a recording canvas: the account list of a period with its
// opening balance, sums and running balance, the list of given rows, the receipt and the
// category list.

#include "am_kubEABelegVorlage.h"
#include "am_kubKassenbuchListe.h"
#include "am_kubKassenbuchVorlage.h"
#include "am_kubKategorienVorlage.h"

#include "../../printing/tests/support/PrintCapture.h"
#include "../../windows/tests/forms/support/FormsTest.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "dm_OT.h"
#include "jqn_MemData.h"

#include <gtest/gtest.h>

namespace {

// Prints four cash-book forms from a small fixed set of entries and templates and compares the
// text that reaches the recording canvas. SetUp writes the data and commits it; each test then
// prepares a form and hands it to Drucken, which runs the preview and returns the pages as one
// line of text. The expected figures follow from the amounts and dates in SetUp, so a change there
// shifts the sums in both list tests. The initialiser below registers the application environment
// before main starts the tests.
const auto *const kassenbuchDruckApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

TDateTime D(int y, int m, int d)
{
    return TDateTime::encodeDate(y, m, d);
}

// The block from .BEGIN to .END is printed for each row, the text after it once. Each row ends
// with the running balance, so a wrong order or opening balance shows in the text.
const char *const Liste = ".BEGIN=KASBUCH_LISTE\r\n&KUBEA.DATUM& &KUBEA.KURZ& &KUBEA.BETRAG& = &KUBEA.STAND&\\par\r\n"
                          ".END\r\nAnfang &KUBEA.ANFANGSSALDO& Ein &KUBEA.SUMME_EINNAHMEN& Aus &KUBEA.SUMAUS& "
                          "Ende &KUBEA.ENDSALDO& K1 &KUBEA.SUMK1& K2 &KUBEA.SUMK2& &KASBUCH.UEBERSCHRIFT& "
                          "&KUBEA.KASSENBUCHL&\\par\r\n";

class KassenbuchDruck : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        // The user comes before the category, whose ERFASSTVON holds the user's ID.
        Benutzer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("kasse"));
        Datenbank().SetBearbeiterID(Benutzer);
        Sql("INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (7, 'Kasse', 'K')");
        Sql(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (4, 'Porto', 'Briefe', %1)").arg(Benutzer));
        // By date the account stands at 100, 90, 140, 134.50 and, after April, 141.50. The ignored
        // entry lies before March, so in the March list it can only show through the opening
        // balance.
        Eintrag(1, "Vortrag", "100", "2024-02-20", 0, 1);
        Eintrag(2, "Briefe", "-10", "2024-03-05", 4);
        Eintrag(3, "Spende", "50", "2024-03-10");
        Eintrag(4, "Marken", "-5.5", "2024-03-20", 4);
        Eintrag(5, "April", "7", "2024-04-02");
        // The paths are stored in upper case while the tests ask for them in mixed case, so a
        // template is found only if the lookup does not depend on case.
        Vorlage("KUB_UMSÄTZE", "LISTE", Liste);
        Vorlage("KUB_BELEGEA", "BELEG", "Beleg &KASBUCH.KURZ& &KUBKONTO.KURZ& &KUBKAT.KURZ&\\par\r\n");
        Vorlage("KUB_KATEGORIEN", "KAT",
                ".BEGIN=KUBKAT_TABELLENANFANG\r\n&KUBKAT.KURZ&\\par\r\n.END\r\n&BUDGET.CAPTION&\\par\r\n");
        tr().commit();
    }
    // Does not commit: the caller must call tr().commit() once its statements are done.
    void Sql(const QString &Statement)
    {
        FbQuery query(tr());
        query.setSql(Statement);
        query.execute();
    }
    // Kat 0 is stored as NULL, an entry without a category. Betrag goes into the statement
    // unquoted and therefore needs a decimal point, although the print shows a comma.
    void Eintrag(int Id, const char *Kurz, const char *Betrag, const char *Datum, int Kat = 0, int Ign = 0)
    {
        Sql(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BETRAG, DATUM, KAT_ID, IGNORIEREN) VALUES "
                           "(%1, 7, '%2', %3, '%4', %5, %6)")
                .arg(Id)
                .arg(QLatin1String(Kurz), QLatin1String(Betrag), QLatin1String(Datum),
                     Kat ? QString::number(Kat) : QStringLiteral("NULL"))
                .arg(Ign));
    }
    // A template takes two rows under the same path: the 'V' row, which the forms ask for by its
    // .VOR name, holds only the name of the text file, and the 'T' row holds the text itself.
    void Vorlage(const QString &Pfad, const QString &Name, const char *Text)
    {
        // Being static, the counter runs on from test to test in one process: the three templates
        // of the first SetUp get 101 to 106, those of the next 107 to 112.
        static int id = 100;
        Sql(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                           "(%1,'V','%2','%3.VOR','%3','J','%3.txt')")
                .arg(++id)
                .arg(Pfad, Name));
        Sql(QStringLiteral("INSERT INTO QJ_DRUCKV (ID,ART,PFAD,DATEINAME,BEZDATEI,FREIGEGEBEN,INHALT) VALUES "
                           "(%1,'T','%2','%3.TXT','%3','J','%4')")
                .arg(++id)
                .arg(Pfad, Name, QString::fromUtf8(Text)));
    }
    // The printed text of the form's preview, blanks made single.
    QString Drucken(Td_DruckVorlage &Form, const QString &Pfad, const QString &Liste)
    {
        // Must exist before the preview runs, as it records the print; a new one per call keeps
        // earlier prints out of the count.
        PrintCapture printed;
        Form.Pfad = Pfad;
        Form.Liste = Liste;
        Form.ax_VorschauExecute();
        // An ASSERT cannot be used in a function that returns a value, so the check goes on after
        // a failure and the next line guards the access to the first run.
        EXPECT_EQ(printed.runs.size(), 1);
        QStringList texte;
        if (!printed.runs.isEmpty())
            for (const auto &page : printed.runs[0].document.Pages)
                texte << page.Texts();
        // Line and page breaks become single blanks too, so an expected text may run across them.
        return texte.join(u' ').simplified();
    }
    int Benutzer = 0;
};

// March with the category Porto: only its rows are listed, while the sums are those of the
// whole account in March; the opening balance holds the ignored entry of February.
TEST_F(KassenbuchDruck, PeriodListRowsOfTheCategorySumsOfTheAccount)
{
    Tam_kubKassenbuchVorlage &f = am_kubKassenbuchVorlage();
    f.VorbereitenZeitraum(7, QString(), 0, 4, D(2024, 3, 1), D(2024, 3, 31));
    const QString text = Drucken(f, QStringLiteral("KuB_Umsätze"), QStringLiteral("LISTE.VOR"));
    // The running balance adds up the listed rows only: 100 - 10 = 90, then 90 - 5.50 = 84.50. It
    // therefore ends 50 below the closing balance, by the amount of the unlisted "Spende".
    EXPECT_TRUE(text.contains("05.03.2024 Briefe -10 = 90,00")) << text.toStdString();
    EXPECT_TRUE(text.contains("20.03.2024 Marken -5,5 = 84,50")) << text.toStdString();
    EXPECT_FALSE(text.contains("Spende")) << text.toStdString();
    EXPECT_EQ(text.count("Marken"), 1) << text.toStdString();
    // 100 + 50 - 15.50 = 134.50. K1 equals opening balance plus income (100 + 50), K2 closing
    // balance plus expenses (134.50 + 15.50), so both must be 150.
    EXPECT_TRUE(text.contains("Anfang 100,00 Ein 50,00 Aus 15,50 Ende 134,50 K1 150,00 K2 150,00 "
                              "01.03.2024 - 31.03.2024 Kasse"))
        << text.toStdString();
}

// The rows of a grid in its order: the opening balance is the account's sum before the
// earliest row, the running balance follows the rows as listed.
TEST_F(KassenbuchDruck, ListOfGivenRowsRunsFromTheOpeningBalance)
{
    TjqnMemTable t;
    t.AddField(QStringLiteral("ID"), ftInteger);
    t.open();
    // The later entry stands first, so a list sorted by date would fail. The table holds nothing
    // but IDs; texts and amounts have to come from the database.
    for (int id : {4, 3}) {
        t.append();
        t.field(QStringLiteral("ID")).setInt(id);
        t.post();
    }
    FbDataSource source{static_cast<FbRowBuffer *>(&t)};
    FbGridView view;
    FbColumnDesc spalte;
    spalte.fieldName = QStringLiteral("ID");
    view.SetDataSource(&source, {spalte});
    Tam_kubKassenbuchListe &f = am_kubKassenbuchListe();
    ASSERT_TRUE(f.Vorbereiten(view, 0, 7, QStringLiteral("Auswahl")));
    const QString text = Drucken(f, QStringLiteral("KuB_Umsätze"), QStringLiteral("LISTE.VOR"));
    EXPECT_TRUE(text.contains("20.03.2024 Marken -5,5 = 84,50")) << text.toStdString();
    EXPECT_TRUE(text.contains("10.03.2024 Spende 50 = 134,50")) << text.toStdString();
    // The earliest row is of 10 March, so the opening balance is 100 - 10 = 90, though the first
    // listed row is of 20 March. From there 90 - 5.50 = 84.50 and 84.50 + 50 = 134.50.
    EXPECT_TRUE(text.contains("Anfang 90,00 Ein 50,00 Aus 5,50 Ende 134,50 K1 140,00 K2 140,00 Auswahl"))
        << text.toStdString();

    TjqnMemTable leer;
    leer.AddField(QStringLiteral("ID"), ftInteger);
    leer.open();
    FbDataSource keine{static_cast<FbRowBuffer *>(&leer)};
    view.SetDataSource(&keine, {spalte});
    // Cleared so that the count below covers this one call.
    ui->messages.clear();
    EXPECT_FALSE(f.DruckeGridView(view, 0, 7, QString())) << "nothing to print";
    ASSERT_EQ(ui->messages.size(), 1) << "an empty list says why nothing was printed";
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Liste enthält keine Umsätze; es wurde nichts gedruckt."));
}

// Entry 2 brings its account and category along by their IDs. The category table has no KURZ
// column, so "Porto" must be read from the database by ID 4.
TEST_F(KassenbuchDruck, ReceiptAndCategoryList)
{
    Tam_kubEABelegVorlage &b = am_kubEABelegVorlage();
    ASSERT_TRUE(b.Vorbereiten(2));
    EXPECT_EQ(Drucken(b, QStringLiteral("KuB_BelegEA"), QStringLiteral("BELEG.VOR")), "Beleg Briefe Kasse Porto");

    TjqnMemTable k;
    k.AddField(QStringLiteral("ID"), ftInteger);
    k.AddField(QStringLiteral("BEZ"), ftString, 60);
    k.open();
    k.append();
    k.field(QStringLiteral("ID")).setInt(4);
    k.post();
    Tam_kubKategorienVorlage &l = am_kubKategorienVorlage();
    l.Vorbereiten(k, QStringLiteral("Alle Kategorien"));
    EXPECT_EQ(Drucken(l, QStringLiteral("KuB_Kategorien"), QStringLiteral("KAT.VOR")), "Porto Alle Kategorien");
}

}  // namespace
