#pragma once

#include "dm_Demo.h"

#include <QHash>

// A Saxon sample town: its municipality, district, fee location and the period of its fee
// table with the 22 fee kinds by their code ("U4,5" .. "KG1A9").
struct TOrtInSN {
    QString Ort;
    QString PLZ;
    int GemeindeId = 0;
    int LandkreisId = 0;
    int OrtId = 0;
    int BeiOrtId = 0;
    QHash<QString, int> Beitraege;

    // The fee kind of that code; 0 when the town has none.
    int Beitrag(const QString &Art) const { return Beitraege.value(Art); }
};

// The sample sets of Saxony (set ids 29 to 36): a place-planning exchange, contracts that start
// and end in mid-month, an annual application, the facilities of a federation with their
// central office and meal money for children in need. Writes in the caller's transaction like
// every sample module.
class TdmDemoSN : public TdmDemo {
public:
    explicit TdmDemoSN(FbTransaction &Transaction);

    // By set id 29 .. 36; false for any other id.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // The two district addresses (kind "C").
    void _Landkreise();
    // The town with its municipality in district LandkreisId (MitGemeinde only), its fee
    // location and a period from 2000 to 2020 with the 22 Saxon fee kinds.
    void _NeuerOrt(const QString &Ort, const QString &PLZ, TOrtInSN &Rec, bool MitGemeinde, int LandkreisId);
    // One fee kind with one band for every income. Ungekuerzt 0 is twice the fee, JaBeitrag 0
    // three quarters of it; the reduction is split into the shares of state, district and
    // municipality.
    int _NeueSNBeitragsart(int OrtId, int BeiOrtId, const QString &Betreuung, const QString &Art, const QString &Bez,
                           Currency Beitrag, double Personal, double Stunden, int Gruppe, Currency ZatIntegr,
                           Currency Ungekuerzt, Currency JaBeitrag);
    // The facility of the town; MitKindern adds its variables, groups, five staff members and
    // the households with their children, whose meal money comes from attendance
    // (MitAnwesenheit) or from monthly entries.
    void _NeueSNKita(int KitaId, const QString &Name, const TOrtInSN &Ort, int TraegerId, bool MitKindern,
                     bool MitAnwesenheit);
    // A household of the facility being built: with a fee kind one kindergarten child, without
    // three children (integrated ones with disabilities when the household id leaves 1 when
    // divided by 3). FamSt 0 leaves the family status as it is.
    void _SNFamilie(const QString &Name, int BeitragId, bool Eb1Beruf, bool Eb2Beruf, int FamStEb1, int FamStEb2);
    // A child of the household with its contract, supplementary contract, disability, group and
    // meal money; its id.
    int _SNKind(const QString &Betreuung, int EltId, int AdrVonId, const QString &Name, int BeitragId,
                int BehinderungId, int KalStaId, int GruppeId);
    // Two further households of facility KitaId: one with a further supplementary contract,
    // one with bank charges on its debit list.
    void _WeitereVertraege(int KitaId, const TOrtInSN &Ort);

    // The sets.
    bool _Wabenplan();
    bool _HalberMonat();
    bool _Jahresantrag();
    bool _Verbund(int SetId);
    bool _EssengeldBeduerftig();

    TOrtInSN fOrt1, fOrt2, fOrt3;
    int fLandkreis1 = 0, fLandkreis2 = 0;

private:
    // The set's demo date, _DemoInit for Saxony and the districts.
    int SNAnfang(const QString &DemoDatum);
    // The household of a customer number: a kindergarten child who changes to a 6/9-hour
    // contract on 1 February with a supplementary contract for the difference.
    void SNKundenFamilie();
    void SNMitarbeiter();

    // The facility being built by _NeueSNKita.
    int fKita = 0;
    const TOrtInSN *fOrt = nullptr;
    bool fMitAnwesenheit = false;
    int fGruppe[3] = {};
    int fBehinderungB = 0, fBehinderungK = 0;
    int fKalStaA = 0, fKalStaM = 0;
};
