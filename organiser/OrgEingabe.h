#pragma once

#include "FbField.h"
#include "FbTransaction.h"
#include "dFormF2.h"

#include <QList>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TSchreibAktion;

// The record dialog of the appointments and to-dos: one row of Tabelle, read in a read-only
// transaction, shown for a new row, for editing (the owner's, or another user's when the
// rights allow it) and for a copy, with "Löschen" at the lower left. OK hands the record to
// TdmOrgService in one write action; a refused save keeps the dialog open with the input.
// "Löschen" is an action of its own. "Abbruch" only ends the reading.
//
// A descendant adds its first page to pc in its constructor, then calls
// BemerkungUndLoeschen; it loads (Laden, keeping the row as read in FGelesen) and saves
// (Speichern) its fields.
class TOrgEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    // LoeschFrage: the question before "Löschen" deletes the row.
    TOrgEingabe(const QString &Tabelle, const QString &LoeschFrage, QWidget *parent = nullptr);
    ~TOrgEingabe() override;

    QTabWidget *pc;
    QPlainTextEdit *me_Bem = nullptr;
    QPushButton *bb_Del = nullptr;
    FbTransaction trans;

    // "Löschen" in the dialog: after the question the row goes and the dialog closes.
    void ax_DelExecute();

protected:
    // The page "Bemerkung" and the button "Löschen".
    void BemerkungUndLoeschen();
    // A new row (FBearbId the current user); the new id on OK, else 0.
    int NeuAusfuehren(const QString &Caption, QWidget *Fokus);
    // The row ID for editing: false when it is missing, belongs to another user whom the
    // rights do not allow, or the dialog was cancelled.
    bool BearbeitenAusfuehren(int ID, const QString &Caption, QWidget *Fokus);
    // A copy of row ID that belongs to the current user; the new id on OK, else 0.
    int KopierenAusfuehren(int ID, const QString &Caption, QWidget *Fokus);
    bool CloseQuery() override;

    // The row's fields into the controls, FBearbId its owner; false when there is no row.
    virtual bool Laden(int ID) = 0;
    // The controls as a record to the service (FId 0: a new row; FId is the row's id after it).
    virtual void Speichern(TSchreibAktion &Aktion) = 0;
    // False keeps the dialog open (a required field is empty).
    virtual bool Pruefen() { return true; }
    // After the commit of a save or a delete.
    virtual void Gespeichert() {}

    int FId = 0;        // 0: a new row
    int FKopieVon = 0;  // the source of a copy: its formatted remark goes along
    int FBearbId = 0;
    QList<FbValue> FGelesen;  // the row as read, for the comparison of a change

private:
    int Ausfuehren(QWidget *Fokus);
    bool Oeffnen(int ID);

    QString FTabelle;
    QString FLoeschFrage;
    bool FGeloescht = false;
};
