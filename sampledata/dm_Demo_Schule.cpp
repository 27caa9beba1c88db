// Waiting-list children, a primary school, municipalities, the facility head, inventory and
// bulk corrections of the sample addresses. Every value bound, in the caller's transaction.

#include "dm_Demo.h"

#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <QDate>

#include <utility>

// --- Registered children ----------------------------------------------------------------------

int TdmDemo::NeuesWartelistenKind(const QString &Nam, TDateTime Geb)
{
    // Both variables are handed to _NeueEltern to be filled; only the first is passed on to the
    // child. The registration fields are not written here, that is left to KindAnmeldungSchreiben.
    int eb1 = 0, eb2 = 0;
    const int elt = _NeueEltern(Nam, eb1, eb2);
    return _InsKind(elt, Nam, Geb, eb1, false);
}

// Overwrites the whole registration of an existing child and sets STATUS to '0' whatever it was
// before, so a different status has to be set after this call. NummerAm is separate from Aufnahme
// because a child may have no admission date and still need a date for its number.
void TdmDemo::KindAnmeldungSchreiben(int KindId, int Beitragsart, int KitaId, TDateTime Anmeldung,
                                     TDateTime Aufnahme, TDateTime NummerAm, bool MitKita)
{
    QString nummer;
    // The number has to be fetched first: the call uses the same query object, and once the UPDATE
    // text is set in it, another statement would replace that text.
    dmOT().GetAnmeldNummer(qu, nummer, NummerAm);
    qu.close();
    // The optional KITA_ID part reuses the parameter :ANMELDKITA, so one bind serves both columns
    // and the binds below are the same with and without it.
    SetSQL(qu, QStringLiteral("UPDATE QJ_KIND SET STATUS='0', ANMELDNUM=:ANMELDNUM, DATGEWAUFNAHME=:DATGEWAUFNAHME, "
                              "ANMELDKITA=:ANMELDKITA, ANMELDBEITRAGSART=:ANMELDBEITRAGSART, "
                              "DATANMELDUNG=:DATANMELDUNG") +
                   (MitKita ? QStringLiteral(", KITA_ID=:ANMELDKITA") : QString()) + QStringLiteral(" WHERE ID=:ID"));
    SetParamString(qu, QStringLiteral("ANMELDNUM"), nummer);
    SetParamDate(qu, QStringLiteral("DATGEWAUFNAHME"), Aufnahme);
    SetParamInteger(qu, QStringLiteral("ANMELDKITA"), KitaId);
    SetParamInteger(qu, QStringLiteral("ANMELDBEITRAGSART"), Beitragsart);
    SetParamDate(qu, QStringLiteral("DATANMELDUNG"), Anmeldung);
    qu.param(QStringLiteral("ID")).setInt(KindId);
    ExecQuery(qu);
    qu.close();
}

int TdmDemo::_NeueAnmeldungAm(int KitaId, TDateTime Geb, TDateTime Aufnahme)
{
    const int kind = NeuesWartelistenKind(_ZufallNachnameFrei(), Geb);
    // Registration is dated three months before admission, so 1 August gives 1 May. An unset
    // admission date stays unset instead of being counted back from an empty date.
    const TDateTime anmeldung = Aufnahme.isSet() ? TDateTime::fromDate(Aufnahme.toDate().addMonths(-3)) : TDateTime();
    // The number is drawn for the admission date, not for the registration date, and the final
    // true also assigns the child to the facility through KITA_ID.
    KindAnmeldungSchreiben(kind, 0, KitaId, anmeldung, Aufnahme, Aufnahme, true);
    return kind;
}

int TdmDemo::_NeueAnmeldung(int KitaId, int GebJahr, const QString &Aufnahme)
{
    // If the text yields an unset date, the registration date stays unset too.
    const TDateTime aufnahme = _StrToDemoDate(Aufnahme);
    return _NeueAnmeldungAm(KitaId, _DD(GebJahr), aufnahme);
}

int TdmDemo::_NeueAnmeldungBeitragsart(const QString &Name, int KitaId, int GebJahr, int Beitragsart)
{
    // The birth date is taken once and kept, because the child and its registration must agree on
    // it. Registration falls on the day after birth; with no admission date given, that same day
    // also serves for the number.
    const TDateTime geb = _DD(GebJahr);
    const int kind = NeuesWartelistenKind(Name, geb);
    KindAnmeldungSchreiben(kind, Beitragsart, KitaId, geb + 1, TDateTime(), geb + 1, true);
    return kind;
}

int TdmDemo::_NeuesKindStatusG(const QString &Name, int GebJahr)
{
    const int kind = NeuesWartelistenKind(Name, _DD(GebJahr));
    // The status is written directly and not through KindAnmeldungSchreiben, which would set it to
    // '0'. The child therefore gets no registration number or dates from this method.
    _SetKindStr(kind, QStringLiteral("STATUS"), QStringLiteral("G"));
    return kind;
}

void TdmDemo::_SetKindAnmeldung(int KindId, int Beitragsart, int KitaId, TDateTime Anmeldung, TDateTime Aufnahme)
{
    // The false leaves KITA_ID as it is: only the facility asked for in the registration changes,
    // not the one the child belongs to.
    KindAnmeldungSchreiben(KindId, Beitragsart, KitaId, Anmeldung, Aufnahme, Aufnahme, false);
}

void TdmDemo::_SetKindName(int KindId, const QString &Nam, const QString &Vor, const QString &Geschl)
{
    SetSQL(qu, QStringLiteral("UPDATE QJ_KIND SET KURZ=:KURZ, NAM=:NAM, VOR=:VOR, GESCHL=:GESCHL WHERE ID=:ID"));
    // KURZ is derived from the name and must be rewritten together with it, or it would keep
    // showing the old one. Only KURZ uses the trimmed parts; NAM and VOR are passed on as given.
    SetParamString(qu, QStringLiteral("KURZ"), _JoinKurz(Nam.trimmed(), Vor.trimmed()));
    SetParamString(qu, QStringLiteral("NAM"), Nam, 60);
    SetParamString(qu, QStringLiteral("VOR"), Vor, 60);
    SetParamString(qu, QStringLiteral("GESCHL"), Geschl);
    qu.param(QStringLiteral("ID")).setInt(KindId);
    ExecQuery(qu);
    qu.close();
}

// --- School, municipality and facility head -------------------------------------------------------

void TdmDemo::_NeueGrundschule(int KitaId, TDemoGrundschule &Schule)
{
    // 1a, 2a, 3a, 4a, 1b, 2b, 3b, 4b: grade i % 4 + 1.
    auto klasse = [](int i) { return QString::number(i % 4 + 1) + (i < 4 ? u'a' : u'b'); };
    // The facility id is part of the school's name, which keeps the schools of different
    // facilities apart.
    Schule.Schule = _GetAdrKita(KitaId, QStringLiteral("D"), QStringLiteral("Grundschule %1").arg(KitaId));
    // The teachers come first because each class is inserted with the id of its teacher. The index
    // ties them together: i = 5 gives teacher and class "2b" of grade 2, so Lehrer and Klasse need
    // room for eight entries each.
    for (int i = 0; i < 8; ++i)
        Schule.Lehrer[i] = _GetAdr(QStringLiteral("F"), QStringLiteral("Klassenlehrer ") + klasse(i));
    for (int i = 0; i < 8; ++i)
        Schule.Klasse[i] = _InsKlasse(Schule.Schule, klasse(i), i % 4 + 1, Schule.Lehrer[i]);
}

int TdmDemo::_NeueGemeinde(const QString &PLZ, const QString &Ort, int LandkreisId)
{
    // Ort serves both as the name of the address and as its town. The district is set in a second
    // step, as it is not among the values passed to _GetAdr.
    const int id = _GetAdr(QStringLiteral("G"), Ort, PLZ, Ort);
    _SetAdrInt(id, QStringLiteral("LANDKREIS_ID"), LandkreisId);
    return id;
}

int TdmDemo::_GetLeiterin(int KitaId)
{
    const QString feld = QStringLiteral("MIT_LEITERIN");
    // A stored id other than 0 is returned at once, so later calls give the same person and create
    // nobody.
    if (const int leiterin = _GetKitaInt(KitaId, feld))
        return leiterin;
    const int leiterin = _NeuerMitarbeiterText(KitaId, _ZufallNachname(), QStringLiteral("Margarete"),
                                               QStringLiteral("W"), QStringLiteral("01.12.1970"),
                                               QStringLiteral("100"), fKraftArtP, true, true);
    // Storing the id is what makes the check above work; without it each call would create another
    // employee.
    _SetKitaInt(KitaId, feld, leiterin);
    return leiterin;
}

// --- Inventory --------------------------------------------------------------------------------

namespace {
// One line of the fixed inventory list. PreisCent holds whole cents, and Spielgeraet decides which
// set of master data ids _InsInventar uses.
struct TSchuleInventar {
    int Anz;
    const char *Kurz, *Bez;
    int PreisCent;
    bool Spielgeraet;
};
// Both rooms hold the same three kinds of furniture, the second at prices 2.00 higher (5900
// against 6100 cents), so their rows can be told apart by price as well as by room.
constexpr TSchuleInventar SchuleInventar[] = {
    {12, "Kinderstuhl", "Gruppenzimmer 1", 5900, false}, {3, "Kindertisch", "Gruppenzimmer 1", 12900, false},
    {1, "Schrank", "Gruppenzimmer 1", 29900, false},     {12, "Kinderstuhl", "Gruppenzimmer 2", 6100, false},
    {3, "Kindertisch", "Gruppenzimmer 2", 13100, false}, {1, "Schrank", "Gruppenzimmer 2", 30100, false},
    {1, "Wippe", "oberer Spielplatz", 56700, true},      {1, "Schaukel", "oberer Spielplatz", 67800, true},
};
}  // namespace

void TdmDemo::_InsInventar(int KitaId)
{
    // All pieces share one arrival date, four years before AktDatum.
    const TDateTime eingang = TDateTime::fromDate(AktDatum().toDate().addMonths(-48));
    for (const TSchuleInventar &stueck : SchuleInventar) {
        // The flag switches type, location, interval, manufacturer and supplier together, so play
        // equipment never receives a furniture id. A third kind of item would need more than this
        // bool.
        const bool spiel = stueck.Spielgeraet;
        _NeuesInventar(KitaId, stueck.Anz, eingang, QStringLiteral("Stk"), QString::fromUtf8(stueck.Kurz),
                       QString::fromUtf8(stueck.Bez), Currency::fromCents(stueck.PreisCent),
                       spiel ? fInvArtS : fInvArtM, spiel ? fInvStandortS : fInvStandortZ,
                       spiel ? fInvIntervallJaehrlich : fInvIntervall2Jaehrlich,
                       spiel ? fHerstellerSpielgeraete : fHerstellerMoebel,
                       spiel ? fLieferantSpielgeraete : fLieferantMoebel);
    }
}

// --- Bulk corrections and hours -----------------------------------------------------------------

void TdmDemo::_SetAdrBVAktenz(const QString &Praefix, int Stellen)
{
    // Padded, never cut: a longer id keeps all its digits, so no two addresses share a number.
    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET BVAKTENZ = CAST(:PRAEFIX AS VARCHAR(30)) || "
                              "LPAD(ID, MAXVALUE(CAST(:STELLEN AS INTEGER), CHAR_LENGTH(ID)), '0')"));
    // There is no WHERE, so every address is overwritten. Prefix "X" with 5 digits turns id 42
    // into "X00042" and id 1234567 into "X1234567". The casts in the statement give the bare
    // parameters a type, which Firebird cannot derive from such expressions.
    qu.param(QStringLiteral("PRAEFIX")).setText(Praefix);
    qu.param(QStringLiteral("STELLEN")).setInt(Stellen);
    ExecQuery(qu);
    qu.close();
}

void TdmDemo::_ClearBICDeutschland()
{
    // Addresses without an IBAN are not matched and keep their BIC, as do those whose IBAN does
    // not begin with exactly 'DE'.
    ExecSQL(qu, QStringLiteral("UPDATE QJ_ADR SET BIC = NULL WHERE IBAN STARTING WITH 'DE'"));
    qu.close();
}

void TdmDemo::_SetMitHisStunden(int MitHisId, Currency U, Currency K, Currency H, Currency KI, Currency HI)
{
    SetSQL(qu, QStringLiteral("UPDATE QJ_MITHIS SET STUNDEN_U=:U, STUNDEN_K=:K, STUNDEN_H=:H, STUNDEN_KI=:KI, "
                              "STUNDEN_HI=:HI WHERE ID=:ID"));
    // The names are those of the parameters, not of the columns: "KI" binds :KI, which fills
    // STUNDEN_KI. All five columns are written on each call, so earlier hours do not survive a
    // partial set of values.
    const std::pair<const char *, Currency> stunden[] = {{"U", U}, {"K", K}, {"H", H}, {"KI", KI}, {"HI", HI}};
    for (const auto &[name, wert] : stunden)
        SetParamCurrencyOrNull(qu, QString::fromLatin1(name), wert);
    qu.param(QStringLiteral("ID")).setInt(MitHisId);
    ExecQuery(qu);
    qu.close();
}

void TdmDemo::_SetMitHisFoerderStunden(int MitHisId, Currency FbIntern, Currency FbExtern, Currency FkIntern)
{
    // These three columns do not overlap with those of _SetMitHisStunden, so both methods can be
    // called for one row in either order.
    SetSQL(qu, QStringLiteral("UPDATE QJ_MITHIS SET STUNDEN_FB_INTERN=:FBI, STUNDEN_FB_EXTERN=:FBE, "
                              "STUNDEN_FK_INTERN=:FKI WHERE ID=:ID"));
    SetParamCurrencyOrNull(qu, QStringLiteral("FBI"), FbIntern);
    SetParamCurrencyOrNull(qu, QStringLiteral("FBE"), FbExtern);
    SetParamCurrencyOrNull(qu, QStringLiteral("FKI"), FkIntern);
    qu.param(QStringLiteral("ID")).setInt(MitHisId);
    ExecQuery(qu);
    qu.close();
}

// --- An address with every field ----------------------------------------------------------------

int TdmDemo::_NeueSonstigeAdresseMitAllenFeldern()
{
    const QString name = QStringLiteral("SonstigeAdresseMitAllenFeldern");
    const int id = _GetAdr(QStringLiteral("S"), name);
    // Takes child, parents and facility from one row, the child with the lowest id, so that the
    // three references fit together. Without any child all three are 0 and the address is still
    // created.
    ExecSQL(qu2, QStringLiteral("SELECT FIRST 1 K.ID, K.ELT_ID, K.KITA_ID FROM QJ_KIND K ORDER BY ID"));
    const int kind = qu2.eof() ? 0 : qu2.field(0).asInt();
    const int elt = qu2.eof() ? 0 : qu2.field(1).asInt();
    const int kita = qu2.eof() ? 0 : qu2.field(2).asInt();
    qu2.close();
    const int qualifikation = _GetUnivers(29, name, QStringLiteral("Qualifikation ") + name);
    // Must run before the search for empty texts below; otherwise the bank columns it fills would
    // still be empty then and would receive their column names.
    _SetBankDemo(id, QStringLiteral("L"));

    SetSQL(qu, QStringLiteral("UPDATE QJ_ADR SET ELT_ID=:ELT_ID, KIND_ID=:KIND_ID, KITA_ID=:KITA_ID, "
                              "ADR_GEAENDERT=:JETZT, BERUF_SEIT=:HEUTE, GEB=:HEUTE, JUBILAEUM=:HEUTE, BEM=:NAME, "
                              "SIGNATUR=:NAME, BVAKTENZ2=:NAME, GLAEUBIGERID='DE98ZZZ09999999999', WEITERGABE='N', "
                              "ARCHIVIERT_LBID=:ARCHIVIERT_LBID, BEZIRK_ID=:BEZIRK_ID, FAMST=:FAMST, "
                              "HERKUNFT=:HERKUNFT, KONFESSION=:KONFESSION, KRK_ID=:KRK_ID, "
                              "LANDKREIS_ID=:LANDKREIS_ID, MITKENNZEICHEN=:QUALI, MITQUALIFIKATION=:QUALI, "
                              "MITKRAFTART=:MITKRAFTART, ROLLE_ID=:ROLLE_ID, SPRACHE=:SPRACHE, "
                              "STAATSANG=:STAATSANG, TOP10=10 WHERE ID=:ID"));
    // The keys are parameter names. QUALI has no column of its own: its one value fills both
    // MITKENNZEICHEN and MITQUALIFIKATION.
    const std::pair<const char *, int> zahlen[] = {
        {"ELT_ID", elt},           {"KIND_ID", kind},           {"KITA_ID", kita},     {"ARCHIVIERT_LBID", fLogbuchId},
        {"BEZIRK_ID", fStandardbezirk}, {"FAMST", fFamStand},   {"HERKUNFT", fHerkunft}, {"KONFESSION", fKonfession},
        {"KRK_ID", fKrankenkasse1}, {"LANDKREIS_ID", fLandkreis}, {"QUALI", qualifikation},
        {"MITKRAFTART", fKraftArtP}, {"ROLLE_ID", fRolle_SuperUser}, {"SPRACHE", fSprache},
        {"STAATSANG", fStaatsang},
    };
    for (const auto &[feld, wert] : zahlen)
        SetParamInteger(qu, QString::fromLatin1(feld), wert);
    SetParamDate(qu, QStringLiteral("JETZT"), AktDatumZeit());
    SetParamDate(qu, QStringLiteral("HEUTE"), AktDatum());
    // One bind fills BEM, SIGNATUR and BVAKTENZ2. The name has exactly 30 characters, the length
    // given here, so a longer one would no longer fit.
    SetParamString(qu, QStringLiteral("NAME"), name, 30);
    qu.param(QStringLiteral("ID")).setInt(id);
    ExecQuery(qu);
    qu.close();

    // Every text still empty gets its own column name; other columns stay as they are, and the
    // password stays empty, so this address can never be used to log on.
    QList<std::pair<QString, int>> leer;
    // Reads the row again after the UPDATE, so the columns just filled no longer count as empty.
    // The names are only collected here and written after the close.
    ExecSelectByID(qu2, QStringLiteral("QJ_ADR"), id);
    for (int i = 0; !qu2.eof() && i < qu2.fieldCount(); ++i) {
        const FbField feld = qu2.field(i);
        const bool text = feld.type() == FbFieldType::Char || feld.type() == FbFieldType::VarChar;
        const bool memo = feld.type() == FbFieldType::BlobText;
        // Only NULL counts as empty; a text column holding an empty string is left alone.
        if (feld.isNull() && (text || memo) && feld.name() != u"PASSWORT")
            leer.append({feld.name(), memo ? 100 : feld.size()});
    }
    qu2.close();
    for (const auto &[feld, laenge] : leer)
        _SetAdrStr(id, feld, feld, laenge);
    return id;
}
