/*
 * A window with a searchable list on the left and edit pages on the right. Toolbar buttons,
 * navigator, context menu and keys lead to the same ax_ methods, which change dt; the data
 * source's state change then switches the actions on or off. Posting runs on into dtAfterPost,
 * which reopens the list, commits and announces the change. Read-only mode is held in NurLesen and
 * in dt, and scrolling is answered late through TimerSkip. The actions have to be built before the
 * buttons and menu that use them.
 */
#include "dBrowser.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "FlowLayout.h"
#include "dcxStyle.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "jqnDbGrid.h"
#include "vz7_Draw.h"
#include "vz7_FontSize.h"
#include "vz7_Navigator.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With these rules a blank typed in the list belongs to the search text, and only a statement
// containing DISTINCT is counted by fetching its rows; one with LEFT JOIN is counted on the
// server.
const TListArt kArt{
    .Name = "d_Browser",
    .Zugriff = FbAccess::ReadWrite,
    .Zaehlregel = TZaehlRegel::Distinct,
    .SuchEingabe = TSuchEingabe::AbBlank,
    .BackMessage = WM_NAVIGATE,
    .BackWParam = 1,
    .KnopfBreite = 42,
    .RechtsBreite = 496,
};

}  // namespace

Td_Browser::Td_Browser(QWidget *parent) : Td_ListBrowser(kArt, parent)
{
    // The order matters: BaueSeiten hands the actions to its buttons, and the menu below needs
    // both the actions and the grid.
    BaueAktionen();
    BaueSeiten();
    BaueListe();

    pugr = new QMenu(this);
    pugr->setObjectName(QStringLiteral("pugr"));
    pugr->addActions({ax_Kopie, ax_Cancel, ax_Neu, ax_OK});
    pugr->addSeparator();
    pugr->addActions({ax_GridLayoutSpeichern, ax_InterneAnzeige, ax_SQLToClipboard});
    gr->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives the position in viewport coordinates, so the viewport and not the
    // grid has to map it to the screen.
    connect(gr, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { pugr->popup(gr->viewport()->mapToGlobal(Pos)); });

    TimerSkip = new QTimer(this);
    TimerSkip->setObjectName(QStringLiteral("TimerSkip"));
    // One start gives one run of DoAfterScrollDelayed, 50 ms later; dtAfterScroll relies on this
    // to gather quick scrolling into a single update.
    TimerSkip->setSingleShot(true);
    TimerSkip->setInterval(50);
    connect(TimerSkip, &QTimer::timeout, this, [this] { runGuarded([this] { DoAfterScrollDelayed(); }); });

    connect(ds, &FbDataSource::stateChanged, this, guarded([this] { dsStateChange(); }));
    TBrowserEreignisse &ereignisse = ListeHoeren();
    // Posting stays true from here until dtAfterPost has reopened and counted the list.
    ereignisse.BeforePost = [this] { Posting = true; };
    ereignisse.AfterPost = [this] { dtAfterPost(); };

    SetMainFormSize(true);
    // Needs the grid and the button panel, as it sets the colour of one and the visibility of the
    // other.
    SetNurLesen(false);
    if (pc->count() > 0)
        pc->setCurrentIndex(0);
    // Called once by hand, so that the actions fit the data set's state before any change of state
    // is signalled.
    dsStateChange();
}

void Td_Browser::BaueAktionen()
{
    ax_Neu = Aktion("ax_Neu", QStringLiteral("Neu"), [this] { ax_NeuExecute(); });
    ax_Neu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ax_OK = Aktion("ax_OK", QStringLiteral("Speichern"), [this] { ax_OKExecute(); });
    ax_OK->setShortcut(QKeySequence(Qt::Key_F2));
    ax_Cancel = Aktion("ax_Cancel", QStringLiteral("Abbruch"), [this] { ax_CancelExecute(); });
    ax_Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    ax_Kopie = Aktion("ax_Kopie", QStringLiteral("Kopie"), [this] { ax_KopieExecute(); });
    ax_Kopie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    ax_Kopie->setEnabled(false);
    // dsStateChange sets the enabled state again but leaves the visibility alone, so hiding is
    // what keeps this action out of sight by default.
    ax_Kopie->setVisible(false);
    ax_Del = Aktion("ax_Del", QStringLiteral("Löschen"), [this] { ax_DelExecute(); });
    ax_Del->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ax_SQLToClipboard = SQLToClipboardAktion();
    ax_GridLayoutSpeichern = Aktion("ax_GridLayoutSpeichern", QStringLiteral("Eigenes Gridlayout verwenden"),
                                    [this] { ax_GridLayoutSpeichernExecute(); });
    ax_GridLayoutSpeichern->setCheckable(true);
}

void Td_Browser::BaueSeiten()
{
    pc = new QTabWidget(pa_Right);
    pc->setObjectName(QStringLiteral("pc"));
    pa_Button = Panel(pa_Right, "pa_Button");
    // As high as its buttons at the chosen font size, never lower than the usual 31 pixels;
    // buttons that do not fit the panel's width at a large font go on to a second row.
    pa_Button->setMinimumHeight(31);
    pa_Button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    bb_Del = AktionsKnopf(pa_Button, "bb_Del", ax_Del);
    bb_Neu = AktionsKnopf(pa_Button, "bb_Neu", ax_Neu);
    bb_Kopie = AktionsKnopf(pa_Button, "bb_Kopie", ax_Kopie);
    bb_OK = AktionsKnopf(pa_Button, "bb_OK", ax_OK);
    bb_Cancel = AktionsKnopf(pa_Button, "bb_Cancel", ax_Cancel);
    auto *buttons = new TFlowLayout(pa_Button);
    buttons->setContentsMargins(4, 3, 4, 3);
    for (QWidget *button : {bb_Del, bb_Neu, bb_Kopie})
        buttons->addWidget(button);
    // The stretch separates delete, new and copy on the left from save and cancel on the right.
    buttons->addStretch(1);
    buttons->addWidget(bb_OK);
    buttons->addWidget(bb_Cancel);
    auto *right = new QVBoxLayout(pa_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pc, 1);
    right->addWidget(pa_Button);
}

void Td_Browser::BaueListe()
{
    pa_Nav = Panel(pa_Left, "pa_Nav");
    pa_Nav->setFixedHeight(41);
    la_Suchbegriff = new QLabel(pa_Nav);
    la_Suchbegriff->setObjectName(QStringLiteral("la_Suchbegriff"));
    pa_Filter = Panel(pa_Nav, "pa_Filter");
    pa_NavR = Panel(pa_Nav, "pa_NavR");
    nav = new TvzkNavigator(pa_NavR);
    nav->setObjectName(QStringLiteral("nav"));
    nav->SetVisibleButtons(NavButton(nbFirst) | NavButton(nbPrior) | NavButton(nbNext) | NavButton(nbLast)
                           | NavButton(nbInsert) | NavButton(nbDelete) | NavButton(nbPost) | NavButton(nbCancel)
                           | NavButton(nbRefresh));
    nav->SetDataSource(ds);
    // These buttons go through the same methods as the actions, so the read-only check and the
    // question before deleting apply here too.
    nav->OnNewClick = [this](QObject *) { ax_NeuExecute(); };
    nav->OnDelClick = [this](QObject *) { ax_DelExecute(); };
    nav->OnPostClick = [this](QObject *) { ax_OKExecute(); };
    nav->OnCancelClick = [this](QObject *) { ax_CancelExecute(); };
    nav->OnRefreshClick = [this](QObject *) { navRefreshClick(); };
    // Measured after the visible buttons have been chosen, since the needed width depends on them.
    pa_NavR->setFixedWidth(nav->NeededSize().width() + 10);
    auto *navLayout = new QHBoxLayout(pa_Nav);
    navLayout->setContentsMargins(4, 0, 0, 0);
    navLayout->addWidget(la_Suchbegriff);
    navLayout->addWidget(pa_Filter, 1);
    navLayout->addWidget(pa_NavR);

    gr = new TjqnDbGrid(pa_Left);
    gr->setObjectName(QStringLiteral("gr"));
    gr->SetOptions(GridOption(dgTitles) | GridOption(dgIndicator) | GridOption(dgColumnResize) | GridOption(dgColLines)
                   | GridOption(dgRowLines) | GridOption(dgTabs) | GridOption(dgRowSelect)
                   | GridOption(dgAlwaysShowSelection) | GridOption(dgConfirmDelete));
    gr->SetDataSource(ds);
    // The selection of a grid without the focus is grey.
    QPalette palette = gr->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    gr->setPalette(palette);
    // Selected rows keep the selection's look; every other cell takes GetGridColor.
    gr->OnGetContentStyle = [this, style = std::make_shared<FbCellStyle>()](int Row, int) -> const FbCellStyle * {
        if (gr->selectionModel() && gr->selectionModel()->isRowSelected(Row, QModelIndex()))
            return nullptr;
        const QColor brush = GetGridColor();
        style->Color = brush;
        // The colour is packed with red in the lowest byte: red 255, green 128, blue 0 gives 255 +
        // 128 * 256 = 33023.
        style->TextColor = ProgramColor(GetContrastFontColor(brush.red() + brush.green() * 256 + brush.blue() * 65536, 159));
        return style.get();
    };
    gr->OnKeyDown = [this](QKeyEvent *Event) { grKeyDown(Event); };
    auto *left = new QVBoxLayout(pa_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(pa_Nav);
    left->addWidget(gr, 1);
}

Td_Browser::~Td_Browser()
{
    // The child widgets still exist at this point, because Qt deletes them only in the base
    // destructors that follow.
    PAR->SpeichernOhneFehler();
}

void Td_Browser::JqnFormAfterCreate()
{
    // Settings and font size come before the data. SetSuchbegriff already calls LoadData, and
    // Refresh follows once the grid has the focus.
    PAR->Laden();
    ApplyFontSize();
    SetSuchbegriff(QString());
    gr->setFocus();
    Refresh();
}

QColor Td_Browser::GetGridColor()
{
    // SetNurLesen changes this palette colour, so the cells follow the read-only state without a
    // flag of their own.
    return gr->palette().color(QPalette::Base);
}

void Td_Browser::ResizeButtons()
{
    // With the larger font switched off nothing was re-arranged, and the panel keeps its room.
    if (const int width = vzkResizeButtonsAfterFontSizeChanging(pa_Filter); width > 0)
        pa_Filter->setFixedWidth(width);
}

void Td_Browser::Refresh()
{
    // Asked anew on each refresh, so a change of admin mode shows at the next one.
    ax_SQLToClipboard->setVisible(dmRecht().AdminModus());
    Td_ListBrowser::Refresh();
}

void Td_Browser::SetNurLesen(bool Flag)
{
    // The window's flag guards the actions, and the copy in dt passes the state on to the data
    // set. Repainting the base colour also changes what GetGridColor returns.
    NurLesen = Flag;
    dt.NurLesen = Flag;
    QPalette palette = gr->palette();
    palette.setColor(QPalette::Base, ListenFarbe(Flag));
    gr->setPalette(palette);
    pa_Button->setVisible(!Flag);
}

void Td_Browser::SetSuchbegriff(const QString &Text)
{
    // The text is stored and displayed before LoadData runs, so the loading starts with the new
    // term in place.
    Suchbegriff = Text;
    ZeigeSuchbegriff(la_Suchbegriff, pa_Filter, Text);
    LoadData();
}

void Td_Browser::AbbruchWennNurLesen() const
{
    // Throwing, unlike returning, also ends the calling method, so callers need no test of their
    // own. Saving and cancelling do not call this; they depend on an edit being in progress.
    if (NurLesen)
        throw EAbort();
}

void Td_Browser::ax_NeuExecute()
{
    AbbruchWennNurLesen();
    dt.append();
}

void Td_Browser::ax_OKExecute()
{
    if (!DataSetIsEditing(&dt))
        return;
    // The after-post handling commits and tells the main window.
    dt.post();
    // Restarts the timer, so the delayed scroll handling comes 50 ms after the save, even if
    // reopening the list had already started it.
    TimerSkip->start(50);
}

void Td_Browser::ax_CancelExecute()
{
    if (!DataSetIsEditing(&dt))
        return;
    // The edit is dropped first, then the changes in the transaction; a retaining rollback keeps
    // its context, so the list need not be opened again.
    dt.cancel();
    RollbackRetainingIfActive(trans);
}

void Td_Browser::ax_KopieExecute()
{
    AbbruchWennNurLesen();
    // The record has to be copied before append, which moves to a new, empty one.
    CopyRecordToList(&dt, &sl_Kopie, true);
    dt.append();
    PasteListToRecord(&dt, &sl_Kopie);
    // The copy must not carry the original's GUID, so it is emptied where the table has such a
    // field.
    if (dt.fieldIndex(QStringLiteral("GUID")) >= 0)
        dt.field(QStringLiteral("GUID")).setNull();
}

void Td_Browser::ax_DelExecute()
{
    AbbruchWennNurLesen();
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    dt.deleteRecord();
    // Committed before the announcement, because other transactions cannot see the deletion until
    // then.
    CommitRetainingIfActive(trans);
    Datenbank().PostDatenGeaendert(0);
}

void Td_Browser::ax_GridLayoutSpeichernExecute()
{
    // The answer decides only about loading or saving now; the tick stays as the user set it, and
    // PARLaden and PARSpeichern go by the tick alone.
    if (ax_GridLayoutSpeichern->isChecked()) {
        if (JaNeinFrage(QStringLiteral("Wollen Sie das zuletzt gespeicherte Gridlayout laden?")))
            PAR->LoadGrid(QString(), gr);
    } else if (JaNeinFrage(QStringLiteral("Wollen Sie das aktuelle Layout als eigenes Gridlayout speichern?"))) {
        PAR->SaveGrid(QString(), gr);
    }
}

void Td_Browser::navRefreshClick()
{
    ShowRecordId = 0;
    // Cleared directly, as SetSuchbegriff would call LoadData at once, before dmFast has loaded
    // its data anew.
    Suchbegriff.clear();
    NeuLadenAufDatensatz(dt, [this] {
        dmFast().LoadAll();
        Refresh();
    });
}

bool Td_Browser::grKeyPress(QChar Key)
{
    // False leaves the key to others: Enter and Escape are below the blank and so are no search
    // keys under this window's rule.
    return SuchTaste(Key) != TSuchTaste::Keine;
}

void Td_Browser::grKeyDown(QKeyEvent *Event)
{
    // Ctrl+Insert is left out because it is a usual shortcut for copying. The event is accepted
    // before the read-only check, so the key counts as handled even when no record is inserted.
    if (Event->key() == Qt::Key_Insert && !(Event->modifiers() & Qt::ControlModifier)) {
        Event->accept();
        runGuarded([this] {
            AbbruchWennNurLesen();
            dt.insert();
        });
        return;
    }
    const QString text = Event->text();
    // Arrow and function keys bring no text, and only a single character can be passed to the
    // search.
    if (text.size() != 1)
        return;
    runGuarded([this, &text, Event] {
        if (grKeyPress(text.at(0)))
            Event->accept();
    });
}

void Td_Browser::dsStateChange()
{
    const bool editing = DataSetIsEditing(&dt);
    ax_Neu->setEnabled(!editing && !NurLesen);
    ax_Kopie->setEnabled(!editing && !NurLesen);
    ax_Del->setEnabled(!editing && !NurLesen);
    ax_OK->setEnabled(editing && !NurLesen);
    // Does not depend on NurLesen, so an edit in progress can still be abandoned.
    ax_Cancel->setEnabled(editing);
}

void Td_Browser::dtAfterOpen()
{
    RecordCount();
    dtAfterScroll();
}

void Td_Browser::dtAfterPost()
{
    // The id is read before closing, when there is still a current record to take it from.
    const int id = GetCurrentID(&dt);
    dt.close();
    dt.open();
    // All rows are fetched before the search, so the saved record can be found even far down the
    // list.
    dt.fetchAll();
    LocateID(&dt, id);
    gr->setFocus();
    RecordCount();
    Posting = false;
    CommitRetainingIfActive(trans);
    // Comes after the commit, so whoever reads anew on this message finds the saved record.
    Datenbank().PostDatenGeaendert(0);
}

void Td_Browser::dtAfterScroll()
{
    // With scrolls at 0, 20 and 40 ms the first starts the timer and the others only let waiting
    // events such as repaints through, so the delayed work runs once, at about 50 ms.
    if (TimerSkip->isActive())
        QCoreApplication::processEvents();
    else
        TimerSkip->start(50);
}

void Td_Browser::PARLaden()
{
    Td_ListBrowser::PARLaden();
    // Without a stored value the tick is off, and the grid keeps its built-in columns.
    ax_GridLayoutSpeichern->setChecked(PAR->ReadBool(QStringLiteral("ax_GridLayoutSpeichern"), false));
    if (ax_GridLayoutSpeichern->isChecked())
        PAR->LoadGrid(QString(), gr);
}

void Td_Browser::PARSpeichern()
{
    Td_ListBrowser::PARSpeichern();
    PAR->WriteBool(QStringLiteral("ax_GridLayoutSpeichern"), ax_GridLayoutSpeichern->isChecked());
    // Without the tick nothing is written, so a layout saved earlier stays as it was.
    if (ax_GridLayoutSpeichern->isChecked())
        PAR->SaveGrid(QString(), gr);
}
