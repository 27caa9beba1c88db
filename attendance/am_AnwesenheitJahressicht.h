#pragma once

// The attendance year view "Jahressicht": one person's (or the facility's) year as a calendar
// grid; codes are typed into cells or applied from the status panel, counted per type, and
// for staff the holiday account of the year is shown. The days and the entitlements typed in
// are saved together on "Speichern", as one action.

#include "AnwesenheitDienst.h"
#include "TvzkKalenderGrid.h"
#include "am_AnwesenheitSichtX.h"

#include <QHash>
#include <QMap>

#include <optional>

class QScrollArea;
class TvzkTextGraphicControl;

// One day of the view. Stored entries are kept in every cell, whatever the day, so that
// ticking "Anwesenheit auch am Wochenende" shows them and changes them in place.
class TPlaner_CellObject : public TvzkKalendertagObj {
public:
    TPlaner_CellObject(TBundesLand State, TDateTime Date) : TvzkKalendertagObj(State, Date) {}
    int PlanerId = 0;
    int PersonId = 0;
    int StatusId = 0;
    bool Gesperrt = false;  // shows a global entry in a person's view
    QString Status;
};

class Tam_AnwesenheitJahressicht : public Tam_AnwesenheitSichtX {
    Q_OBJECT
public:
    explicit Tam_AnwesenheitJahressicht(QWidget *parent = nullptr);
    ~Tam_AnwesenheitJahressicht() override;

    TvzkKalenderGrid *gr;
    QPushButton *bb_DruckZeitraum, *bb_UFormel, *bb_Jahresurlaub;
    QAction *ax_DruckJahressicht, *ax_DruckZeitraum;
    QScrollArea *sc_Urlaub;
    TvzkTextGraphicControl *tgcUrlaub;

    bool Execute(TvzkKalenderGridModus Modus, int PersonId, const QString &Name, const QString &Art, TDateTime Datum);
    bool ExecuteMitarbeiter(int MitId, TDateTime Datum);
    // Execute's preparation and end, without showing the view (Speichern true: "Speichern"
    // first).
    void Oeffnen(TvzkKalenderGridModus Modus, int PersonId, const QString &Name, const QString &Art, TDateTime Datum);
    void Schliessen(bool Speichern);

    // "Speichern": the changed cells, the entitlements typed in and the weekend setting as one
    // action; an unknown code or a record changed elsewhere meanwhile refuses all of it.
    void Speichern() override;
    // Counts per type and the holiday account.
    void Zaehlen() override;
    void LadeUrlaubsanspruch();
    // "Druck Jahr" and "Druck Zeitraum": the year list of the person, after asking to save
    // the changes first (the print reads through the view's transaction either way).
    void ax_DruckJahressichtExecute();
    void ax_DruckZeitraumExecute();

    TPlaner_CellObject *Zelle(TDateTime Datum);
    TPlaner_CellObject *ZelleAn(int ACol, int ARow) { return Zelle(gr->CellToDate(ACol, ARow)); }
    // Whether the cell is shown and can be changed (no global entry, a working day or the box).
    bool Bearbeitbar(const TPlaner_CellObject &Zelle) const;

    int Soll = 0, Alt = 0, Zeitkonto = 0, Gesamt = 0, Ausserhalb = 0;
    QString Formel;
    // Whether the database holds no employment history at all (then every holiday counts);
    // asked once per load, and only when a holiday lies outside the person's history.
    bool KeineHistorie();
    // The lines of the holiday account as shown.
    QStringList UrlaubsZeilen;
    // Statements of the last load.
    int LadeAnweisungen = 0;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    QString *AenderbarerStatus(int ACol, int ARow) override;

private:
    // The days and entitlements, with the weekend setting when MitEinstellung.
    void Schreiben(bool MitEinstellung);
    void VorDemDruckSpeichern();
    void LadeEintraege();
    void Anwenden(const TPlanerEintrag &Eintrag, bool Sperren);
    void Beschriftung();
    void grGetText(TDateTime Datum, QString &Text, int &Vg, int &Hg);
    void ax_UFormelExecute();
    void ax_JahresurlaubExecute();

    // Prepared once for every load: the entries, whether any history exists and the
    // entitlement of the year.
    FbQuery quGlobal, quPerson, quHistorie, quUrlaub;
    std::optional<bool> FKeineHistorie;
    // The entitlement of the year shown, as read or as typed; the typed ones by year until
    // "Speichern".
    AnwesenheitDienst::TUrlaubsanspruch FAnspruch;
    QMap<QString, AnwesenheitDienst::TUrlaubsanspruch> FNeueAnsprueche;
    int FPersonId = 0;
    QString FName;
    QHash<int, TPlaner_CellObject *> FZellen;  // by day number
    std::vector<std::unique_ptr<TPlaner_CellObject>> FZellObjekte;
};

Tam_AnwesenheitJahressicht &am_AnwesenheitJahressicht();
