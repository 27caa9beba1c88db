// The template variables of a child and of its first guardian for 1,000 children against one
// hand-written statement per child that selects exactly the columns those variables read
// (FloorSQL), prepared once, every column read as text. Both run in one process on the same
// database, best of three rounds each:
//
//   variablen_bench <folder>   builds <folder>/bench.fdb and prints both times and the ratio
//
// Two further rounds split the variables' time: "rows" asks one name of each row a child's
// variables read (the child, both guardians, the contract and the group at the date, the
// admission, leaving and meal-money row), so it is the provider's statements with next to no
// name resolution; "names" asks every name of the same child 1,000 times, so its rows are read
// once and it is the name resolution alone. Each line gives the statements run per child.
//
// Build it in a Release folder: the floor's work is the engine's, which is always optimised.

#include "DefinitionDatabase.h"
#include "FbQuery.h"
#include "FbStatement.h"
#include "SingleInstances.h"
#include "TestDatabase.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_GetKind.h"
#include "dm_Get_DT.h"
#include "dm_Init.h"
#include "vz7_fib.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Kinder = 1000;
const TDateTime Stichtag = TDateTime::encodeDate(2024, 3, 15);

// Every name of the child's table and of the contract's, and the child-row variables.
const char *const KindNamen[] = {
    "STICHTAG", "STAATSANG", "HERKUNFT", "SPRACHE", "KONFESSION", "KRITERIUM", "KRITERIUM2", "STAATS", "STAATSANGL",
    "HERKUNFTL", "SPRACHEL", "KONFL", "KONFESSIONL", "KRITERIUML", "KRITERIUM2L", "VORNAME_NACHNAME", "BV_KOMMUNE",
    "LANDKREIS", "BEITRARTBAL", "ANMELDBEITRAGSART", "ANMELDBEITRAGSARTL", "ANMELDBEITRAGSARTKL", "ANMELDKITAL",
    "BRENNPUNKTL", "KITAKURZ", "KITAL", "BEHINDERUNG_JA", "BEHINDERUNGL", "BEHINDERUNGK", "BEHINDERTSEIT",
    "BEHINDERT_VON_BIS", "BEMBEHINDEXISTS", "BEZIRK", "BEZIRKL", "ALTER", "ALTERINJAHREN", "ALTERINMONATEN",
    "DATANMELD", "DATGEWAUF", "AUFNAHMEDATUM", "ABGANGSDATUM", "ABGANGSDATUM-1", "ABMELDUNGSDATUM",
    "ABMELDUNGSDATUM-1", "NOTIZEXISTS", "ADRESSEVON", "ADRESSEVON_PLZORT", "ARZT", "ARZT_TEL", "EB1STELL",
    "EB2STELLL", "EB1BERECHTIGT_JN", "EB2VOR", "KRANKENKASSE", "ESSENGELD_AUS_EINGABE", "GRUPPEL",
    "BERLINERALTERSGRUPPE", "BERLINERALTERSGRUPPEL", "MIGRATION", "MIGRATION_ANGEKREUZT", "ABGANG_U", "ANFANG_K",
    "ABGANG_K", "ANFANG_H", "ABGANG_H", "GRUPPE", "GRUPPEKURZ", "KURZ", "NAM", "VOR", "GEB", "FF_01",
    "Bezeichnung_FF_01", "NACHART", "BEITRAGSARTL", "BETREUUNG", "BETREUUNGSART", "STATUSL", "HPZ_ZUBRINGERL",
    "STANDARDZAHLER", "VON", "VON_TTMMJJ", "BIS_TTMMJJ", "ERFASST", "BEITRAGL", "HORTFEINML", "ZEITVONL",
    "ZEITBISL", "STDTAEGLICH", "STDTAEGLICH_2", "STDWOECHENTLICH", "STDWOECHENTLICH_2", "DAUER", "KANTIS_DAUER",
    "DATUMMINUS1", "BEMEXISTS", "ZAHLER_KURZ", "BEITRAGSFREI_JANEIN", "BEITRAGSFREI_ANGEKREUZT", "U_X", "K_X",
    "H_X", "MB_GT_X",
};

// Every special name of the address table, asked of the first guardian.
const char *const AdrNamen[] = {
    "ALTER_INJAHREN", "BERUF_SEIT_INJAHREN", "JUBILAEUM_INJAHREN", "ANREDE", "ANREDEL", "BANK", "BANKKONTO",
    "BANKLZ", "BERUFSTAETIGL", "BEMEXISTS", "GEBJAHR", "GESCHLECHT", "HERRNFRAUNAME", "KITAKURZ",
    "NACHNAME_VORNAME", "VORNAME_NACHNAME", "NAM_VOR_ART", "ZAHLER_KURZ", "ZAHLER_KURZ_ART", "BRIEFANSCHRIFT",
    "PLZORT", "PLZORTSTR", "KURZPLZORT", "KURZPLZORTSTR", "PLZ_1", "PLZ_5", "STRASSE", "TELEFON", "XWENNMAENNLICH",
    "XWENNWEIBLICH", "GEBURTSTAG_TAG", "GEBURTSTAG_MONAT", "GEBURTSTAG_JAHR", "GEB_TT_1", "GEB_JJJJ_4",
    "MANDATSDATUM", "IBAN_L", "GLAEUBIGERID_L", "BEZIRK", "BEZIRKL", "FAMST", "FAMSTL", "HERKUNFT", "KONFESSIONL",
    "MITKENNZEICHEN", "MITKRAFTARTL", "MITQUALIFIKATION", "SPRACHE", "STAATS", "STAATSANG", "KASSENLAUFL",
    "Bezeichnung_FF_03", "EMAIL", "KURZ",
};

// Exactly the columns the variables above read: the child's fields, the first guardian's, the
// second guardian's first name, the origin's, doctor's and health insurer's short names, the
// contract and group at the date, the payer's short name, the admission and leaving dates and
// the month's meal money. Notes count only as present or not, as the variables ask them.
const char *FloorSQL =
    "SELECT K.KURZ, K.NAM, K.VOR, K.GEB, K.FF_01, K.STAATSANG, K.HERKUNFT, K.SPRACHE, K.KONFESSION, K.KRITERIUM, "
    "K.KRITERIUM2, K.BV_KOMMUNE, K.BEITRARTBA, K.ANMELDBEITRAGSART, K.ANMELDKITA, K.BRENNPUNKT, K.KITA_ID, "
    "K.BEHINDERUNG, K.BEMBEHIND IS NULL, K.DATANMELDUNG, K.DATGEWAUFNAHME, K.BEM IS NULL, K.EB1STELL, K.EB2STELL, "
    "K.EB1BERECHTIGT, K.GRP_ID, "
    "A1.ART, A1.KURZ, A1.NAM, A1.VOR, A1.GEB, A1.BERUF_SEIT, A1.JUBILAEUM, A1.ANREDE, A1.BLZ, A1.KONTO, "
    "A1.BERUFSTAETIG, A1.BEM IS NULL, A1.GESCHL, A1.AN1, A1.AN2, A1.AN3, A1.STR, A1.PLZ, A1.ORT, A1.TEL1, "
    "A1.MANDATDATUM, A1.IBAN, A1.GLAEUBIGERID, A1.BEZIRK_ID, A1.FAMST, A1.HERKUNFT, A1.KONFESSION, "
    "A1.MITKENNZEICHEN, A1.MITKRAFTART, A1.MITQUALIFIKATION, A1.SPRACHE, A1.STAATSANG, A1.KASSENLAUF, A1.EMAIL, "
    "A2.ART, A2.VOR, V.ART, V.KURZ, V.PLZ, V.ORT, V.BEZIRK_ID, D.ART, D.KURZ, D.TEL1, KK.ART, KK.KURZ, "
    "H.DATUM, H.BIS, H.NACHART, H.STATUS, H.HPZ_ZUBRINGER, H.ERFASSTAM, H.BEITRAG, H.HORTFEINM, H.ZEITVON, "
    "H.ZEITBIS, H.BEITRAGSFREI, Z.KURZ, G.KURZ, "
    "(SELECT FIRST 1 X.DATUM FROM QJ_KINDHIS X WHERE X.KIND_ID=K.ID ORDER BY X.DATUM), L.BIS, L.NACHART, "
    "(SELECT SUM(M.BETRAG) FROM QJ_EGEINGABE M WHERE M.QUELLE=1 AND M.KIND_ID=K.ID AND M.DATUM=:MONAT) "
    "FROM QJ_KIND K LEFT JOIN QJ_ELTERN E ON E.ID=K.ELT_ID "
    "LEFT JOIN QJ_ADR A1 ON A1.ID=E.EB1ID LEFT JOIN QJ_ADR A2 ON A2.ID=E.EB2ID LEFT JOIN QJ_ADR V ON V.ID=K.ADRESSEVON "
    "LEFT JOIN QJ_ADR D ON D.ID=K.ARZT_ID LEFT JOIN QJ_ADR KK ON KK.ID=K.KRK_ID "
    "LEFT JOIN QJ_KINDHIS H ON H.ID=(SELECT FIRST 1 X.ID FROM QJ_KINDHIS X WHERE X.KIND_ID=K.ID AND X.DATUM<=:DATUM "
    "ORDER BY X.DATUM DESC) LEFT JOIN QJ_ADR Z ON Z.ID=COALESCE(NULLIF(H.STANDARDZAHLER, 0), E.EB1ID) "
    "LEFT JOIN QJ_KINDGRUPPE KG ON KG.KIND_ID=K.ID AND (KG.VON IS NULL OR KG.VON<=:DATUM) "
    "AND (KG.BIS IS NULL OR KG.BIS>=:DATUM) LEFT JOIN QJ_GRUPPE G ON G.ID=KG.GRUPPE_ID "
    "LEFT JOIN (SELECT FIRST 1 X.BIS, X.NACHART FROM QJ_KINDHIS X WHERE X.KIND_ID=:ID AND NOT X.NACHART IS NULL "
    "ORDER BY X.DATUM DESC) L ON 1=1 WHERE K.ID=:ID";

void Execute(const QString &SQL)
{
    FbQuery query(Datenbank().trMandant);
    query.setParamCheck(false);  // the block's own variables
    query.setSql(SQL);
    query.execute();
}

void Prepare(const QString &Database)
{
    QFile::remove(Database);
    QFile::copy(DefinitionDatabase::templatePath(), Database);
    QFile::setPermissions(Database, QFile::ReadOwner | QFile::WriteOwner);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(Database));
    connection.attach();
    dmInit().InstallForBundesland(Datenbank().trMandant, TLand::NW.Nr());
    Execute(QStringLiteral("INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')"));
    Execute(QStringLiteral("INSERT INTO QJ_GRUPPE (ID, KITA_ID, GRUPPE, KURZ) VALUES (1, 1, 'Sonnengruppe', 'Sonne')"));
    Execute(QStringLiteral("INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (10, 'GT', 'Ganztags', 'K')"));
    Execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, PLZ, ORT) VALUES (9, 'S', 'Herkunft', 'Amt', "
                           "'50667', 'Köln')"));
    Execute(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, TEL1) VALUES (8, 'A', 'Dr. Weiß', 'Weiß', '0221 9')"));
    // Child, household and contract share the id, from 100000 on; the guardians are 200000
    // and 300000 on.
    Execute(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE VARIABLE I INTEGER = 0; DECLARE VARIABLE K INTEGER; BEGIN "
                "WHILE (I < %1) DO BEGIN K = 100000 + I; "
                "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, ANREDE, AN1, STR, PLZ, ORT, TEL1, GEB, GESCHL, BLZ, "
                "IBAN, GLAEUBIGERID, MANDATDATUM, BEM) VALUES (:K + 100000, '1', 'Muster ' || :K, 'Muster', 'Eva', "
                "'SGF Muster', 'Frau', 'Hauptstr. 1', '04109', 'Leipzig', '0341', '1990-02-28', 'W', '37040044', "
                "'DE89370400440532013000', 'DE98ZZZ09999999999', '2023-05-01', 'x'); "
                "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR) VALUES (:K + 200000, '2', 'Muster Max ' || :K, 'Muster', 'Max'); "
                "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID, EB2ID) VALUES (:K, 'Familie ' || :K, :K + 100000, :K + 200000); "
                "INSERT INTO QJ_KIND (ID, KURZ, NAM, VOR, ELT_ID, GEB, ADRESSEVON, ARZT_ID, EB1BERECHTIGT) "
                "VALUES (:K, 'Kind ' || :K, 'Muster', 'Kind', :K, '2021-05-01', 9, 8, 1); "
                "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHKITA, NACHART, BEITRAGSFREI, "
                "ZEITVON, ZEITBIS, BEITRAG) VALUES (:K, :K, :K, '2023-08-01', 'B', 1, 10, 0, '0800', '1530', 310); "
                "INSERT INTO QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) VALUES (:K, :K, 1, '2023-08-01'); "
                "I = I + 1; END END")
                .arg(Kinder));
    CommitIfActive(Datenbank().trMandant);
}

// Milliseconds of the best of three rounds; every round reads every child anew.
template <class Round>
double Best(Round round)
{
    double best = 1e99;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        round();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: variablen_bench <folder>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    try {
        const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
        Prepare(folder + QStringLiteral("/bench.fdb"));
        dmFast();
        QStringList kindNamen, adrNamen;
        for (const char *name : KindNamen)
            kindNamen << QString::fromUtf8(name);
        for (const char *name : AdrNamen)
            adrNamen << QStringLiteral("EB1_") + QString::fromUtf8(name);
        // One name of every row the variables above read.
        const QStringList zeilenNamen = {QStringLiteral("KURZ"), QStringLiteral("EB1_KURZ"), QStringLiteral("EB2_VOR"),
                                         QStringLiteral("NACHART"), QStringLiteral("GRUPPEL"),
                                         QStringLiteral("AUFNAHMEDATUM")};
        quint64 anweisungen = 0;
        // Milliseconds of the best round asking Namen of the children Kind(0) .. Kind(999); the
        // statements the last round ran per child in Anweisungen.
        const auto runde = [&](const QList<const QStringList *> &Namen, const auto &Kind) {
            return Best([&] {
                FreeDmGetKind();  // every child is read anew
                FreeDmGetAdr();
                const quint64 vorher = FbStatement::executions();
                QString text;
                for (int i = 0; i < Kinder; ++i)
                    for (const QStringList *namen : Namen)
                        for (const QString &name : *namen)
                            dmGetKind().GetKindVariable(Kind(i), name, text, QString(), false, Stichtag);
                anweisungen = FbStatement::executions() - vorher;
            });
        };
        const double variablen = runde({&kindNamen, &adrNamen}, [](int i) { return 100000 + i; });
        const quint64 variablenAnweisungen = anweisungen;
        const double zeilen = runde({&zeilenNamen}, [](int i) { return 100000 + i; });
        const quint64 zeilenAnweisungen = anweisungen;
        const double namen = runde({&kindNamen, &adrNamen}, [](int) { return 100000; });
        const quint64 namenAnweisungen = anweisungen;
        FbTransaction tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default,
                         FbAccess::ReadOnly);
        FbQuery floor(tr);
        floor.setSql(QString::fromUtf8(FloorSQL));
        const double boden = Best([&] {
            for (int kind = 100000; kind < 100000 + Kinder; ++kind) {
                floor.param(QStringLiteral("ID")).setInt(kind);
                floor.param(QStringLiteral("DATUM")).setDate(Stichtag);
                floor.param(QStringLiteral("MONAT")).setDate(TDateTime::encodeDate(2024, 3, 1));
                floor.execute();
                for (int i = 0; i < floor.fieldCount(); ++i)
                    floor.field(i).asText();
                floor.close();
            }
        });
        const auto jeKind = [](quint64 Anzahl) { return static_cast<double>(Anzahl) / Kinder; };
        std::printf("variables: %d children, %lld names each: %.1f ms, %.1f statements a child\n", Kinder,
                    static_cast<long long>(kindNamen.size() + adrNamen.size()), variablen, jeKind(variablenAnweisungen));
        std::printf("  rows: one name of each row: %.1f ms, %.1f statements a child (%.2f of the floor)\n", zeilen,
                    jeKind(zeilenAnweisungen), zeilen / boden);
        std::printf("  names: every name of one child 1,000 times: %.1f ms, %.1f statements (%.2f of the floor)\n",
                    namen, jeKind(namenAnweisungen), namen / boden);
        std::printf("floor: one statement per child, %d columns: %.1f ms\n", floor.fieldCount(), boden);
        std::printf("ratio: %.2f\n", variablen / boden);
        floor.close();
        SingleInstances::releaseAll();
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
