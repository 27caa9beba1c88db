#pragma once

// What the measuring programs that prepare a database of their own share. Header only: each
// program links the modules and the test support it measures with.

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "SingleInstances.h"
#include "TLand.h"
#include "TestDatabase.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Init.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

// The program's progress display shows a run's current step and keeps none; the headless
// default records every step's text, which would count a text per item against a run.
class StilleBenchAnzeige : public UserInteraction {
public:
    Button ask(const Message &Meldung) override { return Meldung.defaultButton; }
    bool inputText(const QString &, const QString &, QString &, bool) override { return false; }
    bool chooseItem(const QString &, const QString &, const QStringList &, int &) override { return false; }
    void beginProgress(const QString &, const QString &, int) override {}
    void stepProgress(const QString &) override {}
    bool progressCancelled() override { return false; }
    void endProgress() override {}
};
inline void InstallStilleBenchAnzeige()
{
    UserInteraction::install(std::make_unique<StilleBenchAnzeige>());
}

// <Folder>/<Name> made afresh from the empty program database, writable; its path.
inline QString CopyBenchDatabase(const QString &Folder, const QString &Name)
{
    QDir().mkpath(Folder);
    const QString datei = Folder + u'/' + Name;
    QFile::remove(datei);
    if (!QFile::copy(DefinitionDatabase::templatePath(), datei))
        throw Exception(QStringLiteral("Die Datenbank kann nicht kopiert werden."));
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
    return datei;
}

// Database opened as the program's connection.
inline void OpenBenchDatabase(const QString &Database)
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(Database));
    connection.attach();
}

// One statement in the program's start-up transaction; its text is taken as written (no
// parameters looked for).
inline void ExecuteBench(const QString &SQL)
{
    FbQuery query(Datenbank().trMandant);
    query.setParamCheck(false);
    query.setSql(SQL);
    query.execute();
}

// <Folder>/prepared.fdb made afresh from the empty program database, opened as the program's
// connection with Folder as the current folder (the install's data folders go there) and
// installed for North Rhine-Westphalia, not yet committed. Its path; empty when the copy failed.
inline QString InstallBenchDatabase(const QString &Folder)
{
    QDir().mkpath(Folder);
    const QString database = Folder + QStringLiteral("/prepared.fdb");
    QFile::remove(database);
    if (!QFile::copy(DefinitionDatabase::templatePath(), database))
        return QString();
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QDir::setCurrent(Folder);
    OpenBenchDatabase(database);
    dmInit().InstallForBundesland(Datenbank().trMandant, TLand::NW.Nr());
    return database;
}

// <Folder>/floor.sql with the floor's script for isql-fb; 0, or 1 when it cannot be written (a
// prepare routine's result).
inline int WriteBenchFloor(const QString &Folder, const QByteArray &Script)
{
    QFile floor(Folder + QStringLiteral("/floor.sql"));
    if (!floor.open(QIODevice::WriteOnly))
        return 1;
    floor.write(Script);
    return 0;
}

// Mode run under a guard: every single instance released afterwards; a failure printed and 1.
inline int BenchModusLaufen(const std::function<int()> &Modus)
{
    try {
        const int result = Modus();
        SingleInstances::releaseAll();
        return result;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

// The main routine of a bench with the modes "prepare <folder>" and "run <database>": the
// path made absolute, the application App made, the mode's routine run and every single
// instance released. Usage printed and 2 for other arguments; a failure printed and 1.
template <class App>
int BenchMain(int argc, char *argv[], const char *Usage, int (*Prepare)(const QString &),
              int (*Run)(const QString &))
{
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != u"prepare" && mode != u"run") {
        std::fprintf(stderr, "%s\n", Usage);
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    App app(argc, argv);
    return BenchModusLaufen([&] { return mode == u"prepare" ? Prepare(path) : Run(path); });
}

// BenchMain for the modes "prepare <folder> <count>", "run <database>" and, when Writer is
// given, "writer <folder> <count>".
template <class App>
int BenchMainMitAnzahl(int argc, char *argv[], const char *Usage, int (*Prepare)(const QString &, int),
                       int (*Run)(const QString &), int (*Writer)(const QString &, int) = nullptr)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool mitAnzahl = (mode == u"prepare" || (Writer && mode == u"writer")) && argc == 4;
    if (!mitAnzahl && !(mode == u"run" && argc == 3)) {
        std::fprintf(stderr, "%s\n", Usage);
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    App app(argc, argv);
    return BenchModusLaufen([&] {
        const int anzahl = mitAnzahl ? QString::fromLocal8Bit(argv[3]).toInt() : 0;
        return mode == u"prepare" ? Prepare(path, anzahl) : mode == u"writer" ? Writer(path, anzahl) : Run(path);
    });
}
