/*
 * Lends a shared print dialog to one caller at a time by holding that caller's callback while the
 * dialog runs.
 */
#include "am_DruckTxt.h"

#include "SingleInstances.h"

Tam_DruckTxt::Tam_DruckTxt(QWidget *parent) : Td_DruckText(parent)
{
    setObjectName(QStringLiteral("am_DruckTxt"));
}

void Tam_DruckTxt::Run(const QString &Caption, TPrintCallback Callback)
{
    PrintCallback = std::move(Callback);
    try {
        Execute(Caption);
    } catch (...) {
        // The instance outlives the call, so a callback left behind could run in a later print
        // with captured references that are gone.
        PrintCallback = nullptr;
        throw;
    }
    PrintCallback = nullptr;
}

void Tam_DruckTxt::DoPrint(ReportWriter &Report)
{
    Td_DruckText::DoPrint(Report);
    if (PrintCallback)
        PrintCallback(Report);
}

Tam_DruckTxt *am_DruckTxt()
{
    return &SingleInstance<Tam_DruckTxt>::get();
}

void am_DruckTxtFree()
{
    SingleInstance<Tam_DruckTxt>::release();
}
