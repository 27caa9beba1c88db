/*
 * Edits one month of attendance codes in a grid of persons by days. Oeffnen resets the state,
 * loads status list and persons and sets the grid's date; a period change reported by the grid
 * runs LadeMonat, which fills FZellen. The base class changes cell texts through
 * AenderbarerStatus, and GeaenderteTage later compares them with what was read. Changes of a month
 * being left wait in FVorgemerkt until Schreiben passes them on with those of the loaded month.
 * The status list has to be loaded before cells are compared or counted, since codes are resolved
 * through sl_Status.
 */
#include "am_AnwesenheitMonatssicht.h"

#include "EventGuard.h"
#include "FbDataSet.h"
#include "aw_DruckV.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_DatumButton.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QLabel>
#include <QMultiHash>
#include <QPushButton>

Tam_AnwesenheitMonatssicht::Tam_AnwesenheitMonatssicht(QWidget *parent) : Tam_AnwesenheitSichtX(parent)
{
    setObjectName(QStringLiteral("am_AnwesenheitMonatssicht"));
    setWindowTitle(QStringLiteral("Monatssicht"));
    gr = new TvzkMonatsGrid;
    gr->setObjectName(QStringLiteral("gr"));
    RegistriereGrid(gr);
    // Without a Tag the cell belongs to the name column. An entry on a non-working day is hidden
    // while the box is off, though the cell still holds it.
    gr->OnGetText = [this](QObject *, int aCol, int aRow, const TvzkKalendertagObj *Tag, QString &Text, int &Vg,
                           int &Hg) {
        Text.clear();
        if (aRow < 1 || aRow > Personen())
            return;
        if (!Tag) {
            Text = FPersonen[aRow - 1].Kurz;
            return;
        }
        const TPlaner_Monats_Object *zelle = Zelle(aCol, aRow);
        if (!zelle || (!Tag->IsWorkingDay && !cx_AuchWochenEnde->isChecked()))
            return;
        Text = zelle->Status;
        // A code that matches no type, such as a half-typed one, keeps the colours passed in by
        // the grid.
        if (const TAnwesenheit_Status_Object *status = sl_Status.StatusZuCode(Text)) {
            Vg = status->Vordergrund;
            Hg = status->Hintergrund;
        }
    };
    gr->OnRowChanged = [this](int, int) { Zaehlen(); };
    // LadeMonat has to run before Zaehlen, which counts the cells it fills.
    gr->OnZeitraumChanged = [this](QObject *) {
        guarded([this] {
            Beschriftung();
            LadeMonat();
            Zaehlen();
        })();
    };
    la_PersonenAnz = new QLabel(this);
    la_PersonenAnz->setObjectName(QStringLiteral("la_PersonenAnz"));
    KnopfLinks(la_PersonenAnz);
    bb_Datum->SetAnzeigeModus(vzkdbm_Monat);
    KnopfLinks(cx_AuchWochenEnde);
    ax_DruckMonatsliste = new QAction(QStringLiteral("Drucken"), this);
    ax_DruckMonatsliste->setObjectName(QStringLiteral("ax_DruckMonatsliste"));
    // The monthly list print comes with the print templates; until then the user is told so.
    connect(ax_DruckMonatsliste, &QAction::triggered, this, guarded([this](auto &&...) { ax_DruckMonatslisteExecute(); }));
    BindeDruck(ax_DruckMonatsliste);
}

Tam_AnwesenheitMonatssicht::~Tam_AnwesenheitMonatssicht() = default;

bool Tam_AnwesenheitMonatssicht::Execute(const QString &PersonenSQL, const QString &Art, int KitaId,
                                         const QString &Name, TDateTime Datum, const QVariantMap &Parameter)
{
    if (!Oeffnen(PersonenSQL, Art, KitaId, Name, Datum, Parameter)) {
        Schliessen(false);
        return false;
    }
    const bool ok = ShowModal() == 1;
    Schliessen(false);  // "Speichern" saved as the view closed
    return ok;
}

bool Tam_AnwesenheitMonatssicht::ExecuteMitarbeiter(const QString &PersonenSQL, const QString &Name, int KitaId,
                                                    TDateTime Datum)
{
    return Execute(PersonenSQL, QStringLiteral("M"), KitaId, Name, Datum);
}

// The instance is reused, so what an earlier opening left behind is reset first. Laden stays true
// meanwhile and keeps the handlers of the box and the date button from acting on values set here;
// both ways out have to set it back.
bool Tam_AnwesenheitMonatssicht::Oeffnen(const QString &PersonenSQL, const QString &Art, int KitaId,
                                         const QString &Name, TDateTime Datum, const QVariantMap &Parameter)
{
    FParameter = Parameter;
    Laden = true;
    SetGeaendert(false);
    SetArt(Art);
    FPersonenSQL = PersonenSQL;
    FName = Name;
    FKitaId = KitaId;
    // Has to be false before the grid gets its date, or LadeMonat would collect changes from cells
    // of an earlier opening.
    FZellenGeaendert = false;
    FVorgemerkt.clear();
    // The setting is kept per kind: for "M" the key is ANWAUCHAMWOCHENENDEM. It is off when
    // nothing is stored.
    cx_AuchWochenEnde->setChecked(dmPAR().GetBool(QStringLiteral("ANWAUCHAMWOCHENENDE") + Art, false));
    Anhaengen = false;
    LadeStatusListe();
    if (!LadePersonen()) {
        Laden = false;
        return false;
    }
    bb_Datum->SetDatum(Datum);
    // Persons come first because LadeMonat, reached through OnZeitraumChanged, sizes FZellen by
    // their number.
    gr->SetBundeslandUndDatum(TBundesLand(dmFast().GetFeiertagRegion()), Datum);
    Beschriftung();
    Zaehlen();
    Laden = false;
    return true;
}

void Tam_AnwesenheitMonatssicht::Schliessen(bool Speichern)
{
    // Saving needs the cells, the status list and the read transaction, so it precedes the
    // clearing below. The parameter hides the method of the same name, hence this->.
    if (Speichern)
        this->Speichern();
    LesenBeenden();
    FVorgemerkt.clear();
    FZellen.clear();
    FPersonen.clear();
    sl_Kalendertage.clear();
    FTage = 0;
    FZellenGeaendert = false;
    StatusListeLeeren();
    sl_Fehler.clear();
}

// The statement has to deliver ID and KURZ, and its order becomes the row order. False means no
// persons or too many: 300 still pass, 301 are refused with a message and dropped again.
bool Tam_AnwesenheitMonatssicht::LadePersonen()
{
    FPersonen.clear();
    FbQuery query(trans);
    query.setSql(FPersonenSQL);
    for (auto it = FParameter.cbegin(); it != FParameter.cend(); ++it)
        query.param(it.key()).setVariant(it.value());
    for (query.execute(); !query.eof(); query.next())
        FPersonen.push_back({query.field(QStringLiteral("ID")).asInt(), query.field(QStringLiteral("KURZ")).asText()});
    query.close();
    if (FPersonen.empty())
        return false;
    const QString wort = Art() == QStringLiteral("K")   ? QStringLiteral("Kinder")
                         : Art() == QStringLiteral("M") ? QStringLiteral("Mitarbeiter")
                                                         : QStringLiteral("Personen");
    la_PersonenAnz->setText(QString::number(FPersonen.size()) + u' ' + wort);
    if (int(FPersonen.size()) > MaxPersonen) {
        ShowInfoBox(QStringLiteral("Sie haben mehr als ") + QString::number(MaxPersonen) + u' ' + wort
                    + QStringLiteral(" ausgewählt.\rBitte schränken Sie die Auswahl ein, wenn Sie mit der Anwesenheit "
                                     "arbeiten wollen."));
        FPersonen.clear();
        return false;
    }
    // One grid row per person keeps row i + 1 in step with FPersonen[i].
    gr->ZeilenLeeren();
    for (size_t i = 0; i < FPersonen.size(); ++i)
        gr->ZeileAnfuegen();
    return true;
}

TPlaner_Monats_Object *Tam_AnwesenheitMonatssicht::Zelle(int ACol, int ARow)
{
    if (ACol < 1 || ACol > FTage || ARow < 1 || ARow > Personen())
        return nullptr;
    // In a month of 30 days, column 5 of row 2 is index (2 - 1) * 30 + 5 - 1 = 34.
    return &FZellen[size_t((ARow - 1) * FTage + ACol - 1)];
}

void Tam_AnwesenheitMonatssicht::LadeMonat()
{
    // The month being left has to be compared before FTage, sl_Kalendertage and FZellen are
    // overwritten below.
    if (FZellenGeaendert) {
        for (AnwesenheitDienst::TTag &tag : GeaenderteTage())
            FVorgemerkt.push_back(tag);
        FZellenGeaendert = false;
    }
    FTage = gr->AnzahlTage();
    sl_Kalendertage.clear();
    for (int tag = 1; tag <= FTage; ++tag)
        sl_Kalendertage.push_back(*gr->TagObjekt(tag));
    FZellen.assign(size_t(Personen() * FTage), TPlaner_Monats_Object());
    // A person listed twice has two rows, and an entry goes into both.
    QMultiHash<int, int> zeilen;
    for (int i = 0; i < Personen(); ++i) {
        zeilen.insert(FPersonen[size_t(i)].Id, i + 1);
        for (int tag = 1; tag <= FTage; ++tag) {
            TPlaner_Monats_Object &zelle = *Zelle(tag, i + 1);
            zelle.PersonIndex = i + 1;
            zelle.Tag = tag;
        }
    }
    const bool sperren = Art() != QStringLiteral("X");
    // A locked cell takes no further entry. Among unlocking entries the last one read wins and
    // Doppelt records that another was there: ids 5 and 8 on one day leave PlanerId 8 with Doppelt
    // true.
    auto anwenden = [this](TPlaner_Monats_Object *zelle, const TPlanerEintrag &e, bool Sperren) {
        if (!zelle || zelle->Gesperrt)
            return;
        zelle->Doppelt = zelle->PlanerId != 0 && !Sperren;
        zelle->PlanerId = e.Id;
        zelle->Gesperrt = Sperren;
        zelle->StatusId = e.StatusId;
        zelle->Status = e.Status;
    };
    // Global entries go first, so that their lock keeps a person's own entry from replacing them.
    // In kind "X" they are themselves what is edited and stay unlocked.
    for (const TPlanerEintrag &e : LadeGlobaleEintraege(trans, FKitaId, gr->Von(), gr->Bis()))
        for (int row = 1; row <= Personen(); ++row)
            anwenden(Zelle(TagVon(e.Datum), row), e, sperren);
    if (Art() != QStringLiteral("X"))
        for (const TPlanerEintrag &e : LadePersonenEintraege(trans, Art(), 0, gr->Von(), gr->Bis()))
            for (int row : zeilen.values(e.PersonId))
                anwenden(Zelle(TagVon(e.Datum), row), e, false);
    // Days changed while the month was shown before come back as the user left them.
    const auto zurueck = std::remove_if(FVorgemerkt.begin(), FVorgemerkt.end(), [&](const AnwesenheitDienst::TTag &tag) {
        // The predicate also does the restoring: a day inside the period is put into its cells and
        // leaves FVorgemerkt, the others go on waiting.
        if (tag.Datum < gr->Von() || tag.Datum > gr->Bis())
            return false;
        const TAnwesenheit_Status_Object *status = sl_Status.StatusZuId(tag.StatusId);
        for (int row : zeilen.values(tag.PersonId)) {
            TPlaner_Monats_Object &zelle = *Zelle(TagVon(tag.Datum), row);
            zelle.PlanerId = tag.PlanerId;
            // Puts back the status read originally, not the one just loaded, so that saving still
            // compares with what the user started from.
            zelle.StatusId = tag.StatusIdGelesen;
            zelle.Doppelt = tag.Doppelt;
            zelle.Status = status ? status->Status : QString();
        }
        // Without this the restored days, now gone from FVorgemerkt, would be lost at the next
        // month change or save.
        SetZellenGeaendert(true);
        return true;
    });
    FVorgemerkt.erase(zurueck, FVorgemerkt.end());
    gr->Neuzeichnen();
}

bool Tam_AnwesenheitMonatssicht::DarfStatus(const TPlaner_Monats_Object &Zelle) const
{
    if (Zelle.Gesperrt || Zelle.Tag < 1 || Zelle.Tag > int(sl_Kalendertage.size()))
        return false;
    return sl_Kalendertage[size_t(Zelle.Tag - 1)].IsWorkingDay || cx_AuchWochenEnde->isChecked();
}

void Tam_AnwesenheitMonatssicht::SetZellenGeaendert(bool Value)
{
    FZellenGeaendert = Value;
    if (Value)
        SetGeaendert(true);
}

QString *Tam_AnwesenheitMonatssicht::AenderbarerStatus(int ACol, int ARow)
{
    TPlaner_Monats_Object *zelle = Zelle(ACol, ARow);
    return zelle && DarfStatus(*zelle) ? &zelle->Status : nullptr;
}

std::vector<AnwesenheitDienst::TTag> Tam_AnwesenheitMonatssicht::GeaenderteTage() const
{
    // Cells the view does not let the user change (global entries, and weekend and holiday
    // entries while the box is off) stay exactly as stored.
    QStringList codes;
    for (const TPlaner_Monats_Object &zelle : FZellen)
        if (DarfStatus(zelle))
            codes.append(zelle.Status);
    PruefeCodes(sl_Status, codes);
    std::vector<AnwesenheitDienst::TTag> tage;
    for (const TPlaner_Monats_Object &zelle : FZellen) {
        if (!DarfStatus(zelle))
            continue;
        const TAnwesenheit_Status_Object *status = sl_Status.StatusZuCode(zelle.Status);
        const int statusId = status ? status->Id : 0;
        // An existing entry counts as unchanged when its status is the one read, an empty day when
        // it still has none. With PlanerId 7 and StatusId 3, a cleared text gives statusId 0 and
        // is recorded. Doppelt cells are recorded even when untouched.
        if (!zelle.Doppelt && (zelle.PlanerId ? statusId == zelle.StatusId : !statusId))
            continue;
        tage.push_back({FPersonen[size_t(zelle.PersonIndex - 1)].Id, sl_Kalendertage[size_t(zelle.Tag - 1)].Date,
                        zelle.PlanerId, zelle.StatusId, statusId, zelle.Doppelt});
    }
    return tage;
}

void Tam_AnwesenheitMonatssicht::Speichern()
{
    Schreiben(true);
}

void Tam_AnwesenheitMonatssicht::Schreiben(bool MitEinstellung)
{
    // Works on a copy, so that an exception from SchreibeTage leaves FVorgemerkt and the flag as
    // they were.
    std::vector<AnwesenheitDienst::TTag> tage = FVorgemerkt;
    if (FZellenGeaendert)
        for (AnwesenheitDienst::TTag &tag : GeaenderteTage())
            tage.push_back(tag);
    SchreibeTage(tage, MitEinstellung);
    FVorgemerkt.clear();
    // Has to be false before LadeMonat, which would otherwise note the days just written as
    // pending again.
    FZellenGeaendert = false;
    if (FTage)
        LadeMonat();
}

void Tam_AnwesenheitMonatssicht::ax_DruckMonatslisteExecute()
{
    // Geaendert() covers the days waiting in FVorgemerkt: a month change clears FZellenGeaendert
    // but not that flag.
    if ((FZellenGeaendert || Geaendert())
        && JaNeinFrage(QStringLiteral("Wollen Sie die geänderten Daten vor dem Druck speichern?")))
        Schreiben(false);
    FbDataSet dt(trans);
    dt.setSelectSql(FPersonenSQL);
    for (auto it = FParameter.cbegin(); it != FParameter.cend(); ++it)
        dt.param(it.key()).setVariant(it.value());
    dt.open();
    dt.fetchAll();
    am_plnDruckV().Drucke(trans, dt, gr->Von(), windowTitle(), QStringLiteral("ID"), QStringLiteral("KURZ"), Art(),
                          FKitaId);
}

// Skips the same days as OnGetText, so the counts match what the grid shows. If the current row is
// no person, Zelle gives nullptr and no code is counted.
void Tam_AnwesenheitMonatssicht::Zaehlen()
{
    sl_Status.NullZaehlen();
    const int row = gr->Row();
    for (int tag = 1; tag <= FTage; ++tag) {
        const TPlaner_Monats_Object *zelle = Zelle(tag, row);
        const TvzkKalendertagObj *kt = gr->TagObjekt(tag);
        if (!zelle || !kt || (!kt->IsWorkingDay && !cx_AuchWochenEnde->isChecked()))
            continue;
        if (TAnwesenheit_Status_Object *status = sl_Status.StatusZuCode(zelle->Status))
            ++status->Anzahl;
    }
    StatusPanelAktualisieren();
}

// The base class also uses this title as print heading and, made fit for a file name, for the CSV
// suggestion.
void Tam_AnwesenheitMonatssicht::Beschriftung()
{
    const QString art = Art() == QStringLiteral("K")   ? QStringLiteral("Anwesenheit Kinder ")
                        : Art() == QStringLiteral("M") ? QStringLiteral("Anwesenheit Mitarbeiter ")
                                                        : QStringLiteral("Globale Anwesenheit Einrichtung ");
    setWindowTitle(art + u' ' + FName + QStringLiteral(" im Monat ") + MonatJahrText(gr->Datum()) + u'.');
}

Tam_AnwesenheitMonatssicht &am_AnwesenheitMonatssicht()
{
    return SingleInstance<Tam_AnwesenheitMonatssicht>::get();
}
