#pragma once

#include "dm_Demo.h"

// The named test cases and the additional-data sets. A test case is a small sample cut for
// one function of the fee administration, the payment runs, dunning, the statistics, the duty
// roster or the transfer of children; it starts with the common base step _TestfallBasis (a
// fee location with two fee-table periods and five fee kinds, a carrier, a municipality and a
// district) and writes its households, children, contracts and corrections with literal data.
// The additional-data sets add to the data there is: the two sample cash books (sets 79 and
// 80) and the note tree (set 81). Writes in the caller's transaction like every sample module.
class TdmDemoTestfaelle : public TdmDemo {
public:
    explicit TdmDemoTestfaelle(FbTransaction &Transaction);

    // By set id; false for a set this module does not make.
    bool Erzeugen(const TDemodaten_Record &Set) override;
    // The second step of sets 55, 68 and 78 after the common run's computations; true for
    // every other set. A run of a second step that fails raises.
    bool Nachbereiten(const TDemodaten_Record &Set) override;
    bool LeertKassenbuch(const TDemodaten_Record &Set) const override;

    // The common first step of every case except 48 and 49: _DemoInit, the parameters of the
    // cases, the disabilities, the fee location "Test_01" with its periods up to and from
    // 1 September of the working date's day-care year and the five fee kinds, the carrier,
    // the municipality and its district. The result of _DemoInit.
    bool _TestfallBasis();

    // The cases of the fee administration, the payment runs and dunning.
    bool _TestfallOhneDaten();
    bool _TestfallSEPAErstattung();
    bool _TestfallSEPA2in1();
    bool _TestfallEssengeldfreieMonate();
    bool _TestfallKorrekturBezahlung();
    bool _TestfallRueckwirkend1();
    bool _TestfallRueckwirkend2();
    bool _TestfallStandardzahlerEB2();
    bool _TestfallTaggenau();
    bool _TestfallPositionsarten();
    bool _TestfallSEPARueckbuchung();
    // The four runs of the demonstration dunning, ProKind 1 per child and 0 per payer;
    // Schalter2 the dunning stop, Schalter3 the dunning of dunning fees.
    bool _TestfallMahnlauf(int ProKind, int Schalter2, int Schalter3);
    bool _TestfallMicos();

    // The second steps.
    bool _TestfallRueckwirkendNachlauf();
    bool _TestfallSEPANachlauf();
    bool _TestfallMicosNachlauf();

    // --- Record ids of the cases (0 means none) ---------------------------------------------
    int fBehinderungBSHG = 0, fBehinderungKJHG = 0;  // code list 17 "B" and "K"
    int fBeitabort = 0;                              // code list 9 "Test_01"
    int fBeiOrt1 = 0, fBeiOrt2 = 0;                  // its periods before and from 1 September
    int fBeitragKrippe = 0, fBeitragKita = 0, fBeitragKindergarten = 0, fBeitragHort = 0,
        fBeitragKindergartenFrei = 0;
    int fTraeger = 0;                // "Standard Träger"
    int fGemeinde = 0, fKreis = 0;   // the municipality of the base step and its district
    int fEB1 = 0;                    // first guardian a second step works on (sets 68 and 78)

protected:
    // A household: its id, its two guardians and its name (the guardians' surname).
    struct THaushalt {
        int Elt = 0, Eb1 = 0, Eb2 = 0;
        QString Name;
    };
    // A child with the care period drawn for its care kind.
    struct TKindZeitraum {
        int Kind = 0;
        TDateTime Von, Bis;
    };

    // Facility Nr of the fee location and the carrier; Name empty gives the sample name
    // "Testkita " + Nr.
    int TestfallKita(int Nr, const QString &Name = QString());
    // The payer address of kind "Z" with German sample bank data, paying by direct debit.
    int TestfallZahler(const QString &Name);
    // Two guardians of surname Name and their household; MitBezirk: the guardians live in the
    // base step's municipality (the household's district is the fee location's one).
    THaushalt TestfallHaushalt(const QString &Name, bool MitBezirk = false);
    // The same with the next sample surname.
    THaushalt TestfallHaushaltZufall(bool MitBezirk = false);
    // A child of the household born on the literal demo date GebText.
    int TestfallKind(const THaushalt &H, const QString &GebText);
    // A child of the household of care kind "U", "K" or "H" with its birth date and care
    // period drawn for that kind (_GebVonBis), or with the given ones.
    TKindZeitraum TestfallKindBetreuung(const THaushalt &H, const QString &Betreuung);
    TKindZeitraum TestfallKindBetreuung(const THaushalt &H, const TDemoGebVonBis &Daten);
    // A contract of the child over its care period; its id.
    int TestfallVertragZeitraum(const THaushalt &H, const TKindZeitraum &K, int BeitragId, int KitaId,
                                const QString &Status, Currency Essengeld = Currency());
    // The annual debit of the child; raises when it does not end.
    void TestfallJahressoll(int KindId);
    // A correction (source "H", source id 0) of the child's debit list in the month of Datum,
    // which the annual debit must have made; the literal twin reads a demo date.
    int TestfallKorrektur(int KitaId, const THaushalt &H, int KindId, const QString &Text, Currency Betrag,
                          const QString &PosArt, TDateTime Datum);
    int TestfallKorrekturText(int KitaId, const THaushalt &H, int KindId, const QString &Text, Currency Betrag,
                              const QString &PosArt, const QString &DatumText);
    // "Büchergeld" 11.11 (N), "Mittagessen" 22.22 (V), "Getränkegeld" 33.33 (G), "Erstattung
    // Kur" -44.44 (D) and "Zusatzbetreuung" 55.55 (Z) in the working date's month.
    void TestfallFuenfKorrekturen(int KitaId, const THaushalt &H, int KindId);
    // A date of the reference year moved with the month shift of the literal dates; as it is
    // while the set has no literal dates.
    TDateTime TestfallVerschoben(TDateTime Datum) const;

public:
    // --- Statistics, meal money, duty rosters, mail and transfers --------------------------------
    // Each case: the base step and its own data; the result of the base step.
    // Seven households with one child for every year since their start date (children with a
    // birth date after 1 January of the working year are not made) and a further child of status "G".
    bool _TestfallKinderreich();
    // 72 households, one per month of birth, for the forecast of admissions and leavings of
    // crèche, Kita and after-school care; three registrations on the waiting list.
    bool _TestfallPrognose();
    // Meal money from input with fee administration for nine children, entered up to the working date.
    bool _TestfallEssengeldEingabe();
    // Twelve households whose nationality, origin or language differs in one value each.
    bool _TestfallMigration();
    // The duty roster of one facility (62) and of two facilities of a central office (63).
    bool _TestfallDienstplan();
    bool _TestfallDienstplanZentrale();
    // Meal money of subsidised (BuT) meals from input (64), from attendance (65) and from
    // attendance for the DATEV export (66), whose addresses get personal accounts "ov-" + (30000 + id).
    bool _TestfallBuTEingabe();
    bool _TestfallBuTAnwesenheit();
    bool _TestfallBuTAnwesenheitDatev();
    // Fifteen children, each labelled with the one change it carries for the list of changes of children.
    bool _TestfallAenderungsliste();
    // Meal money from attendance without fee administration.
    bool _TestfallEssengeldAnwesenheit();
    // Every table of the outgoing and incoming mail between facility and central office.
    bool _TestfallPostausgang();
    // A child moved to another facility in the previous, the working and the next month (74);
    // the two facilities only, whose children come through the incoming mail (75).
    bool _TestfallVerlegung();
    bool _TestfallVerlegungZentrale();
    // The duty-roster sample of the facility for the working date's day-care year: eight staff
    // members, groups G1..G3, eight shifts with their staff and 48 children of one household each.
    void _NeuerDienstplan(int Kita);

private:
    // Meal money kinds 1 and 2 from input without fee administration, from attendance since
    // the previous month; ZBVFIBU "DTA", BEHINDAUSHIS and fee mode 7 (sets 70 and 71).
    void TestfallEssengeldOhneBV();
    // A household in the base step's municipality with three children of care kinds U, K and
    // H, each with a contract over its care period in the group of its kind and lunch
    // attendance from the start of the day-care year to the working date; the children and
    // their contracts.
    void TestfallFamilieUKH(int Kita, const int (&Gruppen)[3], TKindZeitraum (&Kinder)[3], int (&Vertraege)[3]);
    // The attendance of a BuT child: present up to 08.01., BuT lunch from 09.01. (demo dates).
    void TestfallBuTAnwesenheit(int Kind);
};
