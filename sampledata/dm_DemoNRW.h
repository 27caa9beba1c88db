#pragma once

#include "dm_Demo.h"

#include <span>

class TdmDemoNRW;

// A fixed name of a sample staff member.
struct TNRWName {
    const char *Nam, *Vor;
};

// A child of a family with grandparents: birth date, fee kind, group (0 after-school, 1 Kita,
// 2 crèche), whether it is brought to the HPZ, and its disability (null: none) from 01.08.2006
// to BehinderungBis (null: the end of the current quarter).
struct TNRWFamilienKind {
    const char *Geb;
    int TdmDemoNRW::*Beitrag;
    int Gruppe;
    bool Hpz;
    int TdmDemoNRW::*Behinderung;
    const char *BehinderungBis;
};

// The sample sets of North Rhine-Westphalia (set ids 24 to 26): a facility for the monthly
// KiBiz report, a facility for the state report form and the occupancy list of the remedial day
// centre (HPZ), and a central office with all three facilities. Writes in the caller's
// transaction like every sample module.
class TdmDemoNRW : public TdmDemo {
public:
    explicit TdmDemoNRW(FbTransaction &Transaction);

    // By set id 24..26; false for any other id.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // The common first step: _DemoInit, the finance system, code lists, the fee location with
    // its twelve fee kinds, the carrier and the youth office as payer. Returns true.
    bool _NRWBasis(int Bundesland);
    // The report values of a facility; Kurz is the entry of code list 65 for MB_NRW_600.
    void _NRWKitaWerte(int KitaId, const QString &Kurz);
    // The three report values of a group.
    void _NRWGruppeWerte(int GruppeId, bool Flag, Currency Betrag14010, Currency Betrag14009);
    // A child of household EltId from 01.08.2006 in the facility and group, with monthly meal
    // money up to the working date; HpzKreis (an entry of code list 64, or 0) makes it a child
    // brought to the HPZ.
    int _NRWKind(int EltId, int Eb1, int HpzKreis, int GruppeId, int KitaId, int BeitragId, const QString &GebText,
                 const QString &Name);
    // A household with grandparents and three children (crèche, Kita, after-school care).
    void _NRWEltern(int KitaId, const QString &Name, bool Flag, Currency Einkommen, int GruppeH, int GruppeK,
                    int GruppeU);
    // A household of Russian origin with grandparents and three children.
    void _NRWElternMigration(int KitaId, const QString &Name, Currency Einkommen, int GruppeH, int GruppeK,
                             int GruppeU);
    // A child brought to the HPZ that attends with status StatusId from 01.08.2007 up to the
    // day before BisText and leaves after BisText.
    void _NRWHPZZubringer(int KitaId, const QString &Name, int StatusId, const QString &BisText, int GruppeId);
    // A household with twins of about Alter years in the KiBiz group form Gruppenform.
    void _NRWKiBizEltern(int KitaId, int GruppeId, int Gruppenform, int BeitragId, int Alter);

    // The facilities: the large one (report form and HPZ), the middle one and the KiBiz one.
    void _NRWKitaGross(int KitaId, const QString &Name);
    void _NRWKitaMittel(int KitaId, const QString &Name);
    void _NRWKitaKiBiz(int KitaId, const QString &Name);

    // The sets.
    bool _NRWKiBiz();
    bool _NRWMeldebogen();
    bool _NRWZentrale();

    int fBehinderungBSHG = 0, fBehinderungKJHG = 0;
    // The twelve fee kinds by weekly hours.
    int fBeitragU12 = 0, fBeitragU25 = 0, fBeitragU35 = 0, fBeitragU45 = 0, fBeitragU50 = 0;
    int fBeitragK12 = 0, fBeitragK25 = 0, fBeitragK35 = 0, fBeitragK45 = 0, fBeitragK50 = 0;
    int fBeitragH25 = 0, fBeitragH35 = 0;
    int fZentraeger = 0;  // code list 39 entry "102"
    int fBeitabort = 0;   // the fee location
    int fBeiOrt = 0;      // its fee-table period
    int fTraeger = 0;
    int fJugendamtZahler = 0;

private:
    // The first steps of every set; EssengeldAusEingabe: children's and staff meal money are
    // taken from the entries. Returns the result of _NRWBasis.
    bool NRWAnfang(bool EssengeldAusEingabe);
    // The facility's first steps: its kind, the facility, the central carrier and report values.
    void NRWKitaKopf(int KitaId, const QString &Name);
    // The five staff members with indexes Von to Bis - 1 of every facility, leading the
    // facility's first three groups; Namen holds fixed names, null: picked names.
    void NRWPersonal(int KitaId, std::span<const int> Gruppen, const TNRWName *Namen, int Von, int Bis);
    // MIT1_ID of the group and the staff member's membership from 01.08.2006.
    void NRWGruppenleitung(int MitId, int GruppeId);
    // A disability of the child from 01.08.2006 to the end of the current quarter.
    void NRWBehinderungBisQuartal(int KindId, int BehinderungId);
    // _NRWKind with a birth date that is already in the working year's time.
    int NRWKindAm(int EltId, int Eb1, int HpzKreis, int GruppeId, int KitaId, int BeitragId, TDateTime Geb,
                  const QString &Name);
    // The household of two guardians with its income from 01.01.2006.
    int NRWHaushalt(const QString &Name, Currency Einkommen, int &Eb1, int &Eb2);
    // The children of a family, each linked to both grandparents; Gruppen after-school, Kita,
    // crèche; Russisch: of Russian nationality, origin and language.
    void NRWKinderMitGrosseltern(int KitaId, int EltId, int Eb1, const QString &Name,
                                 std::span<const TNRWFamilienKind> Kinder, int HpzKreis, const int (&Gruppen)[3],
                                 int Oma, int Opa, bool Russisch);
};
