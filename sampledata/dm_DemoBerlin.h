#pragma once

#include "dm_Demo.h"

// The sample set of Berlin (set id 0): a central office of two facilities, east and west, on the
// Berlin fee place with place costs, whose fees go to the finance system AllForOne. After the
// common run its second step adds what a database in use holds: AllForOne runs, a withdrawn
// registration, a deregistration, Berlin passes and children with another language. Writes in
// the caller's transaction like every sample module.
class TdmDemoBerlin : public TdmDemo {
public:
    explicit TdmDemoBerlin(FbTransaction &Transaction);

    // Set id 0 only; false for any other id, without writing.
    bool Erzeugen(const TDemodaten_Record &Set) override;
    bool Nachbereiten(const TDemodaten_Record &Set) override;

    // The generator and the second step; both answer 1.
    int _BerlinDemo();
    int _BerlinDemoNachlauf();
    // Settings, fee place with its two fee-table periods, carrier, districts and facilities.
    void _BerlinEinrichtungen();
    // One fee-table period of the Berlin fee place with its place costs and the fee kinds GT and H.
    void _NeuerBerlinerBeitragsort(TDateTime Von, TDateTime Bis);
    // One fee kind with Berlin statistics groups and one fee row in the last period; its id.
    int _NeueBerlinerBeitragsart(const QString &Betreuung, const QString &Art, int StaBerlinP, int StaBerlin,
                                 Currency FixBetrag, Currency Beitrag, const QString &Bez);
    // Registered 33 months after the birth for the first day of the month three years after it.
    void _SetBerlinerAnmeldung(int KindId, int KitaId, int BeitragId, TDateTime Geb);
    // A registered child without contract; its id.
    int _NeuesBerlinerAnmeldekind(const QString &Betreuung, int District, int BeitragId, int KitaId);
    // A child with a contract "B" from Von1 and, when Von2 is set, a change "U" from Von2, each
    // with its voucher number; a blank Name takes a picked surname. Its id.
    int _NeuesBerlinerVertragskind(const QString &Betreuung, int District, const QString &Name, TDateTime Von2,
                                   TDateTime Von1, int BeitragId, int KitaId);
    // Two children of one household born on the same day with the same contracts; the second's id.
    int _NeueBerlinerGeschwister(const QString &Betreuung, int District, bool MitBrennpunkt, TDateTime Von2,
                                 TDateTime Von1, int BeitragId, int KitaId);
    // A child with a contract from Von and a supplementary meal contract of the price PreisId
    // for the current day-care year; its id.
    int _NeuesBerlinerVPKind(const QString &Betreuung, int District, int PreisId, const QString &Name, TDateTime Von,
                             int BeitragId, int KitaId);
    // 40 % (truncated) of the children active on Datum in the facility speak Russian, the others
    // the standard language, in the order the database lists them.
    void _BerlinerSprachen(int KitaId, TDateTime Datum);

    int fBehinderungBSHG = 0, fBehinderungKJHG = 0;
    int fKita1 = 0, fKita2 = 0;
    int fBeitragsort = 0;
    int fBeiOrt = 0;
    int fTraeger = 0;
    int fDistrictA = 0, fDistrictB = 0;
    int fBeitragGT = 0, fBeitragH = 0;
    int fRuecknahmeKind = 0, fAbmeldeKind = 0, fPassKind1 = 0, fPassKind2 = 0;

private:
    // A child of the sample with its household.
    struct TBerlinKind {
        int Kind = 0, Elt = 0, Eb1 = 0;
        QString Name;
        TDateTime Geb;
    };
    // The steps every child shares: a household in the district (a picked surname for a blank
    // Name), file numbers, the child born for its care kind and its registration.
    TBerlinKind BerlinKind(const QString &Betreuung, int District, const QString &Name, int BeitragId, int KitaId);
    // A child of the household of Erstes born on the same day, with file number and registration.
    int BerlinGeschwisterKind(const TBerlinKind &Erstes, int BeitragId, int KitaId);
    // The contracts of the child: "B" from Von1, "U" from Von2 when set, each with its voucher.
    void BerlinVertraege(int Elt, int KindId, TDateTime Von2, TDateTime Von1, int BeitragId, int KitaId);
    int BerlinVertrag(int Elt, int KindId, const QString &Status, TDateTime Von, int BeitragId, int KitaId);
    // The AllForOne runs of both facilities for the month of Datum.
    void BerlinAllForOne(TDateTime Datum);
};
