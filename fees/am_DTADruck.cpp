/*
 * Prints the protocol of one run by handing it to the export module of its finance system. Execute
 * calls Vorbereiten, which either looks up the code of a given run or fills the list of stored
 * runs; LaufWaehlen, called directly or through the list's OnChange, then keeps run and code in
 * FDtaID and FCode. CanPrint, DoBeforePrint and DoPrint work from these two fields, so a run has
 * to be chosen before printing. DoPrint picks the module by code and prints a line of its own when
 * the module reports nothing printed.
 */
#include "am_DTADruck.h"

#include "EventGuard.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "ReportTools.h"
#include "SingleInstances.h"
#include "dm_AgendaLauf.h"
#include "dm_AllForOneLauf.h"
#include "dm_BSALauf.h"
#include "dm_CXFiBu.h"
#include "dm_Datenbank.h"
#include "dm_Datevlauf.h"
#include "dm_Diamantlauf.h"
#include "dm_Fast.h"
#include "dm_Finanzlauf.h"
#include "dm_InfomaLauf.h"
#include "dm_LumoCSVlauf.h"
#include "dm_MPS_BTSN.h"
#include "dm_Micoslauf.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormKit;

namespace {

// The finance-system codes of ZBVFIBU the form prints.
enum DTADruckCode {
    // The numbers come in from outside through LaufWaehlen, so they can't be renumbered here
    // alone. A code without an entry, such as 13, ends in the default branch of DoPrint.
    ddMicos = 2, ddInfoma = 3, ddInfoma810 = 4, ddBSA = 5, ddKassenlauf = 6, ddCXFiBu = 7, ddAgenda = 8,
    ddAllForOne = 9, ddDatev = 10, ddInfoma9200 = 11, ddMPS = 12, ddDiamant = 15
};

bool DTADruckQuerformat(int Code)
{
    return Code == ddInfoma || Code == ddInfoma810 || Code == ddAllForOne || Code == ddDatev || Code == ddInfoma9200
        || Code == ddMPS;
}

}  // namespace

Tam_DTADruck &am_DTADruck()
{
    return SingleInstance<Tam_DTADruck>::get();
}

void FreeAm_DTADruck()
{
    SingleInstance<Tam_DTADruck>::release();
}

Tam_DTADruck::Tam_DTADruck(QWidget *parent) : Td_DruckText(parent)
{
    setObjectName(QStringLiteral("am_DTADruck"));
    setWindowTitle(QStringLiteral("Kassenschnittstelle drucken"));
    // Tag 99 marks the controls whose values are kept per user; here only cx_Feldnummern carries
    // it.
    PAR->TagInclusive = 99;
    auto *layout = new QVBoxLayout(pa_Client);
    lb_Lauf = Named(new QLabel(QStringLiteral("&Lauf"), pa_Client), "lb_Lauf");
    cb_Lauf = Named(new TvzkKeyComboBox(pa_Client), "cb_Lauf");
    lb_Lauf->setBuddy(cb_Lauf);
    cb_Lauf->OnChange = [this](QObject *) {
        // The key "12;10" selects run 12 with code 10 (DATEV). An empty key gives 0 for both,
        // because value() and toInt() tolerate missing parts, and CanPrint then refuses.
        const QStringList teile = cb_Lauf->Key().split(u';');
        LaufWaehlen(teile.value(0).toInt(), teile.value(1).toInt());
    };
    cx_Feldnummern = Named(new QCheckBox(QStringLiteral("mit Infoma Feldnummern"), pa_Client), "cx_Feldnummern");
    SetComponentTag(cx_Feldnummern, 99);
    layout->addWidget(lb_Lauf);
    layout->addWidget(cb_Lauf);
    bb_Export = Named(new QPushButton(QStringLiteral("&Exportieren"), pa_Client), "bb_Export");
    connect(bb_Export, &QPushButton::clicked, this, guarded([this](bool) { dmDiamantlauf().Export(FDtaID, true); }));
    layout->addWidget(cx_Feldnummern);
    layout->addWidget(bb_Export);
    layout->addStretch();
}

bool Tam_DTADruck::Execute(int DtaID)
{
    // Has to run before the test below, which counts the entries it has just filled in. For a
    // given run the list is not refilled, so its count says nothing there.
    Vorbereiten(DtaID);
    if (DtaID == 0 && cb_Lauf->Count() == 0) {
        ShowInfoBox(QStringLiteral("Es gibt noch keinen gespeicherten Lauf."));
        return false;
    }
    return Td_DruckText::Execute(windowTitle());
}

void Tam_DTADruck::Vorbereiten(int DtaID)
{
    const bool waehlen = DtaID == 0;
    lb_Lauf->setVisible(waehlen);
    cb_Lauf->setVisible(waehlen);
    // The form is a shared instance, so the run of an earlier call is dropped first. If the list
    // stays empty, no old run can be printed by mistake.
    FDtaID = 0;
    FCode = 0;
    if (waehlen) {
        cb_Lauf->Clear();
        for (const TGespeicherterLauf &lauf : GespeicherteLaeufe()) {
            cb_Lauf->AddKey(QString::number(lauf.ID) + u';' + QString::number(lauf.Finanzwesen),
                            QString::number(lauf.ID) + QStringLiteral("  ") + GermanFormat::formatDate(lauf.Datum)
                                + QStringLiteral("  ") + lauf.Bez);
        }
        cb_Lauf->SelectFirst();
    } else {
        // The caller passes only the id, so the code is read here in a short read-only
        // transaction. In the other branch each list key already carries its code.
        FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly);
        FbQuery query(lesen);
        LaufWaehlen(DtaID, LaufFinanzwesen(query, DtaID));
        CommitIfActive(lesen);
    }
}

void Tam_DTADruck::LaufWaehlen(int DtaID, int Code)
{
    FDtaID = DtaID;
    FCode = Code;
    cx_Feldnummern->setVisible(Code == ddInfoma || Code == ddInfoma810);
    bb_Export->setVisible(Code == ddDiamant);
    QString titel = TdmFast::FinanzwesenName(Code);
    if (Code == ddKassenlauf)
        dmLumoCSVlauf().GetCaption(DtaID, titel);
    setWindowTitle(titel.isEmpty() ? QStringLiteral("Kassenschnittstelle drucken") : titel);
    RP.SetOrientation(DTADruckQuerformat(Code) ? ReportOrientation::Landscape : ReportOrientation::Portrait);
}

bool Tam_DTADruck::CanPrint()
{
    return FDtaID != 0;
}

void Tam_DTADruck::DoBeforePrint(ReportWriter &Report)
{
    Td_DruckText::DoBeforePrint(Report);
    // Codes 5 to 8 and 15 match neither test and keep the page setup the base class left.
    if (FCode == ddMicos)
        PageSetupHochformat(Report);
    else if (DTADruckQuerformat(FCode))
        PageSetupQuerformat(Report);
    Report.SetFont(QStringLiteral("Arial"), 10);
}

void Tam_DTADruck::DoPrint(ReportWriter &Report)
{
    Td_DruckText::DoPrint(Report);
    bool gedruckt = false;
    switch (FCode) {
    case ddMicos: {
        // The font is saved so that the 16 point heading does not carry over into the protocol
        // below it.
        const ReportFont schrift = Report.Font();
        Report.SetFont(QStringLiteral("Arial"), 16);
        Report.PrintLn(QStringLiteral("MICOS-Lauf ") + QString::number(FDtaID));
        Report.SetFont(schrift);
        gedruckt = dmMicoslauf().Print(FDtaID, Report);
        break;
    }
    case ddInfoma:
    case ddInfoma810:
    case ddInfoma9200:
        // The box keeps its tick while hidden, so the code is tested as well: an Infoma 9200 run
        // (11) passes false even when the box is ticked.
        gedruckt = dmInfomaLauf().Print(FDtaID, Report, FCode == ddInfoma && cx_Feldnummern->isChecked());
        break;
    case ddBSA:
        gedruckt = dmBSALauf().DruckeProtokoll(FDtaID, Report);
        break;
    case ddKassenlauf:
        gedruckt = dmLumoCSVlauf().Print(FDtaID, Report);
        break;
    case ddCXFiBu:
        gedruckt = dmCXFiBuLauf().Print(FDtaID, Report);
        break;
    case ddAgenda:
        gedruckt = dmAgendaLauf().Print(FDtaID, Report);
        break;
    case ddAllForOne:
        gedruckt = dmAllForOneLauf().Drucken(FDtaID, Report);
        break;
    case ddDatev:
        gedruckt = dmDatevLauf().Print(FDtaID, Report);
        break;
    case ddMPS:
        gedruckt = dmMPS_BTSN().Drucken(FDtaID, Report);
        break;
    case ddDiamant:
        gedruckt = dmDiamantlauf().Print(FDtaID, Report);
        break;
    default:
        Report.PrintLn(QStringLiteral("Das Finanzwesen ist in den globalen Parametern BV nicht zugeordnet."));
        // Leaves early because gedruckt is still false: the closing message would otherwise follow
        // this one.
        return;
    }
    // An export that finds nothing of the run to print says so rather than leaving the page
    // empty (Infoma 8.10 has no protocol at all).
    if (!gedruckt)
        Report.PrintLn(QStringLiteral("Für den Lauf ") + QString::number(FDtaID) + QStringLiteral(" gibt es im Finanzwesen ")
                       + TdmFast::FinanzwesenName(FCode) + QStringLiteral(" nichts zu drucken."));
}
