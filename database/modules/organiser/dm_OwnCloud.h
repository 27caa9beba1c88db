#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

class TdmOwnCloud;

// The subscription's worker: polls the calendar at the user's interval. Only the download and
// the comparison with the last imported copy run on the worker; reading the settings, the
// import, the counter and the notification run on the main thread through blocking calls, so
// no data module, connection or window is touched from the worker. A failed download is shown
// on the main thread and ends the thread; one stopped at the program's end
// (StopNetworkTransfers) ends it silently. It deletes itself once it has ended.
class TOwnCloudThread : public QThread {
public:
    explicit TOwnCloudThread(TdmOwnCloud *Owner);
    ~TOwnCloudThread() override;

    // Asks the thread to end after its current poll; a wait is cut short.
    void RequestStop();
    bool StopRequested() const { return FStop; }
    // The polls done so far.
    int Abfragen() const { return FAbfragen; }
    // One poll; true when it imported.
    bool Abfrage();
    // The notification on the main thread: message $8022 to the main form.
    static void Melden();

protected:
    void run() override;

private:
    struct Einstellungen;
    Einstellungen Lesen();
    // Runs Work on the main thread and waits for it; false when the thread was asked to end.
    template <class F>
    bool AufHauptthread(F Work);

    // A folder of the thread's own, new and so empty (the first poll always imports): another
    // program of the user may poll a calendar of its own at the same time.
    QString FOrdner;
    QString FDatei;   // the fetched file
    QString FKopie;   // the copy of the last imported file
    int FIntervall = 0;
    int FMinuteMs = 60000;
    std::atomic<bool> FStop{false};
    std::atomic<int> FAbfragen{0};
    QMutex FMutex;
    QWaitCondition FWecker;
};

// The online calendar subscription of the current user: one polling thread at a time, started
// by the subscription dialog's OK with an interval above 0.
class TdmOwnCloud : public QObject {
public:
    TdmOwnCloud();
    // Asks every thread it started to end and waits for them.
    ~TdmOwnCloud() override;

    // Starts a thread when none is held and OWNCLOUD_INTERVALL is above 0.
    void Start();
    // Asks the held thread to end and forgets it.
    void Stop();
    // The end notification of a thread; forgets it only when it is the held one.
    void ThreadEnded(TOwnCloudThread *Thread);
    TOwnCloudThread *Thread() const { return FThread; }

    // Milliseconds of one minute of the interval (tests shorten it).
    int MinuteMs = 60000;

private:
    TOwnCloudThread *FThread = nullptr;
    QList<TOwnCloudThread *> FLaufend;
};

TdmOwnCloud &dmOwnCloud();
void dmOwnCloudFree();
