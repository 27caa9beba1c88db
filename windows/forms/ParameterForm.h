#pragma once

#include "FbDataSet.h"
#include "FormTransaction.h"
#include "ParBindung.h"
#include "ParameterDienst.h"
#include "dFormF2.h"

#include <QHash>
#include <QList>
#include <QString>

class QTabWidget;
class TvzkTacho;

// One bound control with the key it is stored under and the value to store.
struct TParWert {
    QObject *Control = nullptr;
    QString Key;
    QString Wert;
};

// One stored parameter: its row, its name and its value as read (NULL reads as the empty text).
struct TParZeile {
    int Id = 0;
    QString Name;
    FbValue Wert;
};

// What the settings forms share: the global one (Td_ParGlobal, QJ_PAR) and the per-user one
// (Td_ParAdrGlobal, QJ_ADR_PAR). A variant supplies only its parameter store (the protected
// pure virtual operations and SetPar); binding, loading, saving and the dialog run are here.
//
// Controls are bound by object name (prefixes ignoring case; the form's descendants visited in
// creation order):
// - ED_<KEY> shows and stores the parameter <KEY>;
// - XX_<KEY> (where the variant binds them) the same, stored scrambled with the key as
//   scrambling key;
// - CLIENT_<KEY> the parameter <KEY>_<computer name> of this workstation; on loading it also
//   takes the row <KEY> without the computer name (the later row in name order wins).
// Keys are stored upper-cased; loading matches the row's name exactly (ED_ + name, then XX_ +
// name, then CLIENT_ + name without "_<computer name>"), so the key part of a name is written in
// upper case for its value to load. Values by control class: ParBindung.h.
//
// The form reads through its read-only transaction (TFormTransaction) and never writes there.
// "Speichern" first reads every bound control: an unsupported control or a value that cannot
// be stored (no date, longer than the column) keeps the dialog open and nothing is written.
// Saving then writes the values that differ from the ones read as one write action
// (SaveAction), all or nothing, and tells the main window that data changed. A value changed
// meanwhile on another workstation refuses the whole save (ParameterDienst); the dialog stays
// open with its input. The settings cache is reloaded after the commit. "Abbruch" ends the
// reading.
class TParameterForm : public Td_FormF2, public TFormTransaction {
    Q_OBJECT

public:
    ~TParameterForm() override;

    QTabWidget *pc;    // the descendant's pages
    TvzkTacho *tacho;  // for descendants
    FbDataSet dt_PAR;  // the stored rows, where the store reads them through a data set

    // This workstation's computer name, upper-cased.
    QString ClientSuffix;

    // Stores every bound control (SpeichereParWerte).
    virtual void Speichern();
    // Hooks: before the values go into the controls; after they are in; after everything is
    // stored, in the save's action before its commit.
    virtual void DoBeforeLoad();
    virtual void DoAfterLoad();
    virtual void DoAfterSave(TSchreibAktion &Aktion);
    // Loads, shows the form without waiting, closes it and ends the reading; true.
    virtual bool LadenZeigenSchliessen();

    // Writes one parameter (Key upper-cased) in Aktion through the settings service, compared
    // with the row as read (Gelesen); the row as stored now.
    virtual ParameterDienst::TGelesen SetPar(TSchreibAktion &Aktion, const QString &Key, const QString &Value,
                                             const ParameterDienst::TGelesen &Gelesen) = 0;

    // Puts the stored values into the bound controls; rows without a control are skipped. The
    // first visible page is then current.
    void Laden();
    // The key a control is stored under; empty for a control that is not bound.
    QString ParKey(const QObject *Control) const;
    // Every bound control in creation order with its key and the value to store (scrambled
    // for XX_); raises for an unsupported control or a value that cannot be stored, before
    // anything is written.
    QList<TParWert> ParWerte();

protected:
    // Binding names the classes the variant binds, the module of its internal errors and
    // whether XX_ controls are bound.
    TParameterForm(QWidget *parent, const TParKlassen &Binding);

    // "Speichern" stores (Speichern) and closes only when that succeeded.
    bool CloseQuery() override;

    // The one save, one write action: SetPar for each value, DoAfterSave, the commit, then the
    // data-changed message to the main window. A failure rolls the whole save back and passes
    // on.
    void SpeichereParWerte(const QList<TParWert> &Werte);
    // Loads and shows the dialog modally. On "Speichern" (stored on closing): reloads the
    // settings cache and the rights and, with MitMeldung, posts WM_SETTINGSCHANGED to the main
    // window; true. Otherwise ends the reading; false.
    bool Ausfuehren(bool MitMeldung);

    // --- The parameter store, supplied by the variant -----------------------------------------
    // Loading runs: ParOeffnen, DoBeforeLoad, ParZeilen (each row into its control),
    // WerteGeladen, DoAfterLoad.
    // Opens what the stored rows are read from; nothing for a store that reads them at once.
    virtual void ParOeffnen() = 0;
    // The stored rows of the store, in name order; their values as read are what a save
    // compares with.
    virtual QList<TParZeile> ParZeilen() = 0;
    // The variant's step once the values are in the controls; nothing here.
    virtual void WerteGeladen();

private:
    void ErsteSeiteZeigen();
    // The control bound to a stored row and the value it shows; nullptr when there is none.
    QObject *GebundenesControl(const QString &Name, QString &Wert) const;

    TParKlassen FBinding;
    // The rows read by Laden, by upper-cased name (the later one of a name).
    QHash<QString, ParameterDienst::TGelesen> FGelesen;
};
