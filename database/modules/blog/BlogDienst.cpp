/*
 * Writes the blog's entries, categories, template sets and imported appointments. The functions
 * that take a TSchreibAktion join the caller's action; those that take a connection run their
 * statements as one action through TSchreibAktion::Ausfuehren. The category tree is stored
 * redundantly: each QJ_BLOGK row has its parent, level, path and a list of child ids, so adding or
 * deleting a category also touches other rows. QJ_BLOGG links entries to categories and is
 * replaced, not compared, when an entry is saved.
 */
#include "BlogDienst.h"

#include "Clocks.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib_records.h"

#include <QSet>

namespace BlogDienst {

namespace {

// The ids 3 and 7 give "3,7". An empty list gives an empty text, which would not be valid inside
// IN (), so callers have to rule that case out.
QString IdListe(const QList<int> &Ids)
{
    QStringList texte;
    for (const int id : Ids)
        texte << QString::number(id);
    return texte.join(u',');
}

// Expects a query that already holds the UPDATE of the overload below; running it node by node
// saves preparing the statement again.
void SpeichereKnoten(FbQuery &Query, const TKategorieKnoten &Knoten)
{
    Query.param(QStringLiteral("VATER_ID")).setInt(Knoten.VaterID);
    Query.param(QStringLiteral("LFDNR")).setInt(Knoten.LfdNr);
    Query.param(QStringLiteral("EBENE")).setInt(Knoten.Ebene);
    Query.param(QStringLiteral("PFAD")).setText(Knoten.Pfad.left(128));
    Query.param(QStringLiteral("UNTEREBENE")).setText(Knoten.UnterEbene.left(128));
    Query.param(QStringLiteral("ID")).setInt(Knoten.ID);
    Query.execute();
}

// Writes the tree back without the nodes in Ohne, which also vanish from the child lists of the
// remaining nodes.
void SpeichereKnoten(FbTransaction &Transaktion, const QList<TKategorieKnoten> &Knoten, const QSet<int> &Ohne)
{
    FbQuery q(Transaktion);
    q.setSql(QStringLiteral("UPDATE QJ_BLOGK SET VATER_ID=:VATER_ID, LFDNR=:LFDNR, EBENE=:EBENE, PFAD=:PFAD, "
                            "UNTEREBENE=:UNTEREBENE WHERE ID=:ID"));
    // Works on a copy of each node, so the caller's tree keeps its child lists even if the save
    // fails.
    for (TKategorieKnoten knoten : Knoten) {
        if (Ohne.contains(knoten.ID))
            continue;
        QStringList kinder = knoten.UnterEbene.split(u';', Qt::SkipEmptyParts);
        kinder.removeIf([&Ohne](const QString &Id) { return Ohne.contains(Id.toInt()); });
        // With 7 in Ohne, "4;7;9;" becomes "4;9;". The closing semicolon has to stay, because
        // SpeichereKategorie appends a new child directly behind it.
        knoten.UnterEbene = kinder.isEmpty() ? QString() : kinder.join(u';') + u';';
        SpeichereKnoten(q, knoten);
    }
}

// The row's id; a new row gets one from Generator first.
int IdVon(FbDataSet &Zeile, const QString &Generator)
{
    // The record must be in edit mode before a new id can be set, and the callers go on to write
    // further fields.
    EnsureEditMode(&Zeile);
    FbField id = Zeile.field(QStringLiteral("ID"));
    if (id.isNull() || id.asInt() == 0)
        id.setInt(Datenbank().GenID(Generator));
    return id.asInt();
}

}  // namespace

int SpeichereEintrag(TSchreibAktion &Aktion, FbDataSet &Eintrag, const QList<int> &Kategorien)
{
    // Has to come before the first change, so that the record is written in the same action as the
    // category links below.
    Aktion.Bind(Eintrag);
    const int id = IdVon(Eintrag, QStringLiteral("QJ_BLOG"));
    // The same clock as the publication stamp, so the next run publishes the entry once.
    Eintrag.field(QStringLiteral("ERSTELLTAM")).setDateTime(Clocks::now());
    // A text of nothing but blanks is stored as NULL, so an empty field has one form in the
    // database.
    for (const QString &feld : {QStringLiteral("AUFMACHER"), QStringLiteral("TEXT")})
        if (Eintrag.field(feld).asText().trimmed().isEmpty())
            Eintrag.field(feld).setNull();
    Eintrag.post();
    FbQuery q(Aktion.Transaktion());
    // Drops all links of the entry and writes the given list anew, which covers added and removed
    // categories alike. An empty list leaves the entry without a category.
    q.setSql(QStringLiteral("DELETE FROM QJ_BLOGG WHERE BLOG_ID=:ID"));
    q.param(0).setInt(id);
    q.execute();
    q.setSql(QStringLiteral("INSERT INTO QJ_BLOGG (BLOG_ID, BLOGK_ID) VALUES (:BLOG_ID, :BLOGK_ID)"));
    for (const int kategorie : Kategorien) {
        q.param(0).setInt(id);
        q.param(1).setInt(kategorie);
        q.execute();
    }
    return id;
}

int SpeichereKategorie(TSchreibAktion &Aktion, FbDataSet &Kategorie, int VaterId)
{
    Aktion.Bind(Kategorie);
    // Has to be determined before IdVon, which gives a new row its id and would make it look like
    // an existing one.
    const bool neu = Kategorie.field(QStringLiteral("ID")).isNull() || Kategorie.field(QStringLiteral("ID")).asInt() == 0;
    const int id = IdVon(Kategorie, QStringLiteral("QJ_BLOGK"));
    // The root level is the top of the tree (-1), as the tree saves it.
    Kategorie.field(QStringLiteral("VATER_ID")).setInt(VaterId > 0 ? VaterId : -1);
    Kategorie.field(QStringLiteral("DATUM")).setDate(Clocks::workingDate());
    // Only a new category gets its place in the tree here. An existing one keeps its LFDNR, EBENE
    // and PFAD, which SpeichereBaum writes.
    if (neu) {
        FbQuery q(Aktion.Transaktion());
        int ebene = 0;
        QString pfad;
        if (VaterId > 0) {
            q.setSql(QStringLiteral("SELECT EBENE, PFAD FROM QJ_BLOGK WHERE ID=:ID"));
            q.param(0).setInt(VaterId);
            q.execute();
            // A child lies one level below its parent and extends the parent's path. Under a
            // parent with EBENE 1 and PFAD "3;8;", the new id 12 gets EBENE 2 and PFAD "3;8;12;".
            // A category at the root starts with level 0 and its own id as path.
            ebene = q.eof() ? 0 : q.field(0).asInt() + 1;
            pfad = q.eof() ? QString() : q.field(1).asText();
            q.close();
            // Without COALESCE a parent that has no children yet would stay at NULL, since joining
            // text to NULL gives NULL in SQL. With it, NULL becomes "12;" and "9;" becomes
            // "9;12;".
            q.setSql(QStringLiteral("UPDATE QJ_BLOGK SET UNTEREBENE=COALESCE(UNTEREBENE, '') || :KIND WHERE ID=:ID"));
            q.param(0).setText(QString::number(id) + u';');
            q.param(1).setInt(VaterId);
            q.execute();
        }
        // The number runs over the whole table, not per parent, so a new category sorts behind all
        // existing ones; in an empty table it is 1.
        q.setSql(QStringLiteral("SELECT COALESCE(MAX(LFDNR), 0) + 1 FROM QJ_BLOGK"));
        q.execute();
        Kategorie.field(QStringLiteral("LFDNR")).setInt(q.field(0).asInt());
        q.close();
        Kategorie.field(QStringLiteral("EBENE")).setInt(ebene);
        Kategorie.field(QStringLiteral("PFAD")).setText(pfad + QString::number(id) + u';');
    }
    Kategorie.post();
    return id;
}

TUmfang KategorienUmfang(FbTransaction &Lesen, const QList<int> &Ids)
{
    TUmfang umfang;
    umfang.Kategorien = int(Ids.size());
    // Without ids there is nothing to count, and the IN list below would be empty and refused by
    // the database.
    if (Ids.isEmpty())
        return umfang;
    FbQuery q(Lesen);
    // The ids are numbers of the tree, not user text.
    q.setSql(QStringLiteral("SELECT COUNT(DISTINCT BLOG_ID) FROM QJ_BLOGG WHERE BLOGK_ID IN (%1)").arg(IdListe(Ids)));
    q.execute();
    umfang.Eintraege = q.field(0).asInt();
    q.close();
    return umfang;
}

void SpeichereBaum(FbConnection &Connection, const QList<TKategorieKnoten> &Knoten)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) { SpeichereKnoten(t, Knoten, {}); });
}

// Deletes exactly the ids given and does not search for subcategories, so the caller has to list
// those too. Baum may still contain the deleted nodes; they are left out when the rest is written
// back.
void LoescheKategorien(FbConnection &Connection, const QList<int> &Ids, const QList<TKategorieKnoten> &Baum)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        FbQuery q(t);
        q.setSql(QStringLiteral("DELETE FROM QJ_BLOGK WHERE ID=:ID"));
        for (const int id : Ids) {
            q.param(0).setInt(id);
            q.execute();
        }
        SpeichereKnoten(t, Baum, QSet<int>(Ids.cbegin(), Ids.cend()));
    });
}

void LoescheEintrag(FbConnection &Connection, int EintragId)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        FbQuery q(t);
        q.setSql(QStringLiteral("DELETE FROM QJ_BLOG WHERE ID=:ID"));
        q.param(0).setInt(EintragId);
        q.execute();
    });
}

void LoescheVorlagensatz(FbConnection &Connection, int SetId)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        FbQuery q(t);
        // The files go first, then the set they belong to. The test on TITEL_ID limits the second
        // delete to the rows among which SpeichereVorlagensaetze looks for its sets.
        q.setSql(QStringLiteral("DELETE FROM QJ_BLOGT WHERE TEMPLATE_ID=:ID"));
        q.param(0).setInt(SetId);
        q.execute();
        q.setSql(QStringLiteral("DELETE FROM QJ_UNIVERS WHERE ID=:ID AND TITEL_ID=61"));
        q.param(0).setInt(SetId);
        q.execute();
    });
}

// Adds the category to each entry and leaves the entry's other categories alone.
void OrdneZu(FbConnection &Connection, const QList<int> &EintragIds, int KategorieId)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        FbQuery loeschen(t);
        loeschen.setSql(QStringLiteral("DELETE FROM QJ_BLOGG WHERE BLOG_ID=:B AND BLOGK_ID=:K"));
        FbQuery einfuegen(t);
        einfuegen.setSql(QStringLiteral("INSERT INTO QJ_BLOGG (BLOG_ID, BLOGK_ID) VALUES (:B, :K)"));
        // Deleting the link before inserting it means that an entry already in the category, or
        // listed twice, still ends up with one link. Both statements name entry and category in
        // the same order, so the positions fit both.
        for (const int id : EintragIds)
            for (FbQuery *q : {&loeschen, &einfuegen}) {
                q->param(0).setInt(id);
                q->param(1).setInt(KategorieId);
                q->execute();
            }
    });
}

// Replaces the files of each set and returns the new id of the file named GewaehlteDatei, or 0
// when no name matches. File rows get new ids on every save, so an id the caller remembered from
// before is no longer valid. If several sets contain the name, the last one counts.
int SpeichereVorlagensaetze(FbConnection &Connection, const QList<TVorlagensatz> &Saetze, const QString &GewaehlteDatei)
{
    return TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        int auswahl = 0;
        FbQuery q(t);
        for (const TVorlagensatz &satz : Saetze) {
            // A set is found by name regardless of case; of several with the same name the lowest
            // id is used. Only when there is none does GetUniversID supply the id.
            q.setSql(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND UPPER(KURZ)=UPPER(:K) ORDER BY ID"));
            q.param(0).setText(satz.Name);
            q.execute();
            int setId = q.eof() ? 0 : q.field(0).asInt();
            q.close();
            if (setId == 0)
                setId = dmOT().GetUniversID(q, 61, satz.Name, satz.Name);
            // The query was lent to GetUniversID above, so its text is set again here before use.
            q.setSql(QStringLiteral("DELETE FROM QJ_BLOGT WHERE TEMPLATE_ID=:T"));
            q.param(0).setInt(setId);
            q.execute();
            q.setSql(QStringLiteral("INSERT INTO QJ_BLOGT ( ID,  TEMPLATE_ID,  DATEINAME,  DATEI) VALUES  (:ID, "
                                    ":TEMPLATE_ID, :DATEINAME, :DATEI)"));
            for (const auto &[name, inhalt] : satz.Dateien) {
                const int id = Datenbank().GenID(QStringLiteral("QJ_BLOGT"));
                q.param(QStringLiteral("ID")).setInt(id);
                q.param(QStringLiteral("TEMPLATE_ID")).setInt(setId);
                q.param(QStringLiteral("DATEINAME")).setText(name);
                q.param(QStringLiteral("DATEI")).setBlob(inhalt);
                q.execute();
                if (!GewaehlteDatei.isEmpty() && name.compare(GewaehlteDatei, Qt::CaseInsensitive) == 0)
                    auswahl = id;
            }
        }
        return auswahl;
    });
}

// Returns one log line per appointment, in the order of the list, whether it was inserted or
// ignored.
QStringList SpeichereTermine(FbConnection &Connection, const QList<TTermin> &Termine, int AutorId)
{
    return TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        QStringList protokoll;
        FbQuery q(t);
        for (const TTermin &termin : Termine) {
            const TDateTime datum = TDateTime::fromDate(termin.Datum);
            const QString datumText = DateToStrOrEmpty(datum);
            // Only the same appointment (same date and title) counts as imported already.
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG WHERE DATUM=:D AND COALESCE(TITEL, '')=:T"));
            q.param(0).setDate(datum);
            q.param(1).setText(termin.Titel);
            q.execute();
            const bool vorhanden = q.field(0).asInt() > 0;
            q.close();
            if (vorhanden) {
                protokoll.append(QStringLiteral("Ignoriert ") + datumText);
                continue;
            }
            QString betrifft = termin.Titel;
            // Keeps BETRIFFT within 60 characters: a title of 75 is cut to 58 plus two dots, while
            // one of exactly 60 stays whole. TITEL receives the full text.
            if (betrifft.size() > 60)
                betrifft = betrifft.left(58).trimmed() + QStringLiteral("..");
            q.setSql(QStringLiteral("INSERT INTO QJ_BLOG ( ID,  ERSTELLTVON,  ERSTELLTAM,  BETRIFFT,  DATUM,  TITEL,  "
                                    "AUFMACHER) VALUES (:ID, :VON, :AM, :BETRIFFT, :DATUM, :TITEL, :AUFMACHER)"));
            q.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BLOG")));
            if (AutorId > 0)
                q.param(QStringLiteral("VON")).setInt(AutorId);
            else
                q.param(QStringLiteral("VON")).setNull();
            q.param(QStringLiteral("AM")).setDateTime(Clocks::now());
            q.param(QStringLiteral("BETRIFFT")).setText(betrifft);
            q.param(QStringLiteral("DATUM")).setDate(datum);
            q.param(QStringLiteral("TITEL")).setBlobText(termin.Titel);
            q.param(QStringLiteral("AUFMACHER")).setBlobText(termin.Aufmacher);
            q.execute();
            protokoll.append(QStringLiteral("Eingefügt ") + datumText);
        }
        return protokoll;
    });
}

void StempleVeroeffentlicht(FbConnection &Connection, bool NurNeue, const TDateTime &Stempel)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &t) {
        FbQuery q(t);
        // With NurNeue, entries never published or saved since their last publication are stamped,
        // but not those saved after Stempel. With a stamp of 10:00, an entry saved at 10:05 stays
        // due for the next run.
        q.setSql(NurNeue ? QStringLiteral("UPDATE QJ_BLOG SET PUBLISHED=:P WHERE (ERSTELLTAM>PUBLISHED OR PUBLISHED IS NULL) "
                                          "AND (ERSTELLTAM<=:Q OR ERSTELLTAM IS NULL)")
                         : QStringLiteral("UPDATE QJ_BLOG SET PUBLISHED=:P"));
        q.param(QStringLiteral("P")).setDateTime(Stempel);
        // Q occurs only in the first of the two statements, so it may be bound only for that one.
        if (NurNeue)
            q.param(QStringLiteral("Q")).setDateTime(Stempel);
        q.execute();
    });
}

}  // namespace BlogDienst
