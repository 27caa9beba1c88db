/*
 * Provides the frame of a module window: a tool bar on top, the descendant's content below it and
 * a layout that is loaded after creation and saved on closing. Content is refreshed at the end of
 * creation and again by each Run. The way back to the start page goes through a message to the
 * main window, so this class needs no knowledge of that page.
 */
#include "dMDIChild.h"

#include "EventGuard.h"
#include "MainForm.h"
#include "WindowMessage.h"
#include "qj_Tools_Controls.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

Td_MDIChild::Td_MDIChild(QWidget *parent)
    : TJqnForm(parent), BackMessage(WM_BACKTOSTART)
{
    setObjectName(QStringLiteral("d_MDIChild"));
    resize(860, 602);

    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    ax_Zurueck = new QAction(QStringLiteral("Anfang"), this);
    ax_Zurueck->setObjectName(QStringLiteral("ax_Zurueck"));
    connect(ax_Zurueck, &QAction::triggered, this, guarded([this](bool) { ax_ZurueckExecute(); }));

    tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("tb"));
    // 29 pixels high, more where a larger font needs it.
    tb->setMinimumHeight(29);
    tb->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb->addAction(ax_Zurueck);
    // The tool bar creates the button for the action itself, so the button can be named and sized
    // only after addAction.
    if (QWidget *button = tb->widgetForAction(ax_Zurueck)) {
        button->setObjectName(QStringLiteral("tb_Zurueck"));
        button->setMinimumSize(42, 21);
    }
    FLayout->addWidget(tb);

    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));

    SetFormParentFont(this);
    SetToolBarStyle(tb);
    // Run from the constructor, the virtual calls in JqnFormAfterCreate would miss the
    // descendant's overrides, and its controls would not exist yet.
    OnAfterCreate = [this](QObject *) { JqnFormAfterCreate(); };
}

Td_MDIChild::~Td_MDIChild() = default;

bool Td_MDIChild::Run()
{
    RefreshData();
    return true;
}

void Td_MDIChild::ApplyFontSize()
{
    vzkApplyFontSize(this);
    AfterFontSize();
}

void Td_MDIChild::SetGroupBarFontSize(QWidget *GroupBar, int Size)
{
    if (!GroupBar || !vzkFontSizeEnabled())
        return;
    QFont font = GroupBar->font();
    font.setPointSize(Size);
    GroupBar->setFont(font);
}

void Td_MDIChild::JqnFormActivate()
{
    // A window outside an MDI area has no sub-window and skips this step, but is still activated.
    if (QMdiSubWindow *sub = MdiSubWindow(); sub && !sub->isMaximized())
        sub->showMaximized();
    Activate();
}

void Td_MDIChild::InsertClient(QWidget *Widget, int Stretch)
{
    FLayout->addWidget(Widget, Stretch);
}

QMdiSubWindow *Td_MDIChild::MdiSubWindow() const
{
    // The cast gives nullptr both without a parent and with a parent of another kind, so callers
    // must check the result.
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void Td_MDIChild::JqnFormAfterCreate()
{
    // RefreshData comes last so that a descendant fills its controls with the saved layout and the
    // font size already applied.
    PAR->Laden();
    vzkApplyFontSize(this);
    RefreshData();
}

bool Td_MDIChild::CloseQuery()
{
    PAR->Speichern();
    return true;
}

void Td_MDIChild::ax_ZurueckExecute()
{
    // BackMessage is read at the click, so a descendant can change the target at any time after
    // construction.
    if (QWidget *main = mainForm())
        PostWindowMessage(main, BackMessage, 0, 0);
}
