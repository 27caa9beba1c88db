#pragma once

#include "vz7_EditToolPanel.h"

// The formatting toolbar of a rich-text field (TDBRichEdit): before a formatting command it
// puts the bound record into edit state, keeping the edit's selection, so that the command
// changes the record. Nothing happens for an edit that is not bound, a closed store or a
// record already being edited or inserted.
class TvzkDBEditToolPanel : public TvzkEditToolPanel {
    Q_OBJECT

public:
    explicit TvzkDBEditToolPanel(QWidget *parent = nullptr);

protected:
    void VorAenderung() override;
};
