#pragma once

#include "Hook.h"
#include "ReportWriter.h"
#include "dFormF2.h"

#include <QList>

class FbDataSet;
class QGroupBox;
class QPushButton;
class TvzkKeyComboBox;

// "Etikettendrucker festlegen": chooses the roll label printer (kept per user) and prints
// address labels on it, one address per label: five lines AN1, AN2, AN3, STR and PLZORT,
// each in its place even when empty. "[Standarddrucker]" prints on the system's default
// printer. The label size comes from the printer driver's page settings.
class Tam_DruckQL570 : public Td_FormF2 {
    Q_OBJECT

public:
    enum Modus { Testseite = 0, EineAdresse = 1, DataSet = 2 };

    explicit Tam_DruckQL570(QWidget *parent = nullptr);

    QGroupBox *gb_Drucker;
    TvzkKeyComboBox *ED_ETIKETTENDRUCKER;  // Tag 99; key: the printer's name, empty: default
    QPushButton *bb_Drucktest;

    // Shows the dialog (the main window's "Etikettendrucker einrichten").
    void Configure();
    void PrintOne(int AdrId);
    void PrintDataSet(FbDataSet &DataSet);
    // Restores the saved printer choice unless the dialog is open; true when the system has a
    // printer to print the labels on, otherwise says so.
    bool EnsurePrinter();
    // "Drucktest".
    void bb_DrucktestClick();

    // The pages of a run: the test page, one label, or one label per address (a page each).
    ReportDocument Seiten(Modus Art, const QList<int> &AdrIds);
    // Sends the pages to the chosen printer (empty: the default printer); its own routine is
    // the system's print.
    static Hook<void(const ReportDocument &Dokument, const QString &Drucker)> Senden;
    // The names of the printers to choose from; its own routine lists the system's printers.
    static Hook<QStringList()> Druckerliste;

private:
    void FillDrucker();
    void Drucken(Modus Art, const QList<int> &AdrIds);
    void Etikett(ReportWriter &Report, int AdrId);
};

Tam_DruckQL570 &am_DruckQL570();
