#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The page-range question of the preview ("Drucken"): pages "Drucken" and "Status", the
// group "Seiten" with "Von:" and "Bis:".
class TDruckenDlg : public QDialog {
    Q_OBJECT

public:
    explicit TDruckenDlg(QWidget *parent = nullptr);

    QStackedWidget *Box;
    QWidget *pgDrucken;
    QWidget *pgStatus;
    QGroupBox *gbSeiten;
    QLineEdit *VonSeite;
    QLineEdit *BisSeite;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    // The page count that "Bis:" may not exceed.
    int MaxSeite = 1;

    // The range as entered; a text that is no number keeps the value given.
    void ReadRange(int &Von, int &Bis) const;
    // Von at least 1, Bis at most MaxSeite and not below Von.
    bool RangeValid() const;

    // Closes with OK only for a valid range; otherwise a beep and the dialog stays.
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
};

// Asks for the pages to print, Bis being the page count: true without a question when Von
// equals Bis; otherwise the dialog, and on OK Von and Bis read back.
bool AskPageRange(int &Von, int &Bis);
