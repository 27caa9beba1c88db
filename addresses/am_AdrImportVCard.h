#pragma once

#include "dFormF2.h"

class QGroupBox;
class TFilenameEdit;
class TvzkKeyComboBox;

// "Adresse aus VCard Datei importieren": asks for an address group and a vCard file and hands
// both to the address data module, which stores the cards and reports the counts.
class Tam_AdrImportVCard : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_AdrImportVCard(QWidget *parent = nullptr);

    QGroupBox *gb_AdrGrp;
    TvzkKeyComboBox *cb_AdrGrp;  // Tag 99
    QGroupBox *gb_vcf;
    TFilenameEdit *ed_VCF;       // Tag 99

    // Shows the dialog; on OK the cards of the file become addresses of kind Art in the
    // chosen group. True when closed with OK.
    bool Execute(const QString &Art);

protected:
    bool CloseQuery() override;

private:
    void PARBeforeLaden();
};

Tam_AdrImportVCard &am_AdrImportVCard();
