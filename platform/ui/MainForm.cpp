/*
 * Keeps the registered window in a QPointer, which turns null when the window is destroyed, so
 * that mainForm() then falls back to searching.
 */
#include "MainForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

namespace {

QPointer<QWidget> &registered()
{
    static QPointer<QWidget> form;
    return form;
}

}  // namespace

QWidget *mainForm()
{
    if (QWidget *form = registered())
        return form;
    // Without a widget application there are no top-level windows to search.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

void setMainForm(QWidget *form)
{
    registered() = form;
}
