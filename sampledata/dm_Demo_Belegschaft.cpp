// The complete staff of a sample facility: three groups, their shifts, ten staff members with
// posts, trainings, meal money and attendance, and the facility's inventory.

#include "dm_Demo.h"

#include "vz7_date.h"

namespace {

// A constant table gives one row per staff member, and _NeueKitaBelegschaft walks it once, feeding
// each row through the insert helpers of TdmDemo. Groups are made first because the shifts and the
// group posts need their ids, and the shifts come before the staff because attendance needs
// theirs. Rows therefore name a group by number and a shift by code, which are resolved to ids at
// run time. Meal money and inventory follow after the loop. The three group ids go back to the
// caller through the reference parameters.
enum class TBelegschaftSchicht { Keine, FruehDienst, SpaetDienst, F1, F2, F3, S1, S2, S3 };

// The rows of the table fill this struct by position, so a field that is added or moved must be
// added or moved in each row too. GruppeFeld is read only when Gruppe is above 0.
struct TBelegschaftMitglied {
    int Alter;
    bool Wirtschaft;  // staff kind fKraftArtW, else fKraftArtP
    const char *Qualifikation, *Geschl, *Vorname;
    const char *Fortbildung;  // a training code (24 months) or nullptr
    int FortbildungMonate;
    int Stunden;
    const char *Als, *Stellenplan;
    int PostMonate;
    // Names of facility fields that receive the new member's id; nullptr leaves a slot unused.
    const char *KitaFeld1, *KitaFeld2;
    int Gruppe;  // 1..3, 0: none
    const char *GruppeFeld;
    bool Preis2;        // fPreisEGMitarbeiter2, else 1
    bool MitMittag;     // fKalStaMitMittag, else fKalStaMitFruehstueck
    TBelegschaftSchicht Schicht;
    const char *Weiterbildung;
    // From 0 upwards it counts days back from today, and the training then gets no end date.
    int WeiterbildungVorTagen;  // -1: from the first of the month for three days
};

constexpr TBelegschaftMitglied BelegschaftMitglieder[] = {
    {33, false, "302", "W", "Sabine", "210", 156, 40, "Leiterin", "L", 24, "MIT_LEITERIN", nullptr, 0, nullptr, true,
     true, TBelegschaftSchicht::SpaetDienst, "Kindergartenrecht", -1},
    {28, false, "302", "W", "Claudia", "230", 60, 40, "Stellv. Leiterin", "S", 36, "MIT_STELLV", nullptr, 0, nullptr,
     false, false, TBelegschaftSchicht::FruehDienst, "Aufgaben der Stellvertreterin", -1},
    {31, false, "302", "W", "Julia", "230", 60, 40, "Gruppenleiterin", "S", 36, "MIT_STELLV2", nullptr, 1, "MIT1_ID",
     false, false, TBelegschaftSchicht::S1, "Erste Hilfe", 0},
    {29, false, "302", "W", "Katrin", "200", 72, 40, "Gruppenleiterin", "G", 60, "MIT_HYGIENE", nullptr, 2, "MIT1_ID",
     true, true, TBelegschaftSchicht::S2, "Erste Hilfe", 1},
    {45, false, "302", "W", "Monika", "200", 300, 40, "Gruppenleiterin", "G", 276, "MIT_SICHERHEIT", nullptr, 3,
     "MIT1_ID", false, true, TBelegschaftSchicht::S3, "Erste Hilfe", 2},
    {31, false, "302", "W", "Sandra", "230", 60, 40, "Gruppenleiterin", "S", 36, "MIT_STELLV2", nullptr, 1, "MIT2_ID",
     false, false, TBelegschaftSchicht::F1, "Erste Hilfe", 3},
    {29, false, "302", "W", "Nicole", "200", 72, 40, "Gruppenleiterin", "G", 60, "MIT_HYGIENE", nullptr, 2, "MIT2_ID",
     true, true, TBelegschaftSchicht::F2, "Erste Hilfe", 4},
    {45, false, "302", "W", "Petra", "200", 300, 40, "Gruppenleiterin", "G", 276, "MIT_SICHERHEIT", "MIT_KINDERSCHUTZ",
     3, "MIT2_ID", false, true, TBelegschaftSchicht::F3, "Erste Hilfe", 5},
    {54, true, "370", "M", "Klaus", nullptr, 0, 40, "Hausmeister", "600", 120, "MIT_ERSTHELFER", nullptr, 0, nullptr,
     true, false, TBelegschaftSchicht::Keine, "Erste Hilfe", 6},
    {45, true, "370", "W", "Renate", nullptr, 0, 6, "Putzfrau", "600", 240, nullptr, nullptr, 0, nullptr, false, true,
     TBelegschaftSchicht::Keine, "Erste Hilfe", 7},
};

QString BelegschaftText(const char *Text) { return QString::fromUtf8(Text); }

}  // namespace

void TdmDemo::_NeueKitaBelegschaft(int KitaId, int &Gruppe1, int &Gruppe2, int &Gruppe3)
{
    // The ids are written straight into the caller's variables, and the array below copies them,
    // so all three groups must exist before it is built.
    Gruppe1 = _NeueGruppe(KitaId, QStringLiteral("G01"), QStringLiteral("Gruppe 1"),
                          _GetUnivers(41, QStringLiteral("503"), QStringLiteral("Gruppe 1 - unter 3 Jahren")),
                          QStringLiteral("K"));
    Gruppe2 = _NeueGruppe(KitaId, QStringLiteral("G02"), QStringLiteral("Gruppe 2"),
                          _GetUnivers(41, QStringLiteral("504"), QStringLiteral("Gruppe 3 - zum Beginn der Schulpfl.")),
                          QStringLiteral("T"));
    Gruppe3 = _NeueGruppe(KitaId, QStringLiteral("G03"), QStringLiteral("Gruppe 3"),
                          _GetUnivers(41, QStringLiteral("523"), QStringLiteral("Gruppe 0 - unter 14 Jahren")),
                          QStringLiteral("T"));
    const int gruppen[] = {Gruppe1, Gruppe2, Gruppe3};
    int schichtF[3] = {}, schichtS[3] = {};
    // The array index is one less than the group number: i = 0 makes "Schicht F G1" for
    // gruppen[0].
    for (int i = 0; i < 3; ++i)
        schichtF[i] = _InsSchicht(KitaId, QStringLiteral("0700"), gruppen[i], QStringLiteral("Schicht F G%1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        schichtS[i] = _InsSchicht(KitaId, QStringLiteral("0830"), gruppen[i], QStringLiteral("Schicht S G%1").arg(i + 1));
    // Group id 0 is passed here, since these two shifts are not tied to one of the three groups.
    const int frueh = _InsSchicht(KitaId, QStringLiteral("0600"), 0, QStringLiteral("Frühdienst"));
    const int spaet = _InsSchicht(KitaId, QStringLiteral("1000"), 0, QStringLiteral("Spätdienst"));
    // Turns the shift code of a row into the id just created, or 0 for a member without a shift.
    auto schicht = [&](TBelegschaftSchicht Art) {
        switch (Art) {
        case TBelegschaftSchicht::FruehDienst:
            return frueh;
        case TBelegschaftSchicht::SpaetDienst:
            return spaet;
        case TBelegschaftSchicht::F1:
        case TBelegschaftSchicht::F2:
        case TBelegschaftSchicht::F3:
            // Relies on F1, F2 and F3 standing next to each other in the enum: F3 minus F1 is 2,
            // which picks the shift of group 3. The S codes below need the same order.
            return schichtF[int(Art) - int(TBelegschaftSchicht::F1)];
        case TBelegschaftSchicht::S1:
        case TBelegschaftSchicht::S2:
        case TBelegschaftSchicht::S3:
            return schichtS[int(Art) - int(TBelegschaftSchicht::S1)];
        case TBelegschaftSchicht::Keine:
            break;
        }
        return 0;
    };

    const TDateTime jahrAnfang = AktKitajahrAnfang();
    for (const TBelegschaftMitglied &m : BelegschaftMitglieder) {
        // Birth date and surname are drawn in statements of their own, because C++ leaves the
        // evaluation order open between the arguments of one call.
        const TDateTime geb = _GebAlter(m.Alter);
        const QString nam = _ZufallNachname();
        const int id = _NeuerMitarbeiter(KitaId, nam, BelegschaftText(m.Vorname), BelegschaftText(m.Geschl), geb,
                                         BelegschaftText(m.Qualifikation), m.Wirtschaft ? fKraftArtW : fKraftArtP, true,
                                         true);
        if (m.Fortbildung)
            _InsMitXFMonate(id, m.FortbildungMonate, 24, BelegschaftText(m.Fortbildung));
        // The hours become an amount with two decimals: 40 is passed as 4000 cents, which is
        // 40.00.
        _InsMitHisMonate(id, KitaId, m.PostMonate, 0, BelegschaftText(m.Stellenplan), BelegschaftText(m.Als),
                         Currency::fromCents(m.Stunden * 100), 0);
        for (const char *feld : {m.KitaFeld1, m.KitaFeld2})
            if (feld)
                _SetKitaInt(KitaId, QString::fromLatin1(feld), id);
        // Gruppe counts from 1, hence the minus 1; GruppeFeld decides which field of that group
        // takes the id.
        if (m.Gruppe > 0)
            _SetGruppeInt(gruppen[m.Gruppe - 1], QString::fromLatin1(m.GruppeFeld), id);
        _EGEingaben(3, id, m.Preis2 ? fPreisEGMitarbeiter2 : fPreisEGMitarbeiter1, jahrAnfang, AktDatum(), 0);
        _SetPlaner(id, QStringLiteral("M"), m.MitMittag ? fKalStaMitMittag : fKalStaMitFruehstueck, jahrAnfang,
                   AktDatum());
        // Id 0 skips the attendance, as for the caretaker and the cleaner. Attendance runs to the
        // end of the facility year, while the meal entries above stop at today.
        if (const int s = schicht(m.Schicht))
            _MitAnwesenheit(id, s, jahrAnfang, AktKitajahrEnde());
        // With 3 the training starts three days ago; with -1 it starts on the first of the current
        // month, and only then is an end date passed.
        const TDateTime von = m.WeiterbildungVorTagen < 0 ? _AktMonatMinus(0) : AktDatum() - m.WeiterbildungVorTagen;
        _InsMitXF(id, von, m.WeiterbildungVorTagen < 0 ? von + 3 : TDateTime(), BelegschaftText(m.Weiterbildung));
    }
    // Runs once for everybody and takes no ids, so it has to wait until the loop has entered the
    // attendance of the last member.
    _EssengeldMitarbeiterAusAnwesenheit();
    _InsInventar(KitaId);
}
