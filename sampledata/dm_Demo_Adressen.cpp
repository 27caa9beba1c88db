// Sample addresses, households, users, the own address and sample bank data. New addresses
// are made by the shared operation TdmOT::NeueAdresse on the caller's transaction; every value
// is bound and nothing here commits.

#include "dm_Demo.h"

#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "jqn_IBAN.h"
#include "qj_Tools.h"
#include "vz7_date.h"
#include "vz7_demodaten.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <initializer_list>

namespace {

// Guardians and payers are persons with a fixed first name; every other kind is an institution.
struct TDemoAdrPerson {
    // Compared with ART of the address; the key by which DemoAdrPerson finds the entry.
    const char *Art;
    const char *Vorname;
    const char *Geschlecht;
    // Ends in a blank because the short name is appended to it, as in "SGF " followed by the name.
    const char *Anrede;
    const char *An1;
    // Prefix of the file number; the address id follows it directly, so the first guardian with id
    // 57 gets EB157.
    const char *Aktenzeichen;
    int Alter;  // 0: no birth date
};

// Returns nullptr for a kind that is not in the table, which _GetAdr takes as "institution". The
// table is static, so the pointer stays valid after the return.
const TDemoAdrPerson *DemoAdrPerson(const QString &Art)
{
    static const TDemoAdrPerson personen[] = {
        {"1", "Anna", "W", "SGF ", "Frau", "EB1", 24},
        {"2", "Thomas", "M", "SGH ", "Herr", "EB2", 27},
        {"Z", "Peter", "M", "SGH ", "Herr", "Z", 0},
    };
    for (const TDemoAdrPerson &person : personen) {
        if (Art == QLatin1String(person.Art))
            return &person;
    }
    return nullptr;
}

// Kind Z is a person too, yet keeps its bare short name. _GetAdr uses the person entry without a
// test when this returns true, so a kind added here must also stand in the table of DemoAdrPerson.
bool DemoAdrMitVorname(const QString &Art) { return Art == u"1" || Art == u"2"; }

// Runs the prepared select; its first column (0 for NULL or no row), the query closed.
int DemoAdrErsteZahl(FbQuery &Query)
{
    ExecQuery(Query);
    const int zahl = Query.eof() ? 0 : Query.field(0).asInt();
    Query.close();
    return zahl;
}

// The id of the newest address of that kind and short name; 0 when there is none.
int DemoAdrSuchen(FbQuery &Query, const QString &Art, const QString &Kurz)
{
    // MAX gives one row with NULL when nothing matches, which DemoAdrErsteZahl turns into 0.
    SetSQL(Query, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART=:ART AND KURZ=:KURZ"));
    Query.param(QStringLiteral("ART")).setText(Art);
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    return DemoAdrErsteZahl(Query);
}

// Copies the columns Felder (the program's own names) of address Von to address Nach.
void DemoAdrKopieren(FbQuery &Query, int Von, int Nach, std::initializer_list<const char *> Felder)
{
    QStringList zuweisungen;
    // Builds one subselect per column. For PLZ and ORT the SET part reads PLZ=(SELECT V.PLZ ...),
    // ORT=(SELECT V.ORT ...), each with the same :VON, which is bound once by name. If address Von
    // does not exist, the subselects give NULL and clear the columns of Nach. The list must not be
    // empty, or the UPDATE has nothing after SET.
    for (const char *feld : Felder)
        zuweisungen << QStringLiteral("%1=(SELECT V.%1 FROM QJ_ADR V WHERE V.ID=:VON)").arg(QLatin1String(feld));
    SetSQL(Query, QStringLiteral("UPDATE QJ_ADR N SET ") + zuweisungen.join(QStringLiteral(", ")) +
                      QStringLiteral(" WHERE N.ID=:NACH"));
    Query.param(QStringLiteral("VON")).setInt(Von);
    Query.param(QStringLiteral("NACH")).setInt(Nach);
    ExecQuery(Query);
    Query.close();
}

// Used by SetBank alone: address 57 gets Mandat-00000057, while a new address from _GetAdr carries
// the plain number 57 until SetBank runs on it.
const QString DemoMandatPraefix = QStringLiteral("Mandat-");

}  // namespace

// Finds an address by kind and short name or creates it with a full set of sample data. An address
// that is found comes back unchanged, so PLZ, Ort and Str count just for a new one. Works on qu,
// which callers must not be reading from.
int TdmDemo::_GetAdr(const QString &Art, const QString &Kurz, const QString &PLZ, const QString &Ort, const QString &Str)
{
    const TDemoAdrPerson *person = DemoAdrPerson(Art);
    // The joined name serves the search and the new row's short name. Further down the plain Kurz
    // is used, as surname, in the salutation and as account holder.
    const QString kurz = DemoAdrMitVorname(Art) ? _JoinKurz(Kurz, QLatin1String(person->Vorname)) : Kurz;
    if (const int vorhanden = DemoAdrSuchen(qu, Art, kurz))
        return vorhanden;

    // Creates the bare row; the UPDATE below fills in the rest through the returned id. qu has to
    // be closed in between because it takes on the new statement.
    const int id = dmOT().NeueAdresse(qu, Art, kurz);
    qu.close();
    const TdemoAdr_Record muster = NextDemoAdresse();
    const QString nr = QString::number(id);
    const QString blz = NextDemoBLZ();
    // The account number is the id padded with zeros to 8 digits, 57 becoming 00000057, so two
    // addresses do not share one.
    const QString konto = PadLeftZero(nr, 8);
    QString bic;
    BLZToBIC(blz, bic);
    // The flags that are the same for every sample address stand as constants in the statement;
    // every named parameter must be bound below before it runs.
    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET NAM=:NAM, VOR=:VOR, GEB=:GEB, AN1=:AN1, AN2=:AN2, STR=:STR, PLZ=:PLZ, "
                              "ORT=:ORT, TEL1=:TEL1, TEL2=:TEL2, HANDY=:HANDY, FAX=:FAX, EMAIL=:EMAIL, GESCHL=:GESCHL, "
                              "ANREDE=:ANREDE, STAATSANG=:STAATSANG, HERKUNFT=:HERKUNFT, SPRACHE=:SPRACHE, BLZ=:BLZ, "
                              "KONTO=:KONTO, KONTOINHABER=:KONTOINHABER, BVAKTENZ=:BVAKTENZ, ZAHLART='L', BIC=:BIC, "
                              "IBAN=:IBAN, MANDATDATUM=:MANDATDATUM, MANDATSREFERENZ=:MANDATSREFERENZ, BVMELDUNG='N', "
                              "ERLASSZAHLER='N', MAHNSTOP='N', MAHNSPERRE='N', BRENNP='N', WEITERGABE='N', "
                              "MITMELDEBOGEN='N', BERUFSTAETIG='N', MITAKTIV='J' WHERE ID=:ID"));
    auto text = [this](const char *Feld, const QString &Wert) { SetParamString(qu, QString::fromLatin1(Feld), Wert); };
    // A blank argument is replaced by the sample value. The sample street gets the id as house
    // number, so addresses built on the same pattern still differ.
    text("STR", Str.trimmed().isEmpty() ? muster.Strasse + u' ' + nr : Str);
    text("PLZ", PLZ.trimmed().isEmpty() ? muster.PLZ : PLZ);
    text("ORT", Ort.trimmed().isEmpty() ? muster.Ort : Ort);
    // The four numbers come from the id with different offsets and fill digits, so they differ
    // within one address. Id 57 gives 7757 here, 8858 for the fax (58), 6660 for the second phone
    // (60) and 555561 for the mobile (61).
    text("TEL1", muster.Vorwahl + u' ' + PadLeftChar(nr, u'7', 4));
    text("FAX", muster.Vorwahl + u' ' + PadLeftChar(QString::number(id + 1), u'8', 4));
    text("TEL2", muster.Vorwahl + u' ' + PadLeftChar(QString::number(id + 3), u'6', 4));
    text("HANDY", QStringLiteral("0172 ") + PadLeftChar(QString::number(id + 4), u'5', 6));
    // Persons get their number in the mail address because both guardians of a household are
    // created with the same Kurz; institutions use their short name.
    text("EMAIL", _MachEmail(person ? nr : Kurz));
    text("BLZ", blz);
    text("KONTO", konto);
    text("KONTOINHABER", Kurz);
    text("IBAN", IBANFromBLZKonto(blz, konto));
    text("BIC", bic);
    SetParamDate(qu, QStringLiteral("MANDATDATUM"), AktVorjahrAnfang());
    text("MANDATSREFERENZ", nr);
    SetParamInteger(qu, QStringLiteral("STAATSANG"), fStaatsang);
    SetParamInteger(qu, QStringLiteral("SPRACHE"), fSprache);
    SetParamInteger(qu, QStringLiteral("HERKUNFT"), fHerkunft);
    text("VOR", person ? QLatin1String(person->Vorname) : QString());
    text("GESCHL", person ? QLatin1String(person->Geschlecht) : QString());
    // Persons get their own code plus name, institutions the general salutation without a name.
    text("ANREDE", person ? QLatin1String(person->Anrede) + Kurz : QStringLiteral("SGDH "));
    text("NAM", person ? Kurz : QString());
    text("AN2", person ? Kurz : QString());
    // The two address lines swap roles: a person has the title in AN1 and the name in AN2, an
    // institution has its name in AN1 and nothing in AN2.
    text("AN1", person ? QString(QLatin1String(person->An1)) : Kurz);
    text("BVAKTENZ", person ? QLatin1String(person->Aktenzeichen) + nr : QString());
    // Institutions and persons with age 0 are given an unset date.
    SetParamDate(qu, QStringLiteral("GEB"), person && person->Alter > 0 ? _GebAlter(person->Alter) : TDateTime());
    qu.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(qu);
    qu.close();
    return id;
}

// Gives an empty text when the address does not exist. Feld is the column name as the table has
// it.
QString TdmDemo::_GetAdrStr(int AdrId, const QString &Feld)
{
    ExecSelectByID(qu, QStringLiteral("QJ_ADR"), AdrId);
    const QString wert = qu.eof() ? QString() : qu.field(Feld).asText();
    qu.close();
    return wert;
}

int TdmDemo::_GetAdrKita(int KitaId, const QString &Art, const QString &Kurz)
{
    const int id = _GetAdr(Art, Kurz);
    // Written for an address that already existed as well, so the last call decides which KITA_ID
    // it has.
    _SetAdrInt(id, QStringLiteral("KITA_ID"), KitaId);
    return id;
}

// The ELT_ID set here is what DemoAbschlussGrosseltern looks for when it decides whether a
// household still needs grandparents.
int TdmDemo::_GetAdrW(const QString &Kurz, int EltId)
{
    const int id = _GetAdr(QStringLiteral("W"), Kurz);
    _SetAdrInt(id, QStringLiteral("ELT_ID"), EltId);
    return id;
}

int TdmDemo::_GetBenutzer(const QString &Kurz, int RolleId)
{
    const QString art = QStringLiteral("B");
    // Searched here although _GetAdr searches too: a user that already exists keeps its role, and
    // RolleId goes to a new one alone.
    if (const int vorhanden = DemoAdrSuchen(qu, art, Kurz))
        return vorhanden;
    const int id = _GetAdr(art, Kurz);
    _SetAdrInt(id, QStringLiteral("ROLLE_ID"), RolleId);
    return id;
}

int TdmDemo::_GetDemoBearbeiter()
{
    // The user with the lowest ID is taken and kept in fBearbeiter, which later inserts such as
    // _NeueEltern write as BEARBEITER. It therefore has to run before them.
    fBearbeiter =
        ExecSelectInteger(qu, QStringLiteral("SELECT FIRST 1 ID FROM QJ_ADR A WHERE A.ART='B' ORDER BY A.ID"));
    if (fBearbeiter == 0)
        fBearbeiter = _GetAdr(QStringLiteral("B"), QStringLiteral("Demo Bearbeiter"));
    _SetAdrStr(fBearbeiter, QStringLiteral("UNTERSCHR"), QStringLiteral("Sachbearbeiter"), 60);
    // Reads the short name of the own address, so fEigeneAdr must be set before this method is
    // called.
    _SetAdrStr(fBearbeiter, QStringLiteral("UNTERSCHR2"), _GetAdrStr(fEigeneAdr, QStringLiteral("KURZ")), 60);
    return fBearbeiter;
}

int TdmDemo::_GetEigeneAdr()
{
    const int id = ExecSelectInteger(qu, QStringLiteral("SELECT FIRST 1 ID FROM QJ_ADR WHERE ART='0' ORDER BY ID"));
    // A new address already gets its bank data in _GetAdr; an existing one is renamed to the
    // current set below and needs _SetBankDemo for that.
    if (id == 0)
        return _GetAdr(QStringLiteral("0"), fDemoName);
    const TdemoAdr_Record muster = NextDemoAdresse();
    // :KURZ stands twice in the statement and is bound once by name, so short name and first
    // address line stay equal.
    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET KURZ=:KURZ, AN1=:KURZ, STR=:STR, PLZ=:PLZ, ORT=:ORT, "
                              "GLAEUBIGERID=:GLAEUBIGERID WHERE ID=:ID"));
    SetParamString(qu, QStringLiteral("KURZ"), fDemoName, 60);
    SetParamString(qu, QStringLiteral("STR"), muster.Strasse, 60);
    SetParamString(qu, QStringLiteral("PLZ"), muster.PLZ, 10);
    SetParamString(qu, QStringLiteral("ORT"), muster.Ort, 60);
    SetParamString(qu, QStringLiteral("GLAEUBIGERID"), QStringLiteral("DE98ZZZ09999999999"), 35);
    qu.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(qu);
    qu.close();
    _SetBankDemo(id, QStringLiteral("L"));
    return id;
}

// Finds or creates both guardians and their household and returns the household id. Eb1Id and
// Eb2Id are filled in either case, also when the household already existed.
int TdmDemo::_NeueEltern(const QString &Kurz, int &Eb1Id, int &Eb2Id, int OrtAdrId)
{
    Eb1Id = _GetAdr(QStringLiteral("1"), Kurz);
    Eb2Id = _GetAdr(QStringLiteral("2"), Kurz);
    _SetAdrInt(Eb1Id, QStringLiteral("FAMST"), fFamStand);
    // _GetAdr gives each new guardian a sample address of its own. With OrtAdrId both take over
    // its postcode and town but keep their streets; without it the second guardian moves to the
    // full address of the first.
    if (OrtAdrId != 0) {
        _CopyAdrOrt(OrtAdrId, Eb1Id);
        _CopyAdrOrt(OrtAdrId, Eb2Id);
    } else {
        _CopyAdrAnschrift(Eb1Id, Eb2Id);
    }
    // A household is recognised by its pair of guardians, not by its name, so a repeated call does
    // not add a second one.
    SetSQL(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_ELTERN WHERE EB1ID=:EB1ID AND EB2ID=:EB2ID"));
    qu.param(QStringLiteral("EB1ID")).setInt(Eb1Id);
    qu.param(QStringLiteral("EB2ID")).setInt(Eb2Id);
    if (const int vorhanden = DemoAdrErsteZahl(qu))
        return vorhanden;
    return Einfuegen(QStringLiteral("QJ_ELTERN"),
                     {QStringLiteral("KURZ"), QStringLiteral("EB1ID"), QStringLiteral("EB2ID"),
                      QStringLiteral("BEARBEITER"), QStringLiteral("POSTANBEID"), QStringLiteral("BVMELDUNG")},
                     [&](FbQuery &q, int) {
                         SetParamString(q, QStringLiteral("KURZ"), Kurz, 60);
                         SetParamInteger(q, QStringLiteral("EB1ID"), Eb1Id);
                         SetParamInteger(q, QStringLiteral("EB2ID"), Eb2Id);
                         SetParamInteger(q, QStringLiteral("BEARBEITER"), fBearbeiter);
                         SetParamJN(q, QStringLiteral("POSTANBEID"), false);
                         SetParamJN(q, QStringLiteral("BVMELDUNG"), false);
                     });
}

// Overwrites the whole bank data of the address. The account holder is copied from the KURZ column
// of the same row, and the mandate reference is built from the id.
void TdmDemo::SetBank(int AdrId, const QString &Zahlart, const QString &Blz, const QString &Konto, const QString &Bic,
                      const QString &Iban)
{
    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET BLZ=:BLZ, KONTO=:KONTO, BIC=:BIC, IBAN=:IBAN, "
                              "MANDATDATUM=:MANDATDATUM, MANDATSREFERENZ=:MANDATSREFERENZ, KONTOINHABER=KURZ, "
                              "ZAHLART=:ZAHLART WHERE ID=:ID"));
    SetParamString(qu, QStringLiteral("BLZ"), Blz);
    SetParamString(qu, QStringLiteral("KONTO"), Konto);
    SetParamString(qu, QStringLiteral("BIC"), Bic);
    SetParamString(qu, QStringLiteral("IBAN"), Iban);
    SetParamDate(qu, QStringLiteral("MANDATDATUM"), AktVorjahrAnfang());
    SetParamString(qu, QStringLiteral("MANDATSREFERENZ"), DemoMandatPraefix + PadLeftZero(QString::number(AdrId), 8));
    SetParamString(qu, QStringLiteral("ZAHLART"), Zahlart);
    qu.param(QStringLiteral("ID")).setInt(AdrId);
    ExecQuery(qu);
    qu.close();
}

// Follows the same rule for the account number as _GetAdr, so a repeated call for an address gives
// the same account number.
void TdmDemo::_SetBankDemo(int AdrId, const QString &Zahlart)
{
    const QString blz = NextDemoBLZ();
    const QString konto = PadLeftZero(QString::number(AdrId), 8);
    QString bic;
    BLZToBIC(blz, bic);
    SetBank(AdrId, Zahlart, blz, konto, bic, IBANFromBLZKonto(blz, konto));
}

void TdmDemo::_SetBankAusland(int AdrId, const QString &Zahlart, const QString &Bic, const QString &Land)
{
    // A foreign account has neither BLZ nor KONTO; both are emptied, and BIC and IBAN alone
    // describe it.
    SetBank(AdrId, Zahlart, QString(), QString(), Bic, DemoIBAN(Land, AdrId));
}

void TdmDemo::_SetKitaBankDemo(int KitaId, const QString &Zahlart)
{
    // Bank data belong to an address, so the KitaId is first resolved to the address in its
    // ADR_ID.
    _SetBankDemo(_GetKitaInt(KitaId, QStringLiteral("ADR_ID")), Zahlart);
}

// Leaves the street of the target alone, unlike _CopyAdrAnschrift.
void TdmDemo::_CopyAdrOrt(int VonAdrId, int NachAdrId) { DemoAdrKopieren(qu, VonAdrId, NachAdrId, {"PLZ", "ORT"}); }

void TdmDemo::_CopyAdrAnschrift(int VonAdrId, int NachAdrId)
{
    DemoAdrKopieren(qu, VonAdrId, NachAdrId, {"STR", "PLZ", "ORT"});
}

QString TdmDemo::_GetDemoVerzeichnis()
{
    const QString ordner = Datenbank().DokumentenOrdner();
    ForceDirMsg(ordner, false);
    return ordner;
}
