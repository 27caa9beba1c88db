/*
 * Finds out where an entry of a code list is used, deletes it after moving its references, and
 * exports the lists as text. UniversVerwendung turns the table in Referenzen into a count and a
 * list of statements, which it does not run; UniversEintragLoeschen asks the user on that basis
 * and then runs them together with the deletion in one write action. A negative count is a refusal
 * code, so it has to be told apart from a real number of uses. ExportListen stands apart from this
 * and only reads the database.
 */
#include "dm_Univers.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "TextFile.h"
#include "UserInteraction.h"
#include "dm_Init.h"
#include "qj_const_univers.h"
#include "vz7_sys.h"

#include <QFile>

#include <algorithm>

namespace {

// A reference of a list's entries: table and column, and whether it holds the short name
// (counted only: such a reference cannot be moved).
struct Referenz {
    const char *Tabelle;
    const char *Feld;
    bool Kurz = false;
};

// Each pair names a column that holds the ID of an entry, or its short name where the third value
// is true. The names go into the SQL text as they stand and cannot be bound, so they have to stay
// literals. A list number without a case gives an empty list, and nothing is counted for it.
QList<Referenz> Referenzen(int TitelID)
{
    switch (TitelID) {
    case 1: return {{"QJ_KIND", "STAATSANG"}, {"QJ_ADR", "STAATSANG"}};
    case 2: return {{"QJ_KIND", "HERKUNFT"}, {"QJ_ADR", "HERKUNFT"}};
    case 3: return {{"QJ_KIND", "SPRACHE"}, {"QJ_ADR", "SPRACHE"}};
    case 5: return {{"QJ_KIND", "KONFESSION"}, {"QJ_ADR", "KONFESSION"}};
    case 4: return {{"QJ_ADR", "FAMST"}};
    case 6: return {{"QJ_KIND", "EB1STELL"}, {"QJ_KIND", "EB2STELL"}};
    case 7: return {{"QJ_KIND", "KRITERIUM"}};
    case 8: return {{"QJ_KIND", "KRITERIUM2"}};
    case 9: return {{"QJ_KITA", "BEITABORT"}, {"QJ_BEIORT", "ORT_ID"}};
    case 10: return {{"QJ_KITA", "MICOSLAUF"}};
    case 12: return {{"QJ_KITA", "KOSTENST_ID"}};
    case 13: return {{"QJ_KIND", "BEZIRK_ID"}, {"QJ_ADR", "BEZIRK_ID"}, {"QJ_ELTERN", "BEZIRK"}};
    case 17: return {{"QJ_KIND", "BEHINDERUNG"}, {"QJ_KINDBEHIN", "BEHINDERUNG_ID"}};
    case 24: return {{"QJ_TODO", "PRIO", true}};
    case 25: return {{"QJ_WIEDERV", "WVGRUND"}};
    case 26: return {{"QJ_ADR_G", "ADRGRP_ID"}};
    case 28: return {{"QJ_ADR", "MITKRAFTART"}};
    case 29: return {{"QJ_ADR", "MITQUALIFIKATION"}};
    case 30: return {{"QJ_MITHIS", "BELEGUNGSART"}};
    case 31: return {{"QJ_MITHIS", "BEFRISTUNGSGRUND"}};
    case 32: return {{"QJ_MITHIS", "VERGUETUNG"}};
    case 33: return {{"QJ_MITHIS", "VERTRAGSART"}};
    case 34: return {{"QJ_MITHIS", "ARBEITSSTATUS"}};
    case 35: return {{"QJ_MITHIS", "ARBEITSZEIT"}};
    case 36: return {{"QJ_MITHIS", "ARBEITSWEISE"}};
    case 39: return {{"QJ_KITA", "ZENTRAEGER_ID"}};
    case 40: return {{"QJ_KITA", "KITAART_ID"}};
    case 41: return {{"QJ_GRUPPE", "ART500_ID"}};
    case 42: return {{"QJ_MITHIS", "STELLENPLAN"}};
    case 43: return {{"QJ_MITHIS", "WECHSELGRUND"}};
    case 44: return {{"QJ_BEITRAG", "STA_BERLIN", true}};
    case 48: return {{"QJ_BEITRAG", "STA_BERLIN_P", true}};
    case 49: return {{"QJ_BEITRAG", "STA_DRESDEN_P", true}};
    case 60: return {{"QJ_BEITRAG", "STA_BRANDENBURG_P", true}};
    case 68: return {{"QJ_BEITRAG", "STA_SN_P_2011", true}};
    case 45: return {{"QJ_KIND", "BEITRARTBA"}};
    case 54: return {{"QJ_INVENTAR", "ART"}};
    case 55: return {{"QJ_INVENTAR", "EIGENTUM"}};
    case 56: return {{"QJ_INVENTAR", "INTERVALL"}};
    case 57: return {{"QJ_INVENTAR", "STANDORT"}};
    case 58: return {{"QJ_INVENTAR", "ABSCHREIBUNG"}};
    case 59: return {{"QJ_KINDFOERD", "FOERDERUNG_ID"}};
    case 61: return {{"QJ_BLOGT", "TEMPLATE_ID"}};
    case 65: return {{"QJ_KITA", "MB_NRW_600"}};
    case 66: return {{"QJ_ADR", "MITKENNZEICHEN"}};
    default: return {};
    }
}

// The lists whose entries may be deleted.
bool Loeschbar(int TitelID)
{
    // A list number missing here makes UniversVerwendung answer -1 before it looks at Referenzen,
    // so a new list with deletable entries has to be added in both places.
    static const QList<int> listen = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 16, 17, 20, 21, 24, 25, 26,
                                      28, 29, 30, 31, 32, 33, 34, 35, 36, 39, 40, 41, 42, 43, 44, 45, 48, 49, 54,
                                      55, 56, 57, 58, 59, 60, 61, 65, 66, 68};
    return listen.contains(TitelID);
}

}  // namespace

TUniversVerwendung UniversVerwendung(FbQuery &Query, int TitelID, int ID, const QString &Kurz)
{
    TUniversVerwendung verwendung;
    // Trimming and capitals make " posteing " match POSTEING. The test comes before the counting,
    // so such an entry gives -2 even when no row refers to it.
    const QString kurz = UpperChars(Kurz.trimmed());
    if ((TitelID == 25 && (kurz == u"POSTEING" || kurz == u"UEBERGANG")) || (TitelID == 34 && kurz == u"N")) {
        verwendung.Anzahl = -2;
        return verwendung;
    }
    if (!Loeschbar(TitelID)) {
        verwendung.Anzahl = -1;
        return verwendung;
    }
    for (const Referenz &r : Referenzen(TitelID)) {
        const QString tabelle = QString::fromLatin1(r.Tabelle), feld = QString::fromLatin1(r.Feld);
        Query.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=:WERT").arg(tabelle, feld));
        if (r.Kurz)
            Query.param(QStringLiteral("WERT")).setText(Kurz);
        else
            Query.param(QStringLiteral("WERT")).setInt(ID);
        Query.execute();
        // Adds up references, not rows: in list 6 a QJ_KIND row with the entry in both EB1STELL
        // and EB2STELL counts as 2.
        verwendung.Anzahl += Query.field(0).asInt();
        Query.close();
        // A reference by short name is counted but adds no statement, so a list with only such
        // references leaves Umhaengen empty, and a used entry of it is refused.
        if (r.Kurz)
            continue;
        // The UPDATE has to run before the DELETE. When group 3 is replaced by 5, an address only
        // in 3 is moved to 5; an address in both is passed over by the UPDATE, and the DELETE then
        // removes its row for 3.
        if (tabelle == u"QJ_ADR_G") {
            // An address already in the new group keeps that one membership.
            verwendung.Umhaengen << QStringLiteral("UPDATE QJ_ADR_G G SET ADRGRP_ID=:ANEUE_ID WHERE ADRGRP_ID=:ALTE_ID "
                                                   "AND NOT EXISTS (SELECT * FROM QJ_ADR_G X WHERE X.ADR_ID=G.ADR_ID "
                                                   "AND X.ADRGRP_ID=:ANEUE_ID)")
                                 << QStringLiteral("DELETE FROM QJ_ADR_G WHERE ADRGRP_ID=:ALTE_ID");
        } else {
            verwendung.Umhaengen << QStringLiteral("UPDATE %1 SET %2=:ANEUE_ID WHERE %2=:ALTE_ID").arg(tabelle, feld);
        }
    }
    return verwendung;
}

bool UniversEintragLoeschen(FbConnection &Connection, int ID, const QString &ListName)
{
    if (ID == 0)
        return false;
    FbTransaction lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbQuery query(lesen);
    query.setSql(QStringLiteral("SELECT TITEL_ID, KURZ, BEZ FROM QJ_UNIVERS WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(ID);
    query.execute();
    if (query.eof())
        return false;
    const int titel = query.field(0).asInt();
    const QString kurz = query.field(1).asText(), bez = query.field(2).asText();
    query.close();

    // andere and texte are filled in step, so the position the user picks among the texts is also
    // the position of the ID.
    QList<int> andere;
    QStringList texte;
    query.setSql(QStringLiteral("SELECT ID, KURZ, BEZ FROM QJ_UNIVERS WHERE TITEL_ID=:T AND ID<>:ID ORDER BY KURZ"));
    query.param(QStringLiteral("T")).setInt(titel);
    query.param(QStringLiteral("ID")).setInt(ID);
    for (query.execute(); !query.eof(); query.next()) {
        andere << query.field(0).asInt();
        texte << query.field(1).asText() + QStringLiteral(" - ") + query.field(2).asText();
    }
    query.close();
    if (andere.isEmpty()) {
        ShowInfoBox(QStringLiteral("Sie benötigen mindestens einen Listenparameter\rDeshalb kann dieser Listenparameter "
                                   "nicht gelöscht werden."));
        return false;
    }

    const TUniversVerwendung verwendung = UniversVerwendung(query, titel, ID, kurz);
    int neu = 0;
    if (verwendung.Anzahl != 0) {
        QString text = QStringLiteral("Der Listenparameter ") + kurz + QStringLiteral(" - ") + bez;
        text += verwendung.Anzahl < 0
                    ? QStringLiteral(" wird intern benötigt und kann deshalb nicht gelöscht werden.")
                    : QStringLiteral(" wird %1-mal verwendet und kann deshalb nicht gelöscht werden.").arg(verwendung.Anzahl);
        // Refuses when the count is a code below 0 or when there is no statement to move the
        // references; otherwise the same text opens the question about a replacement.
        if (verwendung.Anzahl < 0 || verwendung.Umhaengen.isEmpty()) {
            ShowInfoBox(text);
            return false;
        }
        if (!ConfirmBox(text + QStringLiteral("\rSoll der Listenparameter ") + ListName
                             + QStringLiteral(" ersetzt werden ?")))
            return false;
        int index = 0;
        if (!UserInteraction::current().chooseItem(QStringLiteral("Listenparameter ersetzen durch:"),
                                                   QStringLiteral("Listenparameter ersetzen durch:"), texte, index))
            return false;
        // The index must fit andere before it is used: with three other entries, 0 to 2 are
        // accepted.
        if (index < 0 || index >= andere.size()) {
            ShowInfoBox(text);
            return false;
        }
        neu = andere.at(index);
    }
    if (!JaNeinFrage(QStringLiteral("Soll der Datensatz gelöscht werden ?")))
        return false;
    // Ends the read-only transaction before the write action starts; what was read from it is
    // already held in local variables.
    lesen.rollback();
    // The moves come first and share the transaction T with the deletion, so the entry goes only
    // together with the change of its references.
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &T) {
        FbQuery schreiben(T);
        for (const QString &sql : verwendung.Umhaengen) {
            schreiben.setSql(sql);
            // The DELETE for QJ_ADR_G has no ANEUE_ID, so that parameter is set only where the
            // statement contains it; ALTE_ID occurs in each of them.
            if (schreiben.paramIndex(QStringLiteral("ANEUE_ID")) >= 0)
                schreiben.param(QStringLiteral("ANEUE_ID")).setInt(neu);
            schreiben.param(QStringLiteral("ALTE_ID")).setInt(ID);
            schreiben.execute();
        }
        schreiben.setSql(QStringLiteral("DELETE FROM QJ_UNIVERS WHERE ID=:ID"));
        schreiben.param(QStringLiteral("ID")).setInt(ID);
        schreiben.execute();
    });
    return true;
}

void UniversInitialisieren(FbConnection &Connection, TLand Land)
{
    TSchreibAktion::Ausfuehren(Connection, [&](FbTransaction &T) { dmInit().InitDatabase(T, Land); });
}

int TdmUnivers::ExportListen(FbTransaction &Transaction, const QString &FileName)
{
    QStringList schluessel;
    for (const TUniversTitelRecord &rec : UniversTitel)
        if (!rec.Feld.isEmpty())
            schluessel << rec.Feld.toString() + u';' + QString::number(rec.Nr) + u';';
    // Sorts the whole text, key first. Should two lists share a key, their numbers compare as
    // text, so "X;10;" comes before "X;9;".
    std::sort(schluessel.begin(), schluessel.end());
    QStringList zeilen;
    FbQuery query(Transaction);
    for (const QString &eintrag : schluessel) {
        const QString key = eintrag.section(u';', 0, 0);
        const int nr = eintrag.section(u';', 1, 1).toInt();
        if (nr == 0)
            continue;
        query.setSql(QStringLiteral("SELECT KURZ, BEZ FROM QJ_UNIVERS WHERE TITEL_ID=:T ORDER BY KURZ"));
        query.param(QStringLiteral("T")).setInt(nr);
        // One arg call fills all three places at once, so a "%2" inside a KURZ or BEZ is kept as
        // text and not replaced.
        for (query.execute(); !query.eof(); query.next())
            zeilen << QStringLiteral("UNIVERS=%1;%2;%3;").arg(key, query.field(0).asText(), query.field(1).asText());
        query.setSql(QStringLiteral("SELECT STATUS, BEZ FROM QJ_STATUS WHERE TITEL_ID=:T ORDER BY STATUS"));
        query.param(QStringLiteral("T")).setInt(nr);
        for (query.execute(); !query.eof(); query.next())
            zeilen << QStringLiteral("UNIVERS=%1;%2;%3;").arg(key, query.field(0).asText(), query.field(1).asText());
    }
    query.close();
    // The file is opened, and thereby emptied, only after all queries have run, so a database
    // error leaves an existing file untouched.
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(TextFile::encode(zeilen, TextFile::Encoding::Windows1252)) < 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    return static_cast<int>(zeilen.size());
}

TdmUnivers &dmUnivers()
{
    return SingleInstance<TdmUnivers>::get();
}
