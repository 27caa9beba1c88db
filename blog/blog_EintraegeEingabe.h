#pragma once

#include "dFormFIB.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TvzkDBKeyComboBox;

// The editor of one blog entry in a transaction of its own: short name, dates, title, teaser,
// text, author, the publication flags and the categories the entry belongs to. A save stamps
// the entry with the current time, so the next "Template" run publishes it again.
class Tam_BlogEintraegeEingabe : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_BlogEintraegeEingabe(QWidget *parent = nullptr);
    ~Tam_BlogEintraegeEingabe() override;

    QTabWidget *pc_Eintrag;
    QWidget *ts_Eintrag, *ts_Kategorien;
    QLineEdit *ed_Betrifft, *ed_Datum, *ed_DatBis;
    QPlainTextEdit *me_Titel, *me_Aufmacher, *me_Text;
    TvzkDBKeyComboBox *cb_Autor, *cb_Frontpage;
    QPushButton *bb_NeuerAutor;
    QCheckBox *cb_Gesperrt;
    // One checkable row per category (the "Select" mark).
    QListWidget *gr_Kategorien;
    QAction *ax_Bildlink;

    // The id of the saved entry, 0 when cancelled. A new entry (Id without row) is marked for
    // CategoryId and dated Date when they are given.
    int EditEntry(int Id, int CategoryId, int Date);
    // A new entry with the fields and categories of Id (without teaser and text with
    // HeadOnly); its id, 0 when cancelled.
    int CopyEntry(int Id, int CategoryId, bool HeadOnly, int Date);
    // The checks of "Speichern" in their order; false keeps the dialog open.
    bool Pruefen();
    // The ids of the marked categories.
    QList<int> MarkierteKategorien() const;

protected:
    bool CloseQuery() override;

private:
    void Vorbereiten();
    void KategorienMarkieren(int Id, int CategoryId);
    void AutorenFuellen();
    void NeuerAutor();
    int Ausfuehren();
    int FId = 0;
    bool FFuelltKategorien = false;
};
