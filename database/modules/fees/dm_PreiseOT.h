#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QString>

class FbDataSet;
class FbQuery;

// Meal money and extra-hours charges (accessor dmPreiseOT()): meal money of children and
// staff from the attendance planner, condensed into monthly quantity rows (QJ_EGEINGABE),
// the monthly source positions of a child's debit list, the split of meal money over further
// payers, the positions of additional contracts and the positions of quantities entered by
// hand. Works inside the caller's transaction (the query handed over, and where a second
// cursor is needed a statement of its own on that transaction); nothing is committed here and
// database errors reach the caller. Main thread only.
class TdmPreiseOT {
public:
    // Art "K": the meal money of child ID from its attendance Von..Bis (day rows, months
    // condensed where the meal-money mode asks for it, the sources "Essengeld aus Anwesenheit",
    // then the child's annual debit refreshed through DataSet); "M" the same for the staff
    // member with address ID without the debit list; any other Art nothing. The sum of the day
    // prices written.
    Currency EssengeldAusAnwesenheit(FbDataSet &DataSet, FbQuery &Query, const QString &Art, int ID, TDateTime Von,
                                     TDateTime Bis);
    // EssengeldAusAnwesenheit over the first to the last attendance day of the person.
    Currency EssengeldAusAnwesenheitGesamt(FbDataSet &DataSet, FbQuery &Query, int ID, const QString &Art);
    // Quelle 1 (child KIND_ID) or 3 (staff ADR_ID): the month of Datum as one QJ_EGEINGABE row
    // per price and day amount; rows kept by price and amount keep their ids, the others go.
    // Any other Quelle does nothing.
    void MonatVerdichten(FbQuery &Query, int Quelle, int ID, TDateTime Datum);
    // The source position of kind Posart, sub-kind UPosart, source Quelle and source id
    // QuelleID (0: none) in the child's month row of Datum := Betrag with text Bez, made when
    // missing and Betrag is not 0; nothing without a month row. Meal money ("V") is then split
    // over the further payers.
    void QuellpositionSchreiben(FbQuery &Query, int KindID, const QString &Posart, int UPosart, const QString &Quelle,
                                int QuelleID, const QString &Bez, Currency Betrag, TDateTime Datum);
    // Posart "V" (trimmed, any case): the meal money of every month of the child with meal
    // sources of sub-kind UPosart split over its further payers; true. Other kinds: false.
    bool VerteileEssengeldAufZahler(FbQuery &Query, int KindID, int UPosart, const QString &Posart);
    // The split of one month row's meal money of sub-kind UPosart over the further payers of
    // modes P, Q, E, F and R; nothing unless the children's mode at Datum is 2 or 3 and Posart
    // is "V", and nothing (the database's split stands) without such a payer in the month.
    void VerteileMonatAufZahler(FbQuery &Query, int BeilisID, int KindID, int EltID, int UPosart,
                                const QString &Posart, TDateTime Datum);
    // The positions (kinds W, U, A, H, E) of the child's additional contracts (QJ_KINDZUS) in
    // its month rows; true.
    bool ZusatzvertraegeBuchen(FbQuery &Query, int KindID);
    // With the children's mode 3 at Datum: the source "Essengeld aus Eingabe" (kind V, source E).
    void EssengeldAusEingabePosition(FbQuery &Query, int KindID, int UPosart, Currency Betrag, TDateTime Datum);
    // With extra hours from quantity entry (TdmFast::IsZusatzstundenAusEingabe): the source
    // "Zusatzstunden aus Eingabe" (kind C, source E).
    void ZusatzstundenAusEingabePosition(FbQuery &Query, int KindID, int UPosart, Currency Betrag, TDateTime Datum);
    // The price of a price-list entry at Datum: the history price with the latest VON not
    // after Datum (the latest entered among several of one day), else the list price VPREIS;
    // 0 for an unknown price.
    Currency GetPreisAmTag(FbQuery &Query, int PreisID, TDateTime Datum);

    // Hands the additional contracts and the further-payer split to the annual debit of a
    // child (TdmOT::ZusatzpositionenKind, TdmOT::ZahlerAufteilungKind); run at the start.
    static void InstallJahressollRoutinen();
};

TdmPreiseOT &dmPreiseOT();
void FreeDmPreiseOT();
