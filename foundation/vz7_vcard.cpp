#include "vz7_vcard.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "OwnerOnlyFile.h"
#include "TextFile.h"
#include "Win1252.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {

const QString QPParameter = QStringLiteral(";ENCODING=QUOTED-PRINTABLE");

// --- Writing ---------------------------------------------------------------------------------

// A backslash, ";" and "," are escaped in the components of N, ORG, ADR and in FN, so that
// no part splits into other fields (a reader of vCard 3.0 takes a plain "," for a list).
QString escaped(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u';' || c == u',')
            r += u'\\';
        r += c;
    }
    return r;
}

// The escaped components joined by ";"; empty when every component is, so that no line of
// separators only is written.
QString structured(std::initializer_list<QString> components)
{
    if (std::all_of(components.begin(), components.end(), [](const QString &c) { return c.isEmpty(); }))
        return QString();
    QStringList parts;
    for (const QString &c : components)
        parts << escaped(c);
    return parts.join(u';');
}

// True when the value cannot be written as it stands: a character outside printable ASCII,
// an "=", or a blank that reading would trim (at the end or next to a ";").
bool needsQuotedPrintable(const QString &v)
{
    if (v.endsWith(u' ') || v.contains(QStringLiteral(" ;")) || v.contains(QStringLiteral("; ")))
        return true;
    return std::any_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() > 0x7E || c == u'='; });
}

// The value's bytes in Windows-1252 when it holds them all (its C1 control block aside, which
// other programs' code pages lack), else in UTF-8; every byte outside printable ASCII, the
// blank and "=" as "=" and two hexadecimal digits. Charset names the encoding used.
QString qpEncode(const QString &value, QString &charset)
{
    const bool ansi = Win1252::canEncode(value)
        && std::none_of(value.begin(), value.end(), [](QChar c) { return c.unicode() >= 0x80 && c.unicode() <= 0x9F; });
    charset = ansi ? QStringLiteral("WINDOWS-1252") : QStringLiteral("UTF-8");
    QString r;
    for (const char byte : ansi ? Win1252::encode(value) : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        if (b > 0x20 && b < 0x7F && b != '=')
            r += QLatin1Char(byte);
        else
            r += QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return r;
}

void property(QStringList &lines, const QString &name, const QString &value)
{
    if (value.isEmpty())
        return;
    if (!needsQuotedPrintable(value)) {
        lines << name + u':' + value;
        return;
    }
    QString charset;
    const QString encoded = qpEncode(value, charset);
    lines << name + QStringLiteral(";CHARSET=") + charset + QPParameter + u':' + encoded;
}

QString adresse(const QString &po, const QString &ext, const QString &street, const QString &city,
                const QString &region, const QString &postal, const QString &country)
{
    return structured({po, ext, street, city, region, postal, country});
}

// --- Reading ---------------------------------------------------------------------------------

// The name and parameters of one property line ("item1.TEL;TYPE=WORK,VOICE;PREF").
struct Property {
    QString name;        // upper case, without a group prefix
    QSet<QString> types; // upper case: bare parameters and TYPE values, without PREF and INTERNET
    QString charset;     // upper case; empty when none is given
    bool quotedPrintable = false;
    bool binary = false; // BASE64: nothing the record holds
};

Property parseName(const QString &text)
{
    Property p;
    const QStringList parts = text.split(u';');
    p.name = UpperChars(TrimBlanks(parts.value(0)));
    p.name = p.name.mid(p.name.lastIndexOf(u'.') + 1);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString param = UpperChars(TrimBlanks(parts[i]));
        const qsizetype eq = param.indexOf(u'=');
        const QString key = eq < 0 ? QString() : param.left(eq);
        QString value = eq < 0 ? param : param.mid(eq + 1);
        value.remove(u'"');
        if (key == u"CHARSET") {
            p.charset = value;
        } else if (key.isEmpty() || key == u"ENCODING") {
            if (value == u"QUOTED-PRINTABLE")
                p.quotedPrintable = true;
            else if (value == u"BASE64" || value == u"B")
                p.binary = true;
            else if (key.isEmpty() && value != u"8BIT" && value != u"7BIT")
                p.types.insert(value);
        } else if (key == u"TYPE") {
            for (const QString &type : value.split(u','))
                p.types.insert(type);
        }
    }
    p.types.remove(QStringLiteral("PREF"));
    p.types.remove(QStringLiteral("INTERNET"));
    return p;
}

// How the file's text was decoded: a value's bytes are the text encoded the same way.
enum class FileCharset { Windows1252, Utf8, Utf16 };

struct CardContext {
    FileCharset file = FileCharset::Windows1252;
};

bool isAnsiCharset(const QString &charset)
{
    static const QStringList names{QStringLiteral("WINDOWS-1252"), QStringLiteral("CP1252"),
                                   QStringLiteral("ISO-8859-1"), QStringLiteral("ISO8859-1"),
                                   QStringLiteral("LATIN1"), QStringLiteral("US-ASCII"), QStringLiteral("ASCII")};
    return names.contains(charset);
}

// The bytes in the named character set as text; false for a character set the program
// does not know. A byte-order mark at the start is part of the value.
bool decodeCharset(const QByteArray &bytes, const QString &charset, QString &text)
{
    if (isAnsiCharset(charset)) {
        text = Win1252::decode(bytes);
        return true;
    }
    QStringDecoder decoder(charset.toLatin1().constData(), QStringConverter::Flag::ConvertInitialBom);
    if (!decoder.isValid())
        return false;
    text = decoder(bytes);
    return true;
}

// The value of a property as text: quoted-printable codes undone (a "=" at the end is a soft
// line break) and the bytes read in the property's character set, or the card's (that of the
// file) when it names none. False when the character set is unknown.
bool decodeValue(const QString &raw, const Property &p, const CardContext &card, QString &text)
{
    if (!p.quotedPrintable && (p.charset.isEmpty() || card.file == FileCharset::Utf16)) {
        text = raw;
        return true;
    }
    const auto bytesOf = [&card](QChar c) {
        return card.file == FileCharset::Windows1252 ? Win1252::encode(QString(c)) : QString(c).toUtf8();
    };
    QByteArray bytes;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (p.quotedPrintable && raw[i] == u'=') {
            if (i + 1 == raw.size())
                break;
            const int high = i + 2 < raw.size() ? HexDigitValue(raw[i + 1]) : 255;
            const int low = high > 15 ? 255 : HexDigitValue(raw[i + 2]);
            if (low <= 15) {
                bytes += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        bytes += bytesOf(raw[i]);
    }
    const QString charset = !p.charset.isEmpty() ? p.charset
        : card.file == FileCharset::Windows1252 ? QStringLiteral("WINDOWS-1252") : QStringLiteral("UTF-8");
    return decodeCharset(bytes, charset, text);
}

// Undoes the backslash escapes "\\", "\;", "\,", "\n" and "\N"; any other backslash stays.
QString unescaped(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (text[i] == u'\\' && (next == u'\\' || next == u';' || next == u',')) {
            r += next;
            ++i;
        } else if (text[i] == u'\\' && (next == u'n' || next == u'N')) {
            r += u'\n';
            ++i;
        } else {
            r += text[i];
        }
    }
    return r;
}

// The components of a structured value, split at every ";" that no backslash escapes.
QStringList splitComponents(const QString &raw)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size()) {
            current += raw[i];
            current += raw[++i];
        } else if (raw[i] == u';') {
            parts << current;
            current.clear();
        } else {
            current += raw[i];
        }
    }
    return parts << current;
}

// Local time of a REV value "yyyymmddThhmmss[Z]"; 0 for the parts that are no date or time.
TDateTime revWert(const QString &value)
{
    const QDate date = QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(value.mid(9, 6), QStringLiteral("HHmmss"));
    if (!date.isValid())
        return time.isValid() ? TDateTime::fromTime(time) : TDateTime();
    QDateTime dt(date, time.isValid() ? time : QTime(0, 0), value.endsWith(u'Z') ? Qt::UTC : Qt::LocalTime);
    return TDateTime::fromDateTime(dt.toLocalTime());
}

// The record field a property with the given types fills; nullptr when none. The types of
// each property are a set: order, "TYPE=" lists, PREF and INTERNET do not matter. A number or
// URL without a location sets OnlyWhenEmpty: it fills its field only while the field is empty,
// so that an explicit TEL;HOME is never overwritten by a plain TEL.
QString *typedField(const Property &p, TvzkVCardRecord &r, bool &OnlyWhenEmpty)
{
    OnlyWhenEmpty = false;
    QSet<QString> t = p.types;
    const auto only = [&t](std::initializer_list<const char *> names) {
        QSet<QString> wanted;
        for (const char *n : names)
            wanted.insert(QLatin1String(n));
        return t == wanted;
    };
    if (p.name == u"TEL") {
        const bool fax = t.remove(QStringLiteral("FAX"));
        t.remove(QStringLiteral("VOICE"));
        OnlyWhenEmpty = only({});
        if (fax)
            return only({"WORK"}) ? &r.FaxWork : only({"HOME"}) || only({}) ? &r.FaxHome : nullptr;
        return only({"WORK"}) ? &r.TelWork : only({"HOME"}) || only({}) ? &r.TelHome : only({"CELL"}) ? &r.TelCell : nullptr;
    }
    if (p.name == u"EMAIL")
        return only({}) || only({"WORK"}) || only({"HOME"}) ? &r.Email : nullptr;
    if (p.name == u"URL") {
        OnlyWhenEmpty = only({});
        return only({"WORK"}) || only({}) ? &r.UrlWork : nullptr;
    }
    return nullptr;
}

void parseLine(const QString &line, const CardContext &card, TvzkVCardRecord &r)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return;
    const Property p = parseName(line.left(colon));
    const QString raw = line.mid(colon + 1);
    if (p.binary)
        return;
    QString value;
    if (!decodeValue(raw, p, card, value))
        return;
    const bool text30 = !r.Version.isEmpty() && r.Version != u"2.1";
    // Split and trimmed before decoding: an encoded ";" or blank belongs to the text.
    const QStringList rawParts = splitComponents(raw);
    const auto part = [&](int index, bool trim) {
        QString v;
        decodeValue(trim ? TrimBlanks(rawParts.value(index)) : rawParts.value(index), p, card, v);
        return unescaped(v);
    };
    const auto adr = [&part](QString &po, QString &ext, QString &street, QString &city, QString &region,
                             QString &postal, QString &country) {
        po = part(0, false);
        ext = part(1, false);
        street = part(2, false);
        city = part(3, false);
        region = part(4, false);
        postal = part(5, false);
        country = part(6, false);
    };
    const QString &n = p.name;
    const bool plain = p.types.isEmpty();
    // The kinds of delivery an address is good for do not tell home from work.
    QSet<QString> adrTypes = p.types;
    for (const char *kind : {"POSTAL", "PARCEL", "DOM", "INTL"})
        adrTypes.remove(QLatin1String(kind));
    if (n == u"VERSION" && plain) {
        r.Version = value;
    } else if (n == u"N" && plain) {
        r.NText = value;
        r.FamilyName = part(0, false);
        r.GivenName = part(1, true);
        r.AdditionalNames = part(2, true);
        r.NamePrefix = part(3, true);
    } else if (n == u"FN" && plain) {
        r.FN = unescaped(value);
    } else if (n == u"ORG" && plain) {
        r.OrgName = part(0, false);
        r.OrgUnit = part(1, false);
    } else if (n == u"TITLE" && plain) {
        r.Title = text30 ? unescaped(value) : value;
    } else if (n == u"ADR" && (adrTypes.isEmpty() || adrTypes == QSet<QString>{QStringLiteral("HOME")})) {
        r.HasHomeAdr = true;
        adr(r.HomePOBox, r.HomeExtended, r.HomeStreet, r.HomeCity, r.HomeRegion, r.HomePostalCode, r.HomeCountry);
    } else if (n == u"ADR" && adrTypes == QSet<QString>{QStringLiteral("WORK")}) {
        r.HasWorkAdr = true;
        adr(r.WorkPOBox, r.WorkExtended, r.WorkStreet, r.WorkCity, r.WorkRegion, r.WorkPostalCode, r.WorkCountry);
    } else if (n == u"X-GENDER" && plain) {
        const QString g = UpperChars(TrimBlanks(value));
        if (g == u"MALE")
            r.Gender = QStringLiteral("M");
        else if (g == u"FEMALE")
            r.Gender = QStringLiteral("W");
    } else if (n == u"X-ORGADESK-TEL2" && plain) {
        const QString seite = UpperChars(TrimBlanks(value));
        if (seite == u"HOME" || seite == u"WORK")
            r.SecondTel = seite;
    } else if (n == u"ROLE" && plain) {
        r.Role = text30 ? unescaped(value) : value;
    } else if (n == u"REV" && plain) {
        r.Rev = revWert(value.trimmed());
    } else if (n == u"UID" && plain) {
        r.UID = value;
    } else if (bool onlyWhenEmpty = false; QString *field = typedField(p, r, onlyWhenEmpty)) {
        if (!onlyWhenEmpty || field->isEmpty())
            *field = value;
    }
}

bool isLine(const QString &line, const char *text)
{
    return TrimBlanks(line).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// The property line being gathered from a line and its continuations. Where its name ends
// and whether it is quoted-printable are found once, looking only at what each continuation
// adds, so that a long folded line costs its length.
class PendingLine {
public:
    const QString &text() const { return FText; }
    void start(const QString &line)
    {
        FText = line;
        FColon = -1;
        FSearched = 0;
        FQuotedPrintable = false;
        findColon();
    }
    void append(QStringView part)
    {
        FText += part;
        findColon();
    }
    // A quoted-printable line that ends with "=": its value goes on in the next line.
    bool hasSoftBreak() const { return FQuotedPrintable && FText.endsWith(u'='); }
    void chop() { FText.chop(1); }

private:
    void findColon()
    {
        if (FColon >= 0)
            return;
        FColon = FText.indexOf(u':', FSearched);
        FSearched = FText.size();
        FQuotedPrintable =
            FColon >= 0 && QStringView(FText).left(FColon).contains(QStringLiteral("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
    }

    QString FText;
    qsizetype FColon = -1;
    qsizetype FSearched = 0;  // FText holds no colon before here
    bool FQuotedPrintable = false;
};

// Reads the lines of one card from Index on (after its BEGIN line) up to END:VCARD. A line
// that begins with a blank or tab continues the one before without that character.
void readCard(const QStringList &lines, qsizetype &index, const CardContext &card, TvzkVCardRecord &r)
{
    PendingLine pending;
    while (index < lines.size()) {
        const QString &line = lines[index++];
        if (isLine(line, "END:VCARD"))
            break;
        if (pending.hasSoftBreak()) {
            pending.chop();
            pending.append(line);
        } else if (line.startsWith(u' ') || line.startsWith(u'\t')) {
            pending.append(QStringView(line).mid(1));
        } else {
            parseLine(pending.text(), card, r);
            pending.start(line);
        }
    }
    parseLine(pending.text(), card, r);
}

struct CardFile {
    QStringList lines;
    CardContext card;
};

// The file's lines: UTF-8 or UTF-16 by a byte-order mark, UTF-8 when the bytes are valid
// UTF-8 without one, Windows-1252 otherwise.
CardFile readLines(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(FileName));
    QByteArray bytes = f.readAll();
    const QByteArray utf8Mark("\xEF\xBB\xBF", 3);
    if (TextFile::decode(bytes.left(4)).encoding == TextFile::Encoding::Windows1252) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (!utf8.hasError() && text.size() != bytes.size())
            bytes.prepend(utf8Mark);
    }
    TextFile::Content content = TextFile::decode(bytes);
    CardFile r;
    r.lines = std::move(content.lines);
    r.card.file = content.encoding == TextFile::Encoding::Windows1252 ? FileCharset::Windows1252
        : content.encoding == TextFile::Encoding::Utf8Bom                ? FileCharset::Utf8
                                                                         : FileCharset::Utf16;
    return r;
}

}  // namespace

bool WriteVCard(const QString &FileName, const TvzkVCardRecord &Rec)
{
    QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1")};
    property(lines, QStringLiteral("N"), structured({Rec.FamilyName, Rec.GivenName, Rec.AdditionalNames, Rec.NamePrefix}));
    property(lines, QStringLiteral("FN"), escaped(Rec.FN));
    // With a unit the name keeps its place, empty or not.
    property(lines, QStringLiteral("ORG"),
             Rec.OrgUnit.isEmpty() ? escaped(Rec.OrgName) : structured({Rec.OrgName, Rec.OrgUnit}));
    property(lines, QStringLiteral("TITLE"), Rec.Title);
    property(lines, QStringLiteral("TEL;WORK;VOICE"), Rec.TelWork);
    property(lines, QStringLiteral("TEL;HOME;VOICE"), Rec.TelHome);
    property(lines, QStringLiteral("TEL;CELL;VOICE"), Rec.TelCell);
    property(lines, QStringLiteral("TEL;HOME;FAX"), Rec.FaxHome);
    property(lines, QStringLiteral("TEL;WORK;FAX"), Rec.FaxWork);
    property(lines, QStringLiteral("ADR;WORK"),
             adresse(Rec.WorkPOBox, Rec.WorkExtended, Rec.WorkStreet, Rec.WorkCity, Rec.WorkRegion,
                     Rec.WorkPostalCode, Rec.WorkCountry));
    property(lines, QStringLiteral("ADR;HOME"),
             adresse(Rec.HomePOBox, Rec.HomeExtended, Rec.HomeStreet, Rec.HomeCity, Rec.HomeRegion,
                     Rec.HomePostalCode, Rec.HomeCountry));
    property(lines, QStringLiteral("URL;HOME"), Rec.UrlHome);
    property(lines, QStringLiteral("URL;WORK"), Rec.UrlWork);
    property(lines, QStringLiteral("ROLE"), Rec.Role);
    property(lines, QStringLiteral("EMAIL;PREF;INTERNET"), Rec.Email);
    const QString gender = UpperChars(Rec.Gender);
    if (gender == u"M")
        lines << QStringLiteral("X-GENDER:Male");
    else if (gender == u"W")
        lines << QStringLiteral("X-GENDER:Female");
    if (Rec.SecondTel == u"HOME" || Rec.SecondTel == u"WORK")
        lines << QStringLiteral("X-ORGADESK-TEL2:") + Rec.SecondTel;
    if (Rec.Rev.isSet())
        lines << QStringLiteral("REV:")
                     + Rec.Rev.toDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    lines << QStringLiteral("END:VCARD");

    const QByteArray bytes = TextFile::encode(lines, TextFile::Encoding::Windows1252);
    OwnerOnlySaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.\r%2").arg(FileName, file.errorString()));
    return true;
}

bool ReadVCard(const QString &FileName, TvzkVCardRecord &Rec, bool ShowMessages)
{
    Rec = TvzkVCardRecord();
    if (!QFile::exists(FileName)) {
        if (ShowMessages)
            ShowErrorBox(QStringLiteral("Datei\r%1\rnicht vorhanden.").arg(FileName));
        return false;
    }
    const CardFile content = readLines(FileName);
    const QStringList &lines = content.lines;
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        return false;
    if (!isLine(lines[0], "BEGIN:VCARD")) {
        if (ShowMessages)
            ShowInfoBox(QStringLiteral("Die Datei %1 enthält keine gültige VCard").arg(FileName));
        return false;
    }
    qsizetype index = 1;
    readCard(lines, index, content.card, Rec);
    return true;
}

void ReadVCards(const QString &FileName, const TvzkVCardConsumer &Consumer)
{
    if (!QFile::exists(FileName))
        return;
    const CardFile content = readLines(FileName);
    const QStringList &lines = content.lines;
    bool stop = false;
    for (qsizetype index = 0; index < lines.size() && !stop;) {
        if (!isLine(lines[index++], "BEGIN:VCARD"))
            continue;
        TvzkVCardRecord rec;
        readCard(lines, index, content.card, rec);
        Consumer(rec, stop);
    }
}

QString VCardDateTimeISO(TDateTime DateTime)
{
    return DateTime.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}
