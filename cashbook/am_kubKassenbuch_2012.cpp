/*
 * Runs the cash-book window of one finance account. Filter gathers the controls into a
 * TKassenbuchFilter, KassenbuchSQL turns that into the statement, KassenbuchParameter binds its
 * values, and OpenData shows the result in the grid. Changed filters, finished dialogs and actions
 * that alter entries lead back to this through LoadData. KontoLesen supplies the account's name,
 * closing date and the user's rights, which the title, row colours, enabled actions and bulk
 * deletes depend on, so it has to run before the list is loaded for another account or after a new
 * closing.
 */
#include "am_kubKassenbuch_2012.h"

#include "EventGuard.h"
#include "FormKit.h"
#include "WindowMessage.h"
#include "FbGridView.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "am_FrageSelect.h"
#include "am_KUBImportUmsaetze.h"
#include "am_frZeitraum.h"
#include "am_kubKassenbuchEingabe.h"
#include "am_kubKassenbuchEingabe12x.h"
#include "dcxStyle.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_Recht.h"
#include "jqnEdit.h"
#include "qj_EingabeDatum.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Parameter.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

using namespace FormKit;

// The account condition comes first, so the text after WHERE is never empty. Each condition with a
// parameter has its counterpart in KassenbuchParameter, and the two must be changed together. With
// KatID 7 and NurEinnahmen set, for example, the rows are limited by KUB_ID, KAT_ID and a positive
// BETRAG, and two values are bound.
QString KassenbuchSQL(const TKassenbuchFilter &F)
{
    QString w = QStringLiteral("KUB_ID=:KUB_ID");
    if (!F.SuchText.isEmpty() && (F.SuchModus == 0 || F.SuchModus == 1)) {
        // Sized placeholders: a text longer than a column finds nothing instead of failing.
        // KassenbuchParameter binds the values.
        TSqlWerte werte;
        // The leading bracket closes the UPPER( written before each column. STARTING WITH is
        // case-sensitive in Firebird, so the columns are raised to match the upper-case search
        // text.
        const QString op = F.SuchModus == 0 ? QStringLiteral(") CONTAINING ") : QStringLiteral(") STARTING WITH ");
        // The outer brackets hold the three OR terms together; without them the conditions added
        // by AND below would apply to the last term alone.
        w = SqlAnd(w, QStringLiteral("(UPPER(KURZ") + op + werte.Platzhalter(QStringLiteral("SUCH_KURZ"), F.SuchText) +
                          QStringLiteral(" OR UPPER(BEZ") + op + werte.Platzhalter(QStringLiteral("SUCH_BEZ"), F.SuchText) +
                          QStringLiteral(" OR UPPER(GEGENKENNUNG") + op +
                          werte.Platzhalter(QStringLiteral("SUCH_KENNUNG"), F.SuchText) + u')');
    }
    w = SqlAnd(w, F.Zeitraum);
    // Takes precedence over a chosen category or cost centre, which are then left out of the
    // statement. KassenbuchParameter makes the same test before binding them.
    if (F.NurOhneZuordnung) {
        w = SqlAnd(w, QStringLiteral("(KAT_ID is Null OR KST_ID is Null)"));
    } else {
        if (F.KatID)
            w = SqlAnd(w, QStringLiteral("KAT_ID=:KAT_ID"));
        if (F.KstID)
            w = SqlAnd(w, QStringLiteral("KST_ID=:KST_ID"));
    }
    // Both amount filters may be set together; no amount meets both, and the list is then empty.
    if (F.NurEinnahmen)
        w = SqlAnd(w, QStringLiteral("BETRAG >0"));
    if (F.NurAusgaben)
        w = SqlAnd(w, QStringLiteral("BETRAG <0"));
    if (F.NurBetraegeUeber)
        w = SqlAnd(w, QStringLiteral("NOT BETRAG BETWEEN :BETRAG_MINUS AND :BETRAG_PLUS"));
    if (F.Ignorierte == 1)
        w = SqlAnd(w, QStringLiteral("IGNORIEREN<>0"));
    else if (F.Ignorierte == 2)
        w = SqlAnd(w, QStringLiteral("IGNORIEREN=0"));
    QString order;
    // Expenses are negative, so ascending order puts the largest expense first: -500 comes before
    // -20, and income follows at the end. ID closes each order to keep entries with equal values
    // in a fixed sequence.
    switch (F.OrderBy) {
    case 1:
        order = QStringLiteral(" ORDER BY DATUM ASC,BELEG,KURZ,ID");
        break;
    case 2:
        order = QStringLiteral(" ORDER BY BETRAG ASC, DATUM DESC,BELEG,KURZ,ID");
        break;
    case 3:
        order = QStringLiteral(" ORDER BY BETRAG DESC, DATUM DESC,BELEG,KURZ,ID");
        break;
    default:
        order = QStringLiteral(" ORDER BY DATUM DESC,BELEG,KURZ,ID");
    }
    // Income and expense as columns of their own, so that the grid's footer sums each.
    return QStringLiteral("SELECT QJ_KUBEA.*, IIF(BETRAG > 0, BETRAG, 0) AS EINNAHME, IIF(BETRAG < 0, -BETRAG, 0) AS "
                          "AUSGABE FROM QJ_KUBEA WHERE ") +
           w + u' ' + order;
}

Tam_kubKassenbuch_2012::Tam_kubKassenbuch_2012(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_kubKassenbuch_2012"));
    setWindowTitle(QStringLiteral("Kassenbuch"));

    pa_Zeitraum = new QFrame(pa_Filter);
    pa_Zeitraum->setObjectName(QStringLiteral("pa_Zeitraum"));
    new QVBoxLayout(pa_Zeitraum);
    pa_Zeitraum->layout()->setContentsMargins(0, 0, 0, 0);
    frZeitraum = new Tam_frZeitraum(pa_Zeitraum, [this](TvzkDatumButton *) {
        LoadData();
        gr->setFocus();
    });
    pa_Zeitraum->layout()->addWidget(frZeitraum);
    frZeitraum->SetZeitraum(zr_Monat, AktDatum());

    const auto combo = [this](const char *Name) {
        auto *c = new TvzkKeyComboBox(pa_Filter);
        c->setObjectName(QLatin1String(Name));
        c->OnChange = guarded([this](QObject *) { LoadData(); });
        return c;
    };
    cb_FilterKat = combo("cb_FilterKat");
    cb_FilterKst = combo("cb_FilterKst");
    cb_OrderBy = combo("cb_OrderBy");
    // The keys are the OrderBy numbers that KassenbuchSQL switches on, not positions in the list,
    // which is why 3 may stand before 2.
    cb_OrderBy->AddKeyInt(0, QStringLiteral("Datum (neuester Eintrag zuerst)"));
    cb_OrderBy->AddKeyInt(1, QStringLiteral("Datum (ältester Eintrag zuerst)"));
    cb_OrderBy->AddKeyInt(3, QStringLiteral("Betrag (größte Einnahme zuerst)"));
    cb_OrderBy->AddKeyInt(2, QStringLiteral("Betrag (größte Ausgabe zuerst)"));
    cb_OrderBy->SetKeyAsInteger(0);

    const auto check = [this](const char *Name, const QString &Caption) {
        auto *c = new QCheckBox(Caption, pa_Filter);
        c->setObjectName(QLatin1String(Name));
        connect(c, &QCheckBox::toggled, this, guarded([this](bool) { LoadData(); }));
        return c;
    };
    cx_FilterOhne = check("cx_FilterOhne", QStringLiteral("nur ohne Kostenstelle und/oder Kategorie"));
    cx_Filter_Einnahmen = check("cx_Filter_Einnahmen", QStringLiteral("nur Einnahmen"));
    cx_Filter_Ausgaben = check("cx_Filter_Ausgaben", QStringLiteral("nur Ausgaben"));
    cx_Filter_NurBetraegeUeber = check("cx_Filter_NurBetraegeUeber", QStringLiteral("nur Beträge >="));
    ed_BetragUeber = new TjqnEdit(pa_Filter);
    ed_BetragUeber->setObjectName(QStringLiteral("ed_BetragUeber"));
    ed_BetragUeber->SetDataType(jqndtCurrency);
    // The amount affects the statement only while its check box is ticked, so typing without the
    // tick causes no reload.
    const auto betragGeaendert = guarded([this]() {
        if (cx_Filter_NurBetraegeUeber->isChecked())
            LoadData();
    });
    connect(ed_BetragUeber, &QLineEdit::editingFinished, this, betragGeaendert);
    // Reloads while the user is still typing, so Filter has to cope with half-entered amounts.
    connect(ed_BetragUeber, &QLineEdit::textEdited, this, [betragGeaendert](const QString &) { betragGeaendert(); });
    gb_Filter_NurIgnorierteEA = new TRadioGroup(pa_Filter);
    gb_Filter_NurIgnorierteEA->setObjectName(QStringLiteral("gb_Filter_NurIgnorierteEA"));
    gb_Filter_NurIgnorierteEA->SetItems(
        {QStringLiteral("alle E/A"), QStringLiteral("nur ignorierte"), QStringLiteral("ohne ignorierte")});
    // The item positions are the values of TKassenbuchFilter::Ignorierte. The choice is set before
    // the buttons are connected, so it does not start a reload here.
    gb_Filter_NurIgnorierteEA->SetItemIndex(2);
    // A change toggles two buttons, one off and one on; reacting to the one switched on gives a
    // single reload.
    for (QRadioButton *r : gb_Filter_NurIgnorierteEA->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, guarded([this](bool on) {
                    if (on)
                        LoadData();
                }));

    // The filters are remembered per user; their lists are filled before the remembered keys
    // are set.
    for (QWidget *w : std::initializer_list<QWidget *>{cb_FilterKat, cb_FilterKst, cb_OrderBy, cx_FilterOhne,
                                                       cx_Filter_Einnahmen, cx_Filter_Ausgaben,
                                                       cx_Filter_NurBetraegeUeber, ed_BetragUeber,
                                                       gb_Filter_NurIgnorierteEA})
        SetComponentTag(w, 99);
    FilterListenFuellen();
    gv->OnGetContentStyle = [this](int Row, int) -> const FbCellStyle * { return ZeilenStil(Row); };

    if (!pa_Filter->layout())
        new QHBoxLayout(pa_Filter);
    // The cast is unchecked: a layout that pa_Filter already has must be a QHBoxLayout.
    auto *filter = static_cast<QHBoxLayout *>(pa_Filter->layout());
    filter->addWidget(pa_Zeitraum);
    auto *mitte = new QVBoxLayout;
    mitte->addWidget(Feldgruppe(pa_Filter, "gb_FilterKat", QStringLiteral("Kategorien"), cb_FilterKat));
    mitte->addWidget(Feldgruppe(pa_Filter, "gb_FilterKst", QStringLiteral("Kostenstellen"), cb_FilterKst));
    mitte->addWidget(Feldgruppe(pa_Filter, "gb_OrderBy", QStringLiteral("geordnet nach"), cb_OrderBy));
    filter->addLayout(mitte, 1);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(cx_FilterOhne);
    rechts->addWidget(cx_Filter_Einnahmen);
    rechts->addWidget(cx_Filter_Ausgaben);
    auto *betrag = new QHBoxLayout;
    betrag->addWidget(cx_Filter_NurBetraegeUeber);
    betrag->addWidget(ed_BetragUeber);
    rechts->addLayout(betrag);
    rechts->addStretch();
    filter->addLayout(rechts);
    filter->addWidget(gb_Filter_NurIgnorierteEA);

    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    // Neu and Kopie return the id of the entry, and NachDialog does nothing for 0. Bearbeiten
    // returns just success or failure, so there the id of the current row is passed on.
    connect(ax_Neu, &QAction::triggered, this,
            guarded([this](bool) { NachDialog(am_kubKassenbuchEingabe().Neu(FKubID)); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0 && am_kubKassenbuchEingabe().Bearbeiten(id))
                    NachDialog(id);
            }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0)
                    NachDialog(am_kubKassenbuchEingabe().Kopie(id));
            }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));

    // Execute is captured by value, because the connection outlives this call and its parameters.
    const auto aktion = [this](const char *Name, const QString &Caption, std::function<void()> Execute) {
        auto *a = new QAction(Caption, this);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, guarded([Execute](bool) { Execute(); }));
        return a;
    };
    ax_Import = aktion("ax_Import", QStringLiteral("Umsätze importieren"), [this] {
        if (am_KUBImportUmsaetze().Execute(FKubID))
            LoadData();
    });
    ax_Kassenabschluss = aktion("ax_Kassenabschluss", QStringLiteral("Kassenabschluss"),
                                [this] { ax_KassenabschlussExecute(); });
    ax_Kassenabschluss->setToolTip(QStringLiteral("Kassenabschluss zum Stichtag"));
    ax_Monatlich12 = aktion("ax_Monatlich12", QStringLiteral("Einen Betrag für ein Jahr monatlich eintragen"), [this] {
        if (am_kubKassenbuchEingabe12x().Execute(FKubID))
            LoadData();
    });
    ax_Umbenennen = aktion("ax_Umbenennen", QStringLiteral("Umbenennen"), [this] {
        if (dmKUB().KurznamenAusKategorie())
            LoadData();
    });
    ax_Ignorieren = aktion("ax_Ignorieren", QStringLiteral("Ignorieren für den Datensatz ein/aus"),
                           [this] { ax_IgnorierenExecute(); });
    ax_DelBeleg = aktion("ax_DelBeleg", QStringLiteral("Alle Umsätze mit diesem Beleg löschen"),
                         [this] { ax_DelBelegExecute(); });
    ax_DelSeitStichtag = aktion("ax_DelSeitStichtag", QStringLiteral("Alle Umsätze seit Stichtag löschen"),
                                [this] { ax_DelSeitStichtagExecute(); });
    // Has to run before the lines below, which use ax_KategorieBearbeiten, ax_ZeitraumDruck and
    // other actions that nothing above creates.
    SeitenAnlegen();
    BackMessage = WM_CASHBOOKSTART;
    // Both stay disabled until KontoLesen has asked for the user's right.
    ax_KategorieBearbeiten->setEnabled(false);
    ax_KostenstelleBearbeiten->setEnabled(false);
    for (QAction *a : {ax_Import, ax_ZeitraumDruck, ax_ListeDruck, ax_BelegDruck, ax_Kassenabschluss, ax_Monatlich})
        tb->addAction(a);
    // With the ActionsContextMenu policy set below, Qt shows the grid's own actions as its context
    // menu, in the order they are added here.
    gr->addAction(ax_Umbenennen);
    gr->addAction(ax_Zwischenablage);
    gr->addAction(ax_Monatlich12);
    gr->addAction(ax_FusionCharts);
    gr->addAction(ax_DelBeleg);
    gr->addAction(ax_DelSeitStichtag);
    gr->addAction(ax_Ignorieren);
    gr->setContextMenuPolicy(Qt::ActionsContextMenu);
}

Tam_kubKassenbuch_2012::~Tam_kubKassenbuch_2012() = default;

// The account is read before the reload, because the title and the row colours use FKurz and
// FKAbschluss; the other way round they would still be those of the previous account.
void Tam_kubKassenbuch_2012::SetKassenbuch(int KubID)
{
    FKubID = KubID;
    KontoLesen();
    LoadData();
}

// Returns 0 when the list is closed, empty or past its end; callers take 0 as no current entry.
int Tam_kubKassenbuch_2012::AktuelleID()
{
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

TKassenbuchFilter Tam_kubKassenbuch_2012::Filter() const
{
    TKassenbuchFilter f;
    f.KubID = FKubID;
    f.SuchText = SuchText;
    f.SuchModus = SuchModus;
    frZeitraum->GetSQLBedingung(QStringLiteral("DATUM"), f.Zeitraum);
    f.NurOhneZuordnung = cx_FilterOhne->isChecked();
    f.KatID = cb_FilterKat->KeyAsInteger();
    f.KstID = cb_FilterKst->KeyAsInteger();
    f.NurEinnahmen = cx_Filter_Einnahmen->isChecked();
    f.NurAusgaben = cx_Filter_Ausgaben->isChecked();
    f.NurBetraegeUeber = cx_Filter_NurBetraegeUeber->isChecked();
    // Text that is not yet a valid amount counts as zero instead of breaking the reload. With the
    // amount filter ticked, that hides just the entries of exactly 0.00.
    try {
        f.BetragUeber = ed_BetragUeber->GetAsCurrency();
    } catch (const Exception &) {
        f.BetragUeber = Currency();
    }
    f.Ignorierte = gb_Filter_NurIgnorierteEA->ItemIndex();
    f.OrderBy = cb_OrderBy->KeyAsInteger();
    return f;
}

// Everything is reset first, so an account that is not found leaves no name, closing date or
// import permission of the previous one behind.
void Tam_kubKassenbuch_2012::KontoLesen()
{
    FKurz.clear();
    FBearbeiter = 0;
    FBankkonto = FImportErlaubt = false;
    FKAbschluss = TDateTime();
    qu.setSql(QStringLiteral("SELECT KURZ, BEARBEITER, ART, KABSCHLUSS, IMPORTENABLED FROM QJ_KUB WHERE ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(FKubID);
    qu.execute();
    if (!qu.eof()) {
        FKurz = qu.field(0).asText();
        FBearbeiter = qu.field(1).asInt();
        FBankkonto = qu.field(2).asText() == QLatin1String("B");
        // Cut to the whole day for the comparisons with entry dates. An unset date means that
        // nothing is closed yet.
        FKAbschluss = qu.field(3).isNull() ? TDateTime() : qu.field(3).asDateTime().datePart();
        FImportErlaubt = qu.field(4).asInt() == 1;
    }
    qu.close();
    FDarfAendern = FKubID != 0 && dmRecht().DarfKasseBearbeiten(FKubID, false);
    // Whether import is offered at all depends on the account: it must be of type B and have
    // import enabled. Whether it can be used depends on the user's right.
    ax_Import->setVisible(FBankkonto && FImportErlaubt);
    ax_Import->setEnabled(FDarfAendern);
    SetNurLesen(!FDarfAendern);
    for (QAction *a : {ax_DelSeitStichtag, ax_DelBeleg, ax_Monatlich12, ax_Kassenabschluss, ax_Ignorieren, ax_Monatlich})
        a->setEnabled(FDarfAendern);
    // This right belongs to the user and not to the account, so the two actions do not follow
    // FDarfAendern.
    ax_KategorieBearbeiten->setEnabled(dmRecht().HatRecht(1402));
    ax_KostenstelleBearbeiten->setEnabled(dmRecht().HatRecht(1402));
    FilterListenFuellen();
}

// Can be called again at any time: the chosen key is read before the list is cleared and set again
// after it is refilled. Key 0 stands for no restriction, as KassenbuchSQL expects, and the loops
// end at the first index without an object.
void Tam_kubKassenbuch_2012::FilterListenFuellen()
{
    const int kat = cb_FilterKat->KeyAsInteger();
    cb_FilterKat->Clear();
    cb_FilterKat->AddKeyInt(0, QStringLiteral("[Alle Kategorien]"));
    for (int i = 0; TKUBKatObj *o = dmFast().GetKategorieObjAt(i); ++i)
        cb_FilterKat->AddKeyInt(o->ID, o->KURZ);
    cb_FilterKat->SetKeyAsInteger(kat);
    const int kst = cb_FilterKst->KeyAsInteger();
    cb_FilterKst->Clear();
    cb_FilterKst->AddKeyInt(0, QStringLiteral("[Alle Kostenstellen]"));
    for (int i = 0; TKUBKstObj *o = dmFast().GetKostenstelleObjAt(i); ++i)
        cb_FilterKst->AddKeyInt(o->ID, o->KURZ);
    cb_FilterKst->SetKeyAsInteger(kst);
}

void Tam_kubKassenbuch_2012::InitBrowser()
{
    KontoLesen();
}

void Tam_kubKassenbuch_2012::OpenData()
{
    // While either flag is set, a reload leaves the data set and grid as they are.
    if (InitRunning || LoadSuppressed)
        return;
    if (FKubID == 0) {
        dt.close();
        setWindowTitle(QStringLiteral("Kein Finanzkonto gefunden"));
        return;
    }
    // Reopening loses the position, so the current id is noted first and looked up again
    // afterwards. It is found only if the new filters still let the entry through.
    const int aktuell = AktuelleID();
    // One snapshot serves both the statement and its parameters; reading the controls twice could
    // give conditions and values that do not match.
    const TKassenbuchFilter f = Filter();
    SetSelectSQL(dt, KassenbuchSQL(f));
    KassenbuchParameter(dt, f);
    dt.open();
    dt.fetchAll();  // the footer sums every entry of the list, not only those shown so far
    if (aktuell)
        LocateID(&dt, aktuell);
    // Zero is shown as blank, so a row has its amount in one column: a BETRAG of -20 gives
    // EINNAHME 0, left blank, and AUSGABE 20.
    const auto betrag = [](const char *Feld, const QString &Caption) {
        FbColumnDesc spalte = Spalte(Feld, Caption, 12, true, QStringLiteral(",0.00;-,0.00"));
        spalte.text = [](const FbField &F) {
            const Currency b = F.asCurrency();
            return b.isZero() ? QString() : GermanFormat::formatCurrency(b);
        };
        return spalte;
    };
    FbColumnDesc ignorieren = Spalte("IGNORIEREN", QStringLiteral("I"), 1);
    ignorieren.text = [](const FbField &F) { return F.asInt() != 0 ? QStringLiteral("I") : QString(); };
    gv->SetDataSource(ds, {ignorieren, Spalte("DATUM", QStringLiteral("Datum"), 10, true, QStringLiteral("dd.mm.yyyy")),
                           betrag("EINNAHME", QStringLiteral("Einnahme")), betrag("AUSGABE", QStringLiteral("Ausgabe")),
                           Spalte("KURZ", QStringLiteral("Kurzbezeichnung"), 30),
                           Spalte("BELEG", QStringLiteral("Beleg"), 14), Spalte("ID", QStringLiteral("ID"), 0, false)});
    // This runs at every reload, so the old sums are removed before new ones are added. The column
    // positions can be looked up only after SetDataSource has set the columns.
    gv->ClearFooterSummaries();
    for (const char *feld : {"AUSGABE", "EINNAHME"})
        gv->AddFooterSummary({ColumnIndexOfField(QLatin1String(feld)), FbSummaryKind::Sum, QStringLiteral(",0.00;-,0.00")});
    SetFooterCount(ColumnIndexOfField(QStringLiteral("DATUM")));
    QString zeitraum;
    frZeitraum->GetText(zeitraum);
    setWindowTitle(FKurz + (frZeitraum->IsOhne() ? QString() : u' ' + zeitraum));
}

// Reads the row by its number without moving the current record, so painting does not change the
// selection. The ignored style is tested first and wins for an entry that is also closed.
const FbCellStyle *Tam_kubKassenbuch_2012::ZeilenStil(int Row) const
{
    if (!dt.isOpen() || Row >= dt.recordCount())
        return nullptr;
    if (dt.rowField(Row, dt.fieldIndex(QStringLiteral("IGNORIEREN"))).asInt() != 0)
        return &d_cxStyle().cxStyle_KuBIgnorieren;
    const FbField datum = dt.rowField(Row, dt.fieldIndex(QStringLiteral("DATUM")));
    // The closing day itself is closed: with a closing date of 31.03., an entry of 31.03. is
    // closed and one of 01.04. is open. An entry without a date counts as open.
    const bool geschlossen = FKAbschluss.isSet() && !datum.isNull() && !(datum.asDateTime().datePart() > FKAbschluss);
    return geschlossen ? &d_cxStyle().cxStyle_KuBKAbschluss : &d_cxStyle().cxStyle_Normal;
}

// Adjusts everything that depends on the current entry. Edit and delete need an entry, the user's
// right and a date after the closing; the tab titles and the active page then follow the entry.
void Tam_kubKassenbuch_2012::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    const int id = AktuelleID();
    const bool offen = id != 0 && (!FKAbschluss.isSet() || dt.field(QStringLiteral("DATUM")).asDateTime() > FKAbschluss);
    ax_Edit->setEnabled(FDarfAendern && offen);
    ax_Del->setEnabled(FDarfAendern && offen);
    // The table name cannot be a bound parameter, so it is put into the text; it must remain a
    // fixed literal as in the two calls below. Without an entry or an assignment, no query is run
    // and the title ends without a name.
    const auto kurz = [this, id](const char *Feld, const char *Tabelle) {
        const int key = id ? dt.field(QLatin1String(Feld)).asInt() : 0;
        if (!key)
            return QString();
        qu.setSql(QStringLiteral("SELECT KURZ FROM ") + QLatin1String(Tabelle) + QStringLiteral(" WHERE ID=:ID"));
        qu.param(QStringLiteral("ID")).setInt(key);
        qu.execute();
        const QString k = qu.eof() ? QString() : qu.field(0).asText().left(10);
        qu.close();
        return k;
    };
    pc->setTabText(pc->indexOf(pc_Kat), QStringLiteral("Alle Umsätze für Kategorie ") + kurz("KAT_ID", "QJ_KUBKAT"));
    pc->setTabText(pc->indexOf(pc_Kst), QStringLiteral("Alle Umsätze für Kostenstelle ") + kurz("KST_ID", "QJ_KUBKST"));
    TabAktualisieren();
}

void Tam_kubKassenbuch_2012::ax_DelExecute()
{
    const int id = AktuelleID();
    // The right is checked here as well as through the enabled state of ax_Del, because this
    // method can also be called directly.
    if (id == 0 || !dmRecht().DarfKassenbuchungAendern(id, true))
        return;
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return;
    dmKUB().EintragLoeschen(id);
    LoadData();
}

void Tam_kubKassenbuch_2012::ax_KassenabschlussExecute()
{
    // Proposes the last day of the previous month: in May, 30 April.
    TDateTime datum = AktMonatAnfang() - 1.0;
    if (!am_EingabeDatum()->AskDatum(ax_Kassenabschluss->toolTip(), datum))
        return;
    datum = datum.datePart();
    // The closing date can only move forward. After a closing on 31.03., that day and earlier ones
    // are refused and 01.04. is the first accepted; today is the latest possible day.
    if (FKAbschluss.isSet() && !(datum > FKAbschluss)) {
        ShowInfoBoxFmt(QStringLiteral("Der letzte Kassenabschluss war am %s"), {GermanFormat::formatDate(FKAbschluss)});
        return;
    }
    if (datum > AktDatum()) {
        ShowInfoBox(QStringLiteral("Ein Kassenabschluss in der Zukunft ist nicht sinnvoll."));
        return;
    }
    dmKUB().Kassenabschluss(FKubID, datum);
    // Fetches the new closing date before the reload, so that the rows now closed are coloured as
    // such.
    KontoLesen();
    LoadData();
}

// Switches the mark to its opposite, as read from the current row before the reload. If the filter
// leaves out ignored entries, an entry just marked disappears from the list and cannot be located
// again.
void Tam_kubKassenbuch_2012::ax_IgnorierenExecute()
{
    const int id = AktuelleID();
    if (id == 0 || !dmRecht().DarfKassenbuchungAendern(id, true))
        return;
    dmKUB().EintragIgnorieren(id, dt.field(QStringLiteral("IGNORIEREN")).asInt() == 0 ? 1 : 0);
    LoadData();
    LocateID(&dt, id);
}

// Bedingung has to begin with WHERE, since further conditions are appended with AND. The window's
// filters are not applied, so the question also lists matching entries that the grid currently
// hides. The closing date limits the list in the same way as the deletion that follows, which gets
// the same FKAbschluss.
bool Tam_kubKassenbuch_2012::LoeschenFrage(const QString &Bedingung, const QString &Frage)
{
    QString w = Bedingung + QStringLiteral(" AND KUB_ID = ") + QString::number(FKubID);
    if (FKAbschluss.isSet())
        w += QStringLiteral(" AND DATUM > ") + DateToSQL(u'\'', FKAbschluss);
    return am_FrageSelect()->Execute(Frage, QStringLiteral("SELECT DATUM,BETRAG,BELEG,KURZ,BEZ FROM QJ_KUBEA") + w);
}

void Tam_kubKassenbuch_2012::ax_DelBelegExecute()
{
    // The receipt is found through the current entry's id. If its BELEG is null, the comparison
    // matches no entry, as null equals nothing in SQL.
    const int id = AktuelleID();
    if (id == 0)
        return;
    // The receipt is compared inside the statement, so that its text never becomes SQL.
    if (!LoeschenFrage(QStringLiteral(" WHERE BELEG = (SELECT B.BELEG FROM QJ_KUBEA B WHERE B.ID = ") +
                           QString::number(id) + u')',
                       QStringLiteral("Wollen Sie die folgenden Umsätze mit dem Beleg ") +
                           dt.field(QStringLiteral("BELEG")).asText() + QStringLiteral(" löschen?")))
        return;
    dmKUB().EintraegeMitBelegLoeschen(FKubID, id, FKAbschluss);
    LoadData();
}

void Tam_kubKassenbuch_2012::ax_DelSeitStichtagExecute()
{
    const int id = AktuelleID();
    // Starts at the current entry's day, that day included, or at the start of the month without
    // an entry. With a closing on 31.03., a row of 10.03. affects only entries from 01.04. on,
    // while a row of 15.04. affects those from 15.04. on.
    const TDateTime stichtag = id ? dt.field(QStringLiteral("DATUM")).asDateTime().datePart() : AktMonatAnfang();
    if (!LoeschenFrage(QStringLiteral(" WHERE DATUM >= ") + DateToSQL(u'\'', stichtag),
                       QStringLiteral("Wollen Sie die folgenden Umsätze seit dem ") +
                           GermanFormat::formatDate(stichtag) + QStringLiteral(" löschen?")))
        return;
    dmKUB().EintraegeSeitLoeschen(FKubID, stichtag, FKAbschluss);
    LoadData();
}

// Id 0 means that the dialog saved nothing, so no reload is needed. Otherwise the reload must come
// first, because a new entry is not yet in the open list.
void Tam_kubKassenbuch_2012::NachDialog(int Id)
{
    if (Id == 0)
        return;
    LoadData();
    LocateID(&dt, Id);
}

int KassenbuchStartKonto()
{
    // A read-only transaction of its own, independent of any window. The query is declared after
    // it and is therefore destroyed before it.
    FbTransaction lesen(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                        FbAccess::ReadOnly);
    FbQuery q(lesen);
    q.setSql(QStringLiteral("SELECT ID FROM QJ_KUB ORDER BY KURZ, ID"));
    // Stops at the first account the user may work in. The 0 returned when there is none makes
    // OpenData close the list and say so in the title.
    for (q.execute(); !q.eof(); q.next())
        if (const int id = q.field(0).asInt(); dmRecht().DarfKasseBearbeiten(id, false))
            return id;
    return 0;
}

// One shared window, so the account and filters stay as they were for the next caller until it is
// released.
Tam_kubKassenbuch_2012 &am_kubKassenbuch_2012()
{
    return SingleInstance<Tam_kubKassenbuch_2012>::get();
}

void FreeAm_kubKassenbuch_2012()
{
    SingleInstance<Tam_kubKassenbuch_2012>::release();
}
