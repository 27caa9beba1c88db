// The chain of build corrections: one entry per build at which the program changed.

#include "dm_Korrektur.h"

#include "FbTransaction.h"
#include "UserInteraction.h"
#include "dm_Delete.h"
#include "dm_OT.h"
#include "jqnFIBDef.h"
#include "jqnIBDef_references.h"
#include "qj_const.h"
#include "vz7_fib.h"

#include <QDir>

#include <initializer_list>
#include <utility>

namespace {

// The text is decoded as UTF-8 and run on the run's shared query, so consecutive calls work in one
// transaction unless something commits between them. Many statements put text values in double
// quotes, which Firebird reads as strings only in SQL dialect 1; in dialect 3 they would be names
// of columns.
void Exec(TKorrekturLauf &Lauf, const char *SQL)
{
    ExecSQL(Lauf.qu, QString::fromUtf8(SQL));
}

// Renews the program's own templates of each folder from the shipped files and releases them.
void Reimport(TKorrekturLauf &L, std::initializer_list<const char *> Folders)
{
    // The import routine is a callable that can be empty, and it is called here without a test.
    // Each chain entry that leads here must therefore carry the need Ordner, which
    // TKorrekturRoutinen::Vorhanden checks. Folders are imported in the order in which they are
    // listed.
    for (const char *folder : Folders)
        TKorrekturRoutinen::ImportiereDruckvorlagenOrdner(L.Module.dt, L.qu, QString::fromLatin1(folder));
}

// Like most of the one-line updates, this fills only NULL, so values already entered stay and a
// second run finds nothing to do.
void Korrektur549(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_KIND SET BRENNPUNKT=\"N\" WHERE BRENNPUNKT IS NULL"); }
void Korrektur580(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_BEIORT SET EINKOMMEN=\"J\" WHERE EINKOMMEN IS NULL"); }

void Korrektur592(TKorrekturLauf &L)
{
    // PFAD holds the folder in capitals and BEZPFAD the same name as written, so both must change
    // together. A second run matches no row, because PFAD is then no longer KINDERLISTEN.
    Exec(L, "UPDATE QJ_DRUCKV SET PFAD=\"KINDERLISTENA\", BEZPFAD=\"KinderlistenA\" WHERE PFAD=\"KINDERLISTEN\" "
            "AND DATEINAME IN (\"_KINDERLISTE (BUCHHALTUNG).VOR\", \"_KINDERLISTE (BUCHHALTUNG).TXT\")");
}

void Korrektur680(TKorrekturLauf &L)
{
    const QStringList folders{QStringLiteral("Planer"), QStringLiteral("Planer_Jahresliste")};
    // Tested before the deletion: without the import folder the Planer templates would be removed
    // and there would be nothing to put in their place.
    if (!QDir(L.Module.TemplateImportFolder()).exists())
        return;
    // The deletion works in the transaction of L.qu, so it is kept or rolled back together with
    // the other work done there.
    for (const QString &folder : folders)
        dmDelete()->DeleteDruckVByPfad(L.qu.transaction(), folder);
    L.Module.ImportAndReleaseTemplates(folders);
}

// Empties the whole table. Korrektur1159, which fills QUELLE in the same table, therefore meets
// only rows that were added after this step.
void Korrektur726(TKorrekturLauf &L) { Exec(L, "DELETE FROM QJ_RVMODULE"); }

void Korrektur749(TKorrekturLauf &L)
{
    // Korrektur592 has moved the two lists of the accounts department into this folder, so in a
    // database that passes both thresholds they belong to what is handed over for deletion here.
    dmDelete()->DeleteDruckVByPfad(L.qu.transaction(), QStringLiteral("KinderlistenA"));
}

// There is no WHERE: each row is set, also one that already has a value. Unlike the updates that
// fill only NULL, a repeat would overwrite what was entered in the meantime.
void Korrektur756(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_BEIORT SET OHNEBEITRAG=\"N\""); }
void Korrektur775(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_ADR SET MITMELDEBOGEN=\"N\" WHERE MITMELDEBOGEN IS NULL"); }

void Korrektur839(TKorrekturLauf &L)
{
    // Both NULL and 0 count as "no Kita". With Kitas 3 and 7, a group with KITA_ID 0 gets 3, the
    // lowest ID. The EXISTS keeps the update away from a database without Kitas, where MIN(ID) is
    // NULL and a 0 would merely turn into NULL.
    Exec(L, "UPDATE QJ_GRUPPE SET KITA_ID=(SELECT MIN(ID) FROM QJ_KITA) "
            "WHERE (KITA_ID IS NULL OR KITA_ID=0) AND EXISTS (SELECT 1 FROM QJ_KITA)");
}

void Korrektur853(TKorrekturLauf &L)
{
    // Must come before the INSERT: a user who already has right 103 would otherwise end up with
    // two rows for it.
    Exec(L, "DELETE FROM QJ_RECHTE WHERE RECHT_ID=103");
    // Gives the right to each address with ART "B", whether or not that user had it before the
    // deletion above.
    Exec(L, "INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) SELECT ID, 103 FROM QJ_ADR WHERE ART=\"B\" ORDER BY ID");
}

// SQL compares texts without regard to trailing blanks, so the test for one blank finds an empty
// ART as well.
void Korrektur896(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_TERMIN SET ART=\"E\" WHERE ART IS NULL OR ART=\" \""); }

void Korrektur902(TKorrekturLauf &L)
{
    // A row whose QUELLE is NULL is passed over, because NULL<>"H" is not true in SQL.
    // Korrektur987 later works on the same rows and tests for NULL explicitly.
    Exec(L, "UPDATE QJ_BEILISY SET QUELLE=\"H\" WHERE POSART=\"B\" AND QUELLE<>\"H\"");
}

// A task without ERFASST_AM keeps its NULL, as there is no date to copy.
void Korrektur923(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_TODO SET ANGELEGT_AM=ERFASST_AM WHERE ANGELEGT_AM IS NULL"); }
void Korrektur924(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_ADR SET BERUFSTAETIG=\"N\" WHERE BERUFSTAETIG IS NULL"); }

void Korrektur987(TKorrekturLauf &L)
{
    // Takes in the rows with NULL that a plain <> would miss. In a database that passes both
    // thresholds this replaces the "H" of Korrektur902, so the order of the two decides the final
    // value.
    Exec(L, "UPDATE QJ_BEILISY SET QUELLE=\"V\" WHERE POSART=\"B\" AND (QUELLE<>\"V\" OR QUELLE IS NULL)");
}

void Korrektur1010(TKorrekturLauf &L)
{
    // Only entries that belong to a child are filled; those without KIND_ID keep QUELLE NULL.
    Exec(L, "UPDATE QJ_EGEINGABE SET QUELLE=1 WHERE QUELLE IS NULL AND KIND_ID IS NOT NULL");
}

void Korrektur1024(TKorrekturLauf &L)
{
    Exec(L, "UPDATE QJ_KINDHIS SET HPZ_ZUBRINGER=\"N\" WHERE HPZ_ZUBRINGER IS NULL");
}

// The recalculation was written for the fee table of one customer organisation, which does
// not use this program; for every other database it never runs.
void Korrektur1047(TKorrekturLauf &) {}

void Korrektur1053(TKorrekturLauf &L)
{
    // The rule is one of Saxony, so in a database of another Land the fee types stay untouched.
    if (L.Land != TLand::SN)
        return;
    // TRIM is needed because LIKE counts trailing blanks: "Krippe vs  " would not end in VS, but
    // becomes "KRIPPE VS" and matches. A VSBFREI that is already set, also to 0, is kept.
    Exec(L, "UPDATE QJ_BEITRAG SET VSBFREI=1 WHERE BETREUUNG=\"K\" AND VSBFREI IS NULL AND UPPER(TRIM(ART)) LIKE \"%VS\"");
}

// Attendance of a child or staff member who is gone: what a user entered stays. Each row is
// named in the upgrade's protocol, with its day and status, beside the copy from before the
// upgrade; no key refuses them, the person column having none.
void Korrektur1061(TKorrekturLauf &L)
{
    const QString tabelle = QStringLiteral("QJ_PLANER");
    const QString spalte = QStringLiteral("PERSON_ID");
    QStringList notes;
    // PERSON_ID points to a child or to an address depending on ART, so one test cannot cover
    // both: rows with "K" are looked up in QJ_KIND, rows with "M" in QJ_ADR.
    for (const auto &[art, person] : {std::pair{"K", "QJ_KIND"}, std::pair{"M", "QJ_ADR"}}) {
        // Both values go into one arg() call, which replaces them in a single pass; a percent sign
        // inside the condition is then not taken for a placeholder. The alias T has to be the one
        // ReadRowsNaming gives the table.
        const QString where = QStringLiteral("T.ART='%1' AND %2")
                                  .arg(QLatin1String(art), DanglingRowsWhere(spalte, QLatin1String(person), QStringLiteral("ID"), true));
        const QList<TDanglingRow> rows = TJqnFIBDef::ReadRowsNaming(
            L.Module.tr, tabelle, {QStringLiteral("ID"), QStringLiteral("DATUM"), QStringLiteral("STATUS_ID")}, spalte, where);
        if (!rows.isEmpty())
            notes << DanglingRowsNote(tabelle, spalte, QLatin1String(person), rows, QStringLiteral(", behalten"));
    }
    // Notes are the only result: the rows are read, and none is changed or deleted.
    L.Module.Protokoll().Add(notes);
}

// Definition as the creation script writes the key (ON UPDATE NO ACTION, not the engine's
// default RESTRICT), so that the key is as a new database's.
void RecreateForeignKey(TKorrekturLauf &L, const QString &Table, const QString &Constraint, const QString &Definition)
{
    // The old key has to go first, since a constraint cannot be added under a name that is still
    // in use.
    DropForeignKeyIfExists(L.qu, Table, Constraint);
    // Firebird carries out structure changes at commit, so the drop must be committed before the
    // name is free again. The commit also makes permanent what was done earlier in this
    // transaction; a later rollback does not bring the old key back.
    L.qu.transaction().commit();
    // Firebird checks the rows already present when it creates the key, so a value without its row
    // in the referenced table makes this step fail.
    ExecSQL(L.qu, QStringLiteral("ALTER TABLE ") + Table + QStringLiteral(" ADD CONSTRAINT ") + Constraint + u' '
                      + Definition);
}

void Korrektur1103(TKorrekturLauf &L)
{
    // With CASCADE, deleting a child also deletes its rows in QJ_KINDKRANKHEIT; without a delete
    // rule the key would refuse to let the child go.
    RecreateForeignKey(L, QStringLiteral("QJ_KINDKRANKHEIT"), QStringLiteral("FK_QJ_KINDKRANKHEIT_KIND"),
                       QStringLiteral("FOREIGN KEY (KIND_ID) REFERENCES QJ_KIND (ID) ON UPDATE NO ACTION ON DELETE CASCADE"));
}

// Sets each price to active, also one that carries another value.
void Korrektur1115(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_PREISE SET AKTIV=\"J\""); }
void Korrektur1159(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_RVMODULE SET QUELLE=1 WHERE QUELLE IS NULL"); }

void Korrektur1197(TKorrekturLauf &L)
{
    // The old yes/no parameter becomes a number stored as text: true gives "1", false gives "0".
    // KINDBRENNPUNKTVISIBLE itself is left in place.
    const bool visible = L.Module.GetParBool(QStringLiteral("KINDBRENNPUNKTVISIBLE"));
    L.Module.SetPar(QStringLiteral("BRENNPUNKTMODUS"), visible ? QStringLiteral("1") : QStringLiteral("0"));
}

QString JaNein(bool Value)
{
    return Value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

void Korrektur1221(TKorrekturLauf &L)
{
    // Reading through GetParBool and writing through JaNein leaves exactly "Ja" or "Nein" in the
    // new parameter, however the old one was spelt. The old parameters are only read and keep
    // their values.
    L.Module.SetPar(QStringLiteral("IMPORTKINDANWESENHEIT"), JaNein(L.Module.GetParBool(QStringLiteral("IMPORTKIND"))));
    L.Module.SetPar(QStringLiteral("IMPORTMITANWESENHEIT"), JaNein(L.Module.GetParBool(QStringLiteral("IMPORTMIT"))));
}

void Korrektur1272(TKorrekturLauf &L)
{
    if (L.Land != TLand::NW)
        return;
    // The entry's id that UniversID returns is not needed here, whereas Korrektur1280 stores it in
    // a parameter.
    L.Module.UniversID(29, QStringLiteral("328"),
                       QStringLiteral("Ergänzungskraft mit Ausnahmegenehmigung des örtlichen Jugendamtes gem. der "
                                      "(ergänzenden) Personalvereinbarung aus 2009"));
    L.Module.UniversID(39, QStringLiteral("193"), QStringLiteral("Verein privater Kinderhäuser"));
}

void Korrektur1280(TKorrekturLauf &L)
{
    if (L.Land != TLand::MV)
        return;
    TdmKorrektur &m = L.Module;
    // The parameter holds the id of the list entry, not its letter. The entry is therefore looked
    // up or made first, as the argument, and SetPar then stores the number it returned.
    m.SetPar(QStringLiteral("MITKRAFTART_MV_A_ID"),
             QString::number(m.UniversID(28, QStringLiteral("A"), QStringLiteral("Assistenzkraft"))));
    m.SetPar(QStringLiteral("MITKRAFTART_MV_Z_ID"),
             QString::number(m.UniversID(28, QStringLiteral("Z"), QStringLiteral("Zusatzkraft"))));
    // Both key tables go into list 29, the same list that Korrektur1272 extends for
    // Nordrhein-Westfalen. The number of the row becomes the key as text.
    for (const auto &row : MV_SchluesselPaedagogisch)
        m.UniversID(29, QString::number(row.Schluessel), row.Text.toString());
    for (const auto &row : MV_SchluesselSonstige)
        m.UniversID(29, QString::number(row.Schluessel), row.Text.toString());
}

void Korrektur1286(TKorrekturLauf &L)
{
    TdmKorrektur &m = L.Module;
    // L.Land is not tested here, so each database that passes the threshold gets the two entries
    // of list 28 and the parameters with their ids.
    m.SetPar(QStringLiteral("MITKRAFTART_MV_P_ID"),
             QString::number(m.UniversID(28, QStringLiteral("P"), QStringLiteral("Fachkraft"))));
    m.SetPar(QStringLiteral("MITKRAFTART_MV_W_ID"),
             QString::number(m.UniversID(28, QStringLiteral("W"), QStringLiteral("Wirtschaftskraft"))));
}

void Korrektur1401(TKorrekturLauf &L)
{
    // Derives the week from five days: STUNDEN 8 gives MB_WSTUNDEN 40, which agrees with the
    // MB_WTAGE 5 of the next statement. Without STUNDEN the value stays NULL.
    Exec(L, "UPDATE QJ_BEITRAG SET MB_WSTUNDEN=5*STUNDEN WHERE MB_WSTUNDEN IS NULL AND STUNDEN IS NOT NULL");
    // Each column has a statement of its own, so a row in which one value is already filled still
    // gets the missing others.
    Exec(L, "UPDATE QJ_BEITRAG SET MB_WTAGE=5 WHERE MB_WTAGE IS NULL");
    Exec(L, "UPDATE QJ_BEITRAG SET MB_WENDE=0 WHERE MB_WENDE IS NULL");
    Exec(L, "UPDATE QJ_BEITRAG SET MB_VORUNDNACHM=0 WHERE MB_VORUNDNACHM IS NULL");
}

void Korrektur1432(TKorrekturLauf &L)
{
    Exec(L, "UPDATE QJ_KIND SET EB1BERECHTIGT=1, EB2BERECHTIGT=1 WHERE EB1BERECHTIGT IS NULL OR EB2BERECHTIGT IS NULL");
    Exec(L, "UPDATE QJ_ELTERN SET OHNEEB2=0 WHERE OHNEEB2 IS NULL");
}

void Korrektur1464(TKorrekturLauf &L)
{
    // COALESCE replaces only the missing values: 2, NULL, 0, NULL becomes 2, 0, 0, 0. The WHERE
    // needs OR, since a row counts as soon as one of the four is missing, and it leaves complete
    // rows unwritten.
    Exec(L, "UPDATE QJ_PREISE SET STATKAT_1=COALESCE(STATKAT_1,0), STATKAT_2=COALESCE(STATKAT_2,0), "
            "STATKAT_3=COALESCE(STATKAT_3,0), STATKAT_4=COALESCE(STATKAT_4,0) "
            "WHERE STATKAT_1 IS NULL OR STATKAT_2 IS NULL OR STATKAT_3 IS NULL OR STATKAT_4 IS NULL");
}

// 1899/12/30 is day zero of the Delphi date type, so an empty date written as a value appears as
// this day. Left as it is, it would be an end long past instead of no end.
void Korrektur1498(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_KINDGRUPPE SET BIS=NULL WHERE BIS=\"1899/12/30\""); }

void Korrektur1776(TKorrekturLauf &L)
{
    // The one setting for the whole program becomes the starting value of each place; the loop
    // over places is the UPDATE without WHERE, which also replaces a BV_MODUS already there.
    const int modus = L.Module.GetParInt(QStringLiteral("BV_MODUS"));
    ExecSQL(L.qu, QStringLiteral("UPDATE QJ_BEIORT SET BV_MODUS=") + QString::number(modus));
}

void Korrektur1822(TKorrekturLauf &L) { L.Module.RefreshAllChildStatuses(); }

void Korrektur1834(TKorrekturLauf &L)
{
    TdmKorrektur &m = L.Module;
    for (int i = 1; i <= 10; ++i) {
        // Two digits with a leading zero: 1 gives "01" and 10 gives "10", so the names run from
        // ADR_BEZ_FF_01 to ADR_BEZ_FF_10.
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString value = m.GetPar(QStringLiteral("ADR_BEZ_FF_") + number);
        // Both new sets of labels start as copies of the address labels. They are written without
        // a test, so a label already stored under the new name is replaced.
        m.SetPar(QStringLiteral("BEARBEITER_BEZ_FF_") + number, value);
        m.SetPar(QStringLiteral("EB12W_BEZ_FF_") + number, value);
    }
}

// Sets all rows, not only those with NULL, so a repeat would clear entries made since.
void Korrektur1871(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_KINDHIS SET BEITRAGSFREI=0"); }

void Korrektur1930(TKorrekturLauf &L)
{
    // Dropped for good: unlike in Korrektur1103 and Korrektur2503, no new key takes its place.
    DropForeignKeyIfExists(L.qu, QStringLiteral("QJ_SCHICHT"), QStringLiteral("FK_QJ_SCHICHT_KITA"));
}

void Korrektur1947(TKorrekturLauf &L)
{
    DropFieldIfExists(L.qu, QStringLiteral("QJ_SAGELAUFX"), QStringLiteral("SAGE_KONTO"));
    DropFieldIfExists(L.qu, QStringLiteral("QJ_SAGELAUFX"), QStringLiteral("SAGE_GKONTO"));
}

void Korrektur1967(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_TERMIN SET ERLEDIGT=\"N\" WHERE ERLEDIGT IS NULL"); }

void Korrektur1975(TKorrekturLauf &L)
{
    Exec(L, "UPDATE QJ_ADR_U SET UNTERLAGENART=0 WHERE UNTERLAGENART IS NULL");
    Exec(L, "UPDATE QJ_KIND_U SET UNTERLAGENART=0 WHERE UNTERLAGENART IS NULL");
}

void Korrektur1989(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_BEITRAG SET MB_IGNORE=0 WHERE MB_IGNORE IS NULL"); }
void Korrektur1997(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_EGEINGABE SET BEZAHLT=0 WHERE BEZAHLT IS NULL"); }

// Has no need in the chain, yet stands in CorrectionsRunEmptyBeforeMarks: BeginMarks leaves it
// unmarked for a database that comes from the build without marks.
void Korrektur2064(TKorrekturLauf &L) { dmOT().AktualisiereKindKommune(L.Module.dt, L.qu, true); }

void Korrektur2164(TKorrekturLauf &L)
{
    // The household is taken from the child's present row. If KIND_ID names a child that no longer
    // exists, the subquery gives NULL and the payment stays without a household.
    Exec(L, "UPDATE QJ_BEILISE E SET ELT_ID=(SELECT K.ELT_ID FROM QJ_KIND K WHERE K.ID=E.KIND_ID) "
            "WHERE E.ELT_ID IS NULL AND E.KIND_ID IS NOT NULL");
}

// Only rows with CALCMODUS "W" are touched, but in those both factors are overwritten, whatever
// they held.
void Korrektur2188(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_BEITAB SET FAKTOR2=1, FAKTOR3=1 WHERE CALCMODUS=\"W\""); }

void Korrektur2225(TKorrekturLauf &L)
{
    // Here 0, not NULL, marks the missing child. The child comes from the QJ_BEILIS row the
    // position belongs to; without such a row the 0 becomes NULL.
    Exec(L, "UPDATE QJ_BEILISX X SET KIND_ID=(SELECT L.KIND_ID FROM QJ_BEILIS L WHERE L.ID=X.BEILIS_ID) "
            "WHERE X.KIND_ID=0");
}

void Korrektur2243(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_BEIORT SET PROGVERSION=1000 WHERE PROGVERSION IS NULL"); }

void Korrektur2330(TKorrekturLauf &L)
{
    // Clears the export data of all rows in both tables, so nothing in the database shows an
    // earlier export any more.
    Exec(L, "UPDATE QJ_KINDHIS SET WP_EXPORT_AM=NULL");
    Exec(L, "UPDATE QJ_KIND SET WP_EXPORT_AM=NULL, WP_KIND_ID_EXTERN=NULL");
}

void Korrektur2358(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_SQL SET ENABLED=1 WHERE ENABLED IS NULL"); }
void Korrektur2388(TKorrekturLauf &L)
{
    // Imports two single files rather than a folder, through a different routine; that is why the
    // chain entry names ImportiereDruckvorlage and not Ordner as its need.
    for (const char *file : {"_Lumo_Unfallanzeige_Kinder_2019.pdf", "_Lumo_Unfallanzeige_Mitarbeiter_2019.pdf"})
        TKorrekturRoutinen::ImportiereDruckvorlage(L.Module.dt, L.qu, QStringLiteral("PDF_Vorlagen"),
                                                   QString::fromLatin1(file));
}

void Korrektur2394(TKorrekturLauf &L) { Exec(L, "UPDATE QJ_KALSTA SET ENABLED=1 WHERE ENABLED IS NULL"); }

// This and the three like it go through the module instead of Reimport. Their chain entries carry
// the need Baum, that is ImportDruckvorlagen, so they do not depend on the folder routine.
void Korrektur2420(TKorrekturLauf &L) { L.Module.ReleaseTemplateFolder(QStringLiteral("KinderImpfungenlisten")); }
void Korrektur2422(TKorrekturLauf &L) { L.Module.ReleaseTemplateFolder(QStringLiteral("Meldebogen_TH")); }
void Korrektur2424(TKorrekturLauf &L) { L.Module.ReleaseTemplateFolder(QStringLiteral("Meldebogen_BRB")); }
void Korrektur2475(TKorrekturLauf &L) { L.Module.ReleaseTemplateFolder(QStringLiteral("BV_AbrechnungProZahlerUndKind")); }

void Korrektur2503(TKorrekturLauf &L)
{
    // With SET NULL an accident report outlives the person who wrote it: deleting the address only
    // empties BEARBEITER_ID, which must therefore allow NULL.
    RecreateForeignKey(L, QStringLiteral("QJ_UNFALL"), QStringLiteral("FK_QJ_UNFALL_BEARBEITER"),
                       QStringLiteral("FOREIGN KEY (BEARBEITER_ID) REFERENCES QJ_ADR (ID) ON UPDATE NO ACTION ON DELETE SET NULL"));
}

// The template re-imports, by threshold.
void Vorlagen1069(TKorrekturLauf &L) { Reimport(L, {"PDF_Vorlagen"}); }
void Vorlagen1182(TKorrekturLauf &L) { Reimport(L, {"Meldebogen"}); }
// Shares threshold 1280 with Korrektur1280. The part "VORLAGEN" in its chain entry gives it a mark
// of its own, so each of the two can be done without the other.
void Vorlagen1280(TKorrekturLauf &L) { Reimport(L, {"Meldebogen_MV"}); }
void Vorlagen1288(TKorrekturLauf &L) { Reimport(L, {"WeitereZahlerKinderliste"}); }
void Vorlagen1291(TKorrekturLauf &L) { Reimport(L, {"WeitereZahlerKinderlisteZeitraum"}); }
void Vorlagen1292(TKorrekturLauf &L) { Reimport(L, {"Adresslisten"}); }
void Vorlagen1302(TKorrekturLauf &L) { Reimport(L, {"WeitereZahlerEssengeldZeitraum"}); }
void Vorlagen1322(TKorrekturLauf &L) { Reimport(L, {"Mitarbeiter"}); }
void Vorlagen1328(TKorrekturLauf &L) { Reimport(L, {"KindZus"}); }
void Vorlagen1355(TKorrekturLauf &L) { Reimport(L, {"KitaZumStichtag"}); }
void Vorlagen1835(TKorrekturLauf &L) { Reimport(L, {"ToDoBlatt", "TerminBlatt", "AdressBlatt", "GruppenBlatt"}); }
void Vorlagen1909(TKorrekturLauf &L)
{
    Reimport(L, {"StatistikKommuneZeitraum", "StatistikLandkreisZeitraum", "StatistikKommune", "StatistikLandkreis"});
}
// The same folder as in Vorlagen1280, but under a new threshold and so with a new mark. Templates
// that change again need a new entry, since an old mark says nothing about the newer files.
void Vorlagen2109(TKorrekturLauf &L) { Reimport(L, {"Meldebogen_MV"}); }
void Vorlagen2116(TKorrekturLauf &L) { Reimport(L, {"KindGesundheitsUntersuchungen"}); }
void Vorlagen2121(TKorrekturLauf &L) { Reimport(L, {"KuB_Projektblatt"}); }
void Vorlagen2147(TKorrekturLauf &L) { Reimport(L, {"KinderWochenListen"}); }
void Vorlagen2471(TKorrekturLauf &L) { Reimport(L, {"Personalbedarf_BRB_2021"}); }

}  // namespace

// The list is built at the first call and then lives unchanged until the program ends, so pointers
// to its entries, such as ShowWaiting receives, stay valid.
const std::vector<TKorrektur> &TdmKorrektur::Corrections()
{
    // Short names for the needs. An entry that carries one depends on a routine that may not be
    // set, and Vorhanden tells whether it is.
    constexpr auto Baum = TKorrekturBedarf::ImportDruckvorlagen;
    constexpr auto Ordner = TKorrekturBedarf::ImportiereDruckvorlagenOrdner;
    // Entries stand in ascending order of threshold, and later ones build on earlier ones.
    // Threshold and part together form the name of the mark, so neither may change once databases
    // carry it, and two entries with the same threshold need different parts. The title is not in
    // the mark and can be reworded.
    static const std::vector<TKorrektur> chain = {
        {539, "Beitragsarten zu Beitragsorten", KorrekturBeitragsorte},
        {549, "Brennpunkt der Kinder", Korrektur549},
        {580, "Einkommen der Beitragsorte", Korrektur580},
        {592, "Kinderlisten der Buchhaltung", Korrektur592},
        {662, "Beitragsstufen je Ort", KorrekturBeitragsstufen},
        {680, "Planer-Vorlagen", Korrektur680, Baum},
        {726, "Karteikarten-Module", Korrektur726},
        {749, "Vorlagen KinderlistenA", Korrektur749},
        {756, "Beitragsorte ohne Beitrag", Korrektur756},
        {775, "Meldebogen der Mitarbeiter", Korrektur775},
        {839, "Gruppen ohne Einrichtung", Korrektur839},
        {853, "Recht 103 für alle Benutzer", Korrektur853},
        {896, "Terminart", Korrektur896},
        {902, "Quelle der Beitragspositionen H", Korrektur902},
        {923, "Angelegt am der Aufgaben", Korrektur923},
        {924, "Berufstätig", Korrektur924},
        {927, "Kommunen als Adressen", KorrekturKommunen},
        {987, "Quelle der Beitragspositionen V", Korrektur987},
        {1010, "Quelle der Essengeldeingaben", Korrektur1010},
        {1024, "HPZ-Zubringer", Korrektur1024},
        {1041, "GUID der Verträge", KorrekturGUID},
        {1047, "Beiträge eines Kunden", Korrektur1047},
        {1053, "Vorschulbeitragsfreiheit Sachsen", Korrektur1053},
        {1061, "Anwesenheiten ohne Person", Korrektur1061},
        {1069, "Vorlagen PDF_Vorlagen", Vorlagen1069, Ordner},
        {1103, "Fremdschlüssel Kinderkrankheiten", Korrektur1103},
        {1108, "Berliner Platzkosten", KorrekturBerlinerPlatzkosten},
        {1115, "Preise aktiv", Korrektur1115},
        {1159, "Quelle der Karteikarten-Module", Korrektur1159},
        {1182, "Vorlagen Meldebogen", Vorlagen1182, Ordner},
        {1197, "Brennpunktmodus", Korrektur1197},
        {1221, "Import der Anwesenheiten", Korrektur1221},
        {1272, "Listen Nordrhein-Westfalen", Korrektur1272},
        {1279, "keine Änderung", [](TKorrekturLauf &) {}},
        {1280, "Vorlagen Meldebogen_MV", Vorlagen1280, Ordner, "VORLAGEN"},
        {1280, "Listen Mecklenburg-Vorpommern", Korrektur1280},
        {1286, "Mitarbeiterkraftarten", Korrektur1286},
        {1288, "Vorlagen WeitereZahlerKinderliste", Vorlagen1288, Ordner},
        {1291, "Vorlagen WeitereZahlerKinderlisteZeitraum", Vorlagen1291, Ordner},
        {1292, "Vorlagen Adresslisten", Vorlagen1292, Ordner},
        {1302, "Essengeldmodus in der Parameterhistorie", KorrekturEssengeldModus},
        {1302, "Vorlagen WeitereZahlerEssengeldZeitraum", Vorlagen1302, Ordner, "VORLAGEN"},
        {1322, "Vorlagen Mitarbeiter", Vorlagen1322, Ordner},
        {1328, "Vorlagen KindZus", Vorlagen1328, Ordner},
        {1355, "Vorlagen KitaZumStichtag", Vorlagen1355, Ordner},
        {1400, "Kinderformulare je Benutzer, private Termine", KorrekturKindFormulare},
        {1401, "Meldebogenwerte der Beitragsarten", Korrektur1401},
        {1432, "Erziehungsberechtigte", Korrektur1432},
        {1464, "Statistikkategorien der Preise", Korrektur1464},
        {1498, "Gruppenzugehörigkeit ohne Ende", Korrektur1498},
        {1776, "BV-Modus der Beitragsorte", Korrektur1776},
        {1794, "Lange Termin-UIDs", KorrekturTerminUID},
        {1822, "Status aller Kinder", Korrektur1822},
        {1834, "Bezeichnungen der freien Felder", Korrektur1834},
        {1835, "Vorlagen der Karteiblätter", Vorlagen1835, Ordner},
        {1871, "Beitragsfreiheit der Verträge", Korrektur1871},
        {1909, "Vorlagen der Statistik", Vorlagen1909, Ordner},
        {1930, "Fremdschlüssel der Schichten", Korrektur1930},
        {1947, "Sage-Konten", Korrektur1947},
        {1954, "SEPA-Mandate", KorrekturSEPAMandate},
        {1967, "Erledigte Termine", Korrektur1967},
        {1975, "Unterlagenarten", Korrektur1975},
        {1989, "Meldebogen ignorieren", Korrektur1989},
        {1997, "Bezahlte Essengeldeingaben", Korrektur1997},
        {2014, "Notizen", KorrekturNotizen},
        {2057, "IBAN der Kassenbücher", KorrekturKubIBAN},
        {2064, "Kommunen der Kinder", Korrektur2064},
        {2109, "Vorlagen Meldebogen_MV", Vorlagen2109, Ordner},
        {2116, "Vorlagen KindGesundheitsUntersuchungen", Vorlagen2116, Ordner},
        {2121, "Vorlagen KuB_Projektblatt", Vorlagen2121, Ordner},
        {2147, "Vorlagen KinderWochenListen", Vorlagen2147, Ordner},
        {2164, "Haushalt der Einzahlungen", Korrektur2164},
        {2188, "Faktoren der Wochenberechnung", Korrektur2188},
        {2225, "Kind der Sollpositionen", Korrektur2225},
        {2243, "Programmversion der Beitragsorte", Korrektur2243},
        {2330, "Exportdaten", Korrektur2330},
        {2358, "SQL-Abfragen aktiv", Korrektur2358},
        {2388, "Vorlagen Unfallanzeigen", Korrektur2388, TKorrekturBedarf::ImportiereDruckvorlage},
        {2394, "Anwesenheitsarten aktiv", Korrektur2394},
        {2420, "Vorlagen KinderImpfungenlisten", Korrektur2420, Baum},
        {2422, "Vorlagen Meldebogen_TH", Korrektur2422, Baum},
        {2424, "Vorlagen Meldebogen_BRB", Korrektur2424, Baum},
        {2471, "Vorlagen Personalbedarf_BRB_2021", Vorlagen2471, Ordner},
        {2475, "Vorlagen BV_AbrechnungProZahlerUndKind", Korrektur2475, Baum},
        {2503, "Fremdschlüssel Unfallbearbeiter", Korrektur2503},
        {2537, "Eindeutige Kurznamen", KorrekturKurznamen},
        {2538, "Kurznamen in einer Form", KorrekturKurznamenNormalform},
        {2539, "Kurznamen ohne Formatzeichen", KorrekturKurznamenFormatzeichen},
    };
    return chain;
}
