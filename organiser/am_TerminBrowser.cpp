/*
 * Lists appointments by kind, visibility, address group, period and search text, and shows the
 * current one on a card. A change of a filter calls LoadData; OpenData then collects the controls
 * in a TTerminFilter, and TerminBrowserSQL turns it into a statement without touching any control.
 * Scrolling refreshes the card, which calls back into KarteFuellen. The dialogs and imports end in
 * NachDialog, so that the list shows what they changed.
 */
#include "am_TerminBrowser.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "am_EingabeFarbe.h"
#include "am_DruckKalenderWoche.h"
#include "am_TerminEingabe.h"
#include "am_TerminJahressicht.h"
#include "am_TerminVorlage_2012.h"
#include "am_rvMinimal.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "dm_Termin.h"
#include "jqn_MemData.h"
#include "OrgFenster.h"
#include "vz7_DatumButton.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

using namespace FormKit;
using namespace OrgFenster;

namespace {

// The order matters: ArtText uses the position in this list as the index into its texts, and the
// filter box offers the kinds in this order. A new kind needs an entry at the same position in
// both lists.
const QStringList kArten = {QStringLiteral("E"), QStringLiteral("Z"), QStringLiteral("Y"), QStringLiteral("M"),
                            QStringLiteral("J")};

// For example "Y" stands at index 2 and gives "Zyklischer Termin". An unknown letter gives an
// empty text.
QString ArtText(const QString &Art)
{
    static const QStringList texte = {QStringLiteral("Einzeltermin"), QStringLiteral("Zeitraum"),
                                      QStringLiteral("Zyklischer Termin"), QStringLiteral("Multi-Termin"),
                                      QStringLiteral("Jahrestag")};
    const int i = kArten.indexOf(Art);
    return i < 0 ? QString() : texte.at(i);
}

// The stored code is the position in the list: 2 gives "14 tägig", 8 gives "drei wöchig". New
// texts can therefore only be added at the end. A code outside 0 to 8 gives an empty text.
QString WiederholungText(int Code)
{
    static const QStringList texte = {QStringLiteral("(keine Wiederholung)"), QStringLiteral("wöchentlich"),
                                      QStringLiteral("14 tägig"), QStringLiteral("monatlich"),
                                      QStringLiteral("zwei monatlich"), QStringLiteral("drei monatlich"),
                                      QStringLiteral("halb jährlich"), QStringLiteral("jährlich"),
                                      QStringLiteral("drei wöchig")};
    return Code >= 0 && Code < texte.size() ? texte.at(Code) : QString();
}

// Joins two conditions and leaves out an empty one, so a chain can start with an empty string. It
// sets no brackets: the result must be bracketed before it is combined with AND.
QString Oder(const QString &A, const QString &B)
{
    if (A.trimmed().isEmpty())
        return B;
    if (B.trimmed().isEmpty())
        return A;
    return A + QStringLiteral(" OR ") + B;
}

// An end that is not set has the value 0 and is left out, together with the word "bis".
QString Spanne(TDateTime Von, TDateTime Bis)
{
    QString text = DateTimeToStrOrEmpty(Von);
    if (Bis.value() > 0)
        text += QStringLiteral(" bis ") + DateTimeToStrOrEmpty(Bis);
    return text;
}

}  // namespace

// Builds the condition step by step; SqlAnd adds each further restriction to what is there
// already. Only the search text goes through Werte, while the numbers and the kind are written
// into the statement. Without a search text, kind or period the visibility condition still
// remains, so the list is restricted to what this user may see.
QString TerminBrowserSQL(const TTerminFilter &F, TSqlWerte &Werte)
{
    QString w;
    // Mode 0 finds the text anywhere in the title, any other mode only at its beginning. Search
    // text and title are both compared in upper case.
    if (!F.SuchText.isEmpty())
        w = (F.SuchModus == 0 ? QStringLiteral("UPPER(T.KURZ) CONTAINING ") : QStringLiteral("UPPER(T.KURZ) STARTING WITH "))
            + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(F.SuchText));
    // The kind is written into the statement as text, so only the letters of kArten are let
    // through; anything else counts as "all kinds".
    const QString art = kArten.contains(F.Art) ? F.Art : QString();
    const QString artTerm = QStringLiteral("T.ART='") + art + u'\'';
    // When only cyclic appointments are wanted, the period is ignored: the row holds the start in
    // VON and a repetition code, so a test of VON would drop appointments whose repetitions fall
    // into the period.
    if (art == QStringLiteral("Y")) {
        w = SqlAnd(w, artTerm);
    } else if (F.MitZeitraum) {
        QString p;
        // Anniversaries are compared by day and month only, so one from 12.05.1990 is found in a
        // period covering May 2024.
        if (art.isEmpty() || art == QStringLiteral("J"))
            p = u'(' + SQLDayMonthBetween(QStringLiteral("T.VON"), F.Von, F.Bis) + QStringLiteral(" AND T.ART='J')");
        // The single dates of a multi appointment are rows of QJ_TERMINX; one of them within the
        // period is enough.
        if (art.isEmpty() || art == QStringLiteral("M"))
            p = Oder(p, QStringLiteral("EXISTS (SELECT * FROM QJ_TERMINX X WHERE X.TERMIN_ID=T.ID AND ")
                            + SQLDateBetween(QStringLiteral("X.DATUM"), F.Von, F.Bis) + u')');
        // Every appointment whose span overlaps the period; one without an end is a day.
        p = Oder(p, QStringLiteral("(CAST(T.VON AS DATE)<=") + DateToSQL(u'\'', F.Bis)
                        + QStringLiteral(" AND CAST(COALESCE(T.BIS,T.VON) AS DATE)>=") + DateToSQL(u'\'', F.Von) + u')');
        // The brackets are needed because p consists of parts joined by OR, and AND binds more
        // tightly. For period 01.03. to 31.03., an appointment from 28.02. to 02.03. passes the
        // overlap test: it starts by 31.03. and ends on or after 01.03.
        w = SqlAnd(w, u'(' + p + u')');
        // The overlap test accepts every kind, so a chosen kind has to be required once more for
        // the whole expression.
        if (!art.isEmpty())
            w = SqlAnd(w, artTerm);
    } else if (!art.isEmpty()) {
        w = SqlAnd(w, artTerm);
    }
    const QString user = QString::number(F.Bearbeiter);
    // 0 lists the public appointments of all users, 1 the user's own private ones, and any other
    // value (the box uses 99) the public ones and all of his own. None of the three lets through
    // another user's private appointment. A row whose PRIVAT is NULL fulfils neither comparison
    // and appears only in the third case, for its owner.
    if (F.Privat == 0)
        w = SqlAnd(w, QStringLiteral("(T.PRIVAT=0)"));
    else if (F.Privat == 1)
        w = SqlAnd(w, QStringLiteral("(T.PRIVAT=1 AND T.BEARB_ID=") + user + u')');
    else
        w = SqlAnd(w, QStringLiteral("(T.PRIVAT=0 OR T.BEARB_ID=") + user + u')');
    // Group 0 stands for all groups and adds no condition.
    if (F.AdrGrp != 0)
        w = SqlAnd(w, QStringLiteral("T.ADRGRP_ID=") + QString::number(F.AdrGrp));
    // Newest first; title and ID settle the order of appointments with the same start.
    return QStringLiteral("SELECT * FROM QJ_TERMIN T") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w)
         + QStringLiteral(" ORDER BY VON DESC,KURZ,ID");
}

Tam_TerminBrowser::Tam_TerminBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_TerminBrowser"));
    setWindowTitle(QStringLiteral("Termine"));

    // activated is emitted only when the user picks an entry, so filling and presetting the boxes
    // below loads nothing. After loading, the focus goes to the grid, ready for the keyboard.
    auto neueBox = [this](const char *Name) {
        auto *box = new TvzkKeyComboBox(pa_Filter);
        box->setObjectName(QString::fromLatin1(Name));
        box->setProperty("tag", 99);
        connect(box, &QComboBox::activated, this, guarded([this](int) {
                    LoadData();
                    gr->setFocus();
                }));
        return box;
    };
    cb_Filter_Art = neueBox("cb_Filter_Art");
    // The empty key means no restriction; TerminBrowserSQL treats an empty kind in the same way.
    cb_Filter_Art->AddKey(QString(), QStringLiteral("[Alle Terminarten]"));
    for (const QString &art : kArten)
        cb_Filter_Art->AddKey(art, ArtText(art));
    cb_Filter_Art->SetKey(QString());
    cb_Filter_Privat = neueBox("cb_Filter_Privat");
    // 99 is neither 0 nor 1 and so reaches the last visibility case in TerminBrowserSQL.
    cb_Filter_Privat->AddKeyInt(99, QStringLiteral("private & öffentliche Termine"));
    cb_Filter_Privat->AddKeyInt(0, QStringLiteral("nur öffentliche Termine"));
    cb_Filter_Privat->AddKeyInt(1, QStringLiteral("nur private Termine"));
    cb_Filter_Privat->SetKeyAsInteger(99);
    cb_Filter_AdrGrp = neueBox("cb_Filter_AdrGrp");
    bb_Datum = new TvzkDatumButton(pa_Filter);
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    bb_Datum->SetZeitraumMenu(true);
    // Without a period HasZeitraum() is false, and the list then has no date condition at all.
    bb_Datum->SetOhneZeitraumErlaubt(true);
    bb_Datum->SetAnzeigeModus(vzkdbm_Jahr);
    bb_Datum->OnDatumChanged = [this](TDateTime &) { runGuarded([this] { LoadData(); }); };

    if (!pa_Filter->layout())
        new QHBoxLayout(pa_Filter);
    auto *filter = static_cast<QHBoxLayout *>(pa_Filter->layout());
    filter->addWidget(Feldgruppe(pa_Filter, "gb_Filter_Art", QStringLiteral("Terminart"), cb_Filter_Art), 1);
    filter->addWidget(Feldgruppe(pa_Filter, "gb_Filter_Privat", QStringLiteral("Sichtbarkeit"), cb_Filter_Privat), 1);
    gb_Filter_AdrGrp = Feldgruppe(pa_Filter, "gb_Filter_AdrGrp", QStringLiteral("Adressgruppe"), cb_Filter_AdrGrp);
    filter->addWidget(gb_Filter_AdrGrp, 1);
    filter->addWidget(Feldgruppe(pa_Filter, "gb_Datum", QStringLiteral("Zeitraum"), bb_Datum));

    pc_Termin = Seite(pc, "pc_Termin", QStringLiteral("Termin"), 2);
    pc_Termin->setProperty("tag", 77);
    // The card does not know the data: it gets a callback and has its content written by
    // KarteFuellen.
    Karte = new Tam_rvMinimal(pc_Termin, [this] { KarteFuellen(); }, 80, 400, 0);
    pc_Termin->layout()->addWidget(Karte);

    // Work is copied into the connection, because the parameter is gone when the action is
    // triggered. With an empty hint the caption serves as the tool tip.
    auto aktion = [this](const char *Name, const QString &Caption, const QString &Hint, std::function<void()> Work) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        action->setToolTip(Hint.isEmpty() ? Caption : Hint);
        connect(action, &QAction::triggered, this, guarded([Work](bool) { Work(); }));
        return action;
    };
    ax_Import_ics = aktion("ax_Import_ics", QStringLiteral("Termine importieren"),
                           QStringLiteral("Termine aus einer *.ics Datei importieren"), [this] { ImportICS(); });
    ax_Import_ini = aktion("ax_Import_ini", QStringLiteral("Termine aus Ini-Datei importieren"),
                           QStringLiteral("Termine aus einer Ini-Datei importieren"), [this] { ImportIni(); });
    ax_Export_ini = aktion("ax_Export_ini", QStringLiteral("Termine in Ini-Datei exportieren"), QString(),
                           [] { dmTermin().ExportDesktopKalender(true); });
    ax_Export_ics = aktion("ax_Export_ics", QStringLiteral("Termine in ICS-Datei exportieren"), QString(),
                           [] { dmTermin().ExportICS(true); });
    ax_DeleteAlleTermine = aktion("ax_DeleteAlleTermine", QStringLiteral("Alle angezeigten Termine löschen"), QString(),
                                  [this] { ax_DeleteAlleTermineExecute(); });
    // Puts the action at the top. The check is needed because first() must not be called on an
    // empty list.
    if (!pugr->actions().isEmpty())
        pugr->insertAction(pugr->actions().first(), ax_DeleteAlleTermine);
    else
        pugr->addAction(ax_DeleteAlleTermine);
    auto *leiste = new QToolBar(pc_Termin);
    leiste->setObjectName(QStringLiteral("tb_Termin"));
    leiste->addActions({ax_Import_ics, ax_Import_ini, ax_Export_ics, ax_Export_ini});
    static_cast<QVBoxLayout *>(pc_Termin->layout())->insertWidget(0, leiste);

    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { NachDialog(am_TerminEingabe().Anlegen()); }));
    // Reloads only after a successful edit. With no current row the ID is 0, and the dialog is not
    // opened.
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0 && am_TerminEingabe().Bearbeiten(id))
                    NachDialog(id);
            }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0)
                    NachDialog(am_TerminEingabe().Kopieren(id));
            }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));

    ax_MultiTermin = aktion("ax_MultiTermin", QStringLiteral("Multitermine"), QString(), [this] {
        if (const int id = AktuelleID(); id != 0 && am_TerminJahressicht().Bearbeiten(id))
            NachDialog(id);
    });
    ax_Multitermin_New = aktion("ax_Multitermin_New", QStringLiteral("Neuer Multitermin"), QString(),
                                [this] { NachDialog(am_TerminJahressicht().Anlegen()); });
    ax_DruckListe = aktion("ax_DruckListe", QStringLiteral("Druck Liste"), QString(), [this] { ax_DruckListeExecute(); });
    ax_DruckBlatt = aktion("ax_DruckBlatt", QStringLiteral("Druck Blatt"), QString(), [this] {
        if (const int id = AktuelleID(); id != 0)
            am_TerminVorlage_2012().DruckeBlatt(id);
    });
    ax_DruckKalenderwoche = aktion("ax_DruckKalenderwoche", QStringLiteral("Druck Kalenderwoche"), QString(),
                                   [] { am_DruckKalenderWoche().Ausfuehren(); });
    tb->addActions({ax_DruckListe, ax_DruckBlatt, ax_DruckKalenderwoche});
    // Hidden until DoAfterScrollDelayed finds a multi appointment in the current row.
    ax_MultiTermin->setVisible(false);
    auto *knoepfe = static_cast<QBoxLayout *>(pa_Button->layout());
    for (auto [action, name] : {std::pair{ax_Multitermin_New, "bb_Multitermin_New"}, {ax_MultiTermin, "bb_MultiTermin"}}) {
        QPushButton *knopf = Knopf(pa_Button, name, action->text(), action);
        // A push button does not follow the visibility of an action by itself, so it copies it on
        // every change. The state so far is set once below, because ax_MultiTermin was hidden
        // before this connection existed.
        connect(action, &QAction::changed, knopf, [knopf, action = action] { knopf->setVisible(action->isVisible()); });
        knopf->setVisible(action->isVisible());
        if (knoepfe)
            knoepfe->addWidget(knopf);
    }
}

Tam_TerminBrowser::~Tam_TerminBrowser() = default;

// Prints the rows as the grid holds them. Their IDs come from the ID column, which OpenData
// therefore has to keep in the grid although its width is 0. The title carries the text of the
// chosen period.
void Tam_TerminBrowser::ax_DruckListeExecute()
{
    Tam_TerminVorlage_2012 &druck = am_TerminVorlage_2012();
    druck.FillMidFromGridView(*gv, ColumnIndexOfField(QStringLiteral("ID")));
    druck.DruckeListe(*druck.mid, druck.mid->recordCount(),
                      JoinTrimmed(QStringLiteral("Termin-Liste"), bb_Datum->GetAnzeigeText().trimmed(), QStringLiteral(" ")));
}

// The qualified name is needed: without it the call would find this member instead of the helper
// that takes the browser. The same goes for NachDialog.
int Tam_TerminBrowser::AktuelleID()
{
    return OrgFenster::AktuelleID(*this);
}

TTerminFilter Tam_TerminBrowser::Filter() const
{
    TTerminFilter f;
    f.SuchText = SuchText;
    f.SuchModus = SuchModus;
    f.Art = cb_Filter_Art->Key();
    f.MitZeitraum = bb_Datum->HasZeitraum();
    f.Von = bb_Datum->Von;
    f.Bis = bb_Datum->Bis;
    f.Privat = cb_Filter_Privat->KeyAsInteger();
    // Without address groups the box is hidden; the fixed 0 keeps a selection nobody can see from
    // restricting the list.
    f.AdrGrp = FAdrGruppen ? cb_Filter_AdrGrp->KeyAsInteger() : 0;
    f.Bearbeiter = Datenbank().BearbeiterID();
    return f;
}

// Whether there are address groups is determined on each call, but the box is filled only while it
// is empty, so a selection survives another call. FAdrGruppen must be set before Filter and
// OpenData use it.
void Tam_TerminBrowser::InitBrowser()
{
    FAdrGruppen = dmFast().AdressgruppenVorhanden();
    gb_Filter_AdrGrp->setVisible(FAdrGruppen);
    if (cb_Filter_AdrGrp->count() == 0) {
        cb_Filter_AdrGrp->AddKeyInt(0, QStringLiteral("[alle Adressgruppen]"));
        FbQuery query(trans);
        query.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ"));
        for (query.execute(); !query.eof(); query.next())
            cb_Filter_AdrGrp->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
        cb_Filter_AdrGrp->SetKeyAsInteger(0);
    }
}

// Does nothing while the browser is being set up or loading is suppressed. With ShowRecordId set,
// it opens just that record and none of the filters apply.
void Tam_TerminBrowser::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_TERMIN"), ShowRecordId);
    } else {
        const TTerminFilter f = Filter();
        OpenListe(TerminBrowserSQL(f, SqlWerte));
    }
    FbColumnDesc art = Spalte("ART", QStringLiteral("S"), 2);
    FbColumnDesc erledigt = Spalte("ERLEDIGT", QStringLiteral("Erledigt"), 8);
    // Only "J" is shown, as "Ja"; every other value leaves the cell empty.
    erledigt.text = [](const FbField &f) { return f.asText() == QStringLiteral("J") ? QStringLiteral("Ja") : QString(); };
    FbColumnDesc gruppe = Spalte("ADRGRP_ID", QStringLiteral("Adressgruppe"), 30, FAdrGruppen);
    gruppe.text = [](const FbField &f) {
        QString text;
        // An appointment without a group gets an empty cell, and no name is looked up for it.
        if (!f.isNull())
            dmFast().GetAdressgruppeBez(f.asInt(), text);
        return text;
    };
    const QString zeit = QStringLiteral("dd.mm.yyyy hh:nn");
    gv->SetDataSource(ds, {art, Spalte("VON", QStringLiteral("Datum"), 16, true, zeit),
                           Spalte("BIS", QStringLiteral("Bis"), 16, true, zeit), Spalte("KURZ", QStringLiteral("Kurzname"), 30),
                           Spalte("LOCATION", QStringLiteral("Ort"), 20), gruppe, erledigt,
                           Spalte("ID", QStringLiteral("ID"), 0, false)});
}

void Tam_TerminBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    Karte->Refresh();
    // The ID is tested first, so the field is read only when there is a current row.
    ax_MultiTermin->setVisible(AktuelleID() != 0 && dt.field(QStringLiteral("ART")).asText() == QLatin1String("M"));
}

// Writes the card of the current appointment from top to bottom, so the order of the calls is the
// layout. Which date lines appear depends on the kind; a multi appointment has none in the upper
// part, and its dates follow further down as a text from dmTermin().
void Tam_TerminBrowser::KarteFuellen()
{
    const int id = AktuelleID();
    if (id == 0) {
        Karte->AddText(QStringLiteral("Es ist kein Termin ausgewählt."));
        return;
    }
    auto text = [this](const char *Feld) { return dt.field(QString::fromLatin1(Feld)).asText(); };
    const QString art = text("ART");
    const TDateTime von = dt.field(QStringLiteral("VON")).asDateTime();
    const TDateTime bis = dt.field(QStringLiteral("BIS")).asDateTime();
    Karte->AddHeading(text("KURZ"));
    Karte->AddText(text("LANG"));
    if (art == QStringLiteral("J") && von.value() > 0) {
        // The number of years is counted up to the year in which the chosen period starts, or else
        // up to the working date. Only the years are subtracted: 1990 with a period starting in
        // 2024 gives "34 Jahre", whatever the day. A difference of 1 gets the singular.
        const TDateTime bezug = bb_Datum->HasZeitraum() ? bb_Datum->Von : Clocks::workingDate();
        const int alter = bezug.toDate().year() - von.toDate().year();
        Karte->AddHeading(alter == 1 ? QStringLiteral("1 Jahr") : QString::number(alter) + QStringLiteral(" Jahre"));
    } else {
        // An empty line takes the place of the years for the other kinds.
        Karte->AddText(QString());
    }
    if (art == QStringLiteral("E"))
        Karte->AddZeile(QStringLiteral("Datum"), Spanne(von, bis));
    else if (art == QStringLiteral("J"))
        Karte->AddZeile(QStringLiteral("Jahrestag"), DateToStrOrEmpty(von));
    else if (art == QStringLiteral("Y")) {
        Karte->AddZeile(QStringLiteral("Zyklischer Termin"), DateTimeToStrOrEmpty(von));
        Karte->AddZeile(QStringLiteral("Wiederholung"), WiederholungText(dt.field(QStringLiteral("WIEDERH")).asInt()));
    } else if (art == QStringLiteral("Z"))
        Karte->AddZeile(QStringLiteral("Zeitraum"), Spanne(von, bis));
    Karte->AddZeile(QStringLiteral("Terminart"), art + QStringLiteral(" - ") + ArtText(art));
    Karte->AddZeile(QStringLiteral("Bearbeiter: "), BearbeiterKurz(dt.field(QStringLiteral("BEARB_ID")).asInt()));
    // An unset visibility leaves the line empty, so that NULL is not shown as one of the two
    // states.
    Karte->AddZeile(QStringLiteral("Termin ist: "),
                    dt.field(QStringLiteral("PRIVAT")).isNull() ? QString()
                                                                  : PrivatText(dt.field(QStringLiteral("PRIVAT")).asInt()));
    Karte->AddBreak();
    Karte->AddZeile(QStringLiteral("Ort"), text("LOCATION"));
    Karte->AddBreak();
    if (art == QStringLiteral("M")) {
        Karte->AddText(dmTermin().MultiDatenText(id));
        Karte->AddBreak();
    }
    // A remark of nothing but spaces is left out together with its break.
    if (!text("BEM").trimmed().isEmpty()) {
        Karte->AddTextBlock(text("BEM"));
        Karte->AddBreak();
    }
}

void Tam_TerminBrowser::NachDialog(int Id)
{
    OrgFenster::NachDialog(*this, Id);
}

void Tam_TerminBrowser::ax_DelExecute()
{
    LoescheAktuelleZeile(*this, QStringLiteral("QJ_TERMIN"));
}

void Tam_TerminBrowser::ax_DeleteAlleTermineExecute()
{
    // The rows are collected before anything is deleted: the question needs their number, and the
    // deletion then works on a fixed list of IDs and not on the data set it is changing.
    QList<QPair<int, int>> zeilen;  // id, owner
    if (dt.isOpen())
        for (dt.first(); !dt.eof(); dt.next())
            zeilen.append({dt.field(QStringLiteral("ID")).asInt(), dt.field(QStringLiteral("BEARB_ID")).asInt()});
    if (!JaNeinFrage(QStringLiteral("Wollen Sie alle ") + QString::number(zeilen.size())
                     + QStringLiteral(" angezeigten Termine löschen?")))
        return;
    const int user = Datenbank().BearbeiterID();
    const bool admin = dmRecht().AdminModus();
    QList<int> eigene;
    // Appointments of other users are taken out of the list unless admin mode is on. With 20 rows
    // shown, 15 of them the user's own, 15 IDs are passed on.
    for (const auto &[id, owner] : std::as_const(zeilen))
        if (owner == user || admin)
            eigene.append(id);
    {
        // The block ends the progress display before the list is reloaded.
        ProgressScope fortschritt(QStringLiteral("Termine löschen"), QString(), eigene.size());
        // The callback advances the progress by one step and returns false once the user has
        // cancelled.
        TdmOrgService::TermineLoeschen(eigene, [] {
            if (UserInteraction::current().progressCancelled())
                return false;
            UserInteraction::current().stepProgress();
            return true;
        });
    }
    // Reloads after a cancelled run too, since some rows may already be gone.
    LoadData();
}

// Cancelling the file or the colour dialog ends the import before anything is read. The current ID
// is noted before the import, so that the list can return to the same row after reloading; if
// nothing was imported, it is not reloaded.
void Tam_TerminBrowser::ImportICS()
{
    const QString datei = QFileDialog::getOpenFileName(this, ax_Import_ics->text(), QString(), QStringLiteral("*.ics"));
    if (datei.isEmpty())
        return;
    int farbe = 0x1FFFFFFF;
    if (!am_EingabeFarbe()->Execute(QStringLiteral("Farbe für den Termin auswählen"), farbe))
        return;
    const int id = AktuelleID();
    if (dmTermin().ImportICS(datei, true, farbe) > 0)
        NachDialog(id);
}

// Works like ImportICS but asks for no colour.
void Tam_TerminBrowser::ImportIni()
{
    const QString datei =
        QFileDialog::getOpenFileName(this, ax_Import_ini->text(), QString(), QStringLiteral("vzkDesktopKalender.ini"));
    if (datei.isEmpty())
        return;
    const int id = AktuelleID();
    if (dmTermin().ImportDesktopKalender(datei) > 0)
        NachDialog(id);
}

Tam_TerminBrowser &am_TerminBrowser()
{
    return SingleInstance<Tam_TerminBrowser>::get();
}

void FreeAm_TerminBrowser()
{
    SingleInstance<Tam_TerminBrowser>::release();
}
