// A Thuringian sample facility: groups, facility values, staff, inventory and the families of
// its children.

#include "dm_DemoTH.h"

#include "vz7_date.h"
#include "vz7_fib.h"

#include <QDate>

#include <algorithm>

namespace {

// A staff member of the facility: the four women are pedagogical staff, the man is not.
struct TTHMitarbeiter {
    const char *Vorname;
    const char *Geb;
    const char *Geschl;
    const char *Qualifikation;
    const char *Als, *Stellenplan;
    // Counted back from the working date, so the sample ages with it: 120 means a post of ten
    // years.
    int Monate;          // the post began that many months ago and is open
    const char *Rolle;   // facility field
    int Gruppe;          // index of the group it leads, -1 for none
    bool Konto;          // personal account and meal money
};
// The group indices 0, 1 and 2 occur once each, so each of the three groups gets exactly one lead.
// An index of 3 or more would read past TKitaInTH::Gruppe.
constexpr TTHMitarbeiter THMitarbeiter[] = {
    {"Anja", "01.12.1970", "W", "302", "Leiterin", "400", 120, "MIT_LEITERIN", -1, true},
    {"Birgit", "01.12.1960", "W", "302", "Stellv. Leiterin", "403", 108, "MIT_STELLV", 0, false},
    {"Claudia", "01.01.1980", "W", "302", "Gruppenleiterin", "408", 96, "MIT_HYGIENE", 1, false},
    {"Doreen", "12.03.1982", "W", "302", "Gruppenleiterin", "408", 96, "MIT_SICHERHEIT", 2, false},
    {"Frank", "03.04.1958", "M", "370", "Hausmeister", "370", 240, "MIT_ERSTHELFER", -1, true},
};

struct TTHEinkommen {
    const char *Name;
    qint64 EinkommenCent;
};
// The names carry the amount, so a fee can be checked by eye: "EK_1130" has 113000 cents, an
// income of 1130.00.
constexpr TTHEinkommen THEinkommensfamilien[] = {{"EK_1130", 113000}, {"EK_1400", 140000}, {"EK_1500", 150000}};

QString THKitaText(const char *Text) { return QString::fromUtf8(Text); }

// Pads the id with leading zeros to at least Stellen digits: "MIT", 812 and 7 give "MIT0000812". A
// longer id is not cut, so the number then grows instead of losing digits.
QString THNummer(const QString &Praefix, int Id, int Stellen)
{
    return Praefix + QStringLiteral("%1").arg(Id, Stellen, 10, QLatin1Char('0'));
}

// The day after the later of the two days: the exclusive end of a range.
TDateTime THBisAusschliesslich(TDateTime Bis, TDateTime Grenze) { return std::min(Bis, Grenze) + 1; }

}  // namespace

// The order matters: the groups are made first because the staff become their leads and the
// children are placed in them by id. An ordinary facility ends with seven households of three
// children, 21 in all, and five registrations.
TdmDemoTH::TKitaInTH TdmDemoTH::_THKita(int Id, const QString &Name, const TOrtInTH &Ort, const TOrtInTH &Andere1,
                                        const TOrtInTH &Andere2, int Traeger)
{
    TKitaInTH kita;
    kita.Id = Id;
    kita.Name = Name;
    _NeueKita(Id, Name, Ort.Ort, Traeger, Ort.Gemeinde, 0, 0, 0, Ort.Name, Ort.PLZ);
    // The position decides the use: index 0 takes the crèche children, 1 the kindergarten and 2
    // the after-school children. For facility 14001 the first group gets the short name
    // "G1_14001".
    const char *arten[] = {"503", "504", "505"};
    for (int i = 0; i < 3; ++i)
        kita.Gruppe[i] = _NeueGruppe(Id, QStringLiteral("G%1_%2").arg(i + 1).arg(Id),
                                     QStringLiteral("Gruppe %1 ").arg(i + 1) + Name,
                                     _GetUnivers(41, THKitaText(arten[i]), QString()), QString());

    _InsKitaV(Id, 15300, Ort.Nr);
    _InsKitaV(Id, 15301, QStringLiteral("103"));
    _InsKitaV(Id, 15302, QStringLiteral("104"));
    _InsKitaV(Id, 15303, QStringLiteral("103"));
    _InsKitaV(Id, 15304, QStringLiteral("103"));

    _THPersonal(kita);
    _InsInventar(Id);

    // Place "04" has one income-dependent fee kind for all three kinds of care, so its facility
    // gets the income households instead of the usual families. Andere1 and Andere2 are not used
    // in this case.
    if (Ort.Nr == u"04") {
        _THEinkommensfamilien(kita, Ort);
        return kita;
    }
    for (int i = 0; i < 3; ++i)
        _THFamilie3(kita, Ort, Ort, false);
    for (int i = 0; i < 3; ++i)
        _THAnmeldung(kita, Ort);
    // One household and one registration from each of the two other places. The children pay by
    // the fee kinds of the facility's place but keep their own municipality.
    for (const TOrtInTH *andere : {&Andere1, &Andere2}) {
        _THFamilie3(kita, Ort, *andere, true);
        _THAnmeldung(kita, *andere);
    }
    // Two more households from Andere1 provide changes within the working month: a kindergarten
    // child who starts on its first day and, in the next call, one who leaves at its end.
    _THFamilie3(kita, Ort, Andere1, true, AktMonatAnfang());
    _THFamilie3(kita, Ort, Andere1, true, TDateTime(), AktMonatEnde());
    return kita;
}

void TdmDemoTH::_THPersonal(const TKitaInTH &Kita)
{
    // Read once before the loop, since the mode depends on the working date and not on the person.
    const int modus = THMitarbeiterEssengeldModus();
    for (const TTHMitarbeiter &m : THMitarbeiter) {
        // QByteArray compares the text; comparing the two char pointers directly would compare
        // addresses.
        const bool frau = QByteArray(m.Geschl) == "W";
        const int mit = _NeuerMitarbeiter(Kita.Id, _ZufallNachname(), THKitaText(m.Vorname), THKitaText(m.Geschl),
                                          StrToDateDefault(THKitaText(m.Geb), TDateTime()), THKitaText(m.Qualifikation),
                                          frau ? fKraftArtP : fKraftArtW, true, true);
        _InsMitHisMonate2(mit, Kita.Id, m.Monate, 0, THKitaText(m.Stellenplan), THKitaText(m.Als), Currency(40), 0);
        // The role is a field of the facility that holds the staff member's id, so the staff
        // record has to exist first.
        _SetKitaInt(Kita.Id, THKitaText(m.Rolle), mit);
        if (m.Gruppe >= 0)
            _SetGruppeInt(Kita.Gruppe[m.Gruppe], QStringLiteral("MIT1_ID"), mit);
        if (!m.Konto)
            continue;
        _SetAdrStr(mit, QStringLiteral("BVAKTENZ"), THNummer(QStringLiteral("MIT"), mit, 7), 0);
        // The two modes exclude each other: one enters meal money directly, the other plans
        // attendance with lunch. With any other mode, such as 0 for none, the person keeps the
        // account but gets neither.
        if (modus == THMitEssengeldEingabe)
            _EGEingaben(3, mit, fPreisEGMitarbeiter1, AktKitajahrAnfang(), AktDatum(), 0);
        else if (modus == THMitEssengeldAnwesenheit)
            _SetPlaner(mit, QStringLiteral("M"), fKalStaMitMittag, AktKitajahrAnfang(), AktDatum() + 1);
    }
}

// The fee kinds come from KitaOrt and the municipality from Herkunft; for a local family both are
// the same place. All three children share the parents and the first guardian.
void TdmDemoTH::_THFamilie3(const TKitaInTH &Kita, const TOrtInTH &KitaOrt, const TOrtInTH &Herkunft,
                            bool Auswaertig, TDateTime KStart, TDateTime KEnde)
{
    int eb1 = 0, eb2 = 0;
    const QString name = _ZufallNachname();
    const int elt = _NeueEltern(name, eb1, eb2, Herkunft.Gemeinde);
    THElternKonten(eb1, eb2);

    THKind(elt, eb1, name, _GebVonBisU(), KitaOrt.BeitragU, Kita, Kita.Gruppe[0], Herkunft.Gemeinde, Auswaertig);
    TDemoGebVonBis k = _GebVonBisK();
    if (KStart.isSet())
        k.Von = KStart;
    if (KEnde.isSet())
        k.Bis = KEnde;
    const int kind = THKind(elt, eb1, name, k, KitaOrt.BeitragK, Kita, Kita.Gruppe[1], Herkunft.Gemeinde, Auswaertig);
    // The child's id spreads the notices over the kindergarten children: remainder 1 gives the
    // first kind, 2 the second, 0 and 3 the third. Id 4713 leaves 1 and so gets _InsXBSB50. Each
    // notice covers the whole current day-care year.
    if (fMitBescheiden) {
        const TDateTime von = AktKitajahrAnfang(), bis = AktKitajahrEnde();
        switch (kind % 4) {
        case 1:
            _InsXBSB50(elt, kind, fZahlerJugendamt, von, bis);
            break;
        case 2:
            _InsXBSBV(elt, kind, fZahlerJugendamt, von, bis);
            break;
        default:
            _InsXBSB100(elt, kind, fZahlerJugendamt, von, bis);
            break;
        }
    }
    THKind(elt, eb1, name, _GebVonBisH(), KitaOrt.BeitragH, Kita, Kita.Gruppe[2], Herkunft.Gemeinde, Auswaertig);
}

// Contract, leaving entry and group follow the planned stay, even into the future, while
// attendance and meal money stop at the working date.
int TdmDemoTH::THKind(int EltId, int Eb1, const QString &Name, const TDemoGebVonBis &Daten, int BeitragId,
                      const TKitaInTH &Kita, int Gruppe, int Gemeinde, bool Auswaertig)
{
    const int kind = _InsKind(EltId, Name, Daten.Geb, Eb1, Auswaertig);
    _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Gemeinde);
    THKindKonten(kind);
    // The contract is entered without an end; the leaving entry after it supplies Daten.Bis.
    _NeuerVertrag(EltId, kind, BeitragId, Kita.Id, QStringLiteral("B"), Daten.Von);
    _InsAbgang(EltId, kind, Kita.Id, Daten.Bis);
    // Attendance and meal money are what happened: nothing after the working date.
    const TDateTime heute = AktDatum();
    // The earlier of leaving day and today, plus one day because the end is exclusive. With today
    // 15.03. and a stay until 31.07. the end is 16.03., so today still counts.
    const TDateTime anwesendBis = THBisAusschliesslich(Daten.Bis, heute);
    // A stay that begins tomorrow has an end equal to its start and gets no attendance; one that
    // begins today gets a single day.
    if (Daten.Von < anwesendBis)
        _SetPlaner(kind, QStringLiteral("K"), fKalStaMittagessen, Daten.Von, anwesendBis);
    // Meal money is further limited to the current day-care year, so a child who came two years
    // ago has entries from this year's start.
    const TDateTime essenVon = std::max(Daten.Von, AktKitajahrAnfang());
    const TDateTime essenBis = THBisAusschliesslich(std::min(Daten.Bis, AktKitajahrEnde()), heute);
    // The check also skips stays that ended before this day-care year. Otherwise each child gets
    // all four prices over the same range.
    if (essenVon < essenBis)
        for (const int preis : {fPreisEGKind1, fPreisEGKind2, fPreisEGKind3, fPreisEGGetraenke})
            _EGEingaben(1, kind, preis, essenVon, essenBis, 0);
    _InsKindGruppe(kind, Daten.Von, Daten.Bis, Gruppe);
    return kind;
}

void TdmDemoTH::_THAnmeldung(const TKitaInTH &Kita, const TOrtInTH &Herkunft)
{
    const int kind = _NeueAnmeldungAm(Kita.Id, _GebAlter(2), AktKitajahrAnfang());
    _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Herkunft.Gemeinde);
}

// Does not go through THKind, because the income must be stored between the parents and the
// contract. These children therefore get no attendance and no meal money.
void TdmDemoTH::_THEinkommensfamilien(const TKitaInTH &Kita, const TOrtInTH &Ort)
{
    for (const TTHEinkommen &f : THEinkommensfamilien) {
        int eb1 = 0, eb2 = 0;
        const QString name = THKitaText(f.Name);
        const int elt = _NeueEltern(name, eb1, eb2, Ort.Gemeinde);
        THElternKonten(eb1, eb2);
        // Taken once per household, so that income, contract, leaving entry and group share the
        // same days.
        const TDemoGebVonBis k = _GebVonBisK();
        // The income period comes first: the contract's fee is computed from it.
        _InsEltHis(elt, Currency::fromCents(f.EinkommenCent), k.Von, TDateTime(), QStringLiteral("N"), Currency());
        const int kind = _InsKind(elt, name, k.Geb, eb1, false);
        _SetKindInt(kind, QStringLiteral("BV_KOMMUNE"), Ort.Gemeinde);
        THKindKonten(kind);
        _NeuerVertrag(elt, kind, Ort.BeitragK, Kita.Id, QStringLiteral("B"), k.Von, k.Bis);
        // The database keeps a contract's end from the entry that follows it.
        _InsAbgang(elt, kind, Kita.Id, k.Bis);
        _InsKindGruppe(kind, k.Von, k.Bis, Kita.Gruppe[1]);
    }
}

// The digit after "KK" keeps the child's two accounts apart: id 815 gives "KK10000815" and
// "KK20000815".
void TdmDemoTH::THKindKonten(int KindId)
{
    _SetKindStr(KindId, QStringLiteral("BVAKTENZ"), THNummer(QStringLiteral("KK1"), KindId, 7));
    _SetKindStr(KindId, QStringLiteral("EGAKTENZ"), THNummer(QStringLiteral("KK2"), KindId, 7));
}

// Each guardian's number comes from the own address id. Below id 10000000 it starts with "KK0" and
// so cannot equal a child's number, which has the same ten characters: id 815 gives "KK00000815".
void TdmDemoTH::THElternKonten(int Eb1, int Eb2)
{
    for (const int eb : {Eb1, Eb2})
        _SetAdrStr(eb, QStringLiteral("BVAKTENZ"), THNummer(QStringLiteral("KK"), eb, 8), 0);
}

int TdmDemoTH::THMitarbeiterEssengeldModus()
{
    // The latest start up to the working date wins, an undated row counts only when no dated one
    // applies, and the higher id decides between equal starts. With an undated 4 and a 5 from
    // 01.08., a working date of 15.09. gives 5.
    SetSQL(qu, QStringLiteral("SELECT FIRST 1 INTWERT FROM QJ_PARHIS WHERE ART = 2 AND (VON IS NULL OR VON <= :DATUM) "
                              "ORDER BY VON DESC NULLS LAST, ID DESC"));
    SetParamDate(qu, QStringLiteral("DATUM"), AktDatum());
    ExecQuery(qu);
    const int modus = qu.eof() ? 0 : qu.field(0).asInt();
    qu.close();
    return modus;
}
