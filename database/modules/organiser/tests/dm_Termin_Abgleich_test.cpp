// Databases exchanging their calendar files settle whatever the order, subset, repetition or
// delay of the files, with edits of one appointment on several sides, a database put back from
// its backup and a copy of a database file: held to a small model of the rule after every import.

#include "support/AbgleichModell.h"
#include "support/TerminAustauschTest.h"
#include "Clocks.h"
#include "DatenbankKennung.h"
#include "SchreibAktion.h"
#include "dm_OrgService.h"
#include "TestSeed.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <iostream>
#include <memory>
#include <random>

namespace {

class AbgleichTest : public TerminAustauschTest {
protected:
    void SetUp() override
    {
        TerminAustauschTest::SetUp();
        // A clock that moves on at every reading: stamps follow the order of the events.
        Clocks::setRealClock([this] { return TDateTime(46373.0 + double(++FUhr) / 86400000.0); });
    }
    void TearDown() override
    {
        Clocks::setRealClock({});
        TerminAustauschTest::TearDown();
    }
    // Every appointment of the database: its tag (the title's first word) -> kind, title, text,
    // location, start and end, or its dates; a second row of one tag under the tag and "#".
    QMap<QString, QString> Termine()
    {
        QMap<QString, QString> termine;
        QMap<int, QString> tags;
        FbQuery query(tr());
        query.setSql(QStringLiteral("SELECT ID, ART || '|' || KURZ || '|' || COALESCE(LANG, '') || '|' || COALESCE(LOCATION, '') || "
                                    "'|' || IIF(ART='M', '', VON || '|' || COALESCE(BIS, '')), KURZ FROM QJ_TERMIN ORDER BY ID"));
        for (query.execute(); !query.eof(); query.next()) {
            QString tag = query.field(2).asText().section(u' ', 0, 0);
            while (termine.contains(tag))
                tag += u'#';
            termine.insert(tag, query.field(1).asText());
            tags.insert(query.field(0).asInt(), tag);
        }
        query.setSql(QStringLiteral("SELECT TERMIN_ID, DATUM FROM QJ_TERMINX WHERE GELOESCHT IS DISTINCT FROM 'J' ORDER BY TERMIN_ID, DATUM"));
        for (query.execute(); !query.eof(); query.next())
            termine[tags.value(query.field(0).asInt())] += u'|' + query.field(1).asText();
        tr().commit();
        return termine;
    }
    // A course over New Year: dates in December and February.
    int Kurs(const QString &Titel, int Tag)
    {
        const int kurs = Termin("M", Titel, D(2026, 12, Tag), D(2027, 2, 1));
        Multidatum(kurs, D(2026, 12, Tag));
        Multidatum(kurs, D(2027, 2, 1));
        return kurs;
    }
    // One edit of course Id's dates, by Wurf (0 to 59): a date from 1 December on added, or one of
    // its dates deleted (never its last).
    void KursdatumBearbeiten(int Id, int Wurf)
    {
        const int daten = Value(QStringLiteral("SELECT COUNT(*) FROM QJ_TERMINX WHERE TERMIN_ID=%1 AND GELOESCHT IS DISTINCT FROM 'J'")
                                    .arg(Id))
                              .toInt();
        if (Wurf % 3 == 0 && daten > 1) {
            Execute(QStringLiteral("DELETE FROM QJ_TERMINX WHERE ID=(SELECT ID FROM QJ_TERMINX WHERE TERMIN_ID=%1 AND GELOESCHT IS "
                                   "DISTINCT FROM 'J' ORDER BY DATUM ROWS %2 TO %2)")
                        .arg(Id)
                        .arg(1 + Wurf % daten));
            return;
        }
        Execute(QStringLiteral("INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM, GELOESCHT) SELECT GEN_ID(QJ_TERMINX, 1), %1, "
                               "DATEADD(%2 DAY TO DATE '2026-12-01'), 'N' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM "
                               "QJ_TERMINX WHERE TERMIN_ID=%1 AND DATUM=DATEADD(%2 DAY TO DATE '2026-12-01'))")
                    .arg(Id)
                    .arg(Wurf));
    }
    // The files in Folder re-saved by another program that drops the program's lines the pattern
    // Zeilen names and keeps the others.
    static void Entfernen(const QString &Folder, const QString &Zeilen)
    {
        for (const QString &name : QDir(Folder).entryList({QStringLiteral("*.ics")})) {
            QFile file(QDir(Folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QString text = QString::fromUtf8(file.readAll())
                                     .remove(QRegularExpression(QStringLiteral("(%1)[:;][^\\n]*\\n( [^\\n]*\\n)*").arg(Zeilen)));
            file.resize(0);
            file.write(text.toUtf8());
        }
    }
    // The contents of a file as they are read without the program's lines: the dates of courses
    // of one title and text are one course's.
    static QStringList KurseVereint(const QStringList &Inhalte)
    {
        QStringList inhalte;
        QMap<QString, QList<QDate>> kurse;
        for (const QString &inhalt : Inhalte) {
            if (!inhalt.startsWith(u'M')) {
                inhalte.append(inhalt);
                continue;
            }
            QList<QDate> &tage = kurse[inhalt.section(u'|', 0, 4)];
            for (const QString &tag : inhalt.split(u'|').mid(5))
                tage.append(QDate::fromString(tag, QStringLiteral("dd.MM.yyyy")));
        }
        for (auto it = kurse.begin(); it != kurse.end(); ++it) {
            std::sort(it->begin(), it->end());
            it->erase(std::unique(it->begin(), it->end()), it->end());
            QString kurs = it.key();
            for (const QDate tag : std::as_const(*it))
                kurs += u'|' + tag.toString(QStringLiteral("dd.MM.yyyy"));
            inhalte.append(kurs);
        }
        return inhalte;
    }
    // The program's checksum of a content as Termine() gives it.
    static QString Pruefsumme(const QString &Inhalt)
    {
        const QStringList teile = Inhalt.split(u'|');
        const QString &art = teile[0];
        const auto sekunden = [](const QString &Zeit) {
            const QDateTime zeit = QDateTime::fromString(Zeit.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return QString::number(QDate(1899, 12, 30).daysTo(zeit.date()) * 86400 + zeit.time().msecsSinceStartOfDay() / 1000);
        };
        QStringList stand{art, teile[1], teile[2], art == QLatin1String("E") || art == QLatin1String("Z") ? teile[3] : QString()};
        if (art == QLatin1String("M")) {
            stand << QStringLiteral("0") << QStringLiteral("-");
            for (const QString &tag : teile.mid(5))
                stand << QString::number(QDate(1899, 12, 30).daysTo(QDate::fromString(tag, QStringLiteral("dd.MM.yyyy"))));
        } else if (art == QLatin1String("J")) {
            stand << QString::number(QDate(1899, 12, 30).daysTo(QDate::fromString(teile[4].left(10), Qt::ISODate))) << QStringLiteral("-");
        } else {
            stand << sekunden(teile[4]) << (teile[5].isEmpty() ? QStringLiteral("-") : sekunden(teile[5]));
        }
        return QString::fromLatin1(QCryptographicHash::hash(stand.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Md5).toHex());
    }
    qint64 FUhr = 0;
};

class Abgleich : public AbgleichTest, public testing::WithParamInterface<int> {};

// Three databases (A, B, C) hold a birthday made in A and exchanged once; then each case's steps
// run, and every database holds the title the case gives; a message is in the protocols of the
// database named, a text not in B's. Steps: 'e' database A renames it to Text; 'x' A exports; 'i' B
// imports A's last file; 's' A is saved; 'r' A is put back from it; 'k' B becomes a copy of A's
// file; 'z' A's last file says its edit was stamped at the time Text; 'w' A's working date moves
// from 21.12.2026 to 04.01.2027; 'm' A makes a course on 14.12.2026 and 01.02.2027; 'l' A deletes
// the course's date Text; 'd' A adds the course's date Text; 'c' A renames the course to Text; 'a'
// A's last file becomes one of the earlier form (without stamp, identity and database); 'q' A's
// birthday still has the identity it first went out with; 'n' A makes the birthday Text on
// 01.05.2020, 'g' so in the appointment dialog; 'u' A renames its birthdays whose title starts
// "Geburtstag M" to Text, 'v' gives them the identity Text; 't' A gives the birthday the text Text;
// 'y' A's last file is re-saved without any of the program's X- lines, 'o' without its stamps only.
// The course's dates in each database are those the case gives for it (none given: not checked);
// the text Nie is in no protocol of the database NieIn.
TEST_F(AbgleichTest, EditsMadeApartGetOneWinnerEverywhere)
{
    struct TSchritt {
        char Op;
        int A;
        int B = 0;
        const char *Text = "";
    };
    const struct {
        const char *Titel;
        QList<TSchritt> Schritte;
        const char *Ende;
        int MeldungIn = -1;
        const char *Meldung = "";
        const char *Nie = "";
        std::array<const char *, 3> Kurs = {"", "", ""};
        int NieIn = 1;
    } faelle[] = {
        // Both export before either imports: the later stamp (B's) wins in both, and A's edit is
        // named in B where it loses.
        {"beide benennen um",
         {{'e', 0, 0, "Geburtstag Anna"}, {'e', 1, 0, "Geburtstag Bert"}, {'x', 0}, {'x', 1}, {'i', 0, 1}, {'i', 1, 0},
          {'x', 0}, {'x', 1}, {'i', 0, 1}, {'i', 1, 0}, {'i', 1, 2}},
         "Geburtstag Bert", 1,
         "Der Termin Geburtstag Anna vom 07.03.2019 wurde hier später geändert; die Änderung der Datei wird nicht übernommen."},
        // A's edit after it was put back from before two of its edits B has seen comes after them.
        {"Sicherung zurück",
         {{'s', 0}, {'e', 0, 0, "Geburtstag Eins"}, {'x', 0}, {'i', 0, 1}, {'e', 0, 0, "Geburtstag Zwei"}, {'x', 0}, {'i', 0, 1},
          {'r', 0}, {'e', 0, 0, "Geburtstag Drei"}, {'x', 0}, {'i', 0, 1}, {'x', 1}, {'i', 1, 0}, {'i', 0, 2}},
         "Geburtstag Drei"},
        // C is a copy of A that imported none of A's two later edits; its own edit comes after them.
        {"Kopie ohne Import",
         {{'k', 0, 2}, {'e', 0, 0, "Geburtstag Eins"}, {'x', 0}, {'i', 0, 1}, {'e', 0, 0, "Geburtstag Zwei"}, {'x', 0},
          {'i', 0, 1}, {'e', 2, 0, "Geburtstag Drei"}, {'x', 2}, {'i', 2, 1}, {'i', 2, 0}, {'x', 0}, {'x', 1}, {'i', 0, 2},
          {'i', 1, 2}},
         "Geburtstag Drei"},
        // B edited nothing: the copy's later edit is no edit of B's.
        {"Kopie bearbeitet",
         {{'k', 0, 2}, {'e', 0, 0, "Geburtstag Eins"}, {'e', 2, 0, "Geburtstag Zwei"}, {'x', 0}, {'x', 2}, {'i', 0, 1},
          {'i', 2, 1}, {'x', 1}, {'i', 1, 0}, {'i', 1, 2}},
         "Geburtstag Zwei", -1, "", "war auch hier geändert"},
        // A stamp at the end of the numbers is none: the next edit still goes out.
        {"größte Zahl",
         {{'e', 0, 0, "Geburtstag Eins"}, {'x', 0}, {'z', 0, 0, "9223372036854775807"}, {'i', 0, 1}, {'x', 1}, {'i', 1, 0},
          {'e', 0, 0, "Geburtstag Neu"}, {'x', 0}, {'i', 0, 1}, {'i', 0, 2}},
         "Geburtstag Neu"},
        // B's files of the earlier form: A's birthday keeps its identity.
        {"Partner in früherer Form",
         {{'x', 1}, {'a', 1}, {'i', 1, 0}, {'x', 0}, {'q', 0}, {'i', 0, 2}, {'x', 1}, {'a', 1}, {'i', 1, 0}, {'x', 0}, {'q', 0}},
         "Geburtstag Lena"},
        // A, already in January, deletes a December date: B, still in December, deletes it too
        // and does not send it back.
        {"Jahreswechsel",
         {{'m', 0}, {'x', 0}, {'i', 0, 1}, {'w', 0}, {'l', 0, 0, "2026-12-14"}, {'x', 0}, {'i', 0, 1}, {'x', 1}, {'i', 1, 0}},
         "Geburtstag Lena", -1, "", "", {"2027-02-01", "2027-02-01", ""}},
        // A, already in January, adds a December date: it reaches C, still in December, through B.
        {"Dezember im Januar hinzugefügt",
         {{'m', 0}, {'x', 0}, {'i', 0, 1}, {'i', 0, 2}, {'w', 0}, {'w', 1}, {'d', 0, 0, "2026-12-28"}, {'x', 0}, {'i', 0, 1},
          {'x', 1}, {'i', 1, 2}},
         "Geburtstag Lena", -1, "", "", {"2026-12-14|2026-12-28|2027-02-01", "2026-12-14|2026-12-28|2027-02-01",
                                         "2026-12-14|2026-12-28|2027-02-01"}},
        // A, in January, deletes a December date and adds one of 2024 that no file carries; B, in
        // December, renames the course after taking in the deletion: the later edit holds it, and
        // A keeps the date no file spoke for.
        {"Dezember gelöscht, danach umbenannt",
         {{'m', 0}, {'x', 0}, {'i', 0, 1}, {'i', 0, 2}, {'w', 0}, {'l', 0, 0, "2026-12-14"}, {'d', 0, 0, "2024-11-04"},
          {'x', 0}, {'i', 0, 1}, {'c', 1, 0, "Kurs Neu"}, {'x', 1}, {'i', 1, 0}, {'i', 1, 2}},
         "Geburtstag Lena", -1, "", "", {"2024-11-04|2027-02-01", "2027-02-01", "2027-02-01"}},
        // B's file of the earlier form, written before A's edit, comes late: it holds what A last
        // exchanged, no edit, and brings no second birthday.
        {"frühere Form kommt spät",
         {{'x', 1}, {'a', 1}, {'e', 0, 0, "Geburtstag Anna"}, {'x', 0}, {'i', 0, 1}, {'i', 0, 2}, {'i', 1, 0}, {'i', 1, 2}, {'x', 0},
          {'i', 0, 1}, {'i', 0, 2}},
         "Geburtstag Anna"},
        // A's file re-saved without the program's lines names no database: the id in the UID of
        // A's new birthday is that of C's own one, which C keeps; C takes A's beside it, and is
        // not told that one of its own was changed.
        {"ohne X-Zeilen bei einem, der die Termine nie hatte",
         {{'n', 2, 0, "Geburtstag Max"}, {'n', 0, 0, "Geburtstag Otto"}, {'x', 0}, {'y', 0}, {'i', 0, 2}, {'i', 0, 1}, {'i', 0, 0},
          {'x', 2}, {'i', 2, 0}, {'i', 2, 1}, {'x', 0}, {'i', 0, 1}, {'i', 0, 2}},
         "Geburtstag Lena|Geburtstag Max|Geburtstag Otto", -1, "", "ist inzwischen geändert eingetragen", {"", "", ""}, 2},
        // A renames the birthday and its file is re-saved without the program's lines: nothing in
        // it tells B that it is the birthday B holds, so B keeps both and says so, not that it
        // held none (A and C then become copies of B).
        {"ohne X-Zeilen bearbeitet",
         {{'e', 0, 0, "Geburtstag Anna"}, {'x', 0}, {'y', 0}, {'i', 0, 1}, {'k', 1, 0}, {'k', 1, 2}},
         "Geburtstag Anna|Geburtstag Lena", 1,
         "Der Termin Geburtstag Anna vom 07.03.2019 wurde neben dem Termin Geburtstag Lena vom 07.03.2019 angelegt: die Datei "
         "sagt nicht, ob es derselbe Termin ist, darum bleiben beide. Sind sie derselbe, löschen Sie den nicht gewünschten.",
         "Geburtstag Anna vom 07.03.2019 war nicht eingetragen"},
        // B took A's new birthday from a file of the earlier form, under a key that names no
        // database; A renames it, and its next file cannot tell B whether that row is it.
        {"erste neue Form nach früherer bearbeitet",
         {{'n', 0, 0, "Geburtstag Max"}, {'x', 0}, {'a', 0}, {'i', 0, 1}, {'u', 0, 0, "Geburtstag Moritz"}, {'x', 0}, {'i', 0, 1},
          {'k', 1, 0}, {'k', 1, 2}},
         "Geburtstag Lena|Geburtstag Max|Geburtstag Moritz", 1,
         "Der Termin Geburtstag Moritz vom 01.05.2020 wurde neben dem Termin Geburtstag Max vom 01.05.2020 angelegt: die Datei "
         "sagt nicht, ob es derselbe Termin ist, darum bleiben beide. Sind sie derselbe, löschen Sie den nicht gewünschten.",
         "Geburtstag Moritz vom 01.05.2020 war nicht eingetragen"},
        // A adds a date to the course and its file is re-saved without the program's lines: the
        // ids of its dates name dates of B's course. B keeps the course the file holds whole
        // beside its own, not a second one of the added date only.
        {"ohne X-Zeilen nach neuem Kursdatum",
         {{'m', 0}, {'x', 0}, {'i', 0, 1}, {'d', 0, 0, "2026-12-28"}, {'x', 0}, {'y', 0}, {'i', 0, 1}},
         "Geburtstag Lena", 1,
         "Der Termin Kurs vom 14.12.2026 wurde neben dem Termin Kurs vom 14.12.2026 angelegt: die Datei sagt nicht, ob es "
         "derselbe Termin ist, darum bleiben beide. Sind sie derselbe, löschen Sie den nicht gewünschten.",
         "", {"", "2026-12-14|2026-12-14|2026-12-28|2027-02-01|2027-02-01", ""}},
        // A gives the birthday a text and its file is re-saved without the program's lines: the
        // id in its UID names B's birthday of the same title and day, which tells nothing. B
        // keeps both and says so (A and C then become copies of B).
        {"ohne X-Zeilen mit neuem Text",
         {{'t', 0, 0, "Torte mitbringen"}, {'x', 0}, {'y', 0}, {'i', 0, 1}, {'k', 1, 0}, {'k', 1, 2}},
         "Geburtstag Lena|Geburtstag Lena", 1,
         "Der Termin Geburtstag Lena vom 07.03.2019 wurde neben dem Termin Geburtstag Lena vom 07.03.2019 angelegt: die Datei "
         "sagt nicht, ob es derselbe Termin ist, darum bleiben beide. Sind sie derselbe, löschen Sie den nicht gewünschten."},
        // A's new birthday reaches C, and after A's rename B, by files without stamps; C's file
        // then brings B the content C holds (of the stamp no edit is known of either), which wins
        // on its checksum. A's file without stamps sent again holds what that replaced, no edit
        // (A and C then become copies of B).
        {"ohne Stempel zweimal",
         {{'g', 0, 0, "Geburtstag Moritz"}, {'x', 0}, {'o', 0}, {'i', 0, 2}, {'u', 0, 0, "Geburtstag Max"}, {'x', 0}, {'o', 0},
          {'i', 0, 1}, {'x', 2}, {'i', 2, 1}, {'i', 0, 1}, {'k', 1, 0}, {'k', 1, 2}},
         "Geburtstag Lena|Geburtstag Moritz"},
        // A's new birthday, renamed after its first export, reaches C (which never had it) and B
        // (which keeps it beside the one of the first name) in a file re-saved without the
        // program's lines; the identity A gave it sorts after every other. B and C give the rows
        // they made of one file one identity, which no row of another is taken for: one full
        // round later all hold both.
        {"ohne X-Zeilen nach dem ersten Export",
         {{'n', 0, 0, "Geburtstag Max"}, {'x', 0}, {'i', 0, 1}, {'v', 0, 0, "{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}"},
          {'v', 1, 0, "{FFFFFFFF-FFFF-4FFF-BFFF-FFFFFFFFFFFF}"}, {'u', 0, 0, "Geburtstag Moritz"}, {'x', 0}, {'y', 0}, {'i', 0, 2},
          {'i', 0, 1}, {'x', 0}, {'x', 1}, {'x', 2}, {'i', 2, 0}, {'i', 1, 0}, {'i', 0, 1}, {'i', 2, 1}, {'i', 0, 2}, {'i', 1, 2}},
         "Geburtstag Lena|Geburtstag Moritz|Geburtstag Moritz"},
        // C, a copy of A made before A's new birthday first went out, renames it too: one
        // appointment, C's later edit wins everywhere.
        {"Kopie vor dem ersten Export",
         {{'g', 0, 0, "Geburtstag Max"}, {'k', 0, 2}, {'u', 0, 0, "Geburtstag Moritz"}, {'u', 2, 0, "Geburtstag Maxi"}, {'x', 0},
          {'x', 2}, {'i', 0, 1}, {'i', 2, 1}, {'x', 1}, {'i', 1, 0}, {'i', 1, 2}},
         "Geburtstag Lena|Geburtstag Maxi"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Titel);
        std::array<DefinitionCopy, 3> dbs;
        std::array<std::shared_ptr<QTemporaryDir>, 3> dateien;
        std::array<QStringList, 3> protokolle;
        QTemporaryDir sicherung;
        std::array<TDateTime, 3> arbeitstag;
        arbeitstag.fill(TDateTime::encodeDate(2026, 12, 21));
        const auto hinein = [&](int Db) {
            Umziehen(dbs[Db].path);
            SetWorkingDate(arbeitstag[Db]);
        };
        const auto exportieren = [&](int Db) {
            hinein(Db);
            dateien[Db] = std::make_shared<QTemporaryDir>();
            EXPECT_GT(dmTermin().ExportICSInOrdner(dateien[Db]->path(), false), 0);
        };
        const auto importieren = [&](int Von, int Nach) {
            hinein(Nach);
            ImportAll(dateien[Von]->path(), nullptr, &protokolle[Nach]);
        };
        const auto kopieren = [&](const QString &Von, const QString &Nach) {
            Trennen();
            QFile::remove(Nach);
            ASSERT_TRUE(QFile::copy(Von, Nach));
        };
        for (int i = 0; i < 3; ++i)
            Installation(dbs[i]);
        Umziehen(dbs[0].path);
        Termin("J", "Geburtstag Lena", D(2019, 3, 7));
        exportieren(0);
        importieren(0, 1);
        importieren(0, 2);
        const auto identitaet = [&] {
            hinein(0);
            return Value(QStringLiteral("SELECT ICS_UID_LONG FROM QJ_TERMIN WHERE ART='J'")).toString();
        };
        const QString erste = identitaet();
        // Rewrites every file of Db's last export.
        const auto umschreiben = [&](int Db, const std::function<void(QString &)> &Aenderung) {
            for (const QString &name : QDir(dateien[Db]->path()).entryList({QStringLiteral("*.ics")})) {
                QFile file(QDir(dateien[Db]->path()).filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                QString text = QString::fromUtf8(file.readAll());
                Aenderung(text);
                file.resize(0);
                file.write(text.toUtf8());
            }
        };
        for (const TSchritt &schritt : fall.Schritte) {
            SCOPED_TRACE(testing::Message() << schritt.Op << schritt.A << schritt.B);
            if (schritt.Op == 'e' || schritt.Op == 't') {
                Umziehen(dbs[schritt.A].path);
                Execute(QStringLiteral("UPDATE QJ_TERMIN SET %1='%2' WHERE ART='J'")
                            .arg(schritt.Op == 'e' ? "KURZ" : "LANG", QString::fromUtf8(schritt.Text)));
            } else if (schritt.Op == 'x') {
                exportieren(schritt.A);
            } else if (schritt.Op == 'i') {
                importieren(schritt.A, schritt.B);
            } else if (schritt.Op == 's') {
                kopieren(dbs[schritt.A].path, sicherung.filePath(QStringLiteral("sicherung.fdb")));
            } else if (schritt.Op == 'r') {
                kopieren(sicherung.filePath(QStringLiteral("sicherung.fdb")), dbs[schritt.A].path);
            } else if (schritt.Op == 'k') {
                kopieren(dbs[schritt.A].path, dbs[schritt.B].path);
            } else if (schritt.Op == 'a') {
                umschreiben(schritt.A, [](QString &Text) {
                    Text.remove(QRegularExpression(QStringLiteral("X-ORGADESK-(STEMPEL|KENNUNG|DATENBANK):[^\\r]*\\r\\n( [^\\r]*\\r\\n)*")));
                });
            } else if (schritt.Op == 'y' || schritt.Op == 'o') {
                const QString ohne = schritt.Op == 'y' ? QStringLiteral("X-ORGADESK-[A-Z-]+") : QStringLiteral("X-ORGADESK-STEMPEL");
                umschreiben(schritt.A, [&](QString &Text) {
                    Text.remove(QRegularExpression(ohne + QStringLiteral("[:;][^\\r]*\\r\\n( [^\\r]*\\r\\n)*")));
                });
            } else if (schritt.Op == 'g') {
                hinein(schritt.A);
                TOrgTermin termin;
                termin.Art = QStringLiteral("J");
                termin.Kurz = QString::fromUtf8(schritt.Text);
                termin.Von = D(2020, 5, 1);
                termin.BearbId = Benutzer;
                TSchreibAktion aktion(Datenbank().dbMandant.Connection());
                TdmOrgService::Speichern(aktion, termin);
                aktion.Commit();
            } else if (schritt.Op == 'u') {
                Umziehen(dbs[schritt.A].path);
                Execute(QStringLiteral("UPDATE QJ_TERMIN SET KURZ='%1' WHERE ART='J' AND KURZ STARTING WITH 'Geburtstag M'")
                            .arg(QString::fromUtf8(schritt.Text)));
            } else if (schritt.Op == 'v') {
                Umziehen(dbs[schritt.A].path);
                Execute(QStringLiteral("UPDATE QJ_TERMIN SET ICS_UID_LONG='%1' WHERE ART='J' AND KURZ STARTING WITH 'Geburtstag M'")
                            .arg(QString::fromUtf8(schritt.Text)));
            } else if (schritt.Op == 'n') {
                hinein(schritt.A);
                Termin("J", QString::fromUtf8(schritt.Text), D(2020, 5, 1));
            } else if (schritt.Op == 'q') {
                EXPECT_EQ(identitaet(), erste);
            } else if (schritt.Op == 'w') {
                arbeitstag[schritt.A] = TDateTime::encodeDate(2027, 1, 4);
            } else if (schritt.Op == 'm') {
                hinein(schritt.A);
                Kurs(QStringLiteral("Kurs"), 14);
            } else if (schritt.Op == 'l') {
                hinein(schritt.A);
                Execute(QStringLiteral("DELETE FROM QJ_TERMINX WHERE DATUM='%1'").arg(QString::fromUtf8(schritt.Text)));
            } else if (schritt.Op == 'd') {
                hinein(schritt.A);
                Multidatum(Value(QStringLiteral("SELECT ID FROM QJ_TERMIN WHERE ART='M'")).toInt(),
                           TDateTime::fromDate(QDate::fromString(QString::fromUtf8(schritt.Text), Qt::ISODate)));
            } else if (schritt.Op == 'c') {
                hinein(schritt.A);
                Execute(QStringLiteral("UPDATE QJ_TERMIN SET KURZ='%1' WHERE ART='M'").arg(QString::fromUtf8(schritt.Text)));
            } else if (schritt.Op == 'z') {
                // The stamp's time, in the earlier form the count of the edits of the database.
                umschreiben(schritt.A, [&](QString &Text) {
                    Text.replace(QRegularExpression(QStringLiteral("(?<=X-ORGADESK-STEMPEL:)\\d+")), QString::fromUtf8(schritt.Text));
                    Text.replace(QRegularExpression(QStringLiteral("(?<=X-ORGADESK-ABGLEICH:[0-9a-f]{32}:)\\d+")), QString::fromUtf8(schritt.Text));
                });
            }
        }
        for (int i = 0; i < 3; ++i) {
            Umziehen(dbs[i].path);
            EXPECT_EQ(Value(QStringLiteral("SELECT LIST(KURZ, '|') FROM (SELECT KURZ FROM QJ_TERMIN WHERE ART='J' ORDER BY KURZ)")).toString(),
                      QString::fromUtf8(fall.Ende))
                << "Datenbank " << i;
            if (*fall.Kurs[i]) {
                EXPECT_EQ(Value(QStringLiteral("SELECT LIST(DATUM, '|') FROM (SELECT DATUM FROM QJ_TERMINX WHERE GELOESCHT IS DISTINCT "
                                               "FROM 'J' ORDER BY DATUM)"))
                              .toString(),
                          QString::fromUtf8(fall.Kurs[i]))
                    << "Datenbank " << i;
                EXPECT_FALSE(protokolle[i].join(u'|').contains(QStringLiteral("war auch hier geändert"))) << protokolle[i].join(u'|').toStdString();
            }
            if (i == fall.MeldungIn) {
                EXPECT_TRUE(protokolle[i].contains(QString::fromUtf8(fall.Meldung))) << protokolle[i].join(u'|').toStdString();
            }
            if (i == fall.NieIn && *fall.Nie) {
                EXPECT_FALSE(protokolle[i].join(u'|').contains(QString::fromUtf8(fall.Nie))) << protokolle[i].join(u'|').toStdString();
            }
        }
        Trennen();
    }
    Umziehen(db.path);
}

// Per seed: four databases, ten rounds. In each round random edits on random sides (one
// appointment edited on several), adds and deletes, of appointments and of the dates of courses
// running over New Year; a backup taken after the second round is put back later, and after a
// later round a database becomes a copy of another's file; the working dates cross New Year in
// different rounds; each database exports, and each file goes to a random subset of the others
// in random order, some twice, some a round late, some written again with LF line ends, some
// without their stamps. From a late round on, one database writes the earlier form for a round
// or two, and some files lose all of the program's lines.
// After every import the database holds what the model holds. A file of the earlier form or
// without the program's lines may not tell whether an appointment is a row already there: a
// database that took one in (or a file of such a database) is held instead to what holds of
// any outcome (Beliebig). Then a full round without edits leaves all alike, and another changes
// nothing.
TEST_P(Abgleich, DatabasesExchangingFilesHoldWhatTheModelHolds)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(testing::Message() << "ORGA_TEST_SEED=" << seed);
    std::mt19937 zufall(seed);
    const auto wuerfel = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(zufall)); };
    constexpr int anzahl = 4;
    constexpr int runden = 10;
    std::array<DefinitionCopy, anzahl> dbs;
    TAbgleichModell modell;
    modell.Pruefsumme = Pruefsumme;
    // Per database: every content it has held; whether it took in a file the model cannot follow.
    std::array<QSet<QString>, anzahl> gehalten;
    std::array<bool, anzahl> unsicher{};
    const auto bearbeitet = [&](int Db, const QString &Tag) {
        const QString inhalt = Termine().value(Tag);
        modell.Bearbeiten(Db, Tag, inhalt);
        gehalten[Db].insert(inhalt);
    };
    int neu = 0;
    // Makes an appointment of a random kind under a new tag in the database the connection is in.
    const auto anlegen = [&](int Db) {
        const QString tag = QStringLiteral("T%1").arg(++neu);
        const int art = wuerfel(3);
        if (art == 0) {
            Termin("E", tag + QStringLiteral(" Elternabend"), D(2027, 1, 10 + neu % 15, 19), D(2027, 1, 10 + neu % 15, 21));
        } else if (art == 1) {
            Termin("J", tag + QStringLiteral(" Geburtstag"), D(2019, 3, 1 + neu % 27));
        } else {
            Kurs(tag + QStringLiteral(" Kurs"), 1 + neu % 28);
        }
        bearbeitet(Db, tag);
    };
    for (int i = 0; i < anzahl; ++i) {
        Installation(dbs[i]);
        modell.Datenbanken.append({DatenbankKennung(Datenbank().dbMandant.Connection()), {}, 0});
        for (int n = 0; n < 2; ++n)
            anlegen(i);
    }
    // One edit of an appointment in the database the connection is in.
    const auto bearbeiten = [&](int Db, const QString &Tag, int Runde) {
        const int id = Value(QStringLiteral("SELECT MIN(ID) FROM QJ_TERMIN WHERE KURZ STARTING WITH '%1 '").arg(Tag)).toInt();
        const QString art = Value(QStringLiteral("SELECT ART FROM QJ_TERMIN WHERE ID=%1").arg(id)).toString();
        const QString marke = QStringLiteral("%1 Runde %2 bei %3 %4").arg(Tag).arg(Runde).arg(Db).arg(wuerfel(1000));
        switch (wuerfel(7) / 2) {
        case 0:
            Execute(QStringLiteral("UPDATE QJ_TERMIN SET KURZ='%1' WHERE ID=%2").arg(marke).arg(id));
            break;
        case 1:
            Execute(QStringLiteral("UPDATE QJ_TERMIN SET LANG='%1' WHERE ID=%2").arg(marke).arg(id));
            break;
        case 2:
            if (art == QLatin1String("M"))
                KursdatumBearbeiten(id, wuerfel(60));
            else
                Execute(QStringLiteral("UPDATE QJ_TERMIN SET VON=DATEADD(%1 %2 TO VON), BIS=DATEADD(%1 %2 TO BIS) WHERE ID=%3")
                            .arg(1 + wuerfel(5))
                            .arg(art == QLatin1String("J") ? "DAY" : "HOUR")
                            .arg(id));
            break;
        default:
            Execute(QStringLiteral("DELETE FROM QJ_TERMIN WHERE ID=%1").arg(id));
            modell.Loeschen(Db, Tag);
            return;
        }
        bearbeitet(Db, Tag);
    };
    // The working date of each database: it crosses New Year in a round of its own.
    std::array<int, anzahl> neujahr;
    for (int &runde : neujahr)
        runde = 2 + wuerfel(runden);
    const auto hinein = [&](int Db, int Runde) {
        Umziehen(dbs[Db].path);
        SetWorkingDate(Runde >= neujahr[Db] ? TDateTime::encodeDate(2027, 1, 4) : TDateTime::encodeDate(2026, 12, 21));
    };
    // One database writes the earlier form from round fruehAb to fruehBis; from then on some files
    // lose all of the program's lines.
    const int frueh = wuerfel(anzahl);
    const int fruehAb = 6 + wuerfel(4);
    const int fruehBis = fruehAb + wuerfel(2);
    enum class TForm { Voll, OhneStempel, Frueher, OhneZeilen };
    struct TSendung {
        std::shared_ptr<QTemporaryDir> Ordner;
        TAbgleichModell::TDatei Datei;
        int Nach = 0;
        TForm Form = TForm::Voll;
        bool Unsicher = false;     // the model cannot follow the file or its writer
        QStringList Inhalte;       // the contents of the file
    };
    // What holds of any outcome of Sendung's import into Db, which held Vorher and holds Nachher:
    // a content it held is only replaced by one of the file's, of its appointment; every new row
    // is named, one beside a row of its appointment as such. A file that cannot tell whether an
    // appointment is a row already there makes no yearly date or course one with a row of
    // another content, and its contents are all there but those Db held before.
    const auto beliebig = [&](int Db, const QMap<QString, QString> &Vorher, const QMap<QString, QString> &Nachher,
                              const TSendung &Sendung, const QStringList &Protokoll) {
        const auto tag = [](const QString &Inhalt) { return Inhalt.section(u'|', 1, 1).section(u' ', 0, 0); };
        const auto titel = [](const QString &Inhalt) { return Inhalt.section(u'|', 1, 1); };
        const bool zweifel = Sendung.Form == TForm::Frueher || Sendung.Form == TForm::OhneZeilen;
        // Inhalt as the file may be read: without the program's lines a single appointment
        // cannot be told from a period.
        const auto lesarten = [&](const QString &Inhalt) {
            if (Sendung.Form != TForm::OhneZeilen || !(Inhalt.startsWith(u'E') || Inhalt.startsWith(u'Z')))
                return QStringList{Inhalt};
            return QStringList{u'E' + Inhalt.mid(1), u'Z' + Inhalt.mid(1)};
        };
        const auto einer = [&](const QString &Inhalt, const auto &Inhalte) {
            const QStringList l = lesarten(Inhalt);
            return std::any_of(l.cbegin(), l.cend(), [&](const QString &Lesart) { return Inhalte.contains(Lesart); });
        };
        const auto ausDatei = [&](const QString &Inhalt) { return einer(Inhalt, Sendung.Inhalte); };
        QStringList weg = Vorher.values(), dazu = Nachher.values();
        for (const QString &inhalt : Vorher.values())
            if (dazu.removeOne(inhalt))
                weg.removeOne(inhalt);
        const QString protokoll = Protokoll.join(u'\n');
        for (const QString &inhalt : std::as_const(weg)) {
            EXPECT_TRUE(std::any_of(dazu.cbegin(), dazu.cend(), [&](const QString &Neu) { return tag(Neu) == tag(inhalt) && ausDatei(Neu); }))
                << "verloren: " << inhalt.toStdString();
            EXPECT_FALSE(zweifel && (inhalt.startsWith(u'J') || inhalt.startsWith(u'M'))) << "zusammengelegt: " << inhalt.toStdString();
        }
        // The contents of one appointment, for the failures.
        const auto von = [&](const QStringList &Inhalte, const QString &Inhalt) {
            QStringList gleich;
            for (const QString &andere : Inhalte)
                if (tag(andere) == tag(Inhalt))
                    gleich.append(andere);
            return gleich.join(u'\n').toStdString();
        };
        for (const QString &inhalt : std::as_const(dazu))
            EXPECT_TRUE(ausDatei(inhalt)) << "nicht aus der Datei: " << inhalt.toStdString() << "\nvorher:\n"
                                                           << von(Vorher.values(), inhalt) << "\nDatei:\n"
                                                           << von(Sendung.Inhalte, inhalt);
        for (const QString &inhalt : std::as_const(dazu)) {
            if (std::any_of(weg.cbegin(), weg.cend(), [&](const QString &Alt) { return tag(Alt) == tag(inhalt); }))
                continue;
            // Beside a row of its appointment of its title (a yearly date: or its day) that the
            // file does not hold as well, when the file holds no other content of it.
            const auto gleich = [&](const QString &Alt) {
                return tag(Alt) == tag(inhalt) && Alt.left(1) == inhalt.left(1) && !Sendung.Inhalte.contains(Alt) &&
                       (titel(Alt) == titel(inhalt) || (inhalt.startsWith(u'J') && Alt.section(u'|', 4, 4).left(10) == inhalt.section(u'|', 4, 4).left(10)));
            };
            const bool daneben = zweifel && !inhalt.startsWith(u'E') && std::any_of(Vorher.cbegin(), Vorher.cend(), gleich) &&
                                 std::count_if(Sendung.Inhalte.cbegin(), Sendung.Inhalte.cend(), [&](const QString &Andere) { return tag(Andere) == tag(inhalt); }) == 1;
            // Else named by its appointment: a content may come in on another row of it.
            const QString zeile = daneben ? QRegularExpression::escape(titel(inhalt)) + QStringLiteral(" vom [0-9.]+ wurde neben dem Termin ")
                                          : QRegularExpression::escape(tag(inhalt)) +
                                                QStringLiteral(" .* vom [0-9.]+ (war nicht eingetragen|wurde neben dem Termin|hat die UID)");
            EXPECT_TRUE(protokoll.contains(QRegularExpression(QStringLiteral("^Der Termin ") + zeile, QRegularExpression::MultilineOption)))
                << "nicht genannt: " << inhalt.toStdString() << "\nvorher:\n" << von(Vorher.values(), inhalt) << "\nDatei:\n"
                << von(Sendung.Inhalte, inhalt) << "\n" << protokoll.toStdString();
        }
        for (const QString &inhalt : Sendung.Inhalte) {
            // Such a file's course speaks for its dates from the first of January of the year it
            // was written only.
            const bool kursOhneZeilen = Sendung.Form == TForm::OhneZeilen && inhalt.startsWith(u'M');
            EXPECT_TRUE(!zweifel || kursOhneZeilen || einer(inhalt, Nachher.values()) || einer(inhalt, gehalten[Db]))
                << "nicht übernommen: " << inhalt.toStdString() << "\nvorher:\n" << von(Vorher.values(), inhalt) << "\nnachher:\n"
                << von(Nachher.values(), inhalt);
        }
    };
    QList<TSendung> spaeter;
    // Exports every database; each file goes to the receivers Nach gives, in random order.
    const auto runde = [&](int Runde, const std::function<QList<int>(int Von)> &Nach, bool Verspaeten) {
        QList<TSendung> sendungen = std::exchange(spaeter, {});
        for (int von = 0; von < anzahl; ++von) {
            hinein(von, Runde);
            auto ordner = std::make_shared<QTemporaryDir>();
            dmTermin().ExportICSInOrdner(ordner->path(), false);
            const TAbgleichModell::TDatei datei = modell.Export(von);
            const QStringList inhalte = Termine().values();
            TForm form = TForm::Voll;
            if (Verspaeten && von == frueh && Runde >= fruehAb && Runde <= fruehBis) {
                form = TForm::Frueher;
                Entfernen(ordner->path(), QStringLiteral("X-ORGADESK-(STEMPEL|KENNUNG|DATENBANK)"));
            } else if (Verspaeten && wuerfel(6) == 0) {
                form = TForm::OhneStempel;
                Entfernen(ordner->path(), QStringLiteral("X-ORGADESK-STEMPEL"));
            } else if (Verspaeten && Runde >= fruehAb && wuerfel(5) == 0) {
                form = TForm::OhneZeilen;
                Entfernen(ordner->path(), QStringLiteral("X-ORGADESK-[A-Z-]+"));
            }
            if (Verspaeten && wuerfel(5) == 0)
                for (const QString &name : QDir(ordner->path()).entryList({QStringLiteral("*.ics")})) {
                    QFile file(QDir(ordner->path()).filePath(name));
                    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
                    const QByteArray text = file.readAll().replace("\r\n", "\n");
                    file.resize(0);
                    file.write(text);
                }
            const bool folgbar = form == TForm::Voll || form == TForm::OhneStempel;
            // A file without stamps that differs is an edit where it comes in: it is not held
            // back into the round that is to settle.
            for (const int nach : Nach(von)) {
                const TSendung sendung{ordner, datei, nach, form, !folgbar || unsicher[von], form == TForm::OhneZeilen ? KurseVereint(inhalte) : inhalte};
                (Verspaeten && form == TForm::Voll && wuerfel(6) == 0 ? spaeter : sendungen).append(sendung);
                if (Verspaeten && wuerfel(8) == 0)
                    sendungen.append(sendung);
            }
        }
        std::shuffle(sendungen.begin(), sendungen.end(), zufall);
        int bewegt = 0;
        for (const TSendung &sendung : std::as_const(sendungen)) {
            SCOPED_TRACE(testing::Message() << "Runde " << Runde << ", nach " << sendung.Nach << ", Form " << int(sendung.Form));
            hinein(sendung.Nach, Runde);
            const QMap<QString, QString> vorher = Termine();
            int geaendert = 0;
            QStringList protokoll;
            bewegt += ImportAll(sendung.Ordner->path(), &geaendert, &protokoll).first + geaendert;
            if (sendung.Form == TForm::OhneStempel)
                modell.ImportOhneStempel(sendung.Nach, sendung.Datei);
            else
                modell.Import(sendung.Nach, sendung.Datei);
            unsicher[sendung.Nach] = unsicher[sendung.Nach] || sendung.Unsicher;
            const QMap<QString, QString> nachher = Termine();
            if (unsicher[sendung.Nach]) {
                beliebig(sendung.Nach, vorher, nachher, sendung, protokoll);
            } else {
                QMap<QString, QString> erwartet;
                for (auto it = modell.Datenbanken[sendung.Nach].Termine.cbegin(); it != modell.Datenbanken[sendung.Nach].Termine.cend(); ++it)
                    erwartet.insert(it.key(), it->Inhalt);
                EXPECT_EQ(nachher, erwartet) << "Datenbank " << sendung.Nach;
            }
            for (const QString &inhalt : nachher)
                gehalten[sendung.Nach].insert(inhalt);
        }
        return bewegt;
    };
    QTemporaryDir sicherung;
    const QString sicherungsDatei = sicherung.filePath(QStringLiteral("sicherung.fdb"));
    TAbgleichModell::TDatenbank gesichert;
    bool gesichertUnsicher = false;
    const int gesichertDb = wuerfel(anzahl);
    const int zurueck = 4 + wuerfel(5);
    const int kopie = 3 + wuerfel(6);
    const int kopieVon = wuerfel(anzahl);
    const int kopieNach = (kopieVon + 1 + wuerfel(anzahl - 1)) % anzahl;
    std::cout << "Sicherung von " << gesichertDb << " in Runde 2, zurück in Runde " << zurueck << "; " << kopieNach
              << " wird in Runde " << kopie << " eine Kopie von " << kopieVon << "; " << frueh << " schreibt in Runde " << fruehAb
              << " bis " << fruehBis << " die frühere Form" << std::endl;
    for (int r = 1; r <= runden; ++r) {
        SCOPED_TRACE(testing::Message() << "Runde " << r);
        // Put back: what it made or took in since is gone; its next edits come after.
        if (r == zurueck) {
            Trennen();
            QFile::remove(dbs[gesichertDb].path);
            ASSERT_TRUE(QFile::copy(sicherungsDatei, dbs[gesichertDb].path));
            modell.Datenbanken[gesichertDb] = gesichert;
            unsicher[gesichertDb] = gesichertUnsicher;
        }
        // One appointment edited on several sides, and a few others.
        const QStringList tags = modell.Datenbanken[wuerfel(anzahl)].Termine.keys();
        const QString heiss = tags.isEmpty() ? QString() : tags[wuerfel(int(tags.size()))];
        for (int db = 0; db < anzahl; ++db) {
            hinein(db, r);
            if (Termine().contains(heiss) && wuerfel(3) != 0)
                bearbeiten(db, heiss, r);
            for (int n = wuerfel(3); n > 0; --n) {
                // A second row of a tag is edited as its first.
                const QStringList hier = Termine().keys();
                if (wuerfel(6) == 0 || hier.isEmpty())
                    anlegen(db);
                else
                    bearbeiten(db, QString(hier[wuerfel(int(hier.size()))]).remove(u'#'), r);
            }
        }
        runde(r, [&](int Von) {
            QList<int> nach;
            for (int db = 0; db < anzahl; ++db)
                if (db != Von && wuerfel(3) != 0)
                    nach.append(db);
            return nach;
        }, true);
        // Saved, or copied, once every appointment of the database has gone out.
        if (r == 2) {
            Trennen();
            ASSERT_TRUE(QFile::copy(dbs[gesichertDb].path, sicherungsDatei));
            gesichert = modell.Datenbanken[gesichertDb];
            gesichertUnsicher = unsicher[gesichertDb];
        }
        if (r == kopie) {
            Trennen();
            QFile::remove(dbs[kopieNach].path);
            ASSERT_TRUE(QFile::copy(dbs[kopieVon].path, dbs[kopieNach].path));
            modell.Datenbanken[kopieNach] = modell.Datenbanken[kopieVon];
            unsicher[kopieNach] = unsicher[kopieVon];
            gehalten[kopieNach] += gehalten[kopieVon];
        }
    }
    const auto alle = [&](int Von) {
        QList<int> nach;
        for (int db = 0; db < anzahl; ++db)
            if (db != Von)
                nach.append(db);
        return nach;
    };
    const int ruhe = runden + 1;
    runde(ruhe, alle, false);
    QList<QStringList> ende;
    for (int db = 0; db < anzahl; ++db) {
        hinein(db, ruhe);
        ende.append(Termine().values());
        std::sort(ende.last().begin(), ende.last().end());
        EXPECT_EQ(ende.last(), ende.first()) << "Datenbank " << db;
    }
    EXPECT_EQ(runde(ruhe + 1, alle, false), 0);
    Trennen();
    Umziehen(db.path);
}

// A birthday and a course come in anew from a file re-saved without the program's lines: the
// protocol names beside them every row the file cannot tell apart from them (of the kind: the same
// title, the birthday's day or its UID with any database, a date of the course's span not deleted),
// by id, and no other. Looking them up reads no more rows in a database of many other appointments
// than in one of few.
TEST_F(AbgleichTest, FileWithoutIdentityLinesNamesTheRowsItMayBeThroughTheirIndexes)
{
    const TDateTime arbeitstag = TDateTime::encodeDate(2026, 12, 21);
    SetWorkingDate(arbeitstag);
    DefinitionCopy a, wenige;
    Installation(a);
    Termin("J", "Geburtstag Neu", D(2019, 3, 7));
    const int kurs = Termin("M", "Kurs Neu", D(2026, 12, 14), D(2026, 12, 28));
    Multidatum(kurs, D(2026, 12, 14));
    Multidatum(kurs, D(2026, 12, 28));
    for (int i = 1; i <= 20; ++i)
        Termin("J", QStringLiteral("Jahrestag %1").arg(i), D(2019, 4, i));
    QTemporaryDir dateien;
    ASSERT_GT(dmTermin().ExportICSInOrdner(dateien.path(), false), 0);
    // The birthday's UID, which names its row in A.
    QString uid;
    for (const QString &name : QDir(dateien.path()).entryList({QStringLiteral("*.ics")})) {
        QFile file(QDir(dateien.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QString text = QString::fromUtf8(file.readAll());
        if (const auto treffer = QRegularExpression(QStringLiteral("\\nUID:([^\\r]*_QJ_TERMIN_0*1)\\r")).match(text); treffer.hasMatch())
            uid = treffer.captured(1);
        text.remove(QRegularExpression(QStringLiteral("X-ORGADESK-[A-Z-]+[:;][^\\r]*\\r\\n( [^\\r]*\\r\\n)*")));
        file.resize(0);
        file.write(text.toUtf8());
    }

    ASSERT_FALSE(uid.isEmpty());

    Installation(wenige);
    Termin("J", "Geburtstag Neu", D(2001, 1, 1));
    Termin("E", "Geburtstag Neu", D(2019, 3, 7, 10), D(2019, 3, 7, 11));
    Termin("J", "Andere", D(2019, 3, 7, 23, 59));
    Termin("J", "Dritte", D(2019, 3, 8));
    const int vierte = Termin("J", "Vierte", D(1990, 1, 1));
    Execute(QStringLiteral("UPDATE QJ_TERMIN SET ICS_UID_LONG='%1@fremd' WHERE ID=%2").arg(uid).arg(vierte));
    const char *kurse[][3] = {{"Kurs Neu", "2020-01-01", "N"}, {"Anderer Kurs", "2026-12-20", "N"},
                              {"Gelöschter Kurs", "2026-12-20", "J"}, {"Später Kurs", "2026-12-29", "N"}};
    for (const auto &[titel, tag, geloescht] : kurse) {
        const TDateTime datum(QDate(1899, 12, 30).daysTo(QDate::fromString(QString::fromLatin1(tag), Qt::ISODate)));
        Multidatum(Termin("M", QString::fromUtf8(titel), datum, datum), datum, QString::fromLatin1(geloescht));
    }
    Trennen();
    QTemporaryDir ordner;
    const QString viele = ordner.filePath(QStringLiteral("viele.fdb"));
    ASSERT_TRUE(QFile::copy(wenige.path, viele));
    Umziehen(viele);
    // Many other yearly dates and courses, of other titles and days.
    for (int i = 0; i < 400; ++i) {
        const TDateTime tag = D(1950, 1, 1) + i;
        const int id = Termin(i % 2 ? QStringLiteral("M") : QStringLiteral("J"), QStringLiteral("Anderes %1").arg(i), tag);
        if (i % 2)
            Multidatum(id, tag);
    }
    const auto gelesen = [&] {
        const qint64 zeilen = Value(QStringLiteral("SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
                                                   "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID=A.MON$STAT_ID "
                                                   "WHERE A.MON$ATTACHMENT_ID=CURRENT_CONNECTION"))
                                  .toLongLong();
        tr().commit();
        return zeilen;
    };
    const QString beide = QStringLiteral(" angelegt: die Datei sagt nicht, ob es derselbe Termin ist, darum bleiben beide. Sind "
                                         "sie derselbe, löschen Sie den nicht gewünschten.");
    const QStringList erwartet{
        QStringLiteral("Der Termin Geburtstag Neu vom 07.03.2019 wurde neben dem Termin Geburtstag Neu vom 01.01.2001") + beide,
        QStringLiteral("Der Termin Geburtstag Neu vom 07.03.2019 wurde neben dem Termin Andere vom 07.03.2019") + beide,
        QStringLiteral("Der Termin Geburtstag Neu vom 07.03.2019 wurde neben dem Termin Vierte vom 01.01.1990") + beide,
        QStringLiteral("Der Termin Kurs Neu vom 14.12.2026 wurde neben dem Termin Kurs Neu vom 01.01.2020") + beide,
        QStringLiteral("Der Termin Kurs Neu vom 14.12.2026 wurde neben dem Termin Anderer Kurs vom 20.12.2026") + beide,
        QStringLiteral("Der Termin Kurs Neu vom 28.12.2026 wurde neben dem Termin Kurs Neu vom 01.01.2020") + beide,
        QStringLiteral("Der Termin Kurs Neu vom 28.12.2026 wurde neben dem Termin Anderer Kurs vom 20.12.2026") + beide};
    QList<qint64> zeilen;
    for (const QString &ziel : {wenige.path, viele}) {
        SCOPED_TRACE(ziel.toStdString());
        Umziehen(ziel);
        const qint64 vorher = gelesen();
        QStringList protokoll;
        ImportAll(dateien.path(), nullptr, &protokoll);
        zeilen.append(gelesen() - vorher);
        EXPECT_EQ(protokoll.filter(QStringLiteral(" wurde neben dem Termin ")), erwartet);
        EXPECT_EQ(protokoll.filter(QStringLiteral("war nicht eingetragen")).size(), 20);
    }
    // Each of the two files reads the other rows once, for the contents as last exchanged; once
    // per appointment would be more than ten times as many.
    EXPECT_LT(zeilen[1] - zeilen[0], 3 * 400) << zeilen[0] << " rows read among few appointments, " << zeilen[1] << " among many";
    Trennen();
    Umziehen(db.path);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Abgleich, testing::Range(0, 25));

}  // namespace
