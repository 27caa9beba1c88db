#pragma once

#include "JqnForm.h"

class TvzkParameter;

// The plain dialog base: a window of 304 x 202 in the parent's font, centred on the main form,
// that keeps its position and size (asPAR, loaded after creation and stored whenever the form
// closes) and the values of its controls tagged 99.
//
// A descendant class declares Q_OBJECT: its class name is the section of its settings.
class Td_Form : public TJqnForm {
    Q_OBJECT

public:
    // Without a parent the form belongs to the main form (when there is one).
    explicit Td_Form(QWidget *parent = nullptr);

    // The action list (empty here; descendants add their actions).
    QObject *ax;
    TvzkParameter *asPAR;

    // Shows the form and closes it again; true.
    virtual bool Run();

protected:
    // Stores the settings; the form may close.
    bool CloseQuery() override;
};
