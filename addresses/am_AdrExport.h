#pragma once

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "dFormF2.h"

#include <functional>

class QGroupBox;
class TFilenameEdit;
class TRadioGroup;

// "Export Adressen nach": writes the addresses a statement selects as an HTML page with an
// index by initial, as a comma-separated file or as a phone vCard file (vCard 3.0 of the
// addresses with a mobile number). The export runs when the dialog closes with OK.
class Tam_AdrExport : public Td_FormF2 {
    Q_OBJECT

public:
    // The formats in the order of gb_Exportart.
    enum Exportart { HTML = 0, CSV = 1, Jolla = 2 };

    explicit Tam_AdrExport(QWidget *parent = nullptr);
    ~Tam_AdrExport() override;

    TRadioGroup *gb_Exportart;  // Tag 99
    QGroupBox *GroupBox1;
    TFilenameEdit *ed_Ziel;     // Tag 99
    FbTransaction trans;  // "tr" is taken by QObject::tr
    FbDataSet dt_Adr;

    // Shows the dialog for the addresses of Statement; true when closed with OK (the file
    // is written by then).
    bool Execute(const QString &Title, const QString &Statement, int Count);
    // Every address in the semicolon format, without dialog.
    void ExportAllCSV(const QString &FileName);
    // Every address as the HTML page, without dialog.
    void ExportAllHTML(const QString &FileName);

    // The writers, on the rows of dt_Adr; each replaces the file.
    void WriteHTML(const QString &FileName);
    void WriteCSV(const QString &FileName);
    void WriteJolla(const QString &FileName);
    // The file name with the extension of the format.
    static QString MitEndung(const QString &FileName, int Art);
    // The mobile number as the phone export writes it (no blanks), empty when it is none of
    // the German mobile prefixes the export takes.
    static QString JollaHandy(const QString &Handy);
    // The address's UID in the phone file: its GUID, or for an address without one an id
    // derived from its ID (the same in every export; nothing is written to the address).
    static QString JollaUID(const QString &GUID, int ID);

    void gb_ExportartClick();
    // Opens dt_Adr on the statement and writes it in format Art; the file is replaced.
    void Exportieren(const QString &Statement, int Art, const QString &FileName);

protected:
    bool CloseQuery() override;

private:
    void PARBeforeLaden();
    void Oeffnen(const QString &Statement);
    void Export(int Art, const QString &FileName);
    // Runs Schreiben on the opened addresses, then closes them and ends the (read-only)
    // transaction, also when Schreiben fails.
    void Abschliessen(const std::function<void()> &Schreiben);

    QString FStatement;
    QString FTitel;
};

Tam_AdrExport &am_AdrExport();
