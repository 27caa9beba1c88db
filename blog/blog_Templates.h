#pragma once

#include "FbDataSet.h"
#include "dcxBrowserY.h"

class FbDataSource;
class FbGridView;

// The default folder of "Import Templates".
QString BlogVorlagenOrdner();

// "Blog-Templates": the stored template sets (code list 61) and, on the page "Dateien zum
// Template", the files of the current set; sets are imported from a folder of subfolders and
// deleted with their files.
class Tam_BlogTemplates : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_BlogTemplates(QWidget *parent = nullptr);
    ~Tam_BlogTemplates() override;

    QWidget *ts_Dateien;
    FbDataSet dt_BlogT;
    FbDataSource *ds_BlogT;
    FbGridView *gr_BlogT;
    QAction *ax_ImportTemplates;

    int AktuelleID();
    void OpenData() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }

    // Imports every subfolder of Folder as one set and says how many files came in.
    void ImportTemplatesFrom(const QString &Folder);
    void ax_ImportTemplatesExecute();
    void ax_DelExecute();
};

Tam_BlogTemplates &am_BlogTemplates();
void FreeAm_BlogTemplates();
