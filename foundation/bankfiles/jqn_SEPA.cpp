/*
 * Collects the payments of one SEPA file, refuses unsuitable ones as they are added and checks the
 * file as a whole. The three public adders lead to AddPayment, where the first accepted payment
 * settles whether the file collects or pays out and may move the execution date back to the
 * earliest possible day. Accepted payments are kept as small entries whose texts lie in one shared
 * byte pool, and Zahlung puts a full payment together again. Dates are counted from the working
 * date and moved to business days. AddPayment raises an exception at the first problem, while
 * Validate gathers all it finds.
 */
#include "jqn_SEPA.h"

#include "Clocks.h"
#include "GermanFormat.h"
#include "jqn_IBAN.h"
#include "vz7_date.h"

#include <algorithm>

namespace {

TDateTime heute() { return Clocks::workingDate().datePart(); }

// The earliest execution date: the next business day; a direct debit two business days later.
TDateTime fruehestesDatum(bool Lastschrift)
{
    TDateTime d = NaechsterTARGETTag(heute());
    if (Lastschrift)
        for (int i = 0; i < 2; ++i)
            d = NaechsterTARGETTag(d + 1);
    return d;
}

// Leaves out the sign, since the messages say in words whether money is collected or paid out.
QString betragText(Currency Betrag)
{
    return GermanFormat::formatCurrency(Betrag < Currency() ? -Betrag : Betrag) + QStringLiteral(" €");
}

// The largest amount the payment schemas allow.
const Currency HoechstBetrag = Currency::fromCents(99999999999);

QString bicFormFehler(const QString &BIC)
{
    return QStringLiteral("Der BIC %1 ist ungültig: er besteht aus vier Buchstaben für die Bank, zwei für das Land, "
                          "zwei Buchstaben oder Ziffern für den Ort und gegebenenfalls drei für die Filiale, ohne "
                          "Leerzeichen.").arg(BIC);
}

// The IBAN without blanks and in upper case when it is valid and has its country's length;
// else EjqnSEPAError.
QString pruefeIBAN(const QString &IBAN)
{
    const QString iban = NormalizeIBAN(IBAN);
    bool gueltig = false;
    try {
        gueltig = IsValidIBAN(iban);
    } catch (const EConvertError &) {
    }
    if (!gueltig)
        throw EjqnSEPAError(QStringLiteral("%1 ist kein gültiger IBAN.").arg(IBAN.trimmed()));
    if (const QString fehler = IBANLaengenFehler(iban); !fehler.isEmpty())
        throw EjqnSEPAError(fehler);
    return iban;
}

// A payment's text in the list's pool: its UTF-8 length in 7-bit groups (low first, the high
// bit marking another group), then its bytes.
void sepaTextAblegen(QByteArray &Pool, const QString &Text)
{
    const QByteArray utf8 = Text.toUtf8();
    auto laenge = quint64(utf8.size());
    // The loop runs at least once, so an empty text still writes a zero byte and keeps its place
    // in the sequence. A length of 300 is 2 * 128 + 44 and is written as 0xAC, 0x02.
    do {
        const auto gruppe = char(laenge & 0x7f);
        laenge >>= 7;
        Pool.append(laenge ? char(gruppe | 0x80) : gruppe);
    } while (laenge);
    Pool.append(utf8);
}

// Leaves Stelle just behind the text, ready for the next call. Reading 0xAC, 0x02 gives 44 + (2 <<
// 7) = 300 bytes.
QString sepaTextLesen(const QByteArray &Pool, qsizetype &Stelle)
{
    quint64 laenge = 0;
    for (int schiebe = 0;; schiebe += 7) {
        const auto byte = quint8(Pool.at(Stelle++));
        laenge |= quint64(byte & 0x7f) << schiebe;
        if (!(byte & 0x80))
            break;
    }
    const QString text = QString::fromUtf8(Pool.constData() + Stelle, qsizetype(laenge));
    Stelle += qsizetype(laenge);
    return text;
}

// Turns a conversion error into false, so that Validate can report it as one line among others
// instead of being broken off.
bool glaeubigerIDGueltig(const QString &ID)
{
    try {
        return IsValidGlaeubigerID(ID);
    } catch (const EConvertError &) {
        return false;
    }
}

}  // namespace

bool IsTARGETTag(TDateTime Datum)
{
    const QDate d = Datum.toDate();
    if (d.dayOfWeek() >= 6)
        return false;
    // Month and day as one number, so 1 May is 501.
    const int md = d.month() * 100 + d.day();
    if (md == 101 || md == 501 || md == 1225 || md == 1226)
        return false;
    // OsterTag is compared as a day of the year: with Easter Sunday on day 91, Good Friday is day
    // 89 and Easter Monday day 92.
    const int ostern = OsterTag(d.year());
    return d.dayOfYear() != ostern - 2 && d.dayOfYear() != ostern + 1;
}

TDateTime NaechsterTARGETTag(TDateTime Datum)
{
    // The time of day is dropped first. A business day comes back as it is, so a caller wanting a
    // later one has to add a day beforehand.
    TDateTime d = Datum.datePart();
    while (!IsTARGETTag(d))
        d = d + 1;
    return d;
}

TDateTime SEPADateiDatum(TDateTime Datum, bool Lastschrift)
{
    const TDateTime fruehestes = fruehestesDatum(Lastschrift);
    // With today a Wednesday and no holidays, a direct debit wanted for Saturday gives Monday,
    // which is later than the earliest day, Friday. A date already past is not moved forward but
    // replaced by the earliest day.
    return Datum.datePart() >= heute() ? std::max(NaechsterTARGETTag(Datum), fruehestes) : fruehestes;
}

TjqnSEPA::TjqnSEPA() : FDatum(NaechsterTARGETTag(heute())) {}

// Entries hold offsets into Texte, so both have to be emptied together. The own data, the date and
// the options stay.
void TjqnSEPA::Clear()
{
    Zahlungen = {};
    Texte = QByteArray();
}

Currency TjqnSEPA::Summe() const
{
    Currency s;
    for (const Eintrag &z : Zahlungen)
        s += z.Betrag;
    return s;
}

TjqnSEPAZahlung TjqnSEPA::Zahlung(int Index) const
{
    // An index outside the list, negative ones included, makes at() throw std::out_of_range.
    const Eintrag &e = Zahlungen.at(size_t(Index));
    TjqnSEPAZahlung z;
    z.Betrag = e.Betrag;
    z.Mandatsdatum = e.Mandatsdatum;
    z.SeqTp = e.SeqTp;
    qsizetype stelle = e.Anfang;
    // Each read moves stelle on to the next text, so this order has to match the one in which
    // AddPayment stores them.
    for (QString *text : {&z.IBAN, &z.BIC, &z.Name, &z.Waehrung, &z.Zweck, &z.Mandatsreferenz})
        *text = sepaTextLesen(Texte, stelle);
    return z;
}

// An invalid IBAN raises before the assignment, so the previous one is kept.
void TjqnSEPA::SetIBAN(const QString &Value) { FIBAN = pruefeIBAN(Value); }

void TjqnSEPA::SetDatum(TDateTime Value)
{
    if (Value.datePart() >= heute())
        FDatum = NaechsterTARGETTag(Value);
}

void TjqnSEPA::AddCreditTransfer(const QString &Name, const QString &BIC, const QString &Waehrung,
                                 const QString &Zweck, const QString &IBAN, Currency Betrag)
{
    // A transfer has no mandate, so reference and date are passed empty.
    AddPayment(Name, BIC, Waehrung, SeqTpUeberweisung, QString(), TDateTime(), Zweck, IBAN, Betrag);
}

void TjqnSEPA::AddFirstDebit(const QString &Name, const QString &BIC, const QString &Waehrung, const QString &Zweck,
                             const QString &IBAN, Currency Betrag, const QString &Mandatsreferenz,
                             TDateTime Mandatsdatum)
{
    AddPayment(Name, BIC, Waehrung, SeqTpErstlastschrift, Mandatsreferenz, Mandatsdatum, Zweck, IBAN, Betrag);
}

void TjqnSEPA::AddRecurringDebit(const QString &Name, const QString &BIC, const QString &Waehrung,
                                 const QString &Zweck, const QString &IBAN, Currency Betrag,
                                 const QString &Mandatsreferenz, TDateTime Mandatsdatum)
{
    AddPayment(Name, BIC, Waehrung, SeqTpFolgelastschrift, Mandatsreferenz, Mandatsdatum, Zweck, IBAN, Betrag);
}

// The sign of the amount and the adder used must both fit the file. A first payment of +50 through
// AddCreditTransfer makes this a direct-debit file and is then refused for its sequence type; a
// later -50 in such a file is refused as a payout.
void TjqnSEPA::CheckKind(const QString &Name, quint8 SeqTp, Currency Betrag) const
{
    const bool einzug = Betrag > Currency();
    if (FLastschrift && !einzug)
        throw EjqnSEPAError(QStringLiteral("Die Auszahlung an %1 über %2 kann nicht in eine Lastschriftdatei "
                                           "aufgenommen werden.").arg(Name, betragText(Betrag)));
    if (!FLastschrift && einzug)
        throw EjqnSEPAError(QStringLiteral("Der Einzug von %1 über %2 kann nicht in eine Überweisungsdatei "
                                           "aufgenommen werden.").arg(Name, betragText(Betrag)));
    if (FLastschrift && SeqTp == SeqTpUeberweisung)
        throw EjqnSEPAError(QStringLiteral("Die Überweisung an %1 kann nicht in eine Lastschriftdatei "
                                           "aufgenommen werden.").arg(Name));
    if (!FLastschrift && SeqTp != SeqTpUeberweisung)
        throw EjqnSEPAError(QStringLiteral("Die Lastschrift von %1 kann nicht in eine Überweisungsdatei "
                                           "aufgenommen werden.").arg(Name));
}

void TjqnSEPA::AddPayment(const QString &Name, const QString &BIC, const QString &Waehrung, quint8 SeqTp,
                          const QString &Mandatsreferenz, TDateTime Mandatsdatum, const QString &Zweck,
                          const QString &IBAN, Currency Betrag)
{
    // The file shows whole cents; less than a cent would be a payment of 0.00.
    if (Betrag.toCents(Currency::Rounding::Truncate) == 0)
        return;
    // While the list is empty the sign decides the kind of the file. If this payment is refused
    // further down, the list stays empty and the next one decides anew. The date is only ever
    // moved later here.
    if (Zahlungen.empty()) {
        FLastschrift = Betrag > Currency();
        FDatum = std::max(FDatum, fruehestesDatum(FLastschrift));
    }
    CheckKind(Name.trimmed(), SeqTp, Betrag);
    const QString iban = pruefeIBAN(IBAN);
    const QString bic = BIC.trimmed().toUpper();
    // The status numbers are told apart by the messages below: 1 for an empty BIC, 2 for a wrong
    // length, 3 for an unsupported country.
    const int status = FOhneBIC ? BICStatusDE(bic, iban) : BICStatus(bic);
    if (status == 1)
        throw EjqnSEPAError(QStringLiteral("Der BIC darf nicht leer sein."));
    if (status == 2)
        throw EjqnSEPAError(QStringLiteral("Der BIC %1 muss 8 oder 11 Stellen lang sein. "
                                           "(notfalls ergänzen Sie den BIC mit \"X\")").arg(BIC));
    if (status == 3)
        throw EjqnSEPAError(QStringLiteral("Der BIC %1 mit dem Ländercode %2 wird nicht unterstützt.")
                                .arg(BIC, bic.mid(4, 2)));
    // With FOhneBIC an empty BIC can get this far, so the form is tested only when there is one.
    if (!bic.isEmpty() && !IsBICForm(bic))
        throw EjqnSEPAError(bicFormFehler(BIC));
    // Amounts are signed, so the limit is tested in both directions.
    if (Betrag > HoechstBetrag || Betrag < -HoechstBetrag)
        throw EjqnSEPAError(QStringLiteral("Der Betrag von %1 für %2 ist zu hoch: eine SEPA-Zahlung kann höchstens "
                                           "999.999.999,99 € betragen.").arg(betragText(Betrag), Name.trimmed()));
    if (Name.trimmed().isEmpty())
        throw EjqnSEPAError(QStringLiteral("Für die Zahlung über %1 fehlt der Name des Kontoinhabers.")
                                .arg(betragText(Betrag)));
    // Foreign characters become blanks in the file, so a name in Cyrillic letters alone is not
    // empty here but would be when written.
    if (SEPAXmlText(Name).trimmed().isEmpty())
        throw EjqnSEPAError(QStringLiteral("Der Name %1 enthält kein Zeichen, das eine SEPA-Datei erlaubt.")
                                .arg(Name.trimmed()));
    if (Waehrung.trimmed() != u"EUR")
        throw EjqnSEPAError(QStringLiteral("Die Zahlung für %1 lautet auf die Währung \"%2\"; SEPA-Zahlungen sind nur "
                                           "in Euro (EUR) möglich.").arg(Name.trimmed(), Waehrung.trimmed()));
    if (SEPAXmlText(Zweck).trimmed().isEmpty())
        throw EjqnSEPAError(QStringLiteral("Für die Zahlung für %1 fehlt der Verwendungszweck.").arg(Name.trimmed()));
    // Mandate data is required only for collecting.
    if (FLastschrift) {
        if (Mandatsreferenz.trimmed().isEmpty())
            throw EjqnSEPAError(QStringLiteral("Es wurde für %1 kein Mandat-Identifikation angegeben.").arg(Name));
        if (!IsValidMandatsreferenz(Mandatsreferenz.trimmed()))
            throw EjqnSEPAError(QStringLiteral("Es wurde für %1 eine falsche Mandat-Identifikation angegeben %2.")
                                    .arg(Name, Mandatsreferenz));
        if (!Mandatsdatum.isSet())
            throw EjqnSEPAError(
                QStringLiteral("Es wurde für %1 kein Datum für die Erteilung des Mandates übergeben.").arg(Name));
    }
    // All checks are done, so a refused payment leaves no trace in list or pool. The offset is the
    // pool's size before the texts are appended, which is where the IBAN will begin.
    Zahlungen.push_back({Betrag, Mandatsdatum, Texte.size(), SeqTp});
    for (const QString &text : {iban, bic, Name.trimmed(), Waehrung.trimmed(), Zweck.trimmed(), Mandatsreferenz.trimmed()})
        sepaTextAblegen(Texte, text);
}

// Goes through every check without stopping, so the user sees all problems at once. New lines are
// added behind those already in Lines.
bool TjqnSEPA::Validate(QStringList *Lines) const
{
    QStringList fehler;
    if (SEPAXmlText(FName).trimmed().isEmpty())
        fehler << QStringLiteral("Der Absender ist leer.");
    // The identifier is demanded of credit-transfer files as well, since the kind of the file is
    // not looked at here.
    if (FGlaeubigerID.isEmpty())
        fehler << QStringLiteral("Die Gläubiger ID des Absenders %1 ist leer.").arg(FName);
    else if (!glaeubigerIDGueltig(FGlaeubigerID))
        fehler << QStringLiteral("Die Gläubiger ID %1 des Absenders %2 ist ungültig: ihre Prüfziffern stimmen nicht.")
                      .arg(FGlaeubigerID, FName);
    QString bicFehler;
    if (!CheckBIC(FBIC, FIBAN, FOhneBIC, bicFehler))
        fehler << QStringLiteral("Die Gläubiger BIC des Absenders %1 %2").arg(FName, bicFehler);
    else if (!FBIC.isEmpty() && !IsBICForm(FBIC))
        fehler << QStringLiteral("Die Gläubiger BIC des Absenders %1 %2").arg(FName, bicFormFehler(FBIC));
    // Looking for an empty value is enough, because SetIBAN stores only an IBAN that passed its
    // check.
    if (FIBAN.trimmed().isEmpty())
        fehler << QStringLiteral("Die Gläubiger IBAN des Absenders %1 ist leer.").arg(FName);
    if (Zahlungen.empty())
        fehler << QStringLiteral("Es gibt keine Zahlungen.");
    if (!FDatum.isSet())
        fehler << QStringLiteral("Es gibt kein Ausführungsdatum.");
    if (Lines)
        *Lines << fehler;
    return fehler.isEmpty();
}

// The direction comes from the first payment; before any has been added, the file counts as a
// credit transfer.
QString TjqnSEPA::SchemaName() const
{
    if (FLastschrift)
        return FOhneBIC ? QStringLiteral("pain.008.001.02") : QStringLiteral("pain.008.002.02");
    return FOhneBIC ? QStringLiteral("pain.001.001.03") : QStringLiteral("pain.001.002.03");
}
