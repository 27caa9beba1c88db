/*
 * Builds one tab per group of free fields, each filled with line edits by Seite. The object name
 * given to each edit ties it to its global parameter, so nothing is loaded or saved here.
 */
#include "am_Mithis_Bez_FF.h"

#include "SingleInstances.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

void Seite(QTabWidget *Pc, const QString &Caption, const QString &Praefix, int Von, int Bis)
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // The object name carries i itself, while the label counts from 1: with Von 2 and Bis 5 the
    // names end in 02 to 05 and the labels read 01 to 04.
    for (int i = Von; i <= Bis; ++i) {
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("ED_") + Praefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        form->addRow(QStringLiteral("Freies Feld %1").arg(i - Von + 1, 2, 10, QLatin1Char('0')), edit);
    }
    Pc->addTab(page, Caption);
}

}  // namespace

Tam_Mithis_Bez_FF::Tam_Mithis_Bez_FF(QWidget *parent) : Td_ParGlobal(parent)
{
    setObjectName(QStringLiteral("am_Mithis_Bez_FF"));
    setWindowTitle(QStringLiteral(
        "Bezeichnung Freie Felder der Mitarbeiterhistorie, Fortbildung, Einsatzbereich, päd. Schwerpunkte "));
    Seite(pc, QStringLiteral("FF Mitarbeiterhistorie"), QStringLiteral("MITHIS_BEZ_FF_"), 1, 10);
    Seite(pc, QStringLiteral("FF Fortbildung"), QStringLiteral("MITHISX_FORTBILDUNG_"), 2, 5);
    Seite(pc, QStringLiteral("FF Einsatzbereich"), QStringLiteral("MITHISX_EINSATZBEREICH_"), 2, 5);
    Seite(pc, QStringLiteral("FF päd. Schwerpunkt"), QStringLiteral("MITHISX_SCHWERPUNKT_"), 2, 5);
}

Tam_Mithis_Bez_FF &am_Mithis_Bez_FF()
{
    return SingleInstance<Tam_Mithis_Bez_FF>::get();
}
