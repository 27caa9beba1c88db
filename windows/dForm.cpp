/*
 * A base for dialogs that are centred over the main window, or on the primary screen when there is
 * none. Stored settings are loaded through OnAfterCreate and saved when the form is asked to
 * close.
 */
#include "dForm.h"

#include "MainForm.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QGuiApplication>
#include <QScreen>

Td_Form::Td_Form(QWidget *parent) : TJqnForm(parent ? parent : mainForm(), Qt::Dialog)
{
    setObjectName(QStringLiteral("d_Form"));
    resize(304, 202);
    SetFormParentFont(this);
    QRect area;
    if (QWidget *main = mainForm(); main && main != this)
        area = main->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    asPAR = new TvzkParameter(this);
    asPAR->setObjectName(QStringLiteral("asPAR"));
    asPAR->TagInclusive = 99;
    asPAR->FormPosSizeSave = true;
    // Loading is left to this handler because controls added by a derived class do not exist yet
    // in this constructor.
    OnAfterCreate = [this](QObject *) { asPAR->Laden(); };
}

bool Td_Form::Run()
{
    show();
    close();
    return true;
}

bool Td_Form::CloseQuery()
{
    asPAR->Speichern();
    return true;
}
