#pragma once

#include "JqnForm.h"

#include <QString>

class QEventLoop;
class QPlainTextEdit;
class QPushButton;

// The ping window "Server testen": up to four ICMP echo requests to one host, one after the
// other, each outcome a line in the memo ("Antwortzeit <= n ms", "Server antwortet nicht");
// a host that cannot be pinged ends the series with "Server nicht gefunden", and a system
// that forbids ping sockets with its own explanation. OK closes the window once the test
// has ended.
class TfmPing : public TJqnForm {
    Q_OBJECT
public:
    static constexpr int EchoCount = 4;
    static constexpr int ReceiveTimeout = 1000;  // ms

    explicit TfmPing(QString Host, QWidget *parent = nullptr);
    ~TfmPing() override;

    // Runs the test (pending events are let through first); then OK is enabled.
    void RunPing();
    // Shows the window modally, runs the test once the window's loop runs, and returns when
    // the window was closed.
    void ShowModal();

    QPlainTextEdit *mmPing;
    QPushButton *btOK;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Add(const QString &Text);

    QString FHost;
    bool FRunning = false;
    QEventLoop *FLoop = nullptr;
};
