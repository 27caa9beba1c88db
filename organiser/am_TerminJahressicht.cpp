/*
 * Edits an appointment that falls on many separate days, on a grid showing one year at a time.
 * Bearbeiten empties the day cells, lets Laden read the record and its days, shows the year and
 * runs the dialog; CloseQuery then saves through Speichern or asks before changes are dropped. The
 * map sl_Termin is the working copy: Zelle fills it on demand, Markieren changes it, the grid is
 * redrawn from it, and Speichern collects its marked days. FJahr must be set before cells are
 * drawn, counted or titled, which ZeigeJahr takes care of.
 */
#include "am_TerminJahressicht.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "FormKit.h"
#include "OrgFenster.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "dcxStyle.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OrgService.h"
#include "dm_Recht.h"
#include "vz7_DatumButton.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QAction>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace FormKit;
using namespace OrgFenster;

namespace {

const QColor Olive(0x80, 0x80, 0x00);

}  // namespace

Tam_TerminJahressicht::Tam_TerminJahressicht(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                            FbAccess::ReadOnly)
{
    setObjectName(QStringLiteral("am_TerminJahressicht"));
    setWindowTitle(QStringLiteral("Termin Jahressicht"));
    resize(760, 520);
    PAR->TagInclusive = 99;
    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    auto *oben = new QHBoxLayout;
    auto *namen = new QGroupBox(QStringLiteral("Kurzbezeichnung, Bezeichnung des Termins"), client);
    namen->setObjectName(QStringLiteral("gb_Namen"));
    auto *namenLayout = new QVBoxLayout(namen);
    ed_Kurz = new QLineEdit(namen);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    ed_Kurz->setMaxLength(60);
    ed_Lang = new QLineEdit(namen);
    ed_Lang->setObjectName(QStringLiteral("ed_Lang"));
    ed_Lang->setMaxLength(128);
    namenLayout->addWidget(ed_Kurz);
    namenLayout->addWidget(ed_Lang);
    rg_Privat = new TRadioGroup(client);
    rg_Privat->setObjectName(QStringLiteral("rg_Privat"));
    rg_Privat->setTitle(QStringLiteral("Termin ist"));
    rg_Privat->SetItems({QStringLiteral("öffentlich"), QStringLiteral("privat")});
    oben->addWidget(namen, 1);
    oben->addWidget(rg_Privat);
    layout->addLayout(oben);

    // Column 0 holds the month name, so a column number is at the same time the day, and the row
    // is the month minus one: row 2, column 15 is 15 March. ZellDatum relies on this layout.
    gr = new QTableWidget(12, 32, client);
    gr->setObjectName(QStringLiteral("gr"));
    gr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gr->verticalHeader()->hide();
    gr->horizontalHeader()->setMinimumSectionSize(10);
    gr->setColumnWidth(0, 72);
    QStringList kopf{QString()};
    for (int tag = 1; tag <= 31; ++tag) {
        gr->setColumnWidth(tag, 18);
        kopf << QString::number(tag);
    }
    gr->setHorizontalHeaderLabels(kopf);
    for (int row = 0; row < 12; ++row)
        gr->setRowHeight(row, 17);
    gr->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: blue; color: white; }"));
    layout->addWidget(gr, 1);
    la_Anzahl = new QLabel(client);
    la_Anzahl->setObjectName(QStringLiteral("la_Anzahl"));
    layout->addWidget(la_Anzahl);

    auto *unten = new QHBoxLayout;
    bb_Datum = new TvzkDatumButton(client);
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    SetComponentTag(bb_Datum, 99);
    bb_Datum->SetAnzeigeModus(vzkdbm_Jahr);
    ax_TerminSetzen = new QAction(QStringLiteral("Termin setzen"), this);
    ax_TerminSetzen->setObjectName(QStringLiteral("ax_TerminSetzen"));
    ax_TerminDel = new QAction(QStringLiteral("Termin löschen"), this);
    ax_TerminDel->setObjectName(QStringLiteral("ax_TerminDel"));
    unten->addWidget(bb_Datum);
    unten->addStretch(1);
    unten->addWidget(Knopf(client, "bb_TerminSetzen", ax_TerminSetzen->text(), ax_TerminSetzen));
    unten->addWidget(Knopf(client, "bb_TerminDel", ax_TerminDel->text(), ax_TerminDel));
    layout->addLayout(unten);
    InsertClient(client);

    connect(ax_TerminSetzen, &QAction::triggered, this, guarded([this](bool) { Markieren(QStringLiteral("X")); }));
    connect(ax_TerminDel, &QAction::triggered, this, guarded([this](bool) { Markieren(QString()); }));
    // Should the button report a date while Bearbeiten is still setting up, FLaden suppresses the
    // drawing, as Bearbeiten calls ZeigeJahr itself.
    bb_Datum->OnDatumChanged = [this](TDateTime &Datum) {
        runGuarded([this, Datum] {
            if (FLaden)
                return;
            ZeigeJahr(Datum);
            gr->setFocus();
        });
    };
    for (QLineEdit *e : {ed_Kurz, ed_Lang})
        connect(e, &QLineEdit::textEdited, this, [this] { FGeaendert = true; });
    for (QRadioButton *rb : rg_Privat->findChildren<QRadioButton *>())
        connect(rb, &QRadioButton::clicked, this, [this] { FGeaendert = true; });
    // A double click turns the state of the current cell round and applies the result to the whole
    // selection: if the current day is marked, the selected days are unmarked, otherwise they get
    // "X".
    connect(gr, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        runGuarded([this] { Markieren(gr->currentItem() && !gr->currentItem()->text().isEmpty() ? QString() : QStringLiteral("X")); });
    });
}

Tam_TerminJahressicht::~Tam_TerminJahressicht()
{
    qDeleteAll(sl_Termin);
}

// The key joins FId and the date, so FId must be set before cells are looked up; Bearbeiten
// empties the map when it takes a new one. The map holds owning raw pointers, hence each clear()
// is preceded by qDeleteAll.
TMultiTermin_CellObject &Tam_TerminJahressicht::Zelle(TDateTime Date)
{
    const QString key = QString::number(FId) + QStringLiteral("_") + DateToStrOrEmpty(Date);
    auto it = sl_Termin.find(key);
    if (it == sl_Termin.end())
        it = sl_Termin.insert(key, new TMultiTermin_CellObject(TBundesLand(dmFast().GetFeiertagRegion()), Date.datePart()));
    return **it;
}

// Works on FJahr. Column 29 of row 1 gives 29 February for 2024, but 0 for 2023, because February
// then has only 28 days. Callers test the value for 0 before they ask Zelle for a cell.
TDateTime Tam_TerminJahressicht::ZellDatum(int Row, int Column) const
{
    if (Column < 1 || Row < 0 || Row > 11 || Column > TageImMonatJM(FJahr, Row + 1))
        return TDateTime(0);
    return TDateTime::fromDate(QDate(FJahr, Row + 1, Column));
}

void Tam_TerminJahressicht::ZeigeJahr(TDateTime Date)
{
    // The year comes first, as the three calls below read FJahr. Cells of the year left behind
    // stay in sl_Termin with their marks, so going back shows them again.
    FJahr = Date.toDate().year();
    ZeichneZellen();
    SetTitel();
    ZaehleTermine();
}

// Builds the items anew on each call; setItem gives them to the table, which deletes the ones they
// replace. Asking Zelle for each real day also fills sl_Termin with the complete year, 366 cells
// for 2024.
void Tam_TerminJahressicht::ZeichneZellen()
{
    static const char *const monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                         "August", "September", "Oktober", "November", "Dezember"};
    for (int row = 0; row < 12; ++row) {
        auto *monat = new QTableWidgetItem(QString::fromUtf8(monate[row]));
        monat->setBackground(QColor(0xC0, 0xDC, 0xC0));
        monat->setFlags(Qt::ItemIsEnabled);
        gr->setItem(row, 0, monat);
        for (int col = 1; col <= 31; ++col) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            const TDateTime datum = ZellDatum(row, col);
            if (datum.value() == 0) {
                item->setBackground(QColor(Qt::lightGray));
                item->setFlags(Qt::NoItemFlags);
            } else {
                TMultiTermin_CellObject &zelle = Zelle(datum);
                item->setText(zelle.Text);
                // The first matching case decides the colour: a mark hides a holiday, and a
                // holiday hides a weekend. The tooltip still names the holiday on a marked day.
                if (!zelle.Text.isEmpty()) {
                    item->setBackground(Olive);
                    item->setForeground(Qt::white);
                } else if (zelle.IsHoliday) {
                    item->setBackground(QColor(0x80, 0, 0));
                    item->setForeground(Qt::white);
                } else if (zelle.IsSaturday || zelle.IsSunday) {
                    item->setBackground(ProgramColor(0xA56E3A));
                }
                item->setToolTip(zelle.DateText + (zelle.HolidayName.isEmpty() ? QString() : QStringLiteral(" ") + zelle.HolidayName));
            }
            gr->setItem(row, col, item);
        }
    }
}

// FGeaendert is set only when a cell's text really differs, so marking a marked day again does not
// lead to a save.
void Tam_TerminJahressicht::Markieren(const QString &Text)
{
    for (const QTableWidgetSelectionRange &r : gr->selectedRanges())
        for (int row = r.topRow(); row <= r.bottomRow(); ++row)
            for (int col = r.leftColumn(); col <= r.rightColumn(); ++col) {
                const TDateTime datum = ZellDatum(row, col);
                if (datum.value() == 0)
                    continue;
                TMultiTermin_CellObject &zelle = Zelle(datum);
                if (zelle.Text != Text) {
                    zelle.Text = Text;
                    FGeaendert = true;
                }
            }
    ZeichneZellen();
    ZaehleTermine();
}

// Counts just the year shown, though the map may hold more: with 3 marks in 2024 and 2 in 2025,
// the label reads "2 Termine" while 2025 is open, yet Speichern hands over all 5.
void Tam_TerminJahressicht::ZaehleTermine()
{
    int anzahl = 0;
    for (const TMultiTermin_CellObject *zelle : std::as_const(sl_Termin))
        if (zelle->Text == QLatin1String("X") && zelle->Year == FJahr)
            ++anzahl;
    la_Anzahl->setText(anzahl == 1 ? QStringLiteral("1 Termin") : QString::number(anzahl) + QStringLiteral(" Termine"));
}

void Tam_TerminJahressicht::SetTitel()
{
    setWindowTitle(QStringLiteral("Multi-Termin ") + DateToStrOrEmpty(TDateTime::fromDate(QDate(FJahr, 1, 1)))
                   + QStringLiteral(" - ") + DateToStrOrEmpty(TDateTime::fromDate(QDate(FJahr, 12, 31))));
}

// Expects sl_Termin to be empty and FId to equal ID, since Zelle builds its keys from FId. Both
// refusals return before a control or a cell is changed.
bool Tam_TerminJahressicht::Laden(int ID)
{
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT * FROM QJ_TERMIN WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(ID);
    query.execute();
    if (query.eof())
        return false;
    const int owner = query.field(QStringLiteral("BEARB_ID")).asInt();
    if (owner != Datenbank().BearbeiterID() && !dmRecht().DarfFremdenEintragBearbeiten(owner))
        return false;
    ed_Kurz->setText(query.field(QStringLiteral("KURZ")).asText());
    ed_Lang->setText(query.field(QStringLiteral("LANG")).asText());
    rg_Privat->SetItemIndex(query.field(QStringLiteral("PRIVAT")).asInt() == 1 ? 1 : 0);
    FGelesen = GeleseneWerte(query, TdmOrgService::MultiTerminSpalten());
    query.close();
    query.setSql(QStringLiteral("SELECT ID, DATUM FROM QJ_TERMINX WHERE TERMIN_ID=:ID ORDER BY DATUM"));
    query.param(QStringLiteral("ID")).setInt(ID);
    for (query.execute(); !query.eof(); query.next()) {
        // datePart drops any time of day, so this is the cell the grid finds for that day. RowId
        // ties the mark to its existing row.
        TMultiTermin_CellObject &zelle = Zelle(query.field(1).asDateTime().datePart());
        zelle.RowId = query.field(0).asInt();
        zelle.Text = QStringLiteral("X");
    }
    return true;
}

bool Tam_TerminJahressicht::Bearbeiten(int ID)
{
    FLaden = true;
    FId = ID;
    FGespeichert = false;
    FGelesen.clear();
    qDeleteAll(sl_Termin);
    sl_Termin.clear();
    if (ID == 0) {
        ed_Kurz->clear();
        ed_Lang->clear();
        rg_Privat->SetItemIndex(1);
    }
    const bool geladen = ID == 0 || Laden(ID);
    // Ends the read transaction before the modal dialog, so it does not stay open for as long as
    // the user edits.
    RollbackIfActive(trans);
    if (!geladen) {
        FLaden = false;
        FId = 0;
        return false;
    }
    // A date already on the button is kept, so the next appointment opens at the year last shown;
    // only without one does 1 January of the working year apply.
    if (bb_Datum->Datum().value() <= 0)
        bb_Datum->SetDatum(TDateTime::fromDate(QDate(Clocks::workingDate().toDate().year(), 1, 1)));
    ZeigeJahr(bb_Datum->Datum());
    FGeaendert = false;
    FLaden = false;
    const bool ok = ShowModal() == mrOk;
    qDeleteAll(sl_Termin);
    sl_Termin.clear();
    return ok;
}

int Tam_TerminJahressicht::Anlegen()
{
    // Closed with OK but without a change, nothing is written: no id then.
    return Bearbeiten(0) && FGespeichert ? FId : 0;
}

// An unmarked day is simply left out of Tage; one that was unmarked and marked again still carries
// its RowId. The map is sorted by key text, so the days need not arrive in calendar order.
void Tam_TerminJahressicht::Speichern()
{
    TOrgMultiTermin termin;
    termin.ID = FId;
    termin.Gelesen = FGelesen;
    termin.Kurz = ed_Kurz->text();
    termin.Lang = ed_Lang->text();
    termin.Privat = rg_Privat->ItemIndex() == 1 ? 1 : 0;
    for (const TMultiTermin_CellObject *zelle : std::as_const(sl_Termin))
        if (zelle->Text == QLatin1String("X"))
            termin.Tage.append({zelle->RowId, zelle->Date.toDate()});
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    const int id = TdmOrgService::Speichern(aktion, termin);
    // The form's own state and the two messages follow the commit: if saving throws, FGeaendert
    // stays true and FId keeps its value, so the edits still count as unsaved.
    aktion.Commit();
    FId = id;
    FGeaendert = false;
    FGespeichert = true;
    Datenbank().PostDatenGeaendert(0);
    Datenbank().PostTermineGeaendert(0);
}

// Saving happens here, before the dialog closes. On any result but OK, the user can answer no and
// return to the edits.
bool Tam_TerminJahressicht::CloseQuery()
{
    if (ModalResult() == mrOk) {
        if (FGeaendert)
            Speichern();
    } else if (FGeaendert && !JaNeinFrage(QStringLiteral("Wollen Sie die Änderungen verwerfen?"))) {
        return false;
    }
    return Td_FormF2::CloseQuery();
}

Tam_TerminJahressicht &am_TerminJahressicht()
{
    return SingleInstance<Tam_TerminJahressicht>::get();
}
