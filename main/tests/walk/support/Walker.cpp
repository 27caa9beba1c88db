/*
 * Operates the program as a user would, through menu entries, tabs, buttons, links and group bars,
 * and collects what goes wrong as findings. Run opens each menu entry, WalkItems presses the items
 * of the window that appears, and Step wraps each action with the checks that follow it. Modal
 * dialogs block the code that opened them, so a timer started by Watch finds them and calls Answer
 * from inside their event loop. Message boxes go to the nested Interaction instead. FPath is
 * shared by all of them: it names the place of a finding and ties a confirmation to the step after
 * which it is read back, so each method that extends it must restore it.
 */
#include "Walker.h"

#include <iostream>

#include "EnglishText.h"
#include "EventGuard.h"
#include "ML_ComCtrls.h"
#include "Patience.h"
#include "am_Main.h"
#include "am_rvGrundlage.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "vz7_KeyComboBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// The administrator's record display shows the statement that reads the record, on purpose.
const QString RecordDisplay = QStringLiteral("Interne Datensatzanzeige");

// The walk's machine has no printer, so that nothing leaves it: the program's refusal to
// print there is its right answer.
const QString NoPrinter = QStringLiteral("Es ist kein Drucker eingerichtet.");

// Cuts at a carriage return as well as a line feed, so a text with Windows line ends leaves no
// stray character. At most 200 characters are kept.
QString FirstLine(const QString &Text)
{
    return Text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0).left(200);
}

// Removes the mark of the keyboard shortcut, so "&Datei" and "Datei" compare equal.
QString Caption(const QString &Text)
{
    return QString(Text).remove(u'&').trimmed();
}

// The button a user's Escape stands for.
UserInteraction::Button EscapeOf(const UserInteraction::Message &Message)
{
    using B = UserInteraction::Button;
    // The order decides: with Yes, No and Cancel the answer is Cancel, with Yes and No it is No. A
    // message with a lone OK falls through to its first button.
    for (B b : {B::Cancel, B::No, B::Abort, B::NoToAll, B::Ignore})
        if (Message.buttons.contains(b))
            return b;
    return Message.buttons.isEmpty() ? B::Ok : Message.buttons.first();
}

// What a user answers when Escape did not close a dialog because it asked first: leave
// without saving ("Nein" beside "Abbrechen"), else agree ("Ja", "OK": discard the changes).
UserInteraction::Button LeaveOf(const UserInteraction::Message &Message)
{
    using B = UserInteraction::Button;
    // Yes, No and Cancel give No here, where EscapeOf would give Cancel and keep the dialog open.
    // Yes and No alone give Yes, since No would mean staying.
    if (Message.buttons.contains(B::No) && Message.buttons.contains(B::Cancel))
        return B::No;
    for (B b : {B::Yes, B::Ok, B::YesToAll})
        if (Message.buttons.contains(b))
            return b;
    return EscapeOf(Message);
}

// Qt's own dialogs (file, colour, print, message boxes) are answered, not walked.
bool QtDialog(const QWidget *Widget)
{
    // The meta object names the nearest class with Q_OBJECT. A dialog class of the program without
    // that macro would be reported as QDialog and taken for one of Qt's.
    return QString::fromLatin1(Widget->metaObject()->className()).startsWith(u'Q');
}

// What closes a dialog: Escape answers it instead.
bool ClosesDialog(const QObject *Item)
{
    static const QStringList pair{QStringLiteral("ax_OK"), QStringLiteral("ax_Cancel"), QStringLiteral("bb_OK"),
                                  QStringLiteral("bb_Cancel")};
    if (pair.contains(Item->objectName()))
        return true;
    const auto *button = qobject_cast<const QAbstractButton *>(Item);
    const auto *box = button ? qobject_cast<const QDialogButtonBox *>(button->parentWidget()) : nullptr;
    if (!box)
        return false;
    // buttonRole takes a pointer to a non-const button, though the button is not changed. Buttons
    // of other roles, such as Apply or Help, do not count as closing and are pressed like other
    // items.
    const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QAbstractButton *>(button));
    return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole
        || role == QDialogButtonBox::YesRole || role == QDialogButtonBox::NoRole;
}

// A part of one of Qt's composite controls (tab scrolling, calendar paging, line-edit clear).
bool QtInternal(const QObject *Item)
{
    if (Item->objectName().startsWith(QStringLiteral("qt_")) || Item->objectName().startsWith(QStringLiteral("_q_")))
        return true;
    for (const QObject *p = Item->parent(); p; p = p->parent())
        if (qobject_cast<const QTabBar *>(p) || qobject_cast<const QCalendarWidget *>(p))
            return true;
    return false;
}

// Brings the tab pages holding Widget to the front; true when it shows then.
bool Reveal(QWidget *Widget)
{
    // A QTabWidget keeps its pages in a QStackedWidget, hence the two steps up. Going on to the
    // window's top also turns the outer tabs when tabs are nested. The result is still false when
    // something other than a tab hides the widget.
    for (QWidget *w = Widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    return Widget->isVisible();
}

// The button a confirming user presses: "Ja", else "OK", else the one Escape stands for.
UserInteraction::Button ConfirmOf(const UserInteraction::Message &Message)
{
    using B = UserInteraction::Button;
    for (B b : {B::Yes, B::Ok, B::YesToAll})
        if (Message.buttons.contains(b))
            return b;
    return EscapeOf(Message);
}

// The field a refusal names: "Das Feld Bezeichnung muss ausgefüllt werden." gives "Bezeichnung".
QString RequiredField(const QString &Refusal)
{
    // Gives an empty string when the text is no such refusal, which callers use as the test for
    // one.
    static const QRegularExpression required(QStringLiteral("^Das Feld (.+) muss ausgefüllt werden\\.$"));
    return required.match(Refusal.trimmed()).captured(1);
}

// The writable line edit of Dialog under the caption Field: in a group box of that title or
// beside a label of that text.
QLineEdit *FieldOf(QWidget *Dialog, const QString &Field)
{
    // Accepts the area itself when it is a line edit, as a label's buddy may be, and null when a
    // label has no buddy. A read-only date edit is allowed because Type sets it through SetDate
    // and not through keys.
    const auto editIn = [](QWidget *Area) -> QLineEdit * {
        if (!Area)
            return nullptr;
        if (auto *edit = qobject_cast<QLineEdit *>(Area))
            return edit;
        // A choice's edit is not typed into: the choice is made.
        for (QLineEdit *edit : Area->findChildren<QLineEdit *>())
            if (!QtInternal(edit) && !qobject_cast<QComboBox *>(edit->parentWidget()) && edit->isVisible()
                && edit->isEnabled() && (!edit->isReadOnly() || qobject_cast<TCustomDateEdit *>(edit)))
                return edit;
        return nullptr;
    };
    for (QGroupBox *box : Dialog->findChildren<QGroupBox *>())
        if (box->isVisible() && Caption(box->title()) == Field)
            if (QLineEdit *edit = editIn(box))
                return edit;
    // A caption counts without its closing colon, so the label "&Name:" is found for the field
    // "Name". Group boxes were tried first and win when both exist.
    for (QLabel *label : Dialog->findChildren<QLabel *>())
        if (label->isVisible() && Caption(label->text()).remove(QRegularExpression(QStringLiteral(":$"))) == Field)
            if (QLineEdit *edit = editIn(label->buddy()))
                return edit;
    return nullptr;
}

// Types the walk's value into Edit when it is shown, writable and empty or zero, or sets a
// date field to today as its calendar does (a read-only one too); true when it holds a value.
bool Type(QLineEdit *Edit)
{
    // A digit from 1 to 9 is the sign of a value: "0,00" is typed over, "0,50" is left alone. A
    // text without such a digit is typed over too.
    static const QRegularExpression value(QStringLiteral("[1-9]"));
    auto *date = qobject_cast<TCustomDateEdit *>(Edit);
    if (!Reveal(Edit) || !Edit->isEnabled() || (Edit->isReadOnly() && !date))
        return false;
    if (Edit->text().contains(value))
        return true;
    if (date)
        date->SetDate(TDateTime::fromDate(QDate::currentDate()));
    else {
        Edit->selectAll();
        QTest::keyClicks(Edit, Walker::FilledIn);
    }
    // Reads the field again because an input mask or validator may have rejected the keys.
    return Edit->text().contains(value);
}

// A refusal that a name or subject is taken already ("Es gibt bereits ...", "Es existiert
// bereits ..."), as a copy of a record meets it: the field the refusal quotes, else the one it
// put the focus in, else the dialog's first filled text field, gets " 2" at its end; true when
// it took it.
bool MakeUnique(QWidget *Dialog, const QString &Refusal)
{
    if (!Refusal.contains(QStringLiteral(" bereits ")))
        return false;
    QList<QLineEdit *> filled;
    for (QLineEdit *edit : Dialog->findChildren<QLineEdit *>())
        if (!QtInternal(edit) && !qobject_cast<QComboBox *>(edit->parentWidget()) && edit->isEnabled()
            && !edit->isReadOnly() && !edit->text().trimmed().isEmpty())
            filled << edit;
    // The quoted name stands on a line after the first, so the first is dropped. The empty pieces
    // that "\r\n" leaves do no harm, since the edits collected above are not empty.
    const QStringList quoted = Refusal.split(QRegularExpression(QStringLiteral("[\r\n]"))).mid(1);
    QLineEdit *edit = nullptr;
    for (QLineEdit *candidate : filled)
        if (!edit && quoted.contains(candidate->text().trimmed()))
            edit = candidate;
    if (!edit && filled.contains(Dialog->focusWidget()))
        edit = qobject_cast<QLineEdit *>(Dialog->focusWidget());
    if (!edit && !filled.isEmpty())
        edit = filled.first();
    if (!edit || !Reveal(edit))
        return false;
    const QString before = edit->text();
    edit->setFocus();
    // Moves to the end without a selection; typing over selected text would replace the name.
    // "Miete" becomes "Miete 2".
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral(" 2"));
    // As a user leaves the field: the record takes the text.
    emit edit->editingFinished();
    // A field that is full or refuses the characters keeps its text, and the caller must not count
    // that as a change.
    return edit->text() != before;
}

// Checks the first item of each list of check boxes of Dialog that has none checked (the
// categories of a blog entry); true when one was.
bool CheckFirst(QWidget *Dialog)
{
    bool checked = false;
    for (QListWidget *list : Dialog->findChildren<QListWidget *>()) {
        // The first item stands for the whole list: if it cannot be checked by a user, the list is
        // not one of check boxes.
        if (!list->isEnabled() || list->count() == 0 || !(list->item(0)->flags() & Qt::ItemIsUserCheckable))
            continue;
        bool none = true;
        for (int i = 0; i < list->count(); ++i)
            none = none && list->item(i)->checkState() == Qt::Unchecked;
        if (none && Reveal(list)) {
            list->item(0)->setCheckState(Qt::Checked);
            checked = true;
        }
    }
    return checked;
}

}  // namespace

// Takes the program's messages and prompts while a walker exists, checks their texts and answers
// them. Without confirming, each gets the answer Escape would give; with it, each question is
// agreed to once and refused afterwards.
class Walker::Interaction : public HeadlessInteraction {
public:
    explicit Interaction(Walker &Owner) : FOwner(Owner) {}

    Button ask(const Message &message) override
    {
        const QString problem = Problem(message);
        if (qEnvironmentVariableIsSet("ORGA_WALK_TRACE"))
            std::cerr << "message " << qPrintable(message.caption + u'|' + message.text) << std::endl;
        if (!problem.isEmpty())
            FOwner.Report(problem + QStringLiteral(": ") + FirstLine(message.text));
        said = message.text;
        Button answer = leaving ? LeaveOf(message) : EscapeOf(message);
        const QString key = message.caption + u'|' + FirstLine(message.text);
        // The order of the conditions matters, because Confirming uses up the key. A message met
        // while a dialog is being left, or one with a single button, must not spend the one chance
        // to agree.
        if (!leaving && message.buttons.size() > 1 && Confirming(key)) {
            answer = ConfirmOf(message);
            // When agreeing and escaping are the same button, nothing was confirmed and there is
            // nothing to read back.
            if (answer != EscapeOf(message)) {
                // The state is noted before the answer is given, as the program starts its work as
                // soon as ask returns. The current path is the opener, so the read-back waits for
                // the step that led to the question.
                FOwner.Before(u'?' + key);
                FOwner.Confirming(u'?' + key, FOwner.FPath);
            }
        }
        queueAnswer(answer);
        return HeadlessInteraction::ask(message);
    }
    // Returning true accepts the proposed value unchanged, so an empty proposal is declined. The
    // password test comes first and keeps such a prompt from using up its key.
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password) override
    {
        prompts << caption + u' ' + prompt;
        if (FOwner.English(caption + u' ' + prompt))
            FOwner.Report(QStringLiteral("englischer Text: ") + caption + u' ' + prompt);
        // A password is not guessed.
        return !password && Confirming(caption + u'|' + prompt) && !value.isEmpty();
    }
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) override
    {
        prompts << caption + u' ' + prompt;
        if (!Confirming(caption + u'|' + prompt) || items.isEmpty())
            return false;
        // Brings a proposal outside the list back into it: with three items, -1 becomes 0 and 7
        // becomes 2.
        index = qBound(0, index, int(items.size()) - 1);
        return true;
    }

    bool leaving = false;  // while a dialog that asked on Escape is being left
    QString said;          // the text of the last message

private:
    // The question mark keeps the keys of questions apart from those of dialogs, which FConfirmed
    // holds with a "#", and of file choices, which start with "Datei|".
    bool Confirming(const QString &Key) { return FOwner.FOptions.Confirm && FOwner.FirstTime(u'?' + Key); }

    Walker &FOwner;
};

// Describes a control so that it can be found again after its window was rebuilt: kind, key, tab
// and occurrence together identify it. The target is the pointer from the moment of listing;
// WalkItems asks Find for a fresh one before pressing.
struct Walker::Item {
    // A group-bar item is found by its group's number (tab) and its caption (label), a card's
    // link by its kind (tab).
    enum Kind { Tab, Action, Button, GroupItem, Link } kind;
    QString key;
    int occurrence = 0;
    int tab = 0;
    QString label;
    QObject *target = nullptr;
};

Walker::Walker(Tam_Main &Main, WriteCount Writes, Options Options)
    : FMain(Main), FWrites(std::move(Writes)), FOptions(std::move(Options)), FInteraction(new Interaction(*this))
{
    // The installed interaction belongs to UserInteraction from here on, and FInteraction is only
    // a plain pointer to it. It may be used as long as this walker is installed.
    FPrevious = UserInteraction::exchange(std::unique_ptr<UserInteraction>(FInteraction));
    Watch();
}

// A timer of Watch may still be pending. Its function holds its own copy of FAlive, sees false and
// returns without touching the destroyed walker.
Walker::~Walker()
{
    *FAlive = false;
    UserInteraction::install(std::move(FPrevious));
}

// Items that would end the program or restore data over the walk's database are recognised by the
// quit role or by parts of their object names. Both Run and Items ask here, so an entry left out
// of the menu is left out as a button too.
bool Walker::Skipped(const QObject *Item)
{
    if (const auto *action = qobject_cast<const QAction *>(Item); action && action->menuRole() == QAction::QuitRole)
        return true;
    const QString name = Item->objectName();
    return name.endsWith(QStringLiteral("Ende")) || name.endsWith(QStringLiteral("Beenden"))
        || name.endsWith(QStringLiteral("Exit")) || name.contains(QStringLiteral("Restore"));
}

// The first match decides. An error message counts as an exception only under the application's
// own name as its title; an error under another title is taken as the program's regular answer.
// Empty means no problem.
QString Walker::Problem(const UserInteraction::Message &Message)
{
    if (Message.text.contains(QStringLiteral("Interner Fehler")))
        return QStringLiteral("Interner Fehler");
    if (Message.caption != RecordDisplay && English(Message.text))
        return QStringLiteral("englischer Text");
    if (Message.kind == UserInteraction::Kind::Error && Message.caption == QCoreApplication::applicationName()
        && !Message.text.startsWith(NoPrinter))
        return QStringLiteral("Ausnahme");
    return {};
}

bool Walker::English(const QString &Text)
{
    return LooksEnglish(Text);
}

void Walker::Run()
{
    Settle();
    int number = 0;
    // Each entry takes a number, chosen or not, so all parts count alike and share the menu
    // without overlap. With three parts, part 1 gets the numbers 1, 4, 7 and so on; the start
    // page, when it is open, takes 0. A given choice of entries leaves the start page out.
    const auto mine = [&](const QAction *Entry) {
        const bool chosen = FOptions.Entries.isEmpty() || (Entry && FOptions.Entries.contains(Entry->objectName()));
        return number++ % FOptions.Parts == FOptions.Part && chosen;
    };
    if (QMdiSubWindow *start = FMain.mdi->activeSubWindow(); start && mine(nullptr)) {
        FPath = {Caption(start->widget()->windowTitle())};
        Saw(start->widget());
        FWalked.insert(start->widget()->objectName());
        Picture(&FMain);
        WalkItems(start->widget(), [this] {
            FMain.ShowStartPage();
            Settle();
            return FMain.mdi->activeSubWindow() ? FMain.mdi->activeSubWindow()->widget() : nullptr;
        });
    }
    std::function<void(const QList<QAction *> &, const QString &)> walkMenu = [&](const QList<QAction *> &Actions,
                                                                                 const QString &Where) {
        for (QAction *entry : Actions) {
            if (entry->isSeparator() || Skipped(entry))
                continue;
            const QString name = Where.isEmpty() ? Caption(entry->text()) : Where + QStringLiteral(" / ") + Caption(entry->text());
            if (entry->menu()) {
                walkMenu(entry->menu()->actions(), name);
                continue;
            }
            if (!mine(entry))
                continue;
            FPath = {name};
            // Gives the window that became active, or null when the active one stayed the same, as
            // with an entry that only shows a dialog. WalkItems also uses it to get the window
            // back after an item closed it.
            const auto open = [this, entry]() -> QWidget * {
                QWidget *before = FMain.mdi->activeSubWindow() ? FMain.mdi->activeSubWindow()->widget() : nullptr;
                entry->trigger();
                Settle();
                QWidget *now = FMain.mdi->activeSubWindow() ? FMain.mdi->activeSubWindow()->widget() : nullptr;
                return now != before ? now : nullptr;
            };
            // Answer sets FOpenAgain when a dialog was closed by one of its own items before it
            // could be confirmed. The next round confirms that dialog without walking it. Each
            // dialog key asks for this once, so the loop ends.
            do {
                FOpenAgain = false;
                QWidget *window = nullptr;
                Step(QStringLiteral("öffnen"), [&] { window = open(); });
                // A window walked already from another window's item is only opened.
                if (window && !FWalked.contains(window->objectName())) {
                    FWalked.insert(window->objectName());
                    Picture(&FMain);
                    WalkItems(window, open);
                }
                // Each entry starts from the start page alone. With the windows closed their work
                // is done, so all open confirmations are read back before the next entry changes
                // the data.
                FMain.CloseChilds();
                FMain.ShowStartPage();
                Settle();
                ReadBack(true);
            } while (FOpenAgain);
        }
    };
    walkMenu(FMain.mm->actions(), QString());
    FPath.clear();
    ReadBack(true);
    // Reached holds object names and class names alike, so a target may be given as either.
    for (const QString &target : FOptions.Targets)
        if (!Reached.contains(target))
            Findings << target + QStringLiteral(": nicht erreicht");
}

QList<Walker::Item> Walker::Items(QWidget *Root) const
{
    const bool dialog = Root->isModal();
    // Dialogs of dialogs: only their tabs.
    const bool onlyTabs = dialog && FDialogs > 1;
    QList<Item> items;
    QHash<QString, int> seen;
    const auto add = [&](Item::Kind Kind, QObject *Target, const QString &Key, int Tab, const QString &Label) {
        // Controls with the same kind, key and tab are told apart by counting: two buttons
        // "neu|Neu" get the occurrences 0 and 1. This holds only while the order of the search
        // stays the same.
        const QString counted = QString::number(Kind) + Key + u'#' + QString::number(Tab);
        items.append(Item{Kind, Key, seen[counted]++, Tab, Label, Target});
    };
    for (QTabWidget *tabs : Root->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            add(Item::Tab, tabs, tabs->objectName(), i, QStringLiteral("Reiter ") + Caption(tabs->tabText(i)));
    if (onlyTabs)
        return items;
    for (QAction *action : Root->findChildren<QAction *>()) {
        // Disabled actions are listed on purpose, because an earlier item may enable them; Press
        // tests that at the moment of pressing.
        if (action->isSeparator() || action->menu() || !action->isVisible() || Skipped(action) || QtInternal(action)
            || (dialog && ClosesDialog(action)))
            continue;
        add(Item::Action, action, action->objectName() + u'|' + action->text(), 0, Caption(action->text()));
    }
    for (QAbstractButton *button : Root->findChildren<QAbstractButton *>()) {
        auto *tool = qobject_cast<QToolButton *>(button);
        // A tool button with a default action stands for that action and would be pressed twice.
        // Check boxes and radio buttons are neither tool nor push buttons and fall out as well.
        // isHidden is false for a button on a tab page at the back, so such buttons are kept and
        // Reveal brings them forward.
        if ((!tool && !qobject_cast<QPushButton *>(button)) || (tool && tool->defaultAction()) || button->isHidden()
            || Skipped(button) || QtInternal(button) || (dialog && ClosesDialog(button)))
            continue;
        add(Item::Button, button, button->objectName() + u'|' + button->text(), 0,
            Caption(button->text().isEmpty() ? button->objectName() : button->text()));
    }
    // A card's links from a window (a dialog's card leads nowhere while the dialog is open):
    // one of each kind, since every link of a kind leads to the same window; before the group
    // bar, whose actions may empty what the cards list.
    if (!dialog)
        for (Tam_rvGrundlage *card : Root->findChildren<Tam_rvGrundlage *>()) {
            QSet<int> kinds;
            for (int no = 0; no < card->sl_Jump.size(); ++no) {
                int id = 0, kind = 0;
                QString text;
                if (card->GetJump(no, id, kind, text) && !kinds.contains(kind)) {
                    kinds.insert(kind);
                    add(Item::Link, card, card->objectName(), kind, QStringLiteral("Verweis ") + text.left(40));
                }
            }
        }
    for (TMLCustomGroupBar *bar : Root->findChildren<TMLCustomGroupBar *>()) {
        if (bar->isHidden())
            continue;
        for (int g = 0; g < bar->Groups().Count(); ++g) {
            const TMLGroup *group = bar->Groups().Items(g);
            if (!bar->IsShown(group) || !group->Enabled())
                continue;
            for (int i = 0; i < group->GroupItems().Count(); ++i)
                if (const TMLGroupItem *entry = group->GroupItems().Items(i); entry->Visible() && entry->Enabled())
                    add(Item::GroupItem, bar, bar->objectName() + u'|' + entry->Caption(), g, entry->Caption());
        }
    }
    return items;
}

// Builds the list anew, since the pressing of earlier items may have replaced controls or changed
// captions. Null means that the item is gone, and WalkItems passes over it.
QObject *Walker::Find(QWidget *Root, const Item &Wanted) const
{
    for (const Item &item : Items(Root))
        if (item.kind == Wanted.kind && item.key == Wanted.key && item.occurrence == Wanted.occurrence
            && item.tab == Wanted.tab)
            return item.target;
    return nullptr;
}

void Walker::Press(const Item &Wanted, QObject *Target)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(Target)) {
        if (Reveal(tabs))
            tabs->setCurrentIndex(Wanted.tab);
    } else if (auto *action = qobject_cast<QAction *>(Target)) {
        // trigger would do nothing on a disabled action, and the state may have changed since the
        // item was listed.
        if (action->isEnabled())
            action->trigger();
    } else if (auto *button = qobject_cast<QAbstractButton *>(Target)) {
        if (Reveal(button) && button->isEnabled())
            button->click();
    } else if (auto *bar = qobject_cast<TMLCustomGroupBar *>(Target)) {
        // As a user: the group opened by its glyph, the item scrolled into view and clicked.
        if (!Reveal(bar))
            return;
        TMLGroup *group = bar->Groups().Items(Wanted.tab);
        if (!group->Opened()) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, group->GlyphRect().center());
            Settle();
        }
        for (int i = 0; i < group->GroupItems().Count(); ++i) {
            const TMLGroupItem *entry = group->GroupItems().Items(i);
            if (entry->Caption() != Wanted.label)
                continue;
            // Moves the item to the middle of the bar: at scroll value 0, with the item at 500 and
            // a height of 300, the new value is 350 and the item lies at 150. Its rectangle is
            // read again after Settle, as it has moved.
            if (!bar->rect().contains(entry->TextRect().center())) {
                bar->ScrollBar()->setValue(bar->ScrollBar()->value() + entry->TextRect().center().y() - bar->height() / 2);
                Settle();
            }
            QTest::mouseClick(bar, Qt::LeftButton, {}, entry->TextRect().center());
            return;
        }
    } else if (auto *card = qobject_cast<Tam_rvGrundlage *>(Target)) {
        if (!Reveal(card))
            return;
        for (int no = 0; no < card->sl_Jump.size(); ++no) {
            int id = 0, kind = 0;
            QString text;
            if (card->GetJump(no, id, kind, text) && kind == Wanted.tab) {
                // The number is looked up afresh by the link's kind, because the card's list may
                // have changed since. The signal does what a click on the link's text would.
                emit card->rv->anchorClicked(QUrl(QStringLiteral("jump:") + QString::number(no)));
                return;
            }
        }
    }
}

// The items are listed once at the start, so controls that appear later are not walked. Root may
// close at any step; it is then reopened if Reopen is given. False means that it was gone before
// an item was reached.
bool Walker::WalkItems(QPointer<QWidget> Root, const std::function<QWidget *()> &Reopen)
{
    const QList<Item> items = Items(Root);
    for (const Item &item : items) {
        if (!Root && Reopen)
            Root = Reopen();
        if (!Root)
            return false;
        QObject *target = Find(Root, item);
        if (!target)
            continue;
        // Windows that were not there before the step belong to this item. They are walked and
        // closed before the next item, so that it meets the main window as this one did.
        const QList<QMdiSubWindow *> before = FMain.mdi->subWindowList();
        Step(item.label, [&] {
            Press(item, target);
            Settle();
        });
        for (QMdiSubWindow *sub : FMain.mdi->subWindowList())
            if (!before.contains(sub) && (!Root || sub->widget() != Root.data())) {
                QPointer<QMdiSubWindow> opened(sub);
                WalkOpened(sub->widget(), [opened] {
                    if (opened)
                        opened->close();
                });
            }
    }
    return true;
}

void Walker::WalkOpened(QWidget *Window, const std::function<void()> &Close)
{
    // The walk may delete the window, so its name is copied now and the window is afterwards asked
    // for only through the guarded pointer.
    QPointer<QWidget> window(Window);
    const QString name = Window->objectName();
    Saw(Window);
    // Inside a dialog a window beside it is only seen: it is walked where no dialog is open.
    if (FDialogs == 0 && !FWalked.contains(Window->objectName())) {
        FWalked.insert(Window->objectName());
        FPath.append(u'<' + Caption(Window->windowTitle()) + u'>');
        Picture(Window->isWindow() ? Window : &FMain);
        // A window that closed before its last item is walked again where it opens next.
        if (!WalkItems(window, nullptr))
            FWalked.remove(name);
        FPath.removeLast();
    }
    if (window)
        Close();
    Settle();
}

// Runs one action and then does the checks in a fixed order: pending events, dialogs that stayed
// open, read-back, new windows, open transactions. All of this happens while Name is still the end
// of FPath, so findings carry it. Steps nest, since a dialog that blocks Work is walked with steps
// of its own.
void Walker::Step(const QString &Name, const std::function<void()> &Work)
{
    FPath.append(Name);
    ++Steps;
    // ORGA_WALK_TRACE=1 names each step on standard error, to find a step that hangs.
    if (qEnvironmentVariableIsSet("ORGA_WALK_TRACE"))
        std::cerr << qPrintable(FPath.join(QStringLiteral(" > "))) << std::endl;
    const QList<QWidget *> shown = QApplication::topLevelWidgets();
    // An exception that escapes the action becomes a finding, and the walk goes on with the next
    // item.
    try {
        Work();
    } catch (...) {
        Report(QStringLiteral("Ausnahme ohne Meldung: ") + caughtFailureText().value_or(QString()));
    }
    Settle();
    EndRuns();
    ReadBack(false);
    if (QMdiSubWindow *active = FMain.mdi->activeSubWindow())
        Saw(active->widget());
    // Catches windows that the action opened beside the main window without blocking. Dialogs that
    // Answer is dealing with and menus are left out.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !shown.contains(widget) && !FAnswering.contains(widget)
            && !qobject_cast<QMenu *>(widget)) {
            QPointer<QWidget> beside(widget);
            WalkOpened(widget, [beside] {
                if (beside)
                    beside->close();
            });
        }
    // Checked only outside dialogs, because an open dialog may rightly hold a transaction for its
    // record until it closes.
    if (FAnswering.isEmpty() && FWrites && FWrites() > 0)
        Report(QStringLiteral("Schreibtransaktion bleibt offen"));
    FPath.removeLast();
}

void Walker::Watch()
{
    QTimer::singleShot(20, [this, alive = FAlive] {
        if (!*alive)
            return;
        // The timer is set again before anything is handled. Answer runs for as long as its dialog
        // is being walked, and a second dialog opened from the first is found only if the watch
        // already goes on.
        Watch();
        // An open popup menu holds up the step that opened it just as a modal dialog does, so it
        // is closed at once.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !FAnswering.contains(modal) && !LeftToRun(modal))
            Answer(modal);
    });
}

// Walks a modal dialog, confirms it when the options ask for that, and then closes it. It runs
// inside the dialog's own event loop, so the dialog may vanish at any point and each stage asks
// the guarded pointer first. FAnswering keeps Watch from answering the same dialog twice, and
// FDialogs tells Items how deep the nesting is.
void Walker::Answer(QWidget *Modal)
{
    QPointer<QWidget> dialog(Modal);
    FAnswering.insert(Modal);
    ++FDialogs;
    Saw(Modal);
    const QStringList path = FPath;
    const QString name = u'[' + Caption(Modal->windowTitle().isEmpty() ? Modal->objectName() : Modal->windowTitle()) + u']';
    // A dialog that shows itself again from its own buttons is answered, not walked again.
    const bool again = FPath.contains(name);
    FPath.append(name);
    Settle();
    const QString objectName = Modal->objectName();
    // A dialog that adds a record and edits one has one name: its title tells them apart.
    const QString key = objectName + u'|' + Modal->windowTitle();
    const bool own = !QtDialog(Modal);
    const bool onlyConfirm = FOptions.Confirm && FConfirmOnly.contains(key);
    if (dialog && !again && own && FDialogs <= 1)
        Picture(dialog);
    // What the dialog's work changes is noted before its items: they may do part of it (the
    // mail settings' test mail).
    if (FOptions.Confirm && own && !FConfirmed.contains(u'#' + key))
        Before(key);
    if (dialog && !again && own && !onlyConfirm)
        WalkItems(dialog, nullptr);
    if (dialog && FOptions.Confirm) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog.data()))
            ChooseFile(files);
        else if (own)
            Confirm(dialog, key);
    }
    // The dialog closed while its items were pressed, so it never came to its confirmation. It is
    // marked for confirming only, and Run opens the entry once more. A dialog without an object
    // name is left out.
    if (FOptions.Confirm && own && !onlyConfirm && !objectName.isEmpty() && (!dialog || !dialog->isVisible())
        && !Confirmed.contains(key)) {
        FConfirmOnly.insert(key);
        FOpenAgain = true;
    }
    // Escape first; a dialog that stays because it asked is left as a user leaves it.
    for (bool leave : {false, true}) {
        if (!dialog || !dialog->isVisible())
            break;
        // In the first round messages get Escape's answer, which may keep the dialog open; in the
        // second they get LeaveOf's answer, which gives up the changes.
        FInteraction->leaving = leave;
        QWidget *focus = QApplication::focusWidget();
        // The key goes to the focused control when that lies in the dialog, as a real key press
        // would, so a control that uses Escape itself gets it first.
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog.data(), Qt::Key_Escape);
        Settle();
        if (dialog && dialog->isVisible()) {
            if (auto *qdialog = qobject_cast<QDialog *>(dialog.data()))
                qdialog->reject();
            else
                dialog->close();
            Settle();
        }
    }
    FInteraction->leaving = false;
    if (qEnvironmentVariableIsSet("ORGA_WALK_TRACE"))
        std::cerr << "answered " << qPrintable(name) << (dialog && dialog->isVisible() ? " still open" : " closed") << std::endl;
    // A dialog may stay because its work is still running. It is not reported yet: LeftToRun gives
    // it PatienceMs, and EndRuns settles it when the step that opened it ends.
    if (dialog && dialog->isVisible())
        FRuns.append(LeftRun{dialog, FPath, QDeadlineTimer(PatienceMs)});
    FPath = path;
    --FDialogs;
    FAnswering.remove(Modal);
}

// Presses the dialog's accepting control once per walk and key. When the dialog refuses, the
// refusal's text guides what is chosen or typed before the next press. A dialog that closes counts
// as confirmed; one that stays is reported only in the cases named further down.
void Walker::Confirm(QWidget *Dialog, const QString &Key)
{
    QPointer<QWidget> dialog(Dialog);
    if (!Dialog->isVisible() || !FirstTime(u'#' + Key))
        return;
    QObject *ok = nullptr;
    // The object name "ax_OK" goes before "bb_OK"; a button box is searched only when neither
    // exists. A dialog with none of them is left to Escape without a finding.
    for (const char *name : {"ax_OK", "bb_OK"})
        if (QObject *found = Dialog->findChild<QObject *>(QLatin1String(name)))
            ok = ok ? ok : found;
    if (!ok)
        for (QDialogButtonBox *box : Dialog->findChildren<QDialogButtonBox *>())
            for (QAbstractButton *button : box->buttons())
                if (!ok && button->isVisible()
                    && (box->buttonRole(button) == QDialogButtonBox::AcceptRole || box->buttonRole(button) == QDialogButtonBox::YesRole))
                    ok = button;
    if (!ok)
        return;
    auto *action = qobject_cast<QAction *>(ok);
    auto *button = qobject_cast<QAbstractButton *>(ok);
    const QString label = Caption(action ? action->text() : button ? button->text() : QString());
    const auto press = [&] {
        // Cleared before each press, so that the text read afterwards belongs to this press and
        // not to an earlier message.
        FInteraction->said.clear();
        Step(label.isEmpty() ? QStringLiteral("OK") : label, [&] {
            if (action && action->isEnabled())
                action->trigger();
            else if (button && button->isEnabled())
                button->click();
            Settle();
        });
    };
    bool filled = FillAmount(Dialog);
    press();
    // A refusal usually names one field at a time, so up to three further presses follow the
    // first. The loop ends early when there was nothing to choose or type, as the same press would
    // only meet the same refusal.
    for (int round = 0; round < 3 && dialog && dialog->isVisible(); ++round) {
        const bool chosen = Choose(dialog);
        const bool typed = Fill(dialog, FInteraction->said);
        if (!typed && !chosen)
            break;
        filled = true;
        press();
    }
    if (!dialog || !dialog->isVisible()) {
        // Answer has put the dialog's own name at the end of FPath; without it the path is that of
        // the step that opened the dialog. For "Neu" then "[Adresse]" the opener ends with "Neu",
        // and ReadBack waits until that step has finished its own work.
        Confirming(Key, FPath.mid(0, FPath.size() - 1));
        return;
    }
    // Still open: the dialog refused its "OK". A listed one must take it, one the walk filled
    // must take what it was given, and a field the refusal names is one the walk fills.
    const QString refusal = FirstLine(FInteraction->said);
    if (filled || !RequiredField(FInteraction->said).isEmpty() || (FOptions.Listed && FOptions.Listed(Key)))
        Report(Key + QStringLiteral(": \"%1\" verweigert").arg(label.isEmpty() ? QStringLiteral("OK") : label)
               + (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal));
}

bool Walker::Choose(QWidget *Dialog)
{
    bool chosen = false;
    for (TvzkKeyComboBox *box : Dialog->findChildren<TvzkKeyComboBox *>()) {
        if (!box->isVisible() || !box->isEnabled() || box->KeyAsInteger() != 0)
            continue;
        const QStringList keys = box->KeyList();
        // Takes the first entry whose key is neither empty nor "0", the sign of no choice. Both
        // the key list and the shown entries limit the index, in case they differ in length.
        for (int i = 0; i < keys.size() && i < box->count(); ++i)
            if (keys[i] != QLatin1String("0") && !keys[i].isEmpty()) {
                box->setCurrentIndex(i);
                // Setting the index in code does not emit activated, so it is emitted here for the
                // handlers that react to a user's choice.
                emit box->activated(i);
                chosen = true;
                break;
            }
    }
    // CheckFirst stands on the left so that it runs even when a combo box was already set.
    chosen = CheckFirst(Dialog) || chosen;
    Settle();
    return chosen;
}

// Answers one refusal: a name already taken is changed first, otherwise the field the refusal
// names is filled, and failing that the focused one. False when no field could take a value.
bool Walker::Fill(QWidget *Dialog, const QString &Refusal)
{
    if (MakeUnique(Dialog, Refusal))
        return true;
    auto *edit = qobject_cast<QLineEdit *>(Dialog->focusWidget());
    if (const QString field = RequiredField(Refusal); !field.isEmpty())
        if (QLineEdit *named = FieldOf(Dialog, field))
            edit = named;
    return edit && Type(edit);
}

// Stops at the first currency field that holds an amount afterwards, whether typed now or there
// before, so true does not prove that something was typed.
bool Walker::FillAmount(QWidget *Dialog)
{
    for (TjqnEdit *edit : Dialog->findChildren<TjqnEdit *>())
        if (edit->DataType() == jqndtCurrency && Type(edit))
            return true;
    return false;
}

void Walker::Before(const QString &Key)
{
    if (FOptions.Before)
        FOptions.Before(Key);
}

// The key counts as confirmed at once, while its check waits in a queue, because the data may be
// written only after the dialog or message has closed.
void Walker::Confirming(const QString &Key, const QStringList &Opener)
{
    Confirmed.insert(Key);
    FToReadBack.append(Confirmation{Key, Opener});
}

// Checks the confirmations whose opener is the current path, or all of them. takeAt moves the next
// one to the same index, so the index grows only when one is passed over. No value means that the
// key has no read-back, an empty text that it passed, and any other text becomes a finding under
// the opener's path.
void Walker::ReadBack(bool All)
{
    for (qsizetype i = 0; i < FToReadBack.size();) {
        if (!All && FToReadBack[i].opener != FPath) {
            ++i;
            continue;
        }
        const Confirmation done = FToReadBack.takeAt(i);
        const std::optional<QString> missing = FOptions.ReadBack ? FOptions.ReadBack(done.key) : std::nullopt;
        if (missing && missing->isEmpty())
            ReadBackPassed.insert(done.key);
        if (missing && !missing->isEmpty()) {
            const QStringList path = FPath;
            FPath = done.opener;
            Report(done.key + QStringLiteral(": ") + *missing);
            FPath = path;
        }
    }
}

void Walker::ChooseFile(QFileDialog *Dialog)
{
    // Once per title and filter: file fields of different kinds share the title "Datei wählen".
    if (FOptions.Files.isEmpty()
        || !FirstTime(QStringLiteral("Datei|") + Dialog->windowTitle() + u'|' + Dialog->nameFilters().join(u';')))
        return;
    const QDir files(FOptions.Files);
    QString chosen;
    // Saving and choosing a folder both go to "Ablage" below the files' folder. The proposed name
    // is kept without its path: "/home/x/liste.csv" becomes "Ablage/liste.csv".
    if (Dialog->acceptMode() == QFileDialog::AcceptSave || Dialog->fileMode() == QFileDialog::Directory) {
        files.mkpath(QStringLiteral("Ablage"));
        const QString proposal = Dialog->selectedFiles().value(0);
        chosen = files.filePath(QStringLiteral("Ablage"));
        if (Dialog->fileMode() != QFileDialog::Directory)
            chosen += u'/' + (QFileInfo(proposal).fileName().isEmpty() ? QStringLiteral("Ablage") : QFileInfo(proposal).fileName());
    } else {
        QStringList patterns;
        // Takes the patterns from the last bracket of each filter: "Bilder (*.png *.jpg)" gives
        // "*.png" and "*.jpg".
        for (const QString &filter : Dialog->nameFilters())
            patterns += QString(filter).section(u'(', -1).remove(u')').split(u' ', Qt::SkipEmptyParts);
        const QStringList found = files.entryList(patterns, QDir::Files, QDir::Name);
        // With no fitting file nothing is chosen, and Answer closes the dialog with Escape.
        if (found.isEmpty())
            return;
        // A copy of its own: a program that writes to the file it had chosen spoils no other choice's.
        const QString own = QStringLiteral("Wahl-%1").arg(FConfirmed.size());
        files.mkpath(own);
        chosen = files.filePath(own + u'/' + found.first());
        QFile::copy(files.filePath(found.first()), chosen);
    }
    // This key leaves out the filter, unlike the one tested above. File choices that share a title
    // are therefore recorded under one name.
    const QString key = QStringLiteral("Datei|") + Dialog->windowTitle();
    Before(key);
    Confirming(key, FPath.mid(0, FPath.size() - 1));
    Step(QStringLiteral("Datei ") + QFileInfo(chosen).fileName(), [&] {
        // A file name field that has the focus keeps the name the program proposed.
        if (QWidget *focus = Dialog->focusWidget())
            focus->clearFocus();
        Dialog->selectFile(chosen);
        static_cast<QDialog *>(Dialog)->accept();  // the file dialog's own accept, public in QDialog
        Settle();
    });
}

// Tells Watch to leave a dialog alone that did not close when it was answered. Until its time has
// run out it may still end by itself; after that it is reported under its own path and hidden,
// which also ends the event loop of a dialog that was executed.
bool Walker::LeftToRun(QWidget *Modal)
{
    for (qsizetype i = 0; i < FRuns.size(); ++i) {
        if (FRuns[i].window != Modal)
            continue;
        if (!FRuns[i].wait.hasExpired())
            return true;
        const QStringList path = FPath;
        FPath = FRuns.takeAt(i).path;
        Report(QStringLiteral("Dialog schließt weder mit Escape noch auf Schließen"));
        FPath = path;
        Modal->hide();
        return true;
    }
    return false;
}

// Settles the dialogs left open within the step that is ending, which are those whose path starts
// with the current one. A step inside such a dialog has a longer path and does not touch it. One
// that closed meanwhile is just dropped. Going backwards keeps the remaining indexes right when an
// entry is taken out.
void Walker::EndRuns()
{
    const QStringList path = FPath;
    for (qsizetype i = FRuns.size() - 1; i >= 0; --i) {
        if (FRuns[i].path.mid(0, path.size()) != path)
            continue;
        const LeftRun run = FRuns.takeAt(i);
        if (run.window && run.window->isVisible()) {
            FPath = run.path;
            Report(QStringLiteral("Dialog schließt weder mit Escape noch auf Schließen"));
            run.window->hide();
            Settle();
        }
    }
    FPath = path;
}

void Walker::Saw(QWidget *Window)
{
    // Entered before the return below, so that Qt's own dialogs and windows already read count as
    // reached too.
    Reached.insert(Window->objectName());
    Reached.insert(QString::fromLatin1(Window->metaObject()->className()));
    // The title is part of the key, so a window that shows itself under another title is read
    // again.
    const QString seen = Window->objectName() + u'|' + Window->windowTitle();
    if (QtDialog(Window) || FRead.contains(seen) || Window->windowTitle() == RecordDisplay)
        return;
    FRead.insert(seen);
    QStringList texts{Window->windowTitle()};
    // isHidden is true only for what was hidden itself, so labels on tab pages at the back are
    // read without turning the tabs.
    for (const QLabel *label : Window->findChildren<QLabel *>())
        if (!label->isHidden())
            texts << label->text();
    for (const QAbstractButton *button : Window->findChildren<QAbstractButton *>())
        if (!button->isHidden() && !QtInternal(button))
            texts << button->text() << button->toolTip();
    for (const QGroupBox *box : Window->findChildren<QGroupBox *>())
        texts << box->title();
    for (const QTabWidget *tabs : Window->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (const QAction *action : Window->findChildren<QAction *>())
        if (!QtInternal(action))
            texts << action->text();
    const QStringList path = FPath;
    FPath.append(u'<' + Caption(Window->windowTitle().isEmpty() ? Window->objectName() : Window->windowTitle()) + u'>');
    for (const QString &text : texts)
        if (English(text))
            Report(QStringLiteral("englischer Text: ") + FirstLine(text));
    FPath = path;
}

// Asking uses the key up, so it must be the last condition before the action. FConfirmed holds
// what was tried, while Confirmed holds what the program accepted.
bool Walker::FirstTime(const QString &Key)
{
    if (FConfirmed.contains(Key))
        return false;
    FConfirmed.insert(Key);
    return true;
}

void Walker::Report(const QString &Problem)
{
    // The same problem is listed once per menu entry, however many steps meet it; under another
    // entry it is listed again. Outside any entry the first part is empty.
    const QString key = FPath.value(0) + Problem;
    if (FReported.contains(key))
        return;
    FReported.insert(key);
    Findings << FPath.join(QStringLiteral(" > ")) + QStringLiteral(": ") + Problem;
}

void Walker::Picture(QWidget *Window)
{
    static const QRegularExpression unsafe(QStringLiteral("[^\\w äöüÄÖÜß.-]+"));
    // Characters that do not belong in a file name become "_". The name is cut at 150 characters,
    // and of several paths that agree up to there only the first gets a picture.
    const QString name = FPath.join(QStringLiteral(" - ")).replace(unsafe, QStringLiteral("_")).left(150);
    if (FShots.isEmpty() || FPictured.contains(name))
        return;
    FPictured.insert(name);
    Window->grab().save(QDir(FShots).filePath(name + QStringLiteral(".png")));
}

void Walker::Settle()
{
    // Deferred deletions are sent explicitly, because processEvents leaves those posted at an
    // outer loop level undone. Three rounds let events that were posted by the first ones run too.
    // The timer of Watch can fire in here, so a call may return only after a whole dialog was
    // answered, and pointers held across it need a guard.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
