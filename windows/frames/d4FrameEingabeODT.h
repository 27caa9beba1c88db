#pragma once

#include "JqnFrame.h"

class FbDataSource;

// The lighter property frame: it shows the host form's record (Quelle) on a tab sheet and
// binds its controls in Init. Frames are made by Create<T>, which runs Init once the object
// is whole.
class Td4FrameEingabeODT : public TjqnFrame {
    Q_OBJECT

public:
    // The frame on Sheet (filling it). Use Create<T>.
    Td4FrameEingabeODT(QWidget *Sheet, QWidget *Owner, FbDataSource *Source);

    template <class T>
    static T *Create(QWidget *Sheet, QWidget *Owner, FbDataSource *Source)
    {
        T *frame = new T(Sheet, Owner, Source);
        frame->Einrichten();
        return frame;
    }

    FbDataSource *Quelle;
    qintptr OwnerHandle = 0;

    // Binds the descendant's controls to Quelle; nothing here.
    virtual void Init();
    // Left takes half of the frame's width, Right the rest; both laid out.
    void SplitPanels(QWidget *Left, QWidget *Right);

private:
    void Einrichten();
};
