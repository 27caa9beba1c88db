#pragma once

#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;

// Where a print job on a printer starts. Unless the output goes to a file, a printer must be
// installed: otherwise an EFileError "Es ist kein Drucker eingerichtet. ..." and nothing is
// sent. Call it before a document is laid out for the printer.
void CheckPrinterInstalled(const QPrinter &Printer);
// CheckPrinterInstalled, then Painter begins on Printer; a job that cannot start raises an
// EFileError ("Der Druckauftrag ... kann nicht gestartet werden. ..."). Qt's warnings of a
// failed start stay off the terminal.
void BeginPrintJob(QPainter &Painter, QPrinter &Printer);

// The names of the printers the system knows (CUPS through Qt), in its order.
QStringList PrinterNames();
// Printer prints on the printer of that name; an empty name leaves the system's default
// printer. A name the system does not know raises an EFileError ("Der Drucker ... ist nicht
// eingerichtet. ...") and nothing is sent.
void SelectPrinter(QPrinter &Printer, const QString &Name);
