/*
 * Sends a short series of echo requests from within the window's own event loop and shows each
 * outcome as it arrives. ShowModal blocks its caller in a local loop and queues RunPing as work
 * for that loop; RunPing writes to the memo through Add, and closeEvent ends the loop. FRunning
 * keeps the window open during the test, and FLoop tells closeEvent whether a caller is waiting.
 */
#include "ibce_ping.h"

#include "IcmpPing.h"

#include "EventGuard.h"
#include "Repaint.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfmPing::TfmPing(QString Host, QWidget *parent)
    : TJqnForm(parent, Qt::Dialog), FHost(std::move(Host))
{
    setObjectName(QStringLiteral("fmPing"));
    setWindowTitle(QStringLiteral("Server testen"));
    mmPing = new QPlainTextEdit;
    mmPing->setObjectName(QStringLiteral("mmPing"));
    mmPing->setReadOnly(true);
    btOK = new QPushButton(QStringLiteral("OK"));
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmPing, 1);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(btOK, &QPushButton::clicked, this, guarded([this](bool) { close(); }));
}

TfmPing::~TfmPing() = default;

void TfmPing::Add(const QString &Text)
{
    QString text = Text;
    text.replace(u'\r', u'\n');
    mmPing->appendPlainText(text);
    // The series does not return to the event loop between requests, so without this the lines
    // would show only at the end.
    ProcessPaintEvents();
}

void TfmPing::RunPing()
{
    FRunning = true;
    btOK->setEnabled(false);
    ProcessPaintEvents();
    IcmpPing ping(FHost);
    ping.receiveTimeoutMs = ReceiveTimeout;
    ping.onStatus = [this](const QString &text) { Add(text); };
    // The try encloses the whole loop: an exception at the second request also drops the third and
    // fourth, while a mere missing reply lets the series go on.
    try {
        for (int i = 0; i < EchoCount; ++i) {
            const PingReply reply = ping.echo();
            // One is added to give an upper bound: a measured 0 shows as "<= 1 ms", 12 as "<= 13
            // ms".
            if (reply.status == PingReply::Status::EchoReply)
                Add(QStringLiteral("Antwortzeit <= %1 ms").arg(reply.roundTripMs + 1));
            else
                Add(QStringLiteral("Server antwortet nicht"));
        }
    } catch (const EPingNotPermitted &e) {
        // Not the server's fault: say what the system refuses instead of "not found".
        Add(e.message());
    } catch (const Exception &) {
        Add(QStringLiteral("Server nicht gefunden"));
    }
    // Also reached after a caught exception; while the flag is set, closeEvent refuses to close.
    FRunning = false;
    btOK->setEnabled(true);
    btOK->setFocus();
}

void TfmPing::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    FLoop = &loop;
    // The zero timer fires only once the loop runs, when FLoop is already set.
    QTimer::singleShot(0, this, guarded([this] { RunPing(); }));
    loop.exec();
    // The loop is a local variable, so the pointer must not outlive this call.
    FLoop = nullptr;
}

void TfmPing::closeEvent(QCloseEvent *event)
{
    // The test runs inside this window's loop: it must end before the window can.
    if (FRunning) {
        event->ignore();
        return;
    }
    event->accept();
    if (FLoop)
        FLoop->quit();
}
