/*
 * Runs the work of a modal window from inside its own event loop. Showing the window queues Start,
 * which calls RunActions with closing blocked and then requests the close. A failure waits in
 * FFailure until exec has returned and Execute can raise it.
 */
#include "WaitForm.h"

#include "MainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>

TWaitForm::TWaitForm(int CloseInterval, QWidget *parent) : QDialog(parent ? parent : mainForm())
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QCoreApplication::applicationName());
    FCloseTimer = new QTimer(this);
    FCloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    FCloseTimer->setInterval(CloseInterval);
    connect(FCloseTimer, &QTimer::timeout, this, &QWidget::close, Qt::QueuedConnection);
}

void TWaitForm::Execute()
{
    exec();
    if (FFailure)
        std::rethrow_exception(std::exchange(FFailure, nullptr));
}

void TWaitForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (FStarted)
        return;
    FStarted = true;
    // The zero timer lets showEvent return first, so the work starts from the event loop.
    QTimer::singleShot(0, this, [this] { Start(); });
}

void TWaitForm::Start()
{
    QCoreApplication::processEvents();
    FMayClose = false;
    try {
        RunActions();
    } catch (...) {
        FFailure = std::current_exception();
    }
    FMayClose = true;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    FCloseTimer->start();
}

void TWaitForm::closeEvent(QCloseEvent *e)
{
    if (!FMayClose) {
        e->ignore();
        return;
    }
    FCloseTimer->stop();
    QDialog::closeEvent(e);
}

void TWaitForm::reject()
{
    // Escape calls reject directly, so the check in closeEvent alone would not hold it back.
    if (FMayClose)
        QDialog::reject();
}
