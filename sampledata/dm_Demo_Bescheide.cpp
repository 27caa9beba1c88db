// Notices of further payers that do not change the fee: the youth welfare office's assessment
// of a child, kept beside the further payers of the fee.

#include "dm_Demo.h"

#include "vz7_fib.h"

// Inserts one row into QJ_XBESCHEID and returns the result of Einfuegen; the three short forms
// below only fix amount, calculation mode, purpose and UPOSART.
int TdmDemo::_InsXBSB(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis, Currency Betrag,
                      const QString &CalcModus, const QString &Wofuer, int UPosArt)
{
    // The column list and the parameters bound in the lambda must name the same columns, so a new
    // column has to be added in both places.
    return Einfuegen(QStringLiteral("QJ_XBESCHEID"),
                     QString::fromLatin1("ELT_ID KIND_ID ZAHLER_ID VON BIS BETRAG CALCMODUS WOFUER UPOSART").split(u' '),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("ELT_ID"), EltId);
                         SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
                         SetParamInteger(q, QStringLiteral("ZAHLER_ID"), ZahlerId);
                         SetParamDate(q, QStringLiteral("VON"), Von);
                         SetParamDate(q, QStringLiteral("BIS"), Bis);
                         SetParamCurrency(q, QStringLiteral("BETRAG"), Betrag);
                         SetParamString(q, QStringLiteral("CALCMODUS"), CalcModus);
                         SetParamString(q, QStringLiteral("WOFUER"), Wofuer);
                         // Bound with the NotNull setter, unlike the three ids above; the short
                         // forms pass 0 here.
                         SetParamIntegerNotNull(q, QStringLiteral("UPOSART"), UPosArt);
                     });
}

int TdmDemo::_InsXBSB100(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis)
{
    // The amount column carries the percentage itself: 100 together with the mode "%".
    return _InsXBSB(EltId, KindId, ZahlerId, Von, Bis, Currency(100), QStringLiteral("%"), QStringLiteral("B"), 0);
}

int TdmDemo::_InsXBSB50(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis)
{
    return _InsXBSB(EltId, KindId, ZahlerId, Von, Bis, Currency(50), QStringLiteral("%"), QStringLiteral("B"), 0);
}

int TdmDemo::_InsXBSBV(int EltId, int KindId, int ZahlerId, TDateTime Von, TDateTime Bis)
{
    // Differs from the two percentage forms in both codes: mode "D" with the amount 1, and purpose
    // "V" instead of "B".
    return _InsXBSB(EltId, KindId, ZahlerId, Von, Bis, Currency(1), QStringLiteral("D"), QStringLiteral("V"), 0);
}
