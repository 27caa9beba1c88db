/*
 * Drives the input dialog without a user: a queued callback inspects the rows and clicks a button
 * while Eingabe blocks. RunDialog fetches the shared instance, runs it and releases it, so each
 * test starts with an empty dialog.
 */
#include "am_TXTVorlage_Input.h"

#include "QtPrinters.h"
#include "TestApplication.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs Eingabe and, once the dialog shows, Act on it.
bool RunDialog(QStringList &List, const std::function<void(Tam_TXTVorlage_Input &)> &Act)
{
    TestApplication::instance();
    Tam_TXTVorlage_Input &dialog = am_TXTVorlage_Input();
    // The timer has to be queued before Eingabe, whose event loop then fires it with the rows
    // already built. Act must close the dialog, or the call never returns.
    QTimer::singleShot(0, &dialog, [&dialog, &Act] { Act(dialog); });
    const bool result = dialog.Eingabe(&List);
    ReleaseTam_TXTVorlage_Input();
    return result;
}

TEST(TemplateInput, RowsInTemplateOrderAndValuesWrittenBack)
{
    // The entries cover a default with blanks around it, a name without '=' and an entry without a
    // name, which gets no row.
    QStringList list{QStringLiteral("Betreff= Elternabend "), QStringLiteral("Datum"), QStringLiteral("=ohne Namen")};
    const bool saved = RunDialog(list, [](Tam_TXTVorlage_Input &dialog) {
        QList<QLineEdit *> edits = dialog.sc->widget()->findChildren<QLineEdit *>();
        ASSERT_EQ(edits.size(), 2);
        // Sorted by height on the screen, so the checks do not rely on the order of the child
        // objects.
        std::sort(edits.begin(), edits.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
        EXPECT_EQ(edits[0]->y(), 10);
        EXPECT_EQ(edits[1]->y(), 10 + edits[0]->height() + 2);
        EXPECT_EQ(edits[0]->x(), 120);
        EXPECT_EQ(edits[0]->text(), QStringLiteral("Elternabend"));
        EXPECT_EQ(edits[1]->text(), QString());
        const auto *label = qobject_cast<QLabel *>(edits[1]->parentWidget()->findChildren<QLabel *>().at(1));
        EXPECT_EQ(label->text(), QStringLiteral("Datum"));
        EXPECT_EQ(label->x() + label->width(), 120 - 5);
        edits[1]->setText(QStringLiteral("01.03.2027"));
        dialog.bb_OK->click();
    });
    EXPECT_TRUE(saved);
    // The default comes back trimmed, "Datum" has gained its '=', and the nameless entry is
    // untouched.
    EXPECT_EQ(list, QStringList({QStringLiteral("Betreff=Elternabend"), QStringLiteral("Datum=01.03.2027"),
                                 QStringLiteral("=ohne Namen")}));
}

TEST(TemplateInput, CancelAndNoList)
{
    QStringList list{QStringLiteral("A=1")};
    EXPECT_FALSE(RunDialog(list, [](Tam_TXTVorlage_Input &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bitte geben Sie folgende Werte ein:"));
        dialog.bb_Cancel->click();
    }));
    TestApplication::instance();
    // No timer is needed here, since without a list Eingabe returns before it shows anything.
    EXPECT_FALSE(am_TXTVorlage_Input().Eingabe(nullptr));
    ReleaseTam_TXTVorlage_Input();
}

}  // namespace
