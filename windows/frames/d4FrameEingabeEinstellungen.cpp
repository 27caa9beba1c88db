/*
 * Edits a frame's list of field groups in a grid and reports changes back to that frame. Zeigen
 * binds the caller's table directly, without a copy, and returns while the window stays open. A
 * written field travels from the data source's recordChanged through FeldGeschrieben to a message
 * for the remembered frame. Since one shared window serves whichever frame called Zeigen last, a
 * frame must call FrameEntfernt before its table goes away.
 */
#include "d4FrameEingabeEinstellungen.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "MainForm.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "jqnDbGrid.h"
#include "jqn_MemData.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_sys.h"

#include <QVBoxLayout>

Td4FrameEingabeEinstellungen::Td4FrameEingabeEinstellungen()
    : TJqnForm(mainForm(), Qt::Dialog), ds(new FbDataSource(this))
{
    setObjectName(QStringLiteral("d4FrameEingabeEinstellungen"));
    setWindowTitle(QStringLiteral("Einstellungen bearbeiten"));
    resize(506, 494);
    SetFormParentFont(this);
    ds->setObjectName(QStringLiteral("ds"));
    auto *layout = new QVBoxLayout(this);
    gr = new TjqnDbGrid(this);
    gr->setObjectName(QStringLiteral("gr"));
    layout->addWidget(gr);
    gvGroupbox = gr->AddColumn(QStringLiteral("Groupbox"));
    gvGroupbox->Visible = false;
    gvCaption = gr->AddColumn(QStringLiteral("Caption"));
    gvCaption->Width = 340;
    gvSICHTBAR = gr->AddColumn(QStringLiteral("SICHTBAR"));
    gvSICHTBAR->Title = QStringLiteral("Sichtbar");
    gvSICHTBAR->CheckBox = true;
    gvSICHTBAR->Width = 49;
    gvNOTWENDIG = gr->AddColumn(QStringLiteral("NOTWENDIG"));
    gvNOTWENDIG->Title = QStringLiteral("Notwendig");
    gvNOTWENDIG->CheckBox = true;
    gvNOTWENDIG->Width = 57;
    // Adds editing to the options the grid already has, so that its other options stay as they
    // are.
    gr->SetOptions(gr->Options() | GridOption(dgEditing));
    connect(ds, &FbDataSource::recordChanged, this, [this](int feld) { runGuarded([this, feld] { FeldGeschrieben(feld); }); });
}

Td4FrameEingabeEinstellungen::~Td4FrameEingabeEinstellungen() = default;

bool Td4FrameEingabeEinstellungen::Zeigen(QObject *Frame, TjqnMemTable *DataSet)
{
    FFrame = Frame;
    FFrameHandle = WindowHandle(Frame);
    ds->SetDataSet(DataSet);
    gr->SetDataSource(ds);
    show();
    raise();
    return true;
}

void Td4FrameEingabeEinstellungen::FrameEntfernt(const QObject *Frame)
{
    // The window may meanwhile belong to another frame; a frame that is not the one being edited
    // must not close it.
    if (FFrameHandle != WindowHandle(Frame))
        return;
    close();
    FFrame = nullptr;
    FFrameHandle = 0;
}

void Td4FrameEingabeEinstellungen::FeldGeschrieben(int Feld)
{
    FbRowBuffer *daten = ds->DataSet();
    // A negative index names no field, so there is no column to report.
    if (!daten || Feld < 0)
        return;
    if (daten->fieldName(Feld).compare(QStringLiteral("SICHTBAR"), Qt::CaseInsensitive) == 0)
        gvSICHTBARPropertiesChange();
    else if (daten->fieldName(Feld).compare(QStringLiteral("NOTWENDIG"), Qt::CaseInsensitive) == 0)
        gvNOTWENDIGPropertiesChange();
}

void Td4FrameEingabeEinstellungen::gvSICHTBARPropertiesChange()
{
    // Td4FrameEingabeOT::event receives this, posts the edited row and then applies the
    // visibility.
    PostWindowMessage(FFrame, WM_FIELDGROUPSCHANGED, 0, 0);
}

void Td4FrameEingabeEinstellungen::gvNOTWENDIGPropertiesChange()
{
    PostWindowMessage(FFrame, WM_FIELDGROUPREQUIRED, 0, 0);
}

Td4FrameEingabeEinstellungen &d4FrameEingabeEinstellungen()
{
    return SingleInstance<Td4FrameEingabeEinstellungen>::get();
}
