#pragma once

// Part of the unit dm_Fast (included by dm_Fast.h): the record objects of the settings
// cache's keyed lists, the snapshot records, the keyed list itself and the display styles
// of groups, calendar statuses and staff.

#include "Currency.h"
#include "TDateTime.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// --- Keyed list ---------------------------------------------------------------------------

// A list of key texts, each with an owned record object, kept in key order: the keys are
// compared without regard to case, so ids written as decimal text stand in text order ("10"
// before "2") and every routine that walks the list by position shows them in that order.
// A key already present is not added again. Lookups by key are binary searches.
template <class T>
class TKeyedList {
public:
    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    // Key and object at a position; the object is nullptr outside 0..Count()-1.
    const QString &Key(int Index) const { return m_entries.at(static_cast<size_t>(Index)).key; }
    T *At(int Index) const
    {
        return Index >= 0 && Index < Count() ? m_entries[static_cast<size_t>(Index)].object.get() : nullptr;
    }
    // The object of that key; nullptr when the list does not hold it.
    T *Find(const QString &Key) const
    {
        const auto it = lowerBound(Key);
        return it != m_entries.end() && it->key.compare(Key, Qt::CaseInsensitive) == 0 ? it->object.get() : nullptr;
    }
    T *Find(int Id) const { return Find(QString::number(Id)); }
    // Adds Object under Key at its place in key order and returns it. When the key is held
    // already, the entry stays as it is, Object is dropped and the held object returned.
    T *Add(const QString &Key, std::unique_ptr<T> Object)
    {
        auto it = lowerBound(Key);
        if (it != m_entries.end() && it->key.compare(Key, Qt::CaseInsensitive) == 0)
            return it->object.get();
        return m_entries.insert(it, Entry{Key, std::move(Object)})->object.get();
    }
    T *Add(int Id, std::unique_ptr<T> Object) { return Add(QString::number(Id), std::move(Object)); }
    // Frees every object and empties the list.
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        QString key;
        std::unique_ptr<T> object;
    };
    typename std::vector<Entry>::const_iterator lowerBound(const QString &Key) const
    {
        auto first = m_entries.begin();
        auto count = m_entries.end() - first;
        while (count > 0) {
            const auto step = count / 2;
            const auto middle = first + step;
            if (middle->key.compare(Key, Qt::CaseInsensitive) < 0) {
                first = middle + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        return first;
    }
    typename std::vector<Entry>::iterator lowerBound(const QString &Key)
    {
        const auto found = std::as_const(*this).lowerBound(Key);
        return m_entries.begin() + (found - m_entries.cbegin());
    }

    std::vector<Entry> m_entries;
};

// --- Record objects of the keyed lists ------------------------------------------------------

// A facility (QJ_KITA) with the short name of its carrier as the carrier list held it.
struct TKitaObj {
    int ID = 0;
    QString KURZ;
    int TRAEGER_ID = 0;
    QString TraegerKurz;
    int BEITABORT = 0;
    int KOSTENST_ID = 0;
    int BV_KOMMUNE = 0;
    int MAXKINDER = 0;
    int PLAETZE_V = 0, PLAETZE_N = 0, PLAETZE_G = 0, PLAETZE_EK = 0, PLAETZE_B3 = 0, PLAETZE_B2 = 0;
    int PLAETZE_U = 0, PLAETZE_K = 0, PLAETZE_H = 0;
    int ADR_ID = 0;
    int MICOSLAUF = 0;
};

// A carrier (QJ_ADR of kind "T").
struct TTraegerObj {
    int ID = 0;
    QString KURZ;
};

// A user (QJ_ADR of kind "B"); Aktiv: MITAKTIV is exactly "J".
struct TBearbObj {
    int ID = 0;
    QString KURZ;
    QString EMAIL;  // blanks removed at both ends
    bool Aktiv = false;
};

// A payer (QJ_ADR of kind "Z").
struct TZahlerObj {
    int ID = 0;
    QString KURZ;
    QString ZAHLART;
};

// A group; FARBE is a platform colour 0x00BBGGRR (the system colour of window backgrounds
// when the row has none).
struct TGruppeObj {
    int ID = 0;
    QString GRUPPE;
    QString Anzeige;
    int KITA_ID = 0;
    int FARBE = 0;
};

// An entry of a fixed list (QJ_STATUS).
struct TStatusObj {
    int ID = 0;
    int TITEL_ID = 0;
    QString STATUS;
    QString BEZ;
};

// A calendar status (QJ_KALSTA).
struct TKalStaObj {
    int ID = 0;
    QString STATUS;
    QString ART;
    QString KURZ;
    int FARBE = 0;
    bool AUSWERTEN = false;
};

// A cash-book category (QJ_KUBKAT) and a cost centre (QJ_KUBKST).
struct TKUBKatObj {
    int ID = 0;
    QString KURZ;
};
struct TKUBKstObj {
    int ID = 0;
    QString KURZ;
};

// A calculation table (QJ_CALCT).
struct TCalcTObj {
    int ID = 0;
    QString BEZ;
    QString ART;
};

// A fee type (QJ_BEITRAG) as far as the lists need it; OrtBez is the long text of the place
// ORT_ID in the code lists.
struct TBeitragObj {
    int ID = 0;
    QString ART;
    QString BEZ;
    QString BETREUUNG;
    int ORT_ID = 0;
    QString OrtBez;
    int MB_PLATZART = 0;
    QString STA_ESSEN;
};

// --- Snapshot records ---------------------------------------------------------------------
// A record whose ID is 0 is empty: every field 0 or empty.

// The own address (kind "0") and the association address (kind "V").
struct TStammRecord {
    int ID = 0;
    QString KURZ;
    QString BLZ;
    QString KONTO;
    QString EMAIL;
};

// An address of a kind the load keeps (users, carriers, payers, districts, municipalities,
// the own and the association address), as the load's one pass over QJ_ADR reads it.
struct TStammAdresse {
    int ID = 0;
    QChar ART;  // first character of ART
    QString KURZ, EMAIL, MITAKTIV, ZAHLART, BLZ, KONTO;
    QString LANDKREIS_ID;  // as text, empty when not set
};

// An address (QJ_ADR).
struct TAdressRecord {
    int ID = 0;
    QChar ART;  // first character of ART; character 0 when empty
    QString KURZ, NAM, VOR, ZAHLART, AN1, AN2, AN3, STR, ORT, PLZ, TEL1, BLZ, KONTO, BVAKTENZ, KONTOINHABER;
};

// A child (QJ_KIND).
struct TKindRecord {
    int ID = 0;
    int ELT_ID = 0;
    TDateTime GEB;
    QString KURZ;
    int KITA_ID = 0;
    int GRP_ID = 0;
    QString VOR;
    QString NAM;
    QString BVAKTENZ;
};

// A household (QJ_ELTERN) with the payment kinds and names of its two guardians.
struct TElternRecord {
    int ID = 0;
    QString Zahlart1;  // ZAHLART of the first guardian's address
    QString Name1;     // the household's KURZ + " (1.EB)"
    QString Zahlart2;
    QString Name2;     // the household's KURZ + " (2.EB)"
    int EB1ID = 0;
    int EB2ID = 0;
};

// The objects of the snapshot lists: one copy of the record each.
struct TAdressRecordObj {
    TAdressRecord Rec;
};
struct TKindRecordObj {
    TKindRecord Rec;
};
struct TElternRecordObj {
    TElternRecord Rec;
};

// The fee table of a facility's fee place valid at a date, as the procedure
// QJ_KITA_BEITABORT gives it (TdmFast::LeseBeiTabOrt). The settings cache keeps the last one
// read; the fee administration reads it for the contract fees.
struct TBeiTabOrtRecord {
    int KITA_ID = 0;
    int ABEIORT_ID = 0;       // the fee table (QJ_BEIORT), 0 when none
    int AORT_ID = 0;          // the facility's fee place (QJ_KITA.BEITABORT)
    TDateTime AVON;            // validity of the fee table; ABIS unset: open-ended
    TDateTime ABIS;
    bool AGEFUNDEN = false;
    Currency AVERPFLEG;        // meal amount
    Currency AZUSBETR;         // additional-care amount
    bool AEINKOMMEN = false;   // the fees depend on income
    bool AOHNEELTHIS = false;  // income from the contract, not from the household history
    bool APERSONEN = false;    // income steps by household size
    bool AOHNEBEITRAG = false; // no fees in the table (entered in the contract)
    int ABV_MODUS = 0;         // fee calculation mode
    int AINFOMATAG = 0;        // day number of the Infoma export
};

// --- Display styles -----------------------------------------------------------------------

// How a grid draws the rows or cells of one group, calendar status or staff member. Colours
// are platform colours 0x00BBGGRR; -1 leaves the grid's own colour.
struct TFastStil {
    int Farbe = -1;
    int Textfarbe = -1;
    bool Fett = false;
};

// The styles by record id, refilled by every load of the settings cache. Window code hands
// them to the grids.
using TFastStile = QHash<int, TFastStil>;
