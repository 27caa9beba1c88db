#pragma once

#include "dFormF2.h"

#include <QStringList>

class QPlainTextEdit;

// The text window of runs and checks: a text shown in an editable memo, "OK" (F2) and
// "Abbruch", and "Speichern" that writes the text to a file chosen in a save dialog.
class Td_FormSL : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Td_FormSL(QWidget *parent = nullptr);

    QPlainTextEdit *me;
    QPushButton *bb_Speichern;  // "Speichern"

    // Loads the text file FileName into the memo (Windows-1252 unless a byte-order mark says
    // otherwise), captions the window and shows it modally. True when it ended with "OK";
    // the file itself is never written here.
    bool ShowText(const QString &FileName, const QString &Caption);
    // The memo's lines as edited.
    QStringList Lines() const;

    // "Speichern": the memo to a file chosen in a save dialog ("Speichern unter ", "*.txt").
    void bb_SpeichernClick();
};

// The window, created on first use.
Td_FormSL &d_FormSL();
