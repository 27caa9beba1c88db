// Generating the blog site of 1,000 entries in 50 categories against writing the same bytes to
// the same files with plain file I/O from memory, in one run; then a second, unchanged
// generation, which must write no file of the site:
//
//   QT_QPA_PLATFORM=offscreen blog_bench <folder>
//
// <folder> receives the database and the two sites; the figures are printed in milliseconds.

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Blog.h"
#include "dm_BlogToTemplate.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "dm_PAR.h"
#include "vz7_fib.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>

#include <cstdio>
#include <ctime>

namespace {

// With 1,000 entries and 50 categories, the MOD in Prepare gives every category 20 entries.
// Changing either number changes that spread.
constexpr int Eintraege = 1000;
constexpr int Kategorien = 50;

void Execute(const QString &SQL)
{
    FbQuery query(Datenbank().trMandant);
    query.setParamCheck(false);
    query.setSql(SQL);
    query.execute();
}

// Writes the template files and also the plain-write side of the comparison, so its cost per file
// (creating the path, opening, writing) is part of that measurement. A file that can't be opened
// or takes fewer bytes than given ends the run by exception, since a partial write would make the
// timing meaningless.
void Write(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
        throw std::runtime_error("write failed");
}

// Builds everything PublishAll needs: the database, categories, entries, one imported template set
// and the stored settings. It runs before any timer starts.
void Prepare(const QString &Folder)
{
    const QString database = Folder + QStringLiteral("/blog.fdb");
    // QFile::copy doesn't overwrite an existing file, so an old database has to go first.
    QFile::remove(database);
    if (!QFile::copy(DefinitionDatabase::templatePath(), database))
        throw std::runtime_error("no template database");
    // The copy takes over the template's permissions. If the template is read-only, the copy
    // couldn't be written to without this.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(database));
    connection.attach();
    dmInit().InstallForBundesland(Datenbank().trMandant, TLand::NW.Nr());
    // Clears the category table so that the ids 1 to 50 inserted next can't collide with existing
    // rows.
    Execute(QStringLiteral("DELETE FROM QJ_BLOGK"));
    // One home page, the other categories below it.
    Execute(QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN "
                           "WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO QJ_BLOGK (ID, KURZ, TITEL, VATER_ID, EBENE, LFDNR, PFAD, URL) VALUES (:I, "
                           "'Kategorie ' || :I, 'Titel der Kategorie ' || :I, IIF(:I = 1, -1, 1), IIF(:I = 1, 0, 1), :I, "
                           "IIF(:I = 1, '1;', '1;' || :I || ';'), IIF(:I = 1, NULL, 'kat' || :I)); I = I + 1; END END")
                .arg(Kategorien));
    Execute(QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 1; BEGIN "
                           "WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO QJ_BLOG (ID, BETRIFFT, TITEL, AUFMACHER, TEXT, DATUM, ERSTELLTAM, FRONTPAGE, GESPERRT) "
                           "VALUES (:I, 'Eintrag ' || :I, 'Eintrag Nummer ' || :I, 'Der Aufmacher **fett** von ' || :I, "
                           "'Erste Zeile' || ASCII_CHAR(13) || ASCII_CHAR(10) || '- ein Punkt' || ASCII_CHAR(13) || "
                           "ASCII_CHAR(10) || '[aktuelles|Link]', DATEADD(-:I DAY TO DATE '2026-06-30'), "
                           "TIMESTAMP '2026-01-01 08:00', 'J', 'N'); "
                           "INSERT INTO QJ_BLOGG (BLOG_ID, BLOGK_ID) VALUES (:I, MOD(:I, %2) + 1); I = I + 1; END END")
                .arg(Eintraege)
                .arg(Kategorien));
    CommitIfActive(Datenbank().trMandant);

    const QString set = Folder + QStringLiteral("/vorlagen/Vorlage/");
    Write(set + QStringLiteral("seite.php"),
          "<html><head><title>_DOKUMENT.TITEL_: _ZWEIG.TITEL_</title></head><body>\r\n"
          "<?php include \"topnavitems.php\"; ?>\r\n<?php include \"linkeseitemenu12.php\"; ?>\r\n"
          "<?php include \"linkeseitearchiv.php\"; ?>\r\n<div>_ZWEIG.PFAD_</div>\r\n<div>_ZWEIG.KOPFTEXT_</div>\r\n"
          ".ZWEIG.EINTRAEGE\r\n<div>_ZWEIG.FUSSTEXT_</div>\r\n<div>_ZWEIG.KATEGORIEN_</div>\r\n</body></html>\r\n");
    Write(set + QStringLiteral("css/stil.css"), "body { color: black; }\r\n");
    dmBlog().ImportTemplateSets(Folder + QStringLiteral("/vorlagen"));
    FbQuery q(Datenbank().trMandant);
    // The stored file name starts with the set's folder and uses a backslash as separator, unlike
    // the path written above. The doubled backslash is C++ escaping; the SQL holds a single one.
    q.setSql(QStringLiteral("SELECT TEMPLATE_ID, ID FROM QJ_BLOGT WHERE DATEINAME='Vorlage\\seite.php'"));
    q.execute();
    // Both ids come from the one row found: the set's id from field 0, the page file's from field
    // 1. They are read before the query is closed.
    dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), q.field(0).asInt());
    dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), q.field(1).asInt());
    q.close();
    // The site texts and news periods as the blog's options page stores them.
    for (const char *key : {"BLOG_TITEL", "BLOG_SLOGAN", "BLOG_DESCRIPTION", "BLOG_KEYWORDS"})
        dmPAR().SetString(QLatin1String(key), QStringLiteral("Text von ") + QLatin1String(key));
    dmPAR().SetInteger(QStringLiteral("BLOG_ANZNEWSHOME"), 10);
    dmPAR().SetInteger(QStringLiteral("BLOG_MONNEWSVON"), 100);
    dmPAR().SetInteger(QStringLiteral("BLOG_MONNEWSBIS"), 60);
    CommitIfActive(Datenbank().trMandant);
}

// Reads all files below Dir into memory, keyed by their path relative to Dir. The same key
// therefore locates a file's counterpart under both the site and the floor folder.
QHash<QString, QByteArray> Contents(const QString &Dir)
{
    QHash<QString, QByteArray> files;
    QDirIterator it(Dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(Dir).relativeFilePath(path), f.readAll());
    }
    return files;
}

// The process's processor time (user and system) in milliseconds: on a busy machine it
// varies far less than the elapsed time.
double CpuMs()
{
    timespec t{};
    // The clock counts all threads of the process. Only the difference of two readings is used: 2
    // s and 500,000,000 ns give 2500 ms.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: blog_bench <folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    try {
        // Deletes the given folder with everything in it, so the argument must name a folder kept
        // for this bench alone.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("/site"));
        QDir().mkpath(folder + QStringLiteral("/floor"));
        Prepare(folder);
        const QString site = folder + QStringLiteral("/site");
        dmFast();  // loaded at the program start
        // A running program has painted its windows: fonts and styles are loaded.
        QLabel fenster(QStringLiteral("Orgadesk"));
        fenster.show();
        fenster.repaint();
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        double cpu = CpuMs();
        dmBlogToTemplate().PublishAll(site);
        const qint64 generated = timer.elapsed();
        const double generatedCpu = CpuMs() - cpu;

        // Loaded outside both timings, so that the plain write is measured from memory without the
        // cost of reading the site.
        const QHash<QString, QByteArray> files = Contents(site);
        qint64 bytes = 0;
        timer.restart();
        cpu = CpuMs();
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            Write(folder + QStringLiteral("/floor/") + it.key(), it.value());
            bytes += it.value().size();
        }
        // At least 1 ms, so the ratio never divides by zero: a write measured as 0 ms against 800
        // ms of generation prints 800.0.
        const qint64 floor = qMax<qint64>(timer.elapsed(), 1);
        const double floorCpu = qMax(CpuMs() - cpu, 0.001);

        // The dates must be taken before the second generation, as they are what it is compared
        // with. The plain write went to another folder and left them alone.
        QHash<QString, QDateTime> dates;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            dates.insert(it.key(), QFileInfo(site + u'/' + it.key()).lastModified());
        timer.restart();
        dmBlogToTemplate().PublishAll(site);
        const qint64 second = timer.elapsed();
        // A file counts as rewritten when its modification time differs, even if its bytes are the
        // same. One that has vanished counts too, because its date is then invalid.
        int rewritten = 0;
        for (auto it = dates.cbegin(); it != dates.cend(); ++it)
            if (QFileInfo(site + u'/' + it.key()).lastModified() != it.value())
                ++rewritten;

        std::printf("files %lld, bytes %lld\ngenerate %lld ms, plain write %lld ms, ratio %.1f\n"
                    "processor time: generate %.0f ms, plain write %.0f ms, ratio %.1f\n"
                    "unchanged second run %lld ms, files rewritten %d\n",
                    static_cast<long long>(files.size()), static_cast<long long>(bytes), static_cast<long long>(generated),
                    static_cast<long long>(floor), double(generated) / double(floor), generatedCpu, floorCpu,
                    generatedCpu / floorCpu, static_cast<long long>(second), rewritten);
        // Released while the QApplication still exists; it is destroyed only on leaving the try
        // block's enclosing main.
        SingleInstances::releaseAll();
        // The exit code reflects only the unchanged run, not the timings: a slow generation still
        // returns 0, one rewritten file returns 1.
        return rewritten == 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
