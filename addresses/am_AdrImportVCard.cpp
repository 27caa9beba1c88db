/*
 * Collects an address group and a vCard file in a modal dialog and passes both to dmAdr() for the
 * import. Execute shows the dialog, and CloseQuery checks the input while it is still open, so the
 * import starts only with a group and an existing file. The group combo and the file edit carry
 * tag 99, the value PAR is set to work on.
 */
#include "am_AdrImportVCard.h"

#include "SingleInstances.h"
#include "dm_Adr.h"
#include "dm_Fast.h"
#include "jqnCombo.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QVBoxLayout>

Tam_AdrImportVCard::Tam_AdrImportVCard(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_AdrImportVCard"));
    setWindowTitle(QStringLiteral("Adresse aus VCard Datei importieren"));
    ax_OK->setText(QStringLiteral("Einlesen"));
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);

    gb_AdrGrp = new QGroupBox(QStringLiteral("Adressgruppe in die die Adresse(n) einsortiert werden sollen"), client);
    gb_AdrGrp->setObjectName(QStringLiteral("gb_AdrGrp"));
    auto *gruppe = new QVBoxLayout(gb_AdrGrp);
    cb_AdrGrp = new TvzkKeyComboBox(gb_AdrGrp);
    cb_AdrGrp->setObjectName(QStringLiteral("cb_AdrGrp"));
    cb_AdrGrp->setProperty("tag", 99);
    gruppe->addWidget(cb_AdrGrp);
    layout->addWidget(gb_AdrGrp);

    gb_vcf = new QGroupBox(QStringLiteral("Einlesen aus der Datei *.vcf"), client);
    gb_vcf->setObjectName(QStringLiteral("gb_vcf"));
    auto *datei = new QVBoxLayout(gb_vcf);
    ed_VCF = new TFilenameEdit(gb_vcf);
    ed_VCF->setObjectName(QStringLiteral("ed_VCF"));
    ed_VCF->setProperty("tag", 99);
    ed_VCF->Filter = QStringLiteral("VCard-Dateien(*.vcf)|*.vcf");
    datei->addWidget(ed_VCF);
    layout->addWidget(gb_vcf);
    layout->addStretch(1);
    InsertClient(client);

    PAR->TagInclusive = 99;
    // The group list is filled again each time before PAR loads, so the loading meets the current
    // groups. The direct call below gives the combo its first filling.
    PAR->OnBeforeLaden = [this](QObject *) { PARBeforeLaden(); };
    PARBeforeLaden();
}

void Tam_AdrImportVCard::PARBeforeLaden()
{
    // "Nicht zugeordnet." (key 0), then the address groups.
    cb_AdrGrp->Fill(dmFast().FillAdressgruppeCombo());
}

bool Tam_AdrImportVCard::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    // Key 0 is the "Nicht zugeordnet." entry, so leaving it selected counts as no choice and keeps
    // the dialog open.
    if (cb_AdrGrp->KeyAsInteger() == 0) {
        ShowInfoBox(QStringLiteral("Das Feld %1 muss ausgefüllt werden.").arg(gb_AdrGrp->title()));
        cb_AdrGrp->setFocus();
        return false;
    }
    const QString datei = ed_VCF->text().trimmed();
    if (datei.isEmpty()) {
        ShowInfoBox(QStringLiteral("Das Feld %1 muss ausgefüllt werden.").arg(gb_vcf->title()));
        ed_VCF->setFocus();
        return false;
    }
    // isFile() is also false for a directory, so a path without a file name is refused here too.
    if (!QFileInfo(datei).isFile()) {
        ShowErrorBox(QStringLiteral("Datei\r") + datei + QStringLiteral("\rnicht vorhanden."));
        ed_VCF->setFocus();
        return false;
    }
    return true;
}

bool Tam_AdrImportVCard::Execute(const QString &Art)
{
    if (ShowModal() != mrOk)
        return false;
    // CloseQuery checked a trimmed copy and left the edit as typed, so the text is trimmed again
    // to import the same path that was checked.
    dmAdr().ImportVCardDatei(cb_AdrGrp->KeyAsInteger(), Art, true, ed_VCF->text().trimmed());
    return true;
}

Tam_AdrImportVCard &am_AdrImportVCard()
{
    return SingleInstance<Tam_AdrImportVCard>::get();
}
