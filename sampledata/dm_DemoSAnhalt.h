#pragma once

#include "dm_Demo.h"

// The sample set of Saxony-Anhalt (set id 27): the sibling rule, by which a contract's fee is
// capped at 60 % of the fee of another fee kind (SANHALT_60VON) or the contract is free (-1),
// shown on households of two and three children over one calendar year. Writes in the caller's
// transaction like every sample module.
class TdmDemoSAnhalt : public TdmDemo {
public:
    explicit TdmDemoSAnhalt(FbTransaction &Transaction);

    // Set id 27; false for any other id.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    bool _SAnhaltBeitragsberechnung();
    // The fee location's one period from 48 months before to 120 months after the start of the
    // working year with the seven fee kinds, each of one row; kept in the fields below.
    void _SAnhaltBeitraege(int Ort);

    int fBeitragU07 = 0, fBeitragU09 = 0;
    int fBeitragK07 = 0, fBeitragK09 = 0, fBeitragK45 = 0;
    int fBeitragH05 = 0, fBeitragH07 = 0;
    int fKreisSA = 0;
    int fStadtSA = 0;

private:
    // Households A and B: one child per care kind of the list, each with a contract from the
    // first day of the current month to its end of care; the twin takes the dates of the child
    // before it.
    void SAnhaltGeschwister(int KitaId);
    // The two households of fixed birth dates whose contracts run over the calendar year.
    void SAnhaltBeispiele(int KitaId);
    // A contract of status "B" with its sibling rule.
    void SAnhaltVertrag(int EltId, int KindId, int BeitragId, int KitaId, TDateTime Von, TDateTime Bis, int Regel60);
};
