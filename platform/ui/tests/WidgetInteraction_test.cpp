/*
 * Checks how WidgetInteraction puts a question or a text request into a real Qt dialog, and how
 * runGuarded and guarded turn an escaping exception into a message. The dialog tests queue an
 * inspector with whenShown and then make the call that opens the dialog. The inspector runs while
 * that call waits, copies what it sees into the test's locals and closes the dialog, so the
 * expectations follow once the call has returned. The guard tests read their messages from the
 * list that ScopedHeadless offers instead.
 */
#include "EventGuard.h"
#include "Exceptions.h"
#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "UserInteraction.h"
#include "WidgetInteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

// Runs as a static initializer, because googletest wants its environments registered before the
// tests start. Googletest takes ownership of the object and deletes it.
const auto *const widgetInteractionApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Runs Inspect on the modal dialog of type D once it is shown (from the dialog's own loop).
template <class D>
void whenShown(std::function<void(D *)> inspect)
{
    // The timer fires only when an event loop runs, so whenShown has to come before the call that
    // opens the dialog. The callback is captured by value because whenShown has returned by then;
    // the test locals it refers to are still alive, since the test is waiting in that call.
    QTimer::singleShot(0, [inspect] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The callback has to close the dialog, or the call under test would go on waiting.
        inspect(dialog);
    });
}

QPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    // The search covers nested children too, so it also finds buttons inside a dialog's button
    // box. The text has to match exactly; without a match the result is null.
    for (QPushButton *button : parent->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : box->buttons())
        texts << button->text();
    // Sorted because the order of buttons in a message box depends on the platform's layout.
    texts.sort();
    return texts;
}

using Button = UserInteraction::Button;
using Kind = UserInteraction::Kind;

UserInteraction::Message message(const QString &text, QList<Button> buttons, Button defaultButton)
{
    UserInteraction::Message m;
    m.kind = Kind::Confirmation;
    m.caption = QStringLiteral("Bestätigung");
    m.text = text;
    m.buttons = std::move(buttons);
    m.defaultButton = defaultButton;
    return m;
}

}  // namespace

TEST(WidgetInteraction, YesNoBoxHasGermanButtonsDefaultAndAnswersTheClickedButton)
{
    WidgetInteraction ui;
    QString shownText, defaultText, title;
    QStringList texts;
    // The box is read while it is up; the answer alone comes back from ask.
    whenShown<QMessageBox>([&](QMessageBox *box) {
        shownText = box->text();
        title = box->windowTitle();
        texts = buttonTexts(box);
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        // Ja is clicked while Nein is the default, so the answer can't come from the default
        // button.
        buttonWithText(box, QStringLiteral("Ja"))->click();
    });
    const Button answer =
        ui.ask(message(QStringLiteral("Zeile 1\rZeile 2\r\nZeile 3"), {Button::Yes, Button::No}, Button::No));

    EXPECT_EQ(answer, Button::Yes);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
    EXPECT_EQ(defaultText, QStringLiteral("Nein"));
    EXPECT_EQ(title, QStringLiteral("Bestätigung"));
    // The lone CR and the CR LF pair each become one line feed. Replacing every CR on its own
    // would leave an empty line before "Zeile 3".
    EXPECT_EQ(shownText, QStringLiteral("Zeile 1\nZeile 2\nZeile 3"));
}

TEST(WidgetInteraction, EveryButtonCarriesItsGermanTextAndIsAnsweredAsItself)
{
    struct Case {
        Button button;
        const char16_t *text;
    };
    const Case cases[] = {
        {Button::Ok, u"OK"},           {Button::Cancel, u"Abbrechen"},       {Button::Yes, u"Ja"},
        {Button::No, u"Nein"},         {Button::Abort, u"Abbrechen"},        {Button::Retry, u"Wiederholen"},
        {Button::Ignore, u"Ignorieren"}, {Button::All, u"Alle"},             {Button::NoToAll, u"Nein für alle"},
        {Button::YesToAll, u"Ja für alle"},
    };
    WidgetInteraction ui;
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        bool found = false;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            if (QPushButton *button = buttonWithText(box, text)) {
                found = true;
                button->click();
            } else {
                // Without the expected button the box must still be closed, or ask would not
                // return; found then stays false and reports the missing text.
                box->reject();
            }
        });
        // The button under test next to another one, so that the answer is not a default.
        const Button other = c.button == Button::Ok ? Button::Cancel : Button::Ok;
        // Cancel and Abort share the text "Abbrechen", so they must not meet in one box. Ok is
        // paired with Cancel and each other button with Ok, which keeps the text lookup
        // unambiguous.
        EXPECT_EQ(ui.ask(message(QStringLiteral("?"), {other, c.button}, Button::None)), c.button) << text.toStdString();
        EXPECT_TRUE(found) << text.toStdString();
    }
}

TEST(WidgetInteraction, BoxWithoutDefaultButtonSetsNoneAndShowsTextPlain)
{
    WidgetInteraction ui;
    // Both locals start with values the test rejects, so it also fails if the inspector never ran.
    bool hadDefault = true;
    Qt::TextFormat format = Qt::AutoText;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        hadDefault = box->defaultButton() != nullptr;
        format = box->textFormat();
        box->buttons().constFirst()->click();
    });
    // With automatic format detection Qt would take this text for rich text and show a bold "a"
    // without the tags.
    EXPECT_EQ(ui.ask(message(QStringLiteral("<b>a</b>"), {Button::Ok}, Button::None)), Button::Ok);
    EXPECT_FALSE(hadDefault);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(WidgetInteraction, InputDialogReturnsTypedTextOrKeepsValueOnCancel)
{
    WidgetInteraction ui;
    QString okText, cancelText;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        okText = buttons->button(QDialogButtonBox::Ok)->text();
        cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
        dialog->setTextValue(QStringLiteral("Müller"));
        dialog->accept();
    });
    // The value goes in and comes out through the same variable: "Vorschlag" before the call,
    // "Müller" after the accepted dialog.
    QString value = QStringLiteral("Vorschlag");
    EXPECT_TRUE(ui.inputText(QStringLiteral("Name"), QStringLiteral("Bitte eingeben"), value));
    EXPECT_EQ(value, QStringLiteral("Müller"));
    EXPECT_EQ(okText, QStringLiteral("OK"));
    EXPECT_EQ(cancelText, QStringLiteral("Abbrechen"));

    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        echo = dialog->textEchoMode();
        // Text is entered before the rejection to show that it is dropped and "alt" survives.
        dialog->setTextValue(QStringLiteral("geheim"));
        dialog->reject();
    });
    value = QStringLiteral("alt");
    EXPECT_FALSE(ui.inputText(QStringLiteral("Kennwort"), QStringLiteral("Kennwort"), value, true));
    EXPECT_EQ(value, QStringLiteral("alt"));
    EXPECT_EQ(echo, QLineEdit::Password);
}

class EventGuardTest : public ::testing::Test {
protected:
    // Built anew for each test, so message counts don't carry over.
    ScopedHeadless ui;
};

TEST_F(EventGuardTest, SwallowsSilentAbortAndShowsEveryOtherFailure)
{
    runGuarded([] { throw EAbort(); });
    EXPECT_TRUE(ui->messages.isEmpty());

    runGuarded([] { throw EConvertError(QStringLiteral("'x' ist kein gültiger Integerwert")); });
    runGuarded([] { throw std::runtime_error("kaputt"); });
    // An int has no message text to show, so the fixed text "Unbekannter Fehler." is expected for
    // it.
    runGuarded([] { throw 42; });
    ASSERT_EQ(ui->messages.size(), 3);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("'x' ist kein gültiger Integerwert"));
    EXPECT_EQ(ui->messages[0].kind, Kind::Error);
    EXPECT_EQ(ui->messages[0].buttons, QList<Button>{Button::Ok});
    EXPECT_EQ(ui->messages[1].text, QStringLiteral("kaputt"));
    EXPECT_EQ(ui->messages[2].text, QStringLiteral("Unbekannter Fehler."));
}

TEST_F(EventGuardTest, GuardedSlotReceivesSignalArgumentsAndKeepsEventLoopRunning)
{
    QPushButton button;
    // toggle does nothing on a button that isn't checkable. From unchecked, it emits
    // toggled(true).
    button.setCheckable(true);
    bool received = false;
    QObject::connect(&button, &QPushButton::toggled, guarded([&](bool checked) {
        received = checked;
        throw Exception(QStringLiteral("Speichern fehlgeschlagen"));
    }));
    // The slot runs directly within toggle, so its exception has already been handled when toggle
    // returns.
    button.toggle();
    EXPECT_TRUE(received);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Speichern fehlgeschlagen"));

    int timerRuns = 0;
    QTimer::singleShot(0, guarded([&] {
        ++timerRuns;
        throw EAbort();
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(timerRuns, 1);
    // Still the one message from the toggle: the EAbort thrown in the timer adds none.
    EXPECT_EQ(ui->messages.size(), 1);
}
