#pragma once

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "dFormF2.h"

class FbQuery;
class QLineEdit;
class Tam_frRTFDBEditor;
class TRadioGroup;
class TvzkKeyComboBox;

// True when the note Id would become its own ancestor under VaterId: VaterId is the note
// itself or one of the notes below it (0 for either is never).
bool NotizWaereEigenerVorfahr(FbQuery &Query, int Id, int VaterId);

// The note dialog: the parent ("gehört zu Kategorie", the note type or a note of the first
// two levels), titles, visibility, current state and the formatted content. It reads in a
// read-only transaction; TdmOrgService writes the QJ_NOTIZ row in one write action and
// refuses a note changed meanwhile elsewhere. A note never becomes its own parent or the
// child of a note below it, and another user's private note is neither opened nor changed.
class Tam_NotizEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_NotizEingabe(QWidget *parent = nullptr);
    ~Tam_NotizEingabe() override;

    TvzkKeyComboBox *cb_Vater_ID;
    QLineEdit *ed_Kurz, *ed_Lang;
    TRadioGroup *rg_Privat, *rg_Aktuell;
    QWidget *pa_RTF;
    Tam_frRTFDBEditor *RTFEditor;
    FbTransaction trans;
    FbDataSet dt;

    // True only when saved with another parent than before; Gespeichert() tells whether it
    // was saved at all.
    bool Bearbeiten(int ID, int Art, const QString &ArtText);
    int Anlegen(int Art, const QString &ArtText);
    int Kopieren(int ID, int Art, const QString &ArtText);
    bool Gespeichert() const { return FGespeichert; }
    // The short title as saved.
    QString Kurz() const;

protected:
    bool CloseQuery() override;
    void showEvent(QShowEvent *e) override;

private:
    void Vorbereiten(int ID, int Art, const QString &ArtText);
    void FillVater();
    void Anzeigen();
    int Ausfuehren();
    void dtBeforePost();
    int FArt = 0;
    QString FArtText;
    int FVaterAlt = 0;
    int FId = 0;
    bool FGespeichert = false;
};

Tam_NotizEingabe &am_NotizEingabe();
