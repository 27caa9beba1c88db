// The list window on the banded grid over 100,000 addresses against Firebird's own isql with
// the same statements, in one run:
//
//   grid_bench prepare <folder>                   the database with 100,000 addresses
//   listwindow_bench <folder> [--runs N]          N rounds (5), medians and ratios
//
// Each round runs isql-fb on the list's statement and on the search statement (SET STATS ON:
// isql's own elapsed time of executing and fetching every row; its whole process time is shown
// beside it), then opens an address list window (offscreen, 1280 x 800) and times
//   open:   from creating the window to its first screen painted (statement, record count),
//   search: from the search timer firing after "mül" was typed to the first screen of the
//           answer,
//   scroll: from there to the last row on screen, fetching every row as Ctrl+End does.
// Targets: open at most twice isql's fetch of the list; search at most twice isql's run of the
// search statement.

#include "Exceptions.h"
#include "FbConnection.h"
#include "FbGridView.h"
#include "FbTransaction.h"
#include "SingleInstances.h"
#include "dcxBrowserY.h"
#include "dm_Datenbank.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const kListe = "SELECT * FROM QJ_ADR WHERE ID > 0 ORDER BY KURZ";
const char *const kSuche = "SELECT * FROM QJ_ADR WHERE ID > 0 AND UPPER(KURZ) STARTING WITH 'MÜL' ORDER BY KURZ";

// The address list as the program's windows build it.
class Adressen : public Td_cxBrowserY {
public:
    Adressen()
    {
        SetFormClassName(this, QStringLiteral("BenchAdressen"));
        setWindowTitle(QStringLiteral("Adressen"));
    }
    void OpenData() override
    {
        QString sql = QStringLiteral("SELECT * FROM QJ_ADR WHERE ID > 0 ");
        if (const QString suche = GetSuchBedingung(QStringLiteral("KURZ")); !suche.isEmpty())
            sql += QStringLiteral("AND ") + suche;
        OpenListe(sql + QStringLiteral("ORDER BY KURZ"));
    }
};

// Lets the view fetch and paint until its screen is full (or every row is there).
void ErsterBildschirm(FbGridView *Grid)
{
    while (Grid->rowAt(Grid->viewport()->height() - 1) < 0 && Grid->model()->canFetchMore(QModelIndex()))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Grid->grab();
}

struct Isql {
    double elapsed = 0;  // isql's own time, seconds
    double process = 0;  // the whole process, seconds
};

Isql RunIsql(const QString &Folder, const QString &Script)
{
    QElapsedTimer clock;
    clock.start();
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), Folder + u'/' + Script,
                                           QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                           Folder + QStringLiteral("/Orgadesk.fdb")});
    isql.waitForFinished(-1);
    if (isql.exitCode() != 0)
        throw Exception(QStringLiteral("isql-fb: ") + QString::fromLocal8Bit(isql.readAllStandardError()));
    Isql result;
    result.process = clock.nsecsElapsed() / 1e9;
    const QRegularExpression elapsed(QStringLiteral("Elapsed time= *([0-9.]+) sec"));
    for (const auto &match : elapsed.globalMatch(QString::fromUtf8(isql.readAllStandardOutput())))
        result.elapsed += match.captured(1).toDouble();
    return result;
}

void WriteScript(const QString &Folder, const QString &Name, const char *Select)
{
    QFile script(Folder + u'/' + Name);
    script.open(QIODevice::WriteOnly);
    script.write(QByteArray("SET NAMES UTF8;\nSET STATS ON;\n") + Select + ";\n");
}

struct Fenster {
    double open = 0;
    double search = 0;
    double scroll = 0;
    int rows = 0;
};

Fenster RunWindow()
{
    Fenster result;
    QElapsedTimer clock;
    clock.start();
    auto list = std::make_unique<Adressen>();
    list->resize(1280, 800);
    list->show();
    // The after-create handling runs the first load.
    while (list->InitRunning)
        QCoreApplication::processEvents();
    ErsterBildschirm(list->gv);
    result.open = clock.nsecsElapsed() / 1e9;

    list->gv->setFocus();
    for (const QString &key : {QStringLiteral("m"), QStringLiteral("ü"), QStringLiteral("l")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(list->gv, &press);
    }
    clock.restart();
    QTimerEvent fire(list->SuchStringTimer->timerId());
    QCoreApplication::sendEvent(list->SuchStringTimer, &fire);
    ErsterBildschirm(list->gv);
    result.search = clock.nsecsElapsed() / 1e9;

    list->SuchText.clear();
    list->LoadData();
    ErsterBildschirm(list->gv);
    clock.restart();
    while (list->gv->model()->canFetchMore(QModelIndex())) {
        list->gv->scrollToBottom();
        QCoreApplication::processEvents();
    }
    list->gv->scrollToBottom();
    list->gv->grab();
    result.scroll = clock.nsecsElapsed() / 1e9;
    result.rows = list->gv->model()->rowCount();
    return result;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: listwindow_bench <folder prepared by grid_bench> [--runs N]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    int runs = 5;
    if (argc == 4 && QByteArray(argv[2]) == "--runs")
        runs = QString::fromLocal8Bit(argv[3]).toInt();
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("/home/.local/share")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WriteScript(folder, QStringLiteral("liste.sql"), kListe);
    WriteScript(folder, QStringLiteral("suche.sql"), kSuche);
    try {
        FbConnectionParams params;
        params.database = folder + QStringLiteral("/Orgadesk.fdb");
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(params);

        std::vector<double> fetch, fetchProcess, search, searchProcess, open, answer, scroll;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            // The embedded engine lets one process at a time have the file.
            connection.detach();
            const Isql liste = RunIsql(folder, QStringLiteral("liste.sql"));
            const Isql suche = RunIsql(folder, QStringLiteral("suche.sql"));
            connection.attach();
            const Fenster window = RunWindow();
            fetch.push_back(liste.elapsed);
            fetchProcess.push_back(liste.process);
            search.push_back(suche.elapsed);
            searchProcess.push_back(suche.process);
            open.push_back(window.open);
            answer.push_back(window.search);
            scroll.push_back(window.scroll);
            rows = window.rows;
            std::printf("run %d: isql list %.3f s (process %.3f s), isql search %.3f s (process %.3f s); "
                        "window open %.3f s, search %.3f s, scroll %.3f s\n",
                        run + 1, liste.elapsed, liste.process, suche.elapsed, suche.process, window.open, window.search,
                        window.scroll);
        }
        std::printf("\n%d rows; medians of %d runs:\n", rows, runs);
        std::printf("  isql list fetch    %.3f s (process %.3f s)\n", Median(fetch), Median(fetchProcess));
        std::printf("  isql search        %.3f s (process %.3f s)\n", Median(search), Median(searchProcess));
        std::printf("  window open        %.3f s  ratio to isql fetch %.2f (target <= 2)\n", Median(open),
                    Median(open) / Median(fetch));
        std::printf("  window search      %.3f s  ratio to isql search %.2f (target <= 2)\n", Median(answer),
                    Median(answer) / Median(search));
        std::printf("  window scroll      %.3f s  ratio to isql fetch %.2f\n", Median(scroll),
                    Median(scroll) / Median(fetch));
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    SingleInstances::releaseAll();
    return 0;
}
