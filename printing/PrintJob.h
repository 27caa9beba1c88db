#pragma once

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
