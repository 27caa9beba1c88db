#pragma once

// A template folder "Vorlagen" with its letterhead folder "Briefpapier" beside it in a
// temporary folder, and one engine printing onto one report:
//
//   TemplateRun run;
//   run.write("Brief.txt", "Hallo &NAME&\\par");
//   run.engine.OnVariable = ...;
//   const ReportDocument &doc = run.print("Brief.txt");

#include "QtPrinters.h"
#include "ReportWriter.h"
#include "TestApplication.h"
#include "Win1252.h"
#include "vzk_TXTVorlage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

struct TemplateRun {
    QTemporaryDir dir;
    QString vorlagen = dir.filePath(QStringLiteral("Vorlagen/"));
    QString briefpapier = dir.filePath(QStringLiteral("Briefpapier/"));
    ReportWriter report;
    TvzkTXTVorlage engine;

    TemplateRun()
    {
        TestApplication::instance();
        QDir().mkpath(vorlagen);
        QDir().mkpath(briefpapier);
        engine.BaseReport = &report;
    }

    // Writes Text as Windows-1252 into the template folder (or any folder given in Name).
    QString write(const QString &Name, const QString &Text, const QString &Folder = {})
    {
        const QString Path = (Folder.isEmpty() ? vorlagen : Folder) + Name;
        QFile File(Path);
        File.open(QIODevice::WriteOnly);
        File.write(Win1252::encode(Text));
        return Path;
    }

    const ReportDocument &print(const QString &Name)
    {
        report.OnPrint = [this, Name](ReportWriter &) { engine.DruckeDatei(vorlagen + Name); };
        report.Execute();
        return report.Document();
    }

    // Pre-scan and print of a project file of the template folder, Times times, each run on
    // a new page (a serial letter).
    const ReportDocument &printProject(const QString &Project, int Times = 1)
    {
        if (!engine.BeforeDruckeProjekt(vorlagen, Project))
            return report.Document();
        report.OnPrint = [this, Project, Times](ReportWriter &) {
            for (int i = 0; i < Times; ++i) {
                if (i > 0)
                    report.NewPage();
                engine.DruckeProjekt(vorlagen, Project);
            }
        };
        report.Execute();
        return report.Document();
    }
};

// The texts of a page line by line: items of the same top joined in the order of X.
inline QStringList PageLines(const ReportPage &Page)
{
    std::map<long, std::vector<std::pair<double, QString>>> Lines;
    for (const ReportItem &Item : Page.Items)
        if (Item.kind == ReportItem::Kind::Text)
            Lines[std::lround(Item.Rect.top() * 100)].push_back({Item.Rect.left(), Item.Text});
    QStringList Result;
    for (auto &[Top, Items] : Lines) {
        std::stable_sort(Items.begin(), Items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QString Line;
        for (const auto &Item : Items)
            Line += Item.second;
        Result << Line;
    }
    return Result;
}

inline QStringList DocumentLines(const ReportDocument &Document)
{
    QStringList Result;
    for (const ReportPage &Page : Document.Pages)
        Result << PageLines(Page);
    return Result;
}
