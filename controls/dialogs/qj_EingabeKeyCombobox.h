#pragma once

#include "EingabeListen.h"
#include "dFormF2.h"

#include <QString>

#include <cstdint>

class TvzkKeyComboBox;

// The choice dialog: one key combo box cb under the question, which is the dialog's caption;
// "Auswählen" confirms, "Abbruch" cancels. A single instance (am_EingabeKeyComboBox): cb keeps
// its last list and choice between the questions. Each question shows the dialog modally and
// returns true when it was confirmed. While a headless user interaction is installed (tests,
// runs without display) a question goes to its chooseItem with the entries' texts instead.
class Tam_EingabeKeyComboBox : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_EingabeKeyComboBox(QWidget *parent = nullptr);

    TvzkKeyComboBox *cb;

    // An address group (default caption "Bitte wählen Sie eine Adressgruppe aus"): GruppeId
    // (when not 0) is preselected, a list of one group preselects that group; on OK GruppeId
    // becomes the chosen id (0 for "Nicht zugeordnet."), else it stays.
    bool AskAdressgruppe(const QString &Caption, int &GruppeId);
    // The same with the facilities of TraegerId (default caption "Bitte wählen Sie eine
    // Einrichtung aus").
    bool AskEinrichtung(const QString &Caption, int &KitaId, int TraegerId);
    // For a cb the caller filled: the first entry preselected; Id the chosen key on OK, else 0.
    bool AskAusListe(const QString &Caption, int &Id);
    // For a cb the caller filled: Key preselected and, on OK, the chosen key; else unchanged.
    bool AskKey(const QString &Caption, QString &Key);
    // "Bitte wählen Sie die Art der Suche aus:": 0 contains, 1 starts with.
    bool AskSuchmodus(std::uint8_t &Modus);
    // "Bitte wählen Sie Ihre Region aus:" among the federal states, asked again and again
    // until it is confirmed on a known state (there is no "Abbruch" meanwhile; a headless user
    // is asked again as well, so a test queues a choice); Code becomes the state's number 1 to
    // 16. Always true.
    bool AskBundesland(std::uint8_t &Code);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // Shows the question with caption Caption; true when confirmed.
    bool Ask(const QString &Caption);
};

// The single instance of the choice dialog, created on first use.
Tam_EingabeKeyComboBox *am_EingabeKeyComboBox();
