/*
 * Polls a calendar URL on a worker thread and hands a changed download to the appointment import.
 * Each round rereads the settings, downloads, compares, imports and then sleeps until the interval
 * is over or a stop is asked for. The stop flag, mutex and wait condition link the two threads.
 * FThread is the poller in use, while FLaufend also keeps those told to stop until they have
 * finished.
 */
#include "dm_OwnCloud.h"

#include "Exceptions.h"
#include "HttpsDownload.h"
#include "MainForm.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "dm_IndyHttps.h"
#include "dm_PAR.h"
#include "dm_Termin.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

constexpr int clNone = 0x1FFFFFFF;

}  // namespace

struct TOwnCloudThread::Einstellungen {
    QString URL;
    QString User;
    QString Passwort;
    QString CaFile;
    int Farbe = clNone;
    int Intervall = 60;
};

// The file paths are built from FOrdner, which must therefore stay declared before them.
TOwnCloudThread::TOwnCloudThread(TdmOwnCloud *Owner)
    : FOrdner(NewTempSubDir()),
      FDatei(FOrdner + QStringLiteral("ImportOwnCloud.ics")),
      FKopie(FOrdner + QStringLiteral("ImportOwnCloud.bak")),
      FMinuteMs(Owner->MinuteMs)
{
}

TOwnCloudThread::~TOwnCloudThread()
{
    RequestStop();
    wait();
    QDir(FOrdner).removeRecursively();
}

void TOwnCloudThread::RequestStop()
{
    // Setting the flag under the mutex keeps the wake-up from falling between the worker's check
    // of FStop and its wait, which would then last the full interval.
    QMutexLocker lock(&FMutex);
    FStop = true;
    FWecker.wakeAll();
}

template <class F>
bool TOwnCloudThread::AufHauptthread(F Work)
{
    if (FStop)
        return false;
    bool lief = false;
    // The thread object lives in the thread that created it, not in run(), so the call is queued
    // there; made from that same thread it would deadlock.
    QMetaObject::invokeMethod(
        this,
        [&] {
            // A stop can arrive while the call is queued; lief then stays false.
            if (FStop)
                return;
            Work();
            lief = true;
        },
        Qt::BlockingQueuedConnection);
    return lief;
}

TOwnCloudThread::Einstellungen TOwnCloudThread::Lesen()
{
    Einstellungen e;
    AufHauptthread([&] {
        TdmPAR &par = dmPAR();
        par.GetAdrString(QStringLiteral("OWNCLOUD_URL"), QString(), e.URL);
        par.GetAdrString(QStringLiteral("OWNCLOUD_USERNAME"), QString(), e.User);
        par.GetAdrStringUnscrambled(QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT"), QString(), e.Passwort);
        e.Farbe = par.GetAdrInteger(QStringLiteral("OWNCLOUD_FARBE"), clNone);
        e.Intervall = par.GetAdrInteger(QStringLiteral("OWNCLOUD_INTERVALL"), 60);
        e.CaFile = dmIndyHttps().CaFile;
    });
    return e;
}

bool TOwnCloudThread::Abfrage()
{
    const Einstellungen e = Lesen();
    FIntervall = e.Intervall;
    if (FStop || e.Intervall <= 0)
        return false;
    TdmIndyHttps download;
    download.CaFile = e.CaFile;
    download.GetFile(e.URL, e.User, false, FDatei, e.Passwort);
    // A refused import leaves FKopie as it was, so the next poll offers the same file again.
    if (QFile::exists(FKopie) && SameTextFileContent(FDatei, FKopie))
        return false;
    bool importiert = false;
    AufHauptthread([&] {
        // A refused producer is no import: no counter, no copy, no message.
        if (dmTermin().ImportICS(FDatei, false, e.Farbe) < 0)
            return;
        dmPAR().IncAdrCounter(QStringLiteral("OWNCLOUD_COUNTER"));
        QFile::remove(FKopie);
        CopyFileKeepDate(FDatei, FKopie);
        importiert = true;
    });
    return importiert;
}

void TOwnCloudThread::Melden()
{
    if (QWidget *main = mainForm())
        SendWindowMessage(main, WM_CALENDARIMPORTED, 0, 0);
}

void TOwnCloudThread::run()
{
    while (!FStop) {
        try {
            const bool importiert = Abfrage();
            ++FAbfragen;
            if (importiert)
                AufHauptthread([] { Melden(); });
        } catch (const EAbort &) {
            // The program ends (StopNetworkTransfers): nothing to tell.
            return;
        } catch (const std::exception &E) {
            const QString text = QString::fromUtf8(E.what());
            AufHauptthread([&] { ShowErrorBox(text); });
            return;
        }
        // With 60000 ms per minute, an interval of 5 waits 300000 ms; with 0 the thread stays
        // alive and rereads the settings after 60000 / 4 = 15000 ms.
        const int wartezeit = FIntervall <= 0 ? FMinuteMs / 4 : FIntervall * FMinuteMs;
        QMutexLocker lock(&FMutex);
        if (!FStop)
            FWecker.wait(&FMutex, wartezeit);
    }
}

TdmOwnCloud::TdmOwnCloud() = default;

TdmOwnCloud::~TdmOwnCloud()
{
    for (TOwnCloudThread *thread : FLaufend)
        thread->RequestStop();
    // A thread may wait for a call on the main thread: deliver those until it has ended.
    for (TOwnCloudThread *thread : FLaufend) {
        // Only events for this thread are delivered, so the finished handler, queued for the
        // module object, cannot alter FLaufend during the loop.
        while (!thread->wait(10))
            QCoreApplication::sendPostedEvents(thread);
        delete thread;
    }
}

void TdmOwnCloud::Start()
{
    if (FThread || dmPAR().GetAdrInteger(QStringLiteral("OWNCLOUD_INTERVALL"), 0) <= 0)
        return;
    auto *thread = new TOwnCloudThread(this);
    FThread = thread;
    FLaufend.append(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        ThreadEnded(thread);
        FLaufend.removeOne(thread);
        thread->deleteLater();
    });
    thread->start();
}

void TdmOwnCloud::Stop()
{
    if (!FThread)
        return;
    // There is no wait here: the thread stays in FLaufend until it finishes, and Start may already
    // create another.
    FThread->RequestStop();
    FThread = nullptr;
}

void TdmOwnCloud::ThreadEnded(TOwnCloudThread *Thread)
{
    // After Stop and Start, an older thread may finish while FThread holds its successor.
    if (FThread == Thread)
        FThread = nullptr;
}

TdmOwnCloud &dmOwnCloud()
{
    return SingleInstance<TdmOwnCloud>::get();
}

void dmOwnCloudFree()
{
    SingleInstance<TdmOwnCloud>::release();
}
