#pragma once

#include "dMDIChild.h"

class QMenu;
class QSplitter;
class QTabWidget;
class Tam_frDesktopkalender;
class Tam_rvTerminListe;
class Tam_rvToDoListe;

// The start page "Herzlich Willkommen": the module window that stays open behind the others
// and to which "Anfang" returns. Its tabs stand on the right: "Kalender" (the desktop
// calendar) and "Termine/ToDo" (the appointment list left, half the page wide, and the to-do
// list beside it), which is the page shown first.
class Tam_Anfang : public Td_MDIChild {
    Q_OBJECT

public:
    explicit Tam_Anfang(QWidget *parent = nullptr);

    QTabWidget *pc;
    QWidget *pc_Kalender;  // "Kalender"
    QWidget *pc_2;         // "Termine/ToDo"
    QSplitter *Splitter1;
    QWidget *pa_TerminCards;
    QWidget *pa_ToDoCards;
    QMenu *pu;
    QAction *ax_OrganizerDesign;  // "OrganizerDesign"
    Tam_frDesktopkalender *Desktopkalender;
    Tam_rvTerminListe *TerminListe;
    Tam_rvToDoListe *ToDoListe;

    // The desktop calendar takes the organiser colours again and redraws.
    void RedrawDesktopCalendar();
    // The desktop calendar reloads its four weeks.
    void ReloadDesktopCalendar();

    // pa_TerminCards takes half of pc_2's width.
    void pc_2Resize();
    // The calendar and both lists read again ("Anfang" returns here with it).
    void RefreshData() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
};

// The start page, created on first use.
Tam_Anfang &am_Anfang();
