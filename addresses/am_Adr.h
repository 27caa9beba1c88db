#pragma once

#include "dcxBrowserY.h"

#include <QHash>
#include <QString>

class FbDataSource;
class QAction;
class QToolButton;
class Tam_rvAdressKarte;
class Tam_rvMinimal;
class Tam_frRTFDBEditor;
class TMLGroupBar;

// The address book window ("Adressen"): the addresses of QJ_ADR narrowed by an address-group
// bar on the left and the typed search (always "contains"), with the address card, the
// remark and a "Top 10" of phone numbers on the right. From it the user creates, edits,
// copies and deletes addresses, exports and imports them and assigns them to groups.
class Tam_Adr : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_Adr(QWidget *parent = nullptr);
    ~Tam_Adr() override;

    // The list's statement: the search condition (contains, upper case, any quotes searched
    // for as they are), then without a group the kinds "M", "0" and "B" left out, with a
    // group its members of every kind, with OhneGruppeKey the addresses without a group. The
    // search text is the parameter :SUCHTEXT, registered in Werte.
    static QString AdrSelect(const QString &SuchText, int AdrGruppe, int OhneGruppeKey, TSqlWerte &Werte);

    QWidget *pc_AdressKarte, *pc_Bem, *pc_Top10;
    Tam_frRTFDBEditor *re_Bem;
    QToolButton *Button1;
    TMLGroupBar *ml = nullptr;
    FbDataSet dt_2;
    FbDataSet dt_Top10;
    FbDataSource *ds_Top10;

    QAction *ax_VCardExport, *ax_Export, *ax_Top10, *ax_HTMLExport, *ax_SX1Textexport, *ax_Eingabemodus,
        *ax_EineTextExport, *ax_AdressenZurAdressgruppeZuweisen, *ax_Suche, *ax_SucheTelefon, *ax_DruckEtiketten,
        *ax_ImportVCF, *ax_DruckEinEtikettQL570, *ax_DruckDatasetEtikettQL570;

    int AdrGruppe = 0;
    // The group bar's key of "Adressen ohne Adressgruppe": no code-list id is negative, so a
    // group made later never takes it over (nor the choice saved with it).
    static constexpr int OhneGruppeKey = -1;
    int EingabeModus = 0;
    Tam_rvAdressKarte *Karte;
    Tam_rvMinimal *Top10Karte;

    void SetAdrGruppe(int GroupID);
    void InitGroupBar();
    // The group bar's item captions in order, whole also where the bar shows them shortened
    // (for the tests and the column label).
    QStringList GruppenTexte() const;

    void ax_NeuExecute();
    void ax_EditExecute();
    void ax_KopieExecute();
    void ax_DelExecute();
    void ax_Top10Execute();
    void ax_SucheExecute();
    // Each dropped ".vcf" file opens the input as a new address of kind "S".
    void DateienFallenGelassen(const QStringList &Dateien);

    void InitBrowser() override;
    void OpenData() override;
    void DoAfterScrollDelayed() override;

protected:
    // Only KURZ (captioned with the chosen group) and TEL1 ("Telefon") are shown.
    void dtAfterOpen() override;
    void PARBeforeLaden() override;
    void PARLaden() override;
    void PARSpeichern() override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    // The group bar: its captions shortened to its width, the whole caption as tool tip.
    bool eventFilter(QObject *Watched, QEvent *e) override;

private:
    // The group bar as wide as its captions need in its font (a scroll bar's width left for
    // many groups), at most a third of the window; the splitter does not squeeze it below
    // that nor widen it beyond.
    int GruppenleisteBreite();
    // Each entry shows its whole caption where it fits the bar, else the caption shortened
    // with "…".
    void GruppenKuerzen();
    // The whole caption of an entry, by its key.
    QHash<QString, QString> FGruppenNamen;
    int AktuelleID();
    QString GruppenText() const;
    void NachDialog(int Id);
    void RenderTop10();
    void DateiExport(int Art);
};

Tam_Adr &am_Adr();
// Frees the window; the next am_Adr() creates it anew.
void FreeAm_Adr();
