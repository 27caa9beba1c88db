/*
 * Lists the users, shows details of the current one and starts the actions on them. OpenData runs
 * the query, dtAfterOpen cuts the grid down to a few columns, and a delayed scroll or a change of
 * tab leads to ZeigeSeite, which fills only the page in front. AktuelleID is the common test for a
 * current user, with 0 meaning none. The actions check the right where it is needed, let the user
 * dialog or BearbeiterDienst do the writing and then reload the list.
 */
#include "am_Bearbeiter_2012.h"

#include "BearbeiterDienst.h"
#include "CaseMap.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FbTableModel.h"
#include "FormKit.h"
#include "PasswortAbfrage.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "am_BearbeiterEingabe_2018.h"
#include "am_frRechteAnzeige.h"
#include "am_rvMinimal.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_Recht.h"
#include "jqn_hash.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRechtBearbeiterVerwalten = 100;

}  // namespace

Tam_Bearbeiter_2012::Tam_Bearbeiter_2012(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_Bearbeiter_2012"));
    setWindowTitle(QStringLiteral("Bearbeiter"));
    pa_FilterGrund->setVisible(false);

    pc_Bearb = FormKit::Seite(pc, "pc_Bearb", QStringLiteral("Bearbeiter"), 0);
    pc_Bearb->setProperty("tag", 77);
    pc_Rechte = FormKit::Seite(pc, "pc_Rechte", QStringLiteral("Rechte des Bearbeiters"), 0);
    Rechte = new Tam_frRechteAnzeige(pc_Rechte);
    pc_Rechte->layout()->addWidget(Rechte);
    // The card fills itself through this callback; the class does not call RenderKarte directly
    // but asks for Refresh in ZeigeSeite.
    Karte = new Tam_rvMinimal(pc_Bearb, [this] { RenderKarte(); }, 120, 400, 0);
    pc_Bearb->layout()->addWidget(Karte);

    ax_PasswortEdit = Aktion("ax_PasswortEdit", QStringLiteral("Passwort ändern"), [this] { ax_PasswortEditExecute(); });
    bb_PasswortEdit = new QPushButton(ax_PasswortEdit->text(), pc_Bearb);
    bb_PasswortEdit->setObjectName(QStringLiteral("bb_PasswortEdit"));
    connect(bb_PasswortEdit, &QPushButton::clicked, ax_PasswortEdit, &QAction::trigger);
    // A plain push button does not follow a QAction's state, so the enabled flag is copied
    // whenever the action changes.
    connect(ax_PasswortEdit, &QAction::changed, bb_PasswortEdit,
            [this] { bb_PasswortEdit->setEnabled(ax_PasswortEdit->isEnabled()); });
    pc_Bearb->layout()->addWidget(bb_PasswortEdit);
    ax_PasswortDelAll = Aktion("ax_PasswortDelAll", QStringLiteral("Passworte aller Bediener löschen"),
                               [this] { ax_PasswortDelAllExecute(); });
    ax_PasswortDelAll->setToolTip(
        QStringLiteral("Die Bediener müssen bei der nächsten Anmeldung ihr Passwort neu eingeben."));
    tb->addAction(ax_PasswortDelAll);

    // Users are not deleted in this window, so "Löschen" is not offered.
    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie})
        action->setVisible(true);
    ax_Del->setVisible(false);
    bb_Del->setVisible(false);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { ax_NeuExecute(); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) { ax_EditExecute(); }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) { ax_KopieExecute(); }));
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { ZeigeSeite(); }));
}

Tam_Bearbeiter_2012::~Tam_Bearbeiter_2012() = default;

QString Tam_Bearbeiter_2012::BearbeiterSelect(const QString &SuchText, TSqlWerte &Werte)
{
    QString w = QStringLiteral("A.ART=\"B\"");
    // A prefix search in which both sides are put into capitals: "ab" finds "Abc" but not "Cab".
    // The typed text goes in through a placeholder and does not become part of the SQL.
    if (!SuchText.isEmpty())
        w += QStringLiteral(" AND UPPER(A.KURZ) STARTING WITH ")
             + Werte.Platzhalter(QStringLiteral("SUCHTEXT"), UpperChars(SuchText)) + u' ';
    // The left joins keep users who have no facility or no role. dtAfterOpen and RenderKarte read
    // the aliases EINRICHTUNG and BENUTZERGRUPPE by name, so they must change together.
    return QStringLiteral("SELECT A.*, K.KURZ AS EINRICHTUNG, R.KURZ AS BENUTZERGRUPPE FROM QJ_ADR A "
                          "LEFT JOIN QJ_KITA K ON K.ID=A.KITA_ID LEFT JOIN QJ_ROLLE R ON R.ID=A.ROLLE_ID WHERE ")
           + w + QStringLiteral(" ORDER BY A.KURZ");
}

void Tam_Bearbeiter_2012::OpenData()
{
    if (InitRunning)
        return;
    // Read before the query is opened again, because that loses the position; the user is looked
    // up again below.
    const int id = AktuelleID();
    if (ShowRecordId != 0)
        OpenByID(dt, QStringLiteral("QJ_ADR"), ShowRecordId);
    else
        OpenListe(BearbeiterSelect(SuchText, SqlWerte));
    if (id != 0)
        LocateRecord(&dt, QStringLiteral("ID"), QVariantList{id});
}

void Tam_Bearbeiter_2012::dtAfterOpen()
{
    Td_cxBrowserY::dtAfterOpen();
    FbTableModel *model = gv->TableModel();
    if (!model)
        return;
    struct Spalte {
        const char16_t *feld;
        const char16_t *caption;
        int breite;
    };
    // Names the columns that are shown; their order in the grid still follows the SELECT, not this
    // table.
    static const Spalte spalten[] = {{u"KURZ", u"Bearbeiter", 200},
                                     {u"MITAKTIV", u"aktiv", 32},
                                     {u"EINRICHTUNG", u"Einrichtung", 142},
                                     {u"BENUTZERGRUPPE", u"Benutzergruppe", 142},
                                     {u"TEL1", u"Telefon", 120}};
    QList<FbColumnDesc> columns;
    QList<int> widths;
    for (int i = 0; i < model->columnCount(); ++i) {
        FbColumnDesc column = model->columnDesc(i);
        // Each column starts hidden and is switched on only by a match in the table, so a field
        // added to QJ_ADR does not appear in the grid by itself.
        column.visible = false;
        int width = 0;
        for (const Spalte &s : spalten)
            if (column.fieldName == QStringView(s.feld)) {
                column.visible = true;
                column.caption = QString::fromUtf16(s.caption);
                width = s.breite;
            }
        columns << column;
        widths << width;
    }
    model->setColumns(columns);
    // The width from the table is a minimum: "aktiv" has 32, but if its caption measures 40
    // pixels, 40 + 16 = 56 is used.
    for (int i = 0; i < columns.size(); ++i) {
        gv->setColumnHidden(i, !columns.at(i).visible);
        // Never narrower than its caption at the chosen font size.
        if (columns.at(i).visible)
            gv->setColumnWidth(i, std::max(widths.at(i), gv->horizontalHeader()->fontMetrics().horizontalAdvance(
                                                             columns.at(i).caption) + 16));
    }
}

int Tam_Bearbeiter_2012::AktuelleID()
{
    // Gives 0 for a closed or empty list and when the cursor is past the end, so callers need no
    // test of their own before they read a field.
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

void Tam_Bearbeiter_2012::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // Follows the cursor, so the action is disabled while the list has no current user.
    ax_PasswortEdit->setEnabled(AktuelleID() != 0);
    ZeigeSeite();
}

void Tam_Bearbeiter_2012::ZeigeSeite()
{
    // The page behind is left as it is; it is filled when its tab is chosen, through the
    // currentChanged connection.
    if (pc->currentWidget() == pc_Bearb) {
        Karte->Refresh();
    } else if (pc->currentWidget() == pc_Rechte) {
        const int id = AktuelleID();
        const int rolle = id != 0 ? dt.field(QStringLiteral("ROLLE_ID")).asInt() : 0;
        // A user's own rights are shown only when single rights are in use and the user has no
        // role. With a role, or with no current user, the role's rights are shown, in the latter
        // case for role 0.
        if (dmFast().HatEinzelrechte() && rolle == 0 && id != 0)
            Rechte->ShowBearbeiter(id);
        else
            Rechte->ShowRolle(rolle);
    }
}

void Tam_Bearbeiter_2012::RenderKarte()
{
    const int id = AktuelleID();
    if (id == 0)
        return;
    auto feld = [this](const char *Name) { return dt.field(QString::fromLatin1(Name)).asText(); };
    Karte->AddUeberschriftZeile(QStringLiteral("Bearbeiter "), feld("KURZ"));
    // Extra value 61 is the carrier restriction that the user dialog saves; 0 means none, and the
    // line is left out.
    const int traeger = dmOT().GetAdrVInt(qu, id, 61);
    if (traeger != 0) {
        QString text;
        dmFast().GetTraegerKurz(traeger, text);
        Karte->AddZeile(QStringLiteral("nur für Einrichtungen des Trägers"), text);
    }
    if (dt.field(QStringLiteral("KITA_ID")).asInt() != 0)
        Karte->AddZeile(QStringLiteral("nur für Einrichtung"), feld("EINRICHTUNG"));
    if (dt.field(QStringLiteral("ROLLE_ID")).asInt() != 0)
        Karte->AddZeile(QStringLiteral("Rechte aus Benutzergruppe"), feld("BENUTZERGRUPPE"));
    Karte->AddBreak();
    Karte->AddZeile(QStringLiteral("Name"), feld("NAM"));
    Karte->AddZeile(QStringLiteral("Vorname"), feld("VOR"));
    Karte->AddZeile(QStringLiteral("Geburtstag"), feld("GEB"));
    Karte->AddBreak();
    Karte->AddZeile(QStringLiteral("Telefon"), feld("TEL1"));
    Karte->AddZeile(QStringLiteral("Fax"), feld("FAX"));
    Karte->AddZeile(QStringLiteral("Handy"), feld("HANDY"));
    Karte->AddLinkZeile(QStringLiteral("E-Mail"), feld("EMAIL"), id, 14);
    Karte->AddBreak();
    Karte->AddZeile(QStringLiteral("Unterschrift"), feld("UNTERSCHR"));
    Karte->AddZeile(QStringLiteral("Signum"), feld("SIGNUM"));
}

bool Tam_Bearbeiter_2012::DarfVerwalten()
{
    // The one gate for creating, copying and editing users, for changing another user's password
    // and for deleting all passwords.
    return dmRecht().CheckRecht(kRechtBearbeiterVerwalten, true);
}

void Tam_Bearbeiter_2012::ax_NeuExecute()
{
    if (!DarfVerwalten())
        return;
    const int id = am_BearbeiterEingabe_2018().Neu();
    if (id == 0)
        return;
    // The reload returns to the user who was current before, so the new one has to be looked up
    // afterwards.
    LoadData();
    LocateRecord(&dt, QStringLiteral("ID"), QVariantList{id});
}

void Tam_Bearbeiter_2012::ax_KopieExecute()
{
    const int aktuell = AktuelleID();
    // The current user is tested first, so with an empty list the right is not checked at all.
    if (aktuell == 0 || !DarfVerwalten())
        return;
    const int id = am_BearbeiterEingabe_2018().Kopie(aktuell);
    if (id == 0)
        return;
    LoadData();
    LocateRecord(&dt, QStringLiteral("ID"), QVariantList{id});
}

void Tam_Bearbeiter_2012::ax_EditExecute()
{
    const int id = AktuelleID();
    if (id == 0 || !DarfVerwalten())
        return;
    // The id does not change here, so OpenData finds the row again and no extra lookup is needed.
    if (am_BearbeiterEingabe_2018().Bearbeiten(id, dt.field(QStringLiteral("KURZ")).asText()))
        LoadData();
}

void Tam_Bearbeiter_2012::ax_PasswortEditExecute()
{
    const int id = AktuelleID();
    if (id == 0)
        return;
    // Another user's password is changed only by those who manage users.
    if (id != Datenbank().BearbeiterID() && !DarfVerwalten())
        return;
    // In AdminModus 0 is passed as the old password; otherwise it is derived from the value stored
    // in the row.
    const qint32 alt = dmRecht().AdminModus() ? 0 : KeinPasswortHash(dt.field(QStringLiteral("PASSWORT")).asInt());
    qint32 neu = 0;
    if (!PasswortAbfrage::current().NeuesPasswort(alt, neu))
        return;
    // The stored value goes along with the new one just as it was read from the row, not in the
    // form used for the question.
    BearbeiterDienst::SetzePasswort(id, dt.field(QStringLiteral("PASSWORT")).value(), neu);
    LoadData();
}

void Tam_Bearbeiter_2012::ax_PasswortDelAllExecute()
{
    if (!DarfVerwalten())
        return;
    UserInteraction::Message frage;
    frage.kind = UserInteraction::Kind::Confirmation;
    frage.text = QStringLiteral("Wollen Sie die Passworte aller Bediener löschen?");
    frage.buttons = {UserInteraction::Button::Yes, UserInteraction::Button::No};
    // "No" is preset, so confirming without reading deletes nothing; any answer other than "Yes"
    // ends here.
    frage.defaultButton = UserInteraction::Button::No;
    if (UserInteraction::current().ask(frage) != UserInteraction::Button::Yes)
        return;
    BearbeiterDienst::LoeschePassworte();
    // The rows in the list still hold the old PASSWORT values, which the next password change
    // would read.
    LoadData();
}

Tam_Bearbeiter_2012 &am_Bearbeiter_2012()
{
    return SingleInstance<Tam_Bearbeiter_2012>::get();
}

void FreeAm_Bearbeiter_2012()
{
    SingleInstance<Tam_Bearbeiter_2012>::release();
}
