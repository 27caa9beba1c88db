#include "am_MitPlanerUrlaub.h"

#include "SingleInstances.h"
#include "jqnEdit.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

TjqnEdit *Feld(QVBoxLayout *Layout, const char *Name, const QString &Titel)
{
    auto *box = new QGroupBox(Titel);
    auto *edit = new TjqnEdit(box);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetDataType(jqndtInteger);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(edit);
    Layout->addWidget(box);
    return edit;
}

int Wert(const TjqnEdit *Edit)
{
    return Edit->text().trimmed().isEmpty() ? 0 : Edit->GetAsInteger();
}

}  // namespace

Tam_MitPlanerUrlaub::Tam_MitPlanerUrlaub(QWidget *parent) : Td_FormF2(parent)
{
    setWindowTitle(QStringLiteral("Mitarbeiterurlaub"));
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    ed_Neu = Feld(layout, "ed_Neu", QStringLiteral("Urlaub für dieses Jahr"));
    ed_Alt = Feld(layout, "ed_Alt", QStringLiteral("Alter Urlaub vom letzten Jahr"));
    ed_Zeitkonto = Feld(layout, "ed_Zeitkonto", QStringLiteral("Zeitkonto für dieses Jahr"));
    layout->addStretch();
    InsertClient(client);
}

bool Tam_MitPlanerUrlaub::Execute(const QString &Text, int &Neu, int &Alt, int &Zeitkonto)
{
    setWindowTitle(QStringLiteral("Urlaub für ") + Text);
    ed_Neu->SetAsInteger(Neu);
    ed_Alt->SetAsInteger(Alt);
    ed_Zeitkonto->SetAsInteger(Zeitkonto);
    ed_Neu->setFocus();
    if (ShowModal() != 1)
        return false;
    Werte(Neu, Alt, Zeitkonto);
    return true;
}

void Tam_MitPlanerUrlaub::Werte(int &Neu, int &Alt, int &Zeitkonto) const
{
    Neu = Wert(ed_Neu);
    Alt = Wert(ed_Alt);
    Zeitkonto = Wert(ed_Zeitkonto);
}

Tam_MitPlanerUrlaub &am_MitPlanerUrlaub()
{
    return SingleInstance<Tam_MitPlanerUrlaub>::get();
}
