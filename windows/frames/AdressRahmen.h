#pragma once

#include "Hook.h"
#include "d4FrameEingabeOT.h"

#include <QSize>

class QLineEdit;
class QTabWidget;
class TSchreibAktion;

// The property frame of one address (QJ_ADR) as the dialogs of other folders host it: the user
// dialog puts a tab of its own in front of its pages. The address folder derives it and
// installs the routines that make and measure it at the program's start (InstallAdressDialoge),
// so that a host needs no header of that folder.
class TAdressRahmen : public Td4FrameEingabeOT {
public:
    using Td4FrameEingabeOT::Td4FrameEingabeOT;

    QLineEdit *ed_Kurz = nullptr;
    QTabWidget *pc = nullptr;
    int AdrID = 0;

    virtual void LoadAdresse(int AdrID) = 0;
    // A new address of kind Art shown for input and not yet stored; its id.
    virtual int NeueAdresse(const QString &Art) = 0;
    // A copy of AdrID shown for input and not yet stored; its id, 0 when AdrID does not exist.
    virtual int KopiereAdresse(int AdrID) = 0;
    // A tab "Bearbeiter" put first in pc; its page.
    virtual QWidget *AddBearbeiterTab() = 0;
    virtual int GetAdrVInt(int ArtID) = 0;
    // The frame's part of the host's save, in the host's write action.
    virtual void Speichern(TSchreibAktion &Aktion) = 0;

    // The frame on Panel in the host's transaction (as Td4FrameEingabeOT::Create makes it).
    static inline Hook<TAdressRahmen *(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction)> Erzeugen{
        "TAdressRahmen::Erzeugen", "AdressRahmen", "Der Adressrahmen ist nicht eingerichtet."};
    // The size of a dialog hosting the frame in Dialog's font.
    static inline Hook<QSize(const QWidget &Dialog)> DialogGroesse{"TAdressRahmen::DialogGroesse", "AdressRahmen",
                                                                   "Der Adressrahmen ist nicht eingerichtet."};
    // After the font size was applied: Dialog grows to DialogGroesse as far as the screen allows.
    static inline Hook<void(QWidget &Dialog)> DialogAnSchriftAnpassen{
        "TAdressRahmen::DialogAnSchriftAnpassen", "AdressRahmen", "Der Adressrahmen ist nicht eingerichtet."};
};
