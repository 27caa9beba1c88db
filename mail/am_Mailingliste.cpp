/*
 * Shows the mailings of QJ_MAIL with their recipients and sends them to a whole address group or
 * to one recipient. The mailing selected in dt steers everything: after a load or a scroll
 * OpenEmpfaenger fills dt_Adr from it, and the send actions read subject, body, sender and
 * attachments from dt and the recipients from dt_Adr. Before a send CheckSenden gathers the faults
 * on the status page through Status, which clears FKeinFehler. The mail text has to be built by
 * BuildMailBody before SetSalutation puts a recipient's salutation into it. The serial send
 * records each mail as it goes out, so an interrupted run can be resumed.
 */
#include "am_Mailingliste.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "MailinglistenDienst.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "am_MailinglisteEingabe.h"
#include "am_rvMailinglisteKarte.h"
#include "d4FrameEingabeOT.h"
#include "dm_Datenbank.h"
#include "dm_EmailSenden.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "qj_const_univers.h"
#include "vz7_DatumButton.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Memo.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_gender.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using FormKit::Knopf;
using FormKit::Spalte;

namespace {

// Limit for the sum of a mailing's attachments, not for a single file; CheckSenden asks the user
// when it is exceeded.
constexpr qint64 MaxAnhang = 3145728;  // 3 MiB

// Shared by the group query and both halves of the UNION in OpenEmpfaenger, so the number and
// order of the columns agree everywhere. KURZ has to stay second, because the UNION sorts by
// position 2.
const QString kRecipientColumns =
    QStringLiteral("SELECT A.ID,A.KURZ,A.EMAIL,X.EMAIL AS X_EMAIL,A.ART,A.ANREDE,X.INHALT,X.ANHANG1 ");

// Joins the day of the working date to the time of day of the clock: with a working date one day
// back and the clock at 14:30, the result is yesterday, 14:30.
TDateTime Jetzt()
{
    return Clocks::workingDate().datePart() + Clocks::now().timeFraction();
}

// The pause after ten mails: 60 seconds, a second at a time, the progress caption counting
// them; false when cancelled.
bool Warten60(ProgressScope &Progress)
{
    for (int i = 0; i < 60; ++i) {
        // Cancelling is checked before each second, so it takes effect about a second later at
        // most and not only at the end of the pause.
        if (Progress.cancelled())
            return false;
        Progress.show(QStringLiteral("60 sec Warten nach 10 E-Mails ") + QString::number(i));
        Tam_Mailingliste::WarteSekunde();
    }
    return true;
}

// KURZ and BEZ of a group joined by " - ", or the one that is not blank.
QString GruppenText(const FbQuery &Query)
{
    const QString kurz = Query.field(QStringLiteral("KURZ")).asText().trimmed();
    const QString bez = Query.field(QStringLiteral("BEZ")).asText().trimmed();
    return kurz.isEmpty() ? bez : bez.isEmpty() ? kurz : kurz + QStringLiteral(" - ") + bez;
}

}  // namespace

// The default waits in a local event loop, so the windows go on handling events during the second.
// The user can therefore move the grid's cursor while a serial send is pausing.
Hook<void()> Tam_Mailingliste::WarteSekunde{"Tam_Mailingliste::WarteSekunde", [] {
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}};

// Builds the filter bar, the actions and the three pages. The actions come before the pages,
// because the buttons and the recipient grid's context menu take them as finished objects.
Tam_Mailingliste::Tam_Mailingliste(QWidget *parent) : Td_cxBrowserY(parent), dt_Adr(trans)
{
    setObjectName(QStringLiteral("am_Mailingliste"));
    setWindowTitle(QStringLiteral("Mailingliste"));

    cb_Filter_Adressgruppen = new TvzkKeyComboBox(pa_Filter);
    cb_Filter_Adressgruppen->setObjectName(QStringLiteral("cb_Filter_Adressgruppen"));
    cb_Filter_Adressgruppen->setMinimumWidth(250);
    // The insertWidget below casts this layout to QHBoxLayout without a check, so a layout that
    // pa_Filter already has must be of that type.
    if (!pa_Filter->layout())
        new QHBoxLayout(pa_Filter);
    pa_Filter->layout()->addWidget(cb_Filter_Adressgruppen);
    bb_Filter_Datum = new TvzkDatumButton(pa_Filter);
    bb_Filter_Datum->setObjectName(QStringLiteral("bb_Filter_Datum"));
    bb_Filter_Datum->setProperty("tag", 99);
    bb_Filter_Datum->SetZeitraumMenu(true);
    bb_Filter_Datum->SetOhneZeitraumErlaubt(true);
    bb_Filter_Datum->SetAnzeigeModus(vzkdbm_Jahr);
    bb_Filter_Datum->OnDatumChanged = [this](TDateTime &) { runGuarded([this] { LoadData(); }); };
    static_cast<QHBoxLayout *>(pa_Filter->layout())->insertWidget(0, bb_Filter_Datum);
    // activated fires only on a choice by the user. Filling the box or setting its key in code
    // loads nothing, so such places call LoadData themselves.
    connect(cb_Filter_Adressgruppen, &QComboBox::activated, this, guarded([this](int) { LoadData(); }));

    ax_MLSenden = Aktion("ax_MLSenden", QStringLiteral("Senden"), [this] { ax_MLSendenExecute(); });
    ax_EinzelEmail = Aktion("ax_EinzelEmail", QStringLiteral("Eine Einzelne E-Mail verschicken"),
                            [this] { ax_EinzelEmailExecute(); });
    ax_SendeProtokoll =
        Aktion("ax_SendeProtokoll", QStringLiteral("Sende-Protokoll"), [this] { ax_SendeProtokollExecute(); });
    ax_Vorschau =
        Aktion("ax_Vorschau", QStringLiteral("Vorschau auf zu sendende E-Mails"), [this] { ax_VorschauExecute(); });
    ax_Vorschau->setVisible(IsDeveloperMachine());
    // The tool tip doubles as the store of the full path, while the text shows just the file name;
    // ShowRecipientRow sets both. Changing the tool tip changes the file that is opened.
    ax_Anhang1 = Aktion("ax_Anhang1", QString(), [this] {
        if (!ax_Anhang1->toolTip().trimmed().isEmpty())
            DateiStarten(ax_Anhang1->toolTip(), true);
    });

    ax_AdressenZuweisen = Aktion("ax_AdressenZuweisen", QStringLiteral("Adressen zur Adressgruppe zuweisen"),
                                 [this] { ax_AdressenZuweisenExecute(); });
    ax_NeueAdressgruppe = Aktion("ax_NeueAdressgruppe", QStringLiteral("neue Adressgruppe anlegen"),
                                 [this] { ax_NeueAdressgruppeExecute(); });
    tb->addActions({ax_AdressenZuweisen, ax_NeueAdressgruppe});
    ax_AbsenderBearbeiten = Aktion("ax_AbsenderBearbeiten", QStringLiteral("Absenderadresse bearbeiten"),
                                   [this] { ax_AbsenderBearbeitenExecute(); });
    ax_AbsenderNeu = Aktion("ax_AbsenderNeu", QStringLiteral("neue Absenderadresse"), [this] { ax_AbsenderNeuExecute(); });
    ax_EmpfaengerBearbeiten = Aktion("ax_EmpfaengerBearbeiten", QStringLiteral("Empfängeradresse bearbeiten"),
                                     [this] { ax_EmpfaengerBearbeitenExecute(); });

    pc_Mail = FormKit::Seite(pc, "pc_Mail", QStringLiteral("Email"), 2);
    pc_Mail->setProperty("tag", 77);
    la_Anz = new QLabel(pc_Mail);
    la_Anz->setObjectName(QStringLiteral("la_Anz"));
    bb_Senden = Knopf(pc_Mail, "bb_Senden", QStringLiteral("Senden"), ax_MLSenden);
    Karte = new Tam_rvMailinglisteKarte(pc_Mail);
    static_cast<QVBoxLayout *>(pc_Mail->layout())->addWidget(Karte, 1);
    pc_Mail->layout()->addWidget(la_Anz);
    pc_Mail->layout()->addWidget(bb_Senden);
    // ShowCard skips the card while another page is in front, so the change of page has to bring
    // it up to date.
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { ShowCard(); }));

    pc_Adr = FormKit::Seite(pc, "pc_Adr", QStringLiteral("Empfänger"), 2);
    la_Anz2 = new QLabel(pc_Adr);
    la_Anz2->setObjectName(QStringLiteral("la_Anz2"));
    bb_Senden2 = Knopf(pc_Adr, "bb_Senden2", QStringLiteral("Senden"), ax_MLSenden);
    ds_Adr = new FbDataSource(&dt_Adr, this);
    bp_Adr = new FbGridView(pc_Adr);
    bp_Adr->setObjectName(QStringLiteral("bp_Adr"));
    bp_Adr->setSelectionBehavior(QAbstractItemView::SelectRows);
    bp_Adr->SetDataSource(ds_Adr);
    bp_Adr->setContextMenuPolicy(Qt::ActionsContextMenu);
    bp_Adr->addActions({ax_EmpfaengerBearbeiten, ax_EinzelEmail});
    pa_MailX = new QWidget(pc_Adr);
    pa_MailX->setObjectName(QStringLiteral("pa_MailX"));
    auto *mailX = new QVBoxLayout(pa_MailX);
    meInhalt = new TvzkMemo(pa_MailX);
    meInhalt->setObjectName(QStringLiteral("meInhalt"));
    meInhalt->setReadOnly(true);
    bb_Anhang1 = AktionsKnopf(pa_MailX, "bb_Anhang1", ax_Anhang1);
    mailX->addWidget(meInhalt);
    mailX->addWidget(bb_Anhang1);
    // Stays hidden until ShowRecipientRow finds a recipient row with its own text.
    pa_MailX->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(la_Anz2), static_cast<QWidget *>(bb_Senden2),
                       static_cast<QWidget *>(bp_Adr), pa_MailX})
        pc_Adr->layout()->addWidget(w);
    connect(ds_Adr, &FbDataSource::dataChanged, this, guarded([this] { ShowRecipientRow(); }));

    pc_Status = FormKit::Seite(pc, "pc_Status", QStringLiteral("Status"), 2);
    me_Status = new TvzkMemo(pc_Status);
    me_Status->setObjectName(QStringLiteral("me_Status"));
    me_Status->setReadOnly(true);
    pc_Status->layout()->addWidget(me_Status);

    // The window's entries come first, above the base's separator.
    pugr->insertActions(pugr->actions().value(0), {ax_AbsenderBearbeiten, ax_AbsenderNeu, ax_Vorschau, ax_SendeProtokoll});
    SatzAktionen({[] { return am_MailinglisteEingabe().Neu(); }, [](int Id) { return am_MailinglisteEingabe().Bearbeiten(Id); },
                  [](int Id) { return am_MailinglisteEingabe().Kopie(Id); }, [](int Id) { MailinglistenDienst::Loesche(Id); }},
                 [this](int Id) { NachDialog(Id); });
    FillFilterCombo(cb_Filter_Adressgruppen);
}

Tam_Mailingliste::~Tam_Mailingliste() = default;

// The ID of the mailing selected in the list, or 0 when the list is closed, empty or at its end.
// The callers treat 0 as "no mailing" and do not read dt's fields then.
int Tam_Mailingliste::AktuelleID()
{
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

// Fills the box with the groups and kinds that occur in QJ_MAIL. One integer key carries both: 0
// is the entry for all groups, a positive key is a group ID, and a negative key is the negated
// ART, which OpenData turns back into a condition. The key chosen before is read ahead of Clear
// and set again at the end.
void Tam_Mailingliste::FillFilterCombo(TvzkKeyComboBox *Box)
{
    const QString key = Box->Key();
    Box->Clear();
    Box->AddKeyInt(0, QStringLiteral("Alle Adressgruppen"));
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT DISTINCT M.ADRGRP_ID,U.KURZ,U.BEZ FROM QJ_MAIL M LEFT JOIN QJ_UNIVERS U "
                                "ON U.ID=M.ADRGRP_ID ORDER BY U.KURZ"));
    for (query.execute(); !query.eof(); query.next()) {
        Box->AddKeyInt(query.field(QStringLiteral("ADRGRP_ID")).asInt(), GruppenText(query));
    }
    // The position in the list is the ART, so the empty first entry keeps the numbering and new
    // names belong at the end. ART 3 gives the key -3 with "Verträge Kind"; ART 9 lies beyond the
    // nine entries and shows as "9".
    static const QStringList arten = {
        QString(), QStringLiteral("Abrechnungen Zahler"), QStringLiteral("Abrechnungen Kind"),
        QStringLiteral("Verträge Kind"), QStringLiteral("Kinderblatt"), QStringLiteral("Essengeld Kind"),
        QStringLiteral("Essengeld Mitarbeiter"), QStringLiteral("Mahnungen Zahler"),
        QStringLiteral("Jahresbestätigungen Zahler")};
    query.setSql(QStringLiteral("SELECT DISTINCT M.ART  FROM QJ_MAIL M WHERE M.ART<>0 AND NOT M.ART IS NULL ORDER BY M.ART"));
    for (query.execute(); !query.eof(); query.next()) {
        const int art = query.field(QStringLiteral("ART")).asInt();
        Box->AddKeyInt(-art, art > 0 && art < arten.size() ? arten[art] : QString::number(art));
    }
    Box->SetKey(key.isEmpty() ? QStringLiteral("0") : key);
}

void Tam_Mailingliste::InitBrowser()
{
    FillFilterCombo(cb_Filter_Adressgruppen);
}

// Loads the list and then its recipients. A set ShowRecordId fetches just that record and leaves
// search text, group and period out, so the record is found whatever the filter says.
void Tam_Mailingliste::OpenData()
{
    if (InitRunning)
        return;
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_MAIL"), ShowRecordId);
    } else {
        const int gruppe = cb_Filter_Adressgruppen->KeyAsInteger();
        // Key -3 gives "ART=3", key 12 gives "ADRGRP_ID=12 AND ART=0", and key 0 gives "ART=0".
        // "Alle Adressgruppen" thus shows the ordinary mailings of all groups but none with
        // another ART.
        QString filter = gruppe < 0 ? QStringLiteral("ART=") + QString::number(-gruppe) : QStringLiteral("ART=0");
        if (gruppe > 0)
            filter = QStringLiteral("ADRGRP_ID=") + QString::number(gruppe) + QStringLiteral(" AND ") + filter;
        QString bedingung = SqlAnd(GetSuchBedingung(QStringLiteral("BETRIFFT")), filter);
        if (bb_Filter_Datum->HasZeitraum())
            bedingung = SqlAnd(bedingung, SQLDateBetween(QStringLiteral("ERSTELLT_AM"), bb_Filter_Datum->Von,
                                                         bb_Filter_Datum->Bis));
        OpenListe(QStringLiteral("SELECT * FROM QJ_MAIL WHERE ") + bedingung
                  + QStringLiteral(" ORDER BY GESENDET_AM DESC, ERSTELLT_AM DESC"));
    }
    const QString zeit = QStringLiteral("dd.mm.yyyy hh:nn:ss");
    FbColumnDesc absender = Spalte("ABSENDER_ID", QStringLiteral("Absender"), 30);
    // The column holds the ID of the sender; the short name shown for it is looked up in dmFast.
    // After a change to an address dmFast has to be reloaded before the list is drawn again.
    absender.text = [](const FbField &f) {
        QString kurz;
        dmFast().GetAdresseKurz(f.asInt(), kurz);
        return kurz;
    };
    const QList<FbColumnDesc> spalten = {
        Spalte("BETRIFFT", QStringLiteral("Betrifft"), 40), Spalte("ERSTELLT_AM", QStringLiteral("Erstellt am"), 19, true, zeit),
        Spalte("GESENDET_AM", QStringLiteral("Gesendet"), 19, true, zeit), absender,
        Spalte("ID", QStringLiteral("ID"), 0, false)};
    gv->SetDataSource(ds, spalten);
    // The column is hidden but still present, with ID among its fields.
    if (const int id = gv->FindColumn(QStringLiteral("ID")); id >= 0)
        gv->setColumnHidden(id, true);
    gv->BestFit(300);
    OpenEmpfaenger();
}

void Tam_Mailingliste::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    OpenEmpfaenger();
    ShowCard();
}

// Fills the card only while its page is in front, which spares the work when the user scrolls on
// another page.
void Tam_Mailingliste::ShowCard()
{
    if (pc->currentWidget() == pc_Mail)
        Karte->ShowMail(AktuelleID());
}

// Shows the recipients of the selected mailing: the logged ones once it is sent, otherwise the
// group's addresses that have an e-mail. Data set, counts and send action are reset first, so that
// the early returns leave nothing behind from the mailing selected before.
void Tam_Mailingliste::OpenEmpfaenger()
{
    const int id = AktuelleID();
    dt_Adr.close();
    la_Anz->clear();
    la_Anz2->clear();
    ax_MLSenden->setEnabled(false);
    if (id == 0)
        return;
    const bool gesendet = !dt.field(QStringLiteral("GESENDET_AM")).isNull();
    const int gruppe = dt.field(QStringLiteral("ADRGRP_ID")).asInt();
    // The join on 0=1 never matches. It supplies X_EMAIL, INHALT and ANHANG1 as NULL, so the grid
    // and ShowRecipientRow find the same columns as for a sent mailing.
    const QString gruppenSql = kRecipientColumns
                               + QStringLiteral("FROM QJ_ADR A  LEFT JOIN QJ_MAILX X ON 0=1 WHERE ( EXISTS (SELECT * FROM "
                                                "QJ_ADR_G WHERE ADRGRP_ID=:GRP AND ADR_ID=A.ID)) AND NOT A.EMAIL IS NULL "
                                                "ORDER BY A.KURZ");
    auto oeffneGruppe = [&] {
        dt_Adr.setSelectSql(gruppenSql);
        dt_Adr.param(QStringLiteral("GRP")).setInt(gruppe);
        dt_Adr.open();
    };
    pc->setTabText(pc->indexOf(pc_Adr), gesendet ? QStringLiteral("Gesendet an") : QStringLiteral("Empfänger"));
    if (gesendet) {
        // The log is spread over QJ_MAILX and QJ_MAILK, and a mailing may have rows in either. The
        // LEFT JOIN keeps a log row even when its address no longer exists. ORDER BY 2 sorts the
        // joined result by KURZ.
        dt_Adr.setSelectSql(kRecipientColumns + QStringLiteral("FROM QJ_MAILX X LEFT JOIN QJ_ADR A ON A.ID=X.ADR_ID WHERE "
                                                               "X.MAIL_ID=:ID UNION ")
                            + kRecipientColumns
                            + QStringLiteral(" FROM QJ_MAILK X LEFT JOIN QJ_ADR A ON A.ID=X.ADR_ID  WHERE X.MAIL_ID=:ID "
                                             "ORDER BY 2"));
        dt_Adr.param(QStringLiteral("ID")).setInt(id);
        dt_Adr.open();
        // A sent mailing without log rows falls back to the present members of its group, who need
        // not be the ones it went to.
        if (dt_Adr.eof()) {
            dt_Adr.close();
            oeffneGruppe();
        }
    } else if (gruppe != 0) {
        oeffneGruppe();
    } else {
        // Neither sent nor tied to a group: dt_Adr stays closed, the counts stay empty and sending
        // stays disabled.
        return;
    }
    // The count is taken with the cursor on the last row. first() then puts it back on the row
    // that the single send would use.
    dt_Adr.last();
    const int anzahl = dt_Adr.recordCount();
    dt_Adr.first();
    // The leading space of the second text is needed: ax_MLSendenExecute puts la_Anz into its
    // question, which reads "Wollen Sie diese Email an 25 Empfänger (mit Emailadressen) senden?"
    // for 25 recipients.
    const QString text = gesendet ? QStringLiteral("gesendet an %1 Empfänger").arg(anzahl)
                                  : QStringLiteral(" an %1 Empfänger (mit Emailadressen)").arg(anzahl);
    la_Anz->setText(text);
    la_Anz2->setText(text);
    ax_MLSenden->setEnabled(!gesendet && anzahl > 0);
    // The SendTo column, the address kept in the log, is shown only for mailings sent on or after
    // this fixed day.
    const bool sendTo = gesendet && dt.field(QStringLiteral("GESENDET_AM")).asDateTime().value() >= TDateTime::fromDate(QDate(2016, 11, 15)).value();
    bp_Adr->SetDataSource(ds_Adr, {Spalte("KURZ", QStringLiteral("Kurzname")), Spalte("EMAIL", QStringLiteral("Emailadresse")),
                                   Spalte("X_EMAIL", QStringLiteral("SendTo"), 0, sendTo),
                                   Spalte("ANREDE", QStringLiteral("Anrede")), Spalte("ART", QStringLiteral("Art")),
                                   Spalte("ID", QString(), 0, false), Spalte("INHALT", QString(), 0, false),
                                   Spalte("ANHANG1", QString(), 0, false)});
    bp_Adr->BestFit(300);
    ShowRecipientRow();
}

// Shows the logged text and attachment of the current recipient. Rows from the group query carry
// NULL in both, so the panel disappears for them. The attachment button lies inside the panel and
// is therefore visible only when there is a text too.
void Tam_Mailingliste::ShowRecipientRow()
{
    const bool zeile = dt_Adr.isOpen() && !dt_Adr.eof();
    const bool inhalt = zeile && !dt_Adr.field(QStringLiteral("INHALT")).isNull();
    pa_MailX->setVisible(inhalt);
    meInhalt->SetLines(inhalt ? dt_Adr.field(QStringLiteral("INHALT")).asText().split(QLatin1Char('\n')) : QStringList());
    const bool anhang = zeile && !dt_Adr.field(QStringLiteral("ANHANG1")).isNull();
    bb_Anhang1->setVisible(anhang);
    if (anhang) {
        const QString pfad = dt_Adr.field(QStringLiteral("ANHANG1")).asText();
        ax_Anhang1->setText(QFileInfo(pfad).fileName());
        ax_Anhang1->setToolTip(pfad);
    }
}

// Fetches address, name and signature of the sender given by ABSENDER_ID of the current mailing.
// dt must stand on a row.
void Tam_Mailingliste::Absender(QString &Email, QString &Name, QString &Signatur)
{
    FbQuery query(trans);
    MailingAbsender(query, dt.field(QStringLiteral("ABSENDER_ID")).asInt(), Email, Name, Signatur);
}

// Builds the text common to all recipients from the current row of dt: salutation lines, content,
// signature. The result still lacks the salutation itself, which SetSalutation adds for each
// recipient.
void Tam_Mailingliste::BuildMailBody(QStringList &Body, QStringList &Anhaenge)
{
    Body.clear();
    // The first line is kept free for the salutation, and the second is the blank line between it
    // and the content.
    if (dt.field(QStringLiteral("MITANREDE")).asInt() == 1)
        Body << QString() << QString();
    Body << dt.field(QStringLiteral("INHALT")).asText();
    QString email, name, signatur;
    Absender(email, name, signatur);
    if (!signatur.isEmpty())
        Body << signatur;
    Anhaenge.clear();
    // Blank paths are left out and the rest moves up: with ANHANG1 and ANHANG3 filled, the
    // protocol numbers them "Anhang 1" and "Anhang 2".
    for (const char *feld : {"ANHANG1", "ANHANG2", "ANHANG3"})
        if (const QString pfad = dt.field(QString::fromLatin1(feld)).asText(); !pfad.trimmed().isEmpty())
            Anhaenge << pfad;
}

// Overwrites the line that BuildMailBody kept free. Without MITANREDE the first entry is the
// content itself, hence the return before it could be replaced.
void Tam_Mailingliste::SetSalutation(QStringList &Body, const QString &Anrede)
{
    if (dt.field(QStringLiteral("MITANREDE")).asInt() != 1 || Body.isEmpty())
        return;
    // A blank Anrede leaves the line empty. Otherwise the expanded text gets a comma unless it
    // ends with one: "Liebe Eltern" becomes "Liebe Eltern,".
    QString zeile = Anrede.trimmed().isEmpty() ? QString() : ExpandAnredeCode(Anrede).trimmed();
    if (!zeile.isEmpty() && !zeile.endsWith(QLatin1Char(',')))
        zeile += QLatin1Char(',');
    Body[0] = zeile;
}

// Writes a fault to the status page and makes the running CheckSenden fail. A mere remark has to
// go to me_Status directly, as the hint about the e-mail setup does.
void Tam_Mailingliste::Status(const QString &Text)
{
    me_Status->AddParagraphs(Text + QLatin1Char(';'));
    FKeinFehler = false;
}

// Adds the size of the file to Groesse, which the caller starts at 0 and passes on from file to
// file. A missing file or a folder adds nothing and is reported through Status, so the check fails
// even if the caller ignores the return value.
bool Tam_Mailingliste::CheckAttachment(const QString &Path, qint64 &Groesse)
{
    const QFileInfo info(Path);
    if (!info.isFile()) {
        Status(QStringLiteral("Der Anhang ") + Path + QStringLiteral(" existiert nicht."));
        return false;
    }
    Groesse += info.size();
    return true;
}

// Goes through all checks instead of stopping at the first fault, so the user sees everything to
// be corrected at once. Alle chooses between all recipients and the current one. The result is
// FKeinFehler, which is set here and cleared by each call of Status.
bool Tam_Mailingliste::CheckSenden(bool Alle)
{
    FKeinFehler = true;
    TdmPAR &par = dmPAR();
    // Kept apart from FKeinFehler so that the hint about the setup appears only for missing access
    // settings and not for a bad address, say.
    bool zugang = true;
    if (par.GetString(QStringLiteral("SMTPHOST")).trimmed().isEmpty()) {
        Status(QStringLiteral("Der Smtp-Hostname ist leer."));
        zugang = false;
    }
    // User ID and password are required when either of the two lowest bits is set: for 1, 2 or 3,
    // but not for 0 or 4.
    if (par.GetInteger(QStringLiteral("SMTPANMELDUNG"), 0) & 3) {
        if (par.GetString(QStringLiteral("SMTPUSERID")).isEmpty()) {
            Status(QStringLiteral("Die Smtp-UserID ist leer."));
            zugang = false;
        }
        if (par.GetString(QStringLiteral("SMTPPASSWORT")).isEmpty()) {
            Status(QStringLiteral("Das Smtp-Passwort ist leer."));
            zugang = false;
        }
    }
    if (!zugang) {
        me_Status->AddRule();
        me_Status->AddLine(QStringLiteral("Bitte richten Sie Ihren Emailzugang ein. (Optionen/Email einrichten)"));
        me_Status->AddDoubleRule();
    }
    QStringList body, anhaenge;
    BuildMailBody(body, anhaenge);
    qint64 groesse = 0;
    for (const QString &pfad : anhaenge)
        CheckAttachment(pfad, groesse);
    // Exactly 3145728 bytes pass without a question; one byte more asks. Yes leaves the check as
    // it stands, No counts as a fault and stops the send.
    if (groesse > MaxAnhang
        && !JaNeinFrage(QStringLiteral("Der Emailanhang ist ") + ByteSizeText(groesse) + QStringLiteral(" groß.\r")
                        + QStringLiteral("Deshalb kann die Übermittlung der Email lange dauern oder gänzlich "
                                         "unmöglich sein.\r\r")
                        + QStringLiteral("Wollen Sie die Email trotzdem versenden?")))
        Status(QStringLiteral("Der Email-Anhang ist zu groß : ") + ByteSizeText(groesse));
    QString email, name, signatur;
    Absender(email, name, signatur);
    if (name.trimmed().isEmpty())
        Status(QStringLiteral("Der Absender hat keinen Namen \"") + name + u'"');
    if (!IsValidEmail(email))
        Status(QStringLiteral("Der Absender ") + name + QStringLiteral(" hat eine ungültige Emailadresse \"") + email + u'"');
    // A single invalid address fails the whole check, so a serial send does not start with a list
    // that it could serve only in part.
    for (const Empfaenger &an : EmpfaengerListe(Alle))
        if (!IsValidEmail(an.email))
            Status(QStringLiteral("Der Empfänger ") + an.kurz + QStringLiteral(" hat eine ungültige Emailadresse \"")
                   + an.email + u'"');
    return FKeinFehler;
}

// Copies the recipients out of dt_Adr, so the caller can work through them without depending on
// the cursor. The list is empty when no recipients are open; without Alle it holds just the
// current row.
QList<Tam_Mailingliste::Empfaenger> Tam_Mailingliste::EmpfaengerListe(bool Alle)
{
    QList<Empfaenger> liste;
    if (!dt_Adr.isOpen() || dt_Adr.eof())
        return liste;
    auto zeile = [this] {
        return Empfaenger{dt_Adr.field(QStringLiteral("ID")).asInt(), dt_Adr.field(QStringLiteral("KURZ")).asText(),
                          dt_Adr.field(QStringLiteral("EMAIL")).asText().trimmed(),
                          dt_Adr.field(QStringLiteral("ANREDE")).asText()};
    };
    if (!Alle)
        return {zeile()};
    // The loop moves the cursor that the grid shows as well, so the row is remembered and set
    // again afterwards.
    const int aktuell = dt_Adr.recNo();
    for (dt_Adr.first(); !dt_Adr.eof(); dt_Adr.next())
        liste << zeile();
    dt_Adr.setRecNo(aktuell);
    return liste;
}

// Sends one mail and notes it on the status page. The salutation is written into the caller's
// Body, which then holds the text exactly as sent and can go into the log. A caller with several
// recipients has to pass a fresh copy each time.
bool Tam_Mailingliste::SendeAn(const Empfaenger &An, const QString &Betreff, QStringList &Body,
                               const QStringList &Anhaenge, const QString &AbsName, const QString &AbsEmail)
{
    me_Status->AddLine(An.email);
    SetSalutation(Body, An.anrede);
    // SendEmail reports success as 0.
    const bool gesendet = TdmEmailSenden::SendEmail(An.email, Betreff, AbsEmail, AbsName, Body, Anhaenge) == 0;
    me_Status->AddLine(QString(80, QLatin1Char('-')));
    return gesendet;
}

// Sends the mailing to all its recipients. Checks and question come first, then the lock, then the
// loop, which stops at the first failure or on cancel. Abschliessen runs only after a pass through
// the whole list, so an interrupted mailing stays open and the next run skips those already
// recorded.
void Tam_Mailingliste::ax_MLSendenExecute()
{
    const int id = AktuelleID();
    if (id == 0 || !dt_Adr.isOpen() || dt_Adr.eof())
        return;
    if (!dt.field(QStringLiteral("GESENDET_AM")).isNull()) {
        ShowInfoBox(QStringLiteral("Die E-Mail wurde bereits gesendet.\r\n")
                    + GermanFormat::formatDateTime(dt.field(QStringLiteral("GESENDET_AM")).asDateTime()));
        return;
    }
    me_Status->Clear();
    pc->setCurrentWidget(pc_Status);
    if (!CheckSenden(true)) {
        ShowErrorBox(QStringLiteral("Fehler beim Emailversand"));
        return;
    }
    // Asked before the row is locked, so a question left open holds up no other workstation.
    if (!JaNeinFrage(QStringLiteral("Wollen Sie diese Email") + la_Anz->text() + QStringLiteral(" senden?")))
        return;

    // One workstation at a time: the mailing's row stays locked while it is sent.
    MailinglistenDienst::TVersand versand(Datenbank().dbMandant.Connection(), id);

    // Subject, text, sender and recipients are all read before the loop. The pauses handle events,
    // and a change of row in the grid meanwhile must not alter the mailing being sent.
    const QString betreff = dt.field(QStringLiteral("BETRIFFT")).asText();
    QStringList body, anhaenge;
    BuildMailBody(body, anhaenge);
    QString absEmail, absName, signatur;
    Absender(absEmail, absName, signatur);
    const QList<Empfaenger> liste = EmpfaengerListe(true);
    ProgressScope progress(QStringLiteral("Bitte warten..."), QString(), int(liste.size()));
    int gesendet = 0;
    bool fehler = false, abgebrochen = false;
    // Declared outside the try so that the handler can name the recipient at which the send broke
    // off.
    QString email;
    try {
        for (qsizetype i = 0; i < liste.size(); ++i) {
            if (progress.cancelled()) {
                abgebrochen = true;
                break;
            }
            const Empfaenger &an = liste[i];
            email = an.email;
            // Recipients recorded by an earlier run move the progress on but do not count in
            // gesendet, and so do not bring the next pause closer.
            if (versand.SchonGesendet(an.id)) {
                progress.step();
                continue;
            }
            // A fresh copy for each recipient keeps the common text unchanged; the copy, with its
            // salutation, is what gets logged.
            QStringList persoenlich = body;
            const bool ok = SendeAn(an, betreff, persoenlich, anhaenge, absName, absEmail);
            // Only a mail that went out is recorded: a failed one is neither logged nor counted.
            if (ok)
                versand.Gesendet(an.id, an.email, betreff, persoenlich);
            progress.step(email);
            if (!ok) {
                fehler = true;
                break;
            }
            ++gesendet;
            const bool weitere = i + 1 < liste.size();
            // Pauses after every tenth mail sent in this run if the list goes on: 25 recipients
            // pause after 10 and 20, but 20 recipients only after 10.
            if (gesendet % 10 == 0 && weitere && !Warten60(progress)) {
                abgebrochen = true;
                break;
            }
        }
    } catch (const EAbort &) {
        // EAbort passes on without a line on the status page. Other exceptions first leave their
        // text and the address there. Both skip Abschliessen and Relocate below.
        throw;
    } catch (const std::exception &e) {
        me_Status->AddLine(QString::fromUtf8(e.what()));
        me_Status->AddLine(QStringLiteral("Fehler beim Senden an: ") + email);
        me_Status->AddLine(QString(80, QLatin1Char('=')));
        throw;
    }
    me_Status->AddLine(QString(80, QLatin1Char('=')));
    if (abgebrochen) {
        me_Status->AddLine(QStringLiteral("Der Versand wurde abgebrochen."));
        ShowInfoBox(QStringLiteral("Der Versand wurde abgebrochen. Es wurden %1 E-Mails versandt; beim nächsten "
                                   "Senden erhalten nur die übrigen Empfänger die E-Mail.")
                        .arg(gesendet));
    } else if (fehler) {
        ShowErrorBox(QStringLiteral("Fehler beim Emailversand"));
    } else {
        // Reached also when every recipient was skipped as already recorded, which closes a
        // mailing whose earlier run broke off after its last mail.
        versand.Abschliessen(Jetzt());
    }
    Relocate(id);
}

// Sends the mailing to the current recipient only. Unlike the serial send it neither looks at
// GESENDET_AM nor locks the row, so it also works for a mailing already sent and can repeat a mail
// to the same person.
void Tam_Mailingliste::ax_EinzelEmailExecute()
{
    const int id = AktuelleID();
    if (id == 0 || !dt_Adr.isOpen() || dt_Adr.eof())
        return;
    me_Status->Clear();
    pc->setCurrentWidget(pc_Status);
    if (!CheckSenden(false)) {
        ShowErrorBox(QStringLiteral("Fehler beim Emailversand"));
        return;
    }
    // value(0) yields an empty recipient instead of failing should the list be empty.
    const Empfaenger an = EmpfaengerListe(false).value(0);
    if (!JaNeinFrage(QStringLiteral("Wollen Sie diese Email an ") + an.email + QStringLiteral(" senden?")))
        return;
    QStringList body, anhaenge;
    BuildMailBody(body, anhaenge);
    QString absEmail, absName, signatur;
    Absender(absEmail, absName, signatur);
    const QString betreff = dt.field(QStringLiteral("BETRIFFT")).asText();
    // body was filled in by SendeAn, so the log receives the text with the salutation. A failed
    // mail is not logged.
    if (SendeAn(an, betreff, body, anhaenge, absName, absEmail))
        MailinglistenDienst::ProtokolliereGesendet(Datenbank().dbMandant.Connection(), id, an.id, an.email, betreff, body);
    else
        ShowErrorBox(QStringLiteral("Fehler beim Emailversand"));
    Relocate(id);
}

// Writes the mailing with sender, recipients and text to the status page without sending anything.
// The text is the common one: with MITANREDE it begins with two empty lines instead of a
// salutation.
void Tam_Mailingliste::ax_SendeProtokollExecute()
{
    if (AktuelleID() == 0)
        return;
    const QString linie(80, QLatin1Char('-'));
    const QString doppel(80, QLatin1Char('='));
    QString email, name, signatur;
    Absender(email, name, signatur);
    me_Status->Clear();
    me_Status->AddLine(linie);
    me_Status->AddLine(QStringLiteral("Absender:  ") + email);
    me_Status->AddLine(QString(11, u' ') + name);
    me_Status->AddLine(linie);
    for (const Empfaenger &an : EmpfaengerListe(true)) {
        me_Status->AddLine(QStringLiteral("Empfänger: ") + an.email);
        me_Status->AddLine(QString(11, u' ') + an.kurz);
    }
    me_Status->AddLine(doppel);
    me_Status->AddLine(QStringLiteral("Betrifft:  ") + dt.field(QStringLiteral("BETRIFFT")).asText());
    me_Status->AddLine(linie);
    QStringList body, anhaenge;
    BuildMailBody(body, anhaenge);
    // An entry of the body may hold several lines. "\r\n" is tried before "\n", so no carriage
    // return is left at the end of a line.
    for (const QString &teil : body)
        for (const QString &zeile : teil.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
            me_Status->AddLine(zeile);
    for (int i = 0; i < anhaenge.size(); ++i) {
        me_Status->AddLine(linie);
        me_Status->AddLine(QStringLiteral("Anhang %1: ").arg(i + 1) + QFileInfo(anhaenge[i]).fileName());
    }
    me_Status->AddLine(doppel);
    pc->setCurrentWidget(pc_Status);
}

// Writes every recipient's mail in full, with the personal salutation, and sends nothing. It uses
// the same building steps as the send. Attachments appear with their whole path here, while the
// protocol shows the file name only.
void Tam_Mailingliste::ax_VorschauExecute()
{
    if (AktuelleID() == 0 || !dt_Adr.isOpen())
        return;
    const QString linie(80, QLatin1Char('-'));
    const QString doppel(80, QLatin1Char('='));
    QString email, name, signatur;
    Absender(email, name, signatur);
    QStringList body, anhaenge;
    BuildMailBody(body, anhaenge);
    me_Status->Clear();
    for (const Empfaenger &an : EmpfaengerListe(true)) {
        QStringList persoenlich = body;
        SetSalutation(persoenlich, an.anrede);
        me_Status->AddLine(an.email);
        me_Status->AddLine(linie);
        me_Status->AddLine(dt.field(QStringLiteral("BETRIFFT")).asText());
        me_Status->AddLine(linie);
        me_Status->AddLine(email + QStringLiteral(" - ") + name);
        me_Status->AddLine(linie);
        for (const QString &teil : persoenlich)
            for (const QString &z : teil.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
                me_Status->AddLine(z);
        for (int i = 0; i < anhaenge.size(); ++i) {
            me_Status->AddLine(linie);
            me_Status->AddLine(QStringLiteral("Anhang %1: ").arg(i + 1) + anhaenge[i]);
        }
        me_Status->AddLine(doppel);
    }
    me_Status->AddLine(doppel);
    pc->setCurrentWidget(pc_Status);
}

// Offers every group from QJ_UNIVERS, whereas FillFilterCombo lists only groups that a mailing
// already uses. A newly created group would be missing there.
void Tam_Mailingliste::FillAlleGruppen(TvzkKeyComboBox *Box)
{
    Box->Clear();
    Box->AddKeyInt(0, QStringLiteral("Alle Adressgruppen"));
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT ID,KURZ,BEZ FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ"));
    for (query.execute(); !query.eof(); query.next())
        Box->AddKeyInt(query.field(QStringLiteral("ID")).asInt(), GruppenText(query));
}

void Tam_Mailingliste::ax_AdressenZuweisenExecute()
{
    // Negative keys are the kinds of serial mails, not groups.
    GruppeZuweisen(std::max(0, cb_Filter_Adressgruppen->KeyAsInteger()));
    navRefreshClick();
}

// Creates a group, has addresses assigned to it and starts a new mailing. The box must hold the
// new group before its key can be set, and the list is loaded for that group before ax_Neu opens
// the input.
void Tam_Mailingliste::ax_NeueAdressgruppeExecute()
{
    const int gruppe = Td4FrameEingabeOT::UniversEingabe(26, GetUniversTitel(26));
    if (gruppe == 0)
        return;
    GruppeZuweisen(gruppe);
    FillAlleGruppen(cb_Filter_Adressgruppen);
    cb_Filter_Adressgruppen->SetKeyAsInteger(gruppe);
    LoadData();
    ax_Neu->trigger();
}

void Tam_Mailingliste::ax_AbsenderBearbeitenExecute()
{
    const int absender = AktuelleID() == 0 ? 0 : dt.field(QStringLiteral("ABSENDER_ID")).asInt();
    if (absender == 0 || AdressEingabe(absender, QString()) == 0)
        return;
    // The sender column takes its names from dmFast, so this reload has to come before the refresh
    // or the old name would be shown again.
    dmFast().LoadAll();
    navRefreshClick();
}

// Only dmFast is reloaded: no mailing in the list refers to the new address yet.
void Tam_Mailingliste::ax_AbsenderNeuExecute()
{
    if (AdressEingabe(0, QStringLiteral("B")) != 0)
        dmFast().LoadAll();
}

void Tam_Mailingliste::ax_EmpfaengerBearbeitenExecute()
{
    const int empfaenger =
        dt_Adr.isOpen() && !dt_Adr.eof() && dt_Adr.recordCount() > 0 ? dt_Adr.field(QStringLiteral("ID")).asInt() : 0;
    if (empfaenger == 0 || AdressEingabe(empfaenger, QString()) == 0)
        return;
    // Reopening puts the cursor on the first row, so the edited recipient has to be looked up
    // again afterwards.
    OpenEmpfaenger();
    LocateID(&dt_Adr, empfaenger);
}

// Brings the window up to date after a record dialog and selects the record Id; 0 changes nothing.
// The filter box is refilled first, because the mailing may use a group or kind not listed so far.
// The recipients come last, as they depend on the row just found.
void Tam_Mailingliste::NachDialog(int Id)
{
    if (Id == 0)
        return;
    FillFilterCombo(cb_Filter_Adressgruppen);
    LoadData();
    LocateRecord(&dt, QStringLiteral("ID"), QVariantList{Id});
    OpenEmpfaenger();
}

// The one shared window, handed out by SingleInstance. A reference kept from here must not be used
// after FreeAm_Mailingliste.
Tam_Mailingliste &am_Mailingliste()
{
    return SingleInstance<Tam_Mailingliste>::get();
}

void FreeAm_Mailingliste()
{
    SingleInstance<Tam_Mailingliste>::release();
}
