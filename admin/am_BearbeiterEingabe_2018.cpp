/*
 * Builds the user dialog and saves through the address frame it contains. Neu, Kopie and
 * Bearbeiten each fill that frame, call Zeigen for what is not bound to its row and then run the
 * dialog. On saving, Speichern passes one TSchreibAktion through the base form, the address frame
 * and the carrier restriction; DoAfterSave reloads the shared lists afterwards. The settings page
 * edits the same row buffer as the address frame, Adresse->dt.
 */
#include "am_BearbeiterEingabe_2018.h"

#include "AdressRahmen.h"
#include "BearbeiterDienst.h"
#include "ControlAlign.h"
#include "FbFieldLink.h"
#include "FormKit.h"
#include "SingleInstances.h"
#include "SpaltenLayout.h"
#include "SchreibAktion.h"
#include "dm_Fast.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QFrame *NeuesPanel(QWidget *Parent, const char *Name)
{
    auto *panel = new QFrame(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    // The constructor below casts this layout back to QVBoxLayout to add the stretch, so its type
    // must not change without those casts.
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    return panel;
}

}  // namespace

Tfr_BearbeiterEigenschaften_2018::Tfr_BearbeiterEigenschaften_2018(QWidget *Page, FbRowBuffer &DataSet)
    : TjqnFrame(Page)
{
    setObjectName(QStringLiteral("fr_BearbeiterEigenschaften_2018"));
    auto *layout = new SpaltenLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pa_03 = NeuesPanel(this, "pa_03");
    pa_04 = NeuesPanel(this, "pa_04");
    layout->addWidget(pa_03, 1);
    layout->addWidget(pa_04, 1);

    cb_MITAKTIV = new QCheckBox(QStringLiteral("Bearbeiter ist aktiv"), pa_03);
    cb_MITAKTIV->setObjectName(QStringLiteral("cb_MITAKTIV"));
    pa_03->layout()->addWidget(cb_MITAKTIV);
    new FbFieldLink(DataSet, QStringLiteral("MITAKTIV"), cb_MITAKTIV, cb_MITAKTIV);

    cb_Traeger = new TvzkKeyComboBox(pa_03);
    cb_Traeger->setObjectName(QStringLiteral("cb_Traeger"));
    cb_Traeger->Fill(dmFast().FillTraegerFilterCombo(true));
    FormKit::Gruppe(pa_03->layout(), nullptr, QStringLiteral("Bearbeiter darf nur Kitas dieses Trägers bearbeiten"),
                    {cb_Traeger});
    static_cast<QVBoxLayout *>(pa_03->layout())->addStretch(1);

    cb_Kita = new TvzkDBKeyComboBox(pa_04);
    cb_Kita->setObjectName(QStringLiteral("cb_Kita"));
    TvzkKeyList kitas;
    // Key 0 stands for no restriction, so a user whose KITA_ID is 0 shows this entry and not an
    // empty box.
    kitas.AddInt(0, QStringLiteral("[Alle Einrichtungen]"));
    dmFast().AddKitas(kitas, -1);
    cb_Kita->Fill(kitas);
    cb_Kita->SetDataField(QStringLiteral("KITA_ID"));
    cb_Kita->SetDataSource(&DataSet);
    cb_Kita->SetUserEnabled(false);
    FormKit::Gruppe(pa_04->layout(), nullptr, QStringLiteral("Bearbeiter darf nur diese Kita bearbeiten"), {cb_Kita});

    cb_ROLLE_ID = new TvzkDBKeyComboBox(pa_04);
    cb_ROLLE_ID->setObjectName(QStringLiteral("cb_ROLLE_ID"));
    cb_ROLLE_ID->Fill(dmFast().FillRolleCombo());
    cb_ROLLE_ID->SetDataField(QStringLiteral("ROLLE_ID"));
    cb_ROLLE_ID->SetDataSource(&DataSet);
    cb_ROLLE_ID->SetUserEnabled(false);
    FormKit::Gruppe(pa_04->layout(), nullptr, QStringLiteral("Bearbeiter gehört zu dieser Benutzergruppe"),
                    {cb_ROLLE_ID});
    static_cast<QVBoxLayout *>(pa_04->layout())->addStretch(1);
}

Tam_BearbeiterEingabe_2018::Tam_BearbeiterEingabe_2018(QWidget *parent) : Td_FormFIBMT(parent)
{
    setObjectName(QStringLiteral("am_BearbeiterEingabe_2018"));
    resize(TAdressRahmen::DialogGroesse(*this));
    pa_Adr = new QFrame(this);
    pa_Adr->setObjectName(QStringLiteral("pa_Adr"));
    InsertClient(pa_Adr);
    // The frame has to exist first: it supplies both the page and the row buffer that the settings
    // frame is built on.
    Adresse = TAdressRahmen::Erzeugen(pa_Adr, this, &trans);
    QWidget *page = Adresse->AddBearbeiterTab();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    Bearbeiter = new Tfr_BearbeiterEigenschaften_2018(page, Adresse->dt);
    layout->addWidget(Bearbeiter);
    Adresse->pc->setCurrentIndex(0);
}

void Tam_BearbeiterEingabe_2018::JqnFormAfterCreate()
{
    Td_FormFIBMT::JqnFormAfterCreate();
    TAdressRahmen::DialogAnSchriftAnpassen(*this);
}

Tam_BearbeiterEingabe_2018::~Tam_BearbeiterEingabe_2018() = default;

void Tam_BearbeiterEingabe_2018::Zeigen()
{
    // The carrier is not a field of the bound row, so it is set by hand after each load. Without
    // this the reused dialog would still show the previous user's carrier, and Speichern would
    // store it for this one.
    Bearbeiter->cb_Traeger->SelectKeyInt(Adresse->GetAdrVInt(61));
    Adresse->pc->setCurrentIndex(0);
}

int Tam_BearbeiterEingabe_2018::Neu()
{
    setWindowTitle(QStringLiteral("Neuen Bearbeiter anlegen"));
    // The id is known before anything is saved, so it is passed on only when the dialog ends with
    // mrOk.
    const int id = Adresse->NeueAdresse(QStringLiteral("B"));
    Zeigen();
    return ShowModal() == mrOk ? id : 0;
}

int Tam_BearbeiterEingabe_2018::Kopie(int BearbeiterId)
{
    setWindowTitle(QStringLiteral("Bearbeiter kopieren ..."));
    const int id = Adresse->KopiereAdresse(BearbeiterId);
    // With id 0 there is no copy to show. The dialog, whose save or cancel would otherwise end the
    // transaction, is not opened, so it is rolled back here.
    if (id == 0) {
        EndTransaction(TARollback);
        return 0;
    }
    Zeigen();
    return ShowModal() == mrOk ? id : 0;
}

bool Tam_BearbeiterEingabe_2018::Bearbeiten(int BearbeiterId, const QString &Kurz)
{
    setWindowTitle(QStringLiteral("Bearbeiter ") + Kurz + QStringLiteral(" bearbeiten"));
    Adresse->LoadAdresse(BearbeiterId);
    Zeigen();
    return ShowModal() == mrOk;
}

bool Tam_BearbeiterEingabe_2018::Pruefen()
{
    return Adresse->Pruefen();
}

void Tam_BearbeiterEingabe_2018::Speichern(TSchreibAktion &Aktion)
{
    Td_FormFIBMT::Speichern(Aktion);
    Adresse->Speichern(Aktion);
    // Comes after the address frame has written its part, because a new user's row is inserted
    // there and the restriction refers to it by AdrID.
    BearbeiterDienst::SpeichereTraeger(Aktion, Adresse->AdrID, Bearbeiter->cb_Traeger->KeyAsInteger());
}

void Tam_BearbeiterEingabe_2018::DoAfterSave()
{
    Td_FormFIBMT::DoAfterSave();
    // After the commit, so that the pick lists see the saved user.
    dmFast().LoadAll();
}

void Tam_BearbeiterEingabe_2018::CancelData()
{
    Td_FormFIBMT::CancelData();
    // The frame is told as well, since it holds the edited row and not this form.
    Adresse->Abbrechen();
}

Tam_BearbeiterEingabe_2018 &am_BearbeiterEingabe_2018()
{
    return SingleInstance<Tam_BearbeiterEingabe_2018>::get();
}
