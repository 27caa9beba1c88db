/*
 * Edits, creates and copies a note in one modal dialog. Each entry point calls Vorbereiten to load
 * the dataset, Anzeigen to fill the controls and Ausfuehren to show the dialog. Saving happens
 * inside CloseQuery: it checks the input, lets dtBeforePost copy the controls into dt, and writes
 * through a separate TSchreibAktion. The dialog's own transaction is read-only. FId carries the
 * note's id through all this, with 0 for a note not yet saved.
 */
#include "am_NotizEingabe.h"

#include "FbQuery.h"
#include "OrgFenster.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "am_frRTFDBEditor.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "qj_Tools_Controls.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

using namespace OrgFenster;

// Tells whether placing note Id under VaterId would close a circle. If 9 stands under 5 and 5
// under 3, moving 3 below 9 visits 9, 5 and then 3, so the answer is true. A new note (Id 0) has
// nothing below it and cannot do so. The statement in Query is replaced.
bool NotizWaereEigenerVorfahr(FbQuery &Query, int Id, int VaterId)
{
    if (Id == 0)
        return false;
    Query.setSql(QStringLiteral("SELECT VATER_ID FROM QJ_NOTIZ WHERE ID=:ID"));
    // Walks up from the new parent; a chain that already loops (old data) ends at a repeat.
    QSet<int> gesehen;
    for (int v = VaterId; v != 0 && !gesehen.contains(v); ) {
        if (v == Id)
            return true;
        gesehen.insert(v);
        Query.param(QStringLiteral("ID")).setInt(v);
        Query.execute();
        // A missing row and a NULL parent both give 0, which ends the walk at the top.
        v = Query.eof() ? 0 : Query.field(0).asInt();
        Query.close();
    }
    return false;
}

Tam_NotizEingabe::Tam_NotizEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly),
      dt(trans)
{
    setObjectName(QStringLiteral("am_NotizEingabe"));
    resize(640, 520);
    TdmOrgService::NotizStatements(dt);

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    cb_Vater_ID = new TvzkKeyComboBox(client);
    cb_Vater_ID->setObjectName(QStringLiteral("cb_Vater_ID"));
    ed_Kurz = new QLineEdit(client);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    ed_Lang = new QLineEdit(client);
    ed_Lang->setObjectName(QStringLiteral("ed_Lang"));
    ed_Lang->setMaxLength(128);
    rg_Privat = new TRadioGroup(client);
    rg_Privat->setObjectName(QStringLiteral("rg_Privat"));
    rg_Privat->setTitle(QStringLiteral("Notiz ist"));
    rg_Privat->SetItems({QStringLiteral("öffentlich"), QStringLiteral("privat")});
    rg_Privat->SetColumns(2);
    rg_Aktuell = new TRadioGroup(client);
    rg_Aktuell->setObjectName(QStringLiteral("rg_Aktuell"));
    rg_Aktuell->setTitle(QStringLiteral("Notiz ist"));
    rg_Aktuell->SetItems({QStringLiteral("aktuell"), QStringLiteral("unaktuell")});
    rg_Aktuell->SetColumns(2);
    form->addRow(QStringLiteral("gehört zu Kategorie"), cb_Vater_ID);
    form->addRow(QStringLiteral("Kurzbezeichnung"), ed_Kurz);
    form->addRow(QStringLiteral("Langbezeichnung"), ed_Lang);
    auto *radios = new QHBoxLayout;
    radios->addWidget(rg_Privat);
    radios->addWidget(rg_Aktuell);
    layout->addLayout(radios);
    pa_RTF = new QWidget(client);
    pa_RTF->setObjectName(QStringLiteral("pa_RTF"));
    auto *rtfLayout = new QVBoxLayout(pa_RTF);
    rtfLayout->setContentsMargins(0, 0, 0, 0);
    // The text editor is bound to the RTF field of dt. The other controls are not: Anzeigen fills
    // them and dtBeforePost writes them back.
    RTFEditor = new Tam_frRTFDBEditor(pa_RTF, QStringLiteral("RTF"), &dt);
    rtfLayout->addWidget(RTFEditor);
    layout->addWidget(pa_RTF, 1);
    InsertClient(client);
}

Tam_NotizEingabe::~Tam_NotizEingabe() = default;

// Offers the type itself as key 0, then each top-level note followed by its direct children,
// indented by a space. Deeper notes are not offered. FArt and FArtText must be set beforehand, and
// other users' private notes are left out.
void Tam_NotizEingabe::FillVater()
{
    cb_Vater_ID->Clear();
    cb_Vater_ID->AddKeyInt(0, FArtText);
    FbQuery oben(trans), unten(trans);
    const QString sichtbar = QStringLiteral(" AND (N.PRIVAT=0 OR N.BEARB_ID=:B) ORDER BY N.KURZ");
    oben.setSql(QStringLiteral("SELECT N.ID, N.KURZ FROM QJ_NOTIZ N WHERE N.VATER_ID IS NULL AND N.ART_ID=:A") + sichtbar);
    unten.setSql(QStringLiteral("SELECT N.ID, N.KURZ FROM QJ_NOTIZ N WHERE N.VATER_ID=:V AND N.ART_ID=:A") + sichtbar);
    oben.param(QStringLiteral("A")).setInt(FArt);
    oben.param(QStringLiteral("B")).setInt(Datenbank().BearbeiterID());
    for (oben.execute(); !oben.eof(); oben.next()) {
        const int id = oben.field(0).asInt();
        cb_Vater_ID->AddKeyInt(id, oben.field(1).asText());
        unten.param(QStringLiteral("V")).setInt(id);
        unten.param(QStringLiteral("A")).setInt(FArt);
        unten.param(QStringLiteral("B")).setInt(Datenbank().BearbeiterID());
        for (unten.execute(); !unten.eof(); unten.next())
            cb_Vater_ID->AddKeyInt(unten.field(0).asInt(), QStringLiteral(" ") + unten.field(1).asText());
        // The inner statement is closed so that it can run again with the next parent's id.
        unten.close();
    }
}

void Tam_NotizEingabe::Vorbereiten(int ID, int Art, const QString &ArtText)
{
    FArt = Art;
    FArtText = ArtText;
    // Reset on each start, because the single dialog instance still holds the result of its
    // previous use.
    FGespeichert = false;
    dt.close();
    FillVater();
    dt.param(QStringLiteral("ID")).setInt(ID);
    dt.open();
    // Remembered so that Bearbeiten can tell whether the note moved; 0 stands for the top level or
    // for no row.
    FVaterAlt = dt.eof() ? 0 : dt.field(QStringLiteral("VATER_ID")).asInt();
}

void Tam_NotizEingabe::Anzeigen()
{
    cb_Vater_ID->SetKeyAsInteger(dt.field(QStringLiteral("VATER_ID")).asInt());
    ed_Kurz->setText(dt.field(QStringLiteral("KURZ")).asText());
    ed_Lang->setText(dt.field(QStringLiteral("LANG")).asText());
    rg_Privat->SetItemIndex(dt.field(QStringLiteral("PRIVAT")).asInt() == 1 ? 1 : 0);
    // Only a stored 0 counts as "unaktuell". A NULL, as in a freshly appended row, shows the note
    // as "aktuell".
    rg_Aktuell->SetItemIndex(dt.field(QStringLiteral("AKTUELL")).asInt() == 0 && !dt.field(QStringLiteral("AKTUELL")).isNull()
                                 ? 1
                                 : 0);
}

int Tam_NotizEingabe::Ausfuehren()
{
    const int ergebnis = ShowModal();
    if (ergebnis != mrOk)
        dt.close();
    // Nothing saved is lost by this rollback, since CloseQuery has committed through its own write
    // action by then.
    RollbackIfActive(trans);
    return ergebnis;
}

// True only if the note was saved and its parent changed. A refusal, a cancelled dialog and a save
// in place all return false; FGespeichert tells the last one apart.
bool Tam_NotizEingabe::Bearbeiten(int ID, int Art, const QString &ArtText)
{
    Vorbereiten(ID, Art, ArtText);
    if (dt.eof()) {
        trans.rollback();
        return false;
    }
    const int owner = dt.field(QStringLiteral("BEARB_ID")).asInt();
    if (dt.field(QStringLiteral("PRIVAT")).asInt() == 1 && owner != Datenbank().BearbeiterID()) {
        dt.close();
        trans.rollback();
        ShowInfoBox(QStringLiteral("Das ist eine private Notiz von ") + BearbeiterKurz(owner)
                    + QStringLiteral(" und darf von Ihnen nicht bearbeitet werden."));
        return false;
    }
    setWindowTitle(QStringLiteral("Notiz bearbeiten"));
    FId = ID;
    Anzeigen();
    dt.edit();
    return Ausfuehren() == mrOk && FVaterAlt != cb_Vater_ID->KeyAsInteger();
}

int Tam_NotizEingabe::Anlegen(int Art, const QString &ArtText)
{
    Vorbereiten(0, Art, ArtText);
    setWindowTitle(QStringLiteral("Neue Notiz anlegen"));
    FId = 0;
    dt.append();
    Anzeigen();
    // dtBeforePost has replaced the 0 in FId with the new id by the time the dialog closes with
    // OK.
    return Ausfuehren() == mrOk ? FId : 0;
}

int Tam_NotizEingabe::Kopieren(int ID, int Art, const QString &ArtText)
{
    Vorbereiten(ID, Art, ArtText);
    if (dt.eof()) {
        trans.rollback();
        return 0;
    }
    // The values are collected before append, which moves dt away from the source row. ID, owner
    // and entry stamps are left out, so the copy gets its own and belongs to the current user. RTF
    // travels as raw bytes because it is written back as a blob.
    QList<std::pair<QString, QVariant>> werte;
    for (int i = 0; i < dt.fieldCount(); ++i) {
        const QString name = dt.fieldName(i);
        const FbField feld = dt.field(i);
        if (!feld.isNull() && name != QLatin1String("ID") && name != QLatin1String("BEARB_ID")
            && name != QLatin1String("ERFASST_AM") && name != QLatin1String("ERFASST_VON"))
            werte.append({name, name == QLatin1String("RTF") ? QVariant(feld.asBytes()) : feld.asVariant()});
    }
    dt.append();
    for (const auto &[name, wert] : werte) {
        if (name == QLatin1String("RTF"))
            dt.field(name).setBlob(wert.toByteArray());
        else
            dt.field(name).setVariant(wert);
    }
    setWindowTitle(QStringLiteral("Notiz kopieren"));
    FId = 0;
    Anzeigen();
    const int id = Ausfuehren() == mrOk ? FId : 0;
    dt.close();
    return id;
}

QString Tam_NotizEingabe::Kurz() const
{
    return ed_Kurz->text();
}

void Tam_NotizEingabe::showEvent(QShowEvent *e)
{
    Td_FormF2::showEvent(e);
    ed_Kurz->setFocus();
}

bool Tam_NotizEingabe::CloseQuery()
{
    // Only closing with OK checks and saves. Returning false below keeps the dialog open for
    // corrections.
    if (ModalResult() != mrOk)
        return Td_FormF2::CloseQuery();
    const int vater = cb_Vater_ID->KeyAsInteger();
    FbQuery query(trans);
    // The test for 0 matters: a new note has FId 0, and choosing the top level is also 0, which
    // must not count as belonging to itself.
    if (vater != 0 && vater == FId) {
        ShowInfoBox(QStringLiteral("Die Notiz kann nicht zu sich selbst gehören."));
        return false;
    }
    if (NotizWaereEigenerVorfahr(query, FId, vater)) {
        ShowInfoBox(QStringLiteral("Die Notiz kann nicht zu einer Notiz gehören, die unter ihr steht."));
        return false;
    }
    if (CheckEditRequired(QStringLiteral("Kurzbezeichnung"), ed_Kurz))
        return false;
    // Has to come before NotizSpeichern, as it gives dt the control values and, for a new note,
    // its id.
    dtBeforePost();
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    TdmOrgService::NotizSpeichern(aktion, dt);
    aktion.Commit();
    // Set after the commit, so a failed save does not report success to the browser.
    FGespeichert = true;
    Datenbank().PostDatenGeaendert(0);
    return Td_FormF2::CloseQuery();
}

void Tam_NotizEingabe::dtBeforePost()
{
    if (dt.state() == FbDataSetState::Browse)
        dt.edit();
    // The id is drawn once. If saving fails and the user confirms again, the same id is used.
    if (FId == 0)
        FId = Datenbank().GenID(QStringLiteral("QJ_NOTIZ"));
    auto feld = [this](const char *Name) { return dt.field(QString::fromLatin1(Name)); };
    feld("ID").setInt(FId);
    feld("ART_ID").setInt(FArt);
    const int vater = cb_Vater_ID->KeyAsInteger();
    // The top level is stored as NULL, which is what FillVater searches for.
    if (vater == 0)
        feld("VATER_ID").setNull();
    else
        feld("VATER_ID").setInt(vater);
    feld("KURZ").setText(ed_Kurz->text());
    if (ed_Lang->text().trimmed().isEmpty())
        feld("LANG").setNull();
    else
        feld("LANG").setText(ed_Lang->text());
    feld("PRIVAT").setInt(rg_Privat->ItemIndex() == 1 ? 1 : 0);
    // The index and the column run in opposite directions: "aktuell" is index 0 but is stored as
    // 1.
    feld("AKTUELL").setInt(rg_Aktuell->ItemIndex() == 1 ? 0 : 1);
    // An existing owner is kept when a note is edited; new and copied notes have none yet and get
    // the current user.
    if (feld("BEARB_ID").asInt() == 0)
        feld("BEARB_ID").setInt(Datenbank().BearbeiterID());
    // These two are set on every save, so they name the last editor and not the creator.
    feld("ERFASST_AM").setDateTime(Jetzt());
    feld("ERFASST_VON").setInt(Datenbank().BearbeiterID());
}

Tam_NotizEingabe &am_NotizEingabe()
{
    return SingleInstance<Tam_NotizEingabe>::get();
}
