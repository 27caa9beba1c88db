#include "Walker.h"

#include <iostream>

#include "EventGuard.h"
#include "am_Main.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// English texts (the database engine's own messages above all).
const QRegularExpression EnglishText(QStringLiteral(
    "\\b(the|of|not|during|error|unknown|invalid|failed|cannot|violation|transaction|attempted|conflict|token)\\b"));

// The walk's machine has no printer, so that nothing leaves it: the program's refusal to
// print there is its right answer.
const QString NoPrinter = QStringLiteral("Es ist kein Drucker eingerichtet.");

QString FirstLine(const QString &Text)
{
    return Text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0).left(200);
}

QString Caption(const QString &Text)
{
    return QString(Text).remove(u'&').trimmed();
}

// The button a user's Escape stands for.
UserInteraction::Button EscapeOf(const UserInteraction::Message &Message)
{
    using B = UserInteraction::Button;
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
    for (QWidget *w = Widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
    return Widget->isVisible();
}

}  // namespace

class Walker::Interaction : public HeadlessInteraction {
public:
    explicit Interaction(Walker &Owner) : FOwner(Owner) {}

    Button ask(const Message &message) override
    {
        const QString problem = Problem(message);
        if (!problem.isEmpty())
            FOwner.Report(problem + QStringLiteral(": ") + FirstLine(message.text));
        queueAnswer(leaving ? LeaveOf(message) : EscapeOf(message));
        return HeadlessInteraction::ask(message);
    }
    bool inputText(const QString &caption, const QString &prompt, QString &, bool) override
    {
        prompts << caption + u' ' + prompt;
        return false;
    }
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &, int &) override
    {
        prompts << caption + u' ' + prompt;
        return false;
    }

    bool leaving = false;  // while a dialog that asked on Escape is being left

private:
    Walker &FOwner;
};

struct Walker::Item {
    enum Kind { Tab, Action, Button } kind;
    QString key;
    int occurrence = 0;
    int tab = 0;
    QString label;
    QObject *target = nullptr;
};

Walker::Walker(Tam_Main &Main, WriteCount Writes)
    : FMain(Main), FWrites(std::move(Writes)), FInteraction(new Interaction(*this))
{
    FPrevious = UserInteraction::exchange(std::unique_ptr<UserInteraction>(FInteraction));
    Watch();
}

Walker::~Walker()
{
    *FAlive = false;
    UserInteraction::install(std::move(FPrevious));
}

bool Walker::Skipped(const QObject *Item)
{
    if (const auto *action = qobject_cast<const QAction *>(Item); action && action->menuRole() == QAction::QuitRole)
        return true;
    const QString name = Item->objectName();
    return name.endsWith(QStringLiteral("Ende")) || name.endsWith(QStringLiteral("Beenden"))
        || name.endsWith(QStringLiteral("Exit")) || name.contains(QStringLiteral("Restore"));
}

QString Walker::Problem(const UserInteraction::Message &Message)
{
    if (Message.text.contains(QStringLiteral("Interner Fehler")))
        return QStringLiteral("Interner Fehler");
    if (EnglishText.match(Message.text).hasMatch())
        return QStringLiteral("englischer Text");
    if (Message.kind == UserInteraction::Kind::Error && Message.caption == QCoreApplication::applicationName()
        && !Message.text.startsWith(NoPrinter))
        return QStringLiteral("Ausnahme");
    return {};
}

void Walker::Run()
{
    Settle();
    if (QMdiSubWindow *start = FMain.mdi->activeSubWindow()) {
        FPath = {Caption(start->widget()->windowTitle())};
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
            FPath = {name};
            const auto open = [this, entry]() -> QWidget * {
                QWidget *before = FMain.mdi->activeSubWindow() ? FMain.mdi->activeSubWindow()->widget() : nullptr;
                entry->trigger();
                Settle();
                QWidget *now = FMain.mdi->activeSubWindow() ? FMain.mdi->activeSubWindow()->widget() : nullptr;
                return now != before ? now : nullptr;
            };
            QWidget *window = nullptr;
            Step(QStringLiteral("öffnen"), [&] { window = open(); });
            if (window) {
                Picture(&FMain);
                WalkItems(window, open);
            }
            FMain.CloseChilds();
            FMain.ShowStartPage();
            Settle();
        }
    };
    walkMenu(FMain.mm->actions(), QString());
}

QList<Walker::Item> Walker::Items(QWidget *Root) const
{
    const bool dialog = Root->isModal();
    // Dialogs of dialogs: only their tabs (the path holds entry, step, dialog, step, dialog).
    const bool onlyTabs = dialog && FPath.size() > 3;
    QList<Item> items;
    QHash<QString, int> seen;
    const auto add = [&](Item::Kind Kind, QObject *Target, const QString &Key, int Tab, const QString &Label) {
        const QString counted = QString::number(Kind) + Key + u'#' + QString::number(Tab);
        items.append(Item{Kind, Key, seen[counted]++, Tab, Label, Target});
    };
    for (QTabWidget *tabs : Root->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            add(Item::Tab, tabs, tabs->objectName(), i, QStringLiteral("Reiter ") + Caption(tabs->tabText(i)));
    if (onlyTabs)
        return items;
    for (QAction *action : Root->findChildren<QAction *>()) {
        if (action->isSeparator() || action->menu() || !action->isVisible() || Skipped(action) || QtInternal(action)
            || (dialog && ClosesDialog(action)))
            continue;
        add(Item::Action, action, action->objectName() + u'|' + action->text(), 0, Caption(action->text()));
    }
    for (QAbstractButton *button : Root->findChildren<QAbstractButton *>()) {
        auto *tool = qobject_cast<QToolButton *>(button);
        if ((!tool && !qobject_cast<QPushButton *>(button)) || (tool && tool->defaultAction()) || button->isHidden()
            || Skipped(button) || QtInternal(button) || (dialog && ClosesDialog(button)))
            continue;
        add(Item::Button, button, button->objectName() + u'|' + button->text(), 0,
            Caption(button->text().isEmpty() ? button->objectName() : button->text()));
    }
    return items;
}

QObject *Walker::Find(QWidget *Root, const Item &Wanted) const
{
    for (const Item &item : Items(Root))
        if (item.kind == Wanted.kind && item.key == Wanted.key && item.occurrence == Wanted.occurrence
            && item.tab == Wanted.tab)
            return item.target;
    return nullptr;
}

void Walker::WalkItems(QPointer<QWidget> Root, const std::function<QWidget *()> &Reopen)
{
    const QList<Item> items = Items(Root);
    for (const Item &item : items) {
        if (!Root && Reopen)
            Root = Reopen();
        if (!Root)
            return;
        QObject *target = Find(Root, item);
        if (!target)
            continue;
        QList<QMdiSubWindow *> before = FMain.mdi->subWindowList();
        Step(item.label, [&] {
            if (auto *tabs = qobject_cast<QTabWidget *>(target)) {
                if (Reveal(tabs))
                    tabs->setCurrentIndex(item.tab);
            } else if (auto *action = qobject_cast<QAction *>(target)) {
                if (action->isEnabled())
                    action->trigger();
            } else if (auto *button = qobject_cast<QAbstractButton *>(target)) {
                if (Reveal(button) && button->isEnabled())
                    button->click();
            }
            Settle();
        });
        // A window this one opened is walked from its own menu entry.
        for (QMdiSubWindow *sub : FMain.mdi->subWindowList())
            if (!before.contains(sub) && (!Root || sub->widget() != Root.data())) {
                sub->close();
                Settle();
            }
    }
}

void Walker::Step(const QString &Name, const std::function<void()> &Work)
{
    FPath.append(Name);
    ++Steps;
    // ORGA_WALK_TRACE=1 names each step on standard error, to find a step that hangs.
    if (qEnvironmentVariableIsSet("ORGA_WALK_TRACE"))
        std::cerr << qPrintable(FPath.join(QStringLiteral(" > "))) << std::endl;
    const QList<QWidget *> shown = QApplication::topLevelWidgets();
    try {
        Work();
    } catch (...) {
        Report(QStringLiteral("Ausnahme ohne Meldung: ") + caughtFailureText().value_or(QString()));
    }
    Settle();
    EndRuns();
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !shown.contains(widget) && !FAnswering.contains(widget)
            && !qobject_cast<QMenu *>(widget)) {
            widget->close();
            Settle();
        }
    if (FAnswering.isEmpty() && FWrites && FWrites() > 0)
        Report(QStringLiteral("Schreibtransaktion bleibt offen"));
    FPath.removeLast();
}

void Walker::Watch()
{
    QTimer::singleShot(20, [this, alive = FAlive] {
        if (!*alive)
            return;
        Watch();
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !FAnswering.contains(modal) && !LeftToRun(modal))
            Answer(modal);
    });
}

void Walker::Answer(QWidget *Modal)
{
    QPointer<QWidget> dialog(Modal);
    FAnswering.insert(Modal);
    const QStringList path = FPath;
    const QString name = u'[' + Caption(Modal->windowTitle().isEmpty() ? Modal->objectName() : Modal->windowTitle()) + u']';
    // A dialog that shows itself again from its own buttons is answered, not walked again.
    const bool again = FPath.contains(name);
    FPath.append(name);
    Settle();
    if (dialog && !again && !QtDialog(dialog) && FPath.size() <= 3)
        Picture(dialog);
    if (dialog && !again && !QtDialog(dialog))
        WalkItems(dialog, nullptr);
    // Escape first; a dialog that stays because it asked is left as a user leaves it.
    for (bool leave : {false, true}) {
        if (!dialog || !dialog->isVisible())
            break;
        FInteraction->leaving = leave;
        QWidget *focus = QApplication::focusWidget();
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
    if (dialog && dialog->isVisible())
        FRuns.append(LeftRun{dialog, FPath, QDeadlineTimer(5000)});
    FPath = path;
    FAnswering.remove(Modal);
}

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

void Walker::Report(const QString &Problem)
{
    const QString key = FPath.value(0) + Problem;
    if (FReported.contains(key))
        return;
    FReported.insert(key);
    Findings << FPath.join(QStringLiteral(" > ")) + QStringLiteral(": ") + Problem;
}

void Walker::Picture(QWidget *Window)
{
    static const QRegularExpression unsafe(QStringLiteral("[^\\w äöüÄÖÜß.-]+"));
    const QString name = FPath.join(QStringLiteral(" - ")).replace(unsafe, QStringLiteral("_")).left(150);
    if (FShots.isEmpty() || FPictured.contains(name))
        return;
    FPictured.insert(name);
    Window->grab().save(QDir(FShots).filePath(name + QStringLiteral(".png")));
}

void Walker::Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}
