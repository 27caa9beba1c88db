// Sample prices with their history, manual meal-money entries, monthly extra charges, care
// vouchers and Berlin passes. Every value bound, in the caller's transaction.

#include "dm_Demo.h"

#include "dm_Datenbank.h"
#include "dm_PreiseOT.h"
#include "vz7_date.h"
#include "vz7_fib.h"

namespace {

// Splits on each single blank and keeps empty parts, so a double blank or one at either end of the
// list would produce an empty column name.
QStringList PreisSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }

// Pads with leading zeros but never cuts: 42 with 8 digits becomes "00000042", while a number
// longer than Stellen keeps all its digits.
QString PreisNummer(int Wert, int Stellen) { return QStringLiteral("%1").arg(Wert, Stellen, 10, QLatin1Char('0')); }

// The mod-10 check digit with weights 3 and 1 alternating from the rightmost digit (which
// weighs 3): 10 minus the weighted sum modulo 10, 0 for a remainder of 0.
int PreisPruefzifferMod10(const QString &Ziffern)
{
    int summe = 0;
    int gewicht = 3;
    for (qsizetype i = Ziffern.size() - 1; i >= 0; --i) {
        // digitValue() yields -1 for a character that is not a digit, so the text must consist of
        // digits only; both uses below pass the output of PreisNummer.
        summe += Ziffern.at(i).digitValue() * gewicht;
        gewicht = gewicht == 3 ? 1 : 3;
    }
    // "00000123" sums to 3*3 + 2*1 + 1*3 = 14, remainder 4, check digit 6. "00000042" sums to 2*3
    // + 4*1 = 10, and the special case turns what would be a two-digit 10 into 0.
    const int rest = summe % 10;
    return rest == 0 ? 0 : 10 - rest;
}

// addMonths() falls back to the last day of a shorter month, so 31 January would move to the end
// of February and stay on that day number afterwards. Stepping from the first of a month has no
// such drift.
TDateTime PreisMonatWeiter(TDateTime Datum) { return TDateTime::fromDate(Datum.toDate().addMonths(1)); }

}  // namespace

// Shared insert behind the five price wrappers below, which fix EINHEIT and WOFUER and leave BEZ2
// empty. The names in the column list are also the parameter names, so a new column needs both an
// entry in the list and a bind in the callback. Note that UPosart comes before Bez2 in the
// arguments.
int TdmDemo::_InsPreis(const QString &Kurz, const QString &Bez1, int UPosart, const QString &Bez2,
                       const QString &Einheit, int Wofuer, Currency VPreis)
{
    return Einfuegen(QStringLiteral("QJ_PREISE"), PreisSpalten("KURZ BEZ1 BEZ2 VPREIS EINHEIT WOFUER AKTIV UPOSART"),
                     [&](FbQuery &q, int) {
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                         SetParamString(q, QStringLiteral("BEZ1"), Bez1);
                         SetParamString(q, QStringLiteral("BEZ2"), Bez2);
                         SetParamCurrency(q, QStringLiteral("VPREIS"), VPreis);
                         SetParamString(q, QStringLiteral("EINHEIT"), Einheit);
                         SetParamInteger(q, QStringLiteral("WOFUER"), Wofuer);
                         SetParamJN(q, QStringLiteral("AKTIV"), true);
                         // Bound with the NotNull setter, unlike WOFUER: the four wrappers that
                         // take no UPosart pass 0 here.
                         SetParamIntegerNotNull(q, QStringLiteral("UPOSART"), UPosart);
                     });
}

int TdmDemo::_InsPreisEssengeldKind(const QString &Kurz, const QString &Bez1, int UPosart, Currency VPreis)
{
    // WOFUER 1 with a price per day. This is the one wrapper that lets its caller choose UPosart.
    return _InsPreis(Kurz, Bez1, UPosart, QString(), QStringLiteral("Tag"), 1, VPreis);
}

int TdmDemo::_InsPreisEssengeldMitarbeiter(const QString &Kurz, const QString &Bez1, Currency VPreis)
{
    // Same unit as the children's meal price; only WOFUER 4 instead of 1 and the fixed UPosart 0
    // tell the two kinds apart.
    return _InsPreis(Kurz, Bez1, 0, QString(), QStringLiteral("Tag"), 4, VPreis);
}

int TdmDemo::_InsPreisFoerderbeitrag(const QString &Kurz, const QString &Bez1, Currency VPreis)
{
    // A monthly price like the school fee below; WOFUER 2 here against 5 there is what separates
    // them.
    return _InsPreis(Kurz, Bez1, 0, QString(), QStringLiteral("Monat"), 2, VPreis);
}

int TdmDemo::_InsPreisSchulgeld(const QString &Kurz, const QString &Bez1, Currency VPreis)
{
    return _InsPreis(Kurz, Bez1, 0, QString(), QStringLiteral("Monat"), 5, VPreis);
}

int TdmDemo::_InsPreisZusatzstunde(const QString &Kurz, const QString &Bez1, Currency VPreis)
{
    return _InsPreis(Kurz, Bez1, 0, QString(), QStringLiteral("Stunde"), 7, VPreis);
}

// Adds the raised price to the history and leaves QJ_PREISE.VPREIS untouched. Each raise is
// therefore reckoned from that base and not from the previous raise: a base of 2.00 raised by 10
// and later by 20 percent gives 2.20 and 2.40.
int TdmDemo::_PreisErhoehen(int PreisId, double Prozent, TDateTime Von)
{
    SetSQL(qu, QStringLiteral("SELECT P.VPREIS, (SELECT COUNT(*) FROM QJ_PREISHIS H WHERE H.PREIS_ID=P.ID) "
                              "FROM QJ_PREISE P WHERE P.ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(PreisId);
    ExecQuery(qu);
    // Price and history count are copied out before the close, while the row is still current. A
    // missing price row counts as having no history and leaves the base at a default Currency.
    const Currency basis = qu.eof() ? Currency() : qu.field(0).asCurrency();
    const bool ohneHistorie = qu.eof() || qu.field(1).asInt() == 0;
    qu.close();
    auto historie = [&](TDateTime Ab, Currency Preis) {
        return Einfuegen(QStringLiteral("QJ_PREISHIS"), PreisSpalten("PREIS_ID VON VPREIS ERFASSTAM ERFASSTVON"),
                         [&](FbQuery &q, int) {
                             SetParamInteger(q, QStringLiteral("PREIS_ID"), PreisId);
                             q.param(QStringLiteral("VON")).setDate(Ab);  // day 0 included
                             SetParamCurrency(q, QStringLiteral("VPREIS"), Preis);
                             SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                             SetParamInteger(q, QStringLiteral("ERFASSTVON"), fBearbeiter);
                         });
    };
    // The first raise also records the old price from day 0, so that days before Von still find a
    // history row. A base of 100.00 raised by 5 percent from 1 March gives two rows: day 0 with
    // 100.00 and 1 March with 105.00. Later raises add one row each.
    if (ohneHistorie)
        historie(TDateTime(), basis);
    // Prozent is a percentage, not a factor: 5 adds 0.05 times the base, and a negative value
    // lowers the price. The result returned belongs to this row, not to the day 0 row.
    return historie(Von, basis + basis.multiply(Prozent / 100.0));
}

// Writes all four categories in one statement, so a caller who wants to change one must pass the
// current values of the other three as well.
void TdmDemo::_SetPreisStatKat(int PreisId, int Kat1, int Kat2, int Kat3, int Kat4)
{
    SetSQL(qu, QStringLiteral("UPDATE QJ_PREISE SET STATKAT_1=:K1, STATKAT_2=:K2, STATKAT_3=:K3, STATKAT_4=:K4 "
                              "WHERE ID=:ID"));
    SetParamIntegerNotNull(qu, QStringLiteral("K1"), Kat1);
    SetParamIntegerNotNull(qu, QStringLiteral("K2"), Kat2);
    SetParamIntegerNotNull(qu, QStringLiteral("K3"), Kat3);
    SetParamIntegerNotNull(qu, QStringLiteral("K4"), Kat4);
    qu.param(QStringLiteral("ID")).setInt(PreisId);
    ExecQuery(qu);
    qu.close();
}

// Writes one entry per month, or two when PreisId2 is given, beginning with the month that
// contains Von. A second call for the same months adds further rows, since nothing looks for
// existing ones.
void TdmDemo::_EGEingaben(int Quelle, int PersonId, int PreisId, TDateTime Von, TDateTime Bis, int PreisId2)
{
    auto eingabe = [&](int Preis, TDateTime Monat, int Anzahl) {
        // KURZ, BEZ1 and UPOSART are copied from the price into the entry. They must be read
        // before the close, because the price lookup that follows runs on the same query object.
        ExecSelectByID(qu, QStringLiteral("QJ_PREISE"), Preis);
        const QString kurz = qu.eof() ? QString() : qu.field(QStringLiteral("KURZ")).asText();
        const QString bez = qu.eof() ? QString() : qu.field(QStringLiteral("BEZ1")).asText();
        const int uposart = qu.eof() ? 0 : qu.field(QStringLiteral("UPOSART")).asInt();
        qu.close();
        const Currency ebetrag = dmPreiseOT().GetPreisAmTag(qu, Preis, Monat);
        qu.close();
        Einfuegen(QStringLiteral("QJ_EGEINGABE"),
                  PreisSpalten("QUELLE KIND_ID ADR_ID DATUM PREIS_ID UPOSART ANZAHL EBETRAG BETRAG ERFASST_AM "
                               "ERFASST_VON GELOESCHT BEZ KURZ"),
                  [&](FbQuery &q, int) {
                      SetParamInteger(q, QStringLiteral("QUELLE"), Quelle);
                      // Quelle decides which column receives PersonId: 1 and 11 fill KIND_ID, 3
                      // fills ADR_ID. With any other value both columns are given 0 and PersonId
                      // is not stored.
                      SetParamInteger(q, QStringLiteral("KIND_ID"), Quelle == 1 || Quelle == 11 ? PersonId : 0);
                      SetParamInteger(q, QStringLiteral("ADR_ID"), Quelle == 3 ? PersonId : 0);
                      SetParamDate(q, QStringLiteral("DATUM"), Monat);
                      SetParamInteger(q, QStringLiteral("PREIS_ID"), Preis);
                      SetParamIntegerNotNull(q, QStringLiteral("UPOSART"), uposart);
                      SetParamIntegerNotNull(q, QStringLiteral("ANZAHL"), Anzahl);
                      SetParamCurrency(q, QStringLiteral("EBETRAG"), ebetrag);
                      // One unit price covers the whole row: 2.50 for 21 days gives 52.50.
                      SetParamCurrency(q, QStringLiteral("BETRAG"), ebetrag * Anzahl);
                      SetParamDate(q, QStringLiteral("ERFASST_AM"), AktDatumZeit());
                      SetParamInteger(q, QStringLiteral("ERFASST_VON"), fBearbeiter);
                      SetParamJN(q, QStringLiteral("GELOESCHT"), false);
                      SetParamString(q, QStringLiteral("BEZ"), bez);
                      SetParamString(q, QStringLiteral("KURZ"), kurz);
                  });
    };
    const auto land = static_cast<TBundesLand>(_GetBundeslandIndex());
    // Bis is exclusive and compared with the start of the month: a Bis of 1 March ends with
    // February, a Bis of 2 March still writes the whole of March.
    for (TDateTime m = MonatAnfang(Von); m < Bis; m = PreisMonatWeiter(m)) {
        const int n = ArbeitstageImMonat(2, land, m);
        if (PreisId2 == 0) {
            eingabe(PreisId, m, n);
        } else {
            // The month is shared between both prices. With 21 days the first gets 10 and the
            // second 11; taking the rest instead of halving twice keeps the sum at n in odd
            // months.
            eingabe(PreisId, m, n / 2);
            eingabe(PreisId2, m, n - n / 2);
        }
    }
}

void TdmDemo::_EGEingabenStr(int Quelle, int PersonId, int PreisId, const QString &Von, const QString &Bis,
                             int PreisId2)
{
    // Only converts the texts, so Bis is exclusive here too.
    _EGEingaben(Quelle, PersonId, PreisId, _StrToDemoDate(Von), _StrToDemoDate(Bis), PreisId2);
}

int TdmDemo::_InsBeiMon(int KindId, TDateTime Datum)
{
    return Einfuegen(QStringLiteral("QJ_BEIMON"),
                     PreisSpalten("KIND_ID DATUM ESSENGELD GETRAENKEGELD SONSTKOST ZUSBETR ZUSATZSTD"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
                         SetParamDate(q, QStringLiteral("DATUM"), Datum);
                         // Every amount of this row is a fixed sample value given in cents, so
                         // 2000 stands for 20.00; callers choose only the child and the date.
                         SetParamCurrency(q, QStringLiteral("ESSENGELD"), Currency::fromCents(2000));
                         SetParamCurrency(q, QStringLiteral("GETRAENKEGELD"), Currency::fromCents(1000));
                         SetParamCurrency(q, QStringLiteral("SONSTKOST"), Currency::fromCents(500));
                         SetParamCurrency(q, QStringLiteral("ZUSBETR"), Currency::fromCents(5000));
                         SetParamCurrency(q, QStringLiteral("ZUSATZSTD"), Currency::fromCents(1000));
                     });
}

// The voucher number contains the id of its own row. Einfuegen hands that id to the callback, so
// the number can be bound with the insert and needs no later update.
int TdmDemo::_InsKindGutschein(int KindId, TDateTime Von, TDateTime Bis)
{
    return Einfuegen(QStringLiteral("QJ_KINDGUTSCHEIN"),
                     PreisSpalten("KIND_ID VON BIS GUTSCHEIN BEZ ERFASSTVON ERFASSTAM"), [&](FbQuery &q, int Id) {
                         const QString kind = PreisNummer(KindId, 8);
                         const QString gutschein = PreisNummer(Id, 8);
                         SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
                         SetParamDate(q, QStringLiteral("VON"), Von);
                         SetParamDate(q, QStringLiteral("BIS"), Bis);
                         // Child 42 and row 123 give "00000042/00000123/1-0/6". The first arg()
                         // fills both padded numbers at once; the next two calls each fill the
                         // lowest marker left, so the check digit of the child must come before
                         // that of the voucher.
                         SetParamString(q, QStringLiteral("GUTSCHEIN"),
                                        QStringLiteral("%1/%2/1-%3/%4")
                                            .arg(kind, gutschein)
                                            .arg(PreisPruefzifferMod10(kind))
                                            .arg(PreisPruefzifferMod10(gutschein)));
                         SetParamString(q, QStringLiteral("BEZ"), QStringLiteral("Demodaten"));
                         // Without a signed-in user (a new database) the demo user enters it.
                         const int benutzer = Datenbank().BearbeiterID();
                         SetParamInteger(q, QStringLiteral("ERFASSTVON"), benutzer != 0 ? benutzer : fBearbeiter);
                         SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                     });
}

int TdmDemo::_InsBerlinpass(int KindId, int Zahler, TDateTime Von, TDateTime Bis, Currency Mittagessen)
{
    return Einfuegen(QStringLiteral("QJ_BERLINPASS"),
                     PreisSpalten("KIND_ID VON BIS NUMMER BEZ VKP_BETRAG MITTAGESSEN VKP_ZAHLER ERFASSTAM ERFASSTVON"),
                     [&](FbQuery &q, int Id) {
                         SetParamInteger(q, QStringLiteral("KIND_ID"), KindId);
                         SetParamDate(q, QStringLiteral("VON"), Von);
                         SetParamDate(q, QStringLiteral("BIS"), Bis);
                         // Built from the id of the new row: 7 gives "BP_0007", and 12345 gives
                         // "BP_12345" because the padding does not cut.
                         SetParamString(q, QStringLiteral("NUMMER"), QStringLiteral("BP_") + PreisNummer(Id, 4));
                         SetParamString(q, QStringLiteral("BEZ"), QStringLiteral("Berlinpass"));
                         // The 0.50 is the same for each pass, while MITTAGESSEN comes from the
                         // caller.
                         SetParamCurrency(q, QStringLiteral("VKP_BETRAG"), Currency::fromCents(50));
                         SetParamCurrency(q, QStringLiteral("MITTAGESSEN"), Mittagessen);
                         SetParamInteger(q, QStringLiteral("VKP_ZAHLER"), Zahler);
                         SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                         SetParamInteger(q, QStringLiteral("ERFASSTVON"), fBearbeiter);
                     });
}
