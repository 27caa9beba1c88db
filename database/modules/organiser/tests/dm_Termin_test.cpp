// The appointments module: the iCalendar export files read back by libical and by the
// program's reader and imported again, UID write-back, the import by UID (twice, keeping
// remarks), refused producers and over-long values, import and UID write-back each one action,
// the holiday export.

#include "dm_Termin.h"

#include "support/TerminAustauschTest.h"
#include "DatenbankKennung.h"
#include "TestSeed.h"
#include "FbConnection.h"
#include "dm_Fast.h"
#include "vz7_str_numbers.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <random>
#include <array>
#include <functional>

namespace {

class Termine : public TerminAustauschTest {
protected:
    // The events of a file as libical reads it: SUMMARY -> the event component's text.
    static QMap<QString, QString> LibicalEvents(const QString &FileName)
    {
        QFile file(FileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << FileName.toStdString();
        const QByteArray text = file.readAll();
        QMap<QString, QString> events;
        icalcomponent *root = icalparser_parse_string(text.constData());
        EXPECT_NE(root, nullptr);
        if (!root)
            return events;
        EXPECT_EQ(icalcomponent_count_errors(root), 0) << text.constData();
        for (icalcomponent *e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
            char *s = icalcomponent_as_ical_string_r(e);
            events.insert(QString::fromUtf8(icalcomponent_get_summary(e)), QString::fromUtf8(s));
            icalmemory_free_buffer(s);
        }
        icalcomponent_free(root);
        return events;
    }
    static QList<TvzkVCalendarRecord> ReaderEvents(const QString &FileName)
    {
        QList<TvzkVCalendarRecord> events;
        ReadVCalendarFile(
            FileName, [](void *Data, TvzkVCalendarRecord &R, bool &) { static_cast<QList<TvzkVCalendarRecord> *>(Data)->append(R); },
            &events);
        return events;
    }
    QString Prefix() const
    {
        const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*_Einzeltermine.ics")});
        return files.isEmpty() ? QString() : files.first().chopped(QStringLiteral("_Einzeltermine.ics").size());
    }
    // The UIDs of every calendar file in Folder, sorted.
    static QStringList Uids(const QString &Folder)
    {
        QStringList uids;
        for (const QString &datei : QDir(Folder).entryList({QStringLiteral("*.ics")}))
            for (const TvzkVCalendarRecord &r : ReaderEvents(QDir(Folder).filePath(datei)))
                uids << r.UID;
        uids.sort();
        return uids;
    }
    // Takes the lines of the properties Namen out of every calendar file in Folder (with Titel,
    // only out of the events whose title begins with it), as files written before they were
    // carried; the number of lines taken out.
    static qsizetype OhneZeilen(const QString &Folder, const QList<const char *> &Namen, const QByteArray &Titel = {})
    {
        qsizetype anzahl = 0;
        for (const QString &datei : QDir(Folder).entryList({QStringLiteral("*.ics")})) {
            QFile file(QDir(Folder).filePath(datei));
            EXPECT_TRUE(file.open(QIODevice::ReadWrite)) << datei.toStdString();
            const QList<QByteArray> zeilen = file.readAll().split('\n');
            QList<bool> weg(zeilen.size());
            qsizetype ereignis = 0;
            for (qsizetype i = 0; i < zeilen.size(); ++i) {
                const QByteArray &zeile = zeilen[i];
                if (zeile.startsWith("BEGIN:VEVENT"))
                    ereignis = i;
                // A folded line's continuations go with it.
                weg[i] = zeile.startsWith(' ') ? i > 0 && weg[i - 1]
                                               : std::any_of(Namen.cbegin(), Namen.cend(), [&](const char *Name) { return zeile.startsWith(Name); });
                if (!Titel.isEmpty() && zeile.startsWith("END:VEVENT") &&
                    std::none_of(zeilen.cbegin() + ereignis, zeilen.cbegin() + i, [&](const QByteArray &Z) { return Z.startsWith("SUMMARY:" + Titel); }))
                    std::fill(weg.begin() + ereignis, weg.begin() + i, false);
            }
            QList<QByteArray> bleiben;
            for (qsizetype i = 0; i < zeilen.size(); ++i)
                if (!weg[i])
                    bleiben.append(zeilen[i]);
            anzahl += zeilen.size() - bleiben.size();
            file.resize(0);
            file.write(bleiben.join('\n'));
        }
        return anzahl;
    }
    // How two databases exchange their exports.
    struct TAustausch {
        bool Kopie = false;             // B is a copy of A's file made after Beide ran in A, else a second installation
        QList<const char *> Ohne;       // properties the files do not carry
        QByteArray OhneNurBei;          // ... only in the events whose title begins with it
        std::function<void()> Beide = [] {};
        std::function<void(bool A)> In;       // runs in A (true) and in B
        std::function<QStringList()> Inhalt;  // what a database holds
        int Runden = 2;
        // Edits in a database at the beginning of a round (from the second on); whether it edited.
        std::function<bool(int Runde, bool A)> Aendern;
        // Checks each database after each round, given the protocols of the round's imports.
        std::function<void(int Runde, bool A, const QStringList &Protokoll)> Pruefen;
    };
    // Two databases exchange their exports both ways, round after round: A exports and B imports,
    // then B exports and A imports. Every import refuses nothing as changed since; a file imported
    // again creates nothing; from the second round on both hold as many rows, and a round in which
    // neither edited creates and changes nothing. Without edits Inhalt() after each import is what
    // A and B held before (without duplicates). A is made in A.path; the connection is left in A.
    void Austausch(DefinitionCopy &A, const TAustausch &X)
    {
        A = DefinitionDatabase::freshCopy();
        A.connection->detach();
        Umziehen(A.path);
        ASSERT_EQ(NewUser(QStringLiteral("anna")), Benutzer);
        ASSERT_EQ(NewUser(QStringLiteral("bernd")), Anderer);
        X.Beide();
        DefinitionCopy zweite;
        QTemporaryDir kopie;
        QString b = kopie.filePath(QStringLiteral("kopie.fdb"));
        if (X.Kopie) {
            // A database in use has its id: the copy holds the same.
            DatenbankKennung(Datenbank().dbMandant.Connection());
            Trennen();
            ASSERT_TRUE(QFile::copy(A.path, b));
            Umziehen(A.path);
        }
        X.In(true);
        QStringList erwartet = X.Inhalt();
        if (X.Kopie) {
            Umziehen(b);
        } else {
            Installation(zweite);
            b = zweite.path;
        }
        X.In(false);
        erwartet += X.Inhalt();
        erwartet.sort();
        erwartet.removeDuplicates();
        const auto zeilen = [this] {
            return Value(QStringLiteral("SELECT (SELECT COUNT(*) FROM QJ_TERMIN) + (SELECT COUNT(*) FROM QJ_TERMINX "
                                        "WHERE GELOESCHT IS DISTINCT FROM 'J') FROM RDB$DATABASE"))
                .toInt();
        };
        for (int lauf = 1; lauf <= X.Runden; ++lauf) {
            bool bearbeitet = false;
            for (const bool inA : {true, false}) {
                Umziehen(inA ? A.path : b);
                bearbeitet = lauf > 1 && X.Aendern && X.Aendern(lauf, inA) ? true : bearbeitet;
            }
            QMap<QString, int> anzahl;
            QStringList protokoll;
            for (const auto &[von, nach] : {std::pair{A.path, b}, std::pair{b, A.path}}) {
                const QString ziel = nach == b ? QStringLiteral("B") : QStringLiteral("A");
                SCOPED_TRACE(QStringLiteral("Lauf %1 nach %2").arg(lauf).arg(ziel).toStdString());
                Umziehen(von);
                QTemporaryDir ausgabe;
                ASSERT_GT(dmTermin().ExportICSInOrdner(ausgabe.path(), false), 0);
                OhneZeilen(ausgabe.path(), X.Ohne, X.OhneNurBei);
                Umziehen(nach);
                int geaendert = 0;
                const auto [angelegt, ueberholt] = ImportAll(ausgabe.path(), &geaendert, &protokoll);
                EXPECT_EQ(ueberholt, 0);
                if (lauf > 1 && !bearbeitet) {
                    EXPECT_EQ(angelegt, 0);
                    EXPECT_EQ(geaendert, 0) << ProtokollText();
                }
                if (!X.Aendern) {
                    EXPECT_EQ(X.Inhalt(), erwartet);
                }
                // The same files again add nothing.
                EXPECT_EQ(ImportAll(ausgabe.path()), std::pair(0, 0));
                anzahl[ziel] = zeilen();
            }
            if (lauf > 1) {
                EXPECT_EQ(anzahl.value(QStringLiteral("A")), anzahl.value(QStringLiteral("B"))) << "Lauf " << lauf;
            }
            if (X.Pruefen) {
                X.Pruefen(lauf, true, protokoll);
                Umziehen(b);
                X.Pruefen(lauf, false, protokoll);
            }
        }
        Umziehen(A.path);
    }
    static std::string ProtokollText() { return dmTermin().ProtokollTexte().join(u'|').toStdString(); }
    QString Write(const QString &Name, const QByteArray &Text)
    {
        const QString path = folder.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
        return path;
    }
};

TEST_F(Termine, ExportFilesHoldTheVisibleAppointmentsAndReadBack)
{
    const int einzel = Termin("E", "Elternabend; Raum 2, oben", D(2026, 6, 10, 19, 30));
    Termin("E", "Fremd privat", D(2026, 6, 11), TDateTime(), 1, Anderer);
    const int eigenPrivat = Termin("E", "Eigen privat", D(2026, 6, 12, 8), D(2026, 6, 12, 9), 1);
    Termin("Z", "Ferien", D(2026, 7, 1), D(2026, 7, 14));
    const int jahrestag = Termin("J", "Gründung", D(1986, 3, 15));
    const int multi = Termin("M", "HA", D(2026, 3, 1), D(2026, 3, 1));
    Multidatum(multi, D(2024, 12, 30));
    Multidatum(multi, D(2025, 12, 30));
    Multidatum(multi, D(2026, 3, 1));
    Multidatum(multi, D(2026, 3, 2), QStringLiteral("J"));
    const int fremdMulti = Termin("M", "Fremd multi", D(2026, 3, 1), D(2026, 3, 1), 1, Anderer);
    Multidatum(fremdMulti, D(2026, 3, 3));

    EXPECT_EQ(dmTermin().ExportICSInOrdner(folder.path(), false), 6);
    const QString prefix = folder.filePath(Prefix());
    ASSERT_FALSE(Prefix().isEmpty());
    EXPECT_TRUE(Prefix().endsWith(QLatin1String("_2026_05_04")));

    const auto einzelne = LibicalEvents(prefix + QStringLiteral("_Einzeltermine.ics"));
    EXPECT_EQ(einzelne.keys(), (QList<QString>{"Eigen privat", "Elternabend; Raum 2, oben"}));
    const auto gelesen = ReaderEvents(prefix + QStringLiteral("_Einzeltermine.ics"));
    ASSERT_EQ(gelesen.size(), 2);
    EXPECT_EQ(gelesen[0].SUMMARY, QStringLiteral("Elternabend; Raum 2, oben"));
    EXPECT_EQ(gelesen[0].DTSTART, D(2026, 6, 10, 19, 30));
    EXPECT_EQ(gelesen[0].DTEND, D(2026, 6, 11, 19, 30));  // no end: one day later
    EXPECT_EQ(gelesen[1].DTEND, D(2026, 6, 12, 9));
    EXPECT_FALSE(gelesen[0].Unbekannt);  // the program's own file is accepted

    EXPECT_EQ(LibicalEvents(prefix + QStringLiteral("_Zeitraum.ics")).keys(), QList<QString>{"Ferien"});

    const auto jahr = LibicalEvents(prefix + QStringLiteral("_Jahrestage.ics"));
    ASSERT_EQ(jahr.size(), 1);
    const QString j = jahr.value(QStringLiteral("Gründung"));
    EXPECT_TRUE(j.contains(QLatin1String("DESCRIPTION:40 Jahre"))) << j.toStdString();
    EXPECT_TRUE(j.contains(QLatin1String("DTSTART;VALUE=DATE:19860315"))) << j.toStdString();
    EXPECT_TRUE(j.contains(QLatin1String("DTEND;VALUE=DATE:19860316"))) << j.toStdString();
    EXPECT_TRUE(j.contains(QLatin1String("RRULE:FREQ=YEARLY;BYMONTHDAY=15;BYMONTH=3"))) << j.toStdString();
    EXPECT_TRUE(j.contains(QLatin1String("_QJ_TERMIN_") + IntToStrZ10(jahrestag)));
    EXPECT_FALSE(j.contains(QLatin1String("ORGANIZER"))) << j.toStdString();  // no calendar address to give

    const auto multis = ReaderEvents(prefix + QStringLiteral("_Multitermine.ics"));
    // Not before the year before the working year (the day the file names), not deleted, not
    // another's private one.
    ASSERT_EQ(multis.size(), 2);
    EXPECT_EQ(multis[0].DTSTART, D(2025, 12, 30, 17));
    EXPECT_EQ(multis[1].DTSTART, D(2026, 3, 1, 17));
    EXPECT_EQ(multis[1].DTEND, D(2026, 3, 1, 18));
    EXPECT_EQ(multis[1].Ab, D(2025, 1, 1));

    // UIDs are stored on the first export and kept by the next.
    const QString uid = Value(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(einzel)).toString();
    EXPECT_EQ(uid.size(), 38);
    EXPECT_FALSE(Value(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(eigenPrivat)).isNull());
    dmTermin().ExportICSInOrdner(folder.path(), false);
    EXPECT_EQ(Value(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(einzel)).toString(), uid);
    EXPECT_TRUE(LibicalEvents(prefix + QStringLiteral("_Einzeltermine.ics"))
                    .value(QStringLiteral("Elternabend; Raum 2, oben"))
                    .contains(QLatin1String("UID:") + uid));

    // The user's own file comes back in: its appointments are found again by their UIDs.
    const int vorher = Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt();
    EXPECT_EQ(dmTermin().ImportICS(prefix + QStringLiteral("_Einzeltermine.ics"), false, 0), 2);
    EXPECT_FALSE(dmTermin().Unbekannt());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), vorher);
    EXPECT_EQ(Value(QStringLiteral("SELECT KURZ FROM QJ_TERMIN WHERE ID=%1").arg(eigenPrivat)).toString(),
              QStringLiteral("Eigen privat"));
}

// Every appointment and every date of a multi-date appointment as a line of its columns; a
// UID in brackets, so that blanks at its ends show.
QStringList Zeilen(FbTransaction &Transaktion,
                   std::initializer_list<const char *> Abfragen = {
                       "SELECT ID, ART, KURZ, LANG, VON, BIS, FARBE, PRIVAT, BEARB_ID, LOCATION, "
                       "'[' || ICS_UID_LONG || ']' FROM QJ_TERMIN ORDER BY ID",
                       "SELECT ID, TERMIN_ID, DATUM, GELOESCHT FROM QJ_TERMINX ORDER BY ID"})
{
    QStringList zeilen;
    for (const char *sql : Abfragen) {
        FbQuery query(Transaktion);
        query.setSql(QLatin1String(sql));
        for (query.execute(); !query.eof(); query.next()) {
            QStringList felder;
            for (int i = 0; i < query.fieldCount(); ++i)
                felder << (query.field(i).isNull() ? QStringLiteral("NULL") : query.field(i).asText());
            zeilen << felder.join(u'|');
        }
    }
    Transaktion.commit();
    return zeilen;
}

// A calendar as its user sees it, sorted: each appointment's kind, texts and days, and the days
// of each multi-date appointment; without the ids and the columns no file carries.
QStringList Kalender(FbTransaction &Transaktion)
{
    QStringList zeilen = Zeilen(Transaktion, {"SELECT ART, KURZ, LANG, VON, BIS FROM QJ_TERMIN",
                                              "SELECT T.KURZ, X.DATUM, X.GELOESCHT FROM QJ_TERMINX X "
                                              "JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID"});
    zeilen.sort();
    return zeilen;
}

// The program's own files, exported and imported again, leave every appointment as it was
// and add none: each kind, an appointment without end, a period of exactly one day, control
// characters and the pictures of control characters a user typed, a UID with blanks at its
// ends (taken over from another program) and a colour the import does not give.
TEST_F(Termine, TheOwnFilesComeBackAsTheyLeft)
{
    Termin("E", "Elternabend", D(2026, 6, 10, 19, 30), D(2026, 6, 10, 21));
    Termin("E", "Frist", D(2026, 6, 12, 12));
    Termin("E", QStringLiteral("Bild \u241B und \u240C getippt"), D(2026, 6, 13), TDateTime(), 0, 0,
           QStringLiteral("Seite\fzwei \u2400\u241B Esc\x1B"));
    Termin("E", "Über Nacht", D(2026, 6, 14, 8), D(2026, 6, 15, 8));
    const int blanks = Termin("E", "UID mit Blanks", D(2026, 6, 16, 9));
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET ICS_UID_LONG='  von anderswo  ', FARBE=255 WHERE ID=%1").arg(blanks));
    Termin("Z", "Ferien", D(2026, 7, 1), D(2026, 7, 14));
    Termin("Z", "Zwei Tage", D(2026, 3, 10), D(2026, 3, 11));
    Termin("Z", "Offen", D(2026, 8, 1));
    Termin("J", "Gründung", D(1986, 3, 15));
    Termin("J", "Jubiläum", D(2001, 9, 1), TDateTime(), 0, 0, QStringLiteral("25 Jahre Kita"));
    const int multi = Termin("M", "HA", D(2026, 3, 1), D(2026, 3, 1));
    Multidatum(multi, D(2026, 3, 1));
    Multidatum(multi, D(2026, 3, 2));
    const int fest = Termin("M", "Sommerfest", D(2026, 6, 20), D(2026, 6, 20));
    Multidatum(fest, D(2026, 6, 20));

    ASSERT_EQ(dmTermin().ExportICSInOrdner(folder.path(), false), 13);
    const QStringList vorher = Zeilen(tr());
    ASSERT_EQ(vorher.size(), 15);
    int gelesen = 0;
    for (const QString &datei : QDir(folder.path()).entryList({QStringLiteral("*.ics")})) {
        SCOPED_TRACE(datei.toStdString());
        const int n = dmTermin().ImportICS(folder.filePath(datei), false, 0x00FF00);
        EXPECT_EQ(dmTermin().Angelegt(), 0);
        EXPECT_EQ(dmTermin().Geaendert() + dmTermin().Eingetragen(), n);
        gelesen += n;
    }
    EXPECT_EQ(gelesen, 13);
    EXPECT_EQ(Zeilen(tr()), vorher);
}

// The program's own files, imported again after the table changed, keep the line breaks of a
// text; a yearly date deleted after the export comes back as it was, named in the protocol; a
// yearly date renamed and a multi-date appointment with a date deleted since stay as they are
// changed (the file holds them as they went out); an appointment imported earlier under the UID
// of a yearly date gets a UID of its own at the next export. Every next export holds each UID
// once.
TEST_F(Termine, TheOwnFilesImportedAgainAfterChanges)
{
    struct Ids {
        int Jahrestag = 0;
        int ZweitesDatum = 0;
        QString JahrestagUid;
    };
    const struct {
        const char *Name;
        std::function<void(const Ids &)> Danach;
        QString Hinweis;
        bool Zurueck = false;  // the import brings back what the export held
    } faelle[] = {
        {"unverändert", [](const Ids &) {}, QString()},
        {"Jahrestag umbenannt",
         [this](const Ids &I) {
             Execute(QStringLiteral("UPDATE QJ_TERMIN SET KURZ='Gründungsfest' WHERE ID=%1").arg(I.Jahrestag));
         },
         QString()},
        {"Jahrestag gelöscht",
         [this](const Ids &I) { Execute(QStringLiteral("DELETE FROM QJ_TERMIN WHERE ID=%1").arg(I.Jahrestag)); },
         QStringLiteral("Der Termin Gründung vom 15.03.1986 war nicht eingetragen und wurde angelegt."), true},
        {"Datum eines Multitermins gelöscht",
         [this](const Ids &I) { Execute(QStringLiteral("DELETE FROM QJ_TERMINX WHERE ID=%1").arg(I.ZweitesDatum)); },
         QString()},
        {"früher unter der UID des Jahrestags importiert",
         [this](const Ids &I) {
             Execute(QStringLiteral("INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, VON, ART, PRIVAT, ICS_UID_LONG) VALUES "
                                      "(GEN_ID(QJ_TERMIN, 1), %1, 'Gründung', '1986-03-15', 'E', 0, '%2')")
                           .arg(Benutzer)
                           .arg(I.JahrestagUid));
         },
         QString()},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Execute(QStringLiteral("DELETE FROM QJ_TERMIN"));
        const int einzel = Termin("E", "Elternabend", D(2026, 6, 10, 19, 30), D(2026, 6, 10, 21), 0, 0,
                                  QStringLiteral("Zeile 1\r\nZeile 2"));
        Termin("E", "Frist", D(2026, 6, 12, 12), TDateTime(), 0, 0, QStringLiteral("a\nb\r\nc\rd"));
        Ids ids;
        ids.Jahrestag = Termin("J", "Gründung", D(1986, 3, 15));
        const int multi = Termin("M", "HA", D(2026, 3, 1), D(2026, 3, 2));
        Multidatum(multi, D(2026, 3, 1));
        Multidatum(multi, D(2026, 3, 2));
        ids.ZweitesDatum = Value(QStringLiteral("SELECT MAX(ID) FROM QJ_TERMINX")).toInt();

        QTemporaryDir alt, neu;
        ASSERT_EQ(dmTermin().ExportICSInOrdner(alt.path(), false), 5);
        for (const QString &datei : QDir(alt.path()).entryList({QStringLiteral("*_Jahrestage.ics")}))
            ids.JahrestagUid = ReaderEvents(alt.filePath(datei)).value(0).UID;
        ASSERT_FALSE(ids.JahrestagUid.isEmpty());
        const QStringList exportiert = Kalender(tr());
        fall.Danach(ids);
        const QStringList erwartet = Zeilen(tr());
        // What the export held beside what changed since.
        QStringList vereint = Kalender(tr()) + exportiert;
        vereint.sort();
        vereint.removeDuplicates();
        QStringList protokoll;
        int angelegt = 0;
        for (const QString &datei : QDir(alt.path()).entryList({QStringLiteral("*.ics")})) {
            dmTermin().ImportICS(alt.filePath(datei), false, 0);
            angelegt += dmTermin().Angelegt();
            protokoll += dmTermin().ProtokollTexte();
        }
        if (fall.Zurueck) {
            EXPECT_EQ(angelegt, 1);
            EXPECT_EQ(Kalender(tr()), vereint);
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN WHERE ID=%1").arg(ids.Jahrestag)).toInt(), 1);
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX WHERE ID=%1").arg(ids.ZweitesDatum)).toInt(), 1);
        } else {
            EXPECT_EQ(angelegt, 0);
            EXPECT_EQ(Zeilen(tr()), erwartet);
        }
        EXPECT_EQ(Value(QStringLiteral("SELECT LANG FROM QJ_TERMIN WHERE ID=%1").arg(einzel)).toString(),
                  QStringLiteral("Zeile 1\r\nZeile 2"));
        if (!fall.Hinweis.isEmpty()) {
            EXPECT_TRUE(protokoll.contains(fall.Hinweis)) << protokoll.join(u'|').toStdString();
        }

        dmTermin().ExportICSInOrdner(neu.path(), false);
        QStringList uids;
        QMap<QString, QString> beschreibungen;
        for (const QString &datei : QDir(neu.path()).entryList({QStringLiteral("*.ics")})) {
            for (const TvzkVCalendarRecord &r : ReaderEvents(neu.filePath(datei))) {
                uids << r.UID;
                beschreibungen.insert(r.SUMMARY, r.DESCRIPTION);
            }
        }
        EXPECT_EQ(QSet<QString>(uids.begin(), uids.end()).size(), uids.size()) << uids.join(u'|').toStdString();
        EXPECT_EQ(beschreibungen.value(QStringLiteral("Elternabend")), QStringLiteral("Zeile 1\r\nZeile 2"));
        EXPECT_EQ(beschreibungen.value(QStringLiteral("Frist")), QStringLiteral("a\nb\r\nc\rd"));
        // Other programs read the line break as one.
        const QString prefix = neu.filePath(QDir(neu.path()).entryList({QStringLiteral("*_Einzeltermine.ics")}).value(0));
        EXPECT_TRUE(LibicalEvents(prefix).value(QStringLiteral("Elternabend")).contains(QLatin1String("Zeile 1\\nZeile 2")));
    }
}

// An export is how a user keeps and moves a calendar: imported into the emptied table it brings
// every appointment back as its kind, yearly dates and dates of multi-date appointments with
// their ids, so that the next export gives the UIDs other calendars hold; imported again it adds
// nothing. So does an export written before files named their database, each date's appointment,
// the identity and the age of a yearly date: its dates are gathered by title, the age is no text,
// and a newer export imported after it adds nothing.
TEST_F(Termine, TheOwnExportRestoresAnEmptiedTable)
{
    for (const bool aelter : {false, true}) {
        SCOPED_TRACE(aelter ? "ältere Datei" : "Datei von heute");
        Execute(QStringLiteral("DELETE FROM QJ_TERMIN"));
        Termin("E", "Elternabend", D(2026, 6, 10, 19, 30), D(2026, 6, 10, 21), 0, 0, QStringLiteral("Raum 4"));
        Termin("E", "Frist", D(2026, 6, 12, 12));
        Termin("Z", "Ferien", D(2026, 7, 1), D(2026, 7, 14));
        Termin("J", "Gründung", D(1986, 3, 15));
        Termin("J", "Jubiläum", D(2001, 9, 1), TDateTime(), 0, 0, QStringLiteral("25 Jahre Kita"));
        const int ha = Termin("M", "HA", D(2026, 3, 1), D(2026, 3, 9));
        for (const int tag : {1, 2, 9})
            Multidatum(ha, D(2026, 3, tag));
        const int fest = Termin("M", "Sommerfest", D(2026, 6, 20), D(2026, 6, 21), 0, 0, QStringLiteral("im Garten"));
        Multidatum(fest, D(2026, 6, 20));
        Multidatum(fest, D(2026, 6, 21));

        QTemporaryDir erste, zweite, neuere;
        ASSERT_EQ(dmTermin().ExportICSInOrdner(erste.path(), false), 10);
        ASSERT_EQ(dmTermin().ExportICSInOrdner(neuere.path(), false), 10);
        if (aelter) {
            ASSERT_GT(OhneZeilen(erste.path(), {IcsXDatenbank, IcsXTermin, IcsXKennung, IcsXAlterstext}), 0);
        }
        const QStringList vorher = Kalender(tr());
        Execute(QStringLiteral("DELETE FROM QJ_TERMINX"));
        Execute(QStringLiteral("DELETE FROM QJ_TERMIN"));
        for (const int lauf : {1, 2}) {
            SCOPED_TRACE(lauf);
            EXPECT_EQ(ImportAll(erste.path()), std::pair(lauf == 1 ? 10 : 0, 0));
            EXPECT_EQ(Kalender(tr()), vorher);
        }
        EXPECT_EQ(ImportAll(neuere.path()), std::pair(0, 0));
        EXPECT_EQ(Kalender(tr()), vorher);
        dmTermin().ExportICSInOrdner(zweite.path(), false);
        EXPECT_EQ(Uids(zweite.path()), Uids(erste.path()));
    }
}

// Another database's export (a second facility, a new installation) comes in whole, whatever
// its row ids: each yearly date as a yearly date, the dates of a multi-date appointment as one
// appointment, beside this database's rows of the same ids, which stay as they are; imported
// again it adds nothing.
TEST_F(Termine, AnotherDatabasesExportComesInAsNewAppointments)
{
    // The same rows in both databases, so that their ids are the same; here with fewer dates.
    struct Ids {
        int Jahrestag = 0;
        int Multitermin = 0;
    };
    const auto anlegen = [this](const QString &Wo, std::initializer_list<int> Tage) {
        Termin("E", Wo + QStringLiteral(" Elternabend"), D(2026, 6, 10, 19, 30));
        Ids ids;
        ids.Jahrestag = Termin("J", Wo + QStringLiteral(" Gründung"), D(1986, 3, 15));
        ids.Multitermin = Termin("M", Wo + QStringLiteral(" Kurs"), D(2026, 3, *Tage.begin()), D(2026, 3, *std::rbegin(Tage)));
        for (const int tag : Tage)
            Multidatum(ids.Multitermin, D(2026, 3, tag));
        return ids;
    };
    const Ids dortIds = anlegen(QStringLiteral("Dort"), {2, 9, 16, 23});
    QTemporaryDir dort;
    ASSERT_EQ(dmTermin().ExportICSInOrdner(dort.path(), false), 6);
    QStringList erwartet = Kalender(tr());

    DefinitionCopy hier = DefinitionDatabase::freshCopy();
    hier.connection->detach();
    Umziehen(hier.path);
    // A new installation makes an id of its own; a copy of the file would hold the same.
    Execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'"));
    ASSERT_EQ(NewUser(QStringLiteral("anna")), Benutzer);
    ASSERT_EQ(NewUser(QStringLiteral("bernd")), Anderer);
    const Ids hierIds = anlegen(QStringLiteral("Hier"), {4, 5});
    ASSERT_EQ(hierIds.Jahrestag, dortIds.Jahrestag);
    ASSERT_EQ(hierIds.Multitermin, dortIds.Multitermin);
    erwartet += Kalender(tr());
    erwartet.sort();
    for (const int lauf : {1, 2}) {
        SCOPED_TRACE(lauf);
        EXPECT_EQ(ImportAll(dort.path()), std::pair(lauf == 1 ? 6 : 0, 0));
        EXPECT_EQ(Kalender(tr()), erwartet);
    }
    Umziehen(db.path);
}

// Two databases that exchange their exports both ways, twice, end with each other's yearly
// dates, multi-date appointments and single appointments once each, whatever ids and UIDs they
// give them, refuse nothing as changed since, and add nothing when a file comes in twice: a
// second installation; a copy of the database file, which keeps the database's id, each then
// adding appointments under the same ids; a second installation's files written before they
// named their database (and each date's appointment), or only without the database.
TEST_F(Termine, TwoDatabasesExchangingTheirExportsHoldEachAppointmentOnce)
{
    const auto anlegen = [this](const QString &Wo, int Monat) {
        Termin("E", Wo + QStringLiteral(" Elternabend"), D(2026, Monat, 10, 19, 30), D(2026, Monat, 10, 21));
        Termin("J", Wo + QStringLiteral(" Gründung"), D(1986, Monat, 15));
        const int kurs = Termin("M", Wo + QStringLiteral(" Kurs"), D(2026, Monat, 2), D(2026, Monat, 9));
        Multidatum(kurs, D(2026, Monat, 2));
        Multidatum(kurs, D(2026, Monat, 9));
    };
    const struct {
        const char *Name;
        bool Kopie;
        QList<const char *> Ohne;  // properties the files do not carry
    } faelle[] = {
        {"zweite Installation", false, {}},
        {"Kopie der Datenbankdatei", true, {}},
        {"ältere Dateien", false, {IcsXDatenbank, IcsXTermin, IcsXKennung}},
        {"Dateien ohne Datenbank", false, {IcsXDatenbank}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        DefinitionCopy a;
        // "Beide" before the copy: in both databases under the same ids.
        TAustausch austausch;
        austausch.Kopie = fall.Kopie;
        austausch.Ohne = fall.Ohne;
        austausch.Beide = [&] { anlegen(QStringLiteral("Beide"), 3); };
        austausch.In = [&](bool A) { anlegen(A ? QStringLiteral("A") : QStringLiteral("B"), A ? 4 : 5); };
        austausch.Inhalt = [this] { return Kalender(tr()); };
        Austausch(a, austausch);
        Trennen();
    }
    Umziehen(db.path);
}

// Appointments of two databases that only look alike stay two when the databases exchange their
// exports both ways (a second installation, a copy of the database file, which gives the rows
// the same ids, and files without the database's id): nothing is merged that differs in title,
// text, a date or the location, and two appointments of one file stay two. A single appointment
// or period deleted since the export comes back from the own file, named.
TEST_F(Termine, AppointmentsThatOnlyLookAlikeStayApartBetweenTwoDatabases)
{
    const auto ort = [this](int Id, const char *Ort) {
        Execute(QStringLiteral("UPDATE QJ_TERMIN SET LOCATION='%1' WHERE ID=%2").arg(QLatin1String(Ort)).arg(Id));
    };
    // Each case makes as many rows in A as in B, so that in a copy they have the same ids.
    const struct {
        const char *Name;
        std::function<void(bool A)> Anlegen;
    } faelle[] = {
        {"Turnen zweier Gruppen mit einem gemeinsamen Tag",
         [this](bool A) {
             const int t = Termin("M", "Turnen", D(2026, 9, A ? 1 : 8), D(2026, 9, A ? 8 : 15), 0, 0,
                                  A ? QStringLiteral("Gruppe Igel") : QStringLiteral("Gruppe Bären"));
             Multidatum(t, D(2026, 9, A ? 1 : 8));
             Multidatum(t, D(2026, 9, A ? 8 : 15));
         }},
        {"zwei gleiche Schwimmkurse einer Datei",
         [this](bool A) {
             for (const int erster : {A ? 2 : 3, A ? 9 : 10}) {
                 const int t = Termin("M", "Schwimmen", D(2026, 9, erster), D(2026, 9, erster + 7));
                 Multidatum(t, D(2026, 9, erster));
                 Multidatum(t, D(2026, 9, erster + 7));
             }
         }},
        {"Elterngespräche in zwei Räumen",
         [this](bool A) {
             Termin("E", "Elterngespräch", D(2026, 6, 15, 10), D(2026, 6, 15, 10, 30), 0, 0,
                    A ? QStringLiteral("Raum 1: Familie Berg") : QStringLiteral("Raum 2: Familie Tal"));
         }},
        {"Geburtstag von Zwillingen",
         [this](bool A) {
             for (const char *kind : {A ? "Lena" : "Mia", A ? "Lukas" : "Noah"})
                 Termin("J", "Geburtstag", D(2019, 3, 7), TDateTime(), 0, 0, QString::fromLatin1(kind));
         }},
        {"Elternabende an anderen Orten",
         [&](bool A) {
             for (const char *wo : {A ? "Turnhalle" : "Mensa", A ? "Aula" : "Keller"})
                 ort(Termin("E", "Elternabend", D(2026, 6, 17, 19), D(2026, 6, 17, 21)), wo);
         }},
        {"Ausflug mit Blank am Ende",
         [this](bool A) {
             Termin("E", A ? "Ausflug " : "Ausflug", D(2026, 7, 3, 8), D(2026, 7, 3, 16));
         }},
        {"Projektwoche",
         [this](bool A) { Termin("Z", "Projektwoche", D(2026, 10, A ? 5 : 12), D(2026, 10, A ? 9 : 16)); }},
    };
    const auto anlegen = [&](bool A) {
        for (const auto &fall : faelle) {
            SCOPED_TRACE(fall.Name);
            fall.Anlegen(A);
        }
    };
    // Each appointment with its texts, times, location and dates; sorted, without ids.
    const auto inhalt = [this] {
        QMap<int, QString> termine;
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT T.ID, T.ART, '[' || T.KURZ || ']', T.LANG, T.VON, T.BIS, T.LOCATION, X.DATUM, "
                                    "X.GELOESCHT FROM QJ_TERMIN T LEFT JOIN QJ_TERMINX X ON X.TERMIN_ID=T.ID "
                                    "ORDER BY T.ID, X.DATUM"));
        for (query.execute(); !query.eof(); query.next()) {
            QString &zeile = termine[query.field(0).asInt()];
            for (int i = zeile.isEmpty() ? 1 : 7; i < query.fieldCount(); ++i)
                zeile += (query.field(i).isNull() ? QStringLiteral("NULL") : query.field(i).asText()) + u'|';
        }
        tr().commit();
        QStringList zeilen = termine.values();
        zeilen.sort();
        return zeilen;
    };
    const struct {
        const char *Name;
        bool Kopie;
        QList<const char *> Ohne;
    } arten[] = {
        {"zweite Installation", false, {}},
        {"Kopie der Datenbankdatei", true, {}},
        {"Dateien ohne Datenbank", false, {IcsXDatenbank}},
    };
    for (const auto &art : arten) {
        SCOPED_TRACE(art.Name);
        DefinitionCopy a;
        TAustausch austausch;
        austausch.Kopie = art.Kopie;
        austausch.Ohne = art.Ohne;
        austausch.In = anlegen;
        austausch.Inhalt = inhalt;
        Austausch(a, austausch);
        const QStringList erwartet = inhalt();
        // Deleted since the export: back from the own file, named.
        QTemporaryDir ausgabe;
        ASSERT_GT(dmTermin().ExportICSInOrdner(ausgabe.path(), false), 0);
        Execute(QStringLiteral("DELETE FROM QJ_TERMIN WHERE ART IN ('E', 'Z') AND LANG='Raum 1: Familie Berg' "
                               "OR KURZ='Projektwoche' AND VON='2026-10-05'"));
        QStringList protokoll;
        for (const QString &datei : QDir(ausgabe.path()).entryList({QStringLiteral("*.ics")})) {
            dmTermin().ImportICS(ausgabe.filePath(datei), false, 0);
            protokoll += dmTermin().ProtokollTexte();
        }
        EXPECT_EQ(inhalt(), erwartet);
        for (const char *hinweis : {"Der Termin Elterngespräch vom 15.06.2026 war nicht eingetragen und wurde angelegt.",
                                    "Der Termin Projektwoche vom 05.10.2026 war nicht eingetragen und wurde angelegt."})
            EXPECT_TRUE(protokoll.contains(QString::fromUtf8(hinweis))) << protokoll.join(u'|').toStdString();
        Trennen();
    }
    Umziehen(db.path);
}

// An appointment copied and the original then moved: the other database, which held the
// original, takes the copy as the appointment it holds and the original's new times beside it,
// whichever comes first in the file, named, and adds nothing when the file comes in again.
TEST_F(Termine, ACopiedAndMovedAppointmentStaysTwoInTheOtherDatabase)
{
    const struct {
        const char *Art;
        TDateTime Alt, Neu;  // the original's start before and after the move
        QList<int> Erwartet;  // day * 100 + hour of each, in order
    } faelle[] = {
        {"E", D(2026, 6, 20, 10), D(2026, 6, 20, 11), {2010, 2011}},  // the copy is exported first
        {"E", D(2026, 6, 20, 10), D(2026, 6, 20, 9), {2009, 2010}},   // the moved original first
        {"J", D(2015, 4, 2), D(2015, 4, 1), {100, 200}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Erwartet.first());
        const bool jahrestag = QLatin1String(fall.Art) == QLatin1String("J");
        const auto bis = [&](TDateTime Von) { return jahrestag ? TDateTime() : Von + TDateTime::encodeTime(2, 0, 0).value(); };
        DefinitionCopy a = DefinitionDatabase::freshCopy();
        a.connection->detach();
        Umziehen(a.path);
        ASSERT_EQ(NewUser(QStringLiteral("anna")), Benutzer);
        const int original = Termin(QLatin1String(fall.Art), QStringLiteral("Sommerfest"), fall.Alt, bis(fall.Alt));
        QTemporaryDir erste;
        ASSERT_GT(dmTermin().ExportICSInOrdner(erste.path(), false), 0);

        DefinitionCopy b = DefinitionDatabase::freshCopy();
        b.connection->detach();
        Umziehen(b.path);
        Execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'"));
        ASSERT_EQ(NewUser(QStringLiteral("anna")), Benutzer);
        ImportAll(erste.path());

        Umziehen(a.path);
        Termin(QLatin1String(fall.Art), QStringLiteral("Sommerfest"), fall.Alt, bis(fall.Alt));
        {
            FbQuery query(tr());
            query.setSql(QStringLiteral("UPDATE QJ_TERMIN SET VON=:VON, BIS=:BIS WHERE ID=:ID"));
            query.param(QStringLiteral("VON")).setDateTime(fall.Neu);
            if (jahrestag)
                query.param(QStringLiteral("BIS")).setNull();
            else
                query.param(QStringLiteral("BIS")).setDateTime(bis(fall.Neu));
            query.param(QStringLiteral("ID")).setInt(original);
            query.execute();
            tr().commit();
        }
        QTemporaryDir zweite;
        ASSERT_GT(dmTermin().ExportICSInOrdner(zweite.path(), false), 0);

        Umziehen(b.path);
        for (const int lauf : {1, 2}) {
            SCOPED_TRACE(lauf);
            ImportAll(zweite.path());
            QList<int> stand;
            FbQuery query(tr());
            query.setSql(QStringLiteral("SELECT EXTRACT(DAY FROM VON) * 100 + EXTRACT(HOUR FROM VON) FROM QJ_TERMIN "
                                        "WHERE KURZ='Sommerfest' ORDER BY VON"));
            for (query.execute(); !query.eof(); query.next())
                stand << query.field(0).asInt();
            tr().commit();
            EXPECT_EQ(stand, fall.Erwartet);
        }
        Trennen();
    }
    Umziehen(db.path);
}

// Two databases exchanging their exports over five rounds settle: an edit on either side reaches
// the other as a change, never as a copy, where both sides edited the last import wins, two
// appointments that only look alike stay two and two that cannot be told apart stay two, named
// once; from the second round on both hold as many rows, and a round without edits adds and
// changes nothing. So in a second installation and in a copy of the database file, whose rows
// have the same ids.
TEST_F(Termine, TwoDatabasesExchangingTheirExportsSettle)
{
    const auto kurs = [this](const char *Titel, std::initializer_list<int> Tage, const QString &Text = QString()) {
        const int t = Termin("M", QString::fromUtf8(Titel), D(2026, 9, *Tage.begin()), D(2026, 9, *std::rbegin(Tage)), 0, 0, Text);
        for (const int tag : Tage)
            Multidatum(t, D(2026, 9, tag));
        return t;
    };
    const auto sql = [this](const char *Text) { Execute(QString::fromUtf8(Text)); };
    // Each case: what A and B make, what each edits in a round, and what both hold at the end (kind,
    // title, text, location, start and end, or the dates of a multi-date appointment); a case
    // without edits holds it from the first round on.
    const struct {
        const char *Titel;
        std::function<void(bool A)> Anlegen;
        std::function<bool(int Runde, bool A)> Aendern;
        QStringList Ende;
    } faelle[] = {
        // First, so that in a copy both make their rows under the same ids.
        {"Kopie Turnen",
         [&](bool A) {
             kurs("Kopie Turnen", {8, A ? 15 : 22});
             if (!A)
                 sql("DELETE FROM QJ_TERMINX WHERE DATUM='2026-09-22'");
         },
         {},
         {"M|Kopie Turnen||2026-09-08", "M|Kopie Turnen||2026-09-08|2026-09-15"}},
        {"Geburtstag",
         [&](bool A) {
             if (A)
                 Termin("J", "Geburtstag Lena", D(2019, 3, 7));
         },
         [&](int Runde, bool A) {
             if (Runde != 2 || A)
                 return false;
             sql("UPDATE QJ_TERMIN SET KURZ='Geburtstag Lena Marie' WHERE KURZ='Geburtstag Lena'");
             return true;
         },
         {"J|Geburtstag Lena Marie|||2019-03-07 00:00|"}},
        {"Kurs",
         [&](bool A) {
             if (A)
                 kurs("Kurs Töpfern", {2, 9}, QStringLiteral("Raum 3"));
         },
         [&](int Runde, bool A) {
             if (Runde != 3 || !A)
                 return false;
             sql("UPDATE QJ_TERMIN SET KURZ='Kurs Keramik' WHERE KURZ='Kurs Töpfern'");
             return true;
         },
         {"M|Kurs Keramik|Raum 3|2026-09-02|2026-09-09"}},
        {"Chor",
         [&](bool A) {
             if (!A)
                 kurs("Chor", {3, 10});
         },
         [&](int Runde, bool A) {
             if (Runde != 2 || !A)
                 return false;
             Multidatum(Value(QStringLiteral("SELECT ID FROM QJ_TERMIN WHERE KURZ='Chor'")).toInt(), D(2026, 9, 17));
             return true;
         },
         {"M|Chor||2026-09-03|2026-09-10|2026-09-17"}},
        {"Elternabend",
         [&](bool A) {
             const int t = Termin("E", "Elternabend", D(2026, 6, 17, 19), D(2026, 6, 17, 21));
             if (A)
                 Execute(QStringLiteral("UPDATE QJ_TERMIN SET LOCATION='Turnhalle' WHERE ID=%1").arg(t));
         },
         {},
         {"E|Elternabend|||2026-06-17 19:00|2026-06-17 21:00", "E|Elternabend||Turnhalle|2026-06-17 19:00|2026-06-17 21:00"}},
        {"Sommerfest",
         [&](bool A) {
             if (A)
                 Termin("E", "Sommerfest", D(2026, 6, 20, 10), D(2026, 6, 20, 12));
         },
         [&](int Runde, bool A) {
             if (Runde != 2 || !A)
                 return false;
             sql("UPDATE QJ_TERMIN SET VON='2026-06-20 11:00', BIS='2026-06-20 13:00' WHERE KURZ='Sommerfest'");
             Termin("E", "Sommerfest", D(2026, 6, 20, 10), D(2026, 6, 20, 12));
             return true;
         },
         {"E|Sommerfest|||2026-06-20 10:00|2026-06-20 12:00", "E|Sommerfest|||2026-06-20 11:00|2026-06-20 13:00"}},
        // Another group's course holds these dates and one before.
        {"Turnen", [&](bool A) { A ? kurs("Turnen", {8, 15}) : kurs("Turnen", {1, 8, 15}); }, {},
         {"M|Turnen||2026-09-01|2026-09-08|2026-09-15", "M|Turnen||2026-09-08|2026-09-15"}},
        {"Ausflug",
         [&](bool A) {
             if (A)
                 Termin("E", "Ausflug", D(2026, 7, 3, 8), D(2026, 7, 3, 16), 0, 0, QStringLiteral("Zoo"));
         },
         [&](int Runde, bool A) {
             if (Runde == 2 && !A)
                 sql("UPDATE QJ_TERMIN SET LANG='Zoo, Bus um 8' WHERE KURZ='Ausflug'");
             else if (Runde == 3 && A)
                 sql("UPDATE QJ_TERMIN SET VON='2026-07-03 09:00', BIS='2026-07-03 17:00' WHERE KURZ='Ausflug'");
             else if (Runde == 4)  // both: A's goes out first, B's is found when B imports it, so later
                 Execute(QStringLiteral("UPDATE QJ_TERMIN SET LANG='%1' WHERE KURZ='Ausflug'").arg(A ? "Tierpark" : "Museum"));
             return Runde >= 2 && Runde <= 4;
         },
         {"E|Ausflug|Museum||2026-07-03 09:00|2026-07-03 17:00"}},
        {"Zwillinge",
         [&](bool A) {
             for (int i = 0; i < (A ? 2 : 1); ++i)
                 Termin("E", "Zwillinge", D(2026, 8, 1, 9), D(2026, 8, 1, 10));
         },
         {},
         {"E|Zwillinge|||2026-08-01 09:00|2026-08-01 10:00", "E|Zwillinge|||2026-08-01 09:00|2026-08-01 10:00"}},
        // Their files are of the earlier form: no identity, the age without its mark.
        {"Alt",
         [&](bool A) {
             Termin("J", A ? "Alt Geburtstag Mia" : "Alt Geburtstag Noah", D(2020, 2, 2));
         },
         {},
         {"J|Alt Geburtstag Mia|||2020-02-02 00:00|", "J|Alt Geburtstag Noah|||2020-02-02 00:00|"}},
    };
    // Each appointment of a title beginning with Titel, in both databases alike.
    const auto stand = [this](const char *Titel) {
        QMap<int, QString> termine;
        FbQuery query(tr());
        query.setSql(QStringLiteral(
            "SELECT T.ID, T.ART || '|' || T.KURZ || '|' || COALESCE(T.LANG, '') || "
            "IIF(T.ART='M', '', '|' || COALESCE(T.LOCATION, '') || '|' || LEFT(CAST(T.VON AS VARCHAR(24)), 16) || '|' || "
            "COALESCE(LEFT(CAST(T.BIS AS VARCHAR(24)), 16), '')), CAST(X.DATUM AS VARCHAR(10)) FROM QJ_TERMIN T "
            "LEFT JOIN QJ_TERMINX X ON X.TERMIN_ID=T.ID AND X.GELOESCHT IS DISTINCT FROM 'J' "
            "WHERE T.KURZ STARTING WITH :TITEL ORDER BY T.ID, X.DATUM"));
        query.param(QStringLiteral("TITEL")).setText(QString::fromUtf8(Titel));
        for (query.execute(); !query.eof(); query.next()) {
            QString &zeile = termine[query.field(0).asInt()];
            if (zeile.isEmpty())
                zeile = query.field(1).asText();
            if (!query.field(2).isNull())
                zeile += u'|' + query.field(2).asText();
        }
        tr().commit();
        QStringList zeilen = termine.values();
        zeilen.sort();
        return zeilen;
    };
    for (const bool kopie : {false, true}) {
        SCOPED_TRACE(kopie ? "Kopie der Datenbankdatei" : "zweite Installation");
        DefinitionCopy a;
        TAustausch austausch;
        austausch.Kopie = kopie;
        austausch.Ohne = {IcsXKennung, IcsXAlterstext};
        austausch.OhneNurBei = "Alt ";
        austausch.Runden = 5;
        austausch.In = [&](bool A) {
            for (const auto &fall : faelle)
                fall.Anlegen(A);
        };
        austausch.Inhalt = [this] { return Kalender(tr()); };
        austausch.Aendern = [&](int Runde, bool A) {
            bool bearbeitet = false;
            for (const auto &fall : faelle)
                bearbeitet = fall.Aendern && fall.Aendern(Runde, A) ? true : bearbeitet;
            return bearbeitet;
        };
        austausch.Pruefen = [&](int Runde, bool A, const QStringList &Protokoll) {
            // Edited on both sides: B keeps its later change and names A's, A takes B's.
            if (Runde == 4) {
                EXPECT_TRUE(Protokoll.contains(QStringLiteral("Der Termin Ausflug vom 03.07.2026 wurde hier später geändert; "
                                                              "die Änderung der Datei wird nicht übernommen.")))
                    << Protokoll.join(u'|').toStdString();
            }
            for (const auto &fall : faelle) {
                QStringList ende = fall.Ende;
                ende.sort();
                if (Runde == austausch.Runden || !fall.Aendern) {
                    EXPECT_EQ(stand(fall.Titel), ende) << fall.Titel << (A ? " in A" : " in B") << ", Lauf " << Runde;
                }
            }
        };
        Austausch(a, austausch);
        Trennen();
    }
    Umziehen(db.path);
}

// Three databases exchanging their files, each with both others, settle over rounds of random
// edits on random sides (the seed is printed; ORGA_TEST_SEED repeats a run): after every round each
// holds the last edit of every appointment and no row more, and a round without edits changes
// nothing. So after a first round in files of the earlier form (no database, identity or state
// named) and across a change of year with a course running over New Year.
TEST_F(Termine, ThreeDatabasesExchangingTheirFilesSettle)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "ORGA_TEST_SEED=" << seed);
    std::mt19937 zufall(seed);
    const auto wuerfel = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(zufall)); };
    SetWorkingDate(TDateTime::encodeDate(2026, 11, 2));
    // Each database makes its appointments, every title beginning with its own tag.
    const auto anlegen = [this](int Db) {
        const QString n = QString::number(Db);
        Termin("E", "E" + n + " Elternabend", D(2026, 11, 17 + Db, 19), D(2026, 11, 17 + Db, 21));
        Termin("Z", "Z" + n + " Projektwoche", D(2026, 11, 23), D(2026, 11, 27));
        Termin("J", "J" + n + " Geburtstag", D(2019, 3, 7 + Db));
        const int kurs = Termin("M", "M" + n + " Kurs", D(2026, 12, 1), D(2027, 1, 12));
        for (const TDateTime tag : {D(2026, 12, 1), D(2026, 12, 8), D(2027, 1, 5), D(2027, 1, 12)})
            Multidatum(kurs, tag);
    };
    const QStringList tags{"E", "Z", "J", "M"};
    // An appointment as its user sees it: kind, texts, location, start and end, or its dates.
    const auto termin = [this](const QString &Tag) {
        const QVariant id = Value(QStringLiteral("SELECT ID FROM QJ_TERMIN WHERE KURZ STARTING WITH '%1 '").arg(Tag));
        QString zeile = Value(QStringLiteral("SELECT ART || '|' || KURZ || '|' || COALESCE(LANG, '') || '|' || "
                                             "COALESCE(LOCATION, '') || '|' || IIF(ART='M', '', VON || '|' || COALESCE(BIS, '')) "
                                             "FROM QJ_TERMIN WHERE ID=%1").arg(id.toInt())).toString();
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT DATUM FROM QJ_TERMINX WHERE TERMIN_ID=:ID AND GELOESCHT IS DISTINCT FROM 'J' ORDER BY DATUM"));
        query.param(QStringLiteral("ID")).setInt(id.toInt());
        for (query.execute(); !query.eof(); query.next())
            zeile += u'|' + query.field(0).asText();
        tr().commit();
        return zeile;
    };
    std::array<DefinitionCopy, 3> dbs;
    QStringList alle;
    QMap<QString, QString> erwartet;
    for (int i = 0; i < 3; ++i) {
        Installation(dbs[i]);
        anlegen(i);
        for (const QString &art : tags) {
            alle << art + QString::number(i);
            erwartet[alle.last()] = termin(alle.last());
        }
    }
    // One edit of an appointment in the database it is made in.
    const auto bearbeiten = [&](const QString &Tag, int Runde) {
        const QString wo = QStringLiteral(" WHERE KURZ STARTING WITH '%1 '").arg(Tag);
        const int id = Value("SELECT ID FROM QJ_TERMIN" + wo).toInt();
        const QString marke = QStringLiteral("%1 Runde %2 %3").arg(Tag).arg(Runde).arg(wuerfel(1000));
        int art = wuerfel(Tag.startsWith(u'M') ? 4 : 3);
        // A course keeps two dates the files carry: the last one goes out with no date at all.
        const QString abSchnitt = QStringLiteral(" FROM QJ_TERMINX WHERE TERMIN_ID=%1 AND GELOESCHT IS DISTINCT FROM 'J' "
                                                 "AND DATUM>='%2'").arg(id).arg(AktJahrAnfang().toDate().toString(QStringLiteral("yyyy-MM-dd")));
        if (art == 3 && Value("SELECT COUNT(*)" + abSchnitt).toInt() <= 2)
            art = 2;
        if (art == 0)
            Execute(QStringLiteral("UPDATE QJ_TERMIN SET KURZ='%1'").arg(marke) + wo);
        else if (art == 1)
            Execute(QStringLiteral("UPDATE QJ_TERMIN SET LANG='%1'").arg(marke) + wo);
        else if (!Tag.startsWith(u'M'))  // a yearly date moves by days, the others by hours
            Execute(QStringLiteral("UPDATE QJ_TERMIN SET VON=DATEADD(%1 %2 TO VON), BIS=DATEADD(%1 %2 TO BIS)")
                        .arg(1 + wuerfel(5))
                        .arg(Tag.startsWith(u'J') ? "DAY" : "HOUR") +
                    wo);
        else if (art == 2)  // a date of the working year or later
            Multidatum(id, AktJahrAnfang() + 60 + 7 * Runde);
        else
            Execute(QStringLiteral("UPDATE QJ_TERMINX SET GELOESCHT='J' WHERE TERMIN_ID=%1 AND DATUM=(SELECT MAX(DATUM)").arg(id) +
                    abSchnitt + u')');
    };
    const int runden = 7;
    for (int runde = 1; runde <= runden; ++runde) {
        SCOPED_TRACE(testing::Message() << "Runde " << runde);
        // From the fifth round on in the new year: the course's dates of December are before the cut.
        if (runde == 5)
            SetWorkingDate(TDateTime::encodeDate(2027, 1, 4));
        // Random edits from the third round on, each appointment at most once, on a random side.
        bool bearbeitet = false;
        if (runde >= 3)
            for (const QString &tag : std::as_const(alle))
                if (wuerfel(3) == 0) {
                    const int wo = wuerfel(3);
                    Umziehen(dbs[wo].path);
                    bearbeiten(tag, runde);
                    erwartet[tag] = termin(tag);
                    bearbeitet = true;
                }
        // Each exports, then each imports both others' files, in a random order.
        std::array<QTemporaryDir, 3> ausgabe;
        for (int i = 0; i < 3; ++i) {
            Umziehen(dbs[i].path);
            ASSERT_GT(dmTermin().ExportICSInOrdner(ausgabe[i].path(), false), 0);
            if (runde == 1)
                OhneZeilen(ausgabe[i].path(), {IcsXDatenbank, IcsXKennung, IcsXStempel, IcsXAb});
        }
        QList<std::pair<int, int>> wege;
        for (int von = 0; von < 3; ++von)
            for (int nach = 0; nach < 3; ++nach)
                if (von != nach)
                    wege.append({von, nach});
        std::shuffle(wege.begin(), wege.end(), zufall);
        for (const auto &[von, nach] : std::as_const(wege)) {
            SCOPED_TRACE(testing::Message() << "von " << von << " nach " << nach);
            Umziehen(dbs[nach].path);
            int geaendert = 0;
            QStringList protokoll;
            const auto [angelegt, ueberholt] = ImportAll(ausgabe[von].path(), &geaendert, &protokoll);
            EXPECT_EQ(ueberholt, 0);
            if (runde > 1 && !bearbeitet) {
                EXPECT_EQ(angelegt + geaendert, 0) << protokoll.join(u'|').toStdString();
            }
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "Datenbank " << i);
            Umziehen(dbs[i].path);
            EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), alle.size());
            for (const QString &tag : std::as_const(alle))
                EXPECT_EQ(termin(tag), erwartet.value(tag)) << tag.toStdString();
        }
    }
    Trennen();
    Umziehen(db.path);
}

// NUL bytes drop nothing: in a component's or a property's name and in the producer id they are
// passed over, in a value read as the picture of NUL (in the program's own files also before a
// control picture, which keeps its meaning there, wherever their PRODID stands), and the
// protocol names every line that held one and what was done with it.
TEST_F(Termine, NulBytesAreReadAndNamed)
{
    const QByteArray nul("\0", 1);
    const QByteArray google = "PRODID:-//Google Inc//Google Calendar 70.9054//EN";
    const QByteArray eigen = "PRODID:" + IcsEigeneProdId().toUtf8();
    const auto kalender = [](const QByteArray &ProdId, const QByteArray &Event) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + ProdId + "\r\n" + Event + "END:VCALENDAR\r\n";
    };
    const QByteArray rest = "DTSTART:20260610T090000\r\nEND:VEVENT\r\n";
    const struct {
        const char *Name;
        QByteArray Datei;
        QString Kurz;
        QString Lang;
        QString Hinweis;
    } faelle[] = {
        {"in BEGIN:VEVENT", kalender(google, "BEGIN:VEV" + nul + "ENT\r\nUID:a\r\nSUMMARY:Termin\r\n" + rest), "Termin",
         "", "Zeile 4 der Datei enthält ein NUL-Byte (im Namen übergangen, im Wert als \u2400 gelesen)."},
        {"im Namen einer Eigenschaft",
         kalender(google, "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Termin\r\nDESCR" + nul + nul + "IPTION:Raum 4\r\n" + rest),
         "Termin", "Raum 4", "Zeile 7 der Datei enthält 2 NUL-Bytes (im Namen übergangen, im Wert als \u2400 gelesen)."},
        {"vor einem Steuerzeichenbild der eigenen Datei",
         kalender(eigen, "BEGIN:VEVENT\r\nUID:c\r\nSUMMARY:a" + nul + "\xE2\x90\x81" "b\r\n" + rest), "a\u2400\x01" "b", "",
         "Zeile 6 der Datei enthält ein NUL-Byte (im Namen übergangen, im Wert als \u2400 gelesen)."},
        {"im Text einer fremden Datei",
         kalender(google, "BEGIN:VEVENT\r\nUID:d\r\nSUMMARY:vor " + nul + " nach\r\n" + rest), "vor \u2400 nach", "",
         "Zeile 6 der Datei enthält ein NUL-Byte (im Namen übergangen, im Wert als \u2400 gelesen)."},
        {"in der Herstellerkennung der eigenen Datei",
         kalender("PRODID:" + IcsEigeneProdId().toUtf8().insert(3, nul), "BEGIN:VEVENT\r\nUID:f\r\nSUMMARY:Termin\r\n" + rest),
         "Termin", "", "Zeile 3 der Datei enthält ein NUL-Byte (in der Herstellerkennung übergangen)."},
        {"vor einem Steuerzeichenbild der eigenen Datei, deren PRODID den Terminen folgt",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:g\r\nSUMMARY:a" + nul + "\xE2\x90\x81" "b\r\n" + rest + eigen +
             "\r\nEND:VCALENDAR\r\n",
         "a\u2400\x01" "b", "", "Zeile 5 der Datei enthält ein NUL-Byte (im Namen übergangen, im Wert als \u2400 gelesen)."},
        {"eine Zeile aus einer Million NUL-Bytes",
         kalender(google, QByteArray(1000000, '\0') + "\r\nBEGIN:VEVENT\r\nUID:e\r\nSUMMARY:Danach\r\n" + rest), "Danach",
         "", "Zeile 4 der Datei enthält 1000000 NUL-Bytes (im Namen übergangen, im Wert als \u2400 gelesen)."},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        Execute(QStringLiteral("DELETE FROM QJ_TERMIN"));
        EXPECT_EQ(dmTermin().ImportICS(Write(QStringLiteral("nul.ics"), fall.Datei), false, 0), 1);
        EXPECT_EQ(Value("SELECT KURZ FROM QJ_TERMIN").toString(), fall.Kurz);
        EXPECT_EQ(Value("SELECT LANG FROM QJ_TERMIN").toString(), fall.Lang);
        EXPECT_TRUE(dmTermin().ProtokollTexte().contains(fall.Hinweis)) << dmTermin().ProtokollTexte().join(u'|').toStdString();
    }
}

// The UIDs an export gives are one action, committed with the files written: an export that
// cannot write its files stores none, and no write transaction stays open either way.
TEST_F(Termine, UidsAreStoredInOneActionWithTheExportFiles)
{
    const int einzel = Termin("E", "Elternabend", D(2026, 6, 10, 19, 30));
    FbConnection &connection = Datenbank().dbMandant.Connection();
    const QString uid = QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ID=%1").arg(einzel);
    EXPECT_THROW(dmTermin().ExportICSInOrdner(folder.filePath(QStringLiteral("fehlt/")), false), EFileError);
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_FALSE(Value(uid).isValid());
    tr().commit();

    EXPECT_EQ(dmTermin().ExportICSInOrdner(folder.path(), false), 1);
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Value(uid).toString().size(), 38);
}

TEST_F(Termine, NothingToExportWritesNoFile)
{
    EXPECT_EQ(dmTermin().ExportICSInOrdner(folder.path(), false), 0);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

const QByteArray GoogleKalender =
    "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:team@google.com\r\nSUMMARY:Teamsitzung\\, kurz\r\nDESCRIPTION:Raum 4\\; bitte\r\n  pünktlich\r\n"
    "DTSTART;TZID=Europe/Berlin:20260610T090000\r\nDTEND;TZID=Europe/Berlin:20260610T100000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=4\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:ausflug@google.com\r\nSUMMARY:Ausflug\r\nLOCATION:Zoo\r\n"
    "DTSTART;VALUE=DATE:20260710\r\nDTEND;VALUE=DATE:20260711\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:ohneende@google.com\r\nSUMMARY:Frist\r\nDTSTART:20260701T120000Z\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:ft@google.com\r\nSUMMARY:Pfingsten\r\nCATEGORIES:Feiertag\r\nDTSTART;VALUE=DATE:20260525\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nSUMMARY:Ohne UID\r\nDTSTART;VALUE=DATE:20260525\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

TEST_F(Termine, ImportTwiceUpdatesOnlyWhatTheFileCarries)
{
    const QString file = Write(QStringLiteral("google.ics"), GoogleKalender);
    EXPECT_EQ(dmTermin().ImportICS(file, false, 0x00FF00), 3);
    EXPECT_EQ(dmTermin().Angelegt(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 3);

    const QString team = QStringLiteral(" FROM QJ_TERMIN WHERE ICS_UID_LONG='team@google.com'");
    EXPECT_EQ(Value("SELECT KURZ" + team).toString(), QStringLiteral("Teamsitzung, kurz"));
    EXPECT_EQ(Value("SELECT LANG" + team).toString(), QStringLiteral("Raum 4; bitte pünktlich"));
    const QDateTime berlin(QDate(2026, 6, 10), QTime(9, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(Value("SELECT VON" + team).toDateTime(), berlin.toLocalTime());
    EXPECT_EQ(Value("SELECT ART" + team).toString(), QStringLiteral("E"));
    EXPECT_EQ(Value("SELECT FARBE" + team).toInt(), 0x00FF00);
    EXPECT_EQ(Value("SELECT BEARB_ID" + team).toInt(), Benutzer);
    // Google's all-day end stays exclusive: a period of two days.
    const QString ausflug = QStringLiteral(" FROM QJ_TERMIN WHERE ICS_UID_LONG='ausflug@google.com'");
    EXPECT_EQ(Value("SELECT ART" + ausflug).toString(), QStringLiteral("Z"));
    EXPECT_EQ(Value("SELECT LOCATION" + ausflug).toString(), QStringLiteral("Zoo"));
    EXPECT_FALSE(Value("SELECT BIS FROM QJ_TERMIN WHERE ICS_UID_LONG='ohneende@google.com'").isValid());

    // The user adds a remark and a repetition; another user's import of the same file keeps them.
    Execute("UPDATE QJ_TERMIN SET BEM='Protokoll mitbringen', WIEDERH=1, KURZ='alt' WHERE ICS_UID_LONG='team@google.com'");
    Datenbank().SetBearbeiterID(Anderer);
    EXPECT_EQ(dmTermin().ImportICS(file, false, 0x00FF00), 3);
    EXPECT_EQ(dmTermin().Angelegt(), 0);
    EXPECT_EQ(dmTermin().Geaendert(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 3);
    EXPECT_EQ(Value("SELECT KURZ" + team).toString(), QStringLiteral("Teamsitzung, kurz"));
    EXPECT_EQ(Value("SELECT BEM" + team).toString(), QStringLiteral("Protokoll mitbringen"));
    EXPECT_EQ(Value("SELECT WIEDERH" + team).toInt(), 1);
    EXPECT_EQ(Value("SELECT BEARB_ID" + team).toInt(), Benutzer);
    EXPECT_EQ(Value("SELECT LOCATION" + ausflug).toString(), QStringLiteral("Zoo"));
    EXPECT_TRUE(dmTermin().ProtokollTexte().contains(QStringLiteral("Der Feiertag Pfingsten wird ignoriert.")));
    EXPECT_TRUE(dmTermin().ProtokollTexte().contains(
        QStringLiteral("Der Termin Ohne UID von -//Google Inc//Google Calendar 70.9054//EN hat keine UID.")));
}

// Copies the first event of the calendar files in Folder whose title is Titel, as a user would in
// a text editor: the block with the title Neu, before the original (Davor) or after it.
void EreignisKopieren(const QString &Folder, const QByteArray &Titel, const QByteArray &Neu, bool Davor)
{
    for (const QString &datei : QDir(Folder).entryList({QStringLiteral("*.ics")})) {
        QFile file(QDir(Folder).filePath(datei));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << datei.toStdString();
        QByteArray text = file.readAll();
        const QByteArray zeile = "\r\nSUMMARY:" + Titel + "\r\n";
        const qsizetype titel = text.indexOf(zeile);
        if (titel < 0)
            continue;
        const qsizetype anfang = text.lastIndexOf("BEGIN:VEVENT\r\n", titel);
        const qsizetype ende = text.indexOf("END:VEVENT\r\n", titel) + qsizetype(qstrlen("END:VEVENT\r\n"));
        const QByteArray kopie = text.mid(anfang, ende - anfang).replace(zeile, "\r\nSUMMARY:" + Neu + "\r\n");
        text.insert(Davor ? anfang : ende, kopie);
        file.resize(0);
        file.write(text);
        return;
    }
    ADD_FAILURE() << "kein Termin " << Titel.constData();
}

// A file edited in a text editor: an event copied, a date pasted under another title, each with
// the identity of its original. Every event comes in, in the database that wrote the file and in
// another one: the original stays as it is and the copy is an appointment of its own beside it,
// named; the file imported again adds nothing.
TEST_F(Termine, AnEventCopiedInTheFileComesInBesideItsOriginal)
{
    Termin("E", "Elternabend", D(2026, 6, 10, 19, 30), D(2026, 6, 10, 21));
    Termin("J", "Geburtstag Lea", D(2018, 3, 7));
    const int kurs = Termin("M", "Kurs Töpfern", D(2026, 9, 2), D(2026, 9, 16));
    for (const int tag : {2, 9, 16})
        Multidatum(kurs, D(2026, 9, tag));
    QTemporaryDir ausgabe;
    ASSERT_EQ(dmTermin().ExportICSInOrdner(ausgabe.path(), false), 5);
    const QStringList vorher = Kalender(tr());
    Trennen();
    const QString ohneUid = QStringLiteral(" hat die UID eines anderen Termins der Datei und wurde zusätzlich ohne UID angelegt.");
    const struct {
        const char *Name;
        QByteArray Titel, Neu;
        bool Davor;
        QStringList Dazu;          // the copy as Kalender lists it
        QString BenanntA, BenanntB;  // the event that comes in without the identity, here and in another database
    } faelle[] = {
        {"Einzeltermin zweimal", "Elternabend", "Elternabend", false,
         {"E|Elternabend|NULL|10.06.2026 19:30:00|10.06.2026 21:00:00"}, "Elternabend vom 10.06.2026", "Elternabend vom 10.06.2026"},
        {"Jahrestag unter anderem Titel davor", "Geburtstag Lea", "Geburtstag Tom", true,
         {"J|Geburtstag Tom|NULL|07.03.2018|NULL"}, "Geburtstag Tom vom 07.03.2018", "Geburtstag Lea vom 07.03.2018"},
        {"Datum unter anderem Titel davor", "Kurs Töpfern", "Ausstellung", true,
         {"M|Ausstellung|NULL|02.09.2026|02.09.2026", "Ausstellung|02.09.2026|N"}, "Ausstellung vom 02.09.2026",
         "Ausstellung vom 02.09.2026"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        QTemporaryDir bearbeitet, kopie;
        for (const QString &datei : QDir(ausgabe.path()).entryList({QStringLiteral("*.ics")}))
            ASSERT_TRUE(QFile::copy(ausgabe.filePath(datei), bearbeitet.filePath(datei)));
        EreignisKopieren(bearbeitet.path(), fall.Titel, fall.Neu, fall.Davor);
        QStringList erwartet = vorher + fall.Dazu;
        erwartet.sort();
        for (const bool hier : {true, false}) {
            SCOPED_TRACE(hier ? "in der Datenbank der Datei" : "in einer anderen Datenbank");
            DefinitionCopy andere;
            if (hier) {
                const QString a = kopie.filePath(QStringLiteral("a.fdb"));
                ASSERT_TRUE(QFile::copy(db.path, a));
                Umziehen(a);
            } else {
                andere = DefinitionDatabase::freshCopy();
                andere.connection->detach();
                Umziehen(andere.path);
                Execute(QStringLiteral("DELETE FROM QJ_PAR WHERE NAME='DATENBANKKENNUNG'"));
                ASSERT_EQ(NewUser(QStringLiteral("anna")), Benutzer);
            }
            // No engine error refuses the file.
            const auto einlesen = [&](QStringList *Protokoll) {
                std::pair<int, int> anzahl{-1, -1};
                EXPECT_NO_THROW(anzahl = ImportAll(bearbeitet.path(), nullptr, Protokoll));
                return anzahl;
            };
            QStringList protokoll;
            einlesen(&protokoll);
            EXPECT_EQ(Kalender(tr()), erwartet);
            const QString benannt = QStringLiteral("Der Termin ") + (hier ? fall.BenanntA : fall.BenanntB) + ohneUid;
            EXPECT_TRUE(protokoll.contains(benannt)) << protokoll.join(u'|').toStdString();
            EXPECT_EQ(einlesen(nullptr), std::pair(0, 0));
            EXPECT_EQ(Kalender(tr()), erwartet);
            Trennen();
        }
    }
    Umziehen(db.path);
}

// The program's own file written back by another program (a phone, another calendar) that keeps
// its producer and leaves out the lines only this program reads: each event whose UID names a row
// of the database that wrote the file finds that row, so that database stays as it was, a
// yearly date's age no text, a single appointment without end one without end; so also when the
// line that names the database stays.
TEST_F(Termine, AnOwnFileWrittenBackWithoutItsOwnLinesFindsItsRows)
{
    Termin("E", "Frist", D(2026, 6, 12, 12));
    Termin("J", "Geburtstag Lea", D(2018, 3, 7));
    const int kurs = Termin("M", "Kurs Töpfern", D(2026, 9, 2), D(2026, 9, 16));
    for (const int tag : {2, 9, 16})
        Multidatum(kurs, D(2026, 9, tag));
    // The first export gives the appointments their UIDs.
    QTemporaryDir erste;
    ASSERT_EQ(dmTermin().ExportICSInOrdner(erste.path(), false), 5);
    const QStringList vorher = Zeilen(tr());
    Trennen();
    const struct {
        const char *Name;
        QList<const char *> Ohne;
    } faelle[] = {
        {"ohne alle X-Zeilen", {"X-"}},
        {"ohne die X-Zeilen der Termine", {IcsXArt, IcsXOhneEnde, IcsXTermin, IcsXAlterstext, IcsXKennung}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Name);
        QTemporaryDir ausgabe, kopie;
        const QString a = kopie.filePath(QStringLiteral("a.fdb"));
        ASSERT_TRUE(QFile::copy(db.path, a));
        Umziehen(a);
        ASSERT_EQ(dmTermin().ExportICSInOrdner(ausgabe.path(), false), 5);
        ASSERT_GT(OhneZeilen(ausgabe.path(), fall.Ohne), 0);
        for (const int lauf : {1, 2}) {
            SCOPED_TRACE(lauf);
            int geaendert = 0;
            EXPECT_EQ(ImportAll(ausgabe.path(), &geaendert), std::pair(0, 0));
            EXPECT_EQ(geaendert, 0);
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMIN")).toInt(), 3);
            EXPECT_EQ(Zeilen(tr()), vorher);
        }
        Trennen();
    }
    Umziehen(db.path);
}

// An import is one action: a statement that fails on the way leaves none of the file's
// appointments, and no write transaction stays open after an import.
TEST_F(Termine, AnImportIsOneAction)
{
    const QString file = Write(QStringLiteral("google.ics"), GoogleKalender);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    Execute("CREATE TRIGGER TEST_TERMIN_SPERRE FOR QJ_TERMIN BEFORE INSERT AS BEGIN "
            "IF (NEW.KURZ = 'Ausflug') THEN NEW.ID = 1 / 0; END");
    EXPECT_THROW(dmTermin().ImportICS(file, false, 0), std::exception);
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 0);
    tr().commit();
    Execute("DROP TRIGGER TEST_TERMIN_SPERRE");

    EXPECT_EQ(dmTermin().ImportICS(file, false, 0), 3);
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 3);
}

TEST_F(Termine, RefusedProducerAndOverLongValuesStoreNothingHalfway)
{
    const QString fremd = Write(QStringLiteral("fremd.ics"),
                                "BEGIN:VCALENDAR\r\nPRODID:-//Irgendwer//DE\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                                "SUMMARY:X\r\nDTSTART;VALUE=DATE:20260525\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    EXPECT_EQ(dmTermin().ImportICS(fremd, false, 0), -1);
    EXPECT_TRUE(dmTermin().Unbekannt());
    ASSERT_FALSE(headless->messages.isEmpty());
    EXPECT_EQ(headless->messages.last().text, QStringLiteral("Die Termine von -//Irgendwer//DE können nicht gelesen werden."));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 0);

    const QByteArray lang(300, 'u');
    const QByteArray kopf = "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n";
    const QString lange = Write(QStringLiteral("lang.ics"),
                                kopf + "BEGIN:VEVENT\r\nUID:" + lang + "1\r\nSUMMARY:" + QByteArray(61, 's') +
                                    "\r\nDTSTART;VALUE=DATE:20260524\r\nEND:VEVENT\r\n"
                                    "BEGIN:VEVENT\r\nUID:" + lang + "2\r\nSUMMARY:Zweiter\r\n"
                                    "DTSTART;VALUE=DATE:20260526\r\nEND:VEVENT\r\n"
                                    "BEGIN:VEVENT\r\nUID:" + lang + "3\r\nSUMMARY:Dritter\r\nDESCRIPTION:" +
                                    QByteArray(129, 'd') + "\r\nDTSTART;VALUE=DATE:20260527\r\nEND:VEVENT\r\n"
                                    "BEGIN:VEVENT\r\nUID:" + lang + "4\r\nSUMMARY:Vierter\r\nLOCATION:" +
                                    QByteArray(128, 'o') + "\r\nDTSTART;VALUE=DATE:20260528\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    QList<TICSProtokollZeile> protokoll;
    SetICSProtokollAnzeige([&](const QString &, const QList<TICSProtokollZeile> &Zeilen, bool) {
        protokoll = Zeilen;
        return true;
    });
    // A title or description longer than its column is neither cut nor stored; the UIDs agree
    // in their first 255 characters, so the fourth event updates the second's appointment.
    EXPECT_EQ(dmTermin().ImportICS(lange, true, 0), 2);
    SetICSProtokollAnzeige({});
    EXPECT_EQ(dmTermin().Abgelehnt(), 2);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 1);
    EXPECT_EQ(Value("SELECT KURZ FROM QJ_TERMIN").toString(), QStringLiteral("Vierter"));
    EXPECT_FALSE(Value("SELECT LANG FROM QJ_TERMIN").isValid());
    EXPECT_EQ(Value("SELECT CHAR_LENGTH(LOCATION) FROM QJ_TERMIN").toInt(), 128);
    QStringList texte;
    for (const TICSProtokollZeile &z : protokoll)
        texte << z.Text;
    EXPECT_TRUE(texte.contains(QStringLiteral("2 Termine mit zu langem Text nicht übernommen."))) << texte.join(u'|').toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Der Termin Dritter von -//Google Inc//Google Calendar 70.9054//EN wird "
                                              "nicht übernommen: Beschreibung zu lang.")));
}

TEST_F(Termine, AMovedOccurrenceLeavesItsSeriesAsItIs)
{
    const QByteArray serie = "BEGIN:VEVENT\r\nUID:kurs@google.com\r\nSUMMARY:Kurs\r\nDTSTART:20260602T090000\r\n"
                             "DTEND:20260602T100000\r\nRRULE:FREQ=WEEKLY;COUNT=6\r\nEND:VEVENT\r\n";
    const QByteArray verlegt = "BEGIN:VEVENT\r\nUID:kurs@google.com\r\nRECURRENCE-ID:20260609T090000\r\n"
                               "SUMMARY:Kurs verlegt\r\nDTSTART:20260611T140000\r\nDTEND:20260611T150000\r\nEND:VEVENT\r\n";
    const QByteArray kopf = "BEGIN:VCALENDAR\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\nVERSION:2.0\r\n";
    // The moved occurrence after its series and, in another file, before it.
    for (const QByteArray &folge : {serie + verlegt, verlegt + serie}) {
        const QString datei = Write(QStringLiteral("kurs.ics"), kopf + folge + "END:VCALENDAR\r\n");
        EXPECT_EQ(dmTermin().ImportICS(datei, false, 0), 1);
        EXPECT_EQ(dmTermin().Verschoben(), 1);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 1);
        EXPECT_EQ(Value("SELECT KURZ FROM QJ_TERMIN").toString(), QStringLiteral("Kurs"));
        EXPECT_EQ(Value("SELECT VON FROM QJ_TERMIN").toDateTime(), QDateTime(QDate(2026, 6, 2), QTime(9, 0)));
        EXPECT_TRUE(dmTermin().ProtokollTexte().contains(
            QStringLiteral("Der verschobene Termin Kurs verlegt vom 11.06.2026 wird nicht übernommen; seine Serie bleibt.")));
    }
}

TEST_F(Termine, PreviewAsksAndADeclineStoresNothing)
{
    const QString file = Write(QStringLiteral("google.ics"), GoogleKalender);
    QStringList gezeigt;
    SetICSProtokollAnzeige([&](const QString &Caption, const QList<TICSProtokollZeile> &Zeilen, bool Frage) {
        gezeigt.append(Caption);
        if (Frage) {
            EXPECT_EQ(Zeilen.size(), 9);
            EXPECT_EQ(Zeilen.value(Zeilen.size() - 1).Text, QStringLiteral("Wollen Sie diese 5 Termine übernehmen?;"));
            EXPECT_EQ(Zeilen.value(2).Text, QStringLiteral("Teamsitzung, kurz;10.06.2026;10.06.2026;"));
        }
        return false;
    });
    EXPECT_EQ(dmTermin().ImportICS(file, true, 0), -1);
    SetICSProtokollAnzeige({});
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("Termine importieren")});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM QJ_TERMIN").toInt(), 0);
}

TEST_F(Termine, HolidayExportWithAndWithoutAFormula)
{
    const int person = NewUser(QStringLiteral("carla"));
    Execute("INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (1004, 'Urlaubstag', 'M', 'U')");
    Execute("INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ) VALUES (1009, 'Kranktag', 'M', 'K')");
    for (const auto &[id, datum, status] : {std::tuple{1, "2026-08-03", 1004}, std::tuple{2, "2026-08-04", 1004},
                                            std::tuple{3, "2026-08-05", 1009}, std::tuple{4, "2025-08-03", 1004}})
        Execute(QStringLiteral("INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) VALUES (%1, '%2', %3, %4, 'M')")
                    .arg(id).arg(QLatin1String(datum)).arg(status).arg(person));
    const QString file = folder.filePath(QStringLiteral("urlaub.ics"));

    {
        FbQuery query(tr());
        dmOT().SetPar(query, QStringLiteral("MITUFORMEL"), QString());
    }
    tr().commit();
    dmFast().LoadAll();
    EXPECT_EQ(dmTermin().WriteUrlaubICS(2026, person, file), 0);
    EXPECT_FALSE(QFile::exists(file));

    {
        FbQuery query(tr());
        dmOT().SetPar(query, QStringLiteral("MITUFORMEL"), QStringLiteral("Urlaubstag;"));
    }
    tr().commit();
    dmFast().LoadAll();
    EXPECT_EQ(dmTermin().WriteUrlaubICS(2026, person, file), 2);
    const auto events = LibicalEvents(file);
    ASSERT_EQ(events.size(), 1);  // both days are named "U"
    EXPECT_TRUE(events.first().contains(QLatin1String("DESCRIPTION:U carla")));
    EXPECT_TRUE(events.first().contains(QLatin1String("DTEND;VALUE=DATE:20260805")));
}

}  // namespace
