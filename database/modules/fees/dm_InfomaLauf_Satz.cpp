// The Infoma records: levy type and booking text of an item, the 149-field standard booking
// record and the 9200 record set with its account assignment.

#include "dm_InfomaLauf.h"

#include "ExportFormat.h"
#include "dm_Fast.h"
#include "dm_Finanzlauf.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

const QChar ImTrenner = u'|';

// text(n) of the record tables: blanks trimmed, "|" replaced by a blank, cut to n.
QString ImText(const QString &Wert, int MaxLaenge = -1)
{
    return ExportFormat::Feld(Wert, ImTrenner, MaxLaenge);
}

QString ImDatum(TDateTime Wert)
{
    return ExportFormat::Datum(Wert, QStringLiteral("dd.mm.yyyy"));
}

// Every field followed by "|"; Felder[0] is field 1.
QString ImSatz(const QStringList &Felder)
{
    // Fields that were not set are empty strings and still get their separator, which keeps the
    // later ones in position: "1", "" and "3" give "1||3|".
    QString satz;
    for (const QString &feld : Felder)
        satz += feld + ImTrenner;
    return satz;
}

// Marked as not returning, so code after a failed check can rely on the condition it tested.
[[noreturn]] void ImFehler(const QString &Text)
{
    RaiseInternalError(QStringLiteral("dm_InfomaLauf"), Text);
}

void ImFelderPruefen(const QString &Satz, int Soll, const QString &Vorne, const QString &Hinten)
{
    // Each field ends with one separator, so the number of separators is the number of fields. A
    // "|" inside a value that did not go through ImText raises the count, for example to 150
    // instead of 149, and is caught here before the record is used.
    const qsizetype ist = Satz.count(ImTrenner);
    if (ist != Soll)
        ImFehler(Vorne + QString::number(Soll) + QStringLiteral(" Felder sondern ") + QString::number(ist) +
                 QStringLiteral(" Felder.\r") + Hinten);
}

// <ref> of the messages: the child, the item date and the kind.
QString ImRef(const TInfomaPosten &Z)
{
    return Z.KindKurz + u' ' + ImDatum(Z.Datum) + u' ' + Z.Posart;
}

// <where> of the assignment messages: the kind with its caption, then the facility.
QString ImWo(const TInfomaPosten &Z)
{
    QString caption;
    dmFast().GetPosartBez(Z.Posart, caption);
    return Z.Posart + QStringLiteral(" - ") + caption + u'\r' + QString::number(Z.KitaID) + QStringLiteral(" - ") +
           Z.KitaKurz;
}

// The facility's levy-type column a kind takes ('B', 'V', 'S', 'Z'), 0 for none. The refund
// fallback takes D with additional care; H with catering only in the 9200 set.
char ImSpalte(const QString &Posart, bool Rueckfall, bool MitH9200)
{
    // Only the first character decides. An empty kind is read as a blank and ends in the default
    // branch, without a column.
    const char16_t art = Posart.isEmpty() ? u' ' : Posart.at(0).unicode();
    switch (art) {
    case u'B':
        return 'B';
    case u'V':
    case u'G':
        return 'V';
    case u'H':
        // On the first attempt H takes the catering column for both record kinds. Only the refund
        // fallback depends on MitH9200, so a standard record finds no levy type for H there.
        return !Rueckfall || MitH9200 ? 'V' : 0;
    case u'S':
        return 'S';
    case u'Z':
        return 'Z';
    case u'D':
        // Additional care of kind D has no column in the item's own facility and can get a levy
        // type only through the refund fallback.
        return Rueckfall ? 'Z' : 0;
    default:
        return 0;
    }
}

// The group of the facility-variable kinds: fees 1, catering 2, other costs 3, additional care 4.
int ImKontoGruppe(const QString &Posart)
{
    // The result is added to the base numbers of the account variables in AssignKonten, so these
    // values are part of the numbering of the stored facility variables and must not be reordered.
    if (Posart == u"B")
        return 1;
    if (Posart == u"V" || Posart == u"G" || Posart == u"H")
        return 2;
    if (Posart == u"Z" || Posart == u"D")
        return 4;
    return 3;
}

bool ImLastschrift(const TInfomaPosten &Z)
{
    // Blanks around the code and its case do not matter, so " l " counts as direct debit too.
    return Z.Zahlart.trimmed().compare(u"L", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString TdmInfomaLauf::Buchungstext(const QString &Posart, TDateTime Datum, Currency Betrag)
{
    struct Text {
        const char *Posart, *Soll, *Erstattung;
    };
    static const Text texte[] = {
        {"B", "Beitrag ", "Erstattung Beitrag "},
        {"V", "Verpflegung ", "Erst. Verpflegung "},
        {"G", "Getränke ", "Erst. Getränke "},
        {"H", "VPauschale ", "Erst. VPauschale "},
        {"S", "Sonstige Kosten ", "Erst. Sonst.Kosten "},
        {"Z", "Zus. Betreuung ", "Erst. Zus. Betreuung "},
    };
    for (const Text &t : texte) {
        // The sign picks the wording, and a zero amount takes the debit text. A V item of -45,00
        // dated in March 2024 gives "Erst. Verpflegung 03/2024". The texts are read as UTF-8
        // because of the umlaut in "Getränke".
        if (Posart == QLatin1String(t.Posart))
            return QString::fromUtf8(Betrag < Currency() ? t.Erstattung : t.Soll) +
                   ExportFormat::Datum(Datum, QStringLiteral("mm/yyyy"));
    }
    return QString();
}

QString TdmInfomaLauf::KitaVar(int KitaID, int ArtID)
{
    // The facility goes into the upper 32 bits and the variable into the lower 32, so facility 5
    // with variable 7 cannot collide with facility 7 with variable 5.
    const quint64 schluessel = (quint64(quint32(KitaID)) << 32) | quint32(ArtID);
    const auto gefunden = FKitaVar.constFind(schluessel);
    if (gefunden != FKitaVar.constEnd())
        return *gefunden;
    QString wert;
    if (KitaID != 0) {
        // A query of its own on the transaction of qu, so the lookup disturbs neither qu nor the
        // item statement that is being read at the time.
        FbQuery query(qu.transaction());
        dmOT().GetKitaV(query, KitaID, wert, ArtID);
        wert = wert.trimmed();
    }
    // Empty results are stored as well, so a variable that is not set is looked up once and not
    // again for every item.
    FKitaVar.insert(schluessel, wert);
    return wert;
}

QString TdmInfomaLauf::Abgabeart(const TInfomaPosten &Z, bool MitH9200, int &KitaID)
{
    // Picks one of four levy types by column letter. Both the item's own values and those of the
    // other facility go through it, and a column of 0 gives 0, meaning none.
    const auto wert = [](char Spalte, int B, int V, int S, int Zus) {
        switch (Spalte) {
        case 'B': return B;
        case 'V': return V;
        case 'S': return S;
        case 'Z': return Zus;
        default: return 0;
        }
    };
    // The item's own facility is the default. It is replaced only when the fallback finds a levy
    // type, so the accounts read later belong to the facility that supplied the type.
    KitaID = Z.KitaID;
    int art = wert(ImSpalte(Z.Posart, false, MitH9200), Z.AbgabeartB, Z.AbgabeartV, Z.AbgabeartS, Z.AbgabeartZ);
    // A refund of a child that has left: the facility it moved to.
    if (art == 0 && Z.Betrag <= Currency() && Z.Datum.isSet() && Z.KindID != 0) {
        FbQuery query(qu.transaction());
        // Takes the latest move up to the item date, and the higher ID when two fall on the same
        // day. With moves on 1 February and 1 June, an item of 15 March uses the one in February.
        SetSQL(query, QStringLiteral("SELECT FIRST 1 NACHKITA FROM QJ_KINDHIS WHERE KIND_ID=:KIND_ID AND "
                                     "DATUM<=:DATUM ORDER BY DATUM DESC, ID DESC"));
        query.param(QStringLiteral("KIND_ID")).setInt(Z.KindID);
        // The time of day is dropped, so the comparison is made by calendar day.
        SetParamDate(query, QStringLiteral("DATUM"), Z.Datum.datePart());
        ExecQuery(query);
        const int nach = query.eof() ? 0 : query.field(0).asInt();
        query.close();
        if (nach != 0) {
            SetSQL(query, QStringLiteral("SELECT ABGABEART_B, ABGABEART_V, ABGABEART_S, ABGABEART_Z FROM QJ_KITA "
                                         "WHERE ID=:ID"));
            query.param(QStringLiteral("ID")).setInt(nach);
            ExecQuery(query);
            // The four columns are passed in the order of the select list, B, V, S, Z, which has
            // to match the parameters of the lambda.
            if (!query.eof())
                art = wert(ImSpalte(Z.Posart, true, MitH9200), query.field(0).asInt(), query.field(1).asInt(),
                           query.field(2).asInt(), query.field(3).asInt());
            query.close();
            if (art != 0)
                KitaID = nach;
        }
    }
    // The number 0 becomes an empty string, which is what both callers test for before they raise.
    return art == 0 ? QString() : QString::number(art);
}

void TdmInfomaLauf::BuildBuchungssatz(const TInfomaPosten &Z, int &Zaehler, QString &Satz)
{
    // Counted up before the checks, so the first record carries 1. PrintStandard recognises the
    // first record by that value.
    ++Zaehler;
    int kita = 0;
    const QString abgabeart = Abgabeart(Z, false, kita);
    if (abgabeart.isEmpty())
        ImFehler(QStringLiteral("Die Infoma-Abgabeart konnte nicht zugeordnet werden.\r") + ImRef(Z));
    // With a one-letter kind, the parts around the account and the item number, as in
    // "-202403-B-", take 10 of the 27 characters. That leaves 17 for both: an account of 16
    // characters leaves room for a single digit, one of 8 characters for nine digits.
    const QString kassenzeichen = ImText(Z.BVAktenz, 16) + u'-' + ExportFormat::Datum(Z.Datum, QStringLiteral("yyyymm")) +
                                  u'-' + Z.Posart + u'-' + QString::number(Z.DtaxID);
    if (kassenzeichen.size() > 27)
        ImFehler(QStringLiteral("Das Infoma Kassenzeichen ") + kassenzeichen +
                 QStringLiteral(" darf nur 27 Zeichen lang sein.\r") + ImRef(Z));
    // Field 77 holds the amount without a sign, and field 68 carries the direction. An item of
    // -45,50 is written as "0000000045,50" with "1" in field 68.
    const Currency betrag = Z.Betrag < Currency() ? -Z.Betrag : Z.Betrag;

    // Starts as 149 empty fields, of which only those set below get a value. The helper under it
    // turns the record's field numbers, which start at 1, into list positions, so Nr has to stay
    // between 1 and 149.
    QStringList f(149);
    const auto feld = [&f](int Nr) -> QString & { return f[Nr - 1]; };
    feld(1) = QStringLiteral("Lumo3X");
    feld(2) = Z.BelegNum;
    feld(3) = QString::number(Zaehler);
    feld(4) = ImDatum(Z.ErstelltAm);
    feld(5) = ExportFormat::Uhrzeit(Z.ErstelltAm);
    feld(6) = QStringLiteral("1");
    feld(7) = QStringLiteral("01");
    feld(8) = QStringLiteral("1");
    feld(9) = abgabeart;
    feld(11) = QStringLiteral("3");
    feld(12) = ImText(Z.BVAktenz, 16);
    feld(16) = ImText(Z.Kurz, 30);
    feld(68) = Z.Betrag < Currency() ? QStringLiteral("1") : QStringLiteral("0");
    feld(69) = ExportFormat::Datum(Z.ErstelltAm, QStringLiteral("yyyy"));
    feld(70) = QStringLiteral("0");
    feld(71) = kassenzeichen;
    feld(72) = QStringLiteral("EUR");
    feld(73) = ImDatum(Z.FaelligAm);
    feld(74) = QStringLiteral("0");
    feld(75) = QStringLiteral("0");
    // No thousands separators: "0000001234,56".
    feld(77) = ImText(ExportFormat::Betrag(betrag).rightJustified(13, u'0'), 27);
    feld(78) = QStringLiteral("0");
    feld(79) = QStringLiteral("0");
    feld(80) = ImText(Buchungstext(Z.Posart, Z.Datum, Z.Betrag), 27);
    feld(81) = ImText(Z.KindKurz, 27);
    feld(86) = QStringLiteral("0");
    feld(96) = ExportFormat::Datum(Z.Datum, QStringLiteral("yyyy"));
    feld(97) = QStringLiteral("01");
    Satz = ImSatz(f);
    ImFelderPruefen(Satz, 149, QStringLiteral("Der Infoma-Buchungssatz enthält nicht "), ImRef(Z));
}

void TdmInfomaLauf::AssignKonten(const TInfomaPosten &Z, TInfomaKonten &Konten)
{
    // Cleared first so that nothing from an item assigned earlier can remain in a structure the
    // caller reuses.
    Konten = TInfomaKonten();
    int kita = 0;
    Konten.Abgabeart = Abgabeart(Z, true, kita);
    Konten.Buchungstext = Buchungstext(Z.Posart, Z.Datum, Z.Betrag);
    // Has to come before the accounts are read, because without a levy type there is no facility
    // settled for them.
    if (Konten.Abgabeart.isEmpty())
        ImFehler(QStringLiteral("Die Infoma-Abgabeart konnte nicht zugeordnet werden.\r") + ImWo(Z));
    // The accounts of the facility the levy type came from: for a refund found by the fallback
    // that is the facility the child moved to.
    const int gruppe = ImKontoGruppe(Z.Posart);
    // The three kinds of account share the same group offset. For catering the group is 2, so each
    // value is read from its base number plus 2.
    Konten.Sachkonto = KitaVar(kita, FinanzKitaVar::InfomaSachkonto + gruppe);
    Konten.Kostenstelle = KitaVar(kita, FinanzKitaVar::InfomaKostenstelle + gruppe);
    Konten.Kostentraeger = KitaVar(kita, FinanzKitaVar::InfomaKostentraeger + gruppe);
    // Only the general-ledger account is required. Cost centre and cost object may be empty and
    // then leave their fields in the record blank.
    if (Konten.Sachkonto.isEmpty())
        ImFehler(QStringLiteral("Das Infoma-Sachkonto konnte nicht zugeordnet werden.\r") + ImWo(Z));
}

void TdmInfomaLauf::BuildKopfsatz(const TInfomaPosten &Z, QString &Satz)
{
    // Positions count from 0 here, so f[5] is field 6, and Print9200 reads the head with the same
    // positions. The last four of the ten fields stay empty but keep their separators.
    QStringList f(10);
    f[0] = QStringLiteral("0");
    f[1] = QStringLiteral("Lumo_9200");
    f[2] = Z.BelegNum;
    f[3] = ImDatum(Z.ErstelltAm);
    f[4] = ExportFormat::Uhrzeit(Z.ErstelltAm);
    f[5] = QStringLiteral("3");
    Satz = ImSatz(f);
    ImFelderPruefen(Satz, 10, QStringLiteral("Der Infoma-9200-Kopfsatz enthält nicht "), QString());
}

void TdmInfomaLauf::BuildSatz9200_1(const TInfomaPosten &Z, int Nummer, QString &Satz)
{
    // Taken without a maximum length on purpose of the check below: an account of more than 20
    // characters raises an error and is not silently cut to a different account number.
    const QString konto = ImText(Z.BVAktenz);
    if (konto.isEmpty())
        ImFehler(QStringLiteral("Die Infoma Kontonummer ") + konto + QStringLiteral(" darf nicht leer sein.\r") +
                 ImRef(Z));
    if (konto.size() > 20)
        ImFehler(QStringLiteral("Die Infoma Kontonummer ") + konto + QStringLiteral(" darf nur 20 Zeichen lang sein.\r") +
                 ImRef(Z));
    TInfomaKonten konten;
    AssignKonten(Z, konten);
    // Zero counts as not positive here, so it is written like a refund, with "2" in field 3 and
    // fields 23 and 25 filled.
    const bool positiv = Z.Betrag > Currency();

    QStringList f(64);
    const auto feld = [&f](int Nr) -> QString & { return f[Nr - 1]; };
    feld(1) = QStringLiteral("1");
    // Multiplied in 64 bits, since from record number 214749 on the product no longer fits into a
    // 32-bit integer.
    feld(2) = QString::number(qint64(Nummer) * 10000);
    feld(3) = positiv ? QStringLiteral("1") : QStringLiteral("2");
    feld(4) = QString::number(Z.BeilisxID);
    // For the variant with FuerKunde 1 the field joins account and levy type, so account 4711 with
    // levy type 12 gives "4711/12". Otherwise it holds the BeilisID.
    feld(5) = Z.FuerKunde == 1 ? Z.BVAktenz.trimmed() + u'/' + konten.Abgabeart : QString::number(Z.BeilisID);
    feld(7) = ImDatum(Z.Datum);
    feld(8) = ImDatum(Z.ErstelltAm);
    feld(9) = QStringLiteral("1");
    feld(10) = konto;
    feld(12) = QStringLiteral("0");
    feld(15) = ExportFormat::BetragTausender(Z.Betrag);
    feld(16) = ImText(konten.Buchungstext, 50);
    feld(18) = ImDatum(Z.FaelligAm);
    if (!positiv) {
        feld(23) = QStringLiteral("2");
        feld(25) = QString::number(Z.BeilisID);
    }
    feld(31) = QStringLiteral("01");
    feld(33) = ImText(konten.Abgabeart, 6);
    // The bank details belong to direct debit payers only; for other ways of paying, fields 38 to
    // 41 stay empty.
    if (ImLastschrift(Z)) {
        feld(38) = ImText(Z.BLZ, 10);
        feld(39) = ImText(Z.Konto, 30);
        feld(40) = ImText(QStringLiteral("LS-DEB"), 10);
        feld(41) = ImText(Z.Kontoinhaber, 30);
    }
    feld(51) = ImText(QStringLiteral("Zahler ") + Z.Kurz + QStringLiteral(" für Kind ") + Z.KindKurz, 200);
    Satz = ImSatz(f);
    ImFelderPruefen(Satz, 64, QStringLiteral("Der Infoma-Finanzbuchhaltungssatz 9200-1 enthält nicht "), ImRef(Z));
}

void TdmInfomaLauf::BuildSatz9200_2(const TInfomaPosten &Z, int Nummer, QString &Satz)
{
    TInfomaKonten konten;
    // Assigned afresh from the same item, so levy type and booking text agree with those of the
    // 9200-1 record. The account variables come from the cache by then if that record was built
    // just before.
    AssignKonten(Z, konten);
    QStringList f(46);
    const auto feld = [&f](int Nr) -> QString & { return f[Nr - 1]; };
    feld(1) = QStringLiteral("2");
    feld(2) = QString::number(qint64(Nummer) * 10000);
    // Uses the same test as the debtor posting, so both records of an item carry the same value in
    // field 3, whatever the sign in field 11.
    feld(3) = Z.Betrag > Currency() ? QStringLiteral("1") : QStringLiteral("2");
    feld(4) = QString::number(Z.BeilisxID);
    feld(5) = QString::number(Z.BeilisID);
    feld(6) = QStringLiteral("0");
    feld(7) = ImText(konten.Sachkonto, 20);
    // The sign is turned round against the debtor posting, so the two records of an item add up to
    // zero: a debit of 120,00 there is -120,00 here, and a refund of -45,50 becomes 45,50.
    feld(11) = ExportFormat::Betrag(-Z.Betrag);
    feld(12) = ImText(konten.Buchungstext, 50);
    feld(13) = ImText(konten.Kostenstelle, 20);
    feld(14) = ImText(konten.Kostentraeger, 20);
    feld(18) = QStringLiteral("01");
    feld(20) = ImText(konten.Abgabeart, 6);
    Satz = ImSatz(f);
    ImFelderPruefen(Satz, 46, QStringLiteral("Der Infoma-Finanzbuchhaltungssatz 9200-2 enthält nicht "),
                    konten.Buchungstext);
}
