/*
 * Edits one address in a two-tab dialog whose controls are tied directly to the fields of dt.
 * EditAdresse and NeueAdresse put a record into dt, load the group tab and run the dialog modally.
 * CloseQuery then decides the outcome: it rolls back on cancel, or checks and saves on OK, so the
 * record is already stored when ShowModal returns mrOk. Leaving certain edits fills in related
 * fields through the address services.
 */
#include "am_AdressenEingabeKlein.h"

#include "EventGuard.h"
#include "FbFieldLink.h"
#include "SingleInstances.h"
#include "am_frAdressGruppenEingabe.h"
#include "SchreibAktion.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_Fast.h"
#include "jqndbCombo.h"
#include "qj_Tools_Controls.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

Tam_AdressenEingabeKlein::Tam_AdressenEingabeKlein(QWidget *parent)
    : Td_FormF2(parent), TFormTransaction(this)
{
    setObjectName(QStringLiteral("am_AdressenEingabeKlein"));
    TdmAdr::SetAdrStatements(dt, TdmAdr::AdrSpalten());
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    auto *anschrift = new QWidget(pc);
    anschrift->setObjectName(QStringLiteral("pc_Anschrift"));
    auto *layout = new QVBoxLayout(anschrift);
    pc->addTab(anschrift, QStringLiteral("Anschrift"));
    auto *kurz = new QGroupBox(QStringLiteral("Kurzname"), anschrift);
    new QVBoxLayout(kurz);
    ed_Kurz = new QLineEdit(kurz);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    kurz->layout()->addWidget(ed_Kurz);
    new FbFieldLink(dt, QStringLiteral("KURZ"), ed_Kurz, ed_Kurz);
    layout->addWidget(kurz);

    auto *adresse = new QGroupBox(QStringLiteral("Anschrift"), anschrift);
    auto *form = new QFormLayout(adresse);
    layout->addWidget(adresse);
    Feld(adresse, QStringLiteral("Name"), "NAM");
    QLineEdit *vor = Feld(adresse, QStringLiteral("Vorname"), "VOR");
    cb_Geschlecht = new TvzkDBKeyComboBox(adresse);
    cb_Geschlecht->setObjectName(QStringLiteral("cb_Geschlecht"));
    cb_Geschlecht->SetDataField(QStringLiteral("GESCHL"));
    cb_Geschlecht->SetDataSource(&dt);
    // A change of gender goes through the data set: the salutation field of dt is set, and the
    // linked edit shows it.
    cb_Geschlecht->OnChange = [this](QObject *) { TdmAdr::SetAnredeAusGeschlecht(&dt); };
    form->addRow(QStringLiteral("Geschlecht"), cb_Geschlecht);
    Feld(adresse, QStringLiteral("Anrede im Brief"), "ANREDE");
    Feld(adresse, QStringLiteral("Anschrift"), "AN1");
    Feld(adresse, QString(), "AN2");
    Feld(adresse, QString(), "AN3");
    QLineEdit *str = Feld(adresse, QStringLiteral("Straße"), "STR");
    QLineEdit *plz = Feld(adresse, QStringLiteral("PLZ"), "PLZ");
    Feld(adresse, QStringLiteral("Ort"), "ORT");
    // editingFinished also fires when the focus just leaves the edit, which can happen while no
    // record is being edited. The state is therefore checked before the short name is filled in.
    connect(vor, &QLineEdit::editingFinished, this, guarded([this] {
                if (DataSetIsEditing(&dt))
                    TdmAdrService::KurzWennLeer(dt);
            }));
    connect(str, &QLineEdit::editingFinished, this, guarded([this] {
                FbField field = dt.field(QStringLiteral("STR"));
                dmFast().SetStrasseAusKuerzel(&field);
            }));
    // Both fields are handed over by pointer, so the town can be filled in from the postcode just
    // entered.
    connect(plz, &QLineEdit::editingFinished, this, guarded([this] {
                FbField plzField = dt.field(QStringLiteral("PLZ")), ortField = dt.field(QStringLiteral("ORT"));
                dmFast().SetOrtAusPlz(&plzField, &ortField, false);
            }));

    auto *kontakt = new QGroupBox(QStringLiteral("Kontakt"), anschrift);
    // Feld casts the layout of its page to QFormLayout without a check, so this layout has to
    // exist before the first Feld call on the box.
    new QFormLayout(kontakt);
    layout->addWidget(kontakt);
    Feld(kontakt, QStringLiteral("Telefon 1"), "TEL1");
    Feld(kontakt, QStringLiteral("Handy"), "HANDY");
    Feld(kontakt, QStringLiteral("Fax"), "FAX");
    Feld(kontakt, QStringLiteral("eMail"), "EMAIL");
    auto *geburtstag = new QGroupBox(QStringLiteral("Geburtstag"), anschrift);
    new QVBoxLayout(geburtstag);
    auto *geb = new TDBDateEdit(geburtstag);
    geb->setObjectName(QStringLiteral("ed_GEB"));
    geb->SetDataSource(&dt, QStringLiteral("GEB"));
    geburtstag->layout()->addWidget(geb);
    layout->addWidget(geburtstag);

    pc_AdrGrp = new QWidget(pc);
    pc_AdrGrp->setObjectName(QStringLiteral("pc_AdrGrp"));
    new QVBoxLayout(pc_AdrGrp);
    pc->addTab(pc_AdrGrp, QStringLiteral("Adressgruppe"));
    InsertClient(pc);
    cb_Geschlecht->Fill(dmFast().FillGeschlechtCombo());
}

Tam_AdressenEingabeKlein::~Tam_AdressenEingabeKlein() = default;

// Builds one labelled edit and links it to the column Field of dt. The column also gives the
// object name, so "NAM" becomes "ed_NAM". An empty Caption, as for AN2 and AN3, gives a row
// without label text.
QLineEdit *Tam_AdressenEingabeKlein::Feld(QWidget *Page, const QString &Caption, const char *Field)
{
    auto *edit = new QLineEdit(Page);
    edit->setObjectName(QStringLiteral("ed_") + QString::fromLatin1(Field));
    static_cast<QFormLayout *>(Page->layout())->addRow(Caption, edit);
    new FbFieldLink(dt, QString::fromLatin1(Field), edit, edit);
    return edit;
}

bool Tam_AdressenEingabeKlein::EditAdresse(int AdrID)
{
    setWindowTitle(QStringLiteral("Adresse bearbeiten"));
    // An id without a record ends here: the data set is closed and the transaction rolled back,
    // because no dialog follows whose CloseQuery would do it.
    if (OpenByID(dt, QStringLiteral("QJ_ADR"), AdrID) == 0 || dt.eof()) {
        dt.close();
        EndTransaction(TARollback);
        return false;
    }
    dt.edit();
    // The group frame is made on first use and kept for later calls. Adding it to the layout again
    // is harmless, since Qt first takes a widget out of the layout it is in.
    if (!Gruppen)
        Gruppen = new Tam_frAdressGruppenEingabe(pc_AdrGrp);
    pc_AdrGrp->layout()->addWidget(Gruppen);
    Gruppen->LadeGruppen(qu, AdrID);
    pc->setCurrentIndex(0);
    ed_Kurz->setFocus();
    return ShowModal() == mrOk;
}

int Tam_AdressenEingabeKlein::NeueAdresse(const QString &Caption, const QString &Art, QString &Kurz)
{
    setWindowTitle(Caption);
    // The dialog can be used repeatedly, so a record left open in dt by an earlier call is closed
    // before the new one is made.
    dt.close();
    TdmAdrService::NeueAdresse(dt, Art, Kurz);
    if (!Gruppen)
        Gruppen = new Tam_frAdressGruppenEingabe(pc_AdrGrp);
    pc_AdrGrp->layout()->addWidget(Gruppen);
    // Id 0 stands for an address that is not stored yet, so the groups are loaded without an
    // existing address.
    Gruppen->LadeGruppen(qu, 0);
    pc->setCurrentIndex(0);
    ed_Kurz->setFocus();
    if (ShowModal() != mrOk) {
        Kurz.clear();
        return 0;
    }
    // CloseQuery has saved by now, and dt still holds the record. The short name is read back
    // because the user may have changed the one passed in.
    Kurz = dt.field(QStringLiteral("KURZ")).asText();
    return dt.field(QStringLiteral("ID")).asInt();
}

bool Tam_AdressenEingabeKlein::CloseQuery()
{
    // Cancelling drops the pending edit first and then the transaction, and it closes without
    // checking the input.
    if (ModalResult() != mrOk) {
        CancelIfEditing(&dt);
        EndTransaction(TARollback);
        return true;
    }
    // OK can be triggered from the keyboard without the focus leaving the edit. Sending the signal
    // by hand lets the handlers for first name, street and postcode finish before the record is
    // checked and saved.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        emit edit->editingFinished();
    // A result that tests true means the record was refused. ed_Kurz sits on the first tab, so
    // that tab is brought to the front before the focus is set.
    if (TdmAdrService::PruefenMitMeldung(dt, QStringLiteral("Kurzname"), false, qu)) {
        pc->setCurrentIndex(0);
        ed_Kurz->setFocus();
        return false;
    }
    // The address and the groups selected in the frame are saved in the same action.
    SaveAction([this](TSchreibAktion &Aktion) { TdmAdrService::Speichern(Aktion, dt, Gruppen->Auswahl()); });
    return true;
}

Tam_AdressenEingabeKlein &am_AdressenEingabeKlein()
{
    return SingleInstance<Tam_AdressenEingabeKlein>::get();
}
