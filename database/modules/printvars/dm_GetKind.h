#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

// Variables of a child by id at a reference date: the child, its household and guardians, its
// contract, group and disability at the date, the addresses linked to it (origin, doctor,
// health insurer, educators, clerk). The child's rows are read once until another child is
// asked for; each dated row once per reference date; each linked address once per child, and
// not again for the next child when it links the same address (as the household and the address
// of origin). So a print record costs the same statements however many variables its template
// has.
class TdmGetKind {
public:
    TdmGetKind();

    FbTransaction tr;  // read-only, on the program's connection
    FbQuery qu;
    FbDataSet dt_Kind;
    FbDataSet dt_EB1;  // the first guardian, read by the household's id
    FbDataSet dt_EB2;
    FbDataSet dt_AdrVon;
    FbDataSet dt_KindHis;               // the contract valid at the date
    FbDataSet dt_KindGruppe;            // the group membership at the date, with the group's fields
    FbDataSet dt_KindBehinZumStichtag;  // the disability-history row at the date
    FbDataSet dt_QJ_Get_Kind;           // QJ_GET_KIND for the child and the date

    // Names compared exactly (upper case); id 0 gives an empty text even with a default.
    // Stichtag 0 means the working date.
    void GetKindVariable(int Id, const QString &Name, QString &Text, const QString &Default, bool UseDefault,
                         TDateTime Stichtag);
    // A date field of the child; 0 for id 0.
    TDateTime GetKindDatum(int Id, const QString &FieldName);
    // An address variable of the address of origin; default or empty without one.
    void GetAdresseVonVariable(int Id, const QString &Name, QString &Text, const QString &Default, bool UseDefault);
    // PLZ, ORT and STR of the current address of origin joined by blanks.
    void GetAdresseVonAnschrift(QString &Text);
    int GetEB1ID(int Id);
    int GetEltID(int Id);
    int GetKitaID(int Id);
    void GetEB1Variable(int Id, const QString &Name, QString &Text, const QString &Default, bool UseDefault);
    // The payer's address id: STANDARDZAHLER of the contract at the date, else the first
    // guardian; when both are 0, of the earliest contract of that month that is not cancelled.
    int GetStandardZahler(int Id, TDateTime Datum);
    // BVAKTENZ of the child, else of the address of origin, else of the first guardian.
    void GetBVAktenzeichen(int Id, QString &Text, TDateTime Datum);
    void GetNachname(int Id, QString &Text);
    void GetVorname(int Id, QString &Text);

private:
    void Lade(int Id);
    // Opens DataSet on its statement with :ID and, unless 0, :ID2.
    static void Oeffne(FbDataSet &DataSet, int Id);
    static void OeffneDatiert(FbDataSet &DataSet, int Id, TDateTime Datum, TDateTime &Gelesen);
    FbDataSet &Vertrag(TDateTime Datum);
    FbDataSet &Gruppe(TDateTime Datum);
    FbDataSet &Behinderung(TDateTime Datum);
    FbDataSet &GetKind(TDateTime Datum);
    // True when QJ_GET_KIND has a column Name (case ignored).
    bool GetKindSpalte(const QString &Name);
    // The address of a field of the child, read once per child (a guardian's or the address of
    // origin's row when it is one of them, the previous child's row of that address when it had one).
    FbDataSet &VerknuepfteAdresse(int AdrId);
    int BehinderungId(TDateTime Datum);
    bool Migration();
    // The admission, leaving and deregistration dates, read once per child together with the
    // meal money of Monat.
    void LiesVertragsdaten(TDateTime Monat);
    TDateTime Aufnahmedatum(TDateTime Monat);
    // The meal money entered by hand for the month, kept per child and month; empty for 0.
    QString Essengeld(TDateTime Monat);
    void Abgang(TDateTime Monat, TDateTime &Abgangsdatum, TDateTime &Abmeldedatum);
    // The rules of the table; false when none matched.
    bool SonderVariable(const QString &Name, QString &Text, const QString &Default, bool UseDefault,
                        TDateTime Stichtag);
    // The prefix rules of linked addresses (ADRESSEVON, ARZT, EB1, EB2, BEARBEITER, ERZIEHERIN,
    // ERZIEHER_2, KRANKENKASSE) and EB1BERECHTIGT/EB2BERECHTIGT; false when none matched.
    bool VerknuepfteVariable(const QString &Name, QString &Text, const QString &Default, bool UseDefault,
                             TDateTime Stichtag);

    int FKindId = -1;
    int FEltId = -1;
    int FAdrVonId = -1;
    TDateTime FGeb;
    TDateTime FVertragDatum, FGruppeDatum, FBehinderungDatum, FGetKindDatum;
    bool FVertragsdatenGelesen = false;
    TDateTime FAufnahme, FAbgang, FAbmeldung;
    bool FBehindAusHis = false;
    TDateTime FEssengeldMonat;
    QString FEssengeld;
    int FEB1Id = 0;
    int FEB2Id = 0;
    // Data sets of linked addresses, prepared once and reused from child to child; those of the
    // current child and those of the previous one by address id.
    std::vector<std::unique_ptr<FbDataSet>> FAdressPool;
    QHash<int, FbDataSet *> FAdressen, FAdressenVorher;
    FbQuery FVertragsdaten;  // prepared once
    std::unique_ptr<FbDataSet> FAdresseLeer;
    QSet<QString> FGetKindSpalten;
};

TdmGetKind &dmGetKind();
void FreeDmGetKind();
