#pragma once

#include "dm_Demo.h"

// The sample sets of Mecklenburg-Vorpommern (set ids 11 to 23): the state's report forms, the
// move of children between facilities by outgoing and incoming mail, meal-price categories
// with a further payer for subsidised meals, the cash run of a welfare carrier with relief
// payers, and an after-school fee table with income bands. Writes in the caller's transaction
// like every sample module.
class TdmDemoMV : public TdmDemo {
public:
    explicit TdmDemoMV(FbTransaction &Transaction);

    // By set id 11..23; false for any other id. After every set each child that has a file
    // number gets its own id as file number.
    bool Erzeugen(const TDemodaten_Record &Set) override;

    // Three municipalities, each with its district; the second is a town of its own district.
    void _MVGemeinden();
    // The fee location Kurz with one period over the whole sample range and the eleven fee
    // kinds by daily care hours (STA_MV_BZEIT 1..11); its id.
    int _MVBeitraege(const QString &Kurz, const QString &Bez);
    // Twelve staff members of the facility with posts, roles, trainings, report values and
    // monthly meal money up to the working date.
    void _MVPersonal(int KitaId);
    // The facility of the annual report form: nine fee kinds with two income bands, eleven
    // groups, staff and six households of three children.
    bool _MVKita(int KitaId, const QString &Name, const QString &Ort, const QString &OrtKurz, const QString &Traeger);
    // The facility of the federal statistics form with the eleven children from 01.08.2006.
    bool _MVKitaMeldebogen(int KitaId, const QString &Name, const QString &Ort, const QString &OrtKurz,
                           const QString &Traeger);
    // A facility without children, with its municipality key and facility number.
    bool _MVKitaLeer(int KitaId, const QString &Name, const QString &Ort, const QString &OrtKurz,
                     const QString &Traeger);
    // Groups G01..G03 and the eleven children from 01.08.2007 with doctor and insurer.
    bool _MVKitaKinder(int KitaId);

    // The sets of the report forms and of the move (11, 15 to 19).
    bool _MVMeldebogenStatistik();
    bool _MVZentraleMitKindern();
    bool _MVMeldebogen2015();
    bool _MVVerlegungZentrale();
    bool _MVVerlegungVon();
    bool _MVVerlegungNach();

    // The sets of mail, meal prices, cash run and fee table (12 to 14, 20 to 23).
    bool _MVKitaPostausgang(int KitaId, const QString &Name);
    bool _MVZentralePosteingang();
    bool _MVPreiskategorien();
    bool _MVPreiskategorienZentrale();
    bool _MVKassenlauf();
    bool _MVHortBeitragstabelle();
    // Six children's attendance statuses with their meal prices and price categories.
    void _MVAnwesenheitsarten();
    // Six households of one child each, attending with one of the six statuses every working
    // day, the BuT payer taking all but 1.00 a day.
    void _MVPreiskategorienKinder(int KitaId);

    int fBeitragU01 = 0, fBeitragU02 = 0, fBeitragU04 = 0, fBeitragK05 = 0, fBeitragK06 = 0, fBeitragK08 = 0,
        fBeitragK09 = 0, fBeitragK10 = 0, fBeitragK11 = 0, fBeitragH03 = 0, fBeitragH07 = 0;
    int fGemeinde1 = 0, fGemeinde2 = 0, fGemeinde3 = 0;
    int fKalSta1 = 0, fKalSta2 = 0, fKalSta3 = 0, fKalSta4 = 0, fKalSta5 = 0, fKalSta6 = 0;
    int fPreis1 = 0, fPreis2 = 0, fPreis3 = 0, fPreis4 = 0, fPreis5 = 0, fPreis6 = 0;

private:
    static constexpr int MVLand = 8;
    static QString MVText(const char *Text);
    // The set's demo date, _DemoInit for the state, the municipalities, finance system
    // "CX-FiBu" and meal money from entries without fee administration.
    int MVAnfang(const QString &DemoDatum);
    // The carrier Kurz with its signatory "Herr <Name>" and contact "Ansprechpartner BE".
    int MVTraeger(const QString &Kurz, const QString &Herr);
    // The facility of kind "205" of carrier and fee location.
    void MVKitaAnlegen(int KitaId, const QString &Name, int Ort, int Traeger);
    // The municipality key and facility number of the facility values.
    void MVKitaNummern(int KitaId);
    // Groups G01..G03 of the facility, kept in fGruppe.
    void MVGruppen(int KitaId);
    // The prices of children's and staff meals raised by 20 % from 01.08.2007.
    void MVPreiseErhoehen();
    // The fee kind of a care kind's code by its number 1..11 in the table of _MVBeitraege.
    int &MVBeitrag(int Nr);
    // The household of row Zeile (0..10) of the eleven children: the next picked surname, the
    // guardians' file numbers their ids, the second guardian's origin that of the row and
    // both the place of the row's municipality.
    int MVHaushalt(int Zeile, QString &Name, int &Eb1);
    // A child of row Zeile: the row's birth date, language, fee kind from Von (status "B"),
    // group, follow-up on 31.07.2008, report value and municipality; MitHerkunft also the
    // row's origin.
    int MVKind(int Zeile, int Elt, const QString &Name, int Eb1, int KitaId, const QString &Von, bool MitHerkunft);
    // The eleven children, one household each, from Von; with doctor and insurer when MitArzt.
    void MVElfKinder(int KitaId, const QString &Von, bool MitArzt);
    // Monthly meal money of the child from Von up to the working date: the first children's
    // price for an odd id, the second for an even one.
    void MVKindEssengeld(int KindId, const QString &Von);

    int fGruppe[3] = {};  // G01..G03 of the facility being built
};
