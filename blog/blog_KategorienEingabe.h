#pragma once

#include "dFormFIB.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TvzkKeyComboBox;

// "Blogkategorie": the editor of one category in a transaction of its own. A new category is
// placed below the parent chosen in "Oberkategorie" (at the end of the tree); a parent that is
// the category itself or one of its descendants is refused.
class Tam_BlogKategorienEingabe : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_BlogKategorienEingabe(QWidget *parent = nullptr);
    ~Tam_BlogKategorienEingabe() override;

    QTabWidget *pc_Kategorie;
    QWidget *ts_Text, *ts_Design;
    QLineEdit *ed_Kurz, *ed_Titel, *ed_Url, *ed_Template, *ed_EntryPhoto, *ed_Hoehe, *ed_Breite;
    TvzkKeyComboBox *cb_Vater;
    QPlainTextEdit *me_Kopftext, *me_Fusstext;
    QAction *ax_Bildlink;

    // The id of the saved category, 0 when cancelled; Id 0 creates one.
    int EditCategory(int Id);
    // The checks before saving, in their order; false keeps the dialog open.
    bool Pruefen();

protected:
    bool CloseQuery() override;

private:
    int FId = 0;
};
