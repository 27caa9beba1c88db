#pragma once

// Takes the place of the preview window and the printer for a test's scope: every report
// shown or printed through TVorschauDlg is kept with whether it was a preview.
//
//   PrintCapture printed;
//   dmFastReport().PrintGridView(&view, "Liste", 0);
//   ASSERT_EQ(printed.runs.size(), 1);
//   EXPECT_EQ(printed.runs[0].document.Pages[0].Texts()[0], "Liste");

#include "ReportWriter.h"
#include "jqn_RPVorschau.h"

#include <QList>
#include <QString>

struct PrintCapture {
    struct Run {
        ReportDocument document;
        bool preview = false;
        QString caption;
    };

    PrintCapture()
    {
        TVorschauDlg::Output = [this](TVorschauDlg &dialog, const ReportDocument &document, bool preview) {
            runs.append({document, preview, dialog.Caption});
            return true;
        };
    }
    ~PrintCapture() { TVorschauDlg::Output = nullptr; }
    PrintCapture(const PrintCapture &) = delete;
    PrintCapture &operator=(const PrintCapture &) = delete;

    QList<Run> runs;
};
