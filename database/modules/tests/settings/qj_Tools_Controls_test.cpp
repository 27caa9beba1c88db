// The shared tools on controls and the password dialogs, on Qt's offscreen platform; messages
// are read from a headless user interaction.

#include "qj_Tools_Controls.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqnCombo.h"
#include "jqn_hash.h"
#include "of_Passwort.h"
#include "of_PasswortAendern.h"
#include "vz7_KeyComboBox.h"

#include <QAction>
#include <QBarSet>
#include <QBarSeries>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Feeds real Qt widgets with input and compares what the shared checks return and report, then
// drives the two password dialogs through their modal loop. The field checks share a fixture that
// collects the messages, so a result and its wording can be tested together. For the dialogs,
// WhileShown queues steps before Execute blocks; they run inside the dialog's event loop until one
// of them triggers OK or Cancel. The environment is registered during static initialisation,
// because gtest has to know it before the run starts; gtest then owns the object.
const auto *const application = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class FieldChecks : public ::testing::Test {
protected:
    // Gives an empty text when nothing was reported, so a passing case can be compared like a
    // failing one and last() is not called on an empty list.
    QString LastMessage() const { return ui->messages.isEmpty() ? QString() : ui->messages.last().text; }
    ScopedHeadless ui;
};

TEST_F(FieldChecks, RequiredTextsAndTheirMessages)
{
    QLineEdit edit;
    struct Case {
        QString text;
        // A limit of 0 means no limit: the last case passes with 32 characters.
        int maxLen;
        QString message;  // empty: passes
    };
    // The limit is inclusive: with maxLen 10, "Mustermann" (10 characters) passes and
    // "Mustermann1" (11) fails. A text of blanks counts as empty.
    const Case cases[] = {
        {"", 0, "Das Feld Name muss ausgefüllt werden."},
        {"   ", 0, "Das Feld Name muss ausgefüllt werden."},
        {"Mustermann1", 10, "Das Feld Name darf nicht länger als 10 sein."},
        {"Mustermann", 10, ""},
        {"Ein sehr langer Name ohne Grenze", 0, ""},
    };
    for (const Case &c : cases) {
        // Without clearing, a passing case would still see the message of the case before it.
        ui->messages.clear();
        edit.setText(c.text);
        // CheckEditRequired answers true when the field is rejected, so a case with a message
        // expects true.
        EXPECT_EQ(CheckEditRequired(QStringLiteral("Name"), &edit, c.maxLen), !c.message.isEmpty()) << c.text.toStdString();
        EXPECT_EQ(LastMessage(), c.message) << c.text.toStdString();
    }

    TvzkKeyComboBox box;
    // Both combo checks answer true while no key is chosen and false once key 4 is set.
    EXPECT_TRUE(CheckKeyComboEmpty(QStringLiteral("Gruppe"), &box));
    EXPECT_TRUE(CheckKeyComboRequired(QStringLiteral("Gruppe"), &box));
    box.AddKeyInt(4, QStringLiteral("Bären"));
    box.SetKeyAsInteger(4);
    EXPECT_FALSE(CheckKeyComboEmpty(QStringLiteral("Gruppe"), &box));
    EXPECT_FALSE(CheckKeyComboRequired(QStringLiteral("Gruppe"), &box));

    QGroupBox group(QStringLiteral("Anschrift"));
    auto *layout = new QVBoxLayout(&group);
    auto *date = new TCustomDateEdit(&group);
    auto *street = new QLineEdit(&group);
    layout->addWidget(date);
    layout->addWidget(street);
    // With the date filled, the street is the one empty field: the group is rejected although part
    // of it has a value, and passes when both are filled.
    date->SetDate(TDateTime::encodeDate(2024, 1, 1));
    ui->messages.clear();
    EXPECT_TRUE(CheckContainerRequired(&group));
    // The message names the group by its title, not the field inside it that is empty.
    EXPECT_EQ(LastMessage(), QStringLiteral("Das Feld Anschrift muss ausgefüllt werden."));
    street->setText(QStringLiteral("Hauptstraße 1"));
    EXPECT_FALSE(CheckContainerRequired(&group));
}

TEST_F(FieldChecks, PeriodsMailAddressesAndFiles)
{
    const TDateTime jan = TDateTime::encodeDate(2024, 1, 1), feb = TDateTime::encodeDate(2024, 2, 1);
    // The start must lie strictly before the end, so January to January fails. An open end passes,
    // a missing start does not. Unlike the required checks above, CheckVonBis answers true when
    // the input is good.
    const std::tuple<TDateTime, TDateTime, bool> periods[] = {
        {jan, feb, true}, {jan, TDateTime(), true}, {jan, jan, false}, {feb, jan, false}, {TDateTime(), feb, false},
    };
    for (const auto &[von, bis, passes] : periods)
        EXPECT_EQ(CheckVonBis(QStringLiteral("Vertrag"), von, bis, nullptr), passes) << von.value() << " " << bis.value();
    // The loop does not clear the list, so this reads the most recent message left by the failing
    // periods.
    EXPECT_EQ(LastMessage(), QStringLiteral("Das von-Datum muss kleiner als das bis-Datum sein. (Vertrag)"));

    QLineEdit mail(QStringLiteral("eva.roth(at)example.org"));
    EXPECT_FALSE(CheckEmailEdit(QStringLiteral("Eltern"), &mail));
    EXPECT_EQ(LastMessage(), QStringLiteral("Die Emailadresse eva.roth(at)example.org für Eltern ist fehlerhaft."));
    mail.setText(QStringLiteral("eva.roth@example.org"));
    EXPECT_TRUE(CheckEmailEdit(QStringLiteral("Eltern"), &mail));

    // The same empty field gives true twice with different meanings: FileNameOK has nothing to
    // object to, while the required check reports a missing entry.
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
    // The mask turns typed letters into capitals and puts a blank after every fourth character;
    // text() returns these blanks too. The 22 characters become five groups of four and one of
    // two.
    iban.setText(QStringLiteral("de89370400440532013000"));
    EXPECT_EQ(iban.text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    intl.setText(QStringLiteral("nl91abna0417164300"));
    // This IBAN has 18 characters and leaves the end of the longer mask unfilled; trimming drops
    // the blanks that remain there.
    EXPECT_EQ(intl.text().trimmed(), QStringLiteral("NL91 ABNA 0417 1643 00"));
    bic.setText(QStringLiteral("markdef1100"));
    EXPECT_EQ(bic.text(), QStringLiteral("MARKDEF1100"));
}

TEST(BudgetChart, ExpenseAndIncomeBudgets)
{
    QBarSeries series;
    // The arguments are the actual amount and the budget. A positive budget is an expense budget,
    // a negative one an income budget, and the bars show amounts without sign. Spending 120 of 100
    // is too much, hence red.
    ShowBudgetChart(&series, Currency(-120), Currency(100));
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series.barSets()[0]->label(), QStringLiteral("Ausgabe-Budget"));
    EXPECT_EQ(series.barSets()[0]->at(0), 100.0);
    EXPECT_EQ(series.barSets()[0]->color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(series.barSets()[1]->label(), QStringLiteral("Ist"));
    EXPECT_EQ(series.barSets()[1]->at(0), 120.0);
    EXPECT_EQ(series.barSets()[1]->color(), QColor(Qt::red));

    // The same series is used again and still holds two sets, so a call replaces the earlier bars.
    // Income of 80 against 100 falls short and is red as well.
    ShowBudgetChart(&series, Currency(80), Currency(-100));
    ASSERT_EQ(series.count(), 2);
    EXPECT_EQ(series.barSets()[0]->label(), QStringLiteral("Einnahme-Budget"));
    EXPECT_EQ(series.barSets()[0]->at(0), 100.0);
    EXPECT_EQ(series.barSets()[1]->at(0), 80.0);
    EXPECT_EQ(series.barSets()[1]->color(), QColor(Qt::red));
    // Spending 80 of 100 stays within the budget and turns the bar green: the colour depends on
    // the kind of budget, not just on which bar is longer.
    ShowBudgetChart(&series, Currency(-80), Currency(100));
    EXPECT_EQ(series.barSets()[1]->color(), QColor(0, 0x80, 0));
}

// Runs Steps one after the other from the event loop of the modal dialog.
void WhileShown(std::vector<std::function<void()>> Steps)
{
    // The steps and their index live on the heap, because this function returns before the first
    // step runs.
    auto run = std::make_shared<std::vector<std::function<void()>>>(std::move(Steps));
    auto index = std::make_shared<size_t>(0);
    auto next = std::make_shared<std::function<void()>>();
    *next = [run, index, next] {
        if (*index >= run->size())
            return;
        (*run)[(*index)++]();
        // The next step is queued only after this one has returned, so the dialog can handle its
        // events in between.
        QTimer::singleShot(0, *next);
    };
    // A zero timer fires only once an event loop runs. WhileShown therefore has to be called
    // before Execute, and the steps may refer to the test's local variables because Execute blocks
    // there.
    QTimer::singleShot(0, *next);
}

TEST(PasswordDialogs, CreateChecksTheRepetitionAndGivesTheHash)
{
    ScopedHeadless ui;
    Tam_PasswortAendern &dialog = am_PasswortAendern();
    // A start value other than the expected hash shows that Execute really wrote the result.
    qint32 hash = 7;
    WhileShown({[&] {
                    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Passwort anlegen"));
                    EXPECT_FALSE(dialog.gb_Alt->isVisible());
                    dialog.ed_Neu->setText(QStringLiteral("neu"));
                    // The two entries differ only in case, so the comparison has to respect it.
                    // The refused OK leaves the dialog open for the second step.
                    dialog.ed_Neu2->setText(QStringLiteral("Neu"));
                    dialog.ax_OK->trigger();
                },
                [&] {
                    EXPECT_TRUE(dialog.isVisible());
                    dialog.ed_Neu2->setText(QStringLiteral("neu"));
                    dialog.ax_OK->trigger();
                }});
    // An old hash of 0 stands for no password yet: the dialog uses the title for creating one and
    // hides the group for the old password.
    EXPECT_TRUE(dialog.Execute(0, hash));
    EXPECT_EQ(hash, HashStr(QStringLiteral("neu")));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Das neue Passwort stimmt nicht mit seiner Wiederholung überein."));

    WhileShown({[&] {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Passwort ändern"));
        EXPECT_TRUE(dialog.gb_Alt->isVisible());
        EXPECT_TRUE(dialog.ed_alt->text().isEmpty());
        dialog.ed_alt->setText(QStringLiteral("neu"));
        dialog.ed_Neu->setText(QStringLiteral("anders"));
        dialog.ax_Cancel->trigger();
    }});
    // The hash is both the old password and the place for the new one. Cancel must leave it alone
    // even though both fields were filled.
    EXPECT_FALSE(dialog.Execute(hash, hash));
    EXPECT_EQ(hash, HashStr(QStringLiteral("neu")));
}

TEST(PasswordDialogs, OnePasswordIsEmptyAfterCancel)
{
    Tam_Passwort &dialog = am_Passwort();
    WhileShown({[&] {
        EXPECT_EQ(dialog.bb_OK->text(), QStringLiteral("Anmelden"));
        dialog.ed->setText(QStringLiteral("946"));
        dialog.ax_OK->trigger();
    }});
    EXPECT_EQ(dialog.Execute(QStringLiteral("Geben Sie das Administratorpasswort ein.")), QStringLiteral("946"));
    WhileShown({[&] {
        // The same dialog object is shown again, so the entry from the first run must be gone.
        EXPECT_TRUE(dialog.ed->text().isEmpty());
        dialog.ed->setText(QStringLiteral("946"));
        dialog.ax_Cancel->trigger();
    }});
    // Cancel discards the typed text and gives an empty result.
    EXPECT_EQ(dialog.Execute(QStringLiteral("Passwort")), QString());
}

}  // namespace
