#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QString>

class FbDataSet;

// One computed address variable of the variables list: its key and caption.
struct TDruckvariablen_Record {
    const char16_t *Key;
    const char16_t *Caption;
};
// The computed address variables, in the order the variables list shows them.
extern const TDruckvariablen_Record TDruckvariablen[43];

// The shared resolvers of template variables: each turns one variable name into one text for
// a row that the caller has open and positioned (an address, a child, a contract, a facility,
// a group, a cash-book entry, an appointment, a print-template registry row). It runs no
// statement of its own on that row; code lists, banks, staff and free-field labels come from
// the settings cache, and the few variables of linked records ask the providers by id.
//
// Every resolver writes exactly one text. A name that is none of its special names gives the
// print text of the field of that name (FieldPrintText: dates as short date, memos as text,
// other fields trimmed); when the row has no such field, the default with UseDefault, else an
// empty text. Names compared exactly are expected in upper case. A special variable whose
// source field the row lacks raises the data set's field-not-found error.
class TdmGet_DT {
public:
    // Stichtag 0 means the working date.
    void GetAdrVariable(FbDataSet &Adr, const QString &Name, QString &Text, TDateTime Stichtag,
                        const QString &Default, bool UseDefault);
    // The signature block of a user's e-mails: Art 0 formal, 1 short, 2 plain; else empty.
    void GetSignatur(FbDataSet &Adr, int Art, QString &Text);
    void GetTerminVariable(FbDataSet &Termin, const QString &Name, QString &Text, const QString &Default,
                           bool UseDefault);
    // BITMAP and INHALT never reach a template: they give an empty text.
    void GetDruckvorlageVariable(FbDataSet &Vorlage, const QString &Name, QString &Text, const QString &Default,
                                 bool UseDefault);
    // The label of free field "Bezeichnung_FF_nn" for the address kind; empty for another name.
    void GetFreifeldBezeichnung(const QString &Art, const QString &Name, QString &Text);

    // A row of QJ_KIND. Found is false only when the name is no special name and no field.
    void GetKindVariable(FbDataSet &Kind, const QString &Name, QString &Text, bool &Found, const QString &Default,
                         bool UseDefault);
    void GetKindVariable(FbDataSet &Kind, const QString &Name, QString &Text, const QString &Default,
                         bool UseDefault);
    // A row of QJ_KINDHIS; an empty text (not found) when the data set is not open.
    void GetVertragVariable(FbDataSet &Vertrag, const QString &Name, QString &Text, bool &Found);

    // A row of QJ_KITA (free-field labels and the fields of the row).
    void GetKitaVariable(FbDataSet &Kita, const QString &Name, QString &Text, bool &Found, const QString &Default,
                         bool UseDefault);
    // A row of QJ_GRUPPE.
    void GetGruppeVariable(FbDataSet &Gruppe, const QString &Name, QString &Text, const QString &Default,
                           bool UseDefault);
    // A row of QJ_KUBEA (cash-book entry).
    void GetBelegVariable(FbDataSet &Beleg, const QString &Name, QString &Text, const QString &Default,
                          bool UseDefault);
};

// The module, created on first use.
TdmGet_DT &dmGet_DT();
// Frees the module; the next dmGet_DT() creates it anew.
void FreeDmGet_DT();

// Shared by the providers of template variables.
namespace DruckVariablen {
// The provider convention: the print text of the field Name, else Default with UseDefault, else
// empty; Found tells whether the row has the field.
void FeldText(FbDataSet &Row, const QString &Name, QString &Text, bool &Found, const QString &Default,
              bool UseDefault);
// The label parameter Prefix + "01".."10" for a name "Bezeichnung_FF_nn" (ignoring case and
// blanks): true when the name is one, Text then the parameter (empty for another number).
bool FreifeldBezeichnung(const QString &Prefix, const QString &Name, QString &Text);
// The trimmed text of a field of the row (field-not-found error when it lacks it).
QString Feld(FbDataSet &Row, const QString &Name);
TDateTime FeldDatum(FbDataSet &Row, const QString &Name);
int FeldInt(FbDataSet &Row, const QString &Name);
// The short code and long text of a code-list entry of the settings cache; empty for id 0,
// which no entry has (so that the many empty code fields cost no search).
void UniversKurz(int Id, QString &Text);
void UniversBez(int Id, QString &Text);
// A number with thousands separators and two decimals ("1.234,50").
QString BetragText(Currency Value);
// True when Name begins with Prefix; Rest is the remainder without a leading "_", "KURZ"
// when empty ("EB1_NAM" and "EB1NAM" give "NAM", "EB1" gives "KURZ").
bool PrefixRest(const QString &Name, QStringView Prefix, QString &Rest);
// The code-list variables of a child row (STAATSANG, HERKUNFT, SPRACHE, KONFESSION and their
// long texts STAATS, STAATSANGL, HERKUNFTL, SPRACHEL, KONFL, KONFESSIONL); false for others.
bool CodeListVariable(FbDataSet &Row, const QString &Name, QString &Text);
// ANMELDBEITRAGSART, ANMELDBEITRAGSARTL, ANMELDBEITRAGSARTKL and BEITRARTBAL of a child row.
bool AnmeldBeitragVariable(FbDataSet &Kind, const QString &Name, QString &Text);
// "J" or "N".
QString JN(bool Value);
}  // namespace DruckVariablen
