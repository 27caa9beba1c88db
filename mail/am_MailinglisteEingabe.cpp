/*
 * Runs the modal dialog for one mailing in three modes: new, edit and copy. Each mode refills the
 * combo boxes, sets the fields and FId, and then shares one modal run. CloseQuery checks the
 * entries on OK and saves while the dialog is still closing, so FId already holds the stored row's
 * id when the modal run returns. FId and FGelesen decide what saving does: 0 and none stand for a
 * new row. Reads go through trans, the write through an action of its own.
 */
#include "am_MailinglisteEingabe.h"

#include "Clocks.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "dm_Datenbank.h"
#include "jqnCombo.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three times 1024 * 1024 bytes, compared with the sum of all attachments. A sum of exactly
// 3145728 still passes without a question.
constexpr qint64 MaxAnhang = 3145728;

}  // namespace

Tam_MailinglisteEingabe::Tam_MailinglisteEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_MailinglisteEingabe"));
    resize(600, 560);
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    ed_Betrifft = FormKit::Named(new QLineEdit, "ed_Betrifft");
    ed_Betrifft->setMaxLength(60);
    cb_AdrGrp = new TvzkKeyComboBox;
    cb_AdrGrp->setObjectName(QStringLiteral("cb_AdrGrp"));
    cb_Absender = new TvzkKeyComboBox;
    cb_Absender->setObjectName(QStringLiteral("cb_Absender"));
    rg_MitAnrede = new TRadioGroup(client);
    rg_MitAnrede->setObjectName(QStringLiteral("rg_MitAnrede"));
    // The order of the items is the stored value: Laden and Speichern use index 0 as "without" and
    // index 1 as "with" salutation.
    rg_MitAnrede->SetItems({QStringLiteral("ohne Anrede aus Adresse"), QStringLiteral("mit Anrede aus Adresse")});
    me_Inhalt = new QPlainTextEdit;
    me_Inhalt->setObjectName(QStringLiteral("me_Inhalt"));
    // Without wrapping, each line on screen is one line of the stored text.
    me_Inhalt->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    me_Inhalt->setFont(font);
    ed_Anhang1 = FormKit::Named(new TFilenameEdit, "ed_Anhang1");
    ed_Anhang2 = FormKit::Named(new TFilenameEdit, "ed_Anhang2");
    ed_Anhang3 = FormKit::Named(new TFilenameEdit, "ed_Anhang3");
    layout->addWidget(FormKit::Gruppe(client, "gb_Betrifft", QStringLiteral("Betrifft"), {ed_Betrifft}));
    layout->addWidget(FormKit::Gruppe(client, "gb_AdrGrp", QStringLiteral("Adressgruppe"), {cb_AdrGrp}));
    layout->addWidget(
        FormKit::Gruppe(client, "gb_Absender", QStringLiteral("Absender - Emailadresse "), {cb_Absender}));
    layout->addWidget(rg_MitAnrede);
    layout->addWidget(FormKit::Gruppe(client, "gb_Inhalt", QStringLiteral("Inhalt"), {me_Inhalt}), 1);
    layout->addWidget(
        FormKit::Gruppe(client, "gb_Anhang", QStringLiteral("Anhang"), {ed_Anhang1, ed_Anhang2, ed_Anhang3}));
    InsertClient(client);
}

Tam_MailinglisteEingabe::~Tam_MailinglisteEingabe() = default;

// Must run before any key is set, because it empties both boxes. It runs at each opening, so
// addresses and groups added meanwhile appear.
void Tam_MailinglisteEingabe::FillCombos()
{
    FbQuery query(trans);
    cb_Absender->Clear();
    // The empty key stands for "no sender"; Laden selects it for AbsenderId 0, Neu when there is
    // no current user.
    cb_Absender->AddKey(QString(), QString());
    query.setSql(QStringLiteral("SELECT FIRST 1 ID, KURZ FROM QJ_ADR WHERE ART='0' ORDER BY ID"));
    for (query.execute(); !query.eof(); query.next())
        cb_Absender->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
    // EXISTS gives one row per address, even when several active users share it.
    query.setSql(QStringLiteral("SELECT A.ID, A.KURZ FROM QJ_ADR A WHERE A.ART='B' AND EXISTS (SELECT * FROM QJ_USER U "
                                "WHERE U.ADR_ID=A.ID AND U.AKTIV='J') ORDER BY A.KURZ"));
    try {
        for (query.execute(); !query.eof(); query.next())
            cb_Absender->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
    } catch (const FbError &) {
        // Databases without a user table list the users as the addresses of kind "B".
        query.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='B' ORDER BY KURZ"));
        // This statement has no AKTIV to test, so it offers every address of kind "B".
        for (query.execute(); !query.eof(); query.next())
            cb_Absender->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
    }
    cb_AdrGrp->Clear();
    cb_AdrGrp->AddKeyInt(0, QStringLiteral("Nicht zugeordnet."));
    query.setSql(QStringLiteral("SELECT ID, KURZ, BEZ FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ"));
    // The box shows BEZ, or KURZ when BEZ is blank, but the order is by KURZ, so the visible names
    // need not be alphabetical.
    for (query.execute(); !query.eof(); query.next())
        cb_AdrGrp->AddKeyInt(query.field(0).asInt(), query.field(2).asText().trimmed().isEmpty()
                                                         ? query.field(1).asText()
                                                         : query.field(2).asText());
}

// When the mailing does not exist, the fields keep their former contents, but FGelesen is already
// empty.
bool Tam_MailinglisteEingabe::Laden(int Id)
{
    FGelesen = MailinglistenDienst::Lies(trans, Id);
    // Ends the read at once, so that no transaction stays open while the user edits.
    trans.rollback();
    if (!FGelesen)
        return false;
    const MailinglistenDienst::TMailing &m = FGelesen->Werte;
    ed_Betrifft->setText(m.Betrifft);
    cb_AdrGrp->SetKeyAsInteger(m.AdrGrpId);
    cb_Absender->SetKey(m.AbsenderId == 0 ? QString() : QString::number(m.AbsenderId));
    rg_MitAnrede->SetItemIndex(m.MitAnrede);
    me_Inhalt->setPlainText(m.Inhalt);
    ed_Anhang1->setText(m.Anhang1);
    ed_Anhang2->setText(m.Anhang2);
    ed_Anhang3->setText(m.Anhang3);
    return true;
}

// The common end of Neu, Bearbeiten and Kopie, which must have set FId before. On OK it returns
// the id that Speichern put there, on cancel 0.
int Tam_MailinglisteEingabe::Ausfuehren()
{
    ed_Betrifft->setFocus();
    const bool gespeichert = ShowModal() == mrOk;
    if (trans.isActive())
        trans.rollback();
    return gespeichert ? FId : 0;
}

// The dialog object is reused, so every field has to be reset here or it would show the previous
// mailing.
int Tam_MailinglisteEingabe::Neu()
{
    FillCombos();
    setWindowTitle(QStringLiteral("Neue Email"));
    FId = 0;
    FGelesen.reset();
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{ed_Betrifft, ed_Anhang1, ed_Anhang2, ed_Anhang3})
        e->clear();
    me_Inhalt->clear();
    cb_AdrGrp->SetKeyAsInteger(0);
    rg_MitAnrede->SetItemIndex(1);
    const int user = Datenbank().BearbeiterID();
    cb_Absender->SetKey(user != 0 ? QString::number(user) : QString());
    return Ausfuehren();
}

bool Tam_MailinglisteEingabe::Bearbeiten(int Id)
{
    FillCombos();
    setWindowTitle(QStringLiteral("Email bearbeiten"));
    // A missing mailing returns before the dialog is shown and before FId changes.
    if (!Laden(Id))
        return false;
    FId = Id;
    return Ausfuehren() != 0;
}

int Tam_MailinglisteEingabe::Kopie(int Id)
{
    FillCombos();
    setWindowTitle(QStringLiteral("Email kopieren"));
    if (!Laden(Id))
        return 0;
    FId = 0;
    // Dropping the read state and the id turns the loaded values into a new row. The subject is
    // copied too, so the source itself counts as a duplicate: with source 12, the search for ID<>0
    // finds row 12, and OK is refused until the subject is changed.
    FGelesen.reset();
    return Ausfuehren();
}

// Only OK is checked; returning false keeps the dialog open with the entries intact.
bool Tam_MailinglisteEingabe::CloseQuery()
{
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    // These checks return true when the entry is missing, so the first missing one stops the
    // chain.
    if (CheckEditRequired(QStringLiteral("Betrifft"), ed_Betrifft)
        || CheckKeyComboRequired(QStringLiteral("Adressgruppe"), cb_AdrGrp)
        || CheckKeyComboRequired(QStringLiteral("Absender - Emailadresse "), cb_Absender))
        return false;
    FbQuery gleich(trans);
    gleich.setSql(QStringLiteral("SELECT ID FROM QJ_MAIL WHERE ID<>:ID AND BETRIFFT=:BETRIFFT"));
    // Excludes the mailing being edited, which may keep its own subject; for a new one FId is 0.
    gleich.param(QStringLiteral("ID")).setInt(FId);
    gleich.param(QStringLiteral("BETRIFFT")).setText(ed_Betrifft->text());
    gleich.execute();
    const bool doppelt = !gleich.eof();
    gleich.close();
    // The transaction ends before the message box, which may wait for the user for any length of
    // time.
    trans.rollback();
    if (doppelt) {
        ShowInfoBox(QStringLiteral("Es existiert bereits eine Email mit diesem Betreff."));
        ed_Betrifft->setFocus();
        return false;
    }
    qint64 groesse = 0;
    for (QLineEdit *e : {ed_Anhang1, ed_Anhang2, ed_Anhang3}) {
        const QString pfad = e->text().trimmed();
        if (pfad.isEmpty())
            continue;
        // isFile also refuses a folder, not just a missing path.
        if (!QFileInfo(pfad).isFile()) {
            ShowErrorBox(QStringLiteral("Datei\r") + pfad + QStringLiteral("\rnicht vorhanden."));
            e->setFocus();
            return false;
        }
        groesse += QFileInfo(pfad).size();
    }
    // Three files of 1,200,000 bytes make 3,600,000 and raise the question, though each alone is
    // below the limit. "No" returns to the dialog without saving.
    if (groesse > MaxAnhang
        && !JaNeinFrage(QStringLiteral("Der Emailanhang ist ") + ByteSizeText(groesse) + QStringLiteral(" groß.\r")
                        + QStringLiteral("Deshalb kann die Übermittlung der Email lange dauern oder gänzlich "
                                         "unmöglich sein.\r\r")
                        + QStringLiteral("Wollen Sie die Email trotzdem versenden?")))
        return false;
    Speichern();
    return Td_FormF2::CloseQuery();
}

void Tam_MailinglisteEingabe::Speichern()
{
    MailinglistenDienst::TMailing m;
    m.AdrGrpId = cb_AdrGrp->KeyAsInteger();
    m.Betrifft = ed_Betrifft->text();
    m.Inhalt = me_Inhalt->toPlainText();
    // The day comes from the working date, the time from the clock: working date 31 December,
    // saved on 2 January at 14:30, gives 31 December 14:30.
    m.ErstelltAm = Clocks::workingDate().datePart() + Clocks::now().timeFraction();
    m.ErstelltVon = Datenbank().BearbeiterID();
    m.AbsenderId = cb_Absender->KeyAsInteger();
    m.Anhang1 = ed_Anhang1->text();
    m.Anhang2 = ed_Anhang2->text();
    m.Anhang3 = ed_Anhang3->text();
    // Any index but 0 is stored as 1, including no selection.
    m.MitAnrede = rg_MitAnrede->ItemIndex() == 0 ? 0 : 1;
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    const int id = MailinglistenDienst::Speichere(aktion, FId, m, FGelesen);
    aktion.Commit();
    // Set only after the commit: if saving throws, a new mailing keeps FId 0 and is still new at
    // the next attempt.
    FId = id;
}

Tam_MailinglisteEingabe &am_MailinglisteEingabe()
{
    return SingleInstance<Tam_MailinglisteEingabe>::get();
}
