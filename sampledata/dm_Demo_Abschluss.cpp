// The last step of every sample set: what every sample database shows whatever its state.
// Parts whose table already holds rows are left out, so the step may run on a filled
// database. Nothing here commits.

#include "dm_Demo.h"

#include "dm_OT.h"
#include "vz7_const.h"
#include "vz7_date.h"
#include "vz7_fib.h"

#include <vector>

namespace {

// Adds the closing rows of a sample set in one run: reminders, grandparents, letters, an accident,
// contract additions for a child, a staff member, diary entries and an observation. _DemoAbschluss
// picks one child early on and later the staff member with the highest id, and hands these ids to
// the parts that need them; an id of 0 means nothing was found and skips those parts. The outer
// loops read through qu3 while qu serves the calls made inside them, so the two must not be
// swapped. The month helper below spaces the reminders and splits the year into two periods.
TDateTime AbschlussMonatWeiter(TDateTime Datum, int Monate = 1)
{
    return TDateTime::fromDate(Datum.toDate().addMonths(Monate));
}

// Ids of the first column of the statement (SQL of the program's own, no outside values).
std::vector<int> AbschlussIds(FbQuery &Query, const QString &SQL)
{
    std::vector<int> ids;
    for (ExecSQL(Query, SQL); !Query.eof(); Query.next())
        ids.push_back(Query.field(0).asInt());
    Query.close();
    return ids;
}

}  // namespace

// Reads a single ID and takes 0 as "no row", so no row of the table may carry the ID 0. The table
// name goes into the SQL text unbound and must be a constant of the program. Runs on qu, which
// must not be in the middle of a result.
bool TdmDemo::TabelleLeer(const QString &Tabelle)
{
    return ExecSelectInteger(qu, QStringLiteral("SELECT FIRST 1 ID FROM ") + Tabelle) == 0;
}

void TdmDemo::_DemoAbschluss()
{
    const TDateTime heute = AktDatum();
    const QString kinderHeute =
        QStringLiteral("SELECT KIND_ID, ELT_ID, KIND_KURZ, EB1_ID FROM QJ_VIEW_KINDER(%1)").arg(DateToSQL(u'\'', heute));

    _InsWVUser60Monate();

    const TDateTime kitajahr = KitajahrAnfang(heute);
    TDateTime lauf = kitajahr;
    for (ExecSQL(qu3, kinderHeute); !qu3.eof(); qu3.next()) {
        // The reminder falls on the day before the running month date. If the year starts on 1
        // August, the first child gets 31 July, the second 31 August and the third 30 September.
        const TDateTime d = lauf - 1;
        dmOT().SetWiedervorlage(dt, qu, qu3.field(0).asInt(), QStringLiteral("K"), d, fWVDemoKind, QString());
        dmOT().SetWiedervorlage(dt, qu, qu3.field(1).asInt(), QStringLiteral("E"), d, fWVDemoElternhaus, QString());
        lauf = AbschlussMonatWeiter(lauf);
    }
    qu3.close();

    DemoAbschlussGrosseltern();

    const int einladung = _InsBrief(QStringLiteral("E"), fBearbeiter, heute, QStringLiteral("Einladung"));
    // The recipient is the EB1_ID of the child, so a guardian with two children is entered once
    // for each of them, with the child's short name in the text.
    for (ExecSQL(qu3, kinderHeute); !qu3.eof(); qu3.next())
        _InsBriefAdr(einladung, QStringLiteral("für Kind ") + qu3.field(2).asText(), 2, qu3.field(3).asInt());
    qu3.close();
    const int versammlung = _InsBrief(QStringLiteral("A"), fBearbeiter, heute, QStringLiteral("Dienstversammlung"));
    for (ExecSQL(qu3, QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='M' ORDER BY ID")); !qu3.eof(); qu3.next())
        _InsBriefAdr(versammlung, QStringLiteral("für Mitarbeiter ") + qu3.field(1).asText(), 3, qu3.field(0).asInt());
    qu3.close();

    // Areas already filled in stay as they are. The WHERE clause admits just U, K and H, so the
    // ELSE value 2.5 reaches H alone.
    ExecSQL(qu, QStringLiteral("UPDATE QJ_BEITRAG SET FLAECHE = CASE BETREUUNG WHEN 'U' THEN 3.3 WHEN 'K' THEN 2.2 "
                               "ELSE 2.5 END WHERE FLAECHE IS NULL AND BETREUUNG IN ('U', 'K', 'H')"));
    qu.close();

    ExecSQL(qu, QStringLiteral("SELECT FIRST 1 ID, ELT_ID, KITA_ID FROM QJ_KIND WHERE STATUS='X' ORDER BY ID"));
    // The three ids fall back to 0 together when no child has the status X; the parts below test
    // kind and kita before they use them.
    const int kind = qu.eof() ? 0 : qu.field(0).asInt();
    const int eltern = qu.eof() ? 0 : qu.field(1).asInt();
    const int kita = qu.eof() ? 0 : qu.field(2).asInt();
    qu.close();

    if (kind != 0 && kita != 0 && TabelleLeer(QStringLiteral("QJ_UNFALL")))
        _InsUnfall(kind, kita, heute - 3);

    const TDateTime s = AktKitajahrAnfang();
    // Splits the year into s to s3 - 1 and s3 to its end. With a start on 1 August the first
    // addition ends on 31 October and the second begins on 1 November, so the two neither overlap
    // nor leave a gap.
    const TDateTime s3 = AbschlussMonatWeiter(s, 3);
    bool mitS3 = false;
    if (fDemodaten.Nr != 66 && kind != 0 && kita != 0 && TabelleLeer(QStringLiteral("QJ_KINDZUS"))) {
        const int zus = _InsKindZus(eltern, kind, s, s3 - 1, QStringLiteral("Fördervertrag + Schulgeld"));
        _InsKindZusX(zus, fPreisFoerderbeitrag);
        _InsKindZusX(zus, fPreisSchulgeld);
        _InsKindZusX(_InsKindZus(eltern, kind, s3, AktKitajahrEnde(), QStringLiteral("Fördervertrag")),
                     fPreisFoerderbeitrag);
        mitS3 = true;
    }
    // The call must stand left of the ||. The other way round, mitS3 already being true would skip
    // it and no staff member would be created.
    if (kita != 0 && TabelleLeer(QStringLiteral("QJ_MITHIS")))
        mitS3 = DemoAbschlussMitarbeiter(kita, s, s3) || mitS3;

    if (kita != 0 && TabelleLeer(QStringLiteral("QJ_UNFALL_MIT"))) {
        if (const int mit = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART='M'")))
            dmOT().NeueUnfallmeldungBeispiel(qu, mit);
    }

    // Once additions or a staff member with a change at s3 exist, the staff reminders start at s3
    // instead of the start of the year; from there they move on one month per person.
    lauf = mitS3 ? s3 : kitajahr;
    int letzter = 0;
    for (const int mit : AbschlussIds(qu3, QStringLiteral("SELECT ID FROM QJ_ADR WHERE ART='M' ORDER BY ID"))) {
        dmOT().SetWiedervorlage(dt, qu, mit, QStringLiteral("A"), lauf, fWVDemoAdresse, QString());
        lauf = AbschlussMonatWeiter(lauf);
        // The list is sorted by ID, so after the loop this holds the highest staff id, or 0
        // without staff.
        letzter = mit;
    }
    if (letzter != 0) {
        // The last staff member gets two further reminders for today: this one is set to done
        // right away through its id, the one after it stays as created.
        const int wv = dmOT().SetWiedervorlage(dt, qu, letzter, QStringLiteral("A"), heute, fWVDemoAdresse, QString());
        SetSQL(qu, QStringLiteral("UPDATE QJ_WIEDERV SET WVERLEDIGT = :WVERLEDIGT WHERE ID = :ID"));
        SetParamString(qu, QStringLiteral("WVERLEDIGT"), QStringLiteral("J"));
        qu.param(QStringLiteral("ID")).setInt(wv);
        ExecQuery(qu);
        qu.close();
        dmOT().SetWiedervorlage(dt, qu, letzter, QStringLiteral("A"), heute, fWVDemoAdresse, QString());
    }

    for (const TAdressart_Record &art : Adressarten) {
        SetSQL(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ART=:ART"));
        SetParamString(qu, QStringLiteral("ART"), QString(art.Art));
        ExecQuery(qu);
        // COUNT(*) yields a row even when nothing matches, so no test for eof is needed.
        const int anzahl = qu.field(0).asInt();
        qu.close();
        if (anzahl == 0)
            _GetAdr(QString(art.Art), art.Text.toString());
    }

    _InsTerminZeitraum(fBearbeiter, QStringLiteral("Testen Lumo"), 0, heute, heute + 28);
    _InsTerminZeitraum(fBearbeiter, QStringLiteral("Einführen Lumo"), 0, heute + 28, heute + 56);
    _InsTerminJaehrlich(fBearbeiter, QStringLiteral("Quendel"), 0, TDateTime::encodeDate(1998, 1, 5));
    _InsTerminJaehrlich(fBearbeiter, QStringLiteral("Geburtstag Mama"), 1, TDateTime::encodeDate(1961, 4, 17));
    _InsTerminJaehrlich(fBearbeiter, QStringLiteral("Geburtstag Papa"), 1, TDateTime::encodeDate(1958, 9, 2));
    _InsTerminJaehrlich(fBearbeiter, QStringLiteral("Geburtstag Oma"), 1, TDateTime::encodeDate(1936, 11, 23));
    _InsTodo(fBearbeiter, 1, QStringLiteral("Passwort ändern"));
    if (TabelleLeer(QStringLiteral("QJ_NOTIZ")))
        _InsNotizBaum(fBearbeiter);
    // No developer user: a user with a password known from the program's code would open every
    // sample database to anyone.
    dmOT().AktualisiereKindKommune(dt, qu, false);
    // An observation needs the staff member who made it.
    if (kind != 0 && kita != 0 && letzter != 0 && TabelleLeer(QStringLiteral("QJ_BEOBHIS")))
        _InsBeobHis(kind, QStringLiteral("Testbeobachtung"), AktDatumZeit(), letzter);
}
