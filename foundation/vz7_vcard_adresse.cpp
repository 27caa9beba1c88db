/*
 * Maps an address row to a card and a card back to an address. Both directions test ART in the
 * same way to choose the home or work side, so a change to one needs the matching change in the
 * other. Import and edit share the steps for person and street and differ in the fallback name and
 * the choice of address. ART must be set in the target before either runs.
 */
#include "vz7_vcard.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "vz7_str.h"
#include "vz7_str_gender.h"

namespace {

bool istErziehungsberechtigt(const QString &Art) { return Art == u"1" || Art == u"2"; }

QString namensText(const TvzkVCardRecord &Rec)
{
    return JoinComma(Rec.FamilyName, Rec.GivenName);
}

// Names, gender, salutation, e-mail, mobile and telephones (steps shared by import and edit).
void personInAdresse(const TvzkVCardRecord &Rec, TvzkVCardAdresse &Adr)
{
    Adr.NAM = Rec.FamilyName;
    Adr.VOR = Rec.GivenName;
    Adr.EMAIL = Rec.Email;
    Adr.HANDY = Rec.TelCell;
    // A card without a gender leaves GESCHL as the address had it.
    if (!Rec.Gender.isEmpty())
        Adr.GESCHL = Rec.Gender;
    Adr.ANREDE = AnredeCodeFor(Rec.Gender, Rec.FamilyName);
    // A card of this program's names the second telephone: the numbers come back in their
    // places, also a second one without a first.
    const bool zweiteDaheim = Rec.SecondTel == u"HOME";
    // When the number named as the second is missing from the card, the mark is ignored and the
    // rule by the address's side below decides.
    if (const QString &zweite = zweiteDaheim ? Rec.TelHome : Rec.TelWork;
        (zweiteDaheim || Rec.SecondTel == u"WORK") && !zweite.isEmpty()) {
        const QString &erste = zweiteDaheim ? Rec.TelWork : Rec.TelHome;
        if (!erste.isEmpty())
            Adr.TEL1 = erste;
        Adr.TEL2 = zweite;
        return;
    }
    // TEL1 is the number of the address's side, as the export writes it.
    const bool privat = istErziehungsberechtigt(Adr.ART);
    const QString &eigene = privat ? Rec.TelHome : Rec.TelWork;
    const QString &andere = privat ? Rec.TelWork : Rec.TelHome;
    if (!eigene.isEmpty() && !andere.isEmpty()) {
        Adr.TEL1 = eigene;
        Adr.TEL2 = andere;
    } else if (!eigene.isEmpty() || !andere.isEmpty()) {
        // A single number goes to TEL1 whichever side it comes from, and TEL2 keeps its old value;
        // with no number both stay as they were.
        Adr.TEL1 = eigene.isEmpty() ? andere : eigene;
    }
}

void anschriftInAdresse(const TvzkVCardRecord &Rec, bool Privat, TvzkVCardAdresse &Adr)
{
    Adr.STR = Privat ? Rec.HomeStreet : Rec.WorkStreet;
    Adr.ORT = Privat ? Rec.HomeCity : Rec.WorkCity;
    Adr.PLZ = Privat ? Rec.HomePostalCode : Rec.WorkPostalCode;
}

}  // namespace

TvzkVCardRecord VCardAusAdresse(const TvzkVCardAdresse &Adr)
{
    TvzkVCardRecord r;
    r.FN = Adr.KURZ;
    r.FamilyName = Adr.NAM;
    r.GivenName = Adr.VOR;
    const QString geschlecht = UpperChars(Adr.GESCHL);
    if (geschlecht == u"M") {
        r.Gender = QStringLiteral("M");
        r.NamePrefix = QStringLiteral("Herr ");
    } else if (geschlecht == u"W") {
        r.Gender = QStringLiteral("W");
        r.NamePrefix = QStringLiteral("Frau ");
    }
    r.Email = Adr.EMAIL;
    r.TelCell = Adr.HANDY;
    if (istErziehungsberechtigt(Adr.ART)) {
        r.HomeStreet = Adr.STR;
        r.HomeCity = Adr.ORT;
        r.HomePostalCode = Adr.PLZ;
        r.TelHome = Adr.TEL1;
        r.TelWork = Adr.TEL2;
        r.FaxHome = Adr.FAX;
    } else {
        r.WorkStreet = Adr.STR;
        r.WorkCity = Adr.ORT;
        r.WorkPostalCode = Adr.PLZ;
        r.TelWork = Adr.TEL1;
        r.TelHome = Adr.TEL2;
        r.FaxWork = Adr.FAX;
    }
    // Without this mark a guardian with only TEL2 "555" would get it back in TEL1: it leaves as
    // TelWork, and a lone number is read into TEL1.
    if (!Adr.TEL2.isEmpty())
        r.SecondTel = istErziehungsberechtigt(Adr.ART) ? QStringLiteral("WORK") : QStringLiteral("HOME");
    r.UrlWork = Adr.URL;
    r.Rev = Clocks::workingDate().datePart() + Clocks::now().timeFraction();
    return r;
}

// The cut comes after the dashes are gone, so a UID of 36 characters with four dashes gives 32.
QString VCardImportGUID(const TvzkVCardRecord &Rec) { return QString(Rec.UID).remove(u'-').left(38); }

bool VCardImportierbar(const TvzkVCardRecord &Rec)
{
    return !Rec.UID.trimmed().isEmpty() || !Rec.FN.trimmed().isEmpty() || !namensText(Rec).isEmpty();
}

void VCardInImportAdresse(const TvzkVCardRecord &Rec, TvzkVCardAdresse &Adr)
{
    Adr.KURZ = Adr.AN1 = Rec.FN.isEmpty() ? namensText(Rec) : Rec.FN;
    personInAdresse(Rec, Adr);
    const bool privat = istErziehungsberechtigt(Adr.ART);
    anschriftInAdresse(Rec, privat, Adr);
    const QString &fax = privat ? Rec.FaxHome : Rec.FaxWork;
    Adr.FAX = fax.isEmpty() ? (privat ? Rec.FaxWork : Rec.FaxHome) : fax;
    Adr.URL = Rec.UrlWork;
}

void VCardInAdresse(const TvzkVCardRecord &Rec, TvzkVCardAdresse &Adr)
{
    Adr.KURZ = Adr.AN1 = Rec.FN.isEmpty() ? Rec.NText : Rec.FN;
    personInAdresse(Rec, Adr);
    // Work data is taken only for a non-guardian whose card has a work address; one with just a
    // home address gets that, where the import would take the empty work fields.
    anschriftInAdresse(Rec, !(Rec.HasWorkAdr && !istErziehungsberechtigt(Adr.ART)), Adr);
}

TvzkVCardImport ImportVCards(const QString &FileName, const QString &Art,
                             const std::function<void(const TvzkVCardAdresse &Adr)> &Speichern)
{
    TvzkVCardImport ergebnis;
    ReadVCards(FileName, [&](const TvzkVCardRecord &rec, bool &) {
        if (!VCardImportierbar(rec)) {
            ++ergebnis.Uebersprungen;
            return;
        }
        // A new address for each card, because the mapping leaves some fields untouched when the
        // card has no value for them.
        TvzkVCardAdresse adr;
        adr.ART = Art;
        adr.GUID = VCardImportGUID(rec);
        VCardInImportAdresse(rec, adr);
        Speichern(adr);
        // Counted only once Speichern has returned.
        ++ergebnis.Gespeichert;
    });
    return ergebnis;
}
