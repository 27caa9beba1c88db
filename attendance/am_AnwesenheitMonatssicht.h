#pragma once

// The attendance month view: one month for a list of persons (at most 300), one row per
// person and one column per day. Changes of a month are written into the form's transaction
// when the month changes and committed only on "Speichern".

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
    // Execute's preparation (false: the view does not open) and end, without showing it.
    bool Oeffnen(const QString &PersonenSQL, const QString &Art, int KitaId, const QString &Name, TDateTime Datum,
                 const QVariantMap &Parameter = {});
    void Schliessen(bool Speichern);

    // Writes the changed cells of the month shown into the form's transaction.
    void SpeichereMonat();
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
    bool LadePersonen();
    void LadeMonat();
    bool DarfStatus(const TPlaner_Monats_Object &Zelle) const;
    void Beschriftung();
    void SetZellenGeaendert(bool Value);

    QString FPersonenSQL, FName;
    QVariantMap FParameter;
    int FKitaId = 0;
    bool FZellenGeaendert = false;
    std::vector<TPlaner_Person_Object> FPersonen;  // row 1 is index 0
    std::vector<TPlaner_Monats_Object> FZellen;    // person-major: (row - 1) * days + day - 1
    int FTage = 0;
    // The days of the loaded month (index 0 is day 1), kept apart from the grid, which already
    // shows the next month when the loaded one is saved.
    std::vector<TvzkKalendertagObj> sl_Kalendertage;
};

Tam_AnwesenheitMonatssicht &am_AnwesenheitMonatssicht();
