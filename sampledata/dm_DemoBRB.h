#pragma once

#include "dm_Demo.h"

#include <span>
#include <utility>

// The sample sets of Brandenburg (set ids 1 to 7) and the single-facility and central-office
// sample of every federal state without sets of its own (ids 72 and 73). Those two are built
// like set 1 but carry the state they were made for: its code, holidays and rules. Writes in
// the caller's transaction like every sample module.
class TdmDemoBRB : public TdmDemo {
public:
    explicit TdmDemoBRB(FbTransaction &Transaction);

    // By set id 1..7; any other id of kind 1 or 2 is the generic sample (_BRBStandard); false
    // for any other kind.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // Three districts (kind "C") and one municipality (kind "G") in each.
    void _BRBKreise();
    // The standard Brandenburg facility Nr of carrier Traeger: its own fee location with
    // twelve fee kinds, staff, a primary school, four groups and five households of 29
    // children with supports, disabilities and classes.
    bool _BRBKita(int Nr, int Traeger);
    // Six staff members of the facility with posts, roles and monthly meal money up to the
    // working date.
    void _BRBPersonal(int Kita);
    // A household of facility Nr with three children of the fee kinds U, K and H (ids) in the
    // facility's groups G01..G03 (made by BRBGruppenAnlegen); the oldest child attends a
    // class of the primary school of facility 103.
    void _BRBEltern3(int Nr, bool Auswaertig, int Gemeinde, int BeitragU, int BeitragK, int BeitragH);

    // The sets.
    bool _BRBStandard();
    bool _BRBDatev();
    bool _BRBZentrale();
    // Two facilities of a town, finance system Fibu (set 3 "INFOMA_9200", set 2 "Agenda").
    bool _BRBInfoma(const QString &Fibu = QStringLiteral("INFOMA_9200"));
    bool _BRBAgenda();
    bool _BRBFaktoren();
    bool _BRBEinkommen();

    int fLandkreis1 = 0, fLandkreis2 = 0, fLandkreis3 = 0;
    int fGemeinde1 = 0, fGemeinde2 = 0, fGemeinde3 = 0;

private:
    // The set's demo date, _DemoInit with the set's state and the districts.
    int BRBAnfang(const QString &DemoDatum);
    // Code lists 17 (disabilities) and 59 (support daily rates), kept in the fields below.
    void BRBCodelisten();
    // Groups G01, G02, G03 of the facility, kept in fGruppe.
    void BRBGruppenAnlegen(int Kita);
    // One of the two large households of nine children: fee kinds in the order U, U, U, K, K,
    // K, H, H, H; children's groups fGruppe; the three after-school children in classes of
    // the facility's school. Mit2500 adds the guardians' file numbers, an income of 2500.00
    // and a second contract from 15.09.
    void BRBGrossfamilie(int Kita, bool Auswaertig, int Gemeinde, const int (&Beitraege)[9], bool Mit2500);
    // The facility's primary school; its classes are kept in fKlassen.
    void BRBGrundschule(int Kita);
    // The guardians' file numbers: their ids as four digits.
    void BRBEBAktenzeichen(int Eb1, int Eb2);
    void BRBKitaWerte(int Kita, std::span<const std::pair<int, const char *>> Werte);

    int fLand = 4;
    int fBehinderungB = 0, fBehinderungK = 0;
    int fFoerderung[6] = {};  // A..F
    int fGruppe[3] = {};      // G01..G03 of the facility being built
    int fKlassen[8] = {};     // classes 1a..4a, 1b..4b of the last primary school made
};
