// The shared tools on controls, on Qt's offscreen platform; messages
// are read from a headless user interaction.

#include "qj_Tools_Controls.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqnCombo.h"
#include "vz7_KeyComboBox.h"

#include <QAction>
#include <QBarSet>
#include <QBarSeries>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Registered during start-up so that the application exists before the first widget below is
// built.
const auto *const qjToolsControlsApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Every test gets its own headless interaction as a member, so the messages start empty and cannot
// leak from one test into the next.
class FieldChecks : public ::testing::Test {
protected:
    // Gives an empty string when nothing was reported, which lets the tables compare a passing row
    // with an empty message.
    QString LastMessage() const { return ui->messages.isEmpty() ? QString() : ui->messages.last().text; }
    ScopedHeadless ui;
};

// The checks with "Required" or "Empty" in their name return true when the field fails, and then
// report it. A caller stops on true.
TEST_F(FieldChecks, RequiredTextsAndTheirMessages)
{
    QLineEdit edit;
    struct Case {
        QString text;
        int maxLen;
        QString message;  // empty: passes
    };
    // Blanks alone count as empty. The limit is inclusive: "Mustermann" has 10 characters and
    // passes at 10, "Mustermann1" has 11 and fails. A limit of 0 means no limit.
    const Case cases[] = {
        {"", 0, "Das Feld Name muss ausgefüllt werden."},
        {"   ", 0, "Das Feld Name muss ausgefüllt werden."},
        {"Mustermann1", 10, "Das Feld Name darf nicht länger als 10 sein."},
        {"Mustermann", 10, ""},
        {"Ein sehr langer Name ohne Grenze", 0, ""},
    };
    for (const Case &c : cases) {
        // Without this a passing row would read the message of the failing row before it.
        ui->messages.clear();
        edit.setText(c.text);
        EXPECT_EQ(CheckEditRequired(QStringLiteral("Name"), &edit, c.maxLen), !c.message.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(LastMessage(), c.message) << c.text.toStdString();
    }

    // A box without entries has no key and fails both checks; with key 4 selected it passes both.
    TvzkKeyComboBox box;
    EXPECT_TRUE(CheckKeyComboEmpty(QStringLiteral("Gruppe"), &box));
    EXPECT_TRUE(CheckKeyComboRequired(QStringLiteral("Gruppe"), &box));
    box.AddKeyInt(4, QStringLiteral("Bären"));
    box.SetKeyAsInteger(4);
    EXPECT_FALSE(CheckKeyComboEmpty(QStringLiteral("Gruppe"), &box));
    EXPECT_FALSE(CheckKeyComboRequired(QStringLiteral("Gruppe"), &box));

    // The group's title serves as the field name in the message. The fields belong to the group,
    // which deletes them when it goes out of scope.
    QGroupBox group(QStringLiteral("Anschrift"));
    auto *layout = new QVBoxLayout(&group);
    auto *date = new TCustomDateEdit(&group);
    auto *street = new QLineEdit(&group);
    layout->addWidget(date);
    layout->addWidget(street);
    // Only the date is filled at first, so one empty field is enough to fail the whole container.
    // It passes once the street has text too.
    date->SetDate(TDateTime::encodeDate(2024, 1, 1));
    ui->messages.clear();
    EXPECT_TRUE(CheckContainerRequired(&group));
    EXPECT_EQ(LastMessage(), QStringLiteral("Das Feld Anschrift muss ausgefüllt werden."));
    street->setText(QStringLiteral("Hauptstraße 1"));
    EXPECT_FALSE(CheckContainerRequired(&group));
}

TEST_F(FieldChecks, ARequiredDateThatCannotBeUsedIsNamedNotCalledMissing)
{
    // A date before the earliest usable one still fails the check, but with a message that names
    // the date, so the user is not told that a filled field is empty.
    const struct {
        const char *text;
        const char *message;  // empty: passes
    } cases[] = {
        {"", "Das Feld Beginn muss ausgefüllt werden."},
        {"01.01.0001", "Das Datum 01.01.0001 liegt zu weit zurück: das früheste mögliche Datum ist der 31.12.1899."},
        {"15.06.2024", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        TCustomDateEdit date;
        date.setText(QString::fromUtf8(c.text));
        ui->messages.clear();
        // A row with a message must make the check return true, one with an empty message false.
        EXPECT_EQ(CheckDateEditRequired(QStringLiteral("Beginn"), &date), *c.message != 0);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
    }
}

// The checks for periods, mail addresses and existing files answer the other way round from the
// "Required" ones: true means the value is fine.
TEST_F(FieldChecks, PeriodsMailAddressesAndFiles)
{
    const TDateTime jan = TDateTime::encodeDate(2024, 1, 1), feb = TDateTime::encodeDate(2024, 2, 1);
    // The start must lie strictly before the end, so January to January fails. A missing end is an
    // open period and passes, while a missing start with an end in February fails.
    const std::tuple<TDateTime, TDateTime, bool> periods[] = {
        {jan, feb, true}, {jan, TDateTime(), true}, {jan, jan, false}, {feb, jan, false}, {TDateTime(), feb, false},
    };
    for (const auto &[von, bis, passes] : periods)
        EXPECT_EQ(CheckVonBis(QStringLiteral("Vertrag"), von, bis, nullptr), passes) << von.value() << " " << bis.value();
    EXPECT_EQ(LastMessage(), QStringLiteral("Das von-Datum muss kleiner als das bis-Datum sein. (Vertrag)"));

    QLineEdit mail(QStringLiteral("eva.roth(at)example.org"));
    EXPECT_FALSE(CheckEmailEdit(QStringLiteral("Eltern"), &mail));
    EXPECT_EQ(LastMessage(), QStringLiteral("Die Emailadresse eva.roth(at)example.org für Eltern ist fehlerhaft."));
    mail.setText(QStringLiteral("eva.roth@example.org"));
    EXPECT_TRUE(CheckEmailEdit(QStringLiteral("Eltern"), &mail));

    // An empty file name passes FileNameOK, which objects only to a named file that is not there.
    // CheckFileNameRequired returns true for it, meaning that the name is missing.
    TFilenameEdit file;
    EXPECT_TRUE(FileNameOK(&file));
    EXPECT_TRUE(CheckFileNameRequired(QStringLiteral("Vorlage"), &file));
    file.SetFileName(QStringLiteral("/nicht/da.rtf"));
    EXPECT_FALSE(FileNameOK(&file));
    EXPECT_EQ(LastMessage(), QStringLiteral("Datei\r/nicht/da.rtf\rnicht vorhanden."));
}

TEST(BankMasks, TypedTextFollowsTheMask)
{
    QLineEdit iban, intl, bic;
    SetIBANEditMask(&iban);
    SetIBANEditMaskIntl(&intl);
    SetBICEditMask(&bic);
    // The mask turns letters into capitals and puts a blank after every four characters.
    iban.setText(QStringLiteral("de89370400440532013000"));
    EXPECT_EQ(iban.text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    intl.setText(QStringLiteral("nl91abna0417164300"));
    // Trimmed because the international mask can leave blanks behind an IBAN shorter than the room
    // it offers.
    EXPECT_EQ(intl.text().trimmed(), QStringLiteral("NL91 ABNA 0417 1643 00"));
    bic.setText(QStringLiteral("markdef1100"));
    EXPECT_EQ(bic.text(), QStringLiteral("MARKDEF1100"));
}

TEST(BudgetChart, ExpenseAndIncomeBudgets)
{
    QBarSeries series;
    // The first amount is the actual one and the second the budget. Here they have opposite signs,
    // and the bars show them without sign: -120 spent against 100 gives bars of 100 and 120, red
    // because the budget is exceeded.
    ShowBudgetChart(&series, Currency(-120), Currency(100));
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series.barSets()[0]->label(), QStringLiteral("Ausgabe-Budget"));
    EXPECT_EQ(series.barSets()[0]->at(0), 100.0);
    EXPECT_EQ(series.barSets()[0]->color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(series.barSets()[1]->label(), QStringLiteral("Ist"));
    EXPECT_EQ(series.barSets()[1]->at(0), 120.0);
    EXPECT_EQ(series.barSets()[1]->color(), QColor(Qt::red));

    // The same series is used again and still holds two sets, so each call replaces the old bars.
    // An income of 80 against 100 is red because it falls short.
    ShowBudgetChart(&series, Currency(80), Currency(-100));
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series.barSets()[0]->label(), QStringLiteral("Einnahme-Budget"));
    EXPECT_EQ(series.barSets()[0]->at(0), 100.0);
    EXPECT_EQ(series.barSets()[1]->at(0), 80.0);
    EXPECT_EQ(series.barSets()[1]->color(), QColor(Qt::red));
    // Spending 80 of 100 stays within the budget, so the same 80 that was red as income is green
    // as expense.
    ShowBudgetChart(&series, Currency(-80), Currency(100));
    EXPECT_EQ(series.barSets()[1]->color(), QColor(0, 0x80, 0));
}

}  // namespace
