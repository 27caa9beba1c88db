#pragma once

// The attendance planner's data rules, shared by the year and month views: the status types
// of a view and the stored day entries (QJ_PLANER joined to QJ_KALSTA). Every value reaches
// SQL as a bound parameter, and a load is one statement whatever the number of days or
// persons. The views write through AnwesenheitDienst.

#include "FbQuery.h"
#include "TDateTime.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class FbTransaction;

// One status type (QJ_KALSTA row) as the views colour and count it.
struct TAnwesenheit_Status_Object {
    int Id = 0;
    QString Status;      // the code
    QString Kurz;        // the description
    QString Art;         // "X", "M" or "K"
    int Vordergrund = 0;  // black or white for contrast with Hintergrund (Windows colour value)
    int Hintergrund = 0;  // FARBE
    bool Aktiv = true;    // ENABLED 1: offered for new entries
    int Anzahl = 0;       // the count the status panel shows
};

// The status types of one view: every type of kind "X" or of the view's kind, outdated ones
// too, so that stored days with an outdated code still resolve.
class TAnwesenheitStatusListe {
public:
    void Laden(FbTransaction &Transaction, const QString &Art);
    // The same through a query kept by the caller, prepared once for every load.
    void Laden(FbQuery &Query, const QString &Art);
    void Leeren();
    TAnwesenheit_Status_Object *StatusZuId(int Id) const;
    // The type whose code equals Code ignoring case and surrounding blanks (the stored rule
    // of QJ_KALSTA.STATUS); nullptr for an empty or unknown code.
    TAnwesenheit_Status_Object *StatusZuCode(const QString &Code) const;
    void NullZaehlen();
    // The day-kind types "FT", "SA" and "SO" of kind "X"; nullptr when missing.
    TAnwesenheit_Status_Object *Feiertag() const { return StatusZuId(FeiertagId); }
    TAnwesenheit_Status_Object *Samstag() const { return StatusZuId(SamstagId); }
    TAnwesenheit_Status_Object *Sonntag() const { return StatusZuId(SonntagId); }
    static bool IstTagesart(const QString &Code);

    std::vector<std::unique_ptr<TAnwesenheit_Status_Object>> Objekte;
    int FeiertagId = 0;
    int SamstagId = 0;
    int SonntagId = 0;

private:
    // Code upper-cased and trimmed -> first type with it, so that a count over a year of
    // cells looks each code up once.
    QHash<QString, TAnwesenheit_Status_Object *> FNachCode;
};

// One stored QJ_PLANER row with the code of its status type.
struct TPlanerEintrag {
    int Id = 0;
    int PersonId = 0;
    TDateTime Datum;
    int StatusId = 0;
    QString Status;
};

// Global entries (kind "X") of facility KitaId (every facility for 0), in load order (date,
// then id, so of duplicate rows the newest comes last). Von/Bis 0: no limit.
std::vector<TPlanerEintrag> LadeGlobaleEintraege(FbTransaction &Transaction, int KitaId, TDateTime Von = TDateTime(),
                                                 TDateTime Bis = TDateTime());
// The entries of kind Art: of person PersonId, or of every person for 0 (the caller picks its
// persons), in load order. Von/Bis 0: no limit.
std::vector<TPlanerEintrag> LadePersonenEintraege(FbTransaction &Transaction, const QString &Art, int PersonId,
                                                  TDateTime Von = TDateTime(), TDateTime Bis = TDateTime());

// The same through a query kept by the caller, so that a view loading person after person
// prepares its statements once.
std::vector<TPlanerEintrag> LadeGlobaleEintraege(FbQuery &Query, int KitaId, TDateTime Von = TDateTime(),
                                                 TDateTime Bis = TDateTime());
std::vector<TPlanerEintrag> LadePersonenEintraege(FbQuery &Query, const QString &Art, int PersonId,
                                                  TDateTime Von = TDateTime(), TDateTime Bis = TDateTime());

// Throws the German refusal when a code typed into the view names no status type: saving
// never turns an unknown code into a deletion. Codes: the non-empty codes to be saved.
void PruefeCodes(const TAnwesenheitStatusListe &Liste, const QStringList &Codes);

// Whether Code is an element of the holiday formula ("U;AU;UL;", case and blanks ignored);
// an empty code never is.
bool IstUrlaubsCode(const QString &Formel, const QString &Code);

// The holiday formula of a database where nobody set one yet.
inline constexpr const char16_t *MitUFormelStandard = u"U;AU;UL;";
