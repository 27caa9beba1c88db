#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QScrollArea;
class QWidget;

// The values a template asks for before it prints: one labelled edit per ".INPUT_" line
// ("name=default"), shown by the template engine's project pre-scan.
class Tam_TXTVorlage_Input : public QDialog {
public:
    explicit Tam_TXTVorlage_Input(QWidget *Parent = nullptr);

    // Builds the fields of the entries with a name, shows the dialog and writes every entry
    // back as name=typed text; true for "Speichern". False without a list.
    bool Eingabe(QStringList *Liste);

    QWidget *Panel = nullptr;
    QPushButton *bb_OK = nullptr;
    QPushButton *bb_Cancel = nullptr;
    QScrollArea *sc = nullptr;
};

// The single instance, created on first use; released (and so emptied) after each use.
Tam_TXTVorlage_Input &am_TXTVorlage_Input();
void ReleaseTam_TXTVorlage_Input();
