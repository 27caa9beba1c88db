#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "Hook.h"
#include "JqnFrame.h"
#include "TFibComponents.h"
#include "jqn_MemData.h"

#include <QPointer>

#include <functional>

class FbDataSource;
class FbTransaction;
class QAction;
class QGroupBox;
class QMenu;
class QScrollArea;
class QTabWidget;
class TvzkDBKeyComboBox;
class TvzkParameter;
class TvzkSpeedbuttonFuerCB;

// The property frame of a record input dialog: it holds the data-aware controls of one record
// (in ScrollBox1's content, Inhalt()) and works in the transaction its host form gives it.
// The host calls Speichern, Abbrechen and Pruefen from its own post, cancel and check.
//
// Field groups: every group box named "gb_..." (any case) with a caption. Each user role can
// hide groups and mark them as required ("Einstellungen" in the frame's context menu opens
// Td4FrameEingabeEinstellungen on the list manz); the choices are stored per role and module
// (GetModulId, which every descendant returns). A tab whose groups are all hidden loses its
// tab; a required group's inputs are checked by CheckNotwendig.
//
// Frames are made by Create<T>, which runs the virtual set-up steps once the object is whole.
class Td4FrameEingabeOT : public TjqnFrame {
    Q_OBJECT

public:
    // The frame on Panel (filling it); Owner is the host form that hears WM_PICKLISTEXTENDED.
    // Use Create<T>.
    Td4FrameEingabeOT(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction);
    ~Td4FrameEingabeOT() override;

    // A frame of class T: constructed, date edits prepared, bound to Transaction (SetTransaction)
    // and measured (GetHoehe).
    template <class T>
    static T *Create(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction)
    {
        T *frame = new T(Panel, Owner, Transaction);
        frame->Einrichten(Transaction);
        return frame;
    }

    QFrame *pa_Top;
    QFrame *pa_Bottom;
    QScrollArea *ScrollBox1;
    QAction *ax_AnzeigeEinstellen;
    QMenu *pu;
    QAction *pu_N1;
    QAction *pu_Einstellungen;
    TvzkParameter *par;  // controls tagged 99, no position
    FbDataSet dt;
    FbDataSet dt2;
    FbDataSource *ds;
    FbQuery qu;
    TjqnMemTable manz;  // the field groups: Rolle_ID, Bearb_ID, Modul_ID, Groupbox, Caption, SICHTBAR, NOTWENDIG
    // The frame's data components (dt, dt2, qu registered); descendants add theirs.
    TFibComponents Komponenten;

    bool Laedt = false;     // while the group list is built
    bool Geaendert = false;  // the group list changed since it was loaded or saved
    QWidget *AktiveSeite = nullptr;  // the tab sheet to show first
    FbTransaction *Transaktion = nullptr;
    qintptr OwnerHandle = 0;

    // The parent of the descendant's controls.
    QWidget *Inhalt() const;

    // Binds every registered component not tagged 99 to Transaction.
    virtual void SetTransaction(FbTransaction *Transaction);
    virtual void PostData();
    virtual void CancelData();
    // The module number the group settings are stored under. Here: the internal error "Die
    // Einstellungen zur Anzeige für <name>\rkönnen nicht gespeichert werden, da die Modul-ID=0
    // ist."; every descendant returns its own.
    virtual int GetModulId();
    virtual void BeforeLoadAnzeige();
    virtual int GetHoehe();
    // With the font-size option off ScrollBox1's height, else the largest height one of its
    // direct children needs; a child that a layout places is measured by its size hint, the
    // others are fitted to their font. Runs again whenever the frame's font changes.
    virtual int GetInhaltHoehe();
    virtual void Reconnect(FbTransaction *Transaction);
    // PostData (Abbrechen: CancelData), then AnzeigeAbschliessen.
    virtual void Speichern();
    virtual void Abbrechen();
    // True; descendants check their required groups with CheckNotwendig.
    virtual bool Pruefen();

    // Builds manz from the frame's field groups and the role's stored settings. Asks
    // GetModulId first, so that a frame without module number says so when it is first used.
    void LoadAnzeige();
    // Shows and hides the field groups as manz says, and the tabs by their groups.
    void ApplyAnzeige();
    // Saves a changed group list; closes the settings window.
    void AnzeigeAbschliessen();
    void SaveAnzeige();
    // False at the first required group with an empty input (its message names the group).
    bool CheckNotwendig();
    // Activates the pages on the way to Control, then focuses it when it can take the focus.
    void FocusControl(QWidget *Control);
    // AktiveSeite, or the first page.
    void SetAktiveSeite(QTabWidget *PageControl);
    // Left takes half of Sheet's width, Right the rest; both laid out.
    void SplitSheet(QWidget *Sheet, QWidget *Left, QWidget *Right);

    // "..." beside a bank-code box: a new bank code (BLZEingabe) goes into Field.
    void ConnectBLZButton(TvzkSpeedbuttonFuerCB *Button, const QString &Field, TvzkDBKeyComboBox *KeyCombo);
    // "..." beside a code-list box (lists 1, 2, 3 and 5 have hints); OnClick is normally
    // NeuerListenEintrag.
    void ConnectListenButton(TvzkSpeedbuttonFuerCB *Button, const QString &Field,
                             const std::function<void(QObject *)> &OnClick, int ListNr, TvzkDBKeyComboBox *KeyCombo);
    // The click of a code-list button (Sender): a list other than 1, 2, 3 or 5 raises the
    // internal error "onBBClick für Listenparameter <title> nicht definiert." before anything
    // is asked; otherwise the new entry (UniversEingabe) goes into the button's field.
    void NeuerListenEintrag(QObject *Sender);

    // The dialogs that add a bank code (returns the code, blank: none) and a code-list entry
    // (list number and title; returns the new key, 0: none); installed by the program.
    static inline Hook<QString()> BLZEingabe{"Td4FrameEingabeOT::BLZEingabe", "d4FrameEingabeOT",
                                             "Die Eingabe einer Bankleitzahl ist nicht eingerichtet."};
    static inline Hook<int(int ListNr, const QString &Titel)> UniversEingabe{
        "Td4FrameEingabeOT::UniversEingabe", "d4FrameEingabeOT", "Die Eingabe eines Listeneintrags ist nicht eingerichtet."};

    // A field group: a group box named "gb_..." with a caption that is not blank.
    static bool IstFeldgruppe(const QWidget *Control);
    static QString FeldgruppenTitel(const QGroupBox *Box);

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void jqnFrameAfterCreate();
    void jqnFrameDestroy();
    void ax_AnzeigeEinstellenExecute();
    void manzAfterPost();

private:
    void Einrichten(FbTransaction *Transaction);
    void NeueBLZ(QObject *Sender);
    void NeuerEintragInFeld(TvzkSpeedbuttonFuerCB *Button, const QVariant &Wert, int ListNr);
    // The row of manz for the group named Name (trimmed, ignoring case); -1 when none.
    int ZeileVon(const QString &Name) const;
    QString Modul() const;

    QPointer<QWidget> FOwner;
};
