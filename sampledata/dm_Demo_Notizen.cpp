// Sample letters, appointments, to-dos, an accident report, the follow-up rule, the note tree
// and the check of the supplementary contracts. Every value bound, in the caller's transaction.

#include "dm_Demo.h"

#include "dm_Delete.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

QStringList NotizSpalten(const char *Spalten) { return QString::fromLatin1(Spalten).split(u' '); }

// Pads to two digits, so 3 gives "03" and 10 stays "10". Sorted as text, the notes thus keep their
// numeric order.
QString NotizNr(int Wert) { return QStringLiteral("%1").arg(Wert, 2, 10, QLatin1Char('0')); }

}  // namespace

// Bearbeiter is the person the letter belongs to, while ERFASSTVON takes fBearbeiter, the user who
// records it; the two may differ. The id returned is what _InsBriefAdr needs as Brief.
int TdmDemo::_InsBrief(const QString &Art, int Bearbeiter, TDateTime Datum, const QString &Betrifft)
{
    return Einfuegen(QStringLiteral("QJ_BRIEF"),
                     NotizSpalten("ART DATUM KURZ BETRIFFT BEM BRIEFTEXT BEARBEITER ERFASSTVON ERFASSTAM"),
                     [&](FbQuery &q, int) {
                         SetParamString(q, QStringLiteral("ART"), Art);
                         SetParamDate(q, QStringLiteral("DATUM"), Datum);
                         SetParamString(q, QStringLiteral("KURZ"), QStringLiteral("Demobrief ") + Art);
                         SetParamString(q, QStringLiteral("BETRIFFT"), Betrifft);
                         SetParamString(q, QStringLiteral("BEM"), QStringLiteral("Vielen Dank"));
                         SetParamString(q, QStringLiteral("BRIEFTEXT"), QStringLiteral("Vielen Dank"));
                         SetParamInteger(q, QStringLiteral("BEARBEITER"), Bearbeiter);
                         SetParamInteger(q, QStringLiteral("ERFASSTVON"), fBearbeiter);
                         SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                     });
}

// Kurz is stored as passed and not looked up from the address, so the caller must supply the text
// that fits Adresse. The key date is today.
int TdmDemo::_InsBriefAdr(int Brief, const QString &Kurz, int Quelle, int Adresse)
{
    return Einfuegen(QStringLiteral("QJ_BRIEFADR"), NotizSpalten("BRIEF_ID ADR_ID QUELLE KURZ STICHTAG"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("BRIEF_ID"), Brief);
                         SetParamIntegerNotNull(q, QStringLiteral("ADR_ID"), Adresse);
                         SetParamIntegerNotNull(q, QStringLiteral("QUELLE"), Quelle);
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                         SetParamDate(q, QStringLiteral("STICHTAG"), AktDatum());
                     });
}

int TdmDemo::InsTermin(int Bearbeiter, const QString &Kurz, int Privat, const QString &Art, TDateTime Von,
                       TDateTime Bis)
{
    // Common insert for both kinds of appointment, told apart by ART. Each call takes the next
    // demo colour, from the same source that colours the staff.
    return Einfuegen(QStringLiteral("QJ_TERMIN"), NotizSpalten("BEARB_ID KURZ VON BIS WIEDERH ART FARBE PRIVAT"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("BEARB_ID"), Bearbeiter);
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                         SetParamDate(q, QStringLiteral("VON"), Von);
                         SetParamDate(q, QStringLiteral("BIS"), Bis);
                         SetParamIntegerNotNull(q, QStringLiteral("WIEDERH"), 0);
                         SetParamString(q, QStringLiteral("ART"), Art);
                         SetParamIntegerNotNull(q, QStringLiteral("FARBE"), NextDemoFarbe());
                         SetParamIntegerNotNull(q, QStringLiteral("PRIVAT"), Privat);
                     });
}

// Kind J has a single date; the end is left unset.
int TdmDemo::_InsTerminJaehrlich(int Bearbeiter, const QString &Kurz, int Privat, TDateTime Datum)
{
    return InsTermin(Bearbeiter, Kurz, Privat, QStringLiteral("J"), Datum, TDateTime());
}

// Kind Z stores both ends as given, without checking their order.
int TdmDemo::_InsTerminZeitraum(int Bearbeiter, const QString &Kurz, int Privat, TDateTime Von, TDateTime Bis)
{
    return InsTermin(Bearbeiter, Kurz, Privat, QStringLiteral("Z"), Von, Bis);
}

// New entries start as open and not private. ERFASST_AM holds the date with the time, ANGELEGT_AM
// the date alone.
int TdmDemo::_InsTodo(int Bearbeiter, int Prio, const QString &Kurz)
{
    return Einfuegen(QStringLiteral("QJ_TODO"), NotizSpalten("BEARB_ID PRIO ERLEDIGT KURZ ERFASST_AM ANGELEGT_AM PRIVAT"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("BEARB_ID"), Bearbeiter);
                         SetParamIntegerNotNull(q, QStringLiteral("PRIO"), Prio);
                         SetParamJN(q, QStringLiteral("ERLEDIGT"), false);
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                         SetParamDate(q, QStringLiteral("ERFASST_AM"), AktDatumZeit());
                         SetParamDate(q, QStringLiteral("ANGELEGT_AM"), AktDatum());
                         SetParamIntegerNotNull(q, QStringLiteral("PRIVAT"), 0);
                     });
}

int TdmDemo::_InsUnfall(int Kind, int Einrichtung, TDateTime Datum)
{
    // The doctor is picked before Einfuegen starts, so this lookup does not run in the middle of
    // binding the insert.
    const int arzt = _NextArzt();
    return Einfuegen(QStringLiteral("QJ_UNFALL"),
                     NotizSpalten("QUELLE KIND_ID KITA_ID BEARBEITER_ID DATUM ARZT_ID U_TOEDLICH U_SCHILDERUNG_V "
                                  "U_SCHILDERUNG_A ERFASST_AM ERFASST_VON"),
                     [&](FbQuery &q, int) {
                         SetParamIntegerNotNull(q, QStringLiteral("QUELLE"), 1);
                         SetParamInteger(q, QStringLiteral("KIND_ID"), Kind);
                         SetParamInteger(q, QStringLiteral("KITA_ID"), Einrichtung);
                         SetParamInteger(q, QStringLiteral("BEARBEITER_ID"), fBearbeiter);
                         SetParamDate(q, QStringLiteral("DATUM"), Datum);
                         SetParamInteger(q, QStringLiteral("ARZT_ID"), arzt);
                         // The names in this list must match the columns named above; a flag added
                         // to one place has to be added to the other.
                         for (const char *feld : {"U_TOEDLICH", "U_SCHILDERUNG_V", "U_SCHILDERUNG_A"})
                             SetParamJN(q, QLatin1String(feld), false);
                         SetParamDate(q, QStringLiteral("ERFASST_AM"), AktDatumZeit());
                         SetParamInteger(q, QStringLiteral("ERFASST_VON"), fBearbeiter);
                     });
}

int TdmDemo::_InsWVUser60Monate()
{
    // The reason must exist first, because its id goes into WVGRUND.
    const int grund = _GetUnivers(25, QStringLiteral("WV 60"), QStringLiteral("benutzerdefiniert"));
    return Einfuegen(QStringLiteral("QJ_WVUSER"),
                     NotizSpalten("WVART EREIGNIS ZEITPUNKT VORNACH EINHEIT KURZ BEZ WVGRUND"), [&](FbQuery &q, int) {
                         SetParamString(q, QStringLiteral("WVART"), QStringLiteral("K"));
                         SetParamIntegerNotNull(q, QStringLiteral("EREIGNIS"), 1);
                         // The 60 is repeated in KURZ, in BEZ and in the key of the reason, so a
                         // different number of months means changing all of them.
                         SetParamIntegerNotNull(q, QStringLiteral("ZEITPUNKT"), 60);
                         SetParamIntegerNotNull(q, QStringLiteral("VORNACH"), 1);
                         SetParamIntegerNotNull(q, QStringLiteral("EINHEIT"), 2);
                         SetParamString(q, QStringLiteral("KURZ"), QStringLiteral("60 Monate"));
                         SetParamString(q, QStringLiteral("BEZ"), QStringLiteral("60 Monate nach der Geburt"));
                         SetParamInteger(q, QStringLiteral("WVGRUND"), grund);
                     });
}

// Reads fNotizArt without filling it, so _InsNotizBaum, or another place that sets it, has to come
// first. A VaterId of 0 makes a top-level note.
int TdmDemo::_InsNotiz(int BearbId, int VaterId, const QString &Kurz)
{
    return Einfuegen(QStringLiteral("QJ_NOTIZ"), NotizSpalten("VATER_ID ART_ID KURZ BEARB_ID ERFASST_AM ERFASST_VON"),
                     [&](FbQuery &q, int) {
                         SetParamInteger(q, QStringLiteral("VATER_ID"), VaterId);
                         SetParamInteger(q, QStringLiteral("ART_ID"), fNotizArt);
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                         SetParamInteger(q, QStringLiteral("BEARB_ID"), BearbId);
                         SetParamDate(q, QStringLiteral("ERFASST_AM"), AktDatumZeit());
                         SetParamInteger(q, QStringLiteral("ERFASST_VON"), fBearbeiter);
                     });
}

// Builds three levels: 5 top categories, 5 categories under each and 10 notes under each of those,
// which makes 5 + 25 + 250 = 280 rows per call.
int TdmDemo::_InsNotizBaum(int Bearbeiter)
{
    // The kind of note is looked up once and kept in the member; later calls reuse it.
    if (fNotizArt == 0)
        fNotizArt = _GetUnivers(72, QStringLiteral("Notizen"), QStringLiteral("Standardnotizen"));
    for (int i = 1; i <= 5; ++i) {
        const QString oben = NotizNr(i);
        // Each parent is inserted before its children, since the id returned here is their
        // VATER_ID. The labels grow with the level: "02. Oberkategorie", "02.03 Kategorie",
        // "02.03.10 Notiz".
        const int ober = _InsNotiz(Bearbeiter, 0, oben + QStringLiteral(". Oberkategorie"));
        for (int j = 1; j <= 5; ++j) {
            const QString mitte = oben + u'.' + NotizNr(j);
            const int kategorie = _InsNotiz(Bearbeiter, ober, mitte + QStringLiteral(" Kategorie"));
            for (int k = 1; k <= 10; ++k)
                _InsNotiz(Bearbeiter, kategorie, mitte + u'.' + NotizNr(k) + QStringLiteral(" Notiz"));
        }
    }
    // A fixed value, not the id of a note; callers must not use it as a parent.
    return 1;
}

// Deletes before inserting, so that a repeated run does not pile up a second tree. Both steps are
// given the transaction of qu and so belong to one unit of work. The current user becomes owner
// and recorder of the notes.
int TdmDemo::_Notizen()
{
    dmDelete()->DeleteNotizen(qu.transaction());
    return _InsNotizBaum(fBearbeiter);
}

bool TdmDemo::_CheckKindZus()
{
    // NOT EXISTS counts a contract once if it has no position at all; one with a single position
    // is already left out. An empty table gives 0 and thus passes the check.
    const int anzahl = ExecSelectInteger(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_KINDZUS Z WHERE NOT EXISTS("
                                                            "SELECT * FROM QJ_KINDZUSX X WHERE X.ZUS_ID=Z.ID)"));
    // The check only reports and repairs nothing. With 3 such contracts the box names the 3 and
    // the method returns false; without any it stays silent and returns true.
    if (anzahl > 0)
        ShowInfoBox(QStringLiteral("Es gibt %1 Zusatzverträge zum Kind (KindZus) ohne Zusatzpositionen (KindZusX)")
                        .arg(anzahl));
    return anzahl == 0;
}
