#pragma once

#include "FbTransaction.h"
#include "MailinglistenDienst.h"
#include "dFormF2.h"

class QLineEdit;
class QPlainTextEdit;
class TFilenameEdit;
class TRadioGroup;
class TvzkKeyComboBox;

// The dialog of one mailing: subject (unique among the mailings), address group, sender,
// with or without the recipient's salutation, the text and up to three attachments. It reads
// through a read-only transaction; "Speichern" hands the mailing to MailinglistenDienst, which
// refuses it when another workstation changed the mailing since it was read.
class Tam_MailinglisteEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_MailinglisteEingabe(QWidget *parent = nullptr);
    ~Tam_MailinglisteEingabe() override;

    QLineEdit *ed_Betrifft;
    TvzkKeyComboBox *cb_AdrGrp;
    TvzkKeyComboBox *cb_Absender;
    TRadioGroup *rg_MitAnrede;
    QPlainTextEdit *me_Inhalt;
    TFilenameEdit *ed_Anhang1, *ed_Anhang2, *ed_Anhang3;
    FbTransaction trans;  // "tr" is taken by QObject::tr

    // The id of the new mailing, 0 when cancelled.
    int Neu();
    // True when saved.
    bool Bearbeiten(int Id);
    // The id of the copy; 0 when cancelled or Id does not exist.
    int Kopie(int Id);

protected:
    bool CloseQuery() override;

private:
    void FillCombos();
    bool Laden(int Id);
    int Ausfuehren();
    void Speichern();
    int FId = 0;  // 0: a new row
    std::optional<MailinglistenDienst::TGelesen> FGelesen;  // the mailing as read; none for a new one
};

Tam_MailinglisteEingabe &am_MailinglisteEingabe();
