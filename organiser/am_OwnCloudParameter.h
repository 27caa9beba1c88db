#pragma once

#include "dParAdrGlobal.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TcxColorComboBox;
class TvzkKeyComboBox;

// The current user's online calendar subscription: user name, password (stored scrambled),
// the calendar's address, the polling interval and the colour of its appointments. OK stores
// them and restarts the subscription; "Download Termine " fetches and imports the calendar
// once (without a URL it says so and fetches nothing); "Demodaten" fills the connection
// fields from the developer's sample file.
class Tam_OwnCloudParameter : public Td_ParAdrGlobal {
    Q_OBJECT
public:
    explicit Tam_OwnCloudParameter(QWidget *parent = nullptr);

    QWidget *ts_OwnCloud;
    QGroupBox *gb_Username;
    QLineEdit *ED_OWNCLOUD_USERNAME;
    QGroupBox *gb_Passwort;
    QLineEdit *XX_OWNCLOUD_PW_VERSCHLUESSELT;
    QGroupBox *gb_URL;
    QLineEdit *ED_OWNCLOUD_URL;
    QGroupBox *gb_Intervall;
    TvzkKeyComboBox *ED_OWNCLOUD_INTERVALL;
    QGroupBox *gb_Farbe;
    TcxColorComboBox *ED_OWNCLOUD_FARBE;
    QAction *ax_Download;
    QAction *ax_Demodaten;
    QPushButton *bb_Download;
    QPushButton *bb_Demodaten;

    // The dialog for the current user; on OK the subscription is stopped and started again
    // (it runs when the interval is above 0). True on OK.
    bool Execute();
    void ax_DownloadExecute();
    void ax_DemodatenExecute();

    // The developer's sample settings read by "Demodaten" (section OWNCLOUD).
    static QString DemodatenDatei();

    // The base's, then the interval box filled with its four choices.
    void DoBeforeLoad() override;
    // The base's, then "Demodaten" sized to its text at the left of the button bar.
    void ResizeButtons() override;
};

Tam_OwnCloudParameter *am_OwnCloudParameter();
