// The account-holder check on an edit form's field: the normalised name is written back into
// the record (put into edit state) and the edit gets the focus; a name that needs no change
// leaves the record alone.

#include "qj_Tools_Felder.h"

#include "FbField.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "jqn_MemData.h"
#include "vz7_fib_memtable.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Registered during static initialisation, so the application is there before the fixture makes
// its widgets.
const auto *const qjToolsFelderApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Each test starts with one posted record whose name has umlauts, and with the focus on the edit
// that the check is not given. A change of the record's state or of the focus therefore comes from
// the check.
class AccountHolderField : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddStringField(table, QStringLiteral("KONTOINHABER"), 60);
        table.open();
        table.append();
        table.field(QStringLiteral("KONTOINHABER")).setText(QStringLiteral("Jürgen Müller"));
        // Posting ends the edit state, so the state Edit seen later was set by the check itself.
        table.post();
        window.show();
        other->setFocus();
    }
    QString Holder() { return table.field(QStringLiteral("KONTOINHABER")).asText(); }

    TjqnMemTable table;
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    ScopedHeadless ui;
};

TEST_F(AccountHolderField, AChangedNameIsWrittenIntoTheRecord)
{
    // False means that the name was changed. Each ü becomes ue, so 13 characters grow to 15, still
    // below the limit of 27.
    EXPECT_FALSE(KontoinhaberFeldPruefen(table, QStringLiteral("KONTOINHABER"), QStringLiteral("Kontoinhaber"), edit));
    EXPECT_EQ(table.state(), FbDataSetState::Edit);
    EXPECT_EQ(Holder(), QStringLiteral("Juergen Mueller"));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text,
              QStringLiteral("Der Kontoinhaber wurde geändert (max. 27 Zeichen, ohne Umlaute) auf: Juergen Mueller"));
    // Asks the window for its focus widget, which does not depend on the window being the active
    // one.
    EXPECT_EQ(window.focusWidget(), edit);
}

TEST_F(AccountHolderField, ANameInTheCharacterSetLeavesTheRecordAlone)
{
    // Replaces the name from the set-up with one that has no umlauts and is short enough.
    table.edit();
    table.field(QStringLiteral("KONTOINHABER")).setText(QStringLiteral("Eva Roth"));
    table.post();
    EXPECT_TRUE(KontoinhaberFeldPruefen(table, QStringLiteral("KONTOINHABER"), QStringLiteral("Kontoinhaber"), edit));
    EXPECT_EQ(table.state(), FbDataSetState::Browse);
    EXPECT_EQ(Holder(), QStringLiteral("Eva Roth"));
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(window.focusWidget(), other);
    // With an unchanged name there is no focus to move, so the edit may be null here.
    EXPECT_TRUE(KontoinhaberFeldPruefen(table, QStringLiteral("KONTOINHABER"), QStringLiteral("Kontoinhaber"), nullptr))
        << "without an edit";
}

}  // namespace
