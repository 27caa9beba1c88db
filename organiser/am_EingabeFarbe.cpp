/*
 * Asks for one colour, either in a modal dialog or through the headless interaction's list of
 * names. Both ways leave the choice in the same combo box, and the colour is read back from there.
 * A cancelled question returns early and leaves Farbe unchanged.
 */
#include "am_EingabeFarbe.h"

#include "EingabeHeadless.h"
#include "SingleInstances.h"
#include "TcxColorComboBox.h"
#include "UserInteraction.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

Tam_EingabeFarbe::Tam_EingabeFarbe(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_EingabeFarbe"));
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("pa_Client"));
    ed_Farbe = new TcxColorComboBox(client);
    ed_Farbe->setObjectName(QStringLiteral("ed_Farbe"));
    ed_Farbe->PrepareHtml4List();
    ed_Farbe->setGeometry(12, 24, 300, 22);
    InsertClient(client);
    resize(330, 100);
}

void Tam_EingabeFarbe::resizeEvent(QResizeEvent *e)
{
    Td_FormF2::resizeEvent(e);
    FitWidthToParent(ed_Farbe);
}

bool Tam_EingabeFarbe::Execute(const QString &Caption, int &Farbe)
{
    setWindowTitle(Caption);
    ed_Farbe->SetColorValue(Farbe);
    if (HeadlessInteraction *headless = HeadlessUser()) {
        QStringList items;
        for (int i = 0; i < ed_Farbe->count(); ++i)
            items << ed_Farbe->itemText(i);
        int index = ed_Farbe->currentIndex();
        // An index outside the list, such as -1 for no entry, counts as a cancelled question, so
        // setCurrentIndex below gets a valid position.
        if (!headless->chooseItem(Caption, Caption, items, index) || index < 0 || index >= items.size())
            return false;
        ed_Farbe->setCurrentIndex(index);
    } else if (ShowModal() != mrOk) {
        return false;
    }
    Farbe = ed_Farbe->ColorValue();
    return true;
}

Tam_EingabeFarbe *am_EingabeFarbe()
{
    return &SingleInstance<Tam_EingabeFarbe>::get();
}
