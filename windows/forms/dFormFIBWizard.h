#pragma once

#include "FormTransaction.h"
#include "JqnForm.h"

class TjqnWizard;
class TvzkParameter;
class TvzkTacho;

// The base of step-by-step dialogs: a wizard control filling the form, a transaction of the
// form's own with a data set and a query on it (TFormTransaction), and a progress window. The
// form settings keep no position; an oversized form is shrunk to the work area and centred
// when it is first shown. Descendants add their pages to wz.
class Td_FormFIBWizard : public TJqnForm, public TFormTransaction {
    Q_OBJECT

public:
    explicit Td_FormFIBWizard(QWidget *parent = nullptr);
    // Stores the form settings; a failure is only logged.
    ~Td_FormFIBWizard() override;

    TjqnWizard *wz;
    QObject *ax;  // the (empty) action list
    TvzkParameter *PAR;
    TvzkTacho *tacho;

    void setVisible(bool visible) override;

protected:
    // Once, before the form is first shown: parent font, settings loaded, fitted to the work
    // area.
    virtual void JqnFormCreate();
    virtual void JqnFormDestroy();

private:
    bool FCreated = false;
};
