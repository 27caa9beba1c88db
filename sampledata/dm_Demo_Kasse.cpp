// The sample cash book: finance accounts, categories, cost centres, projects, budgets, entries
// and statistics, written through the cash book's service where it has one, all in the caller's
// transaction.
#include "dm_Demo.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

namespace {

// Builds two sample cash books, _Kassenbuch2008 and _Kassenbuch2011, from small insert helpers.
// Users, accounts, cost centres and categories come first, because budgets, entries and statistics
// refer to their ids. Rows saved through dmKUB get their id from the service, and a following
// UPDATE adds columns such as the creator; projects and statistic lines are inserted through
// Einfuegen. Income is positive and spending negative. _KubBearbeiter has to run first, since
// projects and statistics take their creator from fBearbeiter. The statements run on qu, and qu2
// is needed only to number receipts.
const QString KasseModul = QStringLiteral("dm_Demo");

// Lets the sample tables use plain literals such as -9.99 and turns them into Currency at one
// place.
Currency KasseBetrag(double Wert) { return Currency::fromDouble(Wert); }

// Sets the creator of a cash-book row: the service writes the program's user.
void KasseErfasstVon(FbQuery &q, const QString &Tabelle, int Id, int ErfasstVon)
{
    // Needs the id of a saved row, so it has to run after the service's save; before that it would
    // find no row.
    SetSQL(q, QStringLiteral("UPDATE ") + Tabelle + QStringLiteral(" SET ERFASSTVON = :ERFASSTVON WHERE ID = :ID"));
    SetParamIntegerOrNull(q, QStringLiteral("ERFASSTVON"), ErfasstVon);
    q.param(QStringLiteral("ID")).setInt(Id);
    ExecQuery(q);
}

int KasseStamm(FbQuery &q, const QString &Tabelle, const QString &Kurz, const QString &Bez, int ErfasstVon)
{
    TKubStamm stamm;
    stamm.Kurz = Kurz;
    stamm.Bez = Bez;
    // The save fills stamm.ID, which the update below and the caller depend on.
    dmKUB().StammSpeichern(q.transaction(), Tabelle, stamm);
    KasseErfasstVon(q, Tabelle, stamm.ID, ErfasstVon);
    return stamm.ID;
}

// Each trade becomes a subproject with two invoices in _InsKubProjektGewerke. The names are ASCII,
// as they are read as Latin-1.
const char *const KasseGewerke[] = {"Malerarbeiten", "Maurerarbeiten", "Tischlerarbeiten", "Schneiderarbeiten"};

}  // namespace

// Creates an account of kind B (bank) or K (cash book) in up to three steps: the service's save,
// the creator, and the bank details for kind B. Later steps use the id drawn by the first.
int TdmDemo::_InsKub(int BearbeiterId, const QString &Art, const QString &Kurz, int ErfasstVon)
{
    TKubKonto konto;
    konto.Kurz = Kurz;
    konto.Art = Art;
    konto.Bearbeiter = BearbeiterId;
    // A bank account of the sample imports its statements, as the bank accounts kept with the program do.
    konto.ImportEnabled = Art == QLatin1String("B");
    dmKUB().KontoSpeichern(qu.transaction(), konto);
    KasseErfasstVon(qu, QStringLiteral("QJ_KUB"), konto.ID, ErfasstVon);
    // Cash books skip this block, so they also use up no number from _NextBLZ.
    if (Art == QLatin1String("B")) {
        // The account number carries the id, which the save draws.
        SetSQL(qu, QStringLiteral("UPDATE QJ_KUB SET BLZ = :BLZ, BKONTO = :BKONTO, KONTOINHABER = :KONTOINHABER "
                                  "WHERE ID = :ID"));
        SetParamString(qu, QStringLiteral("BLZ"), _NextBLZ());
        // Pads on the right to ten characters: id 37 gives "452037" and four blanks. A longer
        // number is not cut, since leftJustified does not truncate by default.
        SetParamString(qu, QStringLiteral("BKONTO"), (QStringLiteral("4520") + QString::number(konto.ID)).leftJustified(10, u' '));
        SetParamString(qu, QStringLiteral("KONTOINHABER"), QStringLiteral("Kontoinhaber ") + Kurz);
        qu.param(QStringLiteral("ID")).setInt(konto.ID);
        ExecQuery(qu);
    }
    return konto.ID;
}

int TdmDemo::_InsKubKat(const QString &Kurz, const QString &Bez, int ErfasstVon)
{
    // Categories and cost centres take the same path through KasseStamm; only the table differs.
    return KasseStamm(qu, QStringLiteral("QJ_KUBKAT"), Kurz, Bez, ErfasstVon);
}

int TdmDemo::_InsKubKst(const QString &Kurz, const QString &Bez, int ErfasstVon)
{
    return KasseStamm(qu, QStringLiteral("QJ_KUBKST"), Kurz, Bez, ErfasstVon);
}

int TdmDemo::_InsKubProjekt(int OberId, const QString &Kurz, const QString &Bez, int ErfasstVon)
{
    // Inserts the row directly, so the creator is bound at once and needs no later UPDATE. The
    // lambda ignores the id because no column here is derived from it.
    return Einfuegen(QStringLiteral("QJ_KUBPROJEKT"),
                     {QStringLiteral("OBER_ID"), QStringLiteral("KURZ"), QStringLiteral("BEZ"),
                      QStringLiteral("ERFASSTAM"), QStringLiteral("ERFASSTVON")},
                     [&](FbQuery &q, int) {
                         // Callers pass 0 for a project without a parent; a subproject gets the id
                         // of a project created before.
                         SetParamIntegerOrNull(q, QStringLiteral("OBER_ID"), OberId);
                         SetParamString(q, QStringLiteral("KURZ"), Kurz);
                         SetParamString(q, QStringLiteral("BEZ"), Bez);
                         SetParamDate(q, QStringLiteral("ERFASSTAM"), AktDatumZeit());
                         q.param(QStringLiteral("ERFASSTVON")).setInt(ErfasstVon);
                     });
}

int TdmDemo::_InsKubEA(int KubId, int KatId, int ProjektId, int Bearbeiter, const QString &Kurz, Currency Betrag,
                       TDateTime Datum, int ZahlerId, int KstId)
{
    // Advances the progress for every entry, so a monthly series moves it once per month written.
    UserInteraction::current().stepProgress();
    TKubEintrag eintrag;
    eintrag.KubID = KubId;
    eintrag.KatID = KatId;
    eintrag.KstID = KstId;
    eintrag.ProjektID = ProjektId;
    eintrag.Kurz = Kurz;
    eintrag.Betrag = Betrag;
    eintrag.Datum = Datum;
    // The receipt number format comes from the settings cache, which also knows parameters set
    // earlier in this uncommitted transaction.
    dmKUB().EintragSpeichern(qu.transaction(), eintrag, 2, dmFast().ParInt(QStringLiteral("KUB_BELEGNUMMERN_FORMAT")));
    // Payer and creator are not part of the record handed to the service, so they are added once
    // the save has supplied the id.
    SetSQL(qu, QStringLiteral("UPDATE QJ_KUBEA SET ZAHLER_ID = :ZAHLER_ID, ERFASSTVON = :ERFASSTVON WHERE ID = :ID"));
    SetParamIntegerOrNull(qu, QStringLiteral("ZAHLER_ID"), ZahlerId);
    // The Bearbeiter argument ends up as the creator of the entry.
    SetParamIntegerOrNull(qu, QStringLiteral("ERFASSTVON"), Bearbeiter);
    qu.param(QStringLiteral("ID")).setInt(eintrag.ID);
    ExecQuery(qu);
    return eintrag.ID;
}

int TdmDemo::_InsKubEAStr(int KubId, int KatId, int ProjektId, int Bearbeiter, const QString &Kurz, Currency Betrag,
                          const QString &Datum, int ZahlerId, int KstId)
{
    // The only difference from _InsKubEA is the date, given as a literal and converted by
    // _StrToDemoDate.
    return _InsKubEA(KubId, KatId, ProjektId, Bearbeiter, Kurz, Betrag, _StrToDemoDate(Datum), ZahlerId, KstId);
}

void TdmDemo::_InsKubEAMonatlich(int KubId, int KatId, int Bearbeiter, const QString &Kurz, Currency Betrag,
                                 const QString &Von, const QString &Bis, int ZahlerId, int KstId)
{
    // A series never runs past the working date, whatever month shift moved its end.
    const TDateTime heute = AktDatum();
    // The end is exclusive, hence one day more than today: if today is the first of a month, that
    // month still passes the loop condition.
    const TDateTime bis = qMin(_StrToDemoDate(Bis), heute + 1);
    // Starts at the first of Von's month, even if Von lies later in it, and goes on month by
    // month. A month counts if its first day is before bis, so an end on 01.03. gives no entry for
    // March.
    for (TDateTime m = MonatAnfang(_StrToDemoDate(Von)); m < bis; m = MonatAnfangPlusMonate(1, m)) {
        // The day comes from the month's start and is not compared with Bis; only today limits it.
        const TDateTime tag = _ZufallArbeitstag(m);
        // Stopping is enough, because a later month would lie even further past today.
        if (tag > heute)
            break;
        _InsKubEA(KubId, KatId, 0, Bearbeiter, Kurz, Betrag, tag, ZahlerId, KstId);
    }
}

// Creates a project with one subproject per trade and books two invoices on each. That makes five
// projects and eight entries with a total of -12000.
int TdmDemo::_InsKubProjektGewerke(int KubId, int KatId, const QString &Kurz, int KstId)
{
    // The parent comes first, since the subprojects store its id. fBearbeiter must already be set,
    // as it is the creator here and of every invoice.
    const int projekt = _InsKubProjekt(0, Kurz, Kurz, fBearbeiter);
    for (const char *name : KasseGewerke) {
        const QString gewerk = QString::fromLatin1(name);
        const int teil = _InsKubProjekt(projekt, gewerk, QStringLiteral("für ") + Kurz, fBearbeiter);
        // The invoices hang on the subproject, not on the parent, and share the category and cost
        // centre passed in.
        _InsKubEAStr(KubId, KatId, teil, fBearbeiter, QStringLiteral("Rechnung 1 ") + gewerk, KasseBetrag(-1000),
                     QStringLiteral("01.08.2011"), 0, KstId);
        _InsKubEAStr(KubId, KatId, teil, fBearbeiter, QStringLiteral("Rechnung 2 ") + gewerk, KasseBetrag(-2000),
                     QStringLiteral("01.09.2011"), 0, KstId);
    }
    return projekt;
}

int TdmDemo::_InsKubBudget(int KatId, const QString &Jahr, Currency Budget)
{
    // Jahr is a full date such as 01.01.2007, not a bare year.
    const TDateTime datum = _StrToDemoDate(Jahr);
    TKubBudget budget;
    budget.KatID = KatId;
    budget.Budget = Budget;
    // Von and Bis are derived from the converted date, so the budget covers the whole calendar
    // year in which that date falls.
    budget.Von = JahrAnfang(datum);
    budget.Bis = JahrEnde(datum);
    dmKUB().BudgetSpeichern(qu.transaction(), budget);
    return budget.ID;
}

// Adds one line to a statistic. Quelle tells whether QuelleId points to a category (21) or a cost
// centre (22). A branch passes its own Kurz and QuelleId 0; a line below it passes an empty Kurz
// and is named after its source.
int TdmDemo::_InsKubStatX(int KubStatId, int VaterId, const QString &Kurz, int QuelleId, int Quelle, int LfdNr,
                          int Ebene)
{
    QString tabelle, praefix;
    if (Quelle == 21) {
        tabelle = QStringLiteral("QJ_KUBKAT");
        praefix = QStringLiteral("Summe der Buchungen für Kategorie ");
    } else if (Quelle == 22) {
        tabelle = QStringLiteral("QJ_KUBKST");
        praefix = QStringLiteral("Summe der Buchungen für Kostenstelle ");
    } else {
        // Without a known source there is no table to read from, so the method stops here and no
        // incomplete SELECT is built.
        RaiseInternalError(KasseModul, QStringLiteral("Wert ") + QString::number(Quelle) + QStringLiteral(" ist für ") +
                                           QStringLiteral("QJ_KUBSTATX") + u'_' + QStringLiteral("QUELLE") +
                                           QStringLiteral(" nicht definiert."));
    }
    // The table name is one of the two literals set above; the id is bound.
    SetSQL(qu, QStringLiteral("SELECT KURZ FROM ") + tabelle + QStringLiteral(" WHERE ID = :ID"));
    qu.param(QStringLiteral("ID")).setInt(QuelleId);
    ExecQuery(qu);
    // A missing source row leaves the name empty instead of failing.
    const QString quelleKurz = qu.eof() ? QString() : qu.field(0).asText();
    qu.close();
    // For category EG and an empty Kurz, the line is called "EG" and described as "Summe der
    // Buchungen für Kategorie EG".
    const QString kurz = Kurz.isEmpty() ? quelleKurz : Kurz;
    return Einfuegen(QStringLiteral("QJ_KUBSTATX"),
                     {QStringLiteral("KUBSTAT_ID"), QStringLiteral("KURZ"), QStringLiteral("BEZ"), QStringLiteral("QUELLE"),
                      QStringLiteral("QUELLE_ID"), QStringLiteral("VATER_ID"), QStringLiteral("EBENE"),
                      QStringLiteral("LFDNR")},
                     [&](FbQuery &q, int) {
                         q.param(QStringLiteral("KUBSTAT_ID")).setInt(KubStatId);
                         SetParamString(q, QStringLiteral("KURZ"), kurz);
                         SetParamString(q, QStringLiteral("BEZ"), praefix + quelleKurz);
                         q.param(QStringLiteral("QUELLE")).setInt(Quelle);
                         SetParamIntegerOrNull(q, QStringLiteral("QUELLE_ID"), QuelleId);
                         // 0 is passed for a top line; otherwise this is the id of a line inserted
                         // earlier, so parents must be created before their children.
                         SetParamIntegerOrNull(q, QStringLiteral("VATER_ID"), VaterId);
                         // Depth in the tree, given by the caller and not worked out from VaterId:
                         // 0 for a branch and 1 for the lines below it.
                         q.param(QStringLiteral("EBENE")).setInt(Ebene);
                         q.param(QStringLiteral("LFDNR")).setInt(LfdNr);
                     });
}

namespace {

// The statistic's row; its lines are added by the caller.
int KasseStatistik(FbQuery &q, const QString &Kurz, int Quelle, int ErstelltVon)
{
    // Drawn before the insert, because every line of the statistic has to carry it in KUBSTAT_ID.
    const int id = Datenbank().GenID(QStringLiteral("QJ_KUBSTAT"));
    SetSQL(q, QStringLiteral("INSERT INTO QJ_KUBSTAT (ID, KURZ, BEZ, WOFUER, ERSTELLTVON, ERSTELLTAM) "
                             "VALUES (:ID, :KURZ, :BEZ, :WOFUER, :ERSTELLTVON, :ERSTELLTAM)"));
    q.param(QStringLiteral("ID")).setInt(id);
    q.param(QStringLiteral("KURZ")).setText(Kurz);
    q.param(QStringLiteral("BEZ")).setText(QStringLiteral("Bitte diese Statistik anpassen"));
    // Holds the same 21 or 22 as QUELLE in the lines, so the statistic and its lines must be given
    // the same value.
    q.param(QStringLiteral("WOFUER")).setInt(Quelle);
    SetParamIntegerOrNull(q, QStringLiteral("ERSTELLTVON"), ErstelltVon);
    SetParamDate(q, QStringLiteral("ERSTELLTAM"), AktDatum());
    ExecQuery(q);
    return id;
}

}  // namespace

// Builds two branches with three lines each. The first takes A, F and E, the second D, C and B, so
// the arguments are not used in alphabetical order.
void TdmDemo::_InsKubStat2x3(int Quelle, int A, int B, int C, int D, int E, int F)
{
    const int stat = KasseStatistik(qu, QStringLiteral("Statistik 2 x 3"), Quelle, fBearbeiter);
    // LfdNr runs through the whole statistic, with each branch directly before its lines: 1 for
    // this branch, 2 to 4 below it, 5 for the second and 6 to 8 below that.
    const int zweig1 = _InsKubStatX(stat, 0, QStringLiteral("Zweig 1"), 0, Quelle, 1, 0);
    _InsKubStatX(stat, zweig1, QString(), A, Quelle, 2, 1);
    _InsKubStatX(stat, zweig1, QString(), F, Quelle, 3, 1);
    _InsKubStatX(stat, zweig1, QString(), E, Quelle, 4, 1);
    const int zweig2 = _InsKubStatX(stat, 0, QStringLiteral("Zweig 2"), 0, Quelle, 5, 0);
    _InsKubStatX(stat, zweig2, QString(), D, Quelle, 6, 1);
    _InsKubStatX(stat, zweig2, QString(), C, Quelle, 7, 1);
    _InsKubStatX(stat, zweig2, QString(), B, Quelle, 8, 1);
}

void TdmDemo::_InsKubStat1x2(int Quelle, int A, int B)
{
    const int stat = KasseStatistik(qu, QStringLiteral("Statistik 1 x 2"), Quelle, fBearbeiter);
    // A single branch holds both lines, numbered 1 to 3 in the same way.
    const int gesamt = _InsKubStatX(stat, 0, QStringLiteral("Gesamt"), 0, Quelle, 1, 0);
    _InsKubStatX(stat, gesamt, QString(), A, Quelle, 2, 1);
    _InsKubStatX(stat, gesamt, QString(), B, Quelle, 3, 1);
}

// Numbers the receipts of one account from 1 in order of date. It covers the entries present at
// the time of the call; later ones keep the receipt they were saved with.
void TdmDemo::_SetKubBelege(int KubId, const QString &Praefix)
{
    // Reads on qu2 because qu runs the updates while this result is still open. The id as second
    // sort key gives entries of the same day a fixed order.
    SetSQL(qu2, QStringLiteral("SELECT DATUM, ID FROM QJ_KUBEA WHERE KUB_ID = :KUB_ID ORDER BY DATUM, ID"));
    qu2.param(QStringLiteral("KUB_ID")).setInt(KubId);
    ExecQuery(qu2);
    // Set once before the loop; each pass changes only the two parameters and executes it again.
    SetSQL(qu, QStringLiteral("UPDATE QJ_KUBEA SET BELEG = :BELEG WHERE ID = :ID"));
    int nr = 0;
    for (; !qu2.eof(); qu2.next()) {
        ++nr;
        // Pads to three digits, so the first receipt is KB1_001. The width is a minimum: number
        // 1000 becomes KB1_1000.
        qu.param(QStringLiteral("BELEG")).setText(Praefix + QStringLiteral("%1").arg(nr, 3, 10, QLatin1Char('0')));
        qu.param(QStringLiteral("ID")).setInt(qu2.field(1).asInt());
        ExecQuery(qu);
    }
    qu2.close();
}

// Creates two roles and three users for the cash book and returns the user ids through the
// references.
void TdmDemo::_KubBearbeiter(int &Chef, int &Bearbeiter1, int &Bearbeiter2)
{
    const int chefRolle = _InsRolle(QStringLiteral("Chefkassierer"));
    for (const int recht : {1400, 1401, 1402, 1403, 1404})
        _InsRolleX(chefRolle, recht);
    const int rolle = _InsRolle(QStringLiteral("Bearbeiter Kassenbuch"));
    // The clerks' role gets two of the five rights the chief cashier has.
    for (const int recht : {1400, 1403})
        _InsRolleX(rolle, recht);
    Chef = _GetBenutzer(QStringLiteral("Chefkassierer"), chefRolle);
    // Steps in only if no user has been chosen yet; an existing fBearbeiter stays.
    if (fBearbeiter == 0)
        fBearbeiter = Chef;
    // Both clerks share one role, so a change to its rights affects both.
    Bearbeiter1 = _GetBenutzer(QStringLiteral("Bearbeiter Kassenbuch 1"), rolle);
    Bearbeiter2 = _GetBenutzer(QStringLiteral("Bearbeiter Kassenbuch 2"), rolle);
}

int TdmDemo::_Kassenbuch2008()
{
    int chef = 0, b1 = 0, b2 = 0;
    // Comes first because the accounts need their owners and every row its creator.
    _KubBearbeiter(chef, b1, b2);
    // The fixed date applies only without a month shift; with a shift the working date is left
    // alone.
    if (fMonatsVersatz == 0)
        _SetDemoDatum(QStringLiteral("01.01.2008"), false);

    const QString k = QStringLiteral("K"), b = QStringLiteral("B");
    // Each clerk keeps one cash book and the chief cashier both bank accounts; all four are
    // recorded as created by the chief cashier.
    const int kb1 = _InsKub(b1, k, QStringLiteral("Kassenbuch 1"), chef);
    const int kb2 = _InsKub(b2, k, QStringLiteral("Kassenbuch 2"), chef);
    const int bk1 = _InsKub(chef, b, QStringLiteral("Bankkonto 1"), chef);
    const int bk2 = _InsKub(chef, b, QStringLiteral("Bankkonto 2"), chef);

    const int h1 = _InsKubKst(QStringLiteral("H1"), QStringLiteral("Haus 1"), chef);
    const int h2 = _InsKubKst(QStringLiteral("H2"), QStringLiteral("Haus 2"), chef);
    const int eg = _InsKubKat(QStringLiteral("EG"), QStringLiteral("Verpflegung"), chef);
    const int sp = _InsKubKat(QStringLiteral("SP"), QStringLiteral("Spielzeug"), chef);
    const int sg = _InsKubKat(QStringLiteral("SG"), QStringLiteral("Spielgeräte"), chef);
    const int hh = _InsKubKat(QStringLiteral("HH"), QStringLiteral("Haus & Hof"), chef);
    const int vw = _InsKubKat(QStringLiteral("VW"), QStringLiteral("Verwaltung(Büromaterial, Telefon, Internet)"), chef);
    const int anfang = _InsKubKat(QStringLiteral("Anfang"), QStringLiteral("Anfangsstände der Kassenbücher und Konten"), chef);

    // The order must match both budget arrays, as the loops pair them by index: eg gets 1200 for
    // 2007 and 1320 for 2008. The category anfang has no budget.
    const int kategorien[] = {eg, sp, sg, hh, vw};
    const double budget2007[] = {1200, 2400, 5000, 8000, 4000};
    const double budget2008[] = {1320, 2500, 5500, 8800, 4000};
    for (int i = 0; i < 5; ++i)
        _InsKubBudget(kategorien[i], QStringLiteral("01.01.2007"), KasseBetrag(budget2007[i]));
    for (int i = 0; i < 5; ++i)
        _InsKubBudget(kategorien[i], QStringLiteral("01.01.2008"), KasseBetrag(budget2008[i]));

    const QString jan07 = QStringLiteral("01.01.2007"), anfangText = QStringLiteral("Anfangsbestand");
    // Opening balances are ordinary entries in their own category, one per account and 12000 in
    // total.
    _InsKubEAStr(kb1, anfang, 0, b1, anfangText, KasseBetrag(1000), jan07, 0, h1);
    _InsKubEAStr(kb2, anfang, 0, b2, anfangText, KasseBetrag(1000), jan07, 0, h2);
    _InsKubEAStr(bk1, anfang, 0, chef, anfangText, KasseBetrag(5000), jan07, 0, h1);
    _InsKubEAStr(bk2, anfang, 0, chef, anfangText, KasseBetrag(5000), jan07, 0, h2);

    // The end is the working date as a literal, so that it lies on the working date.
    const QString von = QStringLiteral("01.08.2007"), bis = _DemoDateToStr(AktDatum());
    // With a working date of 01.01.2008 each series gets five entries, August to December, because
    // January begins on the exclusive end.
    _InsKubEAMonatlich(kb1, eg, b1, QStringLiteral("Frischemarkt"), KasseBetrag(-23), von, bis, 0, h1);
    _InsKubEAMonatlich(kb1, eg, b1, QStringLiteral("Bäckerei Korn"), KasseBetrag(-9.99), von, bis, 0, h1);
    _InsKubEAMonatlich(kb1, eg, b1, QStringLiteral("Obsthof Apfelbaum"), KasseBetrag(-9.99), von, bis, 0, h1);
    _InsKubEAMonatlich(kb2, eg, b2, QStringLiteral("Getränkemarkt Quelle"), KasseBetrag(-25), von, bis, 0, h2);
    _InsKubEAMonatlich(bk1, vw, chef, QStringLiteral("Telefon"), KasseBetrag(-39.9), von, bis, 0, h1);
    // The one positive series; the other five are spending.
    _InsKubEAMonatlich(bk2, vw, chef, QStringLiteral("Gemeindezuschuss"), KasseBetrag(2000), von, bis, 0, h2);

    _InsKubEAStr(kb1, sp, 0, b1, QStringLiteral("Nikolaus"), KasseBetrag(-33.33), QStringLiteral("01.12.2007"), 0, h1);
    _InsKubEAStr(bk2, sg, 0, chef, QStringLiteral("Klettergerüst"), KasseBetrag(-2345), QStringLiteral("01.03.2008"), 0,
                 h2);
    _InsKubEAStr(bk2, hh, 0, chef, QStringLiteral("Reparatur Dachrinne"), KasseBetrag(-300),
                 QStringLiteral("01.03.2008"), 0, h2);

    // Runs after the entries above, so they are numbered by date across all series. The project
    // invoices booked on kb1 below are not part of this numbering.
    _SetKubBelege(kb1, QStringLiteral("KB1_"));
    _SetKubBelege(kb2, QStringLiteral("KB2_"));
    _InsKubProjektGewerke(kb1, hh, QStringLiteral("Gruppenzimmer 1"), h1);
    _InsKubProjektGewerke(kb1, hh, QStringLiteral("Gruppenzimmer 2"), h2);
    // Categories and cost centres must exist by now, since the lines read their short names. The
    // first branch shows EG, SP and SG, the second HH, VW and Anfang.
    _InsKubStat2x3(21, eg, anfang, vw, hh, sg, sp);
    _InsKubStat1x2(22, h1, h2);
    return 1;
}

bool TdmDemo::_Kassenbuch2011()
{
    int chef = 0, b1 = 0, b2 = 0;
    _KubBearbeiter(chef, b1, b2);
    if (fMonatsVersatz == 0)
        _SetDemoDatum(QStringLiteral("01.01.2011"), false);

    // One cash book, kept by the chief cashier, takes all entries of this set.
    const int kb1 = _InsKub(chef, QStringLiteral("K"), QStringLiteral("Kassenbuch 1"), chef);
    const int h1 = _InsKubKst(QStringLiteral("H1"), QStringLiteral("Haus 1"), chef);
    const int h2 = _InsKubKst(QStringLiteral("H2"), QStringLiteral("Haus 2"), chef);
    // Filled with K1 to K8, so kat[3] is category K4.
    int kat[8];
    for (int i = 0; i < 8; ++i)
        kat[i] = _InsKubKat(QStringLiteral("K%1").arg(i + 1), QStringLiteral("Kat %1").arg(i + 1), chef);
    // The first four categories get a budget of 1200 and the last four one of -1200.
    for (int i = 0; i < 8; ++i)
        _InsKubBudget(kat[i], QStringLiteral("01.01.2011"), KasseBetrag(i < 4 ? 1200 : -1200));

    struct TKasseEintrag2011 {
        const char *Kurz;
        double Betrag;
    };
    // The position matters: entry i is booked on kat[i]. The eight amounts add up to 0.
    const TKasseEintrag2011 eintraege[] = {
        {"Einnahmen Verpflegung 1", 1000}, {"Einnahmen Verpflegung 2", 1600}, {"Ausgaben Lebensmittel 3", -1000},
        {"Ausgaben Lebensmittel 4", -1600}, {"Einnahmen Verpflegung 5", 1000}, {"Einnahmen Verpflegung 6", 1600},
        {"Ausgaben Lebensmittel 7", -1000}, {"Ausgaben Lebensmittel 8", -1600},
    };
    // Even positions go to Haus 1 and odd ones to Haus 2, so each house gets four entries, which
    // also add up to 0.
    for (int i = 0; i < 8; ++i)
        _InsKubEAStr(kb1, kat[i], 0, chef, QString::fromLatin1(eintraege[i].Kurz), KasseBetrag(eintraege[i].Betrag),
                     QStringLiteral("01.08.2011"), 0, i % 2 == 0 ? h1 : h2);

    // Both projects book on category K4 and differ in name and cost centre. Together they add
    // sixteen invoices with a total of -24000.
    _InsKubProjektGewerke(kb1, kat[3], QStringLiteral("Gruppenzimmer 1"), h1);
    _InsKubProjektGewerke(kb1, kat[3], QStringLiteral("Gruppenzimmer 2"), h2);
    return true;
}
