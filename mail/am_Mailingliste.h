#pragma once

#include "FbDataSet.h"
#include "Hook.h"
#include "dcxBrowserY.h"

#include <QStringList>

#include <functional>

class FbDataSource;
class QLabel;
class QPushButton;
class QToolButton;
class Tam_rvMailinglisteKarte;
class TvzkDatumButton;
class TvzkKeyComboBox;
class TvzkMemo;

// The mailing lists ("Mailingliste"): one mail (subject, text, up to three attachments, a
// sender) to every address of an address group that has an e-mail address, sent one by one
// through the sending service with a pause after every ten. Each mail sent is recorded per
// recipient (QJ_MAILX), so that sending again after an interruption reaches only those who
// have not received it; the mailing is marked sent when a walk ends without failure. The
// serial mails of print runs are listed under their kind through the group filter.
class Tam_Mailingliste : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_Mailingliste(QWidget *parent = nullptr);
    ~Tam_Mailingliste() override;

    TvzkDatumButton *bb_Filter_Datum;          // Tag 99; the period of ERSTELLT_AM, a year at first
    TvzkKeyComboBox *cb_Filter_Adressgruppen;  // Tag 99
    QWidget *pc_Mail, *pc_Adr, *pc_Status;
    Tam_rvMailinglisteKarte *Karte;  // the selected mailing, on the page "Email"
    QLabel *la_Anz, *la_Anz2;
    QPushButton *bb_Senden, *bb_Senden2;
    FbDataSet dt_Adr;  // the recipients of the selected mailing
    FbDataSource *ds_Adr;
    FbGridView *bp_Adr;
    QWidget *pa_MailX;
    TvzkMemo *meInhalt;
    QToolButton *bb_Anhang1;
    TvzkMemo *me_Status;
    QAction *ax_MLSenden, *ax_EinzelEmail, *ax_SendeProtokoll, *ax_Vorschau, *ax_Anhang1;
    // The address actions: the toolbar's "Adressen zur Adressgruppe zuweisen" and "neue
    // Adressgruppe anlegen", the list's "Absenderadresse bearbeiten" and "neue
    // Absenderadresse", the recipients' "Empfängeradresse bearbeiten".
    QAction *ax_AdressenZuweisen, *ax_NeueAdressgruppe, *ax_AbsenderBearbeiten, *ax_AbsenderNeu,
        *ax_EmpfaengerBearbeiten;

    // The address dialogs, whose windows lie above the mail windows; installed by the program.
    // The address input of the address AdrID, or of a new address of kind Art for 0: the id
    // when saved, else 0.
    static inline Hook<int(int AdrID, const QString &Art)> AdressEingabe{
        "Tam_Mailingliste::AdressEingabe", "am_Mailingliste", "Die Adresseingabe ist nicht eingerichtet."};
    // The assignment of addresses to the group GroupID, or to a group the user picks for 0:
    // true when saved.
    static inline Hook<bool(int GroupID)> GruppeZuweisen{
        "Tam_Mailingliste::GruppeZuweisen", "am_Mailingliste",
        "Die Zuweisung von Adressen zu einer Adressgruppe ist nicht eingerichtet."};

    // --- Operations ------------------------------------------------------------------------
    // The selected mailing's body (two empty lines first with salutation, the text, the
    // sender's signature) and its non-blank attachments.
    void BuildMailBody(QStringList &Body, QStringList &Anhaenge);
    // With salutation: the first line becomes the recipient's salutation, ending in ",".
    void SetSalutation(QStringList &Body, const QString &Anrede);
    // False, with the message in the status, when Path does not exist; adds its size.
    bool CheckAttachment(const QString &Path, qint64 &Groesse);
    void FillFilterCombo(TvzkKeyComboBox *Box);
    // The checks before sending, every failure a paragraph in the status; true when all
    // passed. Alle: every recipient's address, else the current one's.
    bool CheckSenden(bool Alle);
    // "Senden": the selected mailing to every recipient without a sent record.
    void ax_MLSendenExecute();
    // "Eine Einzelne E-Mail verschicken": the mailing to the current recipient.
    void ax_EinzelEmailExecute();
    void ax_SendeProtokollExecute();
    void ax_VorschauExecute();
    // The filter's group, or a group picked in the dialog while the filter shows no single
    // group; then the list reloads.
    void ax_AdressenZuweisenExecute();
    // A new entry of the address groups; when saved, its members, the filter on it and a new
    // mailing.
    void ax_NeueAdressgruppeExecute();
    // The sender of the selected mailing; when saved, the settings cache and the list reload.
    void ax_AbsenderBearbeitenExecute();
    void ax_AbsenderNeuExecute();
    // The current recipient; when saved, the recipients reload on it.
    void ax_EmpfaengerBearbeitenExecute();

    // One second of the pause after every ten mails, the window answering meanwhile; tests put
    // a recorder here.
    static Hook<void()> WarteSekunde;

    int AktuelleID();
    void OpenData() override;
    void InitBrowser() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }

    // One recipient row.
    struct Empfaenger {
        int id = 0;
        QString kurz, email, anrede;
    };
    // Every recipient row (Alle) or the current one, read before a walk: the walk may let
    // the window process events, and the grid then moves the data set's cursor.
    QList<Empfaenger> EmpfaengerListe(bool Alle);

private:
    // The recipients of the selected mailing; the labels and "Senden" follow.
    void OpenEmpfaenger();
    void ShowRecipientRow();
    // The card shows the selected mailing while the page "Email" is active.
    void ShowCard();
    // Sender address, name and signature of the selected mailing.
    void Absender(QString &Email, QString &Name, QString &Signatur);
    // One mail to An, Body given An's salutation; true when sent (the caller records it).
    bool SendeAn(const Empfaenger &An, const QString &Betreff, QStringList &Body, const QStringList &Anhaenge,
                 const QString &AbsName, const QString &AbsEmail);
    void Status(const QString &Text);
    void NachDialog(int Id);
    // "Alle Adressgruppen" and every address group.
    void FillAlleGruppen(TvzkKeyComboBox *Box);
    bool FKeinFehler = true;
};

Tam_Mailingliste &am_Mailingliste();
void FreeAm_Mailingliste();
