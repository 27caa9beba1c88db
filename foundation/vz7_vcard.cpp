#include "vz7_vcard.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "TextFile.h"
#include "Win1252.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {

// The characters written quoted-printable with their codes; "=" comes first so that the
// codes written for the others are not encoded again.
const char16_t *const QPCodes[][2] = {
    {u"=", u"=3D"}, {u"ä", u"=E4"}, {u"ö", u"=F6"}, {u"ü", u"=FC"}, {u"ß", u"=DF"},
    {u"é", u"=E9"}, {u"Ä", u"=C4"}, {u"Ö", u"=D6"}, {u"Ü", u"=DC"}, {u"€", u"=80"},
};

const QString QPParameter = QStringLiteral(";ENCODING=QUOTED-PRINTABLE");
const QString Utf8Parameter = QStringLiteral(";CHARSET=UTF-8");

QString qpEncode(const QString &value)
{
    QString r = value;
    for (const auto &c : QPCodes)
        r.replace(QString::fromUtf16(c[0]), QString::fromUtf16(c[1]));
    return r;
}

// One pass from left to right, so that a decoded "=" never starts another code.
QString qpDecode(const QString &value)
{
    QString r;
    r.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'=' && i + 2 < value.size()) {
            const QStringView code = QStringView(value).mid(i, 3);
            const auto *hit = std::find_if(std::begin(QPCodes), std::end(QPCodes),
                                           [code](const auto &c) { return code == QStringView(c[1]); });
            if (hit != std::end(QPCodes)) {
                r += QStringView((*hit)[0]);
                i += 2;
                continue;
            }
        }
        r += value[i];
    }
    return r;
}

// The UTF-8 bytes of the value, every one outside the printable ASCII characters (and "=" and
// the blank) as "=" and two hexadecimal digits; ";" stays, it separates the components.
QString utf8Encode(const QString &value)
{
    QString r;
    for (const char byte : value.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        if (b > 0x20 && b < 0x7F && b != '=')
            r += QLatin1Char(byte);
        else
            r += QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return r;
}

// Reverses utf8Encode; an "=" without two hexadecimal digits stays.
QString utf8Decode(const QString &value)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const int high = value[i] == u'=' && i + 2 < value.size() ? HexDigitValue(value[i + 1]) : 255;
        const int low = high > 15 ? 255 : HexDigitValue(value[i + 2]);
        if (low <= 15) {
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += QString(value[i]).toUtf8();
        }
    }
    // A byte-order mark at the start is part of the value.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8(bytes);
}

// True when the value cannot be written as it stands: a character the code page lacks, a
// control character, or a blank that reading would trim (at the end or next to a ";").
bool needsUtf8(const QString &v)
{
    if (!Win1252::canEncode(v) || v.endsWith(u' ') || v.contains(QStringLiteral(" ;"))
        || v.contains(QStringLiteral("; ")))
        return true;
    return std::any_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x20; });
}

void property(QStringList &lines, const QString &name, const QString &value)
{
    if (value.isEmpty() || value.count(u';') == value.size())
        return;
    if (needsUtf8(value)) {
        lines << name + Utf8Parameter + QPParameter + u':' + utf8Encode(value);
        return;
    }
    const QString encoded = qpEncode(value);
    lines << name + (encoded == value ? QString() : QPParameter) + u':' + encoded;
}

QString adresse(const QString &po, const QString &ext, const QString &street, const QString &city,
                const QString &region, const QString &postal, const QString &country)
{
    QString r;
    for (const QString *part : {&po, &ext, &street, &city, &region, &postal})
        r += QString(*part).replace(u';', u' ') + u';';
    return r + QString(country).replace(u';', u' ');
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

QString component(const QStringList &parts, int index) { return parts.value(index); }

void parseLine(const QString &line, TvzkVCardRecord &r)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return;
    QString name = line.left(colon);
    const QString raw = line.mid(colon + 1);
    QString (*decode)(const QString &) = [](const QString &v) { return v; };
    if (name.contains(QPParameter)) {
        name.remove(QPParameter);
        const bool utf8 = name.contains(Utf8Parameter, Qt::CaseInsensitive);
        name.remove(Utf8Parameter, Qt::CaseInsensitive);
        decode = utf8 ? utf8Decode : qpDecode;
    }
    const QString n = UpperChars(TrimBlanks(name));
    const QString value = decode(raw);
    // Split and trimmed before decoding: an encoded ";" or blank belongs to the text.
    const QStringList rawParts = raw.split(u';');
    QStringList parts;
    for (const QString &part : rawParts)
        parts << decode(part);
    const auto trimmed = [&](int index) { return decode(TrimBlanks(rawParts.value(index))); };
    const auto is = [&n](std::initializer_list<const char *> names) {
        for (const char *candidate : names)
            if (n == QLatin1String(candidate))
                return true;
        return false;
    };
    const auto adr = [&parts](QString &po, QString &ext, QString &street, QString &city, QString &region,
                              QString &postal, QString &country) {
        po = component(parts, 0);
        ext = component(parts, 1);
        street = component(parts, 2);
        city = component(parts, 3);
        region = component(parts, 4);
        postal = component(parts, 5);
        country = component(parts, 6);
    };
    if (is({"VERSION"})) {
        r.Version = value;
    } else if (is({"N"})) {
        r.NText = value;
        r.FamilyName = component(parts, 0);
        r.GivenName = trimmed(1);
        r.AdditionalNames = trimmed(2);
        r.NamePrefix = trimmed(3);
    } else if (is({"FN"})) {
        r.FN = value;
    } else if (is({"ORG"})) {
        r.OrgName = component(parts, 0);
        r.OrgUnit = component(parts, 1);
    } else if (is({"TITLE"})) {
        r.Title = value;
    } else if (is({"ADR", "ADR;HOME"})) {
        r.HasHomeAdr = true;
        adr(r.HomePOBox, r.HomeExtended, r.HomeStreet, r.HomeCity, r.HomeRegion, r.HomePostalCode, r.HomeCountry);
    } else if (is({"ADR;WORK"})) {
        r.HasWorkAdr = true;
        adr(r.WorkPOBox, r.WorkExtended, r.WorkStreet, r.WorkCity, r.WorkRegion, r.WorkPostalCode, r.WorkCountry);
    } else if (is({"X-GENDER"})) {
        const QString g = UpperChars(TrimBlanks(value));
        if (g == u"MALE")
            r.Gender = QStringLiteral("M");
        else if (g == u"FEMALE")
            r.Gender = QStringLiteral("W");
    } else if (is({"ROLE"})) {
        r.Role = value;
    } else if (is({"URL;WORK"})) {
        r.UrlWork = value;
    } else if (is({"REV"})) {
        r.Rev = revWert(value.trimmed());
    } else if (is({"TEL;WORK", "TEL;WORK;VOICE"})) {
        r.TelWork = value;
    } else if (is({"TEL;HOME", "TEL;HOME;VOICE", "TEL;VOICE"})) {
        r.TelHome = value;
    } else if (is({"TEL;CELL", "TEL;CELL;VOICE"})) {
        r.TelCell = value;
    } else if (is({"TEL;WORK;FAX"})) {
        r.FaxWork = value;
    } else if (is({"TEL;HOME;FAX"})) {
        r.FaxHome = value;
    } else if (is({"EMAIL;PREF;INTERNET", "EMAIL;WORK;INTERNET"})) {
        r.Email = value;
    } else if (is({"UID"})) {
        r.UID = value;
    }
}

bool isLine(const QString &line, const char *text)
{
    return TrimBlanks(line).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

// Reads the lines of one card from Index on (after its BEGIN line) up to END:VCARD.
void readCard(const QStringList &lines, qsizetype &index, TvzkVCardRecord &r)
{
    QString pending;
    while (index < lines.size()) {
        const QString &line = lines[index++];
        if (isLine(line, "END:VCARD"))
            break;
        if (line.startsWith(u' ')) {
            pending += TrimBlanks(line);
        } else {
            parseLine(pending, r);
            pending = line;
        }
    }
    parseLine(pending, r);
}

TextFile::Content readLines(const QString &FileName)
{
    TextFile::Content content;
    if (!TextFile::read(FileName, content))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(FileName));
    return content;
}

}  // namespace

bool WriteVCard(const QString &FileName, const TvzkVCardRecord &Rec)
{
    QStringList lines{QStringLiteral("BEGIN:VCARD"), QStringLiteral("VERSION:2.1")};
    property(lines, QStringLiteral("N"),
             QStringList({Rec.FamilyName, Rec.GivenName, Rec.AdditionalNames, Rec.NamePrefix}).join(u';'));
    property(lines, QStringLiteral("FN"), Rec.FN);
    // With a unit the name keeps its place, empty or not.
    property(lines, QStringLiteral("ORG"), Rec.OrgUnit.isEmpty() ? Rec.OrgName : Rec.OrgName + u';' + Rec.OrgUnit);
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
    if (Rec.Rev.isSet())
        lines << QStringLiteral("REV:")
                     + Rec.Rev.toDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    lines << QStringLiteral("END:VCARD");

    const QByteArray bytes = TextFile::encode(lines, TextFile::Encoding::Windows1252);
    QSaveFile file(FileName);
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
    const TextFile::Content content = readLines(FileName);
    const QStringList &lines = content.lines;
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        return false;
    if (!isLine(lines[0], "BEGIN:VCARD")) {
        if (ShowMessages)
            ShowInfoBox(QStringLiteral("Die Datei %1 enthält keine gültige VCard").arg(FileName));
        return false;
    }
    qsizetype index = 1;
    readCard(lines, index, Rec);
    return true;
}

void ReadVCards(const QString &FileName, const TvzkVCardConsumer &Consumer)
{
    if (!QFile::exists(FileName))
        return;
    const TextFile::Content content = readLines(FileName);
    const QStringList &lines = content.lines;
    bool stop = false;
    for (qsizetype index = 0; index < lines.size() && !stop;) {
        if (!isLine(lines[index++], "BEGIN:VCARD"))
            continue;
        TvzkVCardRecord rec;
        readCard(lines, index, rec);
        Consumer(rec, stop);
    }
}

QString VCardDateTimeISO(TDateTime DateTime)
{
    return DateTime.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}
