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
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QFrame *NewPanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

QPushButton *NewButton(QWidget *parent, const char *name, QAction *action, int left)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 4, 75, 25);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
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
    OnAfterCreate = [this](QObject *) { JqnFormAfterCreate(); };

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

    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    // Takes the room while no client widget asks for it.
    FLayout->addStretch(0);

    pa_button = NewPanel(this, "pa_button");
    pa_button->setFixedHeight(30);
    SetControlAlign(pa_button, TvzkAlign::Bottom);
    FLayout->addWidget(pa_button);
    auto *bar = new QHBoxLayout(pa_button);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    pa_ButtonRight = NewPanel(pa_button, "pa_ButtonRight");
    pa_ButtonRight->setFixedWidth(168);
    SetControlAlign(pa_ButtonRight, TvzkAlign::Right);
    bar->addWidget(pa_ButtonRight);

    bb_OK = NewButton(pa_ButtonRight, "bb_OK", ax_OK, 4);
    bb_Cancel = NewButton(pa_ButtonRight, "bb_Cancel", ax_Cancel, 88);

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
    FLayout->insertWidget(FLayout->count() - 2, Widget, Stretch);
}

void Td_FormF2::setVisible(bool visible)
{
    if (visible && !FCreated) {
        FCreated = true;
        JqnFormCreate();
    }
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
