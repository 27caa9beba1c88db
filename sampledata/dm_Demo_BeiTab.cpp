// Fee-table rows whose unreduced fee follows from the care kind.

#include "dm_Demo.h"

// Adds a fee-table row whose unreduced fee is looked up by care kind, in upper or lower case: U
// 400.00, K 300.00, H 200.00, any other kind zero. The shares are set afterwards, since
// _SetBeitabAnteile needs the id of the new row.
int TdmDemo::_InsBeiTabBetreuung(int BeiOrtId, int BeitragId, Currency EkVon, Currency EkBis, Currency Beitrag,
                                 double Faktor, const QString &CalcModus, Currency FixBetrag, const QString &MonBeiFrei,
                                 const QString &Betreuung)
{
    const QString betreuung = Betreuung.toUpper();
    const Currency ungekuerzt = betreuung == u"U"   ? Currency::fromCents(40000)
                                : betreuung == u"K" ? Currency::fromCents(30000)
                                : betreuung == u"H" ? Currency::fromCents(20000)
                                                    : Currency();
    const int id = _InsBeiTab(BeiOrtId, BeitragId, EkVon, EkBis, Beitrag, Faktor, CalcModus, FixBetrag, MonBeiFrei,
                              ungekuerzt);
    _SetBeitabAnteile(id);
    return id;
}
