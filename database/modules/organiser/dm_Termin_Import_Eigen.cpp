// The iCalendar import of the program's own files: each appointment found by the identity it
// carries before any is found by its content, and what decides that two appointments are the same.

#include "dm_Termin.h"

#include "DatenbankKennung.h"
#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_str_numbers.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace {

// Blanks, line breaks and control characters only: the export leaves such a text out.
bool OhneInhalt(const QString &Text)
{
    return std::all_of(Text.cbegin(), Text.cend(), [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace(); });
}

qint64 Sekunden(TDateTime Wert)
{
    return std::llround(Wert.value() * 86400.0);
}

QString Tag(TDateTime Wert)
{
    return GermanFormat::formatDate(Wert);
}

// Adds the rows Query gives (id, title, start) to Zeilen, by id.
template <typename TZeilen>
void Hinzulesen(FbQuery &Query, TZeilen &Zeilen)
{
    for (Query.execute(); !Query.eof(); Query.next())
        Zeilen.insert({Query.field(0).asInt(), {Query.field(1).asText(), Query.field(2).asDateTime()}});
    Query.close();
}

}  // namespace

TdmTermin::TInhalt TdmTermin::Inhalt(const QString &Art, const QString &Kurz, const QString &Lang, TDateTime Von,
                                     TDateTime Bis, const QString &Location, QList<int> Tage)
{
    TInhalt inhalt;
    inhalt.Art = Art;
    inhalt.Kurz = Kurz;
    inhalt.Lang = OhneInhalt(Lang) ? QString() : Lang;
    if (Art == QLatin1String("M")) {
        std::sort(Tage.begin(), Tage.end());
        Tage.erase(std::unique(Tage.begin(), Tage.end()), Tage.end());
        inhalt.Tage = std::move(Tage);
    } else if (Art == QLatin1String("J")) {
        inhalt.Von = Von.days();
    } else {
        // Only single appointments and periods carry their location.
        inhalt.Location = OhneInhalt(Location) ? QString() : Location;
        inhalt.Von = Sekunden(Von);
        if (Bis.isSet())
            inhalt.Bis = Sekunden(Bis);
    }
    return inhalt;
}

QString TdmTermin::TInhalt::Stand() const
{
    QStringList teile{Art, Kurz, Lang, Location, QString::number(Von), Bis ? QString::number(*Bis) : QStringLiteral("-")};
    for (const int tag : Tage)
        teile.append(QString::number(tag));
    return QString::fromLatin1(QCryptographicHash::hash(teile.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Md5).toHex());
}

TdmTermin::TEigeneUid TdmTermin::EigeneUid(const QString &Uid) const
{
    for (const QLatin1String tabelle : {QLatin1String("QJ_TERMIN"), QLatin1String("QJ_TERMINX")}) {
        const QString prefix = ProgrammDatei() + u'_' + tabelle + u'_';
        const QString nummer = Uid.mid(prefix.size());
        bool zahl = false;
        const int id = nummer.toInt(&zahl);
        if (Uid.startsWith(prefix) && nummer.size() == 10 && zahl && id > 0 &&
            std::all_of(nummer.cbegin(), nummer.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return {QString(tabelle), id};
    }
    return {};
}

TdmTermin::TEigeneZeile TdmTermin::EigeneZeile(const TvzkVCalendarRecord &Record, const QString &Tabelle)
{
    // Yearly dates and dates of multi-date appointments carry the id of their row: the file
    // holds the row as it was when written.
    const TEigeneUid uid = EigeneUid(Record.UID);
    if (uid.ID == 0 || (!Tabelle.isEmpty() && uid.Tabelle != Tabelle))
        return TEigeneZeile::Keine;
    FbQuery &q = uid.Tabelle == QLatin1String("QJ_TERMIN") ? qu_Terminzeile : qu_Multidatum;
    q.param(QStringLiteral("ID")).setInt(uid.ID);
    q.execute();
    TEigeneZeile zeile = TEigeneZeile::Keine;
    if (!q.field(0).isNull())
        zeile = q.field(0).asText() == QLatin1String("J") && q.field(1).asText() == Record.SUMMARY &&
                        q.field(2).asDateTime().datePart() == Record.DTSTART.datePart()
                    ? TEigeneZeile::Gleich
                    : TEigeneZeile::Geaendert;
    else if (uid.ID <= q.field(3).asInt64())
        zeile = TEigeneZeile::Geloescht;
    q.close();
    return zeile;
}

bool TdmTermin::SchonDa(TEigeneZeile Stand, const TvzkVCalendarRecord &Record)
{
    if (Stand == TEigeneZeile::Gleich) {
        ++FGelesen;
        ++FEingetragen;
        return true;
    }
    if (Stand == TEigeneZeile::Geaendert) {
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Tag(Record.DTSTART) +
              QStringLiteral(" ist inzwischen geändert eingetragen und wird nicht übernommen."));
        ++FUeberholt;
        return true;
    }
    return false;
}

const QString &TdmTermin::DieseDatenbank()
{
    if (FDatenbank.isEmpty())
        FDatenbank = DatenbankKennung(tr.connection());
    return FDatenbank;
}

bool TdmTermin::AusDieserDatenbank(const TvzkVCalendarRecord &Record)
{
    return Record.Datenbank.isEmpty() || Record.Datenbank == DieseDatenbank();
}

QString TdmTermin::Fremdschluessel(const QString &Uid, const TvzkVCalendarRecord &Record)
{
    // A file of the earlier form names no database: its key names none either, so that it never
    // stands for a row of this database nor for the key another database's file gives a row.
    return Uid + u'@' + Record.Datenbank;
}

void TdmTermin::NeuAngelegt(const TvzkVCalendarRecord &Record)
{
    // A user who deleted it on purpose sees it come back.
    Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Tag(Record.DTSTART) +
          QStringLiteral(" war nicht eingetragen und wurde angelegt."));
    ++FAngelegt;
}

void TdmTermin::OhneUidAngelegt(const TvzkVCalendarRecord &Record)
{
    Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Tag(Record.DTSTART) +
          QStringLiteral(" hat die UID eines anderen Termins der Datei und wurde zusätzlich ohne UID angelegt."));
    ++FAngelegt;
}

void TdmTermin::NebenAngelegt(const TvzkVCalendarRecord &Record, const QList<std::pair<QString, TDateTime>> &Zeilen)
{
    for (const auto &[kurz, von] : Zeilen)
        Zeile(QStringLiteral("Der Termin ") + Record.SUMMARY + QStringLiteral(" vom ") + Tag(Record.DTSTART) +
              QStringLiteral(" wurde neben dem Termin ") + kurz + QStringLiteral(" vom ") + Tag(von) +
              QStringLiteral(" angelegt: die Datei sagt nicht, ob es derselbe Termin ist, darum bleiben beide. Sind sie "
                             "derselbe, löschen Sie den nicht gewünschten."));
    ++FAngelegt;
}

void TdmTermin::EigeneTermine()
{
    // The dates of one multi-date appointment: by its identity, else by the appointment the file
    // names, else (older files) by title and text; dates pasted under another title or text are
    // another appointment.
    QList<TEigenerTermin> termine;
    QHash<QStringList, qsizetype> gruppen;
    for (const TvzkVCalendarRecord &ereignis : std::as_const(FEigene)) {
        if (ereignis.Art != QLatin1String("M")) {
            termine.emplaceBack().Daten.append(ereignis);
            continue;
        }
        const QStringList gruppe{!ereignis.Kennung.isEmpty() ? u'K' + ereignis.Kennung
                                 : ereignis.Termin > 0     ? u'T' + QString::number(ereignis.Termin)
                                                           : QString(),
                                 ereignis.SUMMARY, ereignis.DESCRIPTION};
        auto it = gruppen.constFind(gruppe);
        if (it == gruppen.cend()) {
            it = gruppen.insert(gruppe, termine.size());
            termine.emplaceBack();
        }
        termine[*it].Daten.append(ereignis);
    }
    FEigene.clear();
    FGleicherTitel.clear();
    for (TEigenerTermin &termin : termine)
        Vorbereiten(termin);
    EineKennungMehrmals(termine);
    for (TEigenerTermin &termin : termine)
        if (!termin.Doppelt)
            NachKennung(termin);
    for (TEigenerTermin &termin : termine)
        if (termin.Zeile == 0 && !termin.Ueberholt)
            termin.Zeile = NachInhalt(termin);
    FAlteStaende.reset();
    for (TEigenerTermin &termin : termine)
        if (termin.Zeile == 0 && !termin.Ueberholt)
            termin.Zeile = NachAltemStand(termin);
    for (TEigenerTermin &termin : termine)
        Uebernehmen(termin);
    FGleicherTitel.clear();
}

void TdmTermin::Vorbereiten(TEigenerTermin &Termin)
{
    TvzkVCalendarRecord &erster = Termin.Daten.first();
    const QString &art = erster.Art;
    // Files written before the identity was carried wrote a yearly date's age without a mark.
    if (art == QLatin1String("J") && erster.Kennung.isEmpty() && !erster.Alterstext && erster.DTSTAMP.isSet()) {
        const TDateTime von = erster.DTSTART.datePart();
        erster.Alterstext = erster.DESCRIPTION ==
                            QString::number(AlterJahre(von, DatumInJahr(von, erster.DTSTAMP.datePart()))) + QStringLiteral(" Jahre");
    }
    const QString lang = erster.HatDescription && !erster.Alterstext ? erster.DESCRIPTION : QString();
    QList<int> tage;
    for (const TvzkVCalendarRecord &datum : std::as_const(Termin.Daten))
        tage.append(datum.DTSTART.days());
    // The export's cut, which its state speaks for: the day the file names, else (older files)
    // the first of January of its working year; never after a date it carries.
    const TDateTime erstes(*std::min_element(tage.cbegin(), tage.cend()));
    Termin.Ab = std::min(erster.Ab.isSet()        ? erster.Ab
                         : erster.DTSTAMP.isSet() ? TDateTime::encodeDate(JahrVon(erster.DTSTAMP), 1, 1)
                                                  : erstes,
                         erstes);
    Termin.Inhalt = Inhalt(art, erster.SUMMARY, lang, erster.DTSTART, erster.OhneEnde ? TDateTime() : erster.DTEND,
                           erster.LOCATION, tage);
    if (!erster.Kennung.isEmpty())
        Termin.Schluessel.append(erster.Kennung.left(255));
    // The key older files gave it.
    if (art == QLatin1String("J"))
        Termin.Schluessel.append(Fremdschluessel(erster.UID, erster));
    else if (art == QLatin1String("M") && erster.Termin > 0)
        Termin.Schluessel.append(Fremdschluessel(ProgrammDatei() + QStringLiteral("_QJ_TERMIN_") + IntToStrZ10(erster.Termin), erster));
    else if (art != QLatin1String("M"))
        Termin.Schluessel.append(erster.UID.left(255));
}

void TdmTermin::EineKennungMehrmals(QList<TEigenerTermin> &Termine)
{
    QHash<QString, QList<qsizetype>> traeger;
    for (qsizetype i = 0; i < Termine.size(); ++i)
        if (!Termine[i].Schluessel.isEmpty())
            traeger[Termine[i].Schluessel.first()].append(i);
    for (const QList<qsizetype> &liste : std::as_const(traeger)) {
        if (liste.size() < 2)
            continue;
        const TEigenerTermin &erster = Termine[liste.first()];
        const int id = Suchen(erster.Schluessel.first()).first;
        TInhalt zeile;
        QString uid, stand;
        const bool da = id > 0 && ZeileLesen(id, erster.Ab, zeile, uid, stand);
        qsizetype bleibt = liste.first();
        for (const qsizetype i : liste) {
            if (da && Termine[i].Inhalt == zeile) {
                bleibt = i;
                break;
            }
            if (Termine[i].Daten.size() > Termine[bleibt].Daten.size())
                bleibt = i;
        }
        for (const qsizetype i : liste)
            if (i != bleibt) {
                Termine[i].Doppelt = true;
                Termine[i].SchluesselFrei = false;
            }
    }
}

void TdmTermin::NachKennung(TEigenerTermin &Termin)
{
    const TvzkVCalendarRecord &erster = Termin.Daten.first();
    const bool multi = erster.Art == QLatin1String("M");
    for (const QString &schluessel : std::as_const(Termin.Schluessel)) {
        const auto [id, art] = Suchen(schluessel);
        if (id == 0)
            continue;
        if (schluessel == Termin.Schluessel.first())
            Termin.SchluesselFrei = false;
        if (FVergeben.contains(id) || (OhneDatenbank(schluessel) && !GleicherInhalt(id, Termin)))
            continue;
        // Dates cannot become another kind's: such a row is not the appointment any more.
        if (multi != (art == QLatin1String("M"))) {
            Termin.Ueberholt = true;
            return;
        }
        Termin.Zeile = id;
        Termin.AlterSchluessel = schluessel != Termin.Schluessel.first();
        FVergeben.insert(id);
        return;
    }
    // The ids in the UIDs of this database's files are a hint: that row is the appointment when it
    // is the same, and one deleted since comes back with its id.
    int id = 0;
    if (multi)
        id = erster.Termin;
    else if (erster.Art == QLatin1String("J"))
        id = EigeneUid(erster.UID).Tabelle == QLatin1String("QJ_TERMIN") ? EigeneUid(erster.UID).ID : 0;
    if (id > 0 && AusDieserDatenbank(erster))
        Termin.Zeile = NachId(Termin, id);
    // An identity another database gave under its key: the row of the key's id, when the key is
    // this database's.
    const qsizetype at = erster.Kennung.lastIndexOf(u'@');
    if (Termin.Zeile == 0 && at > 0 && erster.Kennung.mid(at + 1) == DieseDatenbank()) {
        const TEigeneUid uid = EigeneUid(erster.Kennung.left(at));
        if (uid.Tabelle == QLatin1String("QJ_TERMIN"))
            Termin.Zeile = NachId(Termin, uid.ID);
    }
    if (Termin.Zeile > 0)
        FVergeben.insert(Termin.Zeile);
}

int TdmTermin::NachId(TEigenerTermin &Termin, int Id)
{
    TInhalt zeile;
    QString uid, stand;
    qint64 generator = 0;
    if (!ZeileLesen(Id, Termin.Ab, zeile, uid, stand, &generator)) {
        if (Id <= generator)
            Termin.Frei = Id;
        return 0;
    }
    return !FVergeben.contains(Id) && zeile == Termin.Inhalt && !UnterAndererKennung(uid, Termin) ? Id : 0;
}

bool TdmTermin::OhneDatenbank(const QString &Schluessel)
{
    return Schluessel.endsWith(u'@');
}

bool TdmTermin::GleicherInhalt(int Id, const TEigenerTermin &Termin)
{
    TInhalt zeile;
    QString uid, stand;
    return ZeileLesen(Id, Termin.Ab, zeile, uid, stand) && zeile == Termin.Inhalt;
}

int TdmTermin::NachInhalt(const TEigenerTermin &Termin)
{
    const TInhalt &inhalt = Termin.Inhalt;
    if (inhalt.Art == QLatin1String("M"))
        return GleicherMultitermin(Termin);
    if (inhalt.Art != QLatin1String("E") && inhalt.Art != QLatin1String("Z") && inhalt.Art != QLatin1String("J"))
        return 0;
    // Among the rows of its title starting in its second (of a yearly date: on its day); the
    // database compares titles padded with blanks, the exact title is compared here.
    const TDateTime von = Termin.Daten.first().DTSTART;
    const bool jahrestag = inhalt.Art == QLatin1String("J");
    const TDateTime halbe(0.5 / 86400);
    if (inhalt.Kurz.isEmpty())
        qu_Gleich.param(QStringLiteral("KURZ")).setNull();
    else
        qu_Gleich.param(QStringLiteral("KURZ")).setText(inhalt.Kurz);
    qu_Gleich.param(QStringLiteral("AB")).setDateTime(jahrestag ? von.datePart() : TDateTime(von.value() - halbe.value()));
    qu_Gleich.param(QStringLiteral("BIS")).setDateTime(jahrestag ? von.datePart() + 1 : TDateTime(von.value() + halbe.value()));
    int id = 0;
    for (qu_Gleich.execute(); !qu_Gleich.eof(); qu_Gleich.next()) {
        const int kandidat = qu_Gleich.field(0).asInt();
        const TDateTime bis = qu_Gleich.field(5).isNull() ? TDateTime() : qu_Gleich.field(5).asDateTime();
        if ((id == 0 || kandidat < id) && !FVergeben.contains(kandidat) &&
            !UnterAndererKennung(qu_Gleich.field(7).asText(), Termin) &&
            Inhalt(qu_Gleich.field(1).asText(), qu_Gleich.field(2).asText(), qu_Gleich.field(3).asText(),
                   qu_Gleich.field(4).asDateTime(), bis, qu_Gleich.field(6).asText()) == inhalt)
            id = kandidat;
    }
    qu_Gleich.close();
    if (id > 0)
        FVergeben.insert(id);
    return id;
}

int TdmTermin::NachAltemStand(const TEigenerTermin &Termin)
{
    const TvzkVCalendarRecord &erster = Termin.Daten.first();
    if (erster.HatAbgleich && TTerminAbgleich::Lesen(erster.Abgleich).Gesetzt)
        return 0;
    if (!FAlteStaende) {
        FAlteStaende.emplace();
        FbQuery q(tr);
        q.setSql(QStringLiteral("SELECT ID, ICS_STAND, ICS_ABGLEICH FROM QJ_TERMIN WHERE ICS_STAND IS NOT NULL"));
        for (q.execute(); !q.eof(); q.next()) {
            FAlteStaende->insert(q.field(1).asText(), q.field(0).asInt());
            if (const QString vorher = TTerminAbgleich::Lesen(q.field(2).asText()).Vorher; !vorher.isEmpty())
                FAlteStaende->insert(vorher, q.field(0).asInt());
        }
        q.close();
    }
    QList<int> ids = FAlteStaende->values(Termin.Inhalt.Stand());
    std::sort(ids.begin(), ids.end());
    for (const int id : std::as_const(ids)) {
        TInhalt zeile;
        QString uid, stand;
        if (!FVergeben.contains(id) && ZeileLesen(id, Termin.Ab, zeile, uid, stand) && !UnterAndererKennung(uid, Termin)) {
            FVergeben.insert(id);
            return id;
        }
    }
    return 0;
}

int TdmTermin::GleicherMultitermin(const TEigenerTermin &Termin)
{
    const TInhalt &inhalt = Termin.Inhalt;
    QList<int> kandidaten;
    qu_GleichDatum.param(QStringLiteral("DATUM")).setDate(TDateTime(inhalt.Tage.first()));
    qu_GleichDatum.param(QStringLiteral("KURZ")).setText(inhalt.Kurz);
    for (qu_GleichDatum.execute(); !qu_GleichDatum.eof(); qu_GleichDatum.next())
        if (const int id = qu_GleichDatum.field(0).asInt(); !FVergeben.contains(id))
            kandidaten.append(id);
    qu_GleichDatum.close();
    std::sort(kandidaten.begin(), kandidaten.end());
    for (const int id : std::as_const(kandidaten)) {
        TInhalt zeile;
        QString uid, stand;
        if (ZeileLesen(id, Termin.Ab, zeile, uid, stand) && zeile == inhalt && !UnterAndererKennung(uid, Termin)) {
            FVergeben.insert(id);
            return id;
        }
    }
    return 0;
}

bool TdmTermin::UnterAndererKennung(const QString &Uid, const TEigenerTermin &Termin)
{
    const QString &kennung = Termin.Daten.first().Kennung;
    return !kennung.isEmpty() && !OhneDatenbank(kennung) && !Uid.isEmpty() && !OhneDatenbank(Uid) && Uid != kennung;
}

bool TdmTermin::ZeileLesen(int Id, TDateTime Ab, TInhalt &Inhalt_, QString &Uid, QString &Stand, qint64 *Generator,
                           std::optional<QString> *Abgleich)
{
    qu_Inhalt.param(QStringLiteral("ID")).setInt(Id);
    qu_Inhalt.execute();
    const bool da = !qu_Inhalt.field(0).isNull();
    if (Generator)
        *Generator = qu_Inhalt.field(9).asInt64();
    const QString art = qu_Inhalt.field(1).asText();
    if (da) {
        Inhalt_ = Inhalt(art, qu_Inhalt.field(2).asText(), qu_Inhalt.field(3).asText(), qu_Inhalt.field(4).asDateTime(),
                         qu_Inhalt.field(5).isNull() ? TDateTime() : qu_Inhalt.field(5).asDateTime(), qu_Inhalt.field(6).asText());
        Uid = qu_Inhalt.field(7).asText();
        Stand = qu_Inhalt.field(8).asText();
        if (Abgleich)
            *Abgleich = qu_Inhalt.field(10).isNull() ? std::nullopt : std::optional(qu_Inhalt.field(10).asText());
    }
    qu_Inhalt.close();
    if (da && art == QLatin1String("M")) {
        qu_Daten.param(QStringLiteral("ID")).setInt(Id);
        for (qu_Daten.execute(); !qu_Daten.eof(); qu_Daten.next())
            if (const int tag = qu_Daten.field(0).asDateTime().days(); tag >= Ab.days())
                Inhalt_.Tage.append(tag);
        qu_Daten.close();
        std::sort(Inhalt_.Tage.begin(), Inhalt_.Tage.end());
        Inhalt_.Tage.erase(std::unique(Inhalt_.Tage.begin(), Inhalt_.Tage.end()), Inhalt_.Tage.end());
    }
    return da;
}

void TdmTermin::Uebernehmen(TEigenerTermin &Termin)
{
    const TvzkVCalendarRecord &erster = Termin.Daten.first();
    if (Termin.Ueberholt) {
        for (const TvzkVCalendarRecord &datum : std::as_const(Termin.Daten))
            SchonDa(TEigeneZeile::Geaendert, datum);
        return;
    }
    FGelesen += Termin.Daten.size();
    if (Termin.Zeile > 0) {
        Abgleichen(Termin);
        return;
    }
    // Deleted since: with its id again, so that its UIDs stay the ones other calendars hold. A
    // second event of one identity comes in without it.
    const QString key = Termin.SchluesselFrei ? Termin.Schluessel.value(0) : QString();
    const int id = Speichern(erster, key, 0, Termin.Frei, Termin.Inhalt.Stand());
    FVergeben.insert(id);
    AbgleichSpeichern(qu_Abgleich, id, Termin.Inhalt.Stand(), DateiStempel(erster));
    // A key made for a file that names no database may be another's: without it, the row is new.
    const QList<std::pair<QString, TDateTime>> vielleicht = VielleichtDerselbe(Termin);
    for (const TvzkVCalendarRecord &datum : std::as_const(Termin.Daten))
        if (erster.Art == QLatin1String("M") && !EigenesMultidatum(datum, id))
            ++FEingetragen;
        else if (!Termin.SchluesselFrei && !OhneDatenbank(Termin.Schluessel.value(0)))
            OhneUidAngelegt(datum);
        else if (!vielleicht.isEmpty())
            NebenAngelegt(datum, vielleicht);
        else
            NeuAngelegt(datum);
}

QList<std::pair<QString, TDateTime>> TdmTermin::VielleichtDerselbe(const TEigenerTermin &Termin)
{
    const TvzkVCalendarRecord &erster = Termin.Daten.first();
    const bool multi = erster.Art == QLatin1String("M");
    if (!multi && erster.Art != QLatin1String("J"))
        return {};
    // The key a file of the earlier form gave it names no database: a row under it may be
    // another database's appointment of the same id, or this one.
    const QString alt = multi ? (erster.Termin > 0 ? ProgrammDatei() + QStringLiteral("_QJ_TERMIN_") + IntToStrZ10(erster.Termin) + u'@'
                                                   : QString())
                              : erster.UID + u'@';
    // A file without the identity (the earlier form, or re-saved by another program) cannot tell
    // an edit from a new appointment: a row it does not hold of the same title or day, or under
    // its UID with any database, may be it as well.
    const bool ohneKennung = erster.Kennung.isEmpty();
    if (!ohneKennung && alt.isEmpty())
        return {};
    // Each condition is asked by its own index (joined by OR, they would read every row of the
    // kind) and the rows merged by id; the plans are named, as a new database has no statistics.
    TZeilen zeilen;
    FbQuery q(tr);
    if (!alt.isEmpty()) {
        q.setSql(QStringLiteral("SELECT T.ID, T.KURZ, T.VON FROM QJ_TERMIN T WHERE T.ART||''=:ART AND (T.ICS_UID_LONG=:ALT") +
                 (ohneKennung ? QStringLiteral(" OR T.ICS_UID_LONG STARTING WITH :ALT)") : QStringLiteral(")")));
        q.param(QStringLiteral("ART")).setText(erster.Art);
        q.param(QStringLiteral("ALT")).setText(alt.left(255));
        Hinzulesen(q, zeilen);
    }
    if (ohneKennung) {
        const TZeilen &titel = GleicherTitel(erster.Art, Termin.Inhalt.Kurz);
        zeilen.insert(titel.cbegin(), titel.cend());
        const QList<int> &tage = Termin.Inhalt.Tage;
        if (multi) {
            q.setSql(QStringLiteral("SELECT T.ID, T.KURZ, T.VON FROM QJ_TERMINX X JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID "
                                    "WHERE X.DATUM BETWEEN CAST(:AB AS DATE) AND CAST(:BIS AS DATE) "
                                    "AND X.GELOESCHT IS DISTINCT FROM 'J' AND T.ART||''=:ART "
                                    "PLAN JOIN (X INDEX (IDX_QJ_TERMINX_DATUM), T INDEX (PK_QJ_TERMIN))"));
            q.param(QStringLiteral("AB")).setDate(TDateTime(tage.first()));
            q.param(QStringLiteral("BIS")).setDate(TDateTime(tage.last()));
        } else {
            q.setSql(QStringLiteral("SELECT T.ID, T.KURZ, T.VON FROM QJ_TERMIN T WHERE T.VON>=CAST(:AB AS TIMESTAMP) "
                                    "AND T.VON<CAST(:BIS AS TIMESTAMP) AND T.ART||''=:ART PLAN (T INDEX (IDX_QJ_TERMIN_VON))"));
            q.param(QStringLiteral("AB")).setDateTime(erster.DTSTART.datePart());
            q.param(QStringLiteral("BIS")).setDateTime(erster.DTSTART.datePart() + 1);
        }
        q.param(QStringLiteral("ART")).setText(erster.Art);
        Hinzulesen(q, zeilen);
    }
    QList<std::pair<QString, TDateTime>> ergebnis;
    for (const auto &[id, zeile] : zeilen)
        if (!FVergeben.contains(id))
            ergebnis.append(zeile);
    return ergebnis;
}

const TdmTermin::TZeilen &TdmTermin::GleicherTitel(const QString &Art, const QString &Kurz)
{
    const QStringList schluessel{Art, Kurz};
    auto it = FGleicherTitel.find(schluessel);
    if (it != FGleicherTitel.end())
        return *it;
    it = FGleicherTitel.insert(schluessel, {});
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT T.ID, T.KURZ, T.VON FROM QJ_TERMIN T WHERE T.KURZ=:KURZ AND T.ART||''=:ART "
                            "PLAN (T INDEX (IDX_QJ_TERMIN_KURZ_VON))"));
    q.param(QStringLiteral("KURZ")).setText(Kurz);
    q.param(QStringLiteral("ART")).setText(Art);
    Hinzulesen(q, *it);
    return *it;
}

void TdmTermin::Abgleichen(TEigenerTermin &Termin)
{
    const TvzkVCalendarRecord &erster = Termin.Daten.first();
    TInhalt zeile;
    QString uid, stand;
    ZeileLesen(Termin.Zeile, Termin.Ab, zeile, uid, stand);
    const THierStand hier = HierStand(Termin.Zeile);
    const TTerminAbgleich datei = DateiStempel(erster);
    const QString key = Identitaet(Termin, uid);
    const bool gleich = zeile == Termin.Inhalt;
    const auto identitaet = [&](const QString &Stand) {
        qu_Stand.param(QStringLiteral("ID")).setInt(Termin.Zeile);
        qu_Stand.param(QStringLiteral("ICS_STAND")).setText(Stand);
        qu_Stand.param(QStringLiteral("ICS_UID_LONG")).setText(key);
        qu_Stand.execute();
    };
    const QString termin = QStringLiteral("Der Termin ") + erster.SUMMARY + QStringLiteral(" vom ") + Tag(erster.DTSTART);
    if (gleich || !DateiGewinnt(hier, stand, erster, zeile, Termin.Inhalt)) {
        // The same, or the row's content is the later edit: it stays. Alike, the later stamp
        // stays, so that every database comes to hold the same.
        FEingetragen += Termin.Daten.size();
        TTerminAbgleich bleibt = gleich && datei.Gesetzt && hier.Abgleich.Vor(QString(), datei, QString()) ? datei : hier.Abgleich;
        bleibt.Vorher = hier.Abgleich.Vorher;
        if (key != uid)
            identitaet(hier.Voll);
        if (hier.Schreiben || bleibt != hier.Abgleich)
            AbgleichSpeichern(qu_Abgleich, Termin.Zeile, hier.Voll, bleibt);
        // The file's edit was made apart from the later one here: it loses, named.
        if (!gleich && !EineBearbeitung(hier.Abgleich, datei, zeile, Termin.Inhalt) &&
            (datei.Gesetzt ? datei.Zeit > hier.Abgleich.Basis : hier.Bearbeitet && stand != Termin.Inhalt.Stand()))
            Zeile(termin + QStringLiteral(" wurde hier später geändert; die Änderung der Datei wird nicht übernommen."));
        return;
    }
    if (erster.Art == QLatin1String("M")) {
        MultiterminAendern(Termin, zeile.Tage);
        if (key != uid)
            identitaet(Termin.Inhalt.Stand());
    } else {
        Speichern(erster, key, Termin.Zeile, 0, Termin.Inhalt.Stand());
    }
    TInhalt voll;
    const QString vorher = stand;
    ZeileLesen(Termin.Zeile, TDateTime(), voll, uid, stand);
    // A file without stamps tells not when its edit was made: it counts as made now.
    TTerminAbgleich neu = datei.Gesetzt ? datei : NeuerStempel(hier.Abgleich);
    neu.Vorher = vorher;
    AbgleichSpeichern(qu_Abgleich, Termin.Zeile, voll.Stand(), neu);
    FGeaendert += Termin.Daten.size();
    // An edit made here that the file's edit was not made on is lost.
    const bool auchHier = datei.Gesetzt ? hier.Abgleich.Datenbank == DieseDatenbank() && hier.Abgleich.Zeit > datei.Basis : hier.Bearbeitet;
    Zeile(termin + (auchHier ? QStringLiteral(" war auch hier geändert und wurde wie in der Datei geändert.")
                                    : QStringLiteral(" wurde wie in der Datei geändert.")));
}

QString TdmTermin::Identitaet(const TEigenerTermin &Termin, const QString &Uid) const
{
    // A row without identity, under the key an older file gave it or under one that names no
    // database takes the file's identity (neither content nor an id finds a row of another).
    const QString datei = Termin.Schluessel.value(0);
    // A key of a file of the earlier form names no database: it never takes the place of an
    // identity, which would go out anew in every round.
    if (!Termin.SchluesselFrei || datei.isEmpty() || (OhneDatenbank(datei) && !Uid.isEmpty() && !OhneDatenbank(Uid)))
        return Uid;
    if (Uid.isEmpty() || Termin.AlterSchluessel || OhneDatenbank(Uid))
        return datei;
    return Uid;
}

void TdmTermin::MultiterminAendern(const TEigenerTermin &Termin, const QList<int> &Tage)
{
    FbQuery q(*FAktion);
    q.setSql(QStringLiteral("UPDATE QJ_TERMIN SET KURZ=:KURZ, LANG=:LANG, ICS_STAND=:ICS_STAND WHERE ID=:ID"));
    q.param(QStringLiteral("KURZ")).setText(Termin.Inhalt.Kurz);
    if (Termin.Inhalt.Lang.isEmpty())
        q.param(QStringLiteral("LANG")).setNull();
    else
        q.param(QStringLiteral("LANG")).setText(Termin.Inhalt.Lang);
    q.param(QStringLiteral("ICS_STAND")).setText(Termin.Inhalt.Stand());
    q.param(QStringLiteral("ID")).setInt(Termin.Zeile);
    q.execute();
    // Its dates from the cut on are the file's: the others are marked deleted, a marked one the
    // file holds is one again.
    q.setSql(QStringLiteral("UPDATE QJ_TERMINX SET GELOESCHT=:GELOESCHT WHERE TERMIN_ID=:ID AND DATUM=:DATUM"));
    for (const int tag : Tage)
        if (!Termin.Inhalt.Tage.contains(tag)) {
            q.param(QStringLiteral("GELOESCHT")).setText(QStringLiteral("J"));
            q.param(QStringLiteral("ID")).setInt(Termin.Zeile);
            q.param(QStringLiteral("DATUM")).setDate(TDateTime(tag));
            q.execute();
        }
    for (const TvzkVCalendarRecord &datum : std::as_const(Termin.Daten))
        if (!Tage.contains(datum.DTSTART.days())) {
            q.param(QStringLiteral("GELOESCHT")).setText(QStringLiteral("N"));
            q.param(QStringLiteral("ID")).setInt(Termin.Zeile);
            q.param(QStringLiteral("DATUM")).setDate(datum.DTSTART.datePart());
            q.execute();
            if (q.rowsAffected() == 0)
                EigenesMultidatum(datum, Termin.Zeile);
        }
    // Its first and last day are those of its dates.
    q.setSql(QStringLiteral(
        "UPDATE QJ_TERMIN T SET VON=COALESCE(CAST((SELECT MIN(X.DATUM) FROM QJ_TERMINX X WHERE X.TERMIN_ID=T.ID AND "
        "COALESCE(X.GELOESCHT, 'N')<>'J') AS TIMESTAMP), VON), BIS=COALESCE(CAST((SELECT MAX(X.DATUM) FROM QJ_TERMINX X "
        "WHERE X.TERMIN_ID=T.ID AND COALESCE(X.GELOESCHT, 'N')<>'J') AS TIMESTAMP), BIS) WHERE T.ID=:ID"));
    q.param(QStringLiteral("ID")).setInt(Termin.Zeile);
    q.execute();
}

bool TdmTermin::EigenesMultidatum(const TvzkVCalendarRecord &Record, int Termin)
{
    // A date deleted since comes back with its id; any other gets a new one.
    const int datumId = AusDieserDatenbank(Record) && EigeneZeile(Record, QStringLiteral("QJ_TERMINX")) == TEigeneZeile::Geloescht
                            ? EigeneUid(Record.UID).ID
                            : 0;
    if (datumId > 0)
        qu_Datum.param(QStringLiteral("ID")).setInt(datumId);
    else
        qu_Datum.param(QStringLiteral("ID")).setNull();
    qu_Datum.param(QStringLiteral("TERMIN_ID")).setInt(Termin);
    qu_Datum.param(QStringLiteral("DATUM")).setDate(Record.DTSTART.datePart());
    qu_Datum.execute();
    if (qu_Datum.rowsAffected() == 0)
        return false;
    qu_Spanne.param(QStringLiteral("ID")).setInt(Termin);
    qu_Spanne.param(QStringLiteral("DATUM")).setDateTime(Record.DTSTART.datePart());
    qu_Spanne.execute();
    return true;
}
