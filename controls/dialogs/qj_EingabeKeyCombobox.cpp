/*
 * Asks the user to pick one entry of a key combo box, with a method for each kind of question.
 * Each method prepares the list or the preselection in cb, calls Ask to put the question to the
 * dialog or the headless user, and reads the chosen key back from cb. Because cb is shared and
 * keeps its state, every question must set its own selection before Ask.
 */
#include "qj_EingabeKeyCombobox.h"

#include "EingabeHeadless.h"
#include "Exceptions.h"
#include "SingleInstances.h"
#include "TLand.h"
#include "UserInteraction.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_const_listen.h"
#include "vz7_sys.h"

#include <QAction>
#include <QPushButton>

namespace {

// The installed list, or an error naming the list when none is installed.
template <class Source>
const Source &Installed(const Source &List, const QString &Name)
{
    // Checked before the call, because invoking an empty std::function would only raise
    // std::bad_function_call without naming the list.
    if (!List)
        throw Exception(QStringLiteral("Die Liste der %1 steht nicht zur Verfügung.").arg(Name));
    return List;
}

}  // namespace

Tam_EingabeKeyComboBox::Tam_EingabeKeyComboBox(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_EingabeKeyComboBox"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("pa_Client"));
    cb = new TvzkKeyComboBox(client);
    cb->setObjectName(QStringLiteral("cb"));
    cb->setGeometry(12, 24, 433, 21);
    InsertClient(client);
    bb_OK->setText(QStringLiteral("Auswählen"));
    PAR->FormPosSizeSave = false;
    resize(458, 88);
}

void Tam_EingabeKeyComboBox::resizeEvent(QResizeEvent *e)
{
    Td_FormF2::resizeEvent(e);
    FitWidthToParent(cb);
}

bool Tam_EingabeKeyComboBox::Ask(const QString &Caption)
{
    setWindowTitle(Caption);
    if (HeadlessInteraction *headless = HeadlessUser()) {
        QStringList items;
        for (int i = 0; i < cb->count(); ++i)
            items << cb->itemText(i);
        // The position is looked up in KeyList but offered against the item texts, so both must
        // have the same order. It is -1 when the current key is not in the list.
        int index = cb->KeyList().indexOf(cb->Key());
        // An accepted answer still needs a valid position: with three items 0 to 2 pass, while -1
        // and 3 count as cancelled.
        if (!headless->chooseItem(Caption, Caption, items, index) || index < 0 || index >= items.size())
            return false;
        cb->SetKey(cb->KeyList().at(index));
        return true;
    }
    cb->setFocus();
    return ShowModal() == mrOk;
}

bool Tam_EingabeKeyComboBox::AskAdressgruppe(const QString &Caption, int &GruppeId)
{
    cb->Fill(Installed(EingabeKeyComboBoxListen().Adressgruppen, QStringLiteral("Adressgruppen"))());
    if (GruppeId != 0)
        cb->SetKeyAsInteger(GruppeId);
    // With two entries, the second is the only real group beside "Nicht zugeordnet.". It is
    // selected even when GruppeId had chosen another key just before.
    if (cb->Count() == 2)
        cb->SelectSecond();
    if (!Ask(Caption.isEmpty() ? QStringLiteral("Bitte wählen Sie eine Adressgruppe aus") : Caption))
        return false;
    GruppeId = cb->KeyAsInteger();
    return true;
}

bool Tam_EingabeKeyComboBox::AskEinrichtung(const QString &Caption, int &KitaId, int TraegerId)
{
    cb->Fill(Installed(EingabeKeyComboBoxListen().Einrichtungen, QStringLiteral("Einrichtungen"))(TraegerId));
    if (KitaId != 0)
        cb->SetKeyAsInteger(KitaId);
    if (cb->Count() == 2)
        cb->SelectSecond();
    if (!Ask(Caption.isEmpty() ? QStringLiteral("Bitte wählen Sie eine Einrichtung aus") : Caption))
        return false;
    KitaId = cb->KeyAsInteger();
    return true;
}

bool Tam_EingabeKeyComboBox::AskAusListe(const QString &Caption, int &Id)
{
    cb->SelectFirst();
    if (!Ask(Caption)) {
        // Unlike the other questions, cancelling overwrites the caller's value, so an earlier Id
        // does not survive.
        Id = 0;
        return false;
    }
    Id = cb->KeyAsInteger();
    return true;
}

bool Tam_EingabeKeyComboBox::AskKey(const QString &Caption, QString &Key)
{
    // The caller must have filled cb already, as only the selection is set here.
    cb->SetKey(Key);
    if (!Ask(Caption))
        return false;
    Key = cb->Key();
    return true;
}

bool Tam_EingabeKeyComboBox::AskSuchmodus(std::uint8_t &Modus)
{
    cb->Clear();
    cb->AddKey(QStringLiteral("0"), QStringLiteral("Das Feld enthält den Suchstring (CONTAING)"));
    cb->AddKey(QStringLiteral("1"), QStringLiteral("Das Feld beginnt mit dem Suchstring (STARTING WITH)"));
    // Modus comes in as the preselection, so it needs a value before the call.
    cb->SetKeyAsInteger(Modus);
    if (!Ask(QStringLiteral("Bitte wählen Sie die Art der Suche aus:")))
        return false;
    Modus = std::uint8_t(cb->KeyAsInteger());
    return true;
}

bool Tam_EingabeKeyComboBox::AskBundesland(std::uint8_t &Code)
{
    // Filled before the cancel controls are hidden, so an error here leaves them as they were.
    cb->Fill(FillBundeslandComboBox());
    // Without "Abbruch" the question can only be left with a choice; it comes back also after
    // an error.
    struct CancelHidden {
        Tam_EingabeKeyComboBox *form;
        explicit CancelHidden(Tam_EingabeKeyComboBox *form) : form(form) { show(false); }
        ~CancelHidden() { show(true); }
        void show(bool visible)
        {
            // The action and the button are switched together, since either one could offer the
            // cancel.
            form->ax_Cancel->setVisible(visible);
            form->bb_Cancel->setVisible(visible);
        }
    } hidden(this);
    for (;;) {
        if (Ask(QStringLiteral("Bitte wählen Sie Ihre Region aus:"))) {
            // A confirmed key that yields no state leads to the same repeat as an unconfirmed
            // question. Returning destroys hidden, which brings the cancel controls back for the
            // next question on this shared dialog.
            if (const std::optional<TLand> land = TLand::AusKuerzel(cb->Key())) {
                Code = static_cast<std::uint8_t>(land->Nr());
                return true;
            }
        }
    }
}

Tam_EingabeKeyComboBox *am_EingabeKeyComboBox()
{
    return &SingleInstance<Tam_EingabeKeyComboBox>::get();
}
