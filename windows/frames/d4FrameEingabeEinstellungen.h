#pragma once

#include "JqnForm.h"

#include <QPointer>

class FbDataSource;
class TjqnDbGrid;
class TjqnGridColumn;
class TjqnMemTable;

// The window in which a role's field groups of a property frame are shown or hidden
// ("Sichtbar") and made required ("Notwendig"). It edits the frame's own list and tells the
// frame of every change: WM_FIELDGROUPSCHANGED for "Sichtbar", WM_FIELDGROUPREQUIRED for
// "Notwendig" (the frame then makes a required group visible too).
class Td4FrameEingabeEinstellungen : public TJqnForm {
    Q_OBJECT

public:
    Td4FrameEingabeEinstellungen();
    ~Td4FrameEingabeEinstellungen() override;

    TjqnDbGrid *gr;
    TjqnGridColumn *gvGroupbox;
    TjqnGridColumn *gvCaption;
    TjqnGridColumn *gvSICHTBAR;
    TjqnGridColumn *gvNOTWENDIG;
    FbDataSource *ds;

    // Shows DataSet (the frame's group list) without waiting; the changes go to Frame. True.
    bool Zeigen(QObject *Frame, TjqnMemTable *DataSet);
    // A frame that goes closes the window; its list goes with it and leaves the grid empty.
    void FrameEntfernt(const QObject *Frame);
    // The handle of the frame being edited.
    qintptr FrameHandle() const { return FFrameHandle; }

protected:
    void gvSICHTBARPropertiesChange();
    void gvNOTWENDIGPropertiesChange();

private:
    void FeldGeschrieben(int Feld);

    QPointer<QObject> FFrame;
    qintptr FFrameHandle = 0;
};

// The window, created on first use.
Td4FrameEingabeEinstellungen &d4FrameEingabeEinstellungen();
