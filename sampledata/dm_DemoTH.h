#pragma once

#include "dm_Demo.h"

// The sample sets of Thuringia (set ids 42 to 47): towns with fee places, one or three
// facilities with groups and staff, families with children and contracts; every set hands
// its debits to the finance system MPS-BTSN. Writes in the caller's transaction like every
// sample module.
class TdmDemoTH : public TdmDemo {
public:
    explicit TdmDemoTH(FbTransaction &Transaction);

    // By set id 42..47; false for any other id.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // One fee place: its code-list entry (list 9), its fee-table period, the town's
    // municipality, the fee kinds for crèche, kindergarten and after-school care and the
    // place's two-digit number "01".."04".
    struct TOrtInTH {
        int Ort = 0;
        int BeiOrt = 0;
        int Gemeinde = 0;
        int BeitragU = 0, BeitragK = 0, BeitragH = 0;
        QString Nr;
        QString Name, PLZ;
    };
    // One facility with its three groups.
    struct TKitaInTH {
        int Id = 0;
        QString Name;
        int Gruppe[3] = {};
    };

    // The first steps of every set: no demo date, the state's master data, the MPS-BTSN
    // parameters, the code lists, four districts and four towns.
    void _THAnfang();
    // The fee place of town Nr (1..4); town 4 has the income-dependent fee table.
    TOrtInTH _THBeitragsort(int Nr);
    // The facility with groups, values, staff, inventory and children. Its children come from
    // its own place, and from Andere1 and Andere2.
    TKitaInTH _THKita(int Id, const QString &Name, const TOrtInTH &Ort, const TOrtInTH &Andere1,
                      const TOrtInTH &Andere2, int Traeger);
    // Five staff members with posts, facility roles and group leads; staff 1 and 5 get a
    // personal account and meal money by the staff meal-money mode.
    void _THPersonal(const TKitaInTH &Kita);
    // A household of both guardians with a crèche, a kindergarten and an after-school child
    // in the facility's groups 1..3. KStart / KEnde, when set, replace the kindergarten
    // child's start or end.
    void _THFamilie3(const TKitaInTH &Kita, const TOrtInTH &KitaOrt, const TOrtInTH &Herkunft, bool Auswaertig,
                     TDateTime KStart = TDateTime(), TDateTime KEnde = TDateTime());
    // A child registered for the start of the current day-care year, about two years old.
    void _THAnmeldung(const TKitaInTH &Kita, const TOrtInTH &Herkunft);
    // The households "EK_1130", "EK_1400" and "EK_1500", each with a kindergarten child on
    // fee kind "GT-1" and an open income period of that amount.
    void _THEinkommensfamilien(const TKitaInTH &Kita, const TOrtInTH &Ort);

    // Children's meal-money modes (dated parameter kind 1) and the staff's (kind 2).
    static constexpr int THEssengeldAnwesenheitMitBV = 2, THEssengeldEingabeMitBV = 3;
    static constexpr int THMitEssengeldEingabe = 4, THMitEssengeldAnwesenheit = 5;

    // The set being made, its districts, carriers and fee places.
    int fSatz = 0;
    bool fMitBescheiden = false;
    int fLandkreis[4] = {};
    int fTraeger[3] = {};
    TOrtInTH fOrte[4];

private:
    // The child of a household with its contract, leaving entry, attendance, meal money,
    // group and personal accounts; its id.
    int THKind(int EltId, int Eb1, const QString &Name, const TDemoGebVonBis &Daten, int BeitragId,
               const TKitaInTH &Kita, int Gruppe, int Gemeinde, bool Auswaertig);
    // "KK1"/"KK2" (children) + id with seven digits; "KK" (guardians) + id with eight.
    void THKindKonten(int KindId);
    void THElternKonten(int Eb1, int Eb2);
    // The staff meal-money mode stored for the working date (0 for none).
    int THMitarbeiterEssengeldModus();
};
