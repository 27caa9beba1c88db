// The cash-book window's pages beside the grid (the statistics card and the three lists of
// related entries) and its print, clipboard, chart and monthly actions.

#include "am_kubKassenbuch_2012.h"

#include "EventGuard.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "GermanFormat.h"
#include "TRadioGroup.h"
#include "am_FusionChartsCom.h"
#include "am_KuBEAFrame.h"
#include "am_KuBEingabeMonatlich.h"
#include "am_frZeitraum.h"
#include "am_kubEABelegVorlage.h"
#include "am_kubKassenbuchListe.h"
#include "am_kubKassenbuchVorlage.h"
#include "am_kubKategorieEingabe.h"
#include "am_kubKostenstellenEingabe.h"
#include "am_rvMinimal.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_GetKUB.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>

using namespace FormKit;

namespace {

QString Geld(Currency C)
{
    return GermanFormat::formatCurrency(C);
}

// The label goes into the page's layout first, so whatever the caller adds afterwards sits below
// it. Label is an out parameter: the caller keeps the pointer so that TabAktualisieren can change
// the text later, while the page owns the widget.
QWidget *FrameSeite(QTabWidget *Pc, const char *Name, const QString &Caption, QLabel *&Label)
{
    QWidget *seite = Seite(Pc, Name, Caption, 2);
    Label = new QLabel(seite);
    Label->setWordWrap(true);
    seite->layout()->addWidget(Label);
    return seite;
}

}  // namespace

// Builds the pages first, then the actions, then the two context menus. The order matters because
// the menus belong to frKat and frKst, and the tab signal leads to code that uses Karte and all
// three frames.
void Tam_kubKassenbuch_2012::SeitenAnlegen()
{
    pc_EA = Seite(pc, "pc_EA", QStringLiteral("E/A"), 2);
    // The card is given KarteSchreiben as a callback, so its content is written there and
    // TabAktualisieren only has to ask for a refresh.
    Karte = new Tam_rvMinimal(pc_EA, [this] { KarteSchreiben(); }, 140, 120, 120);
    pc_EA->layout()->addWidget(Karte);
    pc_Kat = FrameSeite(pc, "pc_Kat", QStringLiteral("Alle Umsätze der Kategorie"), la_Kat);
    frKat = new Tam_KuBEAFrameKAT(pc_Kat);
    pc_Kat->layout()->addWidget(frKat);
    pc_Kst = FrameSeite(pc, "pc_Kst", QStringLiteral("Alle Umsätze der Kostenstelle"), la_Kst);
    frKst = new Tam_KuBEAFrame(pc_Kst);
    pc_Kst->layout()->addWidget(frKst);
    pc_Betrag = FrameSeite(pc, "pc_Betrag", QStringLiteral("Alle Umsätze mit gleichem Betrag"), la_Betrag);
    frBetrag = new Tam_KuBEAFrame(pc_Betrag);
    pc_Betrag->layout()->addWidget(frBetrag);
    // Connected after the last page exists. QTabWidget can emit currentChanged while pages are
    // being added, and TabAktualisieren would then run with frames that have not been created yet.
    connect(pc, &QTabWidget::currentChanged, this, guarded([this](int) { TabAktualisieren(); }));

    // Creates an action owned by the window and ties it to a member function. The member pointer
    // is captured by value because the action outlives this local helper, and the call runs inside
    // guarded like the tab handler above.
    const auto aktion = [this](const char *Name, const QString &Caption, void (Tam_kubKassenbuch_2012::*Execute)()) {
        auto *a = new QAction(Caption, this);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, this, guarded([this, Execute](bool) { (this->*Execute)(); }));
        return a;
    };
    ax_Monatlich = aktion("ax_Monatlich", QStringLiteral("Monatlich"), &Tam_kubKassenbuch_2012::ax_MonatlichExecute);
    ax_Monatlich->setToolTip(QStringLiteral("Monatliche Kosten festlegen"));
    ax_ZeitraumDruck = aktion("ax_ZeitraumDruck", QStringLiteral("Zeitraum Liste drucken"),
                              &Tam_kubKassenbuch_2012::ax_ZeitraumDruckExecute);
    ax_ListeDruck = aktion("ax_ListeDruck", QStringLiteral("gefilterte Liste drucken"),
                           &Tam_kubKassenbuch_2012::ax_ListeDruckExecute);
    ax_BelegDruck = aktion("ax_BelegDruck", QStringLiteral("Beleg drucken"), &Tam_kubKassenbuch_2012::ax_BelegDruckExecute);
    ax_Zwischenablage = aktion("ax_Zwischenablage", QStringLiteral("Datensatz in die Zwischenablage exportieren"),
                               &Tam_kubKassenbuch_2012::ax_ZwischenablageExecute);
    ax_FusionCharts = aktion("ax_FusionCharts", QStringLiteral("Export für FusionCharts"),
                             &Tam_kubKassenbuch_2012::ax_FusionChartsExecute);
    ax_FusionCharts->setToolTip(QStringLiteral("Es wird eine XML-Datei zur Ansteuerung von FusionCharts erzeugt"));
    // The action is always created, so the pointer stays valid for ax_FusionChartsExecute, which
    // reads its text. Only its visibility depends on the machine.
    ax_FusionCharts->setVisible(IsDeveloperMachine());
    ax_KategorieBearbeiten = aktion("ax_KategorieBearbeiten", QStringLiteral("Kategorie bearbeiten"),
                                    &Tam_kubKassenbuch_2012::ax_KategorieBearbeitenExecute);
    ax_KostenstelleBearbeiten = aktion("ax_KostenstelleBearbeiten", QStringLiteral("Kostenstelle bearbeiten"),
                                       &Tam_kubKassenbuch_2012::ax_KostenstelleBearbeitenExecute);
    ax_KatDrucken = aktion("ax_KatDrucken", QStringLiteral("Drucken"), &Tam_kubKassenbuch_2012::ax_KatDruckenExecute);
    ax_KstDrucken = aktion("ax_KstDrucken", QStringLiteral("Drucken"), &Tam_kubKassenbuch_2012::ax_KstDruckenExecute);
    // The edit and print actions work on the category of the current cash-book entry, not on a row
    // selected inside the frame, as their Execute methods read dt.
    for (QAction *a : {ax_KategorieBearbeiten, ax_KatDrucken})
        frKat->pu->addAction(a);
    for (QAction *a : {ax_KostenstelleBearbeiten, ax_KstDrucken})
        frKst->pu->addAction(a);
}

// Refreshes only the page in front, so the queries of the other pages are not run until their tab
// is selected. It has to be called again after the current entry changes, otherwise the visible
// page still describes the previous one.
void Tam_kubKassenbuch_2012::TabAktualisieren()
{
    const int id = AktuelleID();
    QWidget *seite = pc->currentWidget();
    if (seite == pc_EA) {
        Karte->Refresh();
    } else if (seite == pc_Kat) {
        // Fields of dt are read only if there is a current entry. Without one the key is 0, the
        // statistics query is skipped, the label is emptied and the frame gets 0 as its filter
        // key.
        const int kat = id ? dt.field(QStringLiteral("KAT_ID")).asInt() : 0;
        QString text;
        if (kat)
            dmGetKUB().GetKategorieStatistik(kat, text);
        la_Kat->setText(text);
        // The first argument tells the frames apart: 1 goes with a category key here, 0 with a
        // cost-centre key below.
        frKat->SetFilter(1, kat);
    } else if (seite == pc_Kst) {
        const int kst = id ? dt.field(QStringLiteral("KST_ID")).asInt() : 0;
        QString text;
        if (kst)
            dmGetKUB().GetKostenstelleStatistik(kst, text);
        la_Kst->setText(text);
        frKst->SetFilter(0, kst);
    } else if (seite == pc_Betrag && id) {
        // The amount is set before the caption is read, so that the label can take its text from
        // the frame's new state.
        frBetrag->SetBetrag(dt.field(QStringLiteral("BETRAG")).asCurrency());
        la_Betrag->setText(frBetrag->GetCaption());
    }
}

// Writes the card from top to bottom: totals for the period, the current balance, then, if an
// entry is selected, the balance up to its date, its details and the totals of its category and
// cost centre. All queries share the one member query qu, so each helper closes it before the next
// begins. Without a cash book the card stays empty.
void Tam_kubKassenbuch_2012::KarteSchreiben()
{
    if (FKubID == 0)
        return;
    QString zeitraum;
    frZeitraum->GetSQLBedingung(QStringLiteral("E.DATUM"), zeitraum);
    // A ready-made SQL fragment on E.DATUM, or nothing if the period sets no limit. Each statement
    // it is appended to must already have a WHERE clause and must use the alias E for QJ_KUBEA.
    const QString periode = zeitraum.isEmpty() ? QString() : QStringLiteral("  AND ") + zeitraum;
    // Runs one of the two total statements. The flag selects both the parameter and the column:
    // the statement over all books has COUNT(*) in column 0 and the sum in column 1, the one for a
    // single book has the sum in column 0. An aggregate without GROUP BY returns exactly one row,
    // so no eof check is needed.
    const auto summe = [this](const QString &Sql, bool Bearbeiter) {
        SetSQL(qu, Sql);
        qu.param(Bearbeiter ? QStringLiteral("BEARBEITER") : QStringLiteral("KUB_ID"))
            .setInt(Bearbeiter ? Datenbank().BearbeiterID() : FKubID);
        qu.execute();
        const Currency c = qu.field(Bearbeiter ? 1 : 0).asCurrency();
        qu.close();
        return c;
    };
    const QString konto = QStringLiteral("SELECT SUM(E.BETRAG) AS BETRAG FROM QJ_KUBEA E  WHERE E.KUB_ID=:KUB_ID "
                                         "AND E.IGNORIEREN=0") + periode;
    const QString alle = QStringLiteral("SELECT COUNT(*),SUM(BETRAG) FROM QJ_KUBEA E LEFT JOIN QJ_KUB K ON K.ID=E.KUB_ID "
                                        "WHERE K.BEARBEITER=:BEARBEITER AND E.IGNORIEREN=0") + periode;
    // Income and expenses are split by sign, and an amount of 0 counts as income. Expenses stay
    // negative, which is why the total further down is an addition: entries of 100, -30 and 0 give
    // ein = 100, aus = -30 and a total of 70.
    const Currency ein = summe(konto + QStringLiteral(" AND E.BETRAG>=0"), false);
    const Currency aus = summe(konto + QStringLiteral(" AND E.BETRAG<0"), false);
    const Currency alleEin = summe(alle + QStringLiteral(" AND E.BETRAG>=0"), true);
    const Currency alleAus = summe(alle + QStringLiteral(" AND E.BETRAG<0"), true);
    QString art;
    dmFast().GetStatusBez(63, FBankkonto ? QStringLiteral("B") : QStringLiteral("K"), art);
    Karte->AddZeile3Rechts(art, FKurz, QStringLiteral("Alle Konten"), 1);
    QString bearbeiter;
    dmFast().GetBearbeiterKurz(FBearbeiter, bearbeiter);
    Karte->AddZeile(QStringLiteral("Bearbeiter: "), bearbeiter);
    if (FKAbschluss.isSet())
        Karte->AddZeile(QStringLiteral("Kassenabschluss: "), GermanFormat::formatDate(FKAbschluss));
    QString text;
    frZeitraum->GetText(text);
    Karte->AddZeile(QStringLiteral("Zeitraum: "), text);
    Karte->AddZeile3Rechts(QStringLiteral("Einnahmen im Zeitraum"), Geld(ein), Geld(alleEin), 0);
    Karte->AddZeile3Rechts(QStringLiteral("Ausgaben im Zeitraum"), Geld(aus), Geld(alleAus), 0);
    Karte->AddZeile3Rechts(QStringLiteral("Summe im Zeitraum"), Geld(ein + aus), Geld(alleEin + alleAus), 0);

    const QString stand = FBankkonto ? QStringLiteral("Kontostand") : QStringLiteral("Kassenstand");
    // Writes one balance block. It sums the book's entries without the period and without the
    // IGNORIEREN condition used above. Zusatz and Bis belong together: if Zusatz contains :BIS,
    // Bis must be set, and if Bis is unset, Zusatz must not mention it.
    const auto saldo = [&](const QString &Zusatz, TDateTime Bis) {
        qu.setSql(QStringLiteral("SELECT SUM(E.BETRAG) AS BETRAG, MAX(E.DATUM) AS DATUM FROM QJ_KUBEA E  WHERE "
                                 "E.KUB_ID=:KUB_ID") + Zusatz);
        qu.param(QStringLiteral("KUB_ID")).setInt(FKubID);
        if (Bis.isSet())
            qu.param(QStringLiteral("BIS")).setDate(Bis);
        qu.execute();
        const Currency c = qu.field(0).asCurrency();
        // MAX over an empty book is NULL. The date then stays unset and the "vom" line gets an
        // empty value instead of a date.
        const TDateTime d = qu.field(1).isNull() ? TDateTime() : qu.field(1).asDateTime();
        qu.close();
        Karte->AddUeberschriftWertZeile(stand, Geld(c));
        // A given limit is shown in place of the latest entry date. With 200 booked on 3 March and
        // -50 on 10 March, the first call shows 150 as of 10 March; with the 3 March entry
        // selected, the second shows 200 as of 3 March.
        Karte->AddZeileWennWert(QStringLiteral("vom"), d.isSet() ? GermanFormat::formatDate(Bis.isSet() ? Bis : d) : QString());
        Karte->AddBreak();
    };
    saldo(QString(), TDateTime());
    // Everything below reads fields of dt and therefore needs a current entry. The totals and the
    // overall balance above do not.
    if (AktuelleID() == 0)
        return;
    const TDateTime datum = dt.field(QStringLiteral("DATUM")).asDateTime().datePart();
    saldo(QStringLiteral("  AND E.DATUM <=:BIS"), datum);
    Karte->AddZeile(QStringLiteral("Datum: "), GermanFormat::formatDate(datum));
    Karte->AddZeile(QStringLiteral("Betrag: "), Geld(dt.field(QStringLiteral("BETRAG")).asCurrency()));
    Karte->AddZeile(QStringLiteral("Bezeichnung: "), dt.field(QStringLiteral("KURZ")).asText());
    Karte->AddTextBlock(dt.field(QStringLiteral("BEZ")).asText());
    Karte->AddTextBlock(dt.field(QStringLiteral("BEM")).asText());
    Karte->AddZeile(QStringLiteral("Gegeninhaber"), dt.field(QStringLiteral("GEGENINHABER")).asText());
    Karte->AddZeile(QStringLiteral("Beleg "), dt.field(QStringLiteral("BELEG")).asText());
    Karte->AddBreak();
    // Writes the total of one assignment of the current entry, limited to this book and the
    // period. Feld serves as field name in dt, join column and WHERE column at once, and it is
    // pasted into the SQL together with Tabelle, so only fixed names from the code may be passed.
    // A key of 0 leaves the block out.
    const auto zuordnung = [&](const char *Feld, const char *Tabelle, const QString &Titel) {
        const int key = dt.field(QLatin1String(Feld)).asInt();
        if (!key)
            return;
        SetSQL(qu, QStringLiteral("SELECT SUM(E.BETRAG) AS BETRAG,K.KURZ,K.BEZ FROM QJ_KUBEA E  LEFT JOIN ") +
                  QLatin1String(Tabelle) + QStringLiteral(" K ON K.ID=E.") + QLatin1String(Feld) + QStringLiteral("  WHERE E.") +
                  QLatin1String(Feld) + QStringLiteral("=:KEY  AND E.KUB_ID=:KUB_ID") + periode +
                  QStringLiteral("  GROUP BY K.KURZ,K.BEZ"));
        qu.param(QStringLiteral("KEY")).setInt(key);
        qu.param(QStringLiteral("KUB_ID")).setInt(FKubID);
        qu.execute();
        // Unlike the plain sums above, this statement has a GROUP BY and returns no row at all if
        // no entry matches. In that case heading and total are both omitted.
        if (!qu.eof()) {
            Karte->AddUeberschriftZeile(Titel + qu.field(1).asText(), QString());
            Karte->AddTextBlock(qu.field(2).asText());
            Karte->AddZeile(QStringLiteral("Summe im Zeitraum"), Geld(qu.field(0).asCurrency()));
            Karte->AddBreak();
        }
        qu.close();
    };
    zuordnung("KAT_ID", "QJ_KUBKAT", QStringLiteral("Kategorie "));
    zuordnung("KST_ID", "QJ_KUBKST", QStringLiteral("Kostenstelle "));
    if (!dt.field(QStringLiteral("GEGENKONTO")).isNull()) {
        Karte->AddZeile(QStringLiteral("Gegenkonto"), dt.field(QStringLiteral("GEGENKONTO")).asText());
        Karte->AddZeile(QStringLiteral("Gegenkonto BLZ"), dt.field(QStringLiteral("GEGENBLZ")).asText());
        Karte->AddZeile(QStringLiteral("Gegenkonto Inhaber"), dt.field(QStringLiteral("GEGENINHABER")).asText());
        Karte->AddBreak();
    }
    if (!dt.field(QStringLiteral("GEGENKENNUNG")).isNull()) {
        Karte->AddZeile(QStringLiteral("Gegenkonto Text"), dt.field(QStringLiteral("GEGENKENNUNG")).asText());
        Karte->AddBreak();
    }
}

// Describes the active filter for the heading of both list printouts. A combo box with key 0 adds
// nothing; otherwise the parts are chained, for example "März | Kategorie Büro | Kostenstelle
// Halle" if the period text is "März".
QString Tam_kubKassenbuch_2012::FilterText() const
{
    QString text;
    frZeitraum->GetText(text);
    if (cb_FilterKat->KeyAsInteger())
        text += QStringLiteral(" | Kategorie ") + cb_FilterKat->currentText();
    if (cb_FilterKst->KeyAsInteger())
        text += QStringLiteral(" | Kostenstelle ") + cb_FilterKst->currentText();
    return text;
}

// Suggests a date range to the monthly-costs dialog. The default is the current month, and only a
// month or quarter selected in the period frame replaces it; any other kind of period is not taken
// over.
void Tam_kubKassenbuch_2012::ax_MonatlichExecute()
{
    const int art = frZeitraum->rg_Zeitraum->ItemIndex();
    TDateTime von = AktMonatAnfang();
    // The last day is found by going one month ahead and one day back, which copes with different
    // month lengths: from 1 February 2024 to 1 March, minus one day, gives 29 February.
    TDateTime bis = MonateAddieren(1, von) - 1.0;
    if (art == zr_Monat || art == zr_Quartal) {
        von = frZeitraum->GetVon();
        bis = frZeitraum->GetBis();
    }
    if (am_KuBEingabeMonatlich().Execute(FKubID, von, bis))
        LoadData();
}

// Passes the filter twice: as text for the heading and as keys and dates for selecting the
// entries. An unselected category or cost centre goes along as 0.
void Tam_kubKassenbuch_2012::ax_ZeitraumDruckExecute()
{
    am_kubKassenbuchVorlage().DruckeZeitraum(FKubID, FilterText(), cb_FilterKst->KeyAsInteger(),
                                             cb_FilterKat->KeyAsInteger(), frZeitraum->GetVon(), frZeitraum->GetBis());
}

// Prints from the grid view itself instead of passing filter keys. The position of the ID column
// is looked up by field name at the time of the call, so it does not depend on a fixed column
// order.
void Tam_kubKassenbuch_2012::ax_ListeDruckExecute()
{
    am_kubKassenbuchListe().DruckeGridView(*gv, ColumnIndexOfField(QStringLiteral("ID")), FKubID, FilterText());
}

void Tam_kubKassenbuch_2012::ax_BelegDruckExecute()
{
    if (const int id = AktuelleID())
        am_kubEABelegVorlage().Drucke(id);
}

void Tam_kubKassenbuch_2012::ax_ZwischenablageExecute()
{
    if (AktuelleID() == 0)
        return;
    CopyRecordTextToClipboard(&dt);
    QApplication::beep();
}

void Tam_kubKassenbuch_2012::ax_FusionChartsExecute()
{
    const QString parameter = QStringLiteral("FC_XML_KASSENBUCH");
    // The file name last confirmed is looked up first. The fallback is the data folder plus the
    // window title, which has to pass through SafeFileName because a title may contain characters
    // that are not allowed in file names.
    QString datei = dmPAR().GetStringComputerUser(
        parameter, IncludeTrailingDelimiter(Datenbank().DatenPfad()) + SafeFileName(windowTitle()) + QStringLiteral(".xml"));
    if (!SaveFileDialog(ax_FusionCharts->text(), datei, QStringLiteral(".xml")))
        return;
    // Stored only after the dialog was confirmed, so cancelling keeps the earlier file name.
    dmPAR().SetStringComputerUser(parameter, datei);
    Tvzk_FusionCharts_1 r;
    r.DateiName = datei;
    r.Caption = windowTitle();
    r.XAchse = QStringLiteral("Kategorien");
    r.YAchse = QStringLiteral("Euro");
    r.NameFeld = QStringLiteral("KURZ");
    r.WertFeld = QStringLiteral("BETRAG");
    // The chart export works on the same dataset the window shows and may move its cursor. The
    // current ID is noted beforehand so that the user gets the same entry back afterwards.
    const int id = AktuelleID();
    am_FusionChartsCom().WriteChart(dt, r);
    if (id)
        LocateID(&dt, id);
}

// Looks for a current entry before reading its category, and opens the dialog only for a key other
// than 0. The window is refreshed only if the dialog returns true.
void Tam_kubKassenbuch_2012::ax_KategorieBearbeitenExecute()
{
    const int kat = AktuelleID() ? dt.field(QStringLiteral("KAT_ID")).asInt() : 0;
    if (kat && am_kubKategorieEingabe().Bearbeiten(kat))
        Refresh();
}

void Tam_kubKassenbuch_2012::ax_KostenstelleBearbeitenExecute()
{
    const int kst = AktuelleID() ? dt.field(QStringLiteral("KST_ID")).asInt() : 0;
    if (kst && am_kubKostenstellenEingabe().Bearbeiten(kst))
        Refresh();
}

// Prints the category's entries from all cash books and all dates: the statement restricts neither
// KUB_ID nor the period, matching the tab caption used as title. The key is an int, so it can be
// joined into the SQL without quoting.
void Tam_kubKassenbuch_2012::ax_KatDruckenExecute()
{
    if (const int kat = AktuelleID() ? dt.field(QStringLiteral("KAT_ID")).asInt() : 0)
        am_kubKassenbuchVorlage().DruckeSQL(QStringLiteral("SELECT * FROM QJ_KUBEA WHERE KAT_ID = ") + QString::number(kat) +
                                                QStringLiteral(" ORDER BY DATUM DESC,BELEG,KURZ,ID"),
                                            pc->tabText(pc->indexOf(pc_Kat)));
}

// Counterpart of ax_KatDruckenExecute for the cost centre, with the same sort order: newest date
// first, then receipt, short name and ID.
void Tam_kubKassenbuch_2012::ax_KstDruckenExecute()
{
    if (const int kst = AktuelleID() ? dt.field(QStringLiteral("KST_ID")).asInt() : 0)
        am_kubKassenbuchVorlage().DruckeSQL(QStringLiteral("SELECT * FROM QJ_KUBEA WHERE KST_ID = ") + QString::number(kst) +
                                                QStringLiteral(" ORDER BY DATUM DESC,BELEG,KURZ,ID"),
                                            pc->tabText(pc->indexOf(pc_Kst)));
}
