#include "vz7_vcalendar_zeilen.h"

#include "vz7_vcalendar_pruefung.h"

#include <QHash>

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

bool IstLeer(char C) { return C == ' ' || C == '\t'; }

// White space libical cuts off the end of a line.
bool IstRaum(char C) { return IstLeer(C) || C == '\r' || C == '\n' || C == '\v' || C == '\f'; }

// The properties whose values are texts that may begin or end with blanks.
constexpr std::array<const char *, 4> Texte{"SUMMARY", "DESCRIPTION", "LOCATION", "UID"};

// The position after the first colon outside a quoted parameter value; -1 when there is none.
qsizetype WertAnfang(const QByteArray &Zeile)
{
    bool zitat = false;
    for (qsizetype i = 0; i < Zeile.size(); ++i) {
        if (Zeile.at(i) == '"')
            zitat = !zitat;
        else if (Zeile.at(i) == ':' && !zitat)
            return i + 1;
    }
    return -1;
}

QByteArray OhneNul(QByteArrayView Text)
{
    QByteArray text;
    text.reserve(Text.size());
    for (const char c : Text)
        if (c != '\0')
            text += c;
    return text;
}

QByteArray NulAlsBild(QByteArrayView Text, QByteArrayView Bild)
{
    QByteArray text;
    text.reserve(Text.size());
    for (const char c : Text) {
        if (c == '\0')
            text += Bild;
        else
            text += c;
    }
    return text;
}

// Blanks or tabs as escapes the parser reads as blank and tab: "\t", and for a blank "\s",
// which it reads as a blank like every escape it does not know. Neither is white space, which
// the parser cuts off the ends of a value.
QByteArray Geschuetzt(QByteArrayView Blanks)
{
    QByteArray escaped;
    for (const char c : Blanks)
        escaped += c == ' ' ? "\\s" : "\\t";
    return escaped;
}

QByteArray RandLeerzeichenGeschuetzt(const QByteArray &Wert)
{
    qsizetype anfang = 0;
    while (anfang < Wert.size() && IstLeer(Wert.at(anfang)))
        ++anfang;
    qsizetype schluss = Wert.size();
    while (schluss > anfang && IstLeer(Wert.at(schluss - 1)))
        --schluss;
    if (anfang == 0 && schluss == Wert.size())
        return Wert;
    const QByteArrayView wert(Wert);
    QByteArray text = Geschuetzt(wert.first(anfang));
    text += wert.sliced(anfang, schluss - anfang);
    text += Geschuetzt(wert.sliced(schluss));
    return text;
}

// The commas of a value escaped: libical makes a property of each value between commas, some
// hundred bytes for a value of one letter, where the reader takes the text as a whole (or does
// not read it).
QByteArray KommasGeschuetzt(const QByteArray &Wert)
{
    QByteArray text;
    text.reserve(Wert.size() + Wert.count(',') + 1);
    for (qsizetype i = 0; i < Wert.size(); ++i) {
        if (Wert.at(i) == '\\' && i + 1 < Wert.size()) {
            text += Wert.at(i);
            text += Wert.at(++i);
        } else {
            if (Wert.at(i) == ',')
                text += '\\';
            text += Wert.at(i);
        }
    }
    return text;
}

bool Ziffern(QByteArrayView Text)
{
    return !Text.isEmpty() && std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

bool Vorzeichen(char C) { return C == '+' || C == '-'; }

// Whether Text is an offset as RFC 5545 writes it, a sign and four or six digits, which libical
// reads as written.
bool VersatzGeschrieben(QByteArrayView Text)
{
    return (Text.size() == 5 || Text.size() == 7) && Vorzeichen(Text.front()) && Ziffern(Text.sliced(1));
}

QByteArrayView OhneRaum(QByteArrayView Text)
{
    while (!Text.isEmpty() && IstRaum(Text.back()))
        Text.chop(1);
    return Text;
}

struct KomponenteFrei {
    void operator()(icalcomponent *K) const { icalcomponent_free(K); }
};

// Whether libical makes a property of each value of a property of the kind Art: a line of the
// values "x" and "y" gives two properties, or, when libical cannot read "x" as the kind's value,
// an error naming "x" alone, where a line it takes whole gives one property or an error naming
// "x,y".
bool LibicalTeilt(icalproperty_kind Art)
{
    const QByteArray name = Art == ICAL_X_PROPERTY ? QByteArray("X-A") : QByteArray(icalproperty_kind_to_string(Art));
    const QByteArray text = "BEGIN:VCALENDAR\r\n" + name + ":x,y\r\nEND:VCALENDAR\r\n";
    const icalerrorstate vorher = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    const std::unique_ptr<icalcomponent, KomponenteFrei> kalender(icalparser_parse_string(text.constData()));
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, vorher);
    if (!kalender)
        return false;
    const int eigenschaften = icalcomponent_count_properties(kalender.get(), ICAL_ANY_PROPERTY);
    icalproperty *fehler = icalcomponent_get_first_property(kalender.get(), ICAL_XLICERROR_PROPERTY);
    icalparameter *fehlerArt = fehler ? icalproperty_get_first_parameter(fehler, ICAL_XLICERRORTYPE_PARAMETER) : nullptr;
    return eigenschaften > 1 ||
           (eigenschaften == 1 && fehlerArt &&
            icalparameter_get_xlicerrortype(fehlerArt) == ICAL_XLICERRORTYPE_VALUEPARSEERROR &&
            !QByteArrayView(icalproperty_get_xlicerror(fehler)).contains("x,y"));
}

// Whether a value libical would split at commas is handed to it as one: every such property
// but RDATE, whose dates the zones read one by one (a date takes some ten bytes, libical's copy
// of it a few hundred), and the X- properties, which this program's own calendars carry whole.
bool EinWert(const QByteArray &Name) { return IcsMehrereWerte(Name) && Name != "RDATE" && !Name.startsWith("X-"); }

// Where libical's parser finds the next of Zeichen outside quotes, searching from Pos: like its
// own search, it neither matches nor toggles the quotes at the first character nor after a
// backslash. -1 when there is none.
qsizetype LibicalSuche(QByteArrayView Text, qsizetype Pos, QByteArrayView Zeichen)
{
    bool zitat = false;
    for (qsizetype i = Pos; i < Text.size(); ++i) {
        if (i == Pos || Text.at(i - 1) == '\\')
            continue;
        if (Text.at(i) == '"')
            zitat = !zitat;
        else if (!zitat && Zeichen.contains(Text.at(i)))
            return i;
    }
    return -1;
}

// The next semicolon or colon that ends a name or a parameter.
qsizetype NaechsterTrenner(QByteArrayView Text, qsizetype Pos) { return LibicalSuche(Text, Pos, ";:"); }

// Where libical ends a TZID parameter that the colon at Pos ended: at its last colon, to read
// "GMT+05:30", unless a semicolon comes before that, or the line ends with it.
qsizetype TzidEnde(QByteArrayView Text, qsizetype Pos)
{
    qsizetype letzter = -1;
    for (qsizetype p = LibicalSuche(Text, Pos + 1, ":"); p >= 0; p = LibicalSuche(Text, p, ":"))
        letzter = p;
    if (const qsizetype semikolon = LibicalSuche(Text, Pos + 1, ";"); semikolon >= 0 && semikolon < letzter)
        letzter = semikolon;
    return letzter >= 0 && letzter + 1 < Text.size() ? letzter : Pos;
}

// Whether a parameter (its text between the separators) is a TZID.
bool IstTzid(QByteArrayView Parameter)
{
    const qsizetype gleich = Parameter.indexOf('=');
    return gleich >= 0 && Parameter.first(gleich).trimmed().compare("TZID", Qt::CaseInsensitive) == 0;
}

// What libical's parser makes of a line: whether it begins or ends a component, and how many
// parameters it goes through, each searched from its start (the search for a colon after a last
// semicolon is left out, so a line without value counts one more).
void LibicalSicht(TIcsZeile &Zeile)
{
    const QByteArrayView text(Zeile.Text);
    qsizetype trenner = NaechsterTrenner(text, 0);
    if (trenner < 0)
        return;
    QByteArrayView name = text.first(trenner);
    while (!name.isEmpty() && IstRaum(name.back()))
        name.chop(1);
    if (name.compare("BEGIN", Qt::CaseInsensitive) == 0 || name.compare("END", Qt::CaseInsensitive) == 0) {
        Zeile.Ebene = name.size() == 5 ? 1 : -1;
        return;
    }
    Zeile.Mehrwertig = IcsMehrereWerte(name);
    const qsizetype anfang = trenner;
    while (text.at(trenner) == ';') {
        ++Zeile.Parameter;
        const qsizetype naechster = NaechsterTrenner(text, trenner + 1);
        // A line of more parameters is left out: counting on would search it to its end for each
        // TZID.
        if (naechster < 0 || Zeile.Parameter > IcsMaxParameter) {
            Zeile.ParameterBytes = text.size() - anfang - 1;
            return;
        }
        const bool tzid = text.at(naechster) == ':' && IstTzid(text.sliced(trenner + 1, naechster - trenner - 1));
        trenner = tzid ? TzidEnde(text, naechster) : naechster;
    }
    Zeile.ParameterBytes = qMax<qsizetype>(0, trenner - anfang - 1);
}

}  // namespace

TIcsZeilen::TIcsZeilen(QByteArrayView Text) : FText(Text), FEnde(Text.contains('\n') ? '\n' : '\r') {}

bool TIcsZeilen::Naechste(QByteArray &Zeile, int &Nummer)
{
    Zeile.clear();
    if (FPos >= FText.size())
        return false;
    Nummer = FNummer + 1;
    bool fortsetzung = false;
    do {
        const qsizetype anfang = FPos + (fortsetzung ? 1 : 0);
        qsizetype ende = FText.indexOf(FEnde, anfang);
        if (ende < 0)
            ende = FText.size();
        FPos = ende + 1;
        ++FNummer;
        QByteArrayView zeile = FText.sliced(anfang, ende - anfang);
        if (FEnde == '\n' && zeile.endsWith('\r'))
            zeile.chop(1);
        if (const qsizetype nul = std::count(zeile.begin(), zeile.end(), '\0'); nul > 0)
            FNulZeilen.append({FNummer, nul});
        Zeile += zeile;
        fortsetzung = true;
    } while (FPos < FText.size() && IstLeer(FText.at(FPos)));
    return true;
}

TIcsZeile IcsZeileFuerParser(const QByteArray &Zeile, bool Eigen)
{
    TIcsZeile z;
    const qsizetype wert = WertAnfang(Zeile);
    z.Text = OhneNul(wert < 0 ? QByteArrayView(Zeile) : QByteArrayView(Zeile).first(wert));
    const qsizetype parameter = z.Text.indexOf(';');
    z.Name = z.Text.first(parameter >= 0 ? parameter : z.Text.size() - (wert < 0 ? 0 : 1)).trimmed().toUpper();
    if (wert >= 0) {
        const QByteArrayView roh = QByteArrayView(Zeile).sliced(wert);
        if (z.Name == "BEGIN" || z.Name == "END" || z.Name == "PRODID")
            z.Wert = OhneNul(roh);
        else
            z.Wert = NulAlsBild(roh, Eigen ? "\xE2\x90\x80\xE2\x90\x80" : "\xE2\x90\x80");
        const bool text = std::find(Texte.begin(), Texte.end(), z.Name) != Texte.end();
        // libical names an offset without value itself.
        if ((z.Name == "TZOFFSETFROM" || z.Name == "TZOFFSETTO") && !OhneRaum(z.Wert).isEmpty() &&
            !VersatzGeschrieben(OhneRaum(z.Wert)))
            z.Text.prepend(IcsXVersatz);
        if (EinWert(z.Name))
            z.Text += KommasGeschuetzt(z.Wert);
        else
            z.Text += text ? RandLeerzeichenGeschuetzt(z.Wert) : z.Wert;
    }
    qsizetype ende = z.Text.size();
    while (ende > 0 && IstRaum(z.Text.at(ende - 1)))
        --ende;
    z.Text.truncate(ende);
    z.Kommas = z.Text.count(',');
    LibicalSicht(z);
    return z;
}

bool IcsMehrereWerte(QByteArrayView Name)
{
    const icalproperty_kind art = icalproperty_string_to_kind(Name.toByteArray().constData());
    if (art == ICAL_NO_PROPERTY)
        return false;
    thread_local QHash<int, bool> bekannt;
    if (const auto it = bekannt.constFind(art); it != bekannt.cend())
        return *it;
    return *bekannt.insert(art, LibicalTeilt(art));
}

std::optional<int> IcsVersatzLesen(QByteArrayView Text)
{
    if (Text.size() < 5 || !Vorzeichen(Text.front()) || !Ziffern(Text.sliced(1, 4)))
        return std::nullopt;
    const QByteArrayView sekunden = Text.sliced(5, std::min<qsizetype>(2, Text.size() - 5));
    if (!sekunden.isEmpty() && !Ziffern(sekunden))
        return std::nullopt;
    const int versatz = Text.sliced(1, 2).toInt() * 3600 + Text.sliced(3, 2).toInt() * 60 + sekunden.toInt();
    return Text.front() == '-' ? -versatz : versatz;
}
