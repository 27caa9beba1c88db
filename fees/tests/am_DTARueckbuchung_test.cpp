// The form "Rückbuchung" offscreen on an installed database: the programmatic entry books on the
// month it is given, the shown form refuses an empty description and stays open, and books on
// "Speichern"; no write stays open.

#include "am_DTARueckbuchung.h"

#include "InstalledDatabaseTest.h"
#include "TestApplication.h"
#include "jqnEdit.h"
#include "vz7_DatumButton.h"
#include "vz7_KeyComboBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

namespace {

const auto *const rueckbuchungApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Payer 911 of child 1 paid its March line of 120 in run 1; month rows of March (100) and
// April (200).
class Rueckbuchungsfenster : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (911, '1', 'Berg, Anna')",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KURZ) VALUES (1, 1, 'Berg, Mia')",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, BEZAHLT) VALUES (100, 1, 1, '2024-03-01', 0)",
                 "INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, DATUM, BEZAHLT) VALUES (200, 1, 1, '2024-04-01', 0)",
                 "INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, DATUM) "
                 "VALUES (1001, 100, 911, 1, 1, 'B', 120, 0, '2024-03-01')",
                 "INSERT INTO QJ_DTA (ID, BEZ) VALUES (1, 'SEPA März')",
                 "SELECT ASUMME FROM QJ_DTAX_2009(1, 1001, 0, 'Beitrag', 'Kita Sonnenblume', '', 'SEPA-1', 'SEPA')"});
    }
    void TearDown() override
    {
        FreeAm_DTARueckbuchung();
        InstalledDatabaseTest::TearDown();
    }
    // The fee positions by month row, and whether the payer is still in the run.
    QString Gebucht()
    {
        return Value("SELECT COALESCE((SELECT LIST(BEILIS_ID || '=' || BETRAG) FROM QJ_BEILISY), '') || ' / ' || "
                     "(SELECT COUNT(*) FROM QJ_DTAY) FROM RDB$DATABASE")
            .toString();
    }
    static int Schreibvorgaenge() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
};

// The sample data book a return through the entry on the month they give, whatever month the
// form shows; a month without month row (the January 2008 the form once held) is refused with
// its message, and a payer without items in the run is named and left alone.
TEST_F(Rueckbuchungsfenster, TheProgrammaticEntryBooksOnTheMonthItIsGiven)
{
    Tam_DTARueckbuchung &form = am_DTARueckbuchung();
    form.bb_Datum->SetDatum(TDateTime::encodeDate(2024, 3, 1));

    EXPECT_FALSE(form.RueckbuchungBuchen(1, 999, TDateTime::encodeDate(2024, 4, 1)));
    EXPECT_FALSE(form.RueckbuchungBuchen(1, 911, TDateTime::encodeDate(2008, 1, 8)));
    ASSERT_EQ(ui->messages.size(), 2);
    EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("Im Lauf \"SEPA März\" gibt es keine Lastschrift von Zahler Nr. 999."));
    EXPECT_EQ(ui->messages.at(1).text, QStringLiteral("Für diesen Monat kann keine Rückbuchung erfolgen."));
    EXPECT_EQ(Gebucht(), " / 1");

    EXPECT_TRUE(form.RueckbuchungBuchen(1, 911, TDateTime::encodeDate(2024, 4, 20)));
    EXPECT_EQ(Gebucht(), "200=4.50 / 0");
    EXPECT_EQ(Schreibvorgaenge(), 0);
}

// Shown, the form holds the payer's total and purpose and the defaults; "Speichern" with an
// empty description says so and keeps the form open with nothing written, "Speichern" again
// books and closes.
TEST_F(Rueckbuchungsfenster, TheShownFormRefusesAnEmptyDescriptionAndBooksWhenSaved)
{
    Tam_DTARueckbuchung &form = am_DTARueckbuchung();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Rückbuchung"));
        EXPECT_EQ(form.ed_Betrag->GetAsCurrency(), Currency(120));
        EXPECT_TRUE(form.ed_Betrag->isReadOnly());
        EXPECT_EQ(form.ed_BezBetrag->text(), QStringLiteral("Kita Sonnenblume"));
        EXPECT_EQ(form.ed_Gebuehr->GetAsCurrency(), Currency::fromCents(450));
        EXPECT_EQ(form.ed_BezGebuehr->text(), QStringLiteral("Bearbeitungsgebühr"));
        EXPECT_TRUE(form.cx_DTAEintragDelete->isChecked());
        form.bb_Datum->SetDatum(TDateTime::encodeDate(2024, 4, 1));
        form.ed_BezBetrag->clear();
        form.ax_OK->trigger();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.at(0).text,
                  QStringLiteral("Das Feld Der folgende Wert soll zurückgebucht werden muss ausgefüllt werden."));
        EXPECT_EQ(Gebucht(), " / 1");
        EXPECT_EQ(Schreibvorgaenge(), 0);
        form.ed_BezBetrag->setText(QStringLiteral("Rücklastschrift"));
        form.ax_OK->trigger();
        if (form.isVisible())
            form.ax_Cancel->trigger();
    });
    EXPECT_TRUE(form.Execute(1, 911));
    EXPECT_EQ(Gebucht(), "200=4.50 / 0");
    EXPECT_EQ(Value("SELECT BEZ FROM QJ_BEILISY").toString(), QStringLiteral("Bearbeitungsgebühr Rücklastschrift"));
    EXPECT_EQ(Schreibvorgaenge(), 0);
}

// Opened from the menu the form asks for the payer line first; choosing one loads it, and a line
// once returned is offered no more: with none left the form says so in one line, not shown.
TEST_F(Rueckbuchungsfenster, FromTheMenuThePayerLineIsChosenInTheForm)
{
    Tam_DTARueckbuchung &form = am_DTARueckbuchung();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form.cb_Lastschrift->Count(), 1);
        EXPECT_EQ(form.cb_Lastschrift->currentText(), QString());
        form.ax_OK->trigger();
        EXPECT_TRUE(form.isVisible());
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("Das Feld Lastschrift muss ausgefüllt werden."));
        const QString lastschrift = form.cb_Lastschrift->KeyOfText(QStringLiteral("SEPA März - Berg, Anna - 120,00"));
        EXPECT_TRUE(form.cb_Lastschrift->SelectKey(lastschrift));
        EXPECT_EQ(form.ed_Betrag->GetAsCurrency(), Currency(120));
        form.bb_Datum->SetDatum(TDateTime::encodeDate(2024, 4, 1));
        form.ax_OK->trigger();
        if (form.isVisible())
            form.ax_Cancel->trigger();
    });
    EXPECT_TRUE(form.Execute());
    EXPECT_EQ(Gebucht(), "200=4.50 / 0");

    ui->messages.clear();
    EXPECT_FALSE(form.Execute());
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.at(0).text, QStringLiteral("Es gibt keine Lastschrift, die zurückgebucht werden kann."));
    EXPECT_EQ(Schreibvorgaenge(), 0);
}

}  // namespace
