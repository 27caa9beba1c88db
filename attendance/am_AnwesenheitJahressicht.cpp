/*
 * Runs the year view for one person or facility: Oeffnen loads the stored entries into cells keyed
 * by day number, the grid paints from those cells, and Schreiben sends the changed ones back.
 * Global entries are applied first and lock their day in a person's view. For staff, Zaehlen sets
 * the holidays found in the cells against the entitlement from LadeUrlaubsanspruch. Entitlements
 * typed in wait by year until the next save. The view is a shared instance, so Oeffnen has to
 * reset what the previous person left behind.
 */
#include "am_AnwesenheitJahressicht.h"

#include "DatensatzSchreiben.h"
#include "EventGuard.h"
#include "SingleInstances.h"
#include "am_DruckAnwesenheitJahresliste.h"
#include "am_MitPlanerUrlaub.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_GetMit.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "qj_EingabeJqnEdit.h"
#include "vz7_DatumButton.h"
#include "vz7_fib.h"
#include "vz7_TextGraphicControl.h"
#include "vz7_str_fields.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString Tage(int n)
{
    // Keeps the account lines aligned: the number is padded to three places and "Tag " carries a
    // blank to match "Tage", so 1 gives "  1 Tag " and 12 gives " 12 Tage".
    return QStringLiteral("%1 %2").arg(n, 3).arg(n == 1 ? QStringLiteral("Tag ") : QStringLiteral("Tage"));
}

}  // namespace

Tam_AnwesenheitJahressicht::Tam_AnwesenheitJahressicht(QWidget *parent)
    : Tam_AnwesenheitSichtX(parent), quGlobal(trans), quPerson(trans), quHistorie(trans), quUrlaub(trans)
{
    setObjectName(QStringLiteral("am_AnwesenheitJahressicht"));
    // One row is enough, because KeineHistorie only asks whether the table is empty.
    quHistorie.setSql(QStringLiteral("SELECT FIRST 1 ID FROM QJ_MITHIS"));
    quUrlaub.setSql(QStringLiteral("SELECT ID, JAHR, URLAUB, ALTERURLAUB, ZEITKONTO FROM QJ_MITURLAUB "
                                   "WHERE MIT_ID=:MIT_ID AND JAHR=:JAHR"));
    setWindowTitle(QStringLiteral("Jahressicht"));
    gr = new TvzkKalenderGrid;
    gr->setObjectName(QStringLiteral("gr"));
    RegistriereGrid(gr);
    gr->OnGetText = [this](QObject *, TDateTime Datum, QString &Text, int &Vg, int &Hg) { grGetText(Datum, Text, Vg, Hg); };
    gr->OnGetHint = [this](int aCol, int aRow, QString &aText) {
        gr->StandardHint(aCol, aRow, aText);
        // Looks the cell up in FZellen instead of calling Zelle, so that hovering over a day does
        // not create a cell for it.
        const TPlaner_CellObject *zelle = FZellen.value(gr->CellToDate(aCol, aRow).days());
        if (zelle && zelle->Gesperrt)
            aText += QStringLiteral(";Globale Anwesenheit");
    };
    gr->OnZeitraumChanged = [this](QObject *) {
        // Oeffnen sets the period before the entries are loaded and runs these steps itself
        // afterwards. Later changes of period need no new load of entries: they are read without a
        // date range, and Zaehlen picks out the days shown.
        if (Laden)
            return;
        Beschriftung();
        if (Art() == QStringLiteral("M"))
            LadeUrlaubsanspruch();
        Zaehlen();
    };

    sc_Urlaub = new QScrollArea(pa_ButtonR);
    sc_Urlaub->setObjectName(QStringLiteral("sc_Urlaub"));
    tgcUrlaub = new TvzkTextGraphicControl;
    tgcUrlaub->setObjectName(QStringLiteral("tgcUrlaub"));
    tgcUrlaub->SetLeerEintrag(QStringLiteral("Urlaubsberechnung"));
    tgcUrlaub->SetLinkColor(Qt::blue);
    tgcUrlaub->SetColor(PlanerFarben::QFarbe(PlanerFarben::clBtnFace));
    tgcUrlaub->setMinimumSize(260, 140);
    // The account sets its own height from its lines and takes the width of its parent; a
    // resizable scroll area would fight it over the size without end. The width follows the
    // visible area instead (eventFilter).
    sc_Urlaub->setWidget(tgcUrlaub);
    sc_Urlaub->viewport()->installEventFilter(this);
    pa_ButtonR->layout()->addWidget(sc_Urlaub);
    bb_UFormel = new QPushButton(QStringLiteral("Urlaubsformel"), pa_ButtonR);
    bb_UFormel->setObjectName(QStringLiteral("bb_UFormel"));
    bb_Jahresurlaub = new QPushButton(QStringLiteral("Jahresurlaub"), pa_ButtonR);
    bb_Jahresurlaub->setObjectName(QStringLiteral("bb_Jahresurlaub"));
    pa_ButtonR->layout()->addWidget(bb_UFormel);
    pa_ButtonR->layout()->addWidget(bb_Jahresurlaub);

    ax_DruckJahressicht = new QAction(QStringLiteral("Druck Jahr"), this);
    ax_DruckJahressicht->setObjectName(QStringLiteral("ax_DruckJahressicht"));
    ax_DruckZeitraum = new QAction(QStringLiteral("Druck Zeitraum"), this);
    ax_DruckZeitraum->setObjectName(QStringLiteral("ax_DruckZeitraum"));
    BindeDruck(ax_DruckJahressicht);
    bb_DruckZeitraum = new QPushButton(QStringLiteral("Druck Zeitraum"), this);
    bb_DruckZeitraum->setObjectName(QStringLiteral("bb_DruckZeitraum"));
    KnopfLinks(bb_DruckZeitraum);
    KnopfLinks(cx_AuchWochenEnde);

    connect(bb_DruckZeitraum, &QPushButton::clicked, ax_DruckZeitraum, &QAction::trigger);
    connect(ax_DruckJahressicht, &QAction::triggered, this, guarded([this](auto &&...) { ax_DruckJahressichtExecute(); }));
    connect(ax_DruckZeitraum, &QAction::triggered, this, guarded([this](auto &&...) { ax_DruckZeitraumExecute(); }));
    connect(bb_UFormel, &QPushButton::clicked, ax_UFormel, &QAction::trigger);
    connect(bb_Jahresurlaub, &QPushButton::clicked, ax_Jahresurlaub, &QAction::trigger);
    connect(ax_UFormel, &QAction::triggered, this, guarded([this](auto &&...) { ax_UFormelExecute(); }));
    connect(ax_Jahresurlaub, &QAction::triggered, this, guarded([this](auto &&...) { ax_JahresurlaubExecute(); }));
}

Tam_AnwesenheitJahressicht::~Tam_AnwesenheitJahressicht() = default;

bool Tam_AnwesenheitJahressicht::Execute(TvzkKalenderGridModus Modus, int PersonId, const QString &Name,
                                         const QString &Art, TDateTime Datum)
{
    Oeffnen(Modus, PersonId, Name, Art, Datum);
    const bool ok = ShowModal() == 1;
    Schliessen(false);  // "Speichern" saved as the view closed
    return ok;
}

bool Tam_AnwesenheitJahressicht::ExecuteMitarbeiter(int MitId, TDateTime Datum)
{
    QString name;
    dmGetMit().GetMitKurz(MitId, name);
    // The kind "M" is what switches on the holiday account, its buttons and the entitlement of the
    // year.
    return Execute(TvzkKalenderGridModus::kgmJahr, MitId, name, QStringLiteral("M"), Datum);
}

void Tam_AnwesenheitJahressicht::Oeffnen(TvzkKalenderGridModus Modus, int PersonId, const QString &Name,
                                         const QString &Art, TDateTime Datum)
{
    // Holds back the period handler until the cells, the entitlement and the counts belong to the
    // new person.
    Laden = true;
    SetGeaendert(false);
    FPersonId = PersonId;
    FName = Name;
    SetArt(Art);
    Anhaengen = false;
    Formel = dmPAR().GetString(QStringLiteral("MITUFORMEL"), QString());
    Soll = Alt = Zeitkonto = 0;
    // Must be empty before LadeUrlaubsanspruch runs: the map is keyed by year alone, so an entry
    // left from another person would be taken for this one.
    FNeueAnsprueche.clear();
    // Forgets the cached answer, so the history table is asked again for this load when the
    // question comes up.
    FKeineHistorie.reset();
    const bool mitarbeiter = Art == QStringLiteral("M");
    sc_Urlaub->setVisible(mitarbeiter);
    bb_UFormel->setVisible(mitarbeiter);
    bb_Jahresurlaub->setVisible(mitarbeiter);
    bb_Jahresurlaub->setEnabled(mitarbeiter && dmRecht().HatRecht(401));
    // The setting is kept per kind: for staff the key is "ANWAUCHAMWOCHENENDE" followed by "M".
    cx_AuchWochenEnde->setChecked(dmPAR().GetBool(QStringLiteral("ANWAUCHAMWOCHENENDE") + Art, false));
    LadeStatusListe();
    // Has to come before the entries and the entitlement: new cells take their Bundesland from the
    // grid, and the entitlement takes its year from the start of the grid's period.
    gr->Einstellen(TBundesLand(dmFast().GetFeiertagRegion()), Modus, true, Datum);
    LadeEintraege();
    bb_Datum->SetAnzeigeModus(Modus == TvzkKalenderGridModus::kgmJahr08 ? vzkdbm_KitaJahr : vzkdbm_Jahr);
    bb_Datum->SetDatum(Datum);
    if (mitarbeiter)
        LadeUrlaubsanspruch();
    Beschriftung();
    Zaehlen();
    gr->Neuzeichnen();
    Laden = false;
}

void Tam_AnwesenheitJahressicht::VorDemDruckSpeichern()
{
    // Answering no does not stop the print. Answering yes saves the days and entitlements but
    // leaves the weekend setting alone, unlike "Speichern".
    if (Geaendert() && JaNeinFrage(QStringLiteral("Wollen Sie die geänderten Daten vor dem Druck speichern?")))
        Schreiben(false);
}

void Tam_AnwesenheitJahressicht::ax_DruckJahressichtExecute()
{
    VorDemDruckSpeichern();
    am_DruckAnwesenheitJahresliste().DruckJahr(trans, FPersonId, Art(), gr->Von());
}

void Tam_AnwesenheitJahressicht::ax_DruckZeitraumExecute()
{
    VorDemDruckSpeichern();
    am_DruckAnwesenheitJahresliste().DruckZeitraum(trans, FPersonId, Art());
}

bool Tam_AnwesenheitJahressicht::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only the width follows the viewport; the height passed back is the control's own. The event
    // still goes on to the base class.
    if (Watched == sc_Urlaub->viewport() && Event->type() == QEvent::Resize)
        tgcUrlaub->resize(sc_Urlaub->viewport()->width(), tgcUrlaub->height());
    return Tam_AnwesenheitSichtX::eventFilter(Watched, Event);
}

void Tam_AnwesenheitJahressicht::Schliessen(bool Speichern)
{
    // The parameter hides the method of the same name, hence the explicit this.
    if (Speichern)
        this->Speichern();
    LesenBeenden();
    FNeueAnsprueche.clear();
    // The index holds plain pointers into FZellObjekte, so both are emptied together; pointers
    // obtained from Zelle or AenderbarerStatus end here as well.
    FZellen.clear();
    FZellObjekte.clear();
    StatusListeLeeren();
    sl_Fehler.clear();
}

// Finds the cell of a day or creates an empty one, so that a code can be typed into a day without
// an entry. The whole day number is the key: two times on the same date reach the same cell. An
// unset date, as from a header, gives nullptr.
TPlaner_CellObject *Tam_AnwesenheitJahressicht::Zelle(TDateTime Datum)
{
    if (!Datum.isSet())
        return nullptr;
    const int tag = Datum.days();
    if (TPlaner_CellObject *zelle = FZellen.value(tag))
        return zelle;
    auto neu = std::make_unique<TPlaner_CellObject>(gr->Bundesland(), Datum.datePart());
    neu->PersonId = FPersonId;
    TPlaner_CellObject *zelle = neu.get();
    // FZellObjekte owns the cell and FZellen only points to it; the address stays valid when the
    // vector grows, because the vector moves the unique_ptr and not the cell.
    FZellObjekte.push_back(std::move(neu));
    FZellen.insert(tag, zelle);
    return zelle;
}

bool Tam_AnwesenheitJahressicht::Bearbeitbar(const TPlaner_CellObject &Zelle) const
{
    // The same rule decides what can be typed and what Schreiben checks and writes, so the two
    // stay in step.
    return !Zelle.Gesperrt && (Zelle.IsWorkingDay || cx_AuchWochenEnde->isChecked());
}

void Tam_AnwesenheitJahressicht::Anwenden(const TPlanerEintrag &Eintrag, bool Sperren)
{
    TPlaner_CellObject *zelle = Zelle(Eintrag.Datum);
    // A locked day keeps its global entry: if 24 December is set globally, a personal entry for
    // that day is dropped. On an unlocked day the entry applied last wins.
    if (!zelle || zelle->Gesperrt)
        return;
    zelle->PlanerId = Eintrag.Id;
    zelle->Gesperrt = Sperren;
    zelle->StatusId = Eintrag.StatusId;
    zelle->Status = Eintrag.Status;
}

void Tam_AnwesenheitJahressicht::LadeEintraege()
{
    FZellen.clear();
    FZellObjekte.clear();
    LadeAnweisungen = 0;
    // A facility fixed by the database comes first. Otherwise staff use the facility of the
    // employee, and in the "X" view the person id is itself the facility id; for other kinds it
    // stays 0.
    int kita = Datenbank().KitaID();
    if (!kita) {
        if (Art() == QStringLiteral("M"))
            kita = dmGetMit().GetMitKitaId(FPersonId);
        else if (Art() == QStringLiteral("X"))
            kita = FPersonId;
    }
    // In the "X" view the global entries are the ones being edited, so they stay unlocked.
    const bool sperren = Art() != QStringLiteral("X");
    // Global entries go first, because the lock they set is what keeps the personal entries below
    // from overwriting them.
    for (const TPlanerEintrag &e : LadeGlobaleEintraege(quGlobal, kita))
        Anwenden(e, sperren);
    if (Art() != QStringLiteral("X")) {
        for (const TPlanerEintrag &e : LadePersonenEintraege(quPerson, Art(), FPersonId))
            Anwenden(e, false);
        ++LadeAnweisungen;
    }
    ++LadeAnweisungen;
}

QString *Tam_AnwesenheitJahressicht::AenderbarerStatus(int ACol, int ARow)
{
    TPlaner_CellObject *zelle = ZelleAn(ACol, ARow);
    // Points straight into the cell, so a change through it is seen by Zaehlen and Schreiben
    // without copying back. The pointer holds until the cells are cleared.
    return zelle && Bearbeitbar(*zelle) ? &zelle->Status : nullptr;
}

void Tam_AnwesenheitJahressicht::Speichern()
{
    Schreiben(true);
}

void Tam_AnwesenheitJahressicht::Schreiben(bool MitEinstellung)
{
    // Only cells the user can change are written: global entries, and weekend and holiday
    // entries while the box is off, stay exactly as stored.
    QStringList codes;
    for (const auto &zelle : FZellObjekte)
        if (Bearbeitbar(*zelle))
            codes.append(zelle->Status);
    // All codes are checked before the list of changes is built, including those of cells that
    // turn out to be unchanged.
    PruefeCodes(sl_Status, codes);
    std::vector<AnwesenheitDienst::TTag> tage;
    std::vector<TPlaner_CellObject *> zellen;
    for (const auto &zelle : FZellObjekte) {
        if (!Bearbeitbar(*zelle))
            continue;
        const TAnwesenheit_Status_Object *status = sl_Status.StatusZuCode(zelle->Status);
        const int statusId = status ? status->Id : 0;
        // A stored entry is skipped when its status is the same, an empty day when it has no
        // status. With PlanerId 7 and StatusId 3, a code for status 3 is skipped while an emptied
        // code goes on with status 0; with PlanerId 0, status 0 is skipped. Cells created merely
        // by a lookup therefore cause no write.
        if (zelle->PlanerId ? statusId == zelle->StatusId : !statusId)
            continue;
        tage.push_back({FPersonId, zelle->Date, zelle->PlanerId, zelle->StatusId, statusId, false});
        // Filled in step with tage, so that an index means the same day in both lists.
        zellen.push_back(zelle.get());
    }
    // The entitlements are written from inside the callback, with the action given there, so they
    // belong to the same action as the days.
    SchreibeTage(tage, MitEinstellung, [this](TSchreibAktion &Aktion) {
        for (const AnwesenheitDienst::TUrlaubsanspruch &anspruch : std::as_const(FNeueAnsprueche))
            AnwesenheitDienst::SpeichereUrlaubsanspruch(Aktion, anspruch);
    });
    // Puts the ids held in tage after the write back into the cells, since the next save compares
    // against them.
    for (size_t i = 0; i < tage.size(); ++i) {
        zellen[i]->PlanerId = tage[i].PlanerId;
        zellen[i]->StatusId = tage[i].StatusId;
    }
    if (!FNeueAnsprueche.isEmpty()) {
        // Has to be emptied before the reload, because LadeUrlaubsanspruch prefers a typed
        // entitlement to the stored one. The reload then brings the id and the values as read for
        // a later change.
        FNeueAnsprueche.clear();
        dmGetMit().Zuruecksetzen();
        LadeUrlaubsanspruch();
    }
}

// Recounts everything from the cells, so it can be called after any change of code, period,
// formula or weekend box. Cells outside the period, and non-working days while the box is off,
// count neither for their type nor as holiday.
void Tam_AnwesenheitJahressicht::Zaehlen()
{
    sl_Status.NullZaehlen();
    Gesamt = Ausserhalb = 0;
    const bool wochenende = cx_AuchWochenEnde->isChecked();
    for (const auto &zelle : FZellObjekte) {
        if (zelle->Date < gr->Von() || zelle->Date > gr->Bis())
            continue;
        if (!zelle->IsWorkingDay && !wochenende)
            continue;
        if (TAnwesenheit_Status_Object *status = sl_Status.StatusZuCode(zelle->Status))
            ++status->Anzahl;
        // A day can count twice, once for its type and once as holiday, when the formula names its
        // code.
        if (IstUrlaubsCode(Formel, zelle->Status)) {
            // The employee's own history is asked first; KeineHistorie runs only when that says
            // no. Holidays outside the history are kept apart in Ausserhalb, except global ones,
            // which are then not counted as holiday at all.
            if (dmGetMit().HatMitHis(FPersonId, zelle->Date) || KeineHistorie())
                ++Gesamt;
            else if (!zelle->Gesperrt)
                ++Ausserhalb;
        }
    }
    StatusPanelAktualisieren();
    UrlaubsZeilen.clear();
    tgcUrlaub->ClearEintraege();
    // The lines are already cleared at this point, so other kinds are left with an empty account.
    if (Art() != QStringLiteral("M"))
        return;
    // With Soll 30, Alt 5, Zeitkonto 0 and Gesamt 12, 23 days remain; if Ausserhalb is 2, a second
    // result line below shows 21.
    const int rest = Soll + Alt + Zeitkonto - Gesamt;
    const QColor normalHG = PlanerFarben::QFarbe(PlanerFarben::clBtnFace);
    const QColor normalVG = PlanerFarben::QFarbe(PlanerFarben::clWindowText);
    auto zeile = [&](const QString &Key, const QString &Text, const QColor &Hg, const QColor &Vg) {
        UrlaubsZeilen.append(Text);
        // The line was appended just before, so the size less one is its own index in
        // UrlaubsZeilen.
        tgcUrlaub->AddEintrag(Key, Text, Hg, Vg, UrlaubsZeilen.size() - 1);
    };
    zeile(QString(), QStringLiteral("   ") + Tage(Soll) + QStringLiteral(" Sollurlaub"), normalHG, normalVG);
    zeile(QStringLiteral("au"), QStringLiteral(" + ") + Tage(Alt) + QStringLiteral(" Alter Urlaub"), normalHG, normalVG);
    if (Zeitkonto != 0)
        zeile(QString(), QStringLiteral(" + ") + Tage(Zeitkonto) + QStringLiteral(" Zeitkonto"), normalHG, normalVG);
    zeile(QString(), QStringLiteral(" - ") + Tage(Gesamt) + QStringLiteral(" Urlaub gesamt"), normalHG, normalVG);
    zeile(QString(), QStringLiteral(" = ") + Tage(rest) + QStringLiteral(" Resturlaub"), normalHG, normalVG);
    if (Ausserhalb > 0) {
        zeile(QString(), QStringLiteral(" - ") + Tage(Ausserhalb) + QStringLiteral(" Urlaub außerhalb der Historie"),
              PlanerFarben::QFarbe(PlanerFarben::clRed), Qt::white);
        zeile(QString(), QStringLiteral(" = ") + Tage(rest - Ausserhalb) + QStringLiteral(" Resturlaub"), normalHG,
              normalVG);
    }
    tgcUrlaub->update();
}

bool Tam_AnwesenheitJahressicht::KeineHistorie()
{
    // An empty optional means not asked yet; afterwards the stored answer is returned without a
    // query.
    if (!FKeineHistorie) {
        quHistorie.execute();
        FKeineHistorie = quHistorie.eof();
        quHistorie.close();
    }
    return *FKeineHistorie;
}

// Fills Soll, Alt and Zeitkonto from the first source that has them: an entitlement typed in but
// not saved, the stored row of the year, then the employment history. The year is the one in which
// the shown period begins.
void Tam_AnwesenheitJahressicht::LadeUrlaubsanspruch()
{
    const QString jahr = QString::number(JahrVon(gr->Von()));
    if (FNeueAnsprueche.contains(jahr)) {
        FAnspruch = FNeueAnsprueche.value(jahr);
    } else {
        // Person and year are set even when no row is found, so that ax_JahresurlaubExecute can
        // complete this record into a new entitlement.
        FAnspruch = {};
        FAnspruch.MitId = FPersonId;
        FAnspruch.Jahr = jahr;
        quUrlaub.param(QStringLiteral("MIT_ID")).setInt(FPersonId);
        quUrlaub.param(QStringLiteral("JAHR")).setText(jahr);
        quUrlaub.execute();
        if (quUrlaub.eof()) {
            // Without an entitlement of the year, the history row valid at the year's start.
            quUrlaub.close();
            dmGetMit().GetMitHisUrlaub(FPersonId, gr->Von(), Soll, Zeitkonto);
            Alt = 0;
            return;
        }
        FAnspruch.Id = quUrlaub.field(0).asInt();
        FAnspruch.Urlaub = quUrlaub.field(2).asInt();
        FAnspruch.AlterUrlaub = quUrlaub.field(3).asInt();
        FAnspruch.Zeitkonto = quUrlaub.field(4).asCurrency();
        // Keeps the values as read beside the editable ones, so they remain known after the
        // entitlement is changed.
        FAnspruch.Gelesen = GeleseneWerte(quUrlaub, AnwesenheitDienst::UrlaubsanspruchSpalten);
        quUrlaub.close();
    }
    Soll = FAnspruch.Urlaub;
    Alt = FAnspruch.AlterUrlaub;
    Zeitkonto = int(FAnspruch.Zeitkonto.toDouble());
}

void Tam_AnwesenheitJahressicht::Beschriftung()
{
    QString zeitraum;
    gr->ZeitraumText(zeitraum);
    // Kinds other than "K" and "M" take the caption of the facility.
    const QString art = Art() == QStringLiteral("K")   ? QStringLiteral("Anwesenheit Kind ")
                        : Art() == QStringLiteral("M") ? QStringLiteral("Anwesenheit Mitarbeiter ")
                                                        : QStringLiteral("Globale Anwesenheit Einrichtung ");
    setWindowTitle(art + FName + u' ' + zeitraum);
}

void Tam_AnwesenheitJahressicht::grGetText(TDateTime Datum, QString &Text, int &Vg, int &Hg)
{
    Text.clear();
    // Painting also reads FZellen directly; going through Zelle would create a cell for every
    // empty day drawn.
    const TPlaner_CellObject *zelle = Datum.isSet() ? FZellen.value(Datum.days()) : nullptr;
    // Returns with the given colours untouched, so a weekend entry hidden by the box looks like an
    // empty day.
    if (!zelle || (!zelle->IsWorkingDay && !cx_AuchWochenEnde->isChecked()))
        return;
    Text = zelle->Status;
    // A code missing from the status list is still shown as text, only without colours of its own.
    if (const TAnwesenheit_Status_Object *status = sl_Status.StatusZuCode(Text)) {
        Vg = status->Vordergrund;
        Hg = status->Hintergrund;
    }
}

void Tam_AnwesenheitJahressicht::ax_UFormelExecute()
{
    // The dialog edits a copy, so cancelling leaves the formula in use unchanged.
    QString formel = Formel;
    if (!am_EingabeJqnEdit()->AskText(
            QStringLiteral("Alle Kategorien, die als Urlaub zählen, durch Semikolon getrennt eingeben "), formel, 400))
        return;
    Formel = EnsureTrailingSemicolon(formel);
    // The formula is stored at once and does not wait for "Speichern"; the new count follows
    // because it changes which codes are holidays.
    dmPAR().SetString(QStringLiteral("MITUFORMEL"), Formel);
    dmFast().LoadAll();
    Zaehlen();
}

void Tam_AnwesenheitJahressicht::ax_JahresurlaubExecute()
{
    const QString jahr = QString::number(JahrVon(gr->Von()));
    // Copies again, so that a cancelled dialog changes neither the account nor the entitlement.
    int neu = Soll, alt = Alt, zeitkonto = Zeitkonto;
    if (!am_MitPlanerUrlaub().Execute(QStringLiteral("Mitarbeiter ") + FName + QStringLiteral(" im Jahr ") + jahr, neu,
                                      alt, zeitkonto))
        return;
    FAnspruch.Urlaub = neu;
    FAnspruch.AlterUrlaub = alt;
    FAnspruch.Zeitkonto = Currency(zeitkonto);
    // Typing again for the same year replaces the earlier entry. Kept by year, it is found again
    // by LadeUrlaubsanspruch when the user moves to another year and back before saving.
    FNeueAnsprueche.insert(jahr, FAnspruch);
    Soll = neu;
    Alt = alt;
    Zeitkonto = zeitkonto;
    // Marks the view as changed although no cell was touched, so that the question before printing
    // also covers a typed entitlement.
    SetGeaendert(true);
    Zaehlen();
}

Tam_AnwesenheitJahressicht &am_AnwesenheitJahressicht()
{
    return SingleInstance<Tam_AnwesenheitJahressicht>::get();
}
