/*
 * Reads, lists, exports and imports the addresses in QJ_ADR. The data set dt_Adr is shared:
 * LoadAdr keeps the current address in it with FAdrID as the cache key, so methods that reopen or
 * close it in another way set FAdrID to -1. The selection lists run through a second data set, dt,
 * which AdressListe prepares and the Fill methods read. Reading happens in the read-only
 * transaction tr; the vCard import moves dt_Adr to the transaction of a write action and back
 * again.
 */
#include "dm_Adr.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "Exceptions.h"
#include "FbError.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "TStringObjList.h"
#include "SchreibAktion.h"
#include "TextFile.h"
#include "UpdateSqlMitVergleich.h"
#include "UserInteraction.h"
#include "dm_AdrService.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "jqn_IBAN.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_htm.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_vcard.h"

#include <QFile>

namespace {

// EXISTS instead of a join gives an address once, even if its membership were stored twice.
const QString kGruppenSQL = QStringLiteral(
    "SELECT * FROM QJ_ADR A  WHERE ( EXISTS (SELECT * FROM QJ_ADR_G WHERE ADRGRP_ID=:GRUPPE AND ADR_ID=A.ID))"
    " ORDER BY A.KURZ");

// A column the data set does not have reads as empty text, so callers can work with data sets of
// differing columns.
QString Feld(FbRowBuffer &DataSet, const char *Name)
{
    const int index = DataSet.fieldIndex(QString::fromLatin1(Name));
    return index < 0 ? QString() : DataSet.field(index).asText();
}

// The counterpart of Feld for writing: a missing column is skipped without an error.
void SetzeWennDa(FbRowBuffer &DataSet, const char *Name, const QString &Wert)
{
    const int index = DataSet.fieldIndex(QString::fromLatin1(Name));
    if (index >= 0)
        DataSet.field(index).setText(Wert);
}

void Schreiben(const QString &FileName, const QStringList &Lines)
{
    QFile file(FileName);
    // Truncate replaces the content of an existing file. A failed open and a failed write end in
    // the same message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(TextFile::encode(Lines, TextFile::Encoding::Windows1252)) < 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
}

}  // namespace

// The data sets and the query take tr as they are built, so the class has to declare tr ahead of
// them. With read committed, a later query sees what other workstations have committed meanwhile.
TdmAdr::TdmAdr()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      dt(tr), dt_Adr(tr), dt_Adr_Gruppen(tr), qu(tr)
{
    SetAdrStatements(dt_Adr, AdrSpalten());
}

TdmAdr::~TdmAdr() = default;

const QStringList &TdmAdr::AdrSpalten()
{
    // This list decides what the insert and update of dt_Adr write: a column set in the buffer but
    // absent here does not reach the database through them. The text is split at single spaces, so
    // each part has to end with one, or two names would run together.
    static const QStringList spalten = QStringLiteral(
        "ID GUID ART ELT_ID KIND_ID KITA_ID KURZ NAM VOR GEB GEBNAME GEBORT AN1 AN2 AN3 AN4 STR PLZ ORT TEL1 TEL2 "
        "HANDY FAX EMAIL URL GESCHL ANREDE STAATSANG HERKUNFT SPRACHE KONFESSION BLZ KONTO KONTOINHABER BVAKTENZ "
        "WEITERGABE MAHNSTOP MAHNSPERRE FAMST ZAHLART BVMELDUNG BERUF ARBEIT BRENNP BEZIRK_ID UNTERSCHR UNTERSCHR2 "
        "MITKRAFTART MITMELDEBOGEN MITQUALIFIKATION MITAKTIV PERSONALNUMMER KRK_ID SIGNUM BEM PASSWORT ERLASSZAHLER "
        "TOP10 POSTFACH HREGISTER VREGISTER STEUERNR")
                                          .split(u' ');
    return spalten;
}

void TdmAdr::SetAdrStatements(FbDataSet &DataSet, const QStringList &Columns)
{
    QStringList params;
    // Each column becomes a parameter of its own name: ID and KURZ give (ID,KURZ) VALUES
    // (:ID,:KURZ).
    for (const QString &column : Columns)
        params << u':' + column;
    DataSet.setInsertSql(QStringLiteral("INSERT INTO QJ_ADR (%1) VALUES (%2)").arg(Columns.join(u','), params.join(u',')));
    DataSet.setUpdateSql(UpdateSqlMitVergleich(QStringLiteral("QJ_ADR"), Columns));
    DataSet.setDeleteSql(QStringLiteral("DELETE FROM QJ_ADR WHERE ID=:OLD_ID"));
    DataSet.setRefreshSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
}

void TdmAdr::LoadAdr(int AdrID)
{
    // The same address is not read again while its cursor is open, so the row may be older than
    // the database. The test of isOpen() is needed because closing dt_Adr elsewhere does not have
    // to touch FAdrID.
    if (AdrID == FAdrID && dt_Adr.isOpen())
        return;
    FAdrID = AdrID;
    OpenByID(dt_Adr, QStringLiteral("QJ_ADR"), AdrID);
    // The LEFT JOIN keeps a membership whose group has no row in QJ_UNIVERS.
    dt_Adr_Gruppen.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR_G G  LEFT JOIN QJ_UNIVERS U ON U.ID = G.ADRGRP_ID "
                                               " WHERE G.ADR_ID=:ADR_ID  ORDER BY U.BEZ"));
    // When the address does not exist, the groups are opened for 0, so the data set does not go on
    // showing those of the address before.
    dt_Adr_Gruppen.param(QStringLiteral("ADR_ID")).setInt(dt_Adr.eof() ? 0 : dt_Adr.field(QStringLiteral("ID")).asInt());
    dt_Adr_Gruppen.open();
}

void TdmAdr::SetAdrDefaults(FbRowBuffer &DataSet)
{
    static const QList<std::pair<const char *, const char *>> werte = {
        {"ZAHLART", "B"},  {"BRENNP", "N"},       {"WEITERGABE", "N"}, {"MAHNSTOP", "N"},      {"MAHNSPERRE", "N"},
        {"ERLASSZAHLER", "N"}, {"BVMELDUNG", "N"}, {"MITAKTIV", "J"},  {"MITMELDEBOGEN", "N"}, {"BERUFSTAETIG", "N"},
        {"ARCHIVIERT", "0"}};
    for (const auto &[name, wert] : werte) {
        // Just a null column gets its default: a value already set stays, and a column the data
        // set lacks is passed over.
        const int index = DataSet.fieldIndex(QString::fromLatin1(name));
        if (index >= 0 && DataSet.field(index).isNull())
            DataSet.field(index).setText(QString::fromLatin1(wert));
    }
}

void TdmAdr::SetAnredeAusGeschlecht(FbRowBuffer *DataSet)
{
    // Outside an edit nothing may be written to the record, so the call then does nothing.
    if (!DataSet || !DataSetIsEditing(DataSet))
        return;
    // Small letters and blanks around the value do not matter; a value other than M or W leaves
    // the record as it is.
    const QString geschlecht = UpperChars(Feld(*DataSet, "GESCHL").trimmed());
    QString code, titel, anderer;
    if (geschlecht == u"M") {
        code = QStringLiteral("SGH ");
        titel = QStringLiteral("Herr ");
        anderer = QStringLiteral("SGF ");
    } else if (geschlecht == u"W") {
        code = QStringLiteral("SGF ");
        titel = QStringLiteral("Frau ");
        anderer = QStringLiteral("SGH ");
    } else {
        return;
    }
    const QString anrede = Feld(*DataSet, "ANREDE");
    // An empty salutation gets the code and the name. One with the other sex's code has it
    // exchanged: for M, "SGF Meier" becomes "SGH Meier " with the added blank at its end. That
    // blank lets a bare "SGF" match the code, which includes one. A salutation that begins with
    // neither code is the user's own text and stays.
    if (anrede.isEmpty())
        SetzeWennDa(*DataSet, "ANREDE", code + Feld(*DataSet, "NAM"));
    else if (!(anrede + u' ').startsWith(code.trimmed()) && anrede.startsWith(anderer.trimmed()))
        SetzeWennDa(*DataSet, "ANREDE", QString(anrede + u' ').replace(anderer, code));
    // Filled only while both lines are blank, so an address line entered by hand is not
    // overwritten.
    if (Feld(*DataSet, "AN1").trimmed().isEmpty() && Feld(*DataSet, "AN2").trimmed().isEmpty()) {
        SetzeWennDa(*DataSet, "AN1", titel);
        SetzeWennDa(*DataSet, "AN2", JoinTrimmed(Feld(*DataSet, "VOR"), Feld(*DataSet, "NAM"), QStringLiteral(" ")));
    }
}

bool TdmAdr::GetAdrVariablen(int AdrID, TStringObjList &List, bool ClearFirst)
{
    LoadAdr(AdrID);
    // Without clearing, the variables join those already in the list, so a caller can collect
    // several sources in one.
    if (ClearFirst)
        List.Clear();
    if (dt_Adr.eof()) {
        // No row: the field names with empty values, so that every variable is known.
        for (int i = 0; i < dt_Adr.fieldCount(); ++i)
            SetListVariable(&List, dt_Adr.fieldName(i), QString());
    } else {
        CopyRecordToListAll(&dt_Adr, &List, false);
    }
    auto setze = [&List](const QString &Name, const QString &Wert) { SetListVariable(&List, Name, Wert); };
    const QString anrede = Feld(dt_Adr, "ANREDE");
    // A blank salutation falls back to the code SGDH. The trimming serves the test alone; the
    // stored text is expanded with its blanks.
    setze(QStringLiteral("ANREDEL"), ExpandAnredeCode(anrede.trimmed().isEmpty() ? QStringLiteral("SGDH ") : anrede));
    QString text;
    dmFast().GetBankName(Feld(dt_Adr, "BLZ"), text);
    setze(QStringLiteral("BANK"), text);
    // These columns hold IDs, which the copy above put into the list. Here the column's name gets
    // the short text and the name with L added the long one. An ID of 0, an empty or a non-numeric
    // value gives empty texts.
    for (const char *name : {"STAATSANG", "HERKUNFT", "SPRACHE", "KONFESSION", "BEZIRK_ID", "FAMST", "MITKRAFTART",
                             "MITQUALIFIKATION"}) {
        const int id = Feld(dt_Adr, name).toInt();
        QString kurz, bez;
        if (id != 0) {
            dmFast().GetUniversKurz(id, kurz);
            dmFast().GetUniversBez(id, bez);
        }
        setze(QString::fromLatin1(name), kurz);
        setze(QString::fromLatin1(name) + u'L', bez);
        // Three columns have further names: KONFESSION sets KONFESSION, KONFESSIONL and also KONFL
        // with the long text. BEZIRK_ID is the one that adds both a short and a long text.
        if (qstrcmp(name, "STAATSANG") == 0)
            setze(QStringLiteral("STAATS"), bez);
        else if (qstrcmp(name, "KONFESSION") == 0)
            setze(QStringLiteral("KONFL"), bez);
        else if (qstrcmp(name, "BEZIRK_ID") == 0) {
            setze(QStringLiteral("BEZIRK"), kurz);
            setze(QStringLiteral("BEZIRKL"), bez);
        }
    }
    const int gebIndex = dt_Adr.fieldIndex(QStringLiteral("GEB"));
    // The date is touched only if there is a row, the column exists and it is not null; otherwise
    // GEBJAHR is set to empty text, so that the variable is still known.
    const bool mitGeb = !dt_Adr.eof() && gebIndex >= 0 && !dt_Adr.field(gebIndex).isNull();
    setze(QStringLiteral("GEBJAHR"),
          mitGeb ? QString::number(dt_Adr.field(gebIndex).asDateTime().toDate().year()) : QString());
    const QString geschlecht = UpperChars(Feld(dt_Adr, "GESCHL").trimmed());
    const QString nam = Feld(dt_Adr, "NAM");
    // M gives "Herrn Meier", W gives "Frau Meier", and another value the name alone.
    setze(QStringLiteral("HERRNFRAUNAME"), geschlecht == u"M"   ? QStringLiteral("Herrn ") + nam
                                           : geschlecht == u"W" ? QStringLiteral("Frau ") + nam
                                                                : nam);
    setze(QStringLiteral("BERUFSTAETIGL"), JaNeinFromText(Feld(dt_Adr, "BERUFSTAETIG")));
    setze(QStringLiteral("PLZORT"), JoinTrimmed(Feld(dt_Adr, "PLZ"), Feld(dt_Adr, "ORT"), QStringLiteral(" ")));
    // True for an unknown address as well, whose variables are then empty.
    return true;
}

bool TdmAdr::GetEigeneAdrVariablen(TStringObjList &List, bool ClearFirst)
{
    // The lowest ID with ART '0' is looked up once and kept for the life of this object. A result
    // of 0 is not taken as known, so the next call looks again.
    if (FEigeneAdrID == 0) {
        qu.setSql(QStringLiteral("SELECT ID FROM QJ_ADR WHERE ART='0' ORDER BY ID"));
        qu.execute();
        FEigeneAdrID = qu.eof() ? 0 : qu.field(0).asInt();
        qu.close();
    }
    return GetAdrVariablen(FEigeneAdrID, List, ClearFirst);
}

void TdmAdr::GetAdrName(int AdrID, QString &Text)
{
    LoadAdr(AdrID);
    Text = JoinTrimmed(Feld(dt_Adr, "VOR"), Feld(dt_Adr, "NAM"), QStringLiteral(" "));
    // KURZ stands in when the record has neither first nor last name.
    if (Text.isEmpty())
        Text = Feld(dt_Adr, "KURZ");
}

void TdmAdr::GetAdrVergleichstext(FbRowBuffer &DataSet, QString &Text)
{
    Text.clear();
    // Just these columns count: a change of another one, such as KURZ, leaves the text the same. A
    // column the data set lacks adds nothing, so texts to be compared need data sets with the same
    // columns.
    for (const char *name : {"BVAKTENZ", "NAM", "VOR", "AN1", "AN2", "AN3", "PLZ", "ORT", "STR"})
        Text += Feld(DataSet, name);
}

void TdmAdr::GetBankVergleichstext(FbRowBuffer &DataSet, QString &Text)
{
    Text.clear();
    // Built the same way for the payment details, again without separators.
    for (const char *name : {"ZAHLART", "BLZ", "KONTO", "KONTOINHABER", "IBAN", "BIC"})
        Text += Feld(DataSet, name);
}

TvzkKeyList TdmAdr::AdressListe(const QString &SQL, const QString &EmptyCaption, TKeyChoice Choice)
{
    TvzkKeyList list;
    list.Choice = Choice;
    // Key 0 stands at the top of the list as the entry for no address.
    list.AddInt(0, EmptyCaption);
    // Here dt gets its statement but is not opened: the caller binds the parameters, opens, reads
    // and closes it. As dt is shared, one list has to be finished before the next is begun.
    dt.close();
    dt.setSelectSql(SQL);
    return list;
}

TvzkKeyList TdmAdr::FillAdrArtComboBox(const QString &Art, const QString &EmptyCaption)
{
    TvzkKeyList list = AdressListe(QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART=:ART ORDER BY KURZ"),
                                   EmptyCaption, TKeyChoice::KeepKey);
    // Has to follow AdressListe, which sets the statement this parameter belongs to.
    dt.param(QStringLiteral("ART")).setText(Art);
    for (dt.open(); !dt.eof(); dt.next())
        list.AddInt(dt.field(0).asInt(), dt.field(1).asText());
    dt.close();
    return list;
}

TvzkKeyList TdmAdr::FillAdrArtComboBoxDefault(const QString &Art)
{
    return FillAdrArtComboBox(Art, QStringLiteral("Nicht zugeordnet."));
}

TvzkKeyList TdmAdr::FillSonstigeAdrComboBox(const QString &EmptyCaption)
{
    // An address whose ART is null is missing from the list too, since a comparison with null is
    // not true in SQL.
    TvzkKeyList list = AdressListe(
        QStringLiteral("SELECT ID,KURZ FROM QJ_ADR WHERE ART<>'1' AND ART<>'2' AND ART<>'M' ORDER BY KURZ"), EmptyCaption,
        TKeyChoice::First);
    for (dt.open(); !dt.eof(); dt.next())
        list.AddInt(dt.field(0).asInt(), dt.field(1).asText());
    dt.close();
    return list;
}

TvzkKeyList TdmAdr::FillSonstigeAdrComboBoxDefault()
{
    return FillSonstigeAdrComboBox(QStringLiteral("Nicht zugeordnet."));
}

TvzkKeyList TdmAdr::FillToDoAdrComboBox(const QString &EmptyCaption)
{
    // EXISTS lists an address once, however many rows of QJ_TODO point to it.
    TvzkKeyList list = AdressListe(QStringLiteral("SELECT ID,KURZ FROM QJ_ADR A  WHERE EXISTS(SELECT * FROM QJ_TODO "
                                                  "WHERE ADR_ID = A.ID)  ORDER BY KURZ"),
                                   EmptyCaption, TKeyChoice::First);
    for (dt.open(); !dt.eof(); dt.next())
        list.AddInt(dt.field(0).asInt(), dt.field(1).asText());
    dt.close();
    return list;
}

TvzkKeyList TdmAdr::FillGruppenAdrComboBox(const QString &EmptyCaption, int GroupID)
{
    // Selects and orders like kGruppenSQL, but reads just the two columns the list needs.
    TvzkKeyList list = AdressListe(QStringLiteral("SELECT ID,KURZ FROM QJ_ADR A WHERE ( EXISTS (SELECT * FROM QJ_ADR_G "
                                                  "WHERE ADRGRP_ID=:GRUPPE AND ADR_ID=A.ID)) ORDER BY A.KURZ"),
                                   EmptyCaption, TKeyChoice::First);
    dt.param(QStringLiteral("GRUPPE")).setInt(GroupID);
    for (dt.open(); !dt.eof(); dt.next())
        list.AddInt(dt.field(0).asInt(), dt.field(1).asText());
    dt.close();
    return list;
}

TvzkKeyList TdmAdr::FillGruppenAdrComboBoxDefault(int GroupID)
{
    return FillGruppenAdrComboBox(QStringLiteral("Nicht zugeordnet"), GroupID);
}

bool TdmAdr::MandatsreferenzFehlerhaft(int AdrID, const QString &Referenz, bool ShowMessage)
{
    // An empty reference is no fault and is not looked up, so addresses without one do not count
    // as duplicates of each other.
    if (Referenz.isEmpty())
        return false;
    const QString sauber = CleanMandatsreferenz(Referenz);
    // The characters are checked first; a reference that fails here is reported without asking the
    // database.
    if (sauber != Referenz) {
        if (ShowMessage)
            ShowInfoBox(QStringLiteral("Die Mandatsreferenz enthält falsche Zeichen.\r\nFalsch ") + Referenz
                        + QStringLiteral("<> richtig wäre z.B: ") + sauber);
        return true;
    }
    dt.close();
    // The address itself is left out, or its own stored reference would be reported as a
    // duplicate.
    dt.setSelectSql(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID<>:ID AND MANDATSREFERENZ=:REF"));
    dt.param(QStringLiteral("ID")).setInt(AdrID);
    dt.param(QStringLiteral("REF")).setText(Referenz);
    dt.open();
    const bool vorhanden = !dt.eof();
    // Read before dt is closed, because the message needs it afterwards.
    const QString kurz = vorhanden ? dt.field(0).asText() : QString();
    dt.close();
    RollbackIfActive(tr);
    FAdrID = -1;  // the rollback closed the loaded address's cursor
    // Shown after the rollback, so that the read transaction does not stay open while the message
    // waits for the user.
    if (vorhanden && ShowMessage)
        ShowInfoBox(QStringLiteral("Die Mandatsreferenz ") + Referenz + QStringLiteral(" existiert bereits für\r") + kurz);
    return vorhanden;
}

bool TdmAdr::ExportVCard(int AdrID, const QString &FileName)
{
    LoadAdr(AdrID);
    TvzkVCardAdresse adr;
    adr.ART = Feld(dt_Adr, "ART");
    adr.GUID = Feld(dt_Adr, "GUID");
    adr.KURZ = Feld(dt_Adr, "KURZ");
    adr.AN1 = Feld(dt_Adr, "AN1");
    adr.NAM = Feld(dt_Adr, "NAM");
    adr.VOR = Feld(dt_Adr, "VOR");
    adr.GESCHL = Feld(dt_Adr, "GESCHL");
    adr.ANREDE = Feld(dt_Adr, "ANREDE");
    adr.EMAIL = Feld(dt_Adr, "EMAIL");
    adr.HANDY = Feld(dt_Adr, "HANDY");
    adr.STR = Feld(dt_Adr, "STR");
    adr.ORT = Feld(dt_Adr, "ORT");
    adr.PLZ = Feld(dt_Adr, "PLZ");
    adr.TEL1 = Feld(dt_Adr, "TEL1");
    adr.TEL2 = Feld(dt_Adr, "TEL2");
    adr.FAX = Feld(dt_Adr, "FAX");
    adr.URL = Feld(dt_Adr, "URL");
    return WriteVCard(FileName, VCardAusAdresse(adr));
}

int TdmAdr::ImportVCardDatei(int GroupID, const QString &Art, bool ShowResult, const QString &FileName)
{
    // The counters, the hints, the kind and the group are members that ImportKarte and
    // SpeichereKarte share, so each import has to begin by setting them anew.
    Gelesen = Angelegt = Geaendert = 0;
    Hinweise.clear();
    FImportArt = Art;
    FImportGruppe = GroupID;
    // -1 tells a missing file from one without usable cards, which gives 0.
    if (!FileExistsMsg(FileName, ShowResult))
        return -1;
    // Reset before the first card, so that LoadAdr reads anew even if the import ends with an
    // exception.
    FAdrID = -1;
    {
        // The whole file is one action: read completely or not at all. The cards are looked up
        // in the action, so that a card met twice finds the address made for it.
        TSchreibAktion aktion(tr.connection());
        // From here dt_Adr reads and writes in the action, as does qu, because tr is read-only and
        // the savepoints of ImportKarte have to be in the same transaction as the changes.
        dt_Adr.setTransaction(aktion.Transaktion());
        aktion.Bind(qu);
        try {
            ReadVCards(FileName, [&](const TvzkVCardRecord &Rec, bool &) { ImportKarte(aktion, Rec); });
            aktion.Commit();
        } catch (...) {
            // The action ends with this block, so dt_Adr has to be back on tr before the exception
            // leaves it; the line after the try does the same for success.
            dt_Adr.setTransaction(tr);
            throw;
        }
        dt_Adr.setTransaction(tr);
    }
    if (ShowResult)
        ShowInfoBox(QStringLiteral("%1 VCards gelesen.\r%2 neue VCards angelegt.\r%3 VCards geändert.\r")
                        .arg(Gelesen)
                        .arg(Angelegt)
                        .arg(Geaendert)
                    + Hinweise.join(u'\r'));
    return Gelesen;
}

void TdmAdr::ImportKarte(TSchreibAktion &Aktion, const TvzkVCardRecord &Rec)
{
    // A card with neither UID nor name gives nothing to find or create an address by.
    if (!VCardImportierbar(Rec))
        return;
    // Counts refused cards too: of 10 cards, one without UID and name and two refused, 9 are read
    // while new and changed ones make 7.
    ++Gelesen;
    // A card the database or the address checks refuse is undone alone; the cards before and
    // after it stay.
    auto sql = [this](const char *Text) {
        qu.setSql(QString::fromLatin1(Text));
        qu.execute();
    };
    // The name is used again for each card. After a rollback to it the savepoint still exists, and
    // the next card's SAVEPOINT replaces it.
    sql("SAVEPOINT VCARD_KARTE");
    try {
        // The card is saved before a counter is chosen, so one that throws changes neither.
        ++(SpeichereKarte(Aktion, Rec) ? Angelegt : Geaendert);
        sql("RELEASE SAVEPOINT VCARD_KARTE");
    } catch (const Exception &e) {
        // An edit left open would be in the way of the next card, which begins its own append or
        // edit on the same data set.
        if (DataSetIsEditing(&dt_Adr))
            dt_Adr.cancel();
        sql("ROLLBACK TO SAVEPOINT VCARD_KARTE");
        // The user reads the German explanation of an engine error; the engine's text goes to the log.
        FehlerProtokollieren(e, QString());
        Hinweise << QStringLiteral("Nicht gespeichert: %1 (%2)").arg(Rec.FN.isEmpty() ? Rec.NText : Rec.FN, FehlerText(e));
    }
}

bool TdmAdr::OeffneMitGUID(const QString &GUID)
{
    dt_Adr.close();
    if (GUID.isEmpty()) {
        // A statement that finds nothing still opens the data set with all its columns, which the
        // append for a new address needs.
        dt_Adr.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE 0=1"));
    } else {
        dt_Adr.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE GUID=:GUID"));
        dt_Adr.param(QStringLiteral("GUID")).setText(GUID);
    }
    dt_Adr.open();
    return !dt_Adr.eof();
}

bool TdmAdr::SpeichereKarte(TSchreibAktion &Aktion, const TvzkVCardRecord &Rec)
{
    // Without a UID there is no key to search by, so such a card makes a new address at each
    // import.
    const QString schluessel = Rec.UID.isEmpty() ? QString() : VCardImportGUID(Rec);
    // A card this program exported carries the stored GUID unchanged as its UID.
    const bool unveraendert = !Rec.UID.isEmpty() && Rec.UID.size() <= 38 && Rec.UID != schluessel;
    // At most two searches, the UID as it stands first. A hit there skips the second one, which
    // would move dt_Adr away from the row found. When neither finds a row, dt_Adr is left open and
    // empty for the append.
    const bool gefunden = (unveraendert && OeffneMitGUID(Rec.UID)) || OeffneMitGUID(schluessel);
    TvzkVCardAdresse adr;
    adr.ART = FImportArt;
    if (!gefunden) {
        dt_Adr.append();
        dt_Adr.field(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_ADR"), 0));
        if (!schluessel.isEmpty())
            dt_Adr.field(QStringLiteral("GUID")).setText(schluessel);
        SetAdrDefaults(dt_Adr);
    } else {
        dt_Adr.edit();
        // The conversion below receives these two with their stored values, not empty.
        adr.GESCHL = Feld(dt_Adr, "GESCHL");
        adr.TEL2 = Feld(dt_Adr, "TEL2");
    }
    VCardInImportAdresse(Rec, adr);
    // A card without fax or URL keeps those of the address.
    if (adr.FAX.isEmpty())
        adr.FAX = Feld(dt_Adr, "FAX");
    if (adr.URL.isEmpty())
        adr.URL = Feld(dt_Adr, "URL");
    const std::pair<const char *, const QString *> felder[] = {
        {"ART", &adr.ART},       {"KURZ", &adr.KURZ},     {"AN1", &adr.AN1},     {"NAM", &adr.NAM},
        {"VOR", &adr.VOR},       {"GESCHL", &adr.GESCHL}, {"ANREDE", &adr.ANREDE}, {"EMAIL", &adr.EMAIL},
        {"HANDY", &adr.HANDY},   {"STR", &adr.STR},       {"ORT", &adr.ORT},     {"PLZ", &adr.PLZ},
        {"TEL1", &adr.TEL1},     {"TEL2", &adr.TEL2},     {"FAX", &adr.FAX},     {"URL", &adr.URL}};
    for (const auto &[name, wert] : felder) {
        FbField field = dt_Adr.field(QString::fromLatin1(name));
        QString text = *wert;
        // Text longer than its column is cut and reported, so that its length does not make the
        // database refuse the whole card: 12 characters for a column of 10 keep the first 10. A
        // size of 0 sets no limit.
        if (field.size() > 0 && text.size() > field.size()) {
            text.truncate(field.size());
            Hinweise << QStringLiteral("Gekürzt auf %1 Zeichen: %2 von %3").arg(field.size()).arg(
                            QString::fromLatin1(name), adr.KURZ.left(60));
        }
        // An empty value is stored as null, also over one the address had before; that is why FAX
        // and URL were refilled above.
        if (text.isEmpty())
            field.setNull();
        else
            field.setText(text);
    }
    // A refusal comes as an exception, which skips the group entry below and which ImportKarte
    // turns into a hint.
    TdmAdrService::Speichern(Aktion, dt_Adr, std::nullopt);
    const int id = dt_Adr.field(QStringLiteral("ID")).asInt();
    // Group 0 means none. MATCHING on both columns keeps an address that is already a member from
    // being entered twice, and the entry is undone with its card by the same savepoint.
    if (FImportGruppe != 0) {
        qu.setSql(QStringLiteral("UPDATE OR INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (:ADR_ID,:ADRGRP_ID) "
                                 "MATCHING (ADR_ID, ADRGRP_ID)"));
        qu.param(QStringLiteral("ADR_ID")).setInt(id);
        qu.param(QStringLiteral("ADRGRP_ID")).setInt(FImportGruppe);
        qu.execute();
    }
    return !gefunden;
}

void TdmAdr::OpenGruppe(int GroupID)
{
    // From here dt_Adr runs through many addresses, so the next LoadAdr must not take it for the
    // one it had loaded.
    FAdrID = -1;
    dt_Adr.close();
    dt_Adr.setSelectSql(kGruppenSQL);
    dt_Adr.param(QStringLiteral("GRUPPE")).setInt(GroupID);
    dt_Adr.open();
}

bool TdmAdr::ExportGruppeHTML(int GroupID, const QString &FileName)
{
    OpenGruppe(GroupID);
    // Tested before the file is opened, so an empty group does not wipe an existing file.
    if (dt_Adr.eof())
        return false;
    QString titel;
    dmFast().GetAdressgruppeBez(GroupID, titel);
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    WriteHtmlHeader(file, titel, QStringLiteral("#FFFFFF"), QString());
    QStringList lines;
    // An empty value gives no table row, so a label does not stand alone.
    auto zeile = [&lines](const QString &Label, const QString &Wert) {
        if (!Wert.trimmed().isEmpty())
            lines << QStringLiteral("<tr><td>") + TextToHtmlEntities(Label) + QStringLiteral("</td><td>")
                         + TextToHtmlEntities(Wert.trimmed()) + QStringLiteral("</td></tr>");
    };
    for (; !dt_Adr.eof(); dt_Adr.next()) {
        lines << QStringLiteral("<h1>") + TextToHtmlEntities(Feld(dt_Adr, "KURZ")) + QStringLiteral("</h1>")
              << QStringLiteral("<table>");
        zeile(QStringLiteral("Handy: "), Feld(dt_Adr, "HANDY"));
        zeile(QStringLiteral("Telefon: "), Feld(dt_Adr, "TEL1"));
        zeile(QStringLiteral("Telefon: "), Feld(dt_Adr, "TEL2"));
        zeile(QStringLiteral("Fax: "), Feld(dt_Adr, "FAX"));
        zeile(QStringLiteral("Email: "), Feld(dt_Adr, "EMAIL"));
        zeile(QStringLiteral("Anschrift"), Feld(dt_Adr, "STR"));
        // The blank between the two is trimmed away when one is missing, and with both missing the
        // row is left out. It has no label because it continues the address above.
        zeile(QString(), Feld(dt_Adr, "PLZ") + u' ' + Feld(dt_Adr, "ORT"));
        lines << QStringLiteral("</table>");
    }
    // The lines are gathered in one block and written between header and footer, which write to
    // the same open file, so the order of these calls is the order in the file.
    QByteArray body;
    for (const QString &line : lines)
        body += TextFile::encodeLine(line, TextFile::Encoding::Windows1252) + "\r\n";
    if (file.write(body) < 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    WriteHtmlFooter(file, Datenbank().GetProgrammTitel());
    return true;
}

void TdmAdr::AdressBlock(QStringList &Lines, int Breite, bool OhneKontakt)
{
    // An address without a PLZ is left out of the text entirely, its name and phone numbers
    // included.
    if (Feld(dt_Adr, "PLZ").isEmpty())
        return;
    auto zeile = [&Lines](const QString &Text) {
        if (!Text.trimmed().isEmpty())
            Lines << Text.trimmed();
    };
    auto label = [&zeile](const QString &Label, const QString &Wert) {
        if (!Wert.trimmed().isEmpty())
            zeile(Label + u' ' + Wert.trimmed());
    };
    // Added without the test for blank text, so a block has its first line even when KURZ is
    // empty.
    Lines << Feld(dt_Adr, "KURZ");
    zeile(Feld(dt_Adr, "STR"));
    zeile(Feld(dt_Adr, "PLZ") + u' ' + Feld(dt_Adr, "ORT"));
    if (!OhneKontakt) {
        // The rule is drawn even if no contact entry follows it.
        Lines << QString(Breite, u'-');
        label(QStringLiteral("Handy: "), Feld(dt_Adr, "HANDY"));
        label(QStringLiteral("Telefon: "), Feld(dt_Adr, "TEL1"));
        label(QStringLiteral("Telefon: "), Feld(dt_Adr, "TEL2"));
        label(QStringLiteral("Fax: "), Feld(dt_Adr, "FAX"));
        label(QStringLiteral("Email: "), Feld(dt_Adr, "EMAIL"));
    }
    Lines << QString(Breite, u'=');
}

bool TdmAdr::ExportGruppeText(int GroupID, const QString &FileName, bool OhneKontakt)
{
    OpenGruppe(GroupID);
    if (dt_Adr.eof())
        return false;
    QString titel;
    dmFast().GetAdressgruppeBez(GroupID, titel);
    // The underline has the same 22 characters that the blocks below get as their width.
    QStringList lines{titel + u' ' + GermanFormat::formatDate(Clocks::workingDate()), QString(22, u'=')};
    for (; !dt_Adr.eof(); dt_Adr.next())
        AdressBlock(lines, 22, OhneKontakt);
    // Written in one go after the last address is read, so an error while reading leaves an
    // existing file untouched.
    Schreiben(FileName, lines);
    return true;
}

bool TdmAdr::ExportAdrText(int AdrID, const QString &FileName)
{
    LoadAdr(AdrID);
    // An unknown address gives false, and no file is created or replaced.
    if (dt_Adr.eof())
        return false;
    // Opens the block with the same 60 characters that AdressBlock closes it with.
    QStringList lines{QString(60, u'=')};
    AdressBlock(lines, 60, false);
    Schreiben(FileName, lines);
    return true;
}

TdmAdr &dmAdr()
{
    // All callers share this one object and with it the loaded address, so a row in dt_Adr holds
    // only until another caller loads a different one.
    return SingleInstance<TdmAdr>::get();
}

void FreeDmAdr()
{
    // The remembered own address goes with the object, and references obtained from dmAdr() must
    // not be used afterwards.
    SingleInstance<TdmAdr>::release();
}
