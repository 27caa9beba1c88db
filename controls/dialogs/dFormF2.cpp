#include "dFormF2.h"

#include "EventGuard.h"
#include "MainForm.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFrame *NewPanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// At least 75 x 25 and never narrower than its caption needs.
void SetButtonMinimum(QWidget *Button)
{
    const QSize hint = Button->sizeHint();
    Button->setMinimumSize(std::max(75, hint.width()), std::max(25, hint.height()));
}

QPushButton *NewButton(QWidget *parent, const char *name, QAction *action)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(QString::fromLatin1(name));
    SetButtonMinimum(button);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // A dialog that names the action otherwise ("Suchen") names the button so; other changes
    // of the action (enabled state) leave a caption the dialog gave the button itself.
    QObject::connect(action, &QAction::changed, button, [button, action, text = action->text()]() mutable {
        if (action->text() == text)
            return;
        text = action->text();
        button->setText(text);
        SetButtonMinimum(button);
    });
    return button;
}

}  // namespace

void CenterOnMainForm(QWidget *Form)
{
    QRect area;
    if (QWidget *main = mainForm(); main && main != Form)
        area = main->frameGeometry();
    else if (QScreen *screen = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        Form->move(area.center() - QPoint(Form->width() / 2, Form->height() / 2));
}

Td_FormF2::Td_FormF2(QWidget *parent) : TJqnForm(parent ? parent : mainForm(), Qt::Dialog)
{
    setObjectName(QStringLiteral("d_FormF2"));
    resize(304, 202);
    OnAfterCreate = [this](QObject *) {
        // Creation comes first even where the event loop ran before the dialog was first
        // shown; run later, its parent font would undo the font size applied here.
        if (!FCreated) {
            FCreated = true;
            JqnFormCreate();
        }
        JqnFormAfterCreate();
    };

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    ax_OK = new QAction(QStringLiteral("Speichern"), ax);
    ax_OK->setObjectName(QStringLiteral("ax_OK"));
    ax_OK->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Cancel = new QAction(QStringLiteral("Abbruch"), ax);
    ax_Cancel->setObjectName(QStringLiteral("ax_Cancel"));
    // The F2 shortcut works in every control of the dialog.
    addAction(ax_OK);
    addAction(ax_Cancel);
    connect(ax_OK, &QAction::triggered, this, [this] { runGuarded([this] { ax_OKExecute(); }); });
    connect(ax_Cancel, &QAction::triggered, this, [this] { runGuarded([this] { ax_CancelExecute(); }); });

    // The client area scrolls when it needs more room than the screen has; the button bar
    // below it always shows.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FScroll = new QScrollArea(this);
    FScroll->setFrameShape(QFrame::NoFrame);
    FScroll->setWidgetResizable(true);
    auto *client = new QWidget(FScroll);
    FLayout = new QVBoxLayout(client);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    // Takes the room while no client widget asks for it.
    FLayout->addStretch(0);
    FScroll->setWidget(client);
    client->installEventFilter(this);
    outer->addWidget(FScroll, 1);

    // The buttons are placed by layouts, so that they grow with their captions and the font.
    pa_button = NewPanel(this, "pa_button");
    pa_button->setMinimumHeight(30);
    SetControlAlign(pa_button, TvzkAlign::Bottom);
    outer->addWidget(pa_button);
    FBar = new QHBoxLayout(pa_button);
    FBar->setContentsMargins(4, 0, 0, 0);
    FBar->setSpacing(4);
    FBar->addStretch(1);
    pa_ButtonRight = NewPanel(pa_button, "pa_ButtonRight");
    SetControlAlign(pa_ButtonRight, TvzkAlign::Right);
    FBar->addWidget(pa_ButtonRight);
    auto *right = new QHBoxLayout(pa_ButtonRight);
    right->setContentsMargins(4, 4, 4, 1);
    right->setSpacing(4);

    bb_OK = NewButton(pa_ButtonRight, "bb_OK", ax_OK);
    bb_Cancel = NewButton(pa_ButtonRight, "bb_Cancel", ax_Cancel);
    right->addWidget(bb_OK);
    right->addWidget(bb_Cancel);

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    PAR->FormPosSizeSave = true;
}

Td_FormF2::~Td_FormF2()
{
    JqnFormDestroy();
}

void Td_FormF2::InsertClient(QWidget *Widget, int Stretch)
{
    FLayout->insertWidget(FLayout->count() - 1, Widget, Stretch);
}

void Td_FormF2::AddButtonLeft(QWidget *Button)
{
    SetButtonMinimum(Button);
    FBar->insertWidget(FLeftButtons++, Button);
}

void Td_FormF2::keyPressEvent(QKeyEvent *e)
{
    // Escape that no control took cancels, as "Abbruch" does.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        ax_Cancel->trigger();
        return;
    }
    TJqnForm::keyPressEvent(e);
}

bool Td_FormF2::eventFilter(QObject *Watched, QEvent *e)
{
    // The scroll area passes a new size on to the client area after the dialog's own resize
    // event: the dialog hears of it once more, so that a descendant fitting a control to its
    // parent's width in resizeEvent sees the client area's new width.
    if (Watched == FScroll->widget() && e->type() == QEvent::Resize) {
        QResizeEvent again(size(), size());
        QCoreApplication::sendEvent(this, &again);
    }
    return TJqnForm::eventFilter(Watched, e);
}

void Td_FormF2::FitToContentAndScreen()
{
    ensurePolished();
    const QSize needed(FScroll->widget()->sizeHint().width(),
                       FScroll->widget()->sizeHint().height() + pa_button->sizeHint().height());
    resize(std::max(width(), std::max(needed.width(), pa_button->sizeHint().width())), std::max(height(), needed.height()));
    FitFormToWorkArea(this);
}

void Td_FormF2::setVisible(bool visible)
{
    if (visible && !FCreated) {
        FCreated = true;
        JqnFormCreate();
    }
    // The dialog opens whole: at the size its content needs in the font of this showing.
    if (visible && !isVisible() && isWindow())
        FitToContentAndScreen();
    TJqnForm::setVisible(visible);
    if (!visible && FLoop)
        FLoop->quit();
}

int Td_FormF2::ShowModal()
{
    FModalResult = 0;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    {
        const QScopedValueRollback<QEventLoop *> running(FLoop, &loop);
        if (isVisible())
            loop.exec();
    }
    return FModalResult;
}

void Td_FormF2::SetModalResult(int Value)
{
    FModalResult = Value;
    if (Value != 0)
        close();
}

void Td_FormF2::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_ButtonRight);
    vzkResizeButtonsAfterFontSizeChanging(pa_button);
}

bool Td_FormF2::Prepare()
{
    return true;
}

void Td_FormF2::JqnFormCreate()
{
    SetFormParentFont(this);
    CenterOnMainForm(this);
    PAR->Laden();
    FitFormToWorkArea(this);
}

void Td_FormF2::JqnFormAfterCreate()
{
    vzkApplyFontSize(this);
    ResizeButtons();
    FitToContentAndScreen();
}

void Td_FormF2::JqnFormClose()
{
    if (FModalResult == mrOk)
        PAR->Speichern();
}

void Td_FormF2::JqnFormDestroy() {}

void Td_FormF2::ax_OKExecute()
{
    SetModalResult(mrOk);
}

void Td_FormF2::ax_CancelExecute()
{
    SetModalResult(mrCancel);
}

void Td_FormF2::closeEvent(QCloseEvent *e)
{
    // The close box cancels.
    if (FModalResult == 0)
        FModalResult = mrCancel;
    TJqnForm::closeEvent(e);
    if (!e->isAccepted()) {
        FModalResult = 0;
        return;
    }
    runGuarded([this] { JqnFormClose(); });
}
