/*
 * Gives the sample-data base five query objects on the caller's one transaction, a date window of
 * 120 months either side of AktJahrAnfang(), and default generator steps.
 */
#include "dm_Demo.h"

#include "vz7_date.h"

#include <QDate>

TdmDemo::TdmDemo(FbTransaction &Transaction)
    : qu(Transaction), qu2(Transaction), qu3(Transaction), dt(Transaction), dt2(Transaction)
{
    const QDate jahrAnfang = AktJahrAnfang().toDate();
    fDatumMin = TDateTime::fromDate(jahrAnfang.addMonths(-120));
    fDatumMax = TDateTime::fromDate(jahrAnfang.addMonths(120));
}

TdmDemo::~TdmDemo() = default;

bool TdmDemo::Erzeugen(const TDemodaten_Record &) { return false; }

bool TdmDemo::Nachbereiten(const TDemodaten_Record &) { return true; }
