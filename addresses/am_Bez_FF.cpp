/*
 * Edits ten field captions that are stored as global parameters. ExecuteAdressen sets the texts
 * for addresses and calls Execute, which derives Praefix from a sample key, loads the captions,
 * shows the dialog and writes them back on OK. Loading and saving build the same ten keys from
 * Praefix.
 */
#include "am_Bez_FF.h"

#include "SingleInstances.h"
#include "SchreibAktion.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tam_Bez_FF::Tam_Bez_FF(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_Bez_FF"));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    la_Bez = new QLabel(client);
    la_Bez->setObjectName(QStringLiteral("la_Bez"));
    layout->addWidget(la_Bez);
    auto *grid = new QGridLayout();
    layout->addLayout(grid);
    for (int i = 0; i < 10; ++i) {
        const QString nr = QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'));
        auto *box = new QGroupBox(QStringLiteral("Freies Feld ") + nr, client);
        box->setObjectName(QStringLiteral("gb_FF_") + nr);
        auto *boxLayout = new QVBoxLayout(box);
        ED_BEZ_FF[i] = new QLineEdit(box);
        ED_BEZ_FF[i]->setObjectName(QStringLiteral("ED_BEZ_FF_") + nr);
        boxLayout->addWidget(ED_BEZ_FF[i]);
        // Fills the grid column by column, five boxes each: i = 6 (field 07) lands in row 1,
        // column 1.
        grid->addWidget(box, i % 5, i / 5);
    }
    InsertClient(client);
}

Tam_Bez_FF::~Tam_Bez_FF() = default;

bool Tam_Bez_FF::ExecuteAdressen()
{
    setWindowTitle(QStringLiteral("Bezeichnung Freie Felder für Adressen"));
    la_Bez->setText(QStringLiteral("nur Felder mit einer Bezeichnung werden auf der Adresskarte angezeigt."));
    return Execute(QStringLiteral("ADR_BEZ_FF_01"));
}

bool Tam_Bez_FF::Execute(const QString &Key)
{
    // "ADR_BEZ_FF_01" gives "ADR_BEZ_FF_"; the number in Key itself plays no part, as the loop
    // appends 01 to 10.
    Praefix = Key.left(Key.size() - 2);
    for (int i = 0; i < 10; ++i) {
        QString wert;
        dmOT().GetPar(qu, Praefix + QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')), wert, QString());
        ED_BEZ_FF[i]->setText(wert);
    }
    if (ShowModal() != mrOk) {
        // The captions were read through qu, so a cancel ends that transaction.
        EndTransaction(TARollback);
        return false;
    }
    SaveAction([this](TSchreibAktion &) {
        for (int i = 0; i < 10; ++i)
            dmOT().SetPar(qu, Praefix + QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')), ED_BEZ_FF[i]->text());
    });
    // Runs after the save so that the reload finds the new captions.
    dmFast().LoadAll();
    return true;
}

Tam_Bez_FF &am_Bez_FF()
{
    return SingleInstance<Tam_Bez_FF>::get();
}
