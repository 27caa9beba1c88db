#pragma once

#include "ReportWriter.h"
#include "dFormF2.h"
#include "vz7_Memo.h"

#include <QStringList>

class QAction;
class QPushButton;
class TVorschauDlg;

// The protocol window in which runs, checks and imports show what they did, and the text
// window of the main program: a read-only memo in a fixed-width font that writers fill line
// by line or as a table, "OK" (F2) and "Abbruch", "Speichern" (the text to a file chosen in a
// save dialog) and "Drucken" (the lines through the preview). One shared instance.
//
// Modal off: the window is shown without blocking while a run writes into it; OK and
// Abbruch close it.
class Td_FormSL : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Td_FormSL(QWidget *parent = nullptr);

    TvzkMemo *me;
    QPushButton *bb_Speichern;  // "Speichern"
    QPushButton *Button2;       // "Drucken"
    QAction *ax_Druck;
    ReportWriter RP;
    TVorschauDlg *Vorschau;

    // Loads the text file FileName into the memo (Windows-1252 unless a byte-order mark says
    // otherwise), captions the window and shows it modally. True when it ended with "OK";
    // the file itself is never written here.
    bool ShowText(const QString &FileName, const QString &Caption);
    // The memo's lines as edited.
    QStringList Lines() const;

    // Modal on, the caption, the memo := List, shown modally; true when closed with OK.
    bool ShowListe(const QStringList &List, const QString &Caption);
    // The caption, the memo cleared, Modal off, shown without blocking.
    void StartProtokoll(const QString &Caption);
    // The caption, Modal off, shown without blocking (the text stays).
    void ShowNichtModal(const QString &Caption);
    // The caption, Modal on, shown modally; true when closed with OK.
    bool ShowProtokoll(const QString &Caption);
    // The caption, shown modally (Modal unchanged).
    void ShowModalCaption(const QString &Caption);
    // Shows the window and closes it again; true.
    virtual bool ShowAndClose();
    void SetModal(bool Value) { FModal = Value; }
    bool Modal() const { return FModal; }

    void Clear();
    int GetLineCount() const;
    // One line appended to the memo's lines (also while its output is off).
    void AddLine(const QString &Text);
    // One line through the memo (nothing while its output is off).
    void AddMemoLine(const QString &Text);
    // Table layout from ";"-separated widths and alignments ("20;80;", "L;L;").
    void SetSpalten(const QString &Breiten, const QString &Ausrichtungen);
    void AddTabellenZeile(const QString &Zellen);
    void AddZeileInt(const QString &Text, int Wert);
    void AddZeileText(const QString &Text1, const QString &Text2);
    void AddZeileDatum(const QString &Text, double Datum);
    // Every CR LF, then every CR of Text ends a paragraph; each is wrapped to the table width.
    void AddAbsatz(const QString &Text);
    void AddLinie();
    void AddDoppelLinie();
    void AddStern();
    void AddSternZeile();
    TvzkMemo *GetMemo() const { return me; }

    // "Speichern": the memo to a file chosen in a save dialog ("Speichern unter ", "*.txt").
    void bb_SpeichernClick();
    // "Drucken": the memo's lines, one text line each, through the preview.
    void ax_DruckExecute();

private:
    void ShowWithoutBlocking(const QString &Caption);
    bool FModal = false;
    QString FReportFile;
};

// The window, created on first use.
Td_FormSL &d_FormSL();
