/*
 * Turns camt.052 account reports into table rows and passes them on to a callback. LoadZip unpacks
 * an archive and gives its XML files one by one to LoadCamtFile. That method lets CamtBerichtLesen
 * build an element tree and draw the transactions from it, and appends them to mx only when the
 * whole file has been read. Refusals travel up as exceptions and end in LoadCamtFile as a message,
 * so the next file still gets its turn. ForEachUmsatz reads what mx then holds, so loading must
 * come first; mx and Unlesbar collect across files until LoadZip empties them.
 */
#include "dm_SepaCamt.h"

#include "Exceptions.h"
#include "Kontoauszug.h"
#include "SingleInstances.h"
#include "ZipArchive.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unordered_map>

namespace {

// Why a report is refused; the file's name is added by the caller.
class ECamtFehler : public Exception {
public:
    using Exception::Exception;
};

// A report nests about twelve levels deep; anything far deeper is no report.
constexpr int CamtMaxTiefe = 64;

// Only the version is left open: a namespace ending in camt.052.001.02 or camt.052.001.08 passes,
// one with camt.053 does not.
bool IstCamt052(QStringView NamespaceUri)
{
    return NamespaceUri.startsWith(u"urn:iso:std:iso:20022:tech:xsd:camt.052.");
}

// The document's elements with the line each starts on, read without a document type (so
// without entity declarations) and to a bounded depth.
std::unique_ptr<TCamtElement> LeseDokument(const QByteArray &Daten,
                                           std::unordered_map<const TCamtElement *, int> &Zeilen)
{
    QXmlStreamReader xml(Daten);
    auto root = std::make_unique<TCamtElement>();
    // The stack holds the open elements, with a nameless root at the bottom whose child is the
    // document element. The raw pointers stay valid while Kinder grows, because the vectors move
    // the owning pointers and not the elements.
    std::vector<TCamtElement *> stapel{root.get()};
    while (!xml.atEnd()) {
        xml.readNext();
        // Refused as soon as the declaration is reported, before any element is read.
        if (xml.isDTD())
            throw ECamtFehler(QStringLiteral("Eine Dokumenttyp-Deklaration ist nicht erlaubt."));
        if (xml.isStartElement()) {
            // A stack of one means that only the nameless root is open, so this is the document
            // element; elements further down are not tested for name or namespace.
            if (stapel.size() == 1 && (xml.name() != u"Document" || !IstCamt052(xml.namespaceUri())))
                throw ECamtFehler(QStringLiteral("Die Datei ist kein camt.052-Kontobericht."));
            // Before the push, the stack size equals the depth of the new element: depth 64 is
            // accepted, 65 refused. This also bounds the recursion in Suche and when the tree is
            // destroyed.
            if (static_cast<int>(stapel.size()) > CamtMaxTiefe)
                throw ECamtFehler(QStringLiteral("Die Datei ist zu tief verschachtelt."));
            auto kind = std::make_unique<TCamtElement>();
            kind->Name = xml.name().toString();
            TCamtElement *neu = kind.get();
            Zeilen[neu] = static_cast<int>(xml.lineNumber());
            stapel.back()->Kinder.push_back(std::move(kind));
            stapel.push_back(neu);
        } else if (xml.isEndElement()) {
            // The reader reports an end only for a start it has reported, so the root is never
            // popped.
            stapel.pop_back();
        } else if (xml.isCharacters()) {
            // Text can arrive in several pieces, for example around a comment or child elements,
            // so it is appended. Line breaks between children end up in the parent's text as well.
            stapel.back()->Text += xml.text();
        }
    }
    // The loop also ends on a syntax error, so this test keeps a half-read tree from being taken
    // for a report.
    if (xml.hasError())
        throw ECamtFehler(xml.errorString());
    if (root->Kinder.empty())
        throw ECamtFehler(QStringLiteral("Die Datei ist leer."));
    return root;
}

// Searches the whole subtree depth first and returns the first match in document order, so the
// caller need not know the elements in between. Element itself is not compared.
const TCamtElement *Suche(const TCamtElement *Element, const QString &Name)
{
    for (const auto &kind : Element->Kinder) {
        if (kind->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return kind.get();
        if (const TCamtElement *tiefer = Suche(kind.get(), Name))
            return tiefer;
    }
    return nullptr;
}

// camt amounts are written with a decimal point; anything else fails the file.
Currency Betrag(const QString &Text)
{
    Currency betrag;
    // The message shows at most 40 characters, so a long faulty text cannot swamp it.
    if (!DezimalBetrag(Text.trimmed(), u'.', betrag))
        throw ECamtFehler(QStringLiteral("Der Betrag %1 ist ungültig.").arg(Text.trimmed().left(40)));
    return betrag;
}

// A reference the bank marks as missing is none.
QString CamtReferenz(const QString &Text)
{
    const QString ref = Text.trimmed();
    return ref.compare(QStringLiteral("NOTPROVIDED"), Qt::CaseInsensitive) == 0 ? QString() : ref;
}

// A missing element and an empty one both give an empty text, which the fallbacks below rely on.
QString Pfad(const TCamtElement *Element, const QString &Path)
{
    QString value;
    TdmSepaCamt::GetPathValue(Element, Path, value);
    return value;
}

// The amount of a transaction: its own, else the entry's when it is the entry's only one.
Currency TxBetrag(const TCamtElement *Tx, Currency EntryBetrag, bool Einzig)
{
    QString text = Pfad(Tx, QStringLiteral("Amt;"));
    if (text.isEmpty())
        text = Pfad(Tx, QStringLiteral("AmtDtls;TxAmt;Amt;"));
    if (!text.isEmpty())
        return Betrag(text);
    // With several transactions the entry's amount must not be repeated: an entry of 300 with
    // three transactions would otherwise count as 900.
    return Einzig ? EntryBetrag : Currency();
}

// A row for one transaction (Tx may be nullptr for an entry without details). The direction
// is the transaction's own indicator when it has one, else the entry's; a reversal names the
// party of the reversed payment, which stands on the other side.
TCamtZeile Zeile(const TCamtElement *Ntry, const TCamtElement *Tx, Currency Amount, TDateTime Datum, bool EinzigerTx)
{
    // An element without children stands in for missing details, so the lookups below give empty
    // texts and need no test for nullptr.
    static const TCamtElement leer;
    const TCamtElement *tx = Tx ? Tx : &leer;
    TCamtZeile z;
    z.Datum = Datum;
    z.AddtlNtryInf = Pfad(Ntry, QStringLiteral("AddtlNtryInf;"));
    QString indikator = Pfad(tx, QStringLiteral("CdtDbtInd;")).trimmed();
    if (indikator.isEmpty())
        indikator = Pfad(Ntry, QStringLiteral("CdtDbtInd;")).trimmed();
    const bool gutschrift = indikator.compare(QStringLiteral("CRDT"), Qt::CaseInsensitive) == 0;
    const bool storno = Pfad(Ntry, QStringLiteral("RvslInd;")).trimmed().compare(QStringLiteral("true"),
                                                                                 Qt::CaseInsensitive) == 0;
    // One side gets the amount and the other keeps its default; ForEachUmsatz later makes the sign
    // from the two.
    if (gutschrift)
        z.Einnahme = Amount;
    else
        z.Ausgabe = Amount;
    // An ordinary credit and a reversed debit take the debtor's data; an ordinary debit and a
    // reversed credit take the creditor's.
    if (gutschrift != storno) {  // the payer is the counterparty
        z.GegenIBAN = Pfad(tx, QStringLiteral("RltdPties;DbtrAcct;Id;IBAN;"));
        z.GegenBIC = Pfad(tx, QStringLiteral("RltdAgts;DbtrAgt;FinInstnId;BIC;"));
        z.GegenInhaber = Pfad(tx, QStringLiteral("RltdPties;Dbtr;Nm;"));
        // Newer camt versions put the name one level deeper under Pty, so that place is tried when
        // the older one is empty.
        if (z.GegenInhaber.isEmpty())
            z.GegenInhaber = Pfad(tx, QStringLiteral("RltdPties;Dbtr;Pty;Nm;"));
    } else {
        z.GegenIBAN = Pfad(tx, QStringLiteral("RltdPties;CdtrAcct;Id;IBAN;"));
        // The ultimate creditor, for whom the payment is finally meant, takes precedence over the
        // direct one.
        z.GegenInhaber = Pfad(tx, QStringLiteral("RltdPties;UltmtCdtr;Nm;"));
        if (z.GegenInhaber.isEmpty())
            z.GegenInhaber = Pfad(tx, QStringLiteral("RltdPties;Cdtr;Nm;"));
        if (z.GegenInhaber.isEmpty())
            z.GegenInhaber = Pfad(tx, QStringLiteral("RltdPties;Cdtr;Pty;Nm;"));
        z.GegenBIC = Pfad(tx, QStringLiteral("RltdAgts;CdtrAgt;FinInstnId;BIC;"));
        z.GegenGlaeubigerID = Pfad(tx, QStringLiteral("RltdPties;Cdtr;Id;PrvtId;Othr;Id;"));
    }
    z.TxID = CamtReferenz(Pfad(tx, QStringLiteral("Refs;TxId;")));
    z.PrtryRef = CamtReferenz(Pfad(tx, QStringLiteral("Refs;Prtry;Ref;")));
    z.AcctSvcrRef = CamtReferenz(Pfad(tx, QStringLiteral("Refs;AcctSvcrRef;")));
    // The entry's reference is taken over for a single transaction only. In a batch, every row
    // would get the same one, and it would no longer tell them apart.
    if (z.AcctSvcrRef.isEmpty() && EinzigerTx)
        z.AcctSvcrRef = CamtReferenz(Pfad(Ntry, QStringLiteral("AcctSvcrRef;")));
    z.GegenMandatsreferenz = Pfad(tx, QStringLiteral("Refs;MndtId;"));
    QStringList zweck;
    // The purpose may be spread over several Ustrd elements, of which a path lookup would return
    // only the first.
    if (const TCamtElement *rmtInf = tx->Kind(QStringLiteral("RmtInf")))
        for (const auto &kind : rmtInf->Kinder)
            if (kind->Name.compare(QStringLiteral("Ustrd"), Qt::CaseInsensitive) == 0)
                zweck << kind->Text;
    // Joining with a blank and simplifying turns line breaks and runs of blanks into single
    // blanks: "Rent " and " July" become "Rent July".
    z.Bez = zweck.join(u' ').simplified();
    return z;
}

// A date of BookgDt or ValDt: its Dt, else its DtTm.
TDateTime CamtDatum(const TCamtElement *Ntry, const QString &Element)
{
    // The fallback applies to an unreadable Dt as well as to a missing one.
    const TDateTime datum = TdmSepaCamt::ISODatum(Pfad(Ntry, Element + QStringLiteral(";Dt;")));
    return datum.isSet() ? datum : TdmSepaCamt::ISODatum(Pfad(Ntry, Element + QStringLiteral(";DtTm;")));
}

// Laenge must agree with the width given to the same field in the constructor; longer texts are
// cut.
void SetText(TjqnMemTable &T, const char *Feld, const QString &Wert, int Laenge)
{
    T.field(QLatin1String(Feld)).setText(Wert.left(Laenge));
}

}  // namespace

TCamtBericht CamtBerichtLesen(const QByteArray &Daten)
{
    // The keys are addresses of elements owned by doc, so line numbers can be looked up only while
    // doc lives.
    std::unordered_map<const TCamtElement *, int> zeilenNr;
    const std::unique_ptr<TCamtElement> doc = LeseDokument(Daten, zeilenNr);
    TCamtBericht bericht;
    const TCamtElement *rpt = Suche(doc.get(), QStringLiteral("Rpt"));
    if (!rpt)
        throw ECamtFehler(QStringLiteral("Die Datei enthält keinen Kontobericht."));
    for (const auto &ntry : rpt->Kinder) {
        if (ntry->Name != QLatin1String("Ntry"))
            continue;
        // Tested separately so that the message can name the line; an empty text passed to Betrag
        // would fail without it.
        if (!ntry->Kind(QStringLiteral("Amt")))
            throw ECamtFehler(QStringLiteral("Ein Umsatz in Zeile %1 hat keinen Betrag.").arg(zeilenNr[ntry.get()]));
        // Read before the date is checked and even if the transactions bring their own amounts, so
        // one bad entry amount refuses the whole file.
        const Currency betrag = Betrag(Pfad(ntry.get(), QStringLiteral("Amt;")));
        // The booking date, else the value date.
        TDateTime datum = CamtDatum(ntry.get(), QStringLiteral("BookgDt"));
        if (!datum.isSet())
            datum = CamtDatum(ntry.get(), QStringLiteral("ValDt"));
        // A missing date costs only this entry: its line is noted and the remaining entries are
        // still read.
        if (!datum.isSet()) {
            bericht.Unlesbar << zeilenNr[ntry.get()];
            continue;
        }
        std::vector<const TCamtElement *> txs;
        // Collects the transactions of every details block first, because their number decides
        // whether the entry's amount and reference may be used for them.
        for (const auto &details : ntry->Kinder)
            if (details->Name.compare(QStringLiteral("NtryDtls"), Qt::CaseInsensitive) == 0)
                for (const auto &tx : details->Kinder)
                    if (tx->Name.compare(QStringLiteral("TxDtls"), Qt::CaseInsensitive) == 0)
                        txs.push_back(tx.get());
        // An entry without details still gives one row, with its own amount and reference.
        // Otherwise the loop below gives one per transaction, all with the entry's date.
        if (txs.empty())
            bericht.Zeilen.push_back(Zeile(ntry.get(), nullptr, betrag, datum, true));
        for (const TCamtElement *tx : txs)
            bericht.Zeilen.push_back(
                Zeile(ntry.get(), tx, TxBetrag(tx, betrag, txs.size() == 1), datum, txs.size() == 1));
    }
    return bericht;
}

const TCamtElement *TCamtElement::Kind(const QString &KindName) const
{
    // Looks at direct children only, unlike Suche.
    for (const auto &kind : Kinder)
        if (kind->Name.compare(KindName, Qt::CaseInsensitive) == 0)
            return kind.get();
    return nullptr;
}

TdmSepaCamt::TdmSepaCamt()
{
    // The columns are defined before the table is opened. The text widths recur as lengths in
    // LoadCamtFile, so change both together.
    mx.AddField(QStringLiteral("Datum"), ftDate);
    mx.AddField(QStringLiteral("Betrag"), ftCurrency);
    mx.AddField(QStringLiteral("Einnahme"), ftCurrency);
    mx.AddField(QStringLiteral("Ausgabe"), ftCurrency);
    mx.AddField(QStringLiteral("Bez"), ftString, 128);
    mx.AddField(QStringLiteral("AddtlNtryInf"), ftString, 60);
    mx.AddField(QStringLiteral("GegenInhaber"), ftString, 60);
    mx.AddField(QStringLiteral("GegenIBAN"), ftString, 34);
    mx.AddField(QStringLiteral("GegenBIC"), ftString, 11);
    mx.AddField(QStringLiteral("GegenGlaeubigerID"), ftString, 35);
    mx.AddField(QStringLiteral("GegenMandatsreferenz"), ftString, 35);
    mx.AddField(QStringLiteral("TxID"), ftString, 120);
    mx.AddField(QStringLiteral("PrtryRef"), ftString, 120);
    mx.AddField(QStringLiteral("AcctSvcrRef"), ftString, 120);
    mx.AddField(QStringLiteral("EigeneIBAN"), ftString, 34);
    mx.AddField(QStringLiteral("eigeneBIC"), ftString, 11);
    mx.open();
}

TdmSepaCamt::~TdmSepaCamt() = default;

bool TdmSepaCamt::LoadZip(const QString &ZipFileName)
{
    // Checked before anything is cleared, so a missing archive leaves the rows of an earlier load
    // in place.
    if (!FileExistsMsg(ZipFileName, true))
        return false;
    const QString ordner = NewTempSubDir();
    mx.close();
    mx.open();
    Unlesbar.clear();
    try {
        ZipArchive(ZipFileName).extractAll(ordner);
        QStringList dateien;
        QDirIterator it(ordner, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            dateien << it.next();
        // A directory listing has no dependable order; sorting makes the files, and with them the
        // notes in Unlesbar, come in the same order on each run.
        dateien.sort();
        // The result is not used: LoadCamtFile has already reported a refused file, and the others
        // are still read. LoadZip can therefore return true although some files gave no rows.
        for (const QString &datei : dateien)
            LoadCamtFile(datei);
    } catch (...) {
        // The unpacked statements are removed on failure too, before the exception goes on to the
        // caller.
        QDir(ordner).removeRecursively();
        throw;
    }
    QDir(ordner).removeRecursively();
    return true;
}

bool TdmSepaCamt::LoadCamtFile(const QString &FileName)
{
    // Messages show the bare name, since the path would only point into the temporary folder.
    const QString name = QFileInfo(FileName).fileName();
    TCamtBericht bericht;
    try {
        QFile datei(FileName);
        if (!datei.open(QIODevice::ReadOnly))
            throw ECamtFehler(datei.errorString());
        // The report is complete before mx is touched, so a failure halfway through the file adds
        // nothing.
        bericht = CamtBerichtLesen(datei.readAll());
    } catch (const Exception &e) {
        ShowInfoBox(QStringLiteral("Die Datei ") + name +
                    QStringLiteral(" ist fehlerhaft und kann nicht ausgewertet werden.\r") + e.message());
        return false;
    }
    for (int zeile : bericht.Unlesbar)
        Unlesbar << QStringLiteral("%1 Zeile %2").arg(name).arg(zeile);
    const std::vector<TCamtZeile> &zeilen = bericht.Zeilen;
    // Lets the method be called without LoadZip; the new rows then join those already in mx.
    if (!mx.isOpen())
        mx.open();
    for (const TCamtZeile &z : zeilen) {
        mx.append();
        if (z.Datum.isSet())
            mx.field(QStringLiteral("Datum")).setDate(z.Datum);
        mx.field(QStringLiteral("Einnahme")).setCurrency(z.Einnahme);
        mx.field(QStringLiteral("Ausgabe")).setCurrency(z.Ausgabe);
        SetText(mx, "Bez", z.Bez, 128);
        SetText(mx, "AddtlNtryInf", z.AddtlNtryInf, 60);
        SetText(mx, "GegenInhaber", z.GegenInhaber, 60);
        SetText(mx, "GegenIBAN", z.GegenIBAN, 34);
        SetText(mx, "GegenBIC", z.GegenBIC, 11);
        SetText(mx, "GegenGlaeubigerID", z.GegenGlaeubigerID, 35);
        SetText(mx, "GegenMandatsreferenz", z.GegenMandatsreferenz, 35);
        SetText(mx, "TxID", z.TxID, 120);
        SetText(mx, "PrtryRef", z.PrtryRef, 120);
        SetText(mx, "AcctSvcrRef", z.AcctSvcrRef, 120);
        mx.post();
    }
    // Sorts the whole table, including rows from earlier files, so the order of the files does not
    // survive in mx.
    mx.SortBy(QStringLiteral("PrtryRef"), true, false);
    mx.first();
    return true;
}

bool TdmSepaCamt::ForEachUmsatz(const std::function<bool(const TvzkSepaCamtKuBEARecord &)> &Callback)
{
    bool ergebnis = true;
    // The loop moves the cursor of mx itself, so Callback must not move it or change the table.
    for (mx.first(); !mx.eof(); mx.next()) {
        TvzkSepaCamtKuBEARecord r;
        r.Datum = mx.field(QStringLiteral("Datum")).isNull() ? TDateTime()
                                                             : mx.field(QStringLiteral("Datum")).asDateTime();
        // Money in is positive, money out negative: Einnahme 0 and Ausgabe 25 give -25.
        r.Betrag = mx.field(QStringLiteral("Einnahme")).asCurrency() - mx.field(QStringLiteral("Ausgabe")).asCurrency();
        r.Bez = mx.field(QStringLiteral("Bez")).asText();
        r.GegenIBAN = mx.field(QStringLiteral("GegenIBAN")).asText();
        r.GegenBIC = mx.field(QStringLiteral("GegenBIC")).asText();
        r.TxID = mx.field(QStringLiteral("TxID")).asText();
        // The first reference that is not empty wins: the transaction id, then the proprietary
        // one, then the bank's own. If all three are empty, TxID stays empty.
        if (r.TxID.isEmpty())
            r.TxID = mx.field(QStringLiteral("PrtryRef")).asText();
        if (r.TxID.isEmpty())
            r.TxID = mx.field(QStringLiteral("AcctSvcrRef")).asText();
        r.GegenInhaber = mx.field(QStringLiteral("GegenInhaber")).asText();
        r.AddtlNtryInf = mx.field(QStringLiteral("AddtlNtryInf")).asText();
        ergebnis = Callback(r);
        // After a stop the cursor remains on the row that Callback turned down.
        if (!ergebnis)
            break;
    }
    return ergebnis;
}

void TdmSepaCamt::GetPathValue(const TCamtElement *Element, const QString &Path, QString &Value)
{
    // Cleared first, so the early return below cannot leave an older value behind.
    Value.clear();
    // Skipping empty parts allows the closing semicolon: "Amt;" is one name, not two.
    const QStringList namen = Path.split(u';', Qt::SkipEmptyParts);
    for (const QString &name : namen) {
        Element = Element ? Element->Kind(name) : nullptr;
        if (!Element)
            return;
    }
    // An empty path ends here at once and gives the text of Element itself.
    if (Element)
        Value = Element->Text;
}

TDateTime TdmSepaCamt::ISODatum(const QString &Text)
{
    // Covers only what follows the ten characters of the date: an optional time beginning with T,
    // then an optional zone. "T10:15Z" and "+02:00" match; " 10:15" with a blank does not.
    static const QRegularExpression zusatz(
        QStringLiteral("^(T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,9})?)?)?(Z|[+-]\\d{2}:\\d{2})?$"));
    if (Text.size() < 10 || !zusatz.match(QStringView(Text).mid(10)).hasMatch())
        return TDateTime();
    bool okJ = false, okM = false, okT = false;
    // Year, month and day are cut out at fixed positions, so the characters at the separators are
    // not examined.
    const int jahr = Text.mid(0, 4).toInt(&okJ);
    const int monat = Text.mid(5, 2).toInt(&okM);
    const int tag = Text.mid(8, 2).toInt(&okT);
    // Also rejects dates the calendar does not have, such as 2024-02-30.
    if (!okJ || !okM || !okT || !QDate::isValid(jahr, monat, tag))
        return TDateTime();
    return TDateTime::encodeDate(jahr, monat, tag);
}

// Callers share one object and with it mx and Unlesbar, so a new LoadZip replaces the rows for all
// of them.
TdmSepaCamt &dmSepaCamt()
{
    return SingleInstance<TdmSepaCamt>::get();
}

// References obtained from dmSepaCamt must not be used after this call.
void FreeDmSepaCamt()
{
    SingleInstance<TdmSepaCamt>::release();
}
