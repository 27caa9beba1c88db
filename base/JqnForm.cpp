/*
 * Turns the Qt events of a form into its own hooks: keys, the first activation, posted messages
 * and the close request all arrive here and are passed on to handlers or virtual methods. Handlers
 * and virtual hooks are called through runGuarded, with results preset so that a failure leaves a
 * defined answer. Form-wide state is small, namely the flag of the first activation; the exempt
 * classes and the Alt+F1 handler are static and shared by all forms.
 */
#include "JqnForm.h"

#include "EventGuard.h"
#include "MainForm.h"
#include "Repaint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <cstring>

namespace {

QList<const QMetaObject *> &NoReturnClasses()
{
    static QList<const QMetaObject *> classes{&QPushButton::staticMetaObject};
    return classes;
}

bool IsNoReturnControl(const QWidget *Control)
{
    for (const QMetaObject *cls : NoReturnClasses()) {
        if (Control->metaObject()->inherits(cls))
            return true;
    }
    return false;
}

}  // namespace

TJqnForm::TJqnForm(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    PostWindowMessage(this, WM_AFTERCREATE);
}

TJqnForm::~TJqnForm() = default;

void TJqnForm::SetMainFormSize(bool Value)
{
    FMainFormSize = Value;
    // Switching the setting off leaves the current size as it is.
    if (Value)
        MaxWindow();
}

void TJqnForm::AddNoReturnClasses(std::initializer_list<const QMetaObject *> Classes)
{
    for (const QMetaObject *cls : Classes) {
        if (cls && !NoReturnClasses().contains(cls))
            NoReturnClasses().append(cls);
    }
}

std::function<void(TJqnForm *)> &TJqnForm::AltF1Handler()
{
    static std::function<void(TJqnForm *)> handler;
    return handler;
}

TJqnForm *TJqnForm::FindForm(const QMetaObject &Class)
{
    // The widget list exists only with a QApplication; without one, or with a plain
    // QCoreApplication, no form can be found.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *form = qobject_cast<TJqnForm *>(widget);
        // Compares the form's own class name, so a form of a subclass with its own meta-object is
        // not found.
        if (form && std::strcmp(form->metaObject()->className(), Class.className()) == 0)
            return form;
    }
    return nullptr;
}

QWidget *TJqnForm::ActiveControl() const
{
    QWidget *focus = QApplication::focusWidget();
    // Null also when the form itself has the focus, or when the focus is in another window:
    // isAncestorOf does not look across window boundaries.
    return focus && focus != this && isAncestorOf(focus) ? focus : nullptr;
}

bool TJqnForm::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
        if (DialogKey(static_cast<QKeyEvent *>(e)))
            return true;
        break;
    case QEvent::WindowActivate:
        Activate();
        break;
    default:
        if (e->type() == WindowMessageEvent::eventType())
            return DispatchWindowMessage(*static_cast<WindowMessageEvent *>(e));
    }
    return QWidget::event(e);
}

bool TJqnForm::DispatchWindowMessage(WindowMessageEvent &Message)
{
    if (Message.Msg == WM_AFTERCREATE) {
        AfterCreate();
        return true;
    }
    // Stays false when the handler fails before returning, so the message then counts as
    // unhandled.
    bool handled = false;
    runGuarded([&] { handled = WindowMessage(Message.Msg, Message.WParam, Message.LParam, Message.Result); });
    return handled;
}

bool TJqnForm::WindowMessage(int, qintptr, qintptr, qintptr &)
{
    return false;
}

bool TJqnForm::CloseQuery()
{
    return true;
}

bool TJqnForm::CanClose()
{
    bool canClose = false;
    runGuarded([&] { canClose = CloseQuery(); });
    return canClose;
}

void TJqnForm::closeEvent(QCloseEvent *e)
{
    if (CanClose())
        e->accept();
    else
        e->ignore();
}

bool MdiChildrenCloseQuery(const QMdiArea &Area)
{
    // Forms before the refusing one have already been asked and are asked again at the next
    // attempt, so a CloseQuery must bear being called repeatedly.
    for (QMdiSubWindow *child : Area.subWindowList(QMdiArea::CreationOrder)) {
        auto *form = qobject_cast<TJqnForm *>(child->widget());
        if (form && !form->CanClose())
            return false;
    }
    return true;
}

void TJqnForm::AfterCreate()
{
    // Whatever the creator queued (showing, sizing, further messages) is done before the
    // handler sees the form.
    QPointer<TJqnForm> self(this);
    ProcessPaintEvents();
    // The form may be gone after the events were processed, so the pointer is tested before any
    // member is read.
    if (self && OnAfterCreate)
        runGuarded([this] { OnAfterCreate(this); });
}

void TJqnForm::Activate()
{
    if (FisFirstActivate)
        return;
    // Set before the handler runs, so a window activation during the handler does not fire it
    // again. The first activation is used up even when no handler is set.
    FisFirstActivate = true;
    if (OnFirstActivate)
        runGuarded([this] { OnFirstActivate(this); });
}

// A key that the focused control left unhandled.
bool TJqnForm::DialogKey(QKeyEvent *e)
{
    // Enter on the number pad carries the keypad modifier; left in, it would fail the modifier
    // test below.
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_F1 && modifiers == Qt::AltModifier) {
        if (!AltF1Handler())
            return false;
        runGuarded([this] { AltF1Handler()(this); });
        return true;
    }

    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
        return false;
    // Shift is the one modifier let through; Ctrl+Enter, for example, remains unhandled.
    if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier)
        return false;
    QWidget *active = ActiveControl();
    // Without a focused control the focus still moves, but OnTestReturn is not asked.
    if (ActivReturn && !(active && IsNoReturnControl(active))) {
        bool replaceReturn = true;
        if (OnTestReturn && active)
            runGuarded([&] { OnTestReturn(this, replaceReturn); });
        if (replaceReturn) {
            focusNextPrevChild(!modifiers.testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    // Enter keeps its meaning. A focused push button takes it as a click, as it does in a
    // dialog; everything else goes on to the host (a QDialog's default button).
    if (auto *button = qobject_cast<QPushButton *>(active)) {
        // A disabled button still consumes the key, so Enter does not go on to the host's default
        // button.
        if (button->isEnabled())
            button->click();
        return true;
    }
    return false;
}

void TJqnForm::MaxWindow(QWidget *aControl)
{
    QWidget *main = mainForm();
    if (!main || main == this)
        return;
    const QRect mainFrame = main->frameGeometry();
    const int frameWidth = frameGeometry().width() - width();
    const int frameHeight = frameGeometry().height() - height();

    if (aControl) {
        QPoint edge(aControl->x() + aControl->width() + 10, aControl->y() + aControl->height() + 10);
        QWidget *parent = aControl->parentWidget();
        // The control's position is relative to its parent, so for a nested control the edge is
        // converted to the form's coordinates by way of the screen.
        if (parent && parent != this)
            edge = mapFromGlobal(parent->mapToGlobal(edge));
        const int outerWidth = frameWidth + edge.x();
        const int outerHeight = frameHeight + edge.y();
        resize(edge.x(), edge.y());
        // With a control edge at 230 and a frame 8 pixels wide in total, the outer width is 238;
        // on a main window at x 100, 1000 wide, the form goes to 100 + 762 / 2 = 481.
        move(mainFrame.x() + (mainFrame.width() - outerWidth) / 2, mainFrame.y() + (mainFrame.height() - outerHeight) / 2);
        return;
    }

    const QScreen *screen = QGuiApplication::primaryScreen();
    // The virtual geometry spans the whole desktop, so two screens of 640 pixels side by side
    // count as 1280.
    if (screen && screen->virtualGeometry().width() > 800) {
        move(mainFrame.topLeft());
        // resize sets the size without the frame while move places the frame, hence the frame's
        // share is subtracted.
        resize(mainFrame.width() - frameWidth, mainFrame.height() - frameHeight);
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}
