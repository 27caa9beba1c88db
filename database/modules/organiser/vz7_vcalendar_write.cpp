#include "vz7_vcalendar.h"

#include "Exceptions.h"

#include <QBuffer>
#include <QDateTime>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace {

constexpr char Ende[] = "END:VCALENDAR\r\n";
// The events' text a calendar keeps in memory; beyond it they go into a temporary file.
constexpr qsizetype Puffer = 1 << 20;

[[noreturn]] void NichtGeschrieben(const QString &FileName)
{
    throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
}

// The moment of a local time. A time the clock skips when summer time begins does not exist:
// it becomes the first time after the skip, the moment of the change.
QDateTime Moment(TDateTime Local)
{
    const QDateTime local = Local.toDateTime();
    if (local.isValid())
        return local;
    QDateTime alsUtc = local;
    alsUtc.setTimeZone(QTimeZone::utc());
    return QTimeZone::systemTimeZone().nextTransition(alsUtc.addDays(-1)).atUtc;
}

icaltimetype Utc(TDateTime Local)
{
    return icaltime_from_timet_with_zone(Moment(Local).toSecsSinceEpoch(), 0, icaltimezone_get_utc_timezone());
}

icaltimetype Datum(TDateTime Date)
{
    const QDate d = Date.toDate();
    icaltimetype t = icaltime_null_date();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return t;
}

icaltimetype Zeit(TDateTime Value, bool GanzerTag)
{
    return GanzerTag ? Datum(Value) : Utc(Value);
}

// Blanks, line breaks and control characters only: the text says nothing a reader could see.
bool OhneInhalt(const QString &Text)
{
    return std::all_of(Text.cbegin(), Text.cend(),
                       [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace(); });
}

// A property of this program's own (X-ORGADESK-...).
icalproperty *Eigenschaft(const char *Name, const QString &Value)
{
    icalproperty *property = icalproperty_new_x(Value.toUtf8().constData());
    icalproperty_set_x_name(property, Name);
    return property;
}

// A text property of Text made by Neu; marked when the text's line breaks are CR LF, which
// libical would write as LF.
icalproperty *MitZeilenende(icalproperty *(*Neu)(const char *), const QString &Text)
{
    bool crlf = false;
    icalproperty *property = Neu(IcsTextWert(Text, &crlf).toUtf8().constData());
    if (crlf) {
        icalparameter *zeilenende = icalparameter_new_x("CRLF");
        icalparameter_set_xname(zeilenende, IcsXZeilenende);
        icalproperty_add_parameter(property, zeilenende);
    }
    return property;
}

}  // namespace

struct TvzkVCalendarWriter::Impl {
    icalcomponent *Calendar = nullptr;  // the calendar's own properties
    // The events, each written out as it is added: a file of many keeps text, not components,
    // and the text of the earlier ones in Ausgelagert, so that its memory stays small.
    QByteArray Ereignisse;
    std::unique_ptr<QTemporaryFile> Ausgelagert;

    void Auslagern()
    {
        if (!Ausgelagert) {
            Ausgelagert = std::make_unique<QTemporaryFile>();
            if (!Ausgelagert->open())
                NichtGeschrieben(Ausgelagert->fileTemplate());
        }
        if (Ausgelagert->write(Ereignisse) != Ereignisse.size())
            NichtGeschrieben(Ausgelagert->fileName());
        Ereignisse.truncate(0);
    }
    // Writes the events into Ziel; false when it cannot.
    bool Schreiben(QIODevice &Ziel) const
    {
        if (Ausgelagert) {
            if (!Ausgelagert->seek(0))
                return false;
            QByteArray teil;
            while (!(teil = Ausgelagert->read(Puffer)).isEmpty())
                if (Ziel.write(teil) < 0)
                    return false;
        }
        return Ziel.write(Ereignisse) >= 0;
    }
};

TvzkVCalendarWriter::TvzkVCalendarWriter(const QString &ProdId, const QString &Datenbank, TDateTime Ab)
    : FProdId(ProdId), FDatenbank(Datenbank), FAb(Ab), FImpl(new Impl)
{
    Clear();
}

TvzkVCalendarWriter::~TvzkVCalendarWriter()
{
    if (FImpl->Calendar)
        icalcomponent_free(FImpl->Calendar);
    delete FImpl;
}

void TvzkVCalendarWriter::Clear()
{
    if (FImpl->Calendar)
        icalcomponent_free(FImpl->Calendar);
    FImpl->Calendar = icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_method(ICAL_METHOD_PUBLISH),
                                          icalproperty_new_prodid(FProdId.toUtf8().constData()),
                                          icalproperty_new_version("2.0"), nullptr);
    if (!FDatenbank.isEmpty())
        icalcomponent_add_property(FImpl->Calendar, Eigenschaft(IcsXDatenbank, FDatenbank));
    if (FAb.isSet())
        icalcomponent_add_property(FImpl->Calendar, Eigenschaft(IcsXAb, FAb.toDate().toString(QStringLiteral("yyyyMMdd"))));
    FImpl->Ereignisse.clear();
    FImpl->Ausgelagert.reset();
    FCount = 0;
}

void TvzkVCalendarWriter::AddEvent(const Event &E)
{
    icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(IcsUidText(E.UID).toUtf8().constData()));
    icalcomponent_add_property(event, MitZeilenende(icalproperty_new_summary, E.SUMMARY));
    if (!OhneInhalt(E.DESCRIPTION))
        icalcomponent_add_property(event, MitZeilenende(icalproperty_new_description, E.DESCRIPTION));
    if (!OhneInhalt(E.LOCATION))
        icalcomponent_add_property(event, MitZeilenende(icalproperty_new_location, E.LOCATION));
    icalcomponent_add_property(event, icalproperty_new_class(ICAL_CLASS_PUBLIC));
    if (const QString adresse = E.OrganizerEmail.trimmed(); adresse.contains(u'@')) {
        icalproperty *organizer = icalproperty_new_organizer((QStringLiteral("mailto:") + adresse).toUtf8().constData());
        if (!E.OrganizerCN.isEmpty())
            icalproperty_add_parameter(organizer, icalparameter_new_cn(E.OrganizerCN.toUtf8().constData()));
        icalcomponent_add_property(event, organizer);
    }
    icalcomponent_add_property(event, icalproperty_new_dtstart(Zeit(E.DTSTART, E.GanzerTag)));
    if (!E.RRULE.isEmpty())
        icalcomponent_add_property(
            event, icalproperty_new_rrule(icalrecurrencetype_from_string(E.RRULE.toLatin1().constData())));
    icalcomponent_add_property(event, icalproperty_new_dtend(Zeit(E.DTEND, E.GanzerTag)));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(Utc(E.DTSTAMP)));
    if (!E.Art.isEmpty())
        icalcomponent_add_property(event, Eigenschaft(IcsXArt, E.Art));
    if (E.OhneEnde)
        icalcomponent_add_property(event, Eigenschaft(IcsXOhneEnde, QStringLiteral("TRUE")));
    if (E.Termin > 0)
        icalcomponent_add_property(event, Eigenschaft(IcsXTermin, QString::number(E.Termin)));
    if (E.Alterstext)
        icalcomponent_add_property(event, Eigenschaft(IcsXAlterstext, QStringLiteral("TRUE")));
    if (!E.Kennung.isEmpty())
        icalcomponent_add_property(event, Eigenschaft(IcsXKennung, IcsUidText(E.Kennung)));
    if (E.Abgleich)
        icalcomponent_add_property(event, Eigenschaft(IcsXStempel, *E.Abgleich));
    char *text = icalcomponent_as_ical_string_r(event);
    FImpl->Ereignisse.append(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(event);
    ++FCount;
    if (FImpl->Ereignisse.size() >= Puffer)
        FImpl->Auslagern();
}

QByteArray TvzkVCalendarWriter::Kopf() const
{
    char *text = icalcomponent_as_ical_string_r(FImpl->Calendar);
    QByteArray kopf(text);
    icalmemory_free_buffer(text);
    // The calendar holds no event: its end line follows its properties.
    kopf.truncate(kopf.lastIndexOf("END:VCALENDAR"));
    return kopf;
}

QByteArray TvzkVCalendarWriter::Text() const
{
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    text.write(Kopf());
    if (!FImpl->Schreiben(text))
        NichtGeschrieben(FImpl->Ausgelagert->fileName());
    text.write(Ende);
    return text.data();
}

void TvzkVCalendarWriter::Save(const QString &FileName) const
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(Kopf()) < 0 || !FImpl->Schreiben(file) || file.write(Ende) < 0 ||
        !file.commit())
        NichtGeschrieben(FileName);
}
