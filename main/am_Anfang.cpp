/*
 * Builds the two-page start window and passes refresh requests on to the calendar and the two
 * lists in it. The calendar and lists fill their panels through layouts, while the splitter
 * between the lists is sized by hand from the resize events of its page.
 */
#include "am_Anfang.h"

#include "EventGuard.h"
#include "SingleInstances.h"
#include "am_OrgDesign.h"
#include "am_frDesktopkalender.h"
#include "am_rvTerminListe.h"
#include "am_rvToDoListe.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

Tam_Anfang::Tam_Anfang(QWidget *parent) : Td_MDIChild(parent)
{
    setObjectName(QStringLiteral("am_Anfang"));
    setWindowTitle(QStringLiteral("Herzlich Willkommen"));

    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setTabPosition(QTabWidget::East);
    pc_Kalender = new QWidget(pc);
    pc_Kalender->setObjectName(QStringLiteral("pc_Kalender"));
    pc_2 = new QWidget(pc);
    pc_2->setObjectName(QStringLiteral("pc_2"));
    pc->addTab(pc_Kalender, QStringLiteral("Kalender"));
    pc->addTab(pc_2, QStringLiteral("Termine/ToDo"));

    Splitter1 = new QSplitter(Qt::Horizontal, pc_2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    pa_TerminCards = new QWidget(Splitter1);
    pa_TerminCards->setObjectName(QStringLiteral("pa_TerminCards"));
    pa_ToDoCards = new QWidget(Splitter1);
    pa_ToDoCards->setObjectName(QStringLiteral("pa_ToDoCards"));
    Splitter1->addWidget(pa_TerminCards);
    Splitter1->addWidget(pa_ToDoCards);
    // The page has no layout, so its resize events are what gives the splitter its size. Without
    // this filter the splitter would not follow the page.
    pc_2->installEventFilter(this);
    InsertClient(pc);
    pc->setCurrentWidget(pc_2);

    auto platz = [](QWidget *Panel, QWidget *Inhalt) {
        auto *layout = new QVBoxLayout(Panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Inhalt);
    };
    Desktopkalender = new Tam_frDesktopkalender(pc_Kalender);
    platz(pc_Kalender, Desktopkalender);
    TerminListe = new Tam_rvTerminListe(pa_TerminCards);
    platz(pa_TerminCards, TerminListe);
    ToDoListe = new Tam_rvToDoListe(pa_ToDoCards);
    platz(pa_ToDoCards, ToDoListe);

    ax_OrganizerDesign = new QAction(QStringLiteral("OrganizerDesign"), ax);
    ax_OrganizerDesign->setObjectName(QStringLiteral("ax_OrganizerDesign"));
    connect(ax_OrganizerDesign, &QAction::triggered, this, guarded([this](bool) {
                // The calendar is redrawn just when the dialog reports success; a redraw is enough
                // because colours change no appointments.
                if (am_OrgDesign().Ausfuehren())
                    RedrawDesktopCalendar();
            }));
    pu = new QMenu(this);
    pu->setObjectName(QStringLiteral("pu"));
    pu->addAction(ax_OrganizerDesign);
}

void Tam_Anfang::RedrawDesktopCalendar()
{
    Desktopkalender->Neuzeichnen();
}

void Tam_Anfang::ReloadDesktopCalendar()
{
    Desktopkalender->Aktualisieren();
}

void Tam_Anfang::RefreshData()
{
    Desktopkalender->Aktualisieren();
    TerminListe->Refresh();
    ToDoListe->Refresh();
}

void Tam_Anfang::pc_2Resize()
{
    const int width = pc_2->width();
    Splitter1->setGeometry(pc_2->rect());
    // The handle's width comes off the right side: at 1001 pixels and a handle of 5 the sizes are
    // 500 and 496. This runs on each resize of the page, so a divider moved by hand returns to the
    // middle.
    Splitter1->setSizes({width / 2, width - width / 2 - Splitter1->handleWidth()});
}

bool Tam_Anfang::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == pc_2 && Event->type() == QEvent::Resize)
        runGuarded([this] { pc_2Resize(); });
    // The resize event is passed on and not consumed, so the page still receives it.
    return Td_MDIChild::eventFilter(Watched, Event);
}

void Tam_Anfang::contextMenuEvent(QContextMenuEvent *e)
{
    // popup returns at once while the menu stays open, so the menu has to be a lasting child of
    // the window and not a local object.
    pu->popup(e->globalPos());
}

Tam_Anfang &am_Anfang()
{
    return SingleInstance<Tam_Anfang>::get();
}
