// Extra values, code-list entries, new addresses, rights for all users and the duplicate checks
// of the shared operations.

#include "dm_OT.h"

#include "CaseMap.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "GermanFormat.h"
#include "WertText.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

namespace {

// Plain decimal digits without grouping, as needed where a number is joined into SQL text.
QString Nr(int Value)
{
    return QString::number(Value);
}

// The database keeps yes and no as the letters J and N.
QString JN(bool Value)
{
    return Value ? QStringLiteral("J") : QStringLiteral("N");
}

// The colour constant name of a colour ("clRed"), else "$" and eight hex digits.
QString ColorName(int Color)
{
    // Red is the lowest byte and blue the highest, so 0x0000FF is clRed and 0xFF0000 is clBlue,
    // the reverse of the usual web notation.
    static const struct {
        int value;
        const char *name;
    } names[] = {{0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"},  {0x008080, "clOlive"},
                 {0x800000, "clNavy"},  {0x800080, "clPurple"}, {0x808000, "clTeal"},   {0x808080, "clGray"},
                 {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"},   {0x00FF00, "clLime"},   {0x00FFFF, "clYellow"},
                 {0xFF0000, "clBlue"},  {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"},  {0xFFFFFF, "clWhite"}};
    for (const auto &entry : names) {
        if (entry.value == Color)
            return QString::fromLatin1(entry.name);
    }
    // The cast to unsigned gives negative colours their eight digits too: -1 becomes "$FFFFFFFF",
    // while 0x123456 becomes "$00123456".
    return u'$' + QString::number(static_cast<quint32>(Color), 16).toUpper().rightJustified(8, u'0');
}

// True when the count in the first column of Query's row is above 0.
bool Found(FbQuery &Query)
{
    // Meant for COUNT queries. These return a row even if nothing matches, so the number has to be
    // looked at and not just the end of the result.
    return !Query.eof() && Query.field(0).asInt() > 0;
}

}  // namespace

// Common reader for the value tables, which keep one text for each owner and ART_ID. A missing row
// gives an empty text. Table and OwnerField become part of the statement itself, so they must be
// names of the schema and never user input; the callers here pass literals.
QString TdmOT::GetExtraValue(FbQuery &Query, const QString &Table, const QString &OwnerField, int OwnerID, int ArtID)
{
    ExecSQL(Query, QStringLiteral("SELECT BEZ FROM ") + Table + QStringLiteral(" WHERE ") + OwnerField + u'=' +
                       Nr(OwnerID) + QStringLiteral(" AND ART_ID=") + Nr(ArtID));
    const QString text = Query.eof() ? QString() : Query.field(0).asText();
    Query.close();
    return text;
}

// Counterpart of GetExtraValue for writing. A blank text deletes the row, anything else updates or
// inserts it, so reading back a cleared value and one never set gives the same empty text.
void TdmOT::SetExtraValue(FbQuery &Query, const QString &Table, const QString &OwnerField, int OwnerID,
                          const QString &Text, int ArtID)
{
    const QString where = QStringLiteral(" WHERE ") + OwnerField + u'=' + Nr(OwnerID) + QStringLiteral(" AND ART_ID=") +
                          Nr(ArtID);
    // Text made up only of blanks counts as empty too.
    if (Text.trimmed().isEmpty()) {
        ExecSQL(Query, QStringLiteral("DELETE FROM ") + Table + where);
        return;
    }
    // Any column would do, since only the existence of the row matters for the choice between
    // UPDATE and INSERT.
    ExecSQL(Query, QStringLiteral("SELECT ") + OwnerField + QStringLiteral(" FROM ") + Table + where);
    const bool exists = !Query.eof();
    Query.close();
    // Both statements use the same parameter names, which lets the lines after the branch fill
    // either of them.
    if (exists)
        SetSQL(Query, QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET BEZ=:BEZ WHERE ") + OwnerField +
                          QStringLiteral("=:OWNER AND ART_ID=:ART_ID"));
    else
        SetSQL(Query, QStringLiteral("INSERT INTO ") + Table + QStringLiteral(" (") + OwnerField +
                          QStringLiteral(", ART_ID, BEZ) VALUES (:OWNER, :ART_ID, :BEZ)"));
    SetParamInteger(Query, QStringLiteral("OWNER"), OwnerID);
    SetParamInteger(Query, QStringLiteral("ART_ID"), ArtID);
    // Stored without the blanks at its ends.
    SetParamString(Query, QStringLiteral("BEZ"), Text.trimmed());
    ExecQuery(Query);
}

void TdmOT::GetAdrV(FbQuery &Query, int AdrID, QString &Text, int ArtID)
{
    Text = GetExtraValue(Query, QStringLiteral("QJ_ADR_V"), QStringLiteral("ADR_ID"), AdrID, ArtID);
}

// Gives 0 for a missing value and for text that is not a number, so neither can be told apart from
// a stored 0.
int TdmOT::GetAdrVInt(FbQuery &Query, int AdrID, int ArtID)
{
    QString text;
    GetAdrV(Query, AdrID, text, ArtID);
    return TrimStrToIntDef(text, 0);
}

// A blank Text removes the whole row, including any colours that SetAdrVFarbe stored under the
// same ArtID.
void TdmOT::SetAdrV(FbQuery &Query, int AdrID, const QString &Text, int ArtID)
{
    SetExtraValue(Query, QStringLiteral("QJ_ADR_V"), QStringLiteral("ADR_ID"), AdrID, Text, ArtID);
}

// 0 is written as the text "0" and therefore keeps its row; it does not delete the value.
void TdmOT::SetAdrVInt(FbQuery &Query, int AdrID, int Wert, int ArtID)
{
    SetAdrV(Query, AdrID, Nr(Wert), ArtID);
}

// Does its own update or insert because SetExtraValue knows only BEZ, while here two colour
// columns are written with it. The list held in FMitarbeiterStile is not changed;
// LadeMitarbeiterFarben has to run again for that.
void TdmOT::SetAdrVFarbe(FbQuery &Query, int AdrID, int ArtID, int HgFarbe, int VgFarbe)
{
    ExecSQL(Query, QStringLiteral("SELECT ADR_ID FROM QJ_ADR_V WHERE ADR_ID=") + Nr(AdrID) + QStringLiteral(" AND ART_ID=") +
                       Nr(ArtID));
    const bool exists = !Query.eof();
    Query.close();
    if (exists)
        SetSQL(Query, QStringLiteral("UPDATE QJ_ADR_V SET BEZ=:BEZ, HGFARBE=:HGFARBE, VGFARBE=:VGFARBE "
                                     "WHERE ADR_ID=:ADR_ID AND ART_ID=:ART_ID"));
    else
        SetSQL(Query, QStringLiteral("INSERT INTO QJ_ADR_V (ADR_ID, ART_ID, BEZ, HGFARBE, VGFARBE) "
                                     "VALUES (:ADR_ID, :ART_ID, :BEZ, :HGFARBE, :VGFARBE)"));
    SetParamInteger(Query, QStringLiteral("ADR_ID"), AdrID);
    SetParamInteger(Query, QStringLiteral("ART_ID"), ArtID);
    // The colours are stored twice, as text here and as numbers below. Red on white, for example,
    // gives "clWhite;clRed;", background first.
    Query.param(QStringLiteral("BEZ")).setText(ColorName(HgFarbe) + u';' + ColorName(VgFarbe) + u';');
    Query.param(QStringLiteral("HGFARBE")).setInt(HgFarbe);
    Query.param(QStringLiteral("VGFARBE")).setInt(VgFarbe);
    ExecQuery(Query);
}

// Reloads FMitarbeiterStile from the colours stored under ART_ID 51, for one KITA or, with KitaID
// 0, for all of them. The condition on A.ART also drops values whose address no longer exists, in
// spite of the left join.
void TdmOT::LadeMitarbeiterFarben(FbQuery &Query, int KitaID)
{
    QString sql = QStringLiteral("SELECT V.ADR_ID, V.HGFARBE, V.VGFARBE FROM QJ_ADR_V V LEFT JOIN QJ_ADR A ON A.ID=V.ADR_ID "
                                 "WHERE V.ART_ID=51 AND A.ART=\"M\"");
    if (KitaID != 0)
        sql += QStringLiteral(" AND A.KITA_ID=") + Nr(KitaID);
    ExecSQL(Query, sql + QStringLiteral(" ORDER BY V.ADR_ID"));
    // Emptied only after the select has run, so an exception from it leaves the previous list in
    // place.
    FMitarbeiterStile.clear();
    while (!Query.eof()) {
        // ID, background and foreground, in the order of the select; the entries are sorted by
        // ADR_ID.
        FMitarbeiterStile.append({Query.field(0).asInt(), Query.field(1).asInt(), Query.field(2).asInt()});
        Query.next();
    }
    Query.close();
}

void TdmOT::GetKitaV(FbQuery &Query, int KitaID, QString &Text, int ArtID)
{
    Text = GetExtraValue(Query, QStringLiteral("QJ_KITA_V"), QStringLiteral("KITA_ID"), KitaID, ArtID);
}

// Unlike GetAdrVInt, lets the caller choose the result for a missing or non-numeric value. A
// stored "0" still comes back as 0 and not as Default.
int TdmOT::GetKitaVInt(FbQuery &Query, int KitaID, int Default, int ArtID)
{
    QString text;
    GetKitaV(Query, KitaID, text, ArtID);
    return TrimStrToIntDef(text, Default);
}

void TdmOT::SetKitaV(FbQuery &Query, int KitaID, const QString &Text, int ArtID)
{
    SetExtraValue(Query, QStringLiteral("QJ_KITA_V"), QStringLiteral("KITA_ID"), KitaID, Text, ArtID);
}

void TdmOT::SetKitaVInt(FbQuery &Query, int KitaID, int Wert, int ArtID)
{
    SetKitaV(Query, KitaID, Nr(Wert), ArtID);
}

// false is stored as "N" and not by deleting the row, so an explicit no stays distinct from a
// value never set.
void TdmOT::SetKitaVBool(FbQuery &Query, int KitaID, bool Wert, int ArtID)
{
    SetKitaV(Query, KitaID, JN(Wert), ArtID);
}

void TdmOT::SetKitaVCurrency(FbQuery &Query, int KitaID, Currency Wert, int ArtID)
{
    SetKitaV(Query, KitaID, BetragWertText(Wert), ArtID);
}

// The date is stored as text in German notation, so a reader has to parse it the same way.
void TdmOT::SetKitaVDate(FbQuery &Query, int KitaID, TDateTime Wert, int ArtID)
{
    SetKitaV(Query, KitaID, GermanFormat::formatDate(Wert), ArtID);
}

// Group 0 means no group and is ignored without a message. The Bool and Currency variants pass
// through here and so behave the same.
void TdmOT::SetGruppeV(FbQuery &Query, int GruppeID, const QString &Text, int ArtID)
{
    if (GruppeID == 0)
        return;
    SetExtraValue(Query, QStringLiteral("QJ_GRUPPEV"), QStringLiteral("GRUPPE_ID"), GruppeID, Text, ArtID);
}

void TdmOT::SetGruppeVBool(FbQuery &Query, int GruppeID, bool Wert, int ArtID)
{
    SetGruppeV(Query, GruppeID, JN(Wert), ArtID);
}

void TdmOT::SetGruppeVCurrency(FbQuery &Query, int GruppeID, Currency Wert, int ArtID)
{
    SetGruppeV(Query, GruppeID, BetragWertText(Wert), ArtID);
}

// Writes a column of QJ_KITA itself, not an extra value. Feld is joined into the statement and
// must be a column name, never input. An unknown KitaID changes nothing, since no row is inserted.
void TdmOT::SetKitaFeld(FbQuery &Query, int KitaID, const QString &Feld, int Wert)
{
    SetSQL(Query, QStringLiteral("UPDATE QJ_KITA SET ") + Feld + QStringLiteral("=:WERT WHERE ID=:ID"));
    SetParamInteger(Query, QStringLiteral("WERT"), Wert);
    Query.param(QStringLiteral("ID")).setInt(KitaID);
    ExecQuery(Query);
}

// Sets 18 sample values and overwrites those already there. Wert goes to 11099 only; if it is
// blank, SetExtraValue deletes that entry.
void TdmOT::SetzeKitaBeispielwerte(FbQuery &Query, int KitaID, const QString &Wert)
{
    // Kept as text because leading zeros count: "01" and "0645" would lose them as numbers.
    const std::pair<int, QString> values[] = {
        {11099, Wert},  {11101, QStringLiteral("12345678")}, {11102, QStringLiteral("123456")},
        {11103, "01"},  {11104, "01"},  {11105, "N"},  {11106, "N"},  {11107, "N"},  {11108, "N"},
        {11109, "N"},   {11110, "88"},  {11111, "6"},  {11112, "N"},  {11113, "99"}, {11501, "J"},
        {11502, "0645"}, {11503, "J"},  {11504, "1815"},
    };
    for (const auto &[art, text] : values)
        SetKitaV(Query, KitaID, text, art);
}

// Finds the entry by title and short name, or creates it. Bez is used only for a new entry; the
// description of an existing one is not changed. Among duplicates the lowest ID is returned, so
// repeated calls agree.
int TdmOT::GetUniversID(FbQuery &Query, int TitelID, const QString &Kurz, const QString &Bez)
{
    SetSQL(Query, QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=:TITEL_ID AND KURZ=:KURZ ORDER BY ID"));
    Query.param(QStringLiteral("TITEL_ID")).setInt(TitelID);
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    ExecQuery(Query);
    if (!Query.eof()) {
        const int id = Query.field(0).asInt();
        Query.close();
        return id;
    }
    Query.close();
    // Only reached if no entry was found, so a lookup that succeeds uses up no ID.
    const int id = Datenbank().GenID(QStringLiteral("QJ_UNIVERS"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (:ID, :TITEL_ID, :KURZ, :BEZ)"));
    Query.param(QStringLiteral("ID")).setInt(id);
    SetParamInteger(Query, QStringLiteral("TITEL_ID"), TitelID);
    SetParamString(Query, QStringLiteral("KURZ"), Kurz);
    SetParamString(Query, QStringLiteral("BEZ"), Bez);
    ExecQuery(Query);
    Query.close();
    return id;
}

// Creates an address with default settings and returns its ID. Whether the short name is already
// taken is not checked here; ExistiertAdressKurz does that.
int TdmOT::NeueAdresse(FbQuery &Query, const QString &Art, const QString &Kurz)
{
    const int id = Datenbank().GenID(QStringLiteral("QJ_ADR"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, ZAHLART, GESCHL, BVMELDUNG, BERUFSTAETIG, MITMELDEBOGEN) "
                                 "VALUES (:ID, :ART, :KURZ, :ZAHLART, :GESCHL, :BVMELDUNG, :BERUFSTAETIG, :MITMELDEBOGEN)"));
    Query.param(QStringLiteral("ID")).setInt(id);
    SetParamString(Query, QStringLiteral("ART"), Art);
    // A blank short name is replaced by kind and ID, so "M" with ID 57 becomes "M - 57". This is
    // why the ID is drawn before the insert. A given name is stored as it is, without trimming.
    Query.param(QStringLiteral("KURZ")).setText(Kurz.trimmed().isEmpty() ? Art + QStringLiteral(" - ") + Nr(id) : Kurz);
    Query.param(QStringLiteral("ZAHLART")).setText(QStringLiteral("B"));
    Query.param(QStringLiteral("GESCHL")).setText(QStringLiteral("W"));
    Query.param(QStringLiteral("BVMELDUNG")).setText(QStringLiteral("N"));
    Query.param(QStringLiteral("BERUFSTAETIG")).setText(QStringLiteral("N"));
    Query.param(QStringLiteral("MITMELDEBOGEN")).setText(QStringLiteral("N"));
    ExecQuery(Query);
    return id;
}

// Gives the right to each address of kind B. Needs two objects, because DataSet is walked while
// Query inserts; DataSet loses its former statement and ends up closed.
void TdmOT::RechtFuerAlleBenutzer(FbDataSet &DataSet, FbQuery &Query, int RechtID)
{
    // Clearing first keeps users who already had the right from getting it twice, and takes it
    // from any holder who is not of kind B.
    ExecSQL(Query, QStringLiteral("DELETE FROM QJ_RECHTE WHERE RECHT_ID=") + Nr(RechtID));
    OpenSQL(DataSet, QStringLiteral("SELECT ID FROM QJ_ADR WHERE ART=\"B\" ORDER BY ID"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_RECHTE (BEARBEITER_ID, RECHT_ID) VALUES (:BEARBEITER_ID, :RECHT_ID)"));
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        SetParamInteger(Query, QStringLiteral("BEARBEITER_ID"), DataSet.field(0).asInt());
        SetParamInteger(Query, QStringLiteral("RECHT_ID"), RechtID);
        ExecQuery(Query);
    }
    DataSet.close();
}

// ID is the record being edited and is left out, so that it does not count as its own duplicate.
// The check ignores case by comparing upper case on both sides. With MitMeldung the user is told
// about a hit; the result is the same either way.
bool TdmOT::ExistiertAnwesenheitsart(FbQuery &Query, const QString &Kurz, bool MitMeldung, const QString &Art, int ID)
{
    // Collects the values for the placeholders put into the text, so Art and Kurz travel as
    // parameters and not as SQL.
    TSqlWerte werte;
    ExecSQL(Query,
            QStringLiteral("SELECT COUNT(*) FROM QJ_KALSTA WHERE ID<>") + Nr(ID) + QStringLiteral(" AND ART=")
                + werte.Platzhalter(QStringLiteral("ART"), Art) + QStringLiteral(" AND UPPER(KURZ)=")
                + werte.Platzhalter(QStringLiteral("KURZ"), UpperNoQuotes(Kurz)),
            werte);
    const bool found = Found(Query);
    Query.close();
    if (found && MitMeldung)
        ShowInfoBox(QStringLiteral("Es gibt bereits eine Anwesenheitsart ") + Art + QStringLiteral(" - ") + Kurz);
    return found;
}

// The same check as ExistiertAnwesenheitsart on the same table, but for the column STATUS.
bool TdmOT::ExistiertAnwesenheitsstatus(FbQuery &Query, const QString &Status, bool MitMeldung, const QString &Art, int ID)
{
    TSqlWerte werte;
    ExecSQL(Query,
            QStringLiteral("SELECT COUNT(*) FROM QJ_KALSTA WHERE ID<>") + Nr(ID) + QStringLiteral(" AND ART=")
                + werte.Platzhalter(QStringLiteral("ART"), Art) + QStringLiteral(" AND UPPER(STATUS)=")
                + werte.Platzhalter(QStringLiteral("STATUS"), UpperNoQuotes(Status)),
            werte);
    const bool found = Found(Query);
    Query.close();
    if (found && MitMeldung)
        ShowInfoBox(QStringLiteral("Es gibt bereits eine Anwesenheitsart ") + Art + QStringLiteral(" - ") + Status);
    return found;
}

// An employee may have one leave entry per year; ID leaves out the entry being edited. The rows
// themselves are selected, not counted, so the end of the result is enough as a test.
bool TdmOT::ExistiertUrlaubseintrag(FbQuery &Query, int MitID, bool MitMeldung, int ID, int Jahr)
{
    ExecSQL(Query, QStringLiteral("SELECT ID FROM QJ_MITURLAUB WHERE ID<>") + Nr(ID) + QStringLiteral(" AND MIT_ID=") +
                       Nr(MitID) + QStringLiteral(" AND JAHR=") + Nr(Jahr));
    const bool found = !Query.eof();
    Query.close();
    if (found && MitMeldung)
        ShowInfoBox(QStringLiteral("Es gibt bereits einen Urlaubseintrag für das Jahr ") + Nr(Jahr));
    return found;
}

bool TdmOT::ExistiertAdressKurz(FbQuery &Query, const QString &Kurz, bool MitMeldung, const QString &Art, int ID)
{
    // The engine's form of the name (QJ_KURZNORM) found through the key of kind and name; put
    // together in UTF8 and compared in the column's own type, as the trigger of QJ_ADR stores
    // it, so that letters outside the Basic Multilingual Plane are found too.
    SetSQL(Query, QStringLiteral("SELECT A.KURZ FROM QJ_KURZNORM(:KURZ) N JOIN QJ_ADR A ON "
                                 "A.KURZNORM=CAST(TRIM(CAST(:ART AS CHAR(1) CHARACTER SET UTF8)) || ':' || N.NORM "
                                 "AS TYPE OF COLUMN QJ_ADR.KURZNORM) WHERE A.ID<>:ID"));
    // Passed on unchanged, because the normalising is done by QJ_KURZNORM and not here.
    Query.param(QStringLiteral("KURZ")).setText(Kurz);
    // The kind is the first part of the key, before the colon, and goes in as upper case. The same
    // name under another kind is therefore no duplicate.
    Query.param(QStringLiteral("ART")).setText(UpperChars(Art));
    Query.param(QStringLiteral("ID")).setInt(ID);
    ExecQuery(Query);
    const bool found = !Query.eof();
    Query.close();
    if (found && MitMeldung)
        ShowInfoBox(AdressKurzVorhanden(Kurz));
    return found;
}

// Kept apart from the check so that the same wording can be used elsewhere. Line breaks and
// repeated blanks in the name are reduced to single blanks for display.
QString TdmOT::AdressKurzVorhanden(const QString &Kurz)
{
    return QStringLiteral("Es gibt bereits eine Adresse mit dem Kurznamen \r") + Kurz.simplified();
}

// Looks for another bank with this BLZ and names it in the message. If there are several,
// whichever row comes first is named.
bool TdmOT::ExistiertBLZ(FbQuery &Query, const QString &BLZ, bool MitMeldung, int ID)
{
    TSqlWerte werte;
    ExecSQL(Query,
            QStringLiteral("SELECT KURZ FROM QJ_BLZ WHERE ID<>") + Nr(ID) + QStringLiteral(" AND UPPER(BLZ)=")
                + werte.Platzhalter(QStringLiteral("BLZ"), UpperNoQuotes(BLZ)),
            werte);
    const bool found = !Query.eof();
    // Read before the close, as the message is shown only afterwards.
    const QString bank = found ? Query.field(0).asText() : QString();
    Query.close();
    if (found && MitMeldung)
        ShowInfoBox(QStringLiteral("Es gibt bereits eine BLZ \r") + BLZ + QStringLiteral(" eingetragen für die Bank ") + bank);
    return found;
}

// Mirror of ExistiertBLZ: searches by name and reports the BLZ of the bank found.
bool TdmOT::ExistiertBankName(FbQuery &Query, const QString &Name, bool MitMeldung, int ID)
{
    TSqlWerte werte;
    ExecSQL(Query,
            QStringLiteral("SELECT BLZ FROM QJ_BLZ WHERE ID<>") + Nr(ID) + QStringLiteral(" AND UPPER(KURZ)=")
                + werte.Platzhalter(QStringLiteral("NAME"), UpperNoQuotes(Name)),
            werte);
    const bool found = !Query.eof();
    const QString blz = found ? Query.field(0).asText() : QString();
    Query.close();
    if (found && MitMeldung)
        ShowInfoBox(QStringLiteral("Es gibt bereits eine Bank \r") + Name + QStringLiteral(" eingetragen mit der BLZ ") + blz);
    return found;
}
