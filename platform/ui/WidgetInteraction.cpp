/*
 * Answers a program's questions with modal Qt boxes and dialogs carrying German button labels, and
 * passes progress reports on to a display object. Questions, text input and item choice share one
 * path: the dialog is parented to the active window, takes that window's font, gets its text with
 * normalised line breaks, and blocks in exec until the user answers. The answer comes back as a
 * Button, or as a bool with the result written to a reference argument only on success. The
 * progress calls share the one display held in m_progress, and without it they do nothing.
 */
#include "WidgetInteraction.h"

#include "MainForm.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace {

QMessageBox::Icon iconFor(UserInteraction::Kind kind)
{
    switch (kind) {
    case UserInteraction::Kind::Information:
        return QMessageBox::Information;
    case UserInteraction::Kind::Warning:
        return QMessageBox::Warning;
    case UserInteraction::Kind::Error:
        return QMessageBox::Critical;
    case UserInteraction::Kind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the four kinds; the box then shows no icon.
    return QMessageBox::NoIcon;
}

// The role decides the button order of the platform and which button Escape presses.
QMessageBox::ButtonRole roleFor(UserInteraction::Button button)
{
    using B = UserInteraction::Button;
    switch (button) {
    case B::Ok:
    case B::Yes:
    case B::YesToAll:
    case B::All:
        return QMessageBox::AcceptRole;
    case B::No:
    case B::NoToAll:
        return QMessageBox::NoRole;
    case B::Cancel:
    case B::Abort:
        return QMessageBox::RejectRole;
    case B::Retry:
    case B::Ignore:
    case B::None:
        return QMessageBox::ActionRole;
    }
    return QMessageBox::ActionRole;
}

// The active window comes first so that a question raised from an open dialog stands over that
// dialog; the main form serves when no window of the program is active.
QWidget *dialogParent()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return mainForm();
}

// A window's font does not pass to the windows it opens: a box or question takes the size the
// user chose for the window it stands over.
void takeParentFont(QWidget &dialog)
{
    // Without a parent the dialog keeps the font it was created with.
    if (const QWidget *parent = dialog.parentWidget())
        dialog.setFont(parent->font());
}

}  // namespace

// Takes ownership of progress, which may be null: the progress calls then have no effect.
WidgetInteraction::WidgetInteraction(std::unique_ptr<ProgressDisplay> progress) : m_progress(std::move(progress)) {}

WidgetInteraction::~WidgetInteraction() = default;

// Cancel and Abort share one label, so a button can't be traced back to its value by its text.
QString WidgetInteraction::buttonText(Button button)
{
    switch (button) {
    case Button::Ok:
        return QStringLiteral("OK");
    case Button::Cancel:
    case Button::Abort:
        return QStringLiteral("Abbrechen");
    case Button::Yes:
        return QStringLiteral("Ja");
    case Button::No:
        return QStringLiteral("Nein");
    case Button::Retry:
        return QStringLiteral("Wiederholen");
    case Button::Ignore:
        return QStringLiteral("Ignorieren");
    case Button::All:
        return QStringLiteral("Alle");
    case Button::NoToAll:
        return QStringLiteral("Nein für alle");
    case Button::YesToAll:
        return QStringLiteral("Ja für alle");
    case Button::None:
        break;
    }
    return {};
}

QString WidgetInteraction::displayText(const QString &text)
{
    QString shown = text;
    // The pairs must go first: replacing single "\r" first would turn "a\r\nb" into "a\n\nb", an
    // extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

// Returns the button pressed, or a substitute answer when the box closes without a known one. An
// empty button list is shown as a single OK.
UserInteraction::Button WidgetInteraction::ask(const Message &message)
{
    QMessageBox box(dialogParent());
    takeParentFont(box);
    box.setIcon(iconFor(message.kind));
    box.setWindowTitle(message.caption.isEmpty() ? QApplication::applicationName() : message.caption);
    // Plain text: messages quote file names and SQL, which must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message.text));

    QList<Button> buttons = message.buttons;
    if (buttons.isEmpty())
        buttons.append(Button::Ok);
    // Buttons added by text have no standard button code, so the pressed one is recognised by its
    // pointer.
    std::map<QAbstractButton *, Button> chosen;
    for (Button button : buttons) {
        if (button == Button::None)
            continue;
        QPushButton *push = box.addButton(buttonText(button), roleFor(button));
        chosen[push] = button;
        if (button == message.defaultButton)
            box.setDefaultButton(push);
    }
    if (buttons.size() == 1)
        box.setEscapeButton(box.buttons().constFirst());

    box.exec();
    const auto it = chosen.find(box.clickedButton());
    if (it != chosen.end())
        return it->second;
    // Closed without a button (window closed): the answer of Escape, as the platform would.
    if (buttons.contains(Button::Cancel))
        return Button::Cancel;
    // Asked after Cancel, so Yes/No/Cancel yields Cancel and Yes/No yields No. Retry/Ignore has
    // neither and yields None.
    if (buttons.contains(Button::No))
        return Button::No;
    return buttons.size() == 1 ? buttons.constFirst() : Button::None;
}

// value is the initial text and receives the input; on cancel it stays as it was. Confirmed empty
// input also returns true.
bool WidgetInteraction::inputText(const QString &caption, const QString &prompt, QString &value, bool password)
{
    QInputDialog dialog(dialogParent());
    takeParentFont(dialog);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(value);
    // Password mode only masks the display; value receives the text as typed.
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(buttonText(Button::Ok));
    dialog.setCancelButtonText(buttonText(Button::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

// index preselects an item and receives the 0-based choice; it changes only when true is returned.
bool WidgetInteraction::chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index)
{
    QInputDialog dialog(dialogParent());
    takeParentFont(dialog);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(displayText(prompt));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // An index outside the list, such as -1, is allowed and simply sets no preselection.
    if (index >= 0 && index < items.size())
        dialog.setTextValue(items.at(index));
    dialog.setOkButtonText(buttonText(Button::Ok));
    dialog.setCancelButtonText(buttonText(Button::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The choice is found again by its text, so among equal items the first index is returned.
    // With an empty list nothing matches, and even OK gives false.
    const int chosen = items.indexOf(dialog.textValue());
    if (chosen < 0)
        return false;
    index = chosen;
    return true;
}

void WidgetInteraction::beep()
{
    QApplication::beep();
}

void WidgetInteraction::beginProgress(const QString &caption, const QString &text, int steps)
{
    if (m_progress)
        m_progress->begin(caption, text, steps);
}

void WidgetInteraction::stepProgress(const QString &text)
{
    if (m_progress)
        m_progress->step(text);
}

void WidgetInteraction::showProgressText(const QString &text)
{
    if (m_progress)
        m_progress->showText(text);
}

bool WidgetInteraction::progressCancelled()
{
    // Without a display this is false, so a caller polling it simply runs on.
    return m_progress && m_progress->cancelled();
}

void WidgetInteraction::endProgress()
{
    if (m_progress)
        m_progress->end();
}
