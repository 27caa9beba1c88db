/*
 * Asks for the three holiday numbers of a year in a modal dialog and hands them back to the
 * caller. It neither reads nor writes the database; storing the numbers is left to the caller.
 */
#include "am_MitPlanerUrlaub.h"

#include "FormKit.h"
#include "SingleInstances.h"
#include "jqnEdit.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// Blank text counts as 0 and never reaches the number conversion.
int Wert(const TjqnEdit *Edit)
{
    return Edit->text().trimmed().isEmpty() ? 0 : Edit->GetAsInteger();
}

}  // namespace

Tam_MitPlanerUrlaub::Tam_MitPlanerUrlaub(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_MitPlanerUrlaub"));
    setWindowTitle(QStringLiteral("Mitarbeiterurlaub"));
    auto *client = new QWidget;
    auto *layout = new QVBoxLayout(client);
    ed_Neu = FormKit::Feld(layout, "ed_Neu", QStringLiteral("Urlaub für dieses Jahr"), jqndtInteger);
    ed_Alt = FormKit::Feld(layout, "ed_Alt", QStringLiteral("Alter Urlaub vom letzten Jahr"), jqndtInteger);
    ed_Zeitkonto = FormKit::Feld(layout, "ed_Zeitkonto", QStringLiteral("Zeitkonto für dieses Jahr"), jqndtInteger);
    layout->addStretch();
    InsertClient(client);
}

// The three references are input and output: they fill the edits and are overwritten only when the
// result is 1. After a cancel the caller still has its old numbers, so 30, 5 and 0 stay as they
// were whatever was typed.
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
