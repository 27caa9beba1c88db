/*
 * Chooses a printer and starts print jobs, turning each failure into an EFileError with a message
 * for the user. BeginPrintJob() runs the printer check itself before it starts the painter, so
 * callers need not do so first.
 */
#include "PrintJob.h"

#include "Exceptions.h"
#include "PainterStart.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

void CheckPrinterInstalled(const QPrinter &Printer)
{
    // Output to a file is no printer's business. Without a printer Qt turns the output to PDF
    // with no file, which cannot start either.
    if (!Printer.outputFileName().isEmpty())
        return;
    if (Printer.outputFormat() != QPrinter::NativeFormat || QPrinterInfo::availablePrinterNames().isEmpty()
        || !Printer.isValid())
        throw EFileError(QStringLiteral("Es ist kein Drucker eingerichtet. Bitte richten Sie einen Drucker ein; "
                                        "es wurde nichts gedruckt."));
}

void BeginPrintJob(QPainter &Painter, QPrinter &Printer)
{
    // The check comes first so that a missing printer gets its own message instead of the general
    // one below.
    CheckPrinterInstalled(Printer);
    // The message names the printer for native output and the file otherwise.
    if (!BeginPainterQuietly(Painter, &Printer))
        throw EFileError(QStringLiteral("Der Druckauftrag für \"%1\" kann nicht gestartet werden; es wurde nichts gedruckt.")
                             .arg(Printer.outputFormat() == QPrinter::NativeFormat ? Printer.printerName()
                                                                                   : Printer.outputFileName()));
}

QStringList PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

void SelectPrinter(QPrinter &Printer, const QString &Name)
{
    // A blank name means no choice and leaves the printer as it was set.
    if (Name.trimmed().isEmpty())
        return;
    // An unknown name is refused before the printer object is touched, so it keeps its former
    // printer.
    if (!QPrinterInfo::availablePrinterNames().contains(Name.trimmed()))
        throw EFileError(QStringLiteral("Der Drucker \"%1\" ist nicht eingerichtet; es wurde nichts gedruckt.")
                             .arg(Name.trimmed()));
    Printer.setPrinterName(Name.trimmed());
}
