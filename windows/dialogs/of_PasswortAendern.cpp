/*
 * Lets the user create or change a password and returns only the hash of the new one. Execute
 * keeps the old hash in FOldHash and runs the dialog; CloseQuery checks the entries against it and
 * leaves the new hash in FNewHash, from where Execute copies it out. The two methods share these
 * fields, so the old hash must be set before the dialog is shown.
 */
#include "of_PasswortAendern.h"

#include "PasswortAbfrage.h"
#include "SingleInstances.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Builds one titled box with a hidden-text edit and appends it to Layout. The edit is the return
// value and the box comes back through Group, because Execute hides the whole box and not just its
// edit.
QLineEdit *NewPasswordBox(QWidget *Client, QVBoxLayout *Layout, const char *Box, const char *Edit,
                          const QString &Caption, QGroupBox *&Group)
{
    Group = new QGroupBox(Caption, Client);
    Group->setObjectName(QString::fromLatin1(Box));
    auto *layout = new QVBoxLayout(Group);
    // Left and right margin alike, so the edit follows the dialog's width.
    layout->setContentsMargins(8, 4, 8, 8);
    auto *edit = new QLineEdit(Group);
    edit->setObjectName(QString::fromLatin1(Edit));
    edit->setEchoMode(QLineEdit::Password);
    edit->setFixedHeight(21);
    layout->addWidget(edit);
    Layout->addWidget(Group);
    return edit;
}

}  // namespace

Tam_PasswortAendern::Tam_PasswortAendern(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_PasswortAendern"));
    setWindowTitle(QStringLiteral("Passwort ändern"));
    PAR->FormPosSizeSave = false;

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(2);
    ed_alt = NewPasswordBox(client, layout, "gb_Alt", "ed_alt", QStringLiteral("altes Passwort"), gb_Alt);
    ed_Neu = NewPasswordBox(client, layout, "gb_Neu", "ed_Neu", QStringLiteral("neues Passwort"), gb_Neu);
    ed_Neu2 = NewPasswordBox(client, layout, "gb_Neu2", "ed_Neu2", QStringLiteral("neues Passwort wiederholen"), gb_Neu2);
    layout->addStretch();
    InsertClient(client);
    resize(277, 176);
}

bool Tam_PasswortAendern::Execute(qint32 OldHash, qint32 &NewHash)
{
    FOldHash = OldHash;
    gb_Alt->setVisible(OldHash != 0);
    setWindowTitle(PasswortAendernCaption(OldHash));
    ed_alt->clear();
    ed_Neu->clear();
    ed_Neu2->clear();
    if (ShowModal() != mrOk)
        return false;
    // FNewHash comes from the check in CloseQuery that allowed the dialog to close.
    NewHash = FNewHash;
    return true;
}

bool Tam_PasswortAendern::CloseQuery()
{
    // Only a confirmed close is checked; a cancel must get through with incomplete or wrong
    // entries.
    if (ModalResult() != mrOk)
        return true;
    QString meldung;
    const PasswortFeld feld = PruefeNeuesPasswort(FOldHash, ed_alt->text(), ed_Neu->text(), ed_Neu2->text(), FNewHash, meldung);
    if (feld == PasswortFeld::Keines)
        return true;
    ShowInfoBox(meldung);
    (feld == PasswortFeld::Alt ? ed_alt : ed_Neu)->setFocus();
    // Returning false keeps the dialog open with the entries as typed.
    return false;
}

void Tam_PasswortAendern::showEvent(QShowEvent *e)
{
    Td_FormF2::showEvent(e);
    (gb_Alt->isVisible() ? ed_alt : ed_Neu)->setFocus();
}

Tam_PasswortAendern &am_PasswortAendern()
{
    return SingleInstance<Tam_PasswortAendern>::get();
}
