/*
 * Carries out the longer corrections of the chain, those that need loops, conditions or a report,
 * and writes the reports. A correction receives the run L, changes data through L.qu and reads
 * through the datasets of L.Module, fetching a result completely before it changes the rows behind
 * it. KorrekturGUID and KorrekturTerminUID gather one line per affected row and pass them to
 * KorrekturProtokoll, which saves the full text and then shows a short message. Saving comes
 * before the chain's commit, so a protocol that cannot be written takes its correction back with
 * it.
 */
#include "dm_Korrektur.h"

#include "CaseMap.h"
#include "FileErrors.h"
#include "GermanFormat.h"
#include "TextFile.h"
#include "UpdateKopie.h"
#include "UserInteraction.h"
#include "dm_OT.h"
#include "jqnIniFile.h"
#include "jqnShellFolder.h"
#include "qj_const.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QFile>
#include <QLocale>

namespace {

void Exec(TKorrekturLauf &Lauf, const QString &SQL)
{
    ExecSQL(Lauf.qu, SQL);
}

}  // namespace

namespace {

QString ProtokollPfad(const QString &Datei)
{
    return IncludeTrailingDelimiter(GetDocumentsDir()) + Datei;
}

// Where the documents folder cannot take a protocol: the user's data folder.
QString ErsatzPfad(const QString &Datei)
{
    QString folder;
    GetUserDataFolder(QStringLiteral("Protokolle"), IniCompanyFolder(), folder);
    return IncludeTrailingDelimiter(folder) + Datei;
}

// The text names the path it is stored under, so it belongs to one place: for another folder it
// has to be built again, not just saved there.
QStringList ProtokollText(const QString &Pfad, const QString &Ueberschrift, const QStringList &Zeilen)
{
    const QString double80 = QString(80, u'=');
    return QStringList{QStringLiteral("Dieses Protokoll wurde gespeichert unter: "), Pfad, QString(80, u'-'),
                       Ueberschrift, double80}
         + Zeilen + QStringList{double80};
}

void Speichern(const QString &Pfad, const QStringList &Text)
{
    QFile file(Pfad);
    // Windows-1252 is the encoding asked for, but the one writableEncoding returns for this text
    // is used, since names of people can hold characters that Windows-1252 lacks.
    const QByteArray bytes = TextFile::encode(Text, TextFile::writableEncoding(Text, TextFile::Encoding::Windows1252));
    // QFile buffers what is written, so a full disk may show only at flush; without that test the
    // protocol could be cut short unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0 || !file.flush())
        throw FileErrors::writeFailed(Pfad, file);
    file.close();
    // Closing can still fail, so the error state is tested once more before the file is reported
    // as written.
    if (file.error() != QFileDevice::NoError)
        throw FileErrors::writeFailed(Pfad, file);
    TUpdateKopie::ProtokollGeschrieben(Pfad);
}

// A line of the protocol as the box shows it: a long one cut.
QString Beispiel(const QString &Zeile)
{
    constexpr qsizetype Laenge = 150;
    // A line of up to 150 characters stays whole; a longer one keeps 149 and gets the ellipsis as
    // its 150th.
    return QStringLiteral("  ") + (Zeile.size() <= Laenge ? Zeile : Zeile.left(Laenge - 1) + u'…');
}

// The protocol in a few lines: never its whole text, which may run to thousands of lines.
void Zeigen(const QString &Pfad, const TProtokollMeldung &Meldung, const QStringList &Zeilen)
{
    QStringList text{Meldung.Was};
    if (Meldung.Beispiele) {
        // Two lines, or the first and the number of the others: the box fits a screen of
        // 1024 x 768 at the largest font the user can choose.
        const qsizetype gezeigt = Zeilen.size() <= 2 ? Zeilen.size() : 1;
        for (qsizetype i = 0; i < gezeigt; ++i)
            text << Beispiel(Zeilen.at(i));
        // With two lines both are shown and nothing is added. With five, the first is shown and "4
        // weitere" follows, so the number here is at least 2 and the plural always fits.
        if (gezeigt < Zeilen.size())
            text << QStringLiteral("  … und %1 weitere").arg(QLocale(QLocale::German).toString(Zeilen.size() - gezeigt));
    }
    text << Meldung.Pruefen << QStringLiteral("Das vollständige Protokoll steht in der Datei:") << Pfad;
    UserInteraction::Message message;
    message.caption = QStringLiteral("Update der Datenbank");
    message.text = text.join(u'\r');
    message.buttons = {UserInteraction::Button::Ok};
    UserInteraction::current().ask(message);
}

}  // namespace

QString Anzahl(qsizetype Zahl, const char *Einzahl, const char *Mehrzahl)
{
    // Only 1 takes the singular, so 0 takes the plural. The German locale groups the digits: 1234
    // gives "1.234 Verträge". The words are decoded as UTF-8 because of their umlauts.
    return QLocale(QLocale::German).toString(Zahl) + u' ' + QString::fromUtf8(Zahl == 1 ? Einzahl : Mehrzahl);
}

QStringList KorrekturProtokollText(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen)
{
    // This function, KorrekturProtokollSpeichern and KorrekturProtokollZeigen are the separate
    // steps of a protocol. Each derives the path anew from Datei, so all three must get the same
    // name for the text, the file and the message to agree.
    return ProtokollText(ProtokollPfad(Datei), Ueberschrift, Zeilen);
}

void KorrekturProtokollSpeichern(const QString &Datei, const QStringList &Text)
{
    // Knows only the documents folder: a failed save passes on to the caller, while
    // KorrekturProtokollSchreiben tries a second folder.
    Speichern(ProtokollPfad(Datei), Text);
}

void KorrekturProtokollZeigen(const QString &Datei, const TProtokollMeldung &Meldung, const QStringList &Zeilen)
{
    Zeigen(ProtokollPfad(Datei), Meldung, Zeilen);
}

QString KorrekturProtokollSchreiben(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen)
{
    QString pfad = ProtokollPfad(Datei);
    try {
        // Only an EFileError leads to the second folder; any other exception passes straight on.
        Speichern(pfad, ProtokollText(pfad, Ueberschrift, Zeilen));
    } catch (const EFileError &) {
        // The correction is kept only with its protocol: when the data folder cannot take it
        // either, its error passes on and the correction is rolled back.
        const QString ersatz = ErsatzPfad(Datei);
        // Built anew for the other path, as the text names its own place.
        Speichern(ersatz, ProtokollText(ersatz, Ueberschrift, Zeilen));
        ShowInfoBox(QStringLiteral("Fehler beim Speichern von ") + pfad + QStringLiteral("\r")
                    + QStringLiteral("Das Protokoll wurde stattdessen gespeichert unter: ") + ersatz);
        pfad = ersatz;
    }
    // The path at which the protocol really lies, which may be the second folder. The message must
    // be shown with this value, not with one derived from Datei again.
    return pfad;
}

void KorrekturProtokollMelden(const QString &Pfad, const TProtokollMeldung &Meldung, const QStringList &Zeilen)
{
    Zeigen(Pfad, Meldung, Zeilen);
}

void KorrekturProtokoll(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen,
                        const TProtokollMeldung &Meldung)
{
    // Without lines there is neither a file nor a message. The file is written first, as the
    // argument, so the message never names a protocol that could not be saved.
    if (!Zeilen.isEmpty())
        Zeigen(KorrekturProtokollSchreiben(Datei, Ueberschrift, Zeilen), Meldung, Zeilen);
}

void KorrekturBeitragsorte(TKorrekturLauf &L)
{
    FbQuery &qu = L.qu;
    // BEIORT_ID is the older column of QJ_BEITRAG. Where it is absent, the statements below would
    // fail, and there is nothing to carry over.
    if (FieldExists(qu, QStringLiteral("QJ_BEITRAG"), QStringLiteral("BEIORT_ID"))) {
        // The EXISTS limits the update to rows whose place is known; without it a missing match
        // would overwrite ORT_ID with NULL.
        Exec(L, QStringLiteral("UPDATE QJ_BEITRAG B SET ORT_ID=(SELECT O.ORT_ID FROM QJ_BEIORT O WHERE O.ID=B.BEIORT_ID) "
                               "WHERE EXISTS (SELECT 1 FROM QJ_BEIORT O WHERE O.ID=B.BEIORT_ID AND O.ORT_ID IS NOT NULL)"));
        Exec(L, QStringLiteral("UPDATE QJ_BEITAB T SET BEIORT_ID=(SELECT B.BEIORT_ID FROM QJ_BEITRAG B WHERE B.ID=T.BEITRAG_ID) "
                               "WHERE EXISTS (SELECT 1 FROM QJ_BEITRAG B WHERE B.ID=T.BEITRAG_ID)"));
    }
    UserInteraction::current().beep();
}

void KorrekturBeitragsstufen(TKorrekturLauf &L)
{
    // Has to run before the list is read, because the merging below compares ORT_ID.
    Exec(L, QStringLiteral("UPDATE QJ_BEISTUFE_S S SET ORT_ID=(SELECT O.ORT_ID FROM QJ_BEIORT O WHERE O.ID=S.BEIORT_ID) "
                           "WHERE EXISTS (SELECT 1 FROM QJ_BEIORT O WHERE O.ID=S.BEIORT_ID)"));
    FbDataSet &dt = L.Module.dt;
    // The sort puts levels with the same place and short name next to each other, so comparing
    // each row with the last one kept is enough.
    OpenSQL(dt, QStringLiteral("SELECT ID,KURZ,ORT_ID FROM QJ_BEISTUFE_S ORDER BY ORT_ID,KURZ"));
    // All rows are fetched first, since the loop deletes from the very table it reads.
    dt.fetchAll();
    int currentId = 0;
    QString currentKurz;
    QVariant currentOrt;
    for (dt.first(); !dt.eof(); dt.next()) {
        const int id = dt.field(QStringLiteral("ID")).asInt();
        const QString kurz = dt.field(QStringLiteral("KURZ")).asText();
        const QVariant ort = dt.field(QStringLiteral("ORT_ID")).asVariant();
        // Levels are merged only within one place: the same short name at another place is
        // another level.
        if (currentId == 0 || kurz != currentKurz || ort != currentOrt) {
            // The first row of a group becomes the one that stays, and the following ones are
            // merged into it.
            currentId = id;
            currentKurz = kurz;
            currentOrt = ort;
            continue;
        }
        // PERSONENANZ holds the ID of a QJ_BEISTUFE_S row here, not a count. If rows 4 and 9 are
        // equal and 4 came first, references to 9 are turned to 4 and row 9 is deleted; the
        // references must move before the row goes.
        ExecSQL(L.qu, QStringLiteral("UPDATE QJ_BEISTUFE SET PERSONENANZ=%1 WHERE PERSONENANZ=%2").arg(currentId).arg(id));
        ExecSQL(L.qu, QStringLiteral("DELETE FROM QJ_BEISTUFE_S WHERE ID=%1").arg(id));
    }
    // The dataset belongs to the module and is shared with other corrections, so each closes it
    // when done.
    dt.close();
}

void KorrekturKommunen(TKorrekturLauf &L)
{
    FbDataSet &dt = L.Module.dt;
    OpenSQL(dt, QStringLiteral("SELECT ID,KURZ,BEZ FROM QJ_UNIVERS WHERE TITEL_ID=46 ORDER BY ID"));
    dt.fetchAll();
    for (dt.first(); !dt.eof(); dt.next()) {
        // The id is drawn before the INSERT because the updates of QJ_KIND and QJ_KITA need it
        // too.
        const int adrId = L.Module.NewGeneratorId(QStringLiteral("QJ_ADR"));
        SetSQL(L.qu, QStringLiteral("INSERT INTO QJ_ADR (ID,ART,KURZ) VALUES (:ID,\"G\",:KURZ)"));
        L.qu.param(QStringLiteral("ID")).setInt(adrId);
        SetParamString(L.qu, QStringLiteral("KURZ"),
                       dt.field(QStringLiteral("KURZ")).asText() + QStringLiteral(" - ")
                           + dt.field(QStringLiteral("BEZ")).asText(),
                       60);
        ExecQuery(L.qu);
        // Marked negative first, so that a list id equal to a new address id is not moved twice.
        for (const char *table : {"QJ_KIND", "QJ_KITA"})
            ExecSQL(L.qu, QStringLiteral("UPDATE %1 SET BV_KOMMUNE=%2 WHERE BV_KOMMUNE=%3")
                              .arg(QLatin1String(table))
                              .arg(-adrId)
                              .arg(dt.field(QStringLiteral("ID")).asInt()));
    }
    dt.close();
    // The old list may go only now, after each of its entries has its address and the references
    // have moved.
    Exec(L, QStringLiteral("DELETE FROM QJ_UNIVERS WHERE TITEL_ID=46"));
    for (const char *table : {"QJ_KIND", "QJ_KITA"}) {
        // Turns the marked values into real address ids. If list entry 5 became address 812,
        // BV_KOMMUNE went from 5 to -812 and becomes 812 here.
        ExecSQL(L.qu, QStringLiteral("UPDATE %1 SET BV_KOMMUNE=-BV_KOMMUNE WHERE BV_KOMMUNE<0").arg(QLatin1String(table)));
        // 0 stood for no Kommune; as a reference to an address it has to be NULL.
        ExecSQL(L.qu, QStringLiteral("UPDATE %1 SET BV_KOMMUNE=NULL WHERE BV_KOMMUNE=0").arg(QLatin1String(table)));
    }
}

void KorrekturGUID(TKorrekturLauf &L)
{
    // Serves both as the test for having anything to do and as the length of the progress display.
    const int count = ExecSelectInteger(L.qu, QStringLiteral("SELECT COUNT(*) FROM QJ_KINDHIS WHERE NOT GUID IS NULL"));
    if (count == 0)
        return;
    FbDataSet &dt = L.Module.dt;
    FbDataSet &dt2 = L.Module.dt2;
    QStringList protocol;
    {
        ProgressScope progress(QString(), QStringLiteral("Korrektur GUID"), count);
        // Sorted by GUID, so contracts that share one follow each other and a comparison with the
        // previous row finds them.
        OpenSQL(dt, QStringLiteral("SELECT ID,GUID FROM QJ_KINDHIS WHERE NOT GUID IS NULL ORDER BY GUID,ID"));
        dt.fetchAll();
        QString previous;
        for (dt.first(); !dt.eof(); dt.next()) {
            const QString guid = dt.field(QStringLiteral("GUID")).asText();
            // True from the second contract of a GUID on. With three equal ones, the second row
            // lists and clears all three; at the third no row with that GUID is left, so nothing
            // is listed twice. This relies on dt2 seeing the update made through L.qu.
            if (guid == previous) {
                TSqlWerte werte;
                // The value travels in werte and wert is only its placeholder, so the same pair
                // serves the SELECT and the UPDATE.
                const QString wert = werte.Platzhalter(QStringLiteral("GUID"), guid);
                OpenSQL(dt2,
                        QStringLiteral("SELECT H.DATUM, K.KURZ FROM QJ_KINDHIS H JOIN QJ_KIND K ON K.ID=H.KIND_ID "
                                       "WHERE H.GUID=") + wert + QStringLiteral(" ORDER BY H.DATUM"),
                        werte);
                dt2.fetchAll();
                for (dt2.first(); !dt2.eof(); dt2.next())
                    protocol << QStringLiteral("Vertrag vom ") + DateToStrOrEmpty(dt2.field(QStringLiteral("DATUM")).asDateTime())
                                    + QStringLiteral(" für Kind ") + dt2.field(QStringLiteral("KURZ")).asText();
                dt2.close();
                // Clears the GUID of all contracts that share it, the first included, for it
                // cannot be told which one it belonged to.
                ExecSQL(L.qu, QStringLiteral("UPDATE QJ_KINDHIS SET GUID=NULL WHERE GUID=") + wert, werte);
            }
            previous = guid;
            progress.step();
        }
        dt.close();
    }
    KorrekturProtokoll(QStringLiteral("Quendel_Korrektur_1041.txt"),
                       QStringLiteral("Die folgenden Verträge haben eine neue GUID erhalten:"), protocol,
                       {QStringLiteral("Beim Update wurde für %1 die Kennung für den Datenaustausch (GUID) gelöscht, "
                                       "weil mehrere Verträge dieselbe hatten; sie erhalten eine neue.")
                            .arg(Anzahl(protocol.size(), "Vertrag", "Verträge")),
                        QStringLiteral("Die Verträge selbst sind unverändert."), true});
}

void KorrekturBerlinerPlatzkosten(TKorrekturLauf &L)
{
    if (L.Land != TLand::BE)
        return;
    // If several rows of QJ_BEIORT are valid today, the one with the highest ID counts. BETWEEN
    // includes the first and the last day.
    dmOT().SetzeBerlinerPlatzkosten(
        L.qu, ExecSelectInteger(L.qu, QStringLiteral("SELECT MAX(ID) FROM QJ_BEIORT WHERE CURRENT_DATE BETWEEN VON AND BIS")));
}

void KorrekturEssengeldModus(TKorrekturLauf &L)
{
    TdmKorrektur &m = L.Module;
    const struct {
        int Art;
        const char *Parameter;
    } modes[] = {{1, "ESSENGELD_AUS"}, {2, "ESSENGELDMITARBEITER_AUS"}};
    for (const auto &mode : modes) {
        const QString name = QString::fromLatin1(mode.Parameter);
        // A second run finds the parameter gone and keeps the history it wrote the first time.
        if (!m.ParExists(name)
            && ExecSelectInteger(L.qu, QStringLiteral("SELECT COUNT(*) FROM QJ_PARHIS WHERE ART=%1").arg(mode.Art)) > 0)
            continue;
        // The parameter may be missing here as well, namely when there is no history yet; the
        // history then starts with what GetParInt gives for it.
        const int wert = m.GetParInt(name);
        SetSQL(L.qu, QStringLiteral("EXECUTE PROCEDURE QJ_SET_PARHIS_INT(:AART,:AWERT,:AVON)"));
        L.qu.param(QStringLiteral("AART")).setInt(mode.Art);
        L.qu.param(QStringLiteral("AWERT")).setInt(wert);
        // A date well in the past, so that the mode applies to older months too and not just from
        // the upgrade on.
        L.qu.param(QStringLiteral("AVON")).setDate(TDateTime::encodeDate(1990, 1, 1));
        ExecQuery(L.qu);
        L.qu.close();
        // Deleted only after the history has been written, because the test above takes a missing
        // parameter together with history as done.
        m.DeletePar(name);
    }
}

void KorrekturKindFormulare(TKorrekturLauf &L)
{
    TdmKorrektur &m = L.Module;
    for (const char *name : {"KINDVORL_ANMELD", "KINDVORL_AUFNAH", "KINDVORL_UMMELD", "KINDVORL_ABMELD", "KINDVORL_ARZT",
                             "KINDVORL_NOTF"}) {
        const QString value = m.GetPar(QString::fromLatin1(name));
        // A form that was not set gets no rows, so the users do not receive an empty entry.
        if (IsBlank(value))
            continue;
        // One statement gives each address with ART "B" its own copy, except where the user
        // already has that parameter. The comparison with UPPER works because the names in the
        // list above are all in capitals. The old parameter stays, so a second run meets it again
        // but adds nothing.
        SetSQL(L.qu, QStringLiteral("INSERT INTO QJ_ADR_PAR (ID,ADR_ID,NAME,WERT,VON) "
                                    "SELECT GEN_ID(QJ_ADR_PAR,1), A.ID, :NAME, :WERT, :VON FROM QJ_ADR A WHERE A.ART=\"B\" "
                                    "AND NOT EXISTS (SELECT 1 FROM QJ_ADR_PAR P WHERE UPPER(P.NAME)=:NAME AND P.ADR_ID=A.ID) "
                                    "ORDER BY A.ID"));
        L.qu.param(QStringLiteral("NAME")).setText(QString::fromLatin1(name));
        L.qu.param(QStringLiteral("WERT")).setText(value);
        L.qu.param(QStringLiteral("VON")).setDate(TDateTime::encodeDate(1990, 1, 1));
        ExecQuery(L.qu);
    }
    Exec(L, QStringLiteral("UPDATE QJ_TODO SET PRIVAT=1 WHERE PRIVAT IS NULL"));
    Exec(L, QStringLiteral("UPDATE QJ_TERMIN SET PRIVAT=1 WHERE PRIVAT IS NULL"));
}

void KorrekturTerminUID(TKorrekturLauf &L)
{
    FbQuery &qu = L.qu;
    const QString table = QStringLiteral("QJ_TERMIN");
    // The old column is dropped at the end of this correction, so its absence means the UIDs have
    // already been moved.
    if (!FieldExists(qu, table, QStringLiteral("ICS_UID")))
        return;
    // Firebird does not drop a column that an index still uses, so the index goes first.
    DropIndexIfExists(qu, QStringLiteral("IDX_QJ_TERMIN_ICS_UID"));
    // The long UID is unique, the old one was not: of appointments that share a UID the first
    // keeps it, the others are stored without one, as appointments entered by hand. One sort of
    // all appointments finds the first, comparing the UIDs as the long UID's key does.
    // A missing part is empty, not the whole UID: NULL joined to a text would be NULL.
    const QString uid = FieldExists(qu, table, QStringLiteral("ICS_UID_2"))
                            ? QStringLiteral("NULLIF(COALESCE(ICS_UID, \"\") || COALESCE(ICS_UID_2, \"\"), \"\")")
                            : QStringLiteral("ICS_UID");
    // If appointments 12, 40 and 57 share a UID, each of the three rows gets ERSTER 12. The row
    // with ID=ERSTER keeps the UID and the others are the ones to report. The protocol and the
    // MERGE use this same text, so they cannot disagree about who is first.
    const QString mitErstem =
        QStringLiteral("(SELECT ID, KURZ, VON, UID, MIN(ID) OVER (PARTITION BY UID) AS ERSTER FROM "
                       "(SELECT ID, KURZ, VON, CAST(%1 AS TYPE OF COLUMN QJ_TERMIN.ICS_UID_LONG) AS UID FROM QJ_TERMIN) "
                       "WHERE UID IS NOT NULL)")
            .arg(uid);
    QStringList protocol;
    FbDataSet &dt = L.Module.dt;
    OpenSQL(dt, QStringLiteral("SELECT ID, KURZ, VON, UID, ERSTER FROM ") + mitErstem
                    + QStringLiteral(" WHERE ID<>ERSTER ORDER BY ERSTER, ID"));
    // Fetched while the old columns still exist, as the query reads them.
    dt.fetchAll();
    for (dt.first(); !dt.eof(); dt.next()) {
        const QString von = DateTimeToStrOrEmpty(dt.field(QStringLiteral("VON")).asDateTime());
        // Joined, not filled in: a title may hold "%1".
        protocol << QStringLiteral("Nr. ") + dt.field(QStringLiteral("ID")).asText() + QStringLiteral(" \"")
                        + dt.field(QStringLiteral("KURZ")).asText() + u'"'
                        + (von.isEmpty() ? QString() : QStringLiteral(" vom ") + von)
                        + QStringLiteral(" ist nun ohne UID; \"") + dt.field(QStringLiteral("UID")).asText()
                        + QStringLiteral("\" behält Nr. ") + dt.field(QStringLiteral("ERSTER")).asText();
    }
    dt.close();
    // Writes the long UID only for the first of each group; the others are not matched and so
    // receive none.
    Exec(L, QStringLiteral("MERGE INTO QJ_TERMIN T USING (SELECT ID, UID FROM %1 WHERE ID=ERSTER) E ON T.ID=E.ID "
                           "WHEN MATCHED THEN UPDATE SET T.ICS_UID_LONG=E.UID")
                .arg(mitErstem));
    // Must follow the MERGE, whose source is put together from these two columns.
    DropFieldIfExists(qu, table, QStringLiteral("ICS_UID_2"));
    DropFieldIfExists(qu, table, QStringLiteral("ICS_UID"));
    // Written before the chain's commit: a protocol that cannot be written leaves the UIDs as
    // they were.
    KorrekturProtokoll(QStringLiteral("Quendel_Korrektur_1794.txt"),
                       QStringLiteral("Diese Termine teilten ihre UID mit einem früheren Termin und sind nun ohne UID "
                                      "gespeichert:"),
                       protocol,
                       {QStringLiteral("Beim Update wurde für %1 die Kalender-Kennung (UID) gelöscht, weil ein früherer "
                                       "Termin dieselbe hatte.")
                            .arg(Anzahl(protocol.size(), "Termin", "Termine")),
                        QStringLiteral("Die Termine bleiben erhalten; oft sind es doppelt eingelesene. Bitte prüfen Sie "
                                       "sie im Protokoll."),
                        true});
}

void KorrekturSEPAMandate(TKorrekturLauf &L)
{
    TdmKorrektur &m = L.Module;
    // Only a database set to SEPA has mandates to carry over; blanks around the value and its case
    // do not matter.
    if (UpperChars(TrimBlanks(m.GetPar(QStringLiteral("ZBVFIBU")))) != u"SEPA")
        return;
    // Fills only an empty table. Once there is a row, from an earlier run or from normal work,
    // nothing is added.
    if (ExecSelectInteger(L.qu, QStringLiteral("SELECT COUNT(*) FROM QJ_DTAIBAN")) > 0)
        return;
    FbDataSet &dt = m.dt;
    // The GROUP BY folds the many positions of a payer in one collection into one row per child.
    // The LEFT JOINs keep positions that have no child, whose K_ columns are then NULL.
    OpenSQL(dt, QStringLiteral(
                    "SELECT D.ID AS DTA_ID, D.SEPA_FUERKUNDE, X.ZAHLER_ID, A.IBAN, A.MANDATDATUM, A.MANDATSREFERENZ, "
                    "Y.KIND_ID, K.MANDATDATUM AS K_MANDATDATUM, K.MANDATSREFERENZ AS K_MANDATSREFERENZ "
                    "FROM QJ_DTAX X JOIN QJ_DTA D ON D.ID=X.DTA_ID "
                    "JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                    "LEFT JOIN QJ_BEILISX Y ON Y.ID=X.BEILISX_ID "
                    "LEFT JOIN QJ_KIND K ON K.ID=Y.KIND_ID "
                    "WHERE D.DTAART=\"L\" AND D.SEPA_FUERKUNDE IS NOT NULL "
                    "GROUP BY D.ID, D.SEPA_FUERKUNDE, X.ZAHLER_ID, A.IBAN, A.MANDATDATUM, A.MANDATSREFERENZ, "
                    "Y.KIND_ID, K.MANDATDATUM, K.MANDATSREFERENZ "
                    "ORDER BY X.ZAHLER_ID, Y.KIND_ID"));
    dt.fetchAll();
    for (dt.first(); !dt.eof(); dt.next()) {
        // With SEPA_FUERKUNDE 1 the date and reference of the mandate come from the child,
        // otherwise from the payer. The IBAN is the payer's in both cases.
        const bool perChild = dt.field(QStringLiteral("SEPA_FUERKUNDE")).asInt() == 1;
        const TDateTime datum = dt.field(perChild ? QStringLiteral("K_MANDATDATUM") : QStringLiteral("MANDATDATUM")).asDateTime();
        const QString referenz = dt.field(perChild ? QStringLiteral("K_MANDATSREFERENZ") : QStringLiteral("MANDATSREFERENZ")).asText();
        const QString iban = dt.field(QStringLiteral("IBAN")).asText();
        // IS NOT DISTINCT FROM treats two NULLs as equal. With = a mandate lacking a date or
        // reference would never be found and would be inserted again for each collection.
        SetSQL(L.qu, QStringLiteral("SELECT COUNT(*) FROM QJ_DTAIBAN WHERE IBAN IS NOT DISTINCT FROM :IBAN "
                                    "AND UPPER(MANDATSREFERENZ) IS NOT DISTINCT FROM :REF "
                                    "AND MANDATDATUM IS NOT DISTINCT FROM :DATUM"));
        SetParamString(L.qu, QStringLiteral("IBAN"), iban);
        // In capitals, to match the UPPER in the statement; the INSERT below stores the reference
        // as it was written.
        SetParamString(L.qu, QStringLiteral("REF"), UpperChars(referenz));
        SetParamDate(L.qu, QStringLiteral("DATUM"), datum);
        ExecQuery(L.qu);
        const bool exists = L.qu.field(0).asInt() > 0;
        // The same query runs the INSERT next, so the result is read and closed first.
        L.qu.close();
        if (exists)
            continue;
        SetSQL(L.qu, QStringLiteral("INSERT INTO QJ_DTAIBAN (ID,DTA_ID,IBAN,MANDATDATUM,MANDATSREFERENZ,ZAHLER_ID,KIND_ID) "
                                    "VALUES (:ID,:DTA_ID,:IBAN,:MANDATDATUM,:MANDATSREFERENZ,:ZAHLER_ID,:KIND_ID)"));
        L.qu.param(QStringLiteral("ID")).setInt(m.NewGeneratorId(QStringLiteral("QJ_DTAIBAN")));
        SetParamInteger(L.qu, QStringLiteral("DTA_ID"), dt.field(QStringLiteral("DTA_ID")).asInt());
        SetParamString(L.qu, QStringLiteral("IBAN"), iban);
        SetParamDate(L.qu, QStringLiteral("MANDATDATUM"), datum);
        SetParamString(L.qu, QStringLiteral("MANDATSREFERENZ"), referenz);
        SetParamInteger(L.qu, QStringLiteral("ZAHLER_ID"), dt.field(QStringLiteral("ZAHLER_ID")).asInt());
        // Only a mandate per child names the child; for one of the payer 0 is passed, even if the
        // position belonged to a child.
        SetParamInteger(L.qu, QStringLiteral("KIND_ID"), perChild ? dt.field(QStringLiteral("KIND_ID")).asInt() : 0);
        ExecQuery(L.qu);
    }
    dt.close();
}

void KorrekturKubIBAN(TKorrekturLauf &L)
{
    dmOT().ErgaenzeKubIBAN(L.Module.dt, L.qu);
}
