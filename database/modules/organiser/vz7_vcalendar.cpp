#include "vz7_vcalendar.h"

#include "vz7_str_translit.h"
#include "vz7_vcalendar_pruefung.h"
#include "vz7_vcalendar_zeilen.h"
#include "vz7_vcalendar_zonen.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTimeZone>

#include <libical/ical.h>

#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent *Component) const { icalcomponent_free(Component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ParserDeleter {
    void operator()(icalparser *Parser) const { icalparser_free(Parser); }
};
using ParserPtr = std::unique_ptr<icalparser, ParserDeleter>;

// Malformed data is no fatal error while lines are handed to the parser, as in libical's own
// parse of a text.
class NichtFatal {
public:
    NichtFatal() : FAlt(icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR))
    {
        icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    }
    ~NichtFatal() { icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, FAlt); }
    NichtFatal(const NichtFatal &) = delete;
    NichtFatal &operator=(const NichtFatal &) = delete;

private:
    icalerrorstate FAlt;
};

// A line that held NUL bytes: its number, their count, and whether they were passed over (in
// the producer id) instead of read as the picture of NUL in a value.
struct NulZeile {
    int Nummer;
    qsizetype Anzahl;
    bool Uebergangen;
};

// The notes on the lines that hold NUL bytes: the first ones by number, the others counted.
QStringList NulHinweise(const QList<NulZeile> &Zeilen)
{
    QStringList hinweise;
    for (qsizetype i = 0; i < Zeilen.size() && i < IcsEinzelneHinweise; ++i) {
        const NulZeile &z = Zeilen.at(i);
        hinweise << QStringLiteral("Zeile %1 der Datei enthält %2 (%3).")
                        .arg(z.Nummer)
                        .arg(z.Anzahl == 1 ? QStringLiteral("ein NUL-Byte") : QStringLiteral("%1 NUL-Bytes").arg(z.Anzahl),
                             z.Uebergangen ? QStringLiteral("in der Herstellerkennung übergangen")
                                           : QStringLiteral("im Namen übergangen, im Wert als \u2400 gelesen"));
    }
    if (Zeilen.size() > IcsEinzelneHinweise)
        hinweise << QStringLiteral("%1 weitere Zeilen der Datei enthalten NUL-Bytes (ebenso gelesen).")
                        .arg(Zeilen.size() - IcsEinzelneHinweise);
    return hinweise;
}

const QString Unbekannt = QStringLiteral("unbekannt");

// The producer id of the calendars this program writes.
constexpr char EigeneProdId[] = "-//Quarzlicht//Orgadesk 5.2//DE";

enum class Regel { UidA, Uid36, Frei };

struct Produzent {
    const char *ProdId;
    Regel Art;
};

// The producers whose files are accepted, in the order they are compared; this program's own
// calendars come back in.
const Produzent Produzenten[] = {
    {"-//Ensemble Independent//vPim 0.360//EN", Regel::UidA},
    {"-//Mozilla.org/NONSGML Mozilla Calendar V1.1//EN", Regel::UidA},
    {"-//Mozilla.org/NONSGML Mozilla Calendar V1.0//EN", Regel::Uid36},
    {"-//Lotus Development Corporation//NONSGML Notes 8.5.1//EN_C", Regel::Frei},
    {"-//Google Inc//Google Calendar 70.9054//EN", Regel::Frei},
    {"ownCloud Calendar 0.6.4", Regel::Frei},
    {"-//Microsoft Corporation//Outlook 14.0 MIMEDIR//EN", Regel::Frei},
    {EigeneProdId, Regel::Frei},
};

// The characters of PRODID values looked at (VCalendarProdIdZeichen).
thread_local qsizetype ProdIdZeichen = 0;

bool IstProdId(const QString &ProdId, const char *Id)
{
    ProdIdZeichen += ProdId.size();
    return ProdId.trimmed().compare(QLatin1String(Id), Qt::CaseInsensitive) == 0;
}

// Decides the producer of the calendar whose PRODID Record now holds: once per calendar, as a
// PRODID may be long and every property of its events asks.
void ProduzentBestimmen(TvzkVCalendarRecord &Record)
{
    ProdIdZeichen += Record.PRODID.size();
    const QString prodId = Record.PRODID.trimmed();
    Record.Produzent = -1;
    for (int i = 0; i < int(std::size(Produzenten)); ++i)
        if (prodId.compare(QLatin1String(Produzenten[i].ProdId), Qt::CaseInsensitive) == 0) {
            Record.Produzent = i;
            break;
        }
    Record.Eigen = Record.Produzent >= 0 && Produzenten[Record.Produzent].ProdId == EigeneProdId;
    Record.EndeExklusiv = ICSEndeExklusiv(prodId);
}

QString Text(const char *Value)
{
    return Value ? QString::fromUtf8(Value) : QString();
}

bool IstSteuerzeichen(QChar C) { return C.unicode() < 0x20 || C.unicode() == 0x7F; }

constexpr char16_t NulBild = 0x2400;

QChar Bild(QChar Control) { return QChar(Control.unicode() == 0x7F ? 0x2421 : NulBild + Control.unicode()); }

// The control character a picture stands for in the program's own files; NUL for none (the
// picture of NUL, which marks a picture standing for itself, or no picture at all).
QChar Steuerzeichen(QChar C, QStringView Kept)
{
    if (C.unicode() <= NulBild || C.unicode() > 0x2421 || C.unicode() == 0x2420)
        return QChar();
    const QChar control(C.unicode() == 0x2421 ? 0x7F : C.unicode() - NulBild);
    return Kept.contains(control) ? QChar() : control;
}

// Control characters but those kept as their Unicode control pictures (U+2400 + code, DEL
// U+2421): a text value cannot hold them, and the writer would drop some of them. A picture
// the text holds itself, and NUL, get the picture of NUL before them.
QString SteuerzeichenAlsBilder(const QString &Text, QStringView Kept)
{
    QString text;
    text.reserve(Text.size());
    for (const QChar c : Text) {
        if (c.unicode() == 0 || c.unicode() == NulBild || !Steuerzeichen(c, Kept).isNull()) {
            text += QChar(NulBild);
            text += c.unicode() == 0 ? QChar(NulBild) : c;
        } else {
            text += IstSteuerzeichen(c) && !Kept.contains(c) ? Bild(c) : c;
        }
    }
    return text;
}

// A picture after the picture of NUL stands for itself; the picture of NUL alone stays, as no
// text the program keeps holds NUL. A line feed of the text becomes Zeilenumbruch.
QString BilderAlsSteuerzeichen(const QString &Text, QStringView Kept, QStringView Zeilenumbruch = u"\n")
{
    QString text;
    text.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c.unicode() == NulBild && i + 1 < Text.size() &&
            (Text.at(i + 1).unicode() == NulBild || !Steuerzeichen(Text.at(i + 1), Kept).isNull()))
            text += Text.at(++i);
        else if (c == u'\n')
            text += Zeilenumbruch;
        else if (const QChar control = Steuerzeichen(c, Kept); !control.isNull())
            text += control;
        else
            text += c;
    }
    return text;
}

// Line breaks of an unescaped text become blanks: the appointment's texts are single lines.
QString EineZeile(const char *Value)
{
    QString text = Text(Value);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

TDateTime LocalFromUtcSeconds(time_t Seconds)
{
    return TDateTime::fromDateTime(QDateTime::fromSecsSinceEpoch(Seconds, QTimeZone::utc()).toLocalTime());
}

TDateTime Floating(const icaltimetype &Time)
{
    return TDateTime::encodeDate(Time.year, Time.month, Time.day) +
           TDateTime::encodeTime(Time.hour, Time.minute, Time.second).value();
}

// The local time of a DATE or DATE-TIME value; Tzid names its zone as the file spells it (empty:
// none), Zonen holds the calendar's VTIMEZONE blocks (may be null). A zone the calendar does not
// hold is looked up by its name in the computer's zone data (IcsBenannteZone).
TDateTime LocalTime(icaltimetype Time, const QByteArray &Tzid, TIcsZonen *Zonen)
{
    if (icaltime_is_null_time(Time) || !icaltime_is_valid_time(Time) ||
        !QDate(Time.year, Time.month, Time.day).isValid() || !QTime(Time.hour, Time.minute, Time.second).isValid())
        return TDateTime();
    if (Time.is_date)
        return TDateTime::encodeDate(Time.year, Time.month, Time.day);
    if (icaltime_is_utc(Time))
        return LocalFromUtcSeconds(icaltime_as_timet_with_zone(Time, icaltimezone_get_utc_timezone()));
    if (!Tzid.isEmpty()) {
        if (const std::optional<int> versatz = Zonen ? Zonen->Versatz(Tzid, Time) : std::nullopt)
            return LocalFromUtcSeconds(IcsLokaleSekunden(Time) - *versatz);
        const QTimeZone qtZone = Zonen ? Zonen->Benannt(Tzid) : IcsBenannteZone(Tzid);
        if (qtZone.isValid()) {
            const QDateTime inZone(QDate(Time.year, Time.month, Time.day), QTime(Time.hour, Time.minute, Time.second),
                                   qtZone);
            return TDateTime::fromDateTime(inZone.toLocalTime());
        }
    }
    return Floating(Time);
}

TDateTime PropertyTime(icalproperty *Property, TIcsZonen *Zonen)
{
    icalparameter *tzid = icalproperty_get_first_parameter(Property, ICAL_TZID_PARAMETER);
    icalvalue *value = icalproperty_get_value(Property);
    if (!value)
        return TDateTime();
    const char *zone = tzid ? icalparameter_get_tzid(tzid) : nullptr;
    return LocalTime(icalvalue_get_datetime(value), zone ? QByteArray(zone) : QByteArray(), Zonen);
}

// The text value's line breaks stood for CR LF (IcsXZeilenende).
bool MitCrLf(icalproperty *Property)
{
    for (icalparameter *p = icalproperty_get_first_parameter(Property, ICAL_X_PARAMETER); p;
         p = icalproperty_get_next_parameter(Property, ICAL_X_PARAMETER))
        if (qstricmp(icalparameter_get_xname(p), IcsXZeilenende) == 0)
            return true;
    return false;
}

bool IstDatum(icalproperty *Property)
{
    icalvalue *value = icalproperty_get_value(Property);
    return value && icalvalue_isa(value) == ICAL_DATE_VALUE;
}

void StoreProperty(icalproperty *Property, TIcsZonen *Zonen, TvzkVCalendarRecord &Record)
{
    // Control pictures stand for control characters only in the program's own files; in any
    // other file a picture is what its writer meant. Only the program's own files keep line
    // breaks: it wrote them.
    const bool eigen = Record.Eigen;
    const auto text = [eigen, Property](const char *Value) {
        return eigen ? IcsTextAusWert(Text(Value), MitCrLf(Property)) : EineZeile(Value);
    };
    switch (icalproperty_isa(Property)) {
    case ICAL_VERSION_PROPERTY:
        Record.VERSION = Text(icalproperty_get_version(Property));
        break;
    case ICAL_PRODID_PROPERTY:
        // The producer is the calendar's; a PRODID inside an event does not change it.
        if (icalcomponent_isa(icalproperty_get_parent(Property)) != ICAL_VCALENDAR_COMPONENT)
            break;
        Record.PRODID = Text(icalproperty_get_prodid(Property));
        ProduzentBestimmen(Record);
        break;
    case ICAL_DTSTAMP_PROPERTY:
        Record.DTSTAMP = PropertyTime(Property, Zonen);
        break;
    case ICAL_DTSTART_PROPERTY:
        Record.DTSTART = PropertyTime(Property, Zonen);
        break;
    case ICAL_DTEND_PROPERTY:
        Record.DTEND = PropertyTime(Property, Zonen);
        if (IstDatum(Property) && Record.DTEND.isSet() && Record.EndeExklusiv)
            Record.DTEND = Record.DTEND - 1;
        break;
    case ICAL_SUMMARY_PROPERTY:
        Record.SUMMARY = text(icalproperty_get_summary(Property));
        break;
    case ICAL_DESCRIPTION_PROPERTY:
        Record.DESCRIPTION = text(icalproperty_get_description(Property));
        Record.HatDescription = true;
        break;
    case ICAL_LOCATION_PROPERTY:
        Record.LOCATION = text(icalproperty_get_location(Property));
        Record.HatLocation = true;
        break;
    case ICAL_CATEGORIES_PROPERTY:
        Record.CATEGORIES = EineZeile(icalproperty_get_categories(Property));
        break;
    case ICAL_URL_PROPERTY:
        Record.URL = Text(icalproperty_get_url(Property));
        break;
    case ICAL_UID_PROPERTY:
        Record.UID = eigen ? IcsUidAusText(Text(icalproperty_get_uid(Property))) : Text(icalproperty_get_uid(Property));
        break;
    case ICAL_RECURRENCEID_PROPERTY:
        Record.Verschoben = true;
        break;
    case ICAL_X_PROPERTY:
        if (!eigen)
            break;
        if (qstrcmp(icalproperty_get_x_name(Property), IcsXArt) == 0)
            Record.Art = Text(icalproperty_get_x(Property)).trimmed();
        else if (qstrcmp(icalproperty_get_x_name(Property), IcsXOhneEnde) == 0)
            Record.OhneEnde = true;
        else if (qstrcmp(icalproperty_get_x_name(Property), IcsXDatenbank) == 0)
            Record.Datenbank = Text(icalproperty_get_x(Property)).trimmed();
        else if (qstrcmp(icalproperty_get_x_name(Property), IcsXTermin) == 0)
            Record.Termin = Text(icalproperty_get_x(Property)).trimmed().toInt();
        else if (qstrcmp(icalproperty_get_x_name(Property), IcsXAlterstext) == 0)
            Record.Alterstext = true;
        else if (qstrcmp(icalproperty_get_x_name(Property), IcsXKennung) == 0)
            Record.Kennung = IcsUidAusText(Text(icalproperty_get_x(Property)));
        else if (qstrcmp(icalproperty_get_x_name(Property), IcsXStempel) == 0) {
            Record.Abgleich = Text(icalproperty_get_x(Property)).trimmed();
            Record.HatAbgleich = true;
        } else if (qstrcmp(icalproperty_get_x_name(Property), IcsXAb) == 0)
            Record.Ab = ICSDateTime(Text(icalproperty_get_x(Property)).trimmed()).datePart();
        break;
    default:
        break;
    }
}

void StoreProperties(icalcomponent *Component, TIcsZonen *Zonen, TvzkVCalendarRecord &Record)
{
    for (icalproperty *p = icalcomponent_get_first_property(Component, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(Component, ICAL_ANY_PROPERTY))
        StoreProperty(p, Zonen, Record);
}

// UID rule A: a prefix, 32 characters and "@host"; the prefix goes into CATEGORIES.
bool UidRegelA(TvzkVCalendarRecord &Record)
{
    if (Record.UID.isEmpty())
        return true;
    const int p = Record.UID.indexOf(QLatin1Char('@')) + 1;
    Record.CATEGORIES = Record.UID.left(qMax(0, p - 33));
    Record.UID = Record.UID.mid(qMax(0, p - 33), qMin(32, qMax(0, p - 1))).trimmed();
    return Record.UID.length() == 32;
}

// Reads every VEVENT of one VCALENDAR; false when the callback stopped.
bool ReadCalendar(icalcomponent *Calendar, TIcsZonen &Zonen, TvzkVCalendarRecord &Record,
                  const TvzkVCalendarEvent &Callback, void *Data)
{
    Record.Datenbank.clear();
    Record.Ab = TDateTime();
    Zonen.Kalender(Calendar);
    StoreProperties(Calendar, &Zonen, Record);
    for (icalcomponent *event = icalcomponent_get_first_component(Calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(Calendar, ICAL_VEVENT_COMPONENT)) {
        StoreProperties(event, &Zonen, Record);
        CheckVCalendarRecord(Record);
        bool stop = false;
        Callback(Data, Record, stop);
        ClearVCalendarRecord(Record, false);
        if (stop)
            return false;
    }
    return true;
}

}  // namespace

QString IcsUidText(const QString &Uid) { return SteuerzeichenAlsBilder(Uid, u"\n\t"); }

QString IcsUidAusText(const QString &Text) { return BilderAlsSteuerzeichen(Text, u"\n\t"); }

QString IcsTextWert(const QString &Text, bool *CrLf)
{
    const bool crlf = Text.contains(QLatin1String("\r\n"));
    if (CrLf)
        *CrLf = crlf;
    if (!crlf)
        return SteuerzeichenAlsBilder(Text, u"\n\t");
    QStringList teile = Text.split(QLatin1String("\r\n"));
    for (QString &teil : teile)
        teil = SteuerzeichenAlsBilder(teil, u"\t");
    return teile.join(u'\n');
}

QString IcsTextAusWert(const QString &Text, bool CrLf)
{
    return CrLf ? BilderAlsSteuerzeichen(Text, u"\t", u"\r\n") : BilderAlsSteuerzeichen(Text, u"\n\t");
}

QString IcsEigeneProdId() { return QLatin1String(EigeneProdId); }

qsizetype VCalendarProdIdZeichen() { return ProdIdZeichen; }

bool ICSEndeExklusiv(const QString &ProdId)
{
    return IstProdId(ProdId, "-//Microsoft Corporation//Outlook 14.0 MIMEDIR//EN") ||
           IstProdId(ProdId, "ownCloud Calendar 0.6.4") || IstProdId(ProdId, EigeneProdId);
}

void ClearVCalendarRecord(TvzkVCalendarRecord &Record, bool Complete)
{
    TvzkVCalendarRecord leer;
    if (Complete) {
        leer.PRODID = Unbekannt;
        leer.VERSION = Unbekannt;
    } else {
        leer.PRODID = Record.PRODID;
        leer.VERSION = Record.VERSION;
        leer.Unbekannt = Record.Unbekannt;
        leer.Produzent = Record.Produzent;
        leer.Eigen = Record.Eigen;
        leer.EndeExklusiv = Record.EndeExklusiv;
        leer.Datenbank = Record.Datenbank;
        leer.Ab = Record.Ab;
    }
    Record = std::move(leer);
}

void CheckVCalendarRecord(TvzkVCalendarRecord &Record)
{
    if (Record.DTSTART > Record.DTEND)
        Record.DTEND = Record.DTSTART;
    if (Record.Produzent >= 0) {
        switch (Produzenten[Record.Produzent].Art) {
        case Regel::UidA:
            Record.Unbekannt = !UidRegelA(Record);
            Record.SUMMARY = Utf8ToAnsiText(Record.SUMMARY);
            break;
        case Regel::Uid36:
            Record.Unbekannt = Record.UID.length() != 36;
            break;
        case Regel::Frei:
            Record.Unbekannt = false;
            break;
        }
    }
}

void ParseVCalendarLine(const QString &Line, TvzkVCalendarRecord &Record)
{
    const NichtFatal nichtFatal;
    const ParserPtr parser(icalparser_new());
    QByteArray anfang("BEGIN:VCALENDAR");
    QByteArray ende("END:VCALENDAR");
    icalparser_add_line(parser.get(), anfang.data());
    TIcsZeile zeile = IcsZeileFuerParser(Line.toUtf8(), Record.Eigen);
    if (!IcsZeileUebergehen(zeile, 1).isEmpty())
        return;
    ComponentPtr calendar(icalparser_add_line(parser.get(), zeile.Text.data()));
    if (!calendar)
        calendar.reset(icalparser_add_line(parser.get(), ende.data()));
    icalproperty *property = calendar ? icalcomponent_get_first_property(calendar.get(), ICAL_ANY_PROPERTY) : nullptr;
    if (property)
        StoreProperty(property, nullptr, Record);
}

TDateTime ICSDateTime(const QString &Text)
{
    const icaltimetype time = icaltime_from_string(Text.trimmed().toLatin1().constData());
    return LocalTime(time, QByteArray(), nullptr);
}

bool ReadVCalendarText(const QByteArray &Text, const TvzkVCalendarEvent &Callback, void *Data, QStringList *Hinweise)
{
    TvzkVCalendarRecord record;
    ClearVCalendarRecord(record, true);
    const NichtFatal nichtFatal;
    const QByteArrayView inhalt = QByteArrayView(Text).sliced(Text.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    const TIcsVorpruefung pruefung = IcsVorpruefung(inhalt);
    const ParserPtr parser(icalparser_new());
    TIcsZeilen zeilen(inhalt);
    QByteArray text;
    int nummer = 0;
    bool found = false;
    // Whether the component being read is the program's own calendar, whose values double a
    // NUL's picture; known before its lines, as its PRODID may follow its events.
    bool eigen = false;
    int tiefe = 0;
    qsizetype oben = 0;
    QList<NulZeile> nulZeilen;
    qsizetype nulGesehen = 0;
    TIcsZonen zonen;
    while (zeilen.Naechste(text, nummer)) {
        const qsizetype nulBisher = nulZeilen.size();
        for (; nulGesehen < zeilen.NulZeilen().size(); ++nulGesehen)
            nulZeilen.append({zeilen.NulZeilen().at(nulGesehen).first, zeilen.NulZeilen().at(nulGesehen).second, false});
        if (pruefung.Uebergehen.contains(nummer)) {
            // Its note names the line.
            nulZeilen.resize(nulBisher);
            continue;
        }
        // The line that begins a component is the same in the program's own calendars.
        TIcsZeile zeile = IcsZeileFuerParser(text, eigen);
        if (zeile.Ebene > 0 && tiefe++ == 0)
            eigen = pruefung.Eigen.value(oben++);
        else if (zeile.Ebene < 0 && tiefe > 0)
            --tiefe;
        if (zeile.Name == "PRODID")
            for (qsizetype i = nulBisher; i < nulZeilen.size(); ++i)
                nulZeilen[i].Uebergangen = true;
        const ComponentPtr component(icalparser_add_line(parser.get(), zeile.Text.data()));
        if (component && icalcomponent_isa(component.get()) == ICAL_VCALENDAR_COMPONENT) {
            found = true;
            if (!ReadCalendar(component.get(), zonen, record, Callback, Data))
                break;
        }
    }
    if (Hinweise)
        *Hinweise += pruefung.Hinweise + zonen.Hinweise() + NulHinweise(nulZeilen);
    return found;
}

bool ReadVCalendarFile(const QString &FileName, const TvzkVCalendarEvent &Callback, void *Data, QStringList *Hinweise)
{
    QFile file(FileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    return ReadVCalendarText(file.readAll(), Callback, Data, Hinweise);
}
