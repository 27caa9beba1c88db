// The per-user parameter form: rows of one user or of all users, updating instead of a second
// row, new rows' validity, the scrambled values and what does not fit.

#include "dParAdrGlobal.h"
#include "support/FormsTest.h"

#include "Exceptions.h"
#include "TcxColorComboBox.h"
#include "dm_OT.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_str_scramble.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A form with one added tab is run through Execute, which loads the parameters, lets a queued step
// act as the user and saves on OK. Inputs are bound to rows of QJ_ADR_PAR by their object names,
// and the rows are then read back through a separate transaction. User ID 0 addresses the rows for
// all users, which are stored with an empty ADR_ID. The last test calls Laden and Speichern
// directly, without showing the form.
const auto *const dParAdrGlobalApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class Kalender : public Td_ParAdrGlobal {
public:
    Kalender()
    {
        SetFormClassName(this, QStringLiteral("TestParAdrGlobal"));
        auto *page = new QWidget();
        auto *layout = new QVBoxLayout(page);
        pc->addTab(page, QStringLiteral("Kalender"));
        url = new QLineEdit(page);
        // The part after the three-character prefix is the parameter's name, here T_URL.
        url->setObjectName(QStringLiteral("ED_T_URL"));
        layout->addWidget(url);
        passwort = new QLineEdit(page);
        // The prefix XX_ marks a value that is stored scrambled, in contrast to ED_.
        passwort->setObjectName(QStringLiteral("XX_T_PASSWORT"));
        layout->addWidget(passwort);
    }
    QLineEdit *url;
    QLineEdit *passwort;
};

class ParAdrGlobal : public FormsTest {
protected:
    int NewUser(const QString &Kurz)
    {
        FbQuery query(tr());
        const int id = dmOT().NeueAdresse(query, QStringLiteral("B"), Kurz);
        // Committed at once, so that the new user is visible to other transactions.
        CommitIfActive(tr());
        return id;
    }
    // "ADR_ID|WERT|VON|BIS" of every row of Name, by ID.
    QStringList Rows(const QString &Name)
    {
        // A transaction of its own sees only what the form has committed, not work still pending.
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        // An empty ADR_ID is shown as 0 and an empty WERT as "<NULL>", so a missing value can be
        // told from an empty text.
        query.setSql(QStringLiteral("SELECT COALESCE(ADR_ID, 0), COALESCE(WERT, '<NULL>'), VON, BIS FROM QJ_ADR_PAR "
                                    "WHERE NAME=:NAME ORDER BY ID"));
        query.param(QStringLiteral("NAME")).setText(Name);
        QStringList rows;
        for (query.execute(); !query.eof(); query.next())
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(query.field(0).asText(), query.field(1).asText(), query.field(2).asText(),
                             query.field(3).isNull() ? QStringLiteral("<NULL>") : query.field(3).asText());
        return rows;
    }
    bool Run(Kalender &Form, const QString &Caption, int AdrId, const std::function<void()> &User)
    {
        // The step must be queued first, because Execute blocks until the form closes.
        WhenShown(User);
        return Form.Execute(Caption, AdrId);
    }
};

TEST_F(ParAdrGlobal, RowsForAllUsersOrOneUserAreUpdatedWhenSavedAgain)
{
    const int anna = NewUser(QStringLiteral("Anna"));
    const struct {
        int adrId;
        QString caption;
    } cases[] = {
        {0, QStringLiteral("OwnCloud")},
        {anna, QStringLiteral("OwnCloud für Bearbeiter Anna")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.adrId);
        Kalender form;
        // Filled while the form is open and compared after it has closed.
        QString caption;
        EXPECT_TRUE(Run(form, QStringLiteral("OwnCloud"), c.adrId, [&] {
            caption = form.windowTitle();
            form.url->setText(QStringLiteral("https://eins"));
            form.ax_OK->trigger();
        }));
        EXPECT_EQ(caption, c.caption);
        // The second run must find the first run's value; clearing it then stores NULL in the same
        // row.
        EXPECT_TRUE(Run(form, QStringLiteral("OwnCloud"), c.adrId, [&] {
            EXPECT_EQ(form.url->text(), QStringLiteral("https://eins"));
            form.url->setText(QString());
            form.ax_OK->trigger();
        }));
    }
    // Two saves per user leave one row each, so the second save updated. New rows are valid from
    // 01.01.1990 with no end date.
    EXPECT_EQ(Rows(QStringLiteral("T_URL")), (QStringList{QStringLiteral("0|<NULL>|01.01.1990|<NULL>"),
                                                          QStringLiteral("%1|<NULL>|01.01.1990|<NULL>").arg(anna)}));
}

TEST_F(ParAdrGlobal, ScrambledValuesRoundTripAndTooLongOnesAreRefused)
{
    const int anna = NewUser(QStringLiteral("Anna"));
    Kalender form;
    ASSERT_TRUE(Run(form, QStringLiteral("OwnCloud"), anna, [&] {
        // The blank and the umlaut check that scrambling also preserves characters outside plain
        // letters.
        form.passwort->setText(QStringLiteral("geheim Ä"));
        form.ax_OK->trigger();
    }));
    const QStringList rows = Rows(QStringLiteral("T_PASSWORT"));
    ASSERT_EQ(rows.size(), 1);
    // Takes the second of the fields joined by "|", which is WERT.
    const QString stored = rows.first().section(u'|', 1, 1);
    EXPECT_NE(stored, QStringLiteral("geheim Ä"));
    // The parameter's name serves as the key, so a value can only be read back under its own name.
    EXPECT_EQ(DecodeHexXorText(stored, QStringLiteral("T_PASSWORT")), QStringLiteral("geheim Ä"));

    Kalender again;
    bool offen = false;
    EXPECT_FALSE(Run(again, QStringLiteral("OwnCloud"), anna, [&] {
        EXPECT_EQ(again.passwort->text(), QStringLiteral("geheim Ä"));
        // Scrambling writes two hex digits for each of these characters: 65 give 130, over the
        // limit of 128, while 64 would just fit.
        again.passwort->setText(QString(65, u'x'));
        again.ax_OK->trigger();
        offen = again.isVisible();
        // The refused save leaves the form open, so the step has to cancel it for Execute to
        // return.
        again.ax_Cancel->trigger();
    }));
    EXPECT_TRUE(offen);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().text.startsWith(
        QStringLiteral("Der Wert für T_PASSWORT ist 130 Zeichen lang; gespeichert werden höchstens 128 Zeichen.")));
    // The refused value must not have replaced the stored one.
    EXPECT_EQ(Rows(QStringLiteral("T_PASSWORT")), rows);
}

TEST_F(ParAdrGlobal, ColourComboBoxesAreBoundAndLabelsAreRefused)
{
    Kalender form;
    auto *farbe = new TcxColorComboBox(form.url->parentWidget());
    farbe->setObjectName(QStringLiteral("ED_T_FARBE"));
    FbQuery query(tr());
    ExecSQL(query, QStringLiteral("INSERT INTO QJ_ADR_PAR (ID, ADR_ID, NAME, WERT, VON) "
                                  "VALUES (GEN_ID(QJ_ADR_PAR, 1), NULL, 'T_FARBE', '255', '1990-01-01')"));
    CommitIfActive(tr());
    // The combo box was added after construction, so binding has to look up the controls at the
    // time of loading.
    form.Laden();
    EXPECT_EQ(farbe->ColorValue(), 255);
    // 0x00FF00 is 255 * 256 = 65280, the decimal text expected in the row below.
    farbe->SetColorValue(0x00FF00);
    form.Speichern();
    EXPECT_EQ(Rows(QStringLiteral("T_FARBE")), QStringList{QStringLiteral("0|65280|01.01.1990|<NULL>")});

    // A label is bound by the global settings form only.
    auto *label = new QLabel(form.url->parentWidget());
    label->setObjectName(QStringLiteral("ED_T_LABEL"));
    try {
        // The label's name has a valid prefix, so it is the control's type that gets refused, with
        // an error naming form and control.
        form.Speichern();
        ADD_FAILURE() << "saved";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("dParAdrGlobal"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Control ED_T_LABEL wird nicht unterstützt.")));
    }
}

}  // namespace
