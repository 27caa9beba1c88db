#pragma once

#include "AdressRahmen.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Tam_frAdressGruppenEingabe;
class TjqncxDBDateEdit;
class TSchreibAktion;
struct TvzkVCardRecord;

// The fields, checks and saving of one address (QJ_ADR) as a tabbed property frame in its
// host's transaction: "Adresse", "Weiteres", "Bankverbindung" (right 302), "Freie Felder",
// "Bemerkung", "Adressgruppen" and "Email Signatur" (kinds "0", "B", "M"). The address
// input and the user dialog host it.
class Tfr_AdressenEigenschaften : public TAdressRahmen {
    Q_OBJECT

public:
    Tfr_AdressenEigenschaften(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction);
    ~Tfr_AdressenEigenschaften() override;

    // The columns the frame reads and writes: every address column but SACHKONTO and
    // KASSENLAUF (and the second account number, which no input shows).
    static const QStringList &Spalten();

    QGroupBox *gbx_Kurz;
    QToolButton *bb_KURZ;
    QWidget *pc_Adresse, *pc_Weiteres, *pc_Bank, *pc_FF, *pc_Bem, *pc_AdrGrp, *pc_SIGNATUR;
    QFrame *pa_IBAN;
    QPushButton *bb_Bez_FF;
    QAction *ax_Bez_FF;     // "Bezeichnung der freien Felder festlegen"
    QAction *ax_BVAktenZ;   // "Personenkontonummer erzeugen"
    QGroupBox *gb_ZAHLART, *gb_IBAN, *gb_BIC, *gb_MANDATSREFERENZ, *gb_KONTOINHABER, *gb_ERLASSZAHLER, *gb_FAMST,
        *gb_SIGNUM, *gb_BVAKTENZ, *gb_EMAIL;
    QGroupBox *gb_FF[10];

    QString AdrArt;
    int AutoAktenz = 0;
    Tam_frAdressGruppenEingabe *Gruppen = nullptr;

    void LoadAdresse(int AdrID) override;
    // A new address from the card (kind Art; none for an empty Art) shown for input and not
    // yet stored; its id.
    int NeuAusVCard(const TvzkVCardRecord &Record, const QString &Art);
    // A new address of kind Art shown for input and not yet stored (the host's save inserts
    // it): a new id, the short name "<Art> - <id>", the address defaults and gender "W". Its id.
    int NeueAdresse(const QString &Art) override;
    // A copy of AdrID without GUID, BVAKTENZ and MANDATSREFERENZ shown for input and not yet
    // stored; its id, 0 when AdrID does not exist.
    int KopiereAdresse(int AdrID) override;
    // Asks for a vCard file ("Eine VCard öffnen") and copies it into the row being edited.
    void VCardUebernehmen();
    QWidget *AddBearbeiterTab() override;
    int GetAdrVInt(int ArtID) override;
    void SetAdrVInt(int ArtID, int Value);
    void SetFFCaptions();

    // The size of a dialog hosting the frame in Dialog's font: as many characters and lines as
    // it shows in the standard font.
    static QSize DialogGroesse(const QWidget &Dialog);
    // After the font size was applied: Dialog grows to DialogGroesse as far as the screen allows.
    static void DialogAnSchriftAnpassen(QWidget &Dialog);

    int GetModulId() override { return 90007; }
    // The address service's checks, then the required field groups; the first failure shows
    // its message and focuses its control.
    bool Pruefen() override;
    // The frame's part of the host's save: the row and its changed groups through the
    // address service, in the host's write action.
    void Speichern(TSchreibAktion &Aktion) override;

    // A field's control, by column name (for the checks' focus and the tests).
    QWidget *Control(const QString &Field) const;

private:
    QGroupBox *Gruppe(QWidget *Page, const QString &Field, const QString &Caption);
    QLineEdit *Edit(QWidget *Page, const QString &Field, const QString &Caption);
    TvzkDBKeyComboBox *Combo(QWidget *Page, const QString &Field, const QString &Caption);
    QCheckBox *Check(QWidget *Page, const QString &Field, const QString &Caption);
    QWidget *Seite(const char *Name, const QString &Caption, QWidget **Left, QWidget **Right);
    void BaueAdresse();
    void BaueWeiteres();
    void BaueBank();
    void BaueWeitereSeiten();
    void FrameAfterCreate();
    // Fits the pages, boxes and lists to the row in dt.
    void Anzeigen();
    void FuelleCombos();
    void bb_KURZClick();
    void ax_BVAktenZExecute();
    void ax_Bez_FFExecute();
    QString Text(const QString &Field);

    QHash<QString, QWidget *> FControls;
};
