#pragma once

// The attendance month view: one month for a list of persons (at most 300), one row per
// person and one column per day. The changes of a month are kept when the month changes and
// written together with those of the month shown on "Speichern", as one action; "Abbruch"
// discards all of them.

#include "AnwesenheitDienst.h"
#include "TvzkMonatsGrid.h"
#include "am_AnwesenheitSichtX.h"

#include <QHash>
#include <QVariantMap>

class QLabel;

struct TPlaner_Person_Object {
    int Id = 0;
    QString Kurz;
};

struct TPlaner_Monats_Object {
    int PlanerId = 0;
    int StatusId = 0;
    int PersonIndex = 0;  // the person's grid row
    int Tag = 0;          // the day column
    bool Gesperrt = false;
    bool Doppelt = false;  // the day holds more than one row of the person (older databases)
    QString Status;
};

class Tam_AnwesenheitMonatssicht : public Tam_AnwesenheitSichtX {
    Q_OBJECT
public:
    static constexpr int MaxPersonen = 300;

    explicit Tam_AnwesenheitMonatssicht(QWidget *parent = nullptr);
    ~Tam_AnwesenheitMonatssicht() override;

    TvzkMonatsGrid *gr;
    QLabel *la_PersonenAnz;
    QAction *ax_DruckMonatsliste;

    // Parameter: values of the statement's named parameters (a search text).
    bool Execute(const QString &PersonenSQL, const QString &Art, int KitaId, const QString &Name, TDateTime Datum,
                 const QVariantMap &Parameter = {});
    bool ExecuteMitarbeiter(const QString &PersonenSQL, const QString &Name, int KitaId, TDateTime Datum);
    // Execute's preparation (false: the view does not open) and end, without showing it
    // (Speichern true: "Speichern" first).
    bool Oeffnen(const QString &PersonenSQL, const QString &Art, int KitaId, const QString &Name, TDateTime Datum,
                 const QVariantMap &Parameter = {});
    void Schliessen(bool Speichern);

    // "Speichern": the changed days of every month shown and the weekend setting as one
    // action; an unknown code or a day changed elsewhere meanwhile refuses all of it.
    void Speichern() override;
    // The counts of the current row's person.
    void Zaehlen() override;
    // "Drucken": the monthly attendance list of the persons shown, after asking to save the
    // changes first (the print reads through the view's transaction either way).
    void ax_DruckMonatslisteExecute();
    // The cell of a grid position; nullptr outside the persons and days.
    TPlaner_Monats_Object *Zelle(int ACol, int ARow);
    bool ZellenGeaendert() const { return FZellenGeaendert; }
    int Personen() const { return int(FPersonen.size()); }

protected:
    QString *AenderbarerStatus(int ACol, int ARow) override;
    void ZelleGeaendert() override { SetZellenGeaendert(true); }

private:
    // The changed cells of the month shown (their codes checked).
    std::vector<AnwesenheitDienst::TTag> GeaenderteTage() const;
    // The days kept from other months and those of the month shown, with the weekend setting
    // when MitEinstellung; the month is read anew afterwards.
    void Schreiben(bool MitEinstellung);
    bool LadePersonen();
    void LadeMonat();
    bool DarfStatus(const TPlaner_Monats_Object &Zelle) const;
    void Beschriftung();
    void SetZellenGeaendert(bool Value);

    QString FPersonenSQL, FName;
    QVariantMap FParameter;
    int FKitaId = 0;
    bool FZellenGeaendert = false;
    std::vector<AnwesenheitDienst::TTag> FVorgemerkt;  // changed days of months no longer shown
    std::vector<TPlaner_Person_Object> FPersonen;  // row 1 is index 0
    std::vector<TPlaner_Monats_Object> FZellen;    // person-major: (row - 1) * days + day - 1
    int FTage = 0;
    // The days of the loaded month (index 0 is day 1), kept apart from the grid, which already
    // shows the next month when the loaded one is saved.
    std::vector<TvzkKalendertagObj> sl_Kalendertage;
};

Tam_AnwesenheitMonatssicht &am_AnwesenheitMonatssicht();
