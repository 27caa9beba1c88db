#pragma once

#include "dDruckText.h"

#include <functional>

// The printed list whose body its caller prints: Run shows the print dialog, and the report's
// body is whatever the callback given to Run prints (the page header and the standard footer
// are the base's).
class Tam_DruckTxt : public Td_DruckText {
    Q_OBJECT

public:
    explicit Tam_DruckTxt(QWidget *parent = nullptr);

    using TPrintCallback = std::function<void(ReportWriter &Report)>;
    // Prints the body; set only while Run runs.
    TPrintCallback PrintCallback;

    // Shows the print dialog (Execute with Caption) with Callback as PrintCallback; the
    // callback is cleared afterwards, also when an exception passes.
    void Run(const QString &Caption, TPrintCallback Callback);

    // The base's body (empty), then PrintCallback when one is set.
    void DoPrint(ReportWriter &Report) override;
};

// The single instance of the dialog, created on first use (owner: the application).
Tam_DruckTxt *am_DruckTxt();
// Frees it; the next am_DruckTxt() creates it anew.
void am_DruckTxtFree();
