/*
 * Asks for a word and a category and assigns the category to the entries containing that word.
 * CloseQuery lets the dialog close with mrOk only when both inputs are filled, so
 * AssignByWordDialog can use them without checking again.
 */
#include "blog_KategorienZuordnen.h"

#include "dm_Blog.h"
#include "qj_Tools_Controls.h"
#include "vz7_sys.h"
#include "vz7_KeyComboBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

Tam_BlogKZuordnen::Tam_BlogKZuordnen(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_BlogKZuordnen"));
    setWindowTitle(QStringLiteral("Zuordnen"));
    auto *client = new QWidget(this);
    auto *form = new QFormLayout(client);
    ed_Wort1 = new QLineEdit(client);
    ed_Wort1->setObjectName(QStringLiteral("ed_Wort1"));
    cb_BlogK = new TvzkKeyComboBox(client);
    cb_BlogK->setObjectName(QStringLiteral("cb_BlogK"));
    form->addRow(QStringLiteral("Eintrag der das Stichwort enthält"), ed_Wort1);
    form->addRow(QStringLiteral("dieser Kategorie zuweisen"), cb_BlogK);
    InsertClient(client);
    bb_OK->setText(QStringLiteral("Zuweisen"));
    resize(460, 160);
}

Tam_BlogKZuordnen::~Tam_BlogKZuordnen() = default;

// Starts with key 0, so that no category from an earlier run stays selected. The word is trimmed
// before it is used for the search.
bool Tam_BlogKZuordnen::AssignByWordDialog()
{
    dmBlog().FillParentCombo(*cb_BlogK);
    cb_BlogK->SetKeyAsInteger(0);
    ed_Wort1->setFocus();
    if (ShowModal() != mrOk)
        return false;
    dmBlog().AssignCategoryByWord(ed_Wort1->text().trimmed(), cb_BlogK->KeyAsInteger());
    return true;
}

// Cancelling needs no input. The second check runs only if the first one passes, so at most one
// missing input is reported per attempt.
bool Tam_BlogKZuordnen::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    return !CheckEditRequired(QStringLiteral("Eintrag der das Stichwort enthält"), ed_Wort1)
           && !CheckKeyComboRequired(QStringLiteral("dieser Kategorie zuweisen"), cb_BlogK);
}
