/*
 * Lets the user pick a value and a start date and stores both on OK. EditWert and NeuerWert fill
 * the pick list for the kind through Fuellen, then Ausfuehren shows the dialog, and CloseQuery
 * holds it open while the date is missing. One shared instance serves all calls, so its controls
 * keep their contents from one call to the next.
 */
#include "dParGlobal_EingabeIntWert.h"

#include "ParameterDienst.h"
#include "SingleInstances.h"
#include "jqnCombo.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_const_listen.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

QGroupBox *NewGroup(QWidget *parent, const char *name, const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(box);
    // The content is made without a parent; from here on the box owns it and deletes it.
    content->setParent(box);
    layout->addWidget(content);
    return box;
}

}  // namespace

Td_ParHis_EingabeIntWert::Td_ParHis_EingabeIntWert()
{
    setObjectName(QStringLiteral("d_ParHis_EingabeIntWert"));
    setWindowTitle(QStringLiteral("ParHis Eingabe"));
    resize(396, 186);
    cb_IntWert = new TvzkKeyComboBox();
    cb_IntWert->setObjectName(QStringLiteral("cb_IntWert"));
    gb_IntWert = NewGroup(this, "gb_IntWert", QString(), cb_IntWert);
    ed_Von = new TDateEdit();
    ed_Von->setObjectName(QStringLiteral("ed_Von"));
    gb_Von = NewGroup(this, "gb_Von", QStringLiteral("Der Parameter gilt ab"), ed_Von);
    InsertClient(gb_IntWert, 0);
    InsertClient(gb_Von, 0);
}

Td_ParHis_EingabeIntWert::~Td_ParHis_EingabeIntWert() = default;

void Td_ParHis_EingabeIntWert::Fuellen(int Art)
{
    // Ausfuehren stores under this kind, so it must be set before the dialog is shown. The
    // parameter hides the member.
    this->Art = Art;
    if (Art == 1)
        cb_IntWert->Fill(FillEssengeldKinderComboBox());
    else if (Art == 2)
        cb_IntWert->Fill(FillEssengeldMitarbeiterComboBox());
    else
        RaiseNotAssigned();
}

int Td_ParHis_EingabeIntWert::EditWert(int Art, TDateTime Von, int Wert)
{
    Fuellen(Art);
    // The key is set after Fuellen, because the list must already hold the entries of this kind.
    cb_IntWert->SetKeyAsInteger(Wert);
    ed_Von->SetDate(Von);
    return Ausfuehren();
}

int Td_ParHis_EingabeIntWert::NeuerWert(int Art)
{
    Fuellen(Art);
    // ed_Von is not touched, so it still shows the date of the previous call.
    return Ausfuehren();
}

int Td_ParHis_EingabeIntWert::Ausfuehren()
{
    // A cancel returns 0, which HistorieNeuLaden in dParGlobal.cpp takes as nothing to reload.
    if (ShowModal() != mrOk)
        return 0;
    return ParameterDienst::SpeichereHistorie(Art, ed_Von->GetDate(), cb_IntWert->KeyAsInteger());
}

bool Td_ParHis_EingabeIntWert::CloseQuery()
{
    // Only a value to be stored needs its date; a cancel closes as it is.
    if (ModalResult() == mrOk && CheckDateEditRequired(gb_Von->title(), ed_Von))
        return false;
    return Td_FormF2::CloseQuery();
}

Td_ParHis_EingabeIntWert &d_ParHis_EingabeIntWert()
{
    return SingleInstance<Td_ParHis_EingabeIntWert>::get();
}
