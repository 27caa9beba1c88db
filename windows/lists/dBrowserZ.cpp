/*
 * Builds a list window around a browse panel bound to ds and wires typing, refreshing and cursor
 * moves to the base class. The constructor only assembles the parts; JqnFormAfterCreate then loads
 * the layout and the first data. From there typed characters go through grKeyPress and SuchTaste
 * to LoadData, while cursor moves start BrowserSkipTimer, whose timeout calls
 * DoAfterScrollDelayed.
 */
#include "dBrowserZ.h"

#include "EventGuard.h"
#include "dm_Recht.h"
#include "vz7_BrowserPanel.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_fib_records.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const TListArt kArt{
    .Name = "d_BrowserZ",
    .Zaehlregel = TZaehlRegel::DistinctOderLeftJoin,
    .SuchEingabe = TSuchEingabe::UeberBlank,
    .KnopfBreite = 42,
};

}  // namespace

Td_BrowserZ::Td_BrowserZ(QWidget *parent) : Td_ListBrowser(kArt, parent)
{
    ax_SQLToClipboard = SQLToClipboardAktion();
    // These actions are neither connected nor added to the window, unlike those from Aktion. A
    // descendant that wants one must connect it, show it and place it in a widget or menu.
    const auto invisible = [this](const char *Name, const QString &Caption) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        action->setVisible(false);
        return action;
    };
    ax_Neu = invisible("ax_Neu", QStringLiteral("Neu"));
    ax_Edit = invisible("ax_Edit", QStringLiteral("Bearbeiten"));
    ax_Kopie = invisible("ax_Kopie", QStringLiteral("Kopie"));
    ax_Del = invisible("ax_Del", QStringLiteral("Löschen"));

    pa_Nav = Panel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(24);
    gr = new TvzkBrowserPanel(pa_Left);
    gr->setObjectName(QStringLiteral("gr"));
    gr->SetBrowserPanelModus(bp_RowSelect);
    gr->vzkAutoRefresh = true;
    gr->SetDataSource(ds);
    gr->OnKeyPress = [this](QKeyEvent *Event) {
        runGuarded([this, Event] {
            // Keys without a text of exactly one character, such as the arrow keys, never reach
            // the search.
            if (Event->text().size() == 1 && grKeyPress(Event->text().at(0)))
                Event->accept();
        });
    };
    gr->OnRefreshClick = [this](QObject *) { grRefreshClick(); };
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pa_Nav);
    left->addWidget(gr, 1);

    pugr = gr->PopupMenu();
    pugr->addSeparator();
    pugr->addActions({ax_InterneAnzeige, ax_SQLToClipboard});

    BrowserSkipTimer = new QTimer(this);
    BrowserSkipTimer->setObjectName(QStringLiteral("BrowserSkipTimer"));
    BrowserSkipTimer->setSingleShot(true);
    connect(BrowserSkipTimer, &QTimer::timeout, this, [this] { runGuarded([this] { DoAfterScrollDelayed(); }); });

    ListeHoeren();
    MdiAktivierungFolgen();
}

Td_BrowserZ::~Td_BrowserZ()
{
    // Must stay in this destructor: once it has finished, virtual calls no longer reach a
    // PARSpeichern of this class.
    PAR->SpeichernOhneFehler();
}

void Td_BrowserZ::JqnFormAfterCreate()
{
    PAR->Laden();
    // The font size comes before the first Refresh, so the button row is arranged before data
    // arrives.
    ApplyFontSize();
    gr->SetFocus();
    Refresh();
}

void Td_BrowserZ::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(pa_Nav);
}

bool Td_BrowserZ::Run()
{
    Refresh();
    LoadData();
    return true;
}

void Td_BrowserZ::Refresh()
{
    const bool admin = dmRecht().AdminModus();
    ax_SQLToClipboard->setVisible(admin);
    ax_InterneAnzeige->setVisible(admin);
    Td_ListBrowser::Refresh();
}

void Td_BrowserZ::Relocate(int Id)
{
    if (!dt.isOpen())
        return;
    dt.close();
    dt.open();
    // Fetches everything first, so that a record far down the list is already there when LocateID
    // looks for it.
    dt.fetchAll();
    LocateID(&dt, Id);
}

void Td_BrowserZ::grRefreshClick()
{
    NeuLadenAufDatensatz(dt, [this] { Refresh(); });
}

bool Td_BrowserZ::grKeyPress(QChar Key)
{
    const TSuchTaste taste = SuchTaste(Key);
    return taste == TSuchTaste::Rueck || taste == TSuchTaste::Angehaengt;
}

void Td_BrowserZ::dtAfterScroll()
{
    // Starting a running timer restarts it: with 100 ms, moves at 0, 60 and 90 ms give one detail
    // update at 190 ms.
    if (TimersEnabled)
        BrowserSkipTimer->start(SkipInterval);
}
