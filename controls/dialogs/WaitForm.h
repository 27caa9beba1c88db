#pragma once

#include <QDialog>

#include <exception>
#include <functional>

class QTimer;

// What the two wait windows share: shown modally, they run their work once when they are first
// shown, refuse to close while it runs, and afterwards ask to close (at once and then on every
// tick of a close timer) until they are closed. A failure of the work is kept and raised again
// by Execute once the window has closed, so the caller does not go on as if it had succeeded.
class TWaitForm : public QDialog {
    Q_OBJECT
public:
    // CloseInterval: the close timer's interval in milliseconds.
    TWaitForm(int CloseInterval, QWidget *parent);

    // Shows the window modally, runs the work inside it, and raises the work's failure after
    // the window has closed.
    void Execute();

    // Whether a close request is accepted now.
    bool MayClose() const { return FMayClose; }
    QTimer *CloseTimer() const { return FCloseTimer; }

protected:
    // The work of the window.
    virtual void RunActions() = 0;

    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void Start();

    bool FMayClose = true;
    bool FStarted = false;
    QTimer *FCloseTimer = nullptr;
    std::exception_ptr FFailure;
};
