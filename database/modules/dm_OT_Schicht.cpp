// Shifts and weekly target minutes, a vCard into an address, the folder of a to-do and the
// sample records of the shared operations.

#include "dm_OT.h"

#include "Exceptions.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"
#include "vz7_vcard.h"

#include <cmath>

namespace {

// The address fields a card fills, by column name.
struct TAdressFeld {
    // Looked up as Latin-1 text in the dataset, so it must match the column name there.
    const char *Name;
    // A pointer to member, so that one loop can read and write the matching text of a card address
    // without a branch for each column.
    QString TvzkVCardAdresse::*Wert;
};
// Both loops of VCardToAdresse run over this table, so a field entered here is read from the
// dataset before the merge and written back after it. A field missing here is neither shown to the
// merge nor saved.
constexpr TAdressFeld AdressFelder[] = {
    {"ART", &TvzkVCardAdresse::ART},       {"KURZ", &TvzkVCardAdresse::KURZ},     {"AN1", &TvzkVCardAdresse::AN1},
    {"NAM", &TvzkVCardAdresse::NAM},       {"VOR", &TvzkVCardAdresse::VOR},       {"GESCHL", &TvzkVCardAdresse::GESCHL},
    {"ANREDE", &TvzkVCardAdresse::ANREDE}, {"EMAIL", &TvzkVCardAdresse::EMAIL}, {"HANDY", &TvzkVCardAdresse::HANDY},
    {"STR", &TvzkVCardAdresse::STR},       {"ORT", &TvzkVCardAdresse::ORT},       {"PLZ", &TvzkVCardAdresse::PLZ},
    {"TEL1", &TvzkVCardAdresse::TEL1},     {"TEL2", &TvzkVCardAdresse::TEL2},
};

}  // namespace

// Writes one row to QJ_SCHICHT and five day rows to QJ_SCHICHTX, and returns the ID of the shift.
// Query is reused for both statements, so whatever the caller had on it is lost.
int TdmOT::NeueSchicht(FbQuery &Query, int KitaID, const QString &Kurz, const QString &VonHHMM, int GrpID)
{
    // Drawn before the insert because the day rows and the return value need the same ID.
    const int schicht = Datenbank().GenID(QStringLiteral("QJ_SCHICHT"));
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_SCHICHT ( ID,  KITA_ID,  KURZ) VALUES  (:ID, :KITA_ID, :KURZ)"));
    Query.param(QStringLiteral("ID")).setInt(schicht);
    SetParamInteger(Query, QStringLiteral("KITA_ID"), KitaID);
    SetParamString(Query, QStringLiteral("KURZ"), Kurz);
    ExecQuery(Query);
    // Set once before the loop; each pass only binds new values and executes again.
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_SCHICHTX ( ID,  SCHICHT_ID,  WOCHENTAG,  VONHHMM,  MINUTEN,  PAUSE,  "
                                 "GRP_ID,  KURZ) VALUES  (:ID, :SCHICHT_ID, :WOCHENTAG, :VONHHMM, :MINUTEN, :PAUSE, "
                                 ":GRP_ID, :KURZ)"));
    // Weekdays 1 to 5 get a row each, the other days get none.
    for (int wochentag = 1; wochentag <= 5; ++wochentag) {
        Query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_SCHICHTX")));
        Query.param(QStringLiteral("SCHICHT_ID")).setInt(schicht);
        Query.param(QStringLiteral("WOCHENTAG")).setInt(wochentag);
        SetParamString(Query, QStringLiteral("VONHHMM"), VonHHMM);
        // 480 minutes are 8 hours, so the five days come to 2400 minutes or 40 hours. The break
        // goes into a column of its own and is not subtracted here.
        Query.param(QStringLiteral("MINUTEN")).setInt(480);
        Query.param(QStringLiteral("PAUSE")).setInt(45);
        SetParamInteger(Query, QStringLiteral("GRP_ID"), GrpID);
        SetParamString(Query, QStringLiteral("KURZ"), Kurz);
        ExecQuery(Query);
    }
    return schicht;
}

// The assignment itself is left to the database procedure; afterwards the target minutes of the
// week around Datum are filled up. The order matters, since the distribution has to work on the
// attendance rows as they stand after the procedure.
void TdmOT::SetMitarbeiterSchicht(FbQuery &Query, int MitID, TDateTime Datum, int SchichtID)
{
    // The procedure is called through a SELECT, but its result is not looked at; the call is made
    // for its effect.
    SetSQL(Query, QStringLiteral("SELECT * FROM QJ_SET_MITSCHICHT(:AMIT_ID,:ADATUM,:AWOCHENTAG,:ASCHICHT_ID)"));
    SetParamInteger(Query, QStringLiteral("AMIT_ID"), MitID);
    SetParamDate(Query, QStringLiteral("ADATUM"), Datum);
    SetParamIntegerNotNull(Query, QStringLiteral("AWOCHENTAG"), Datum.dayOfWeek());
    SetParamInteger(Query, QStringLiteral("ASCHICHT_ID"), SchichtID);
    ExecQuery(Query);
    // The same Query is given a new statement in the next call, so the result is closed first.
    Query.close();
    VerteileSollminutenWoche(Query, MitID, Datum);
}

// Fills the attendance rows of the week that have no target yet, earliest first, until the
// contract's weekly minutes are used up. With 38.5 hours and five empty rows of 480 minutes, the
// week has 2310 minutes: four rows get 480 and the fifth gets the remaining 390. Targets already
// set are kept and reduce what is left to hand out.
void TdmOT::VerteileSollminutenWoche(FbQuery &Query, int MitID, TDateTime Datum)
{
    // Picks the contract period that covers the day; an empty BISDAT means an open end. If periods
    // overlap, the highest ID wins, because only the first row is read.
    SetSQL(Query, QStringLiteral("SELECT ARBSTUNDEN FROM QJ_MITHIS WHERE MIT_ID=:MIT_ID AND VONDAT<=:DATUM "
                                 "AND (BISDAT>=:DATUM OR BISDAT IS NULL) ORDER BY ID DESC"));
    Query.param(QStringLiteral("MIT_ID")).setInt(MitID);
    // Compared by day: a time of day in Datum must not push it past a period that ends on that
    // same date.
    Query.param(QStringLiteral("DATUM")).setDate(Datum.datePart());
    ExecQuery(Query);
    // Hours become whole minutes, 38.5 giving 2310. Rounding keeps a product that falls a hair
    // short of a whole minute from losing that minute, as a plain cast would do.
    const int woche = Query.eof() ? 0 : int(std::lround(Query.field(0).asDouble() * 60));
    Query.close();
    // Without a contract for that day, or with no hours in it, there is nothing to distribute and
    // the rows stay as they are.
    if (woche <= 0)
        return;
    // Shared by the sum and the row list, so that both look at the same rows. A row must begin and
    // end within the week to count; one that runs past Sunday is left out. The blanks at both ends
    // keep the joined statement valid.
    const QString zeitraum = QStringLiteral(" FROM QJ_MITANW WHERE MIT_ID=:MIT_ID AND CAST(VON AS DATE)>=:MONTAG "
                                            "AND CAST(BIS AS DATE)<=:SONNTAG ");
    // Has to run after each SetSQL that uses the shared condition, because the new statement
    // starts with its own parameters.
    const auto setzeZeitraum = [&](FbQuery &Q) {
        Q.param(QStringLiteral("MIT_ID")).setInt(MitID);
        Q.param(QStringLiteral("MONTAG")).setDate(WochenAnfang(Datum));
        Q.param(QStringLiteral("SONNTAG")).setDate(WochenSonntag(Datum));
    };
    // The minutes already handed out in this week, whether by an earlier run or by hand.
    SetSQL(Query, QStringLiteral("SELECT SUM(SOLLMINUTEN)") + zeitraum + QStringLiteral("AND NOT SOLLMINUTEN IS NULL"));
    setzeZeitraum(Query);
    ExecQuery(Query);
    const int verteilt = Query.eof() ? 0 : Query.field(0).asInt();
    Query.close();
    // The week is full or over its target. Rows still without a value are left untouched, and
    // nothing is taken back from the others.
    if (verteilt >= woche)
        return;
    // Greater than 0 from here on, and lowered by each row written below.
    int rest = woche - verteilt;
    // The rows are walked on Query while a second query writes their targets.
    std::unique_ptr<FbQuery> schreiben = NewQueryOnTransaction(Query);
    // One statement for all updates; only the two values change from row to row.
    SetSQL(*schreiben, QStringLiteral("UPDATE QJ_MITANW SET SOLLMINUTEN = :SOLLMINUTEN WHERE ID =:ID"));
    // A target of 0 is treated like a missing one. That agrees with the sum above, to which such
    // rows add nothing, so filling them cannot count minutes twice.
    SetSQL(Query, QStringLiteral("SELECT ID, MINUTEN") + zeitraum +
                      QStringLiteral("AND (SOLLMINUTEN IS NULL OR SOLLMINUTEN = 0) ORDER BY VON"));
    setzeZeitraum(Query);
    ExecQuery(Query);
    // Ends with whichever runs out first, the minutes or the rows. Rows not reached keep their
    // NULL or 0, and minutes left over when the rows run out are dropped.
    for (; rest > 0 && !Query.eof(); Query.next()) {
        // No row gets more than its own length, and the last one gets only what remains: with 390
        // left, a row of 480 minutes is given 390.
        const int minuten = std::min(Query.field(1).asInt(), rest);
        schreiben->param(QStringLiteral("SOLLMINUTEN")).setInt(minuten);
        schreiben->param(QStringLiteral("ID")).setInt(Query.field(0).asInt());
        ExecQuery(*schreiben);
        rest -= minuten;
    }
    Query.close();
}

// Lets the user choose a card and passes it on to VCardToAdresse. If the dialog is cancelled or
// the card cannot be read, the dataset is not touched at all.
void TdmOT::OpenVCard(FbDataSet &DataSet)
{
    // Serves as the suggestion for the dialog and afterwards as the path that is read.
    QString datei = IncludeTrailingDelimiter(GetDocumentsDir()) + QStringLiteral("Eintrag.vcf");
    if (!OpenFileDialog(QStringLiteral("Eine VCard öffnen"), datei, QStringLiteral("*.vcf")))
        return;
    TvzkVCardRecord karte;
    if (ReadVCard(datei, karte, true))
        VCardToAdresse(DataSet, karte);
}

// Works in three steps: the current column values go into a plain address, the card is merged into
// that address, and the differences go back into the dataset. The record is not posted here, so
// the caller still decides whether the changes are kept.
void TdmOT::VCardToAdresse(FbDataSet &DataSet, const TvzkVCardRecord &Karte)
{
    // The field writes below need an edit state. The record enters it even if the card turns out
    // to change nothing.
    EnsureEditMode(&DataSet);
    TvzkVCardAdresse adresse;
    for (const TAdressFeld &feld : AdressFelder) {
        // Datasets may select only some of these columns. A missing one is skipped here and again
        // when writing, so the merge sees its default text.
        if (DataSet.fieldIndex(QLatin1String(feld.Name)) >= 0)
            adresse.*feld.Wert = DataSet.field(QLatin1String(feld.Name)).asText();
    }
    // Gets the address already filled with the present values, so the merge starts from the record
    // and not from blanks.
    VCardInAdresse(Karte, adresse);
    for (const TAdressFeld &feld : AdressFelder) {
        // Only real differences are written; fields whose text is the same after the merge are not
        // assigned.
        if (DataSet.fieldIndex(QLatin1String(feld.Name)) < 0 || DataSet.field(QLatin1String(feld.Name)).asText() == adresse.*feld.Wert)
            continue;
        FbField field = DataSet.field(QLatin1String(feld.Name));
        // An emptied field is stored as NULL, not as an empty string.
        if ((adresse.*feld.Wert).isEmpty())
            field.setNull();
        else
            field.setText(adresse.*feld.Wert);
    }
}

// Returns true only if the link was removed. ID 0, an unknown record, a blank directory and any
// answer other than Yes all give false and leave the record unchanged. Only the column is cleared;
// nothing is done to the directory itself.
bool TdmOT::LoeseToDoVerzeichnis(FbQuery &Query, int ToDoID)
{
    // ID 0 is sorted out before the database is asked. On success the select leaves Query on the
    // record, which is read just below.
    if (ToDoID == 0 || ExecSelectByID(Query, QStringLiteral("QJ_TODO"), ToDoID) == 0) {
        Query.close();
        return false;
    }
    // Copied out before the close, because the question needs the path.
    const QString verzeichnis = Query.field(QStringLiteral("VERZEICHNIS")).asText();
    // Closed before the dialog, so that no result stays open while the user makes up their mind.
    Query.close();
    // A value made up only of blanks counts as no link, and no question is asked.
    if (verzeichnis.trimmed().isEmpty())
        return false;
    UserInteraction::Message frage;
    frage.kind = UserInteraction::Kind::Confirmation;
    frage.text = QStringLiteral("Wollen Sie die Zuordnung zum Verzeichnis\r") + verzeichnis +
                 QStringLiteral("\raufheben?\rDas Verzeichnis wird nicht gelöscht.\r"
                                "Alle Dateien im Verzeichnis bleiben erhalten.");
    frage.buttons = {UserInteraction::Button::Yes, UserInteraction::Button::No};
    // The button that changes nothing is the default.
    frage.defaultButton = UserInteraction::Button::No;
    // Tested against Yes and not against No, so that any other outcome of the dialog also keeps
    // the link.
    if (UserInteraction::current().ask(frage) != UserInteraction::Button::Yes)
        return false;
    SetSQL(Query, QStringLiteral("UPDATE QJ_TODO SET VERZEICHNIS = :VERZEICHNIS WHERE ID =:ID"));
    Query.param(QStringLiteral("VERZEICHNIS")).setNull();
    Query.param(QStringLiteral("ID")).setInt(ToDoID);
    ExecQuery(Query);
    Query.close();
    return true;
}

// Inserts a filled-in sample accident report for the person AdrID and returns its ID. It may also
// change that person's own record, by entering a health insurer where none is set.
int TdmOT::NeueUnfallmeldungBeispiel(FbQuery &Query, int AdrID)
{
    // The newest insurer and the newest doctor, by highest ID, serve as samples. Text in double
    // quotes is a string constant in Firebird's SQL dialect 1, but an identifier in dialect 3.
    const int versicherung = ExecSelectInteger(Query, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART =\"K\""));
    const int arzt = ExecSelectInteger(Query, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART =\"A\""));
    // The place of the accident is the address of the person's KITA, not the person's own. The
    // left joins keep the row even if there is no KITA or it has no address. The columns are read
    // by position below, so STR, ORT and PLZ must stay at 3, 4 and 5.
    ExecSQL(Query, QStringLiteral("SELECT M.KITA_ID, M.KRK_ID, K.ADR_ID, A.STR, A.ORT, A.PLZ FROM QJ_ADR M "
                                  "LEFT JOIN QJ_KITA K ON K.ID=M.KITA_ID LEFT JOIN QJ_ADR A ON A.ID=K.ADR_ID WHERE M.ID=") +
                       QString::number(AdrID));
    // An unknown AdrID yields zeros and empty texts. Everything is copied out before Query is
    // closed and reused.
    const bool gefunden = !Query.eof();
    const int kita = gefunden ? Query.field(0).asInt() : 0;
    const int kasse = gefunden ? Query.field(1).asInt() : 0;
    const QString str = gefunden ? Query.field(3).asText() : QString();
    const QString ort = gefunden ? Query.field(4).asText() : QString();
    const QString plz = gefunden ? Query.field(5).asText() : QString();
    Query.close();
    // An insurer already entered is kept, and without any insurer in the database the person is
    // left alone.
    if (kasse == 0 && versicherung != 0) {
        SetSQL(Query, QStringLiteral("UPDATE QJ_ADR SET KRK_ID = :KRK_ID WHERE ID =:ID"));
        Query.param(QStringLiteral("KRK_ID")).setInt(versicherung);
        Query.param(QStringLiteral("ID")).setInt(AdrID);
        ExecQuery(Query);
    }
    const int id = Datenbank().GenID(QStringLiteral("QJ_UNFALL_MIT"));
    // Taken once, so that the sample times below keep fixed distances from each other.
    const TDateTime jetzt = AktDatumZeit();
    // Columns and values match by position, and some values are constants inside the list, such as
    // the 3 for QUELLE and the 6 for U_LOHNFORTZAHLUNG. A new column has to be added at the same
    // place in both lists.
    SetSQL(Query, QStringLiteral(
                      "INSERT INTO QJ_UNFALL_MIT (ID, QUELLE, ADR_ID, KITA_ID, ARZT_ID, BEARBEITER_ID, DATUM, U_TOEDLICH, "
                      "U_ZEITPUNKT, U_ORT, U_PLZ, U_STR, U_LOHNFORTZAHLUNG, U_BEM, U_SCHILDERUNG_V, U_SCHILDERUNG_A, "
                      "U_KORPERTEILE, U_VERLETZUNGSART, U_ENTDECKER, U_AUGENZEUGE, U_ARBEIT_VON, U_ARBEIT_BIS, "
                      "U_BESCHAEFTIGT_SEIT, U_BESCHAEFTIGT_ALS, U_BESCHAEFTIGT_IN, U_ARBEITEINGESTELLT, "
                      "U_ARBEITEINGESTELLT_AM, U_ARBEITWAUFNAHME, U_ARBEITWAUFNAHME_AM, U_UNTERNEHMER, U_BETRIEBSRAT, "
                      "U_ANSPRECHPARTNER_TEL, ERFASST_AM, ERFASST_VON, U_ISUNTERNEHMER, U_ISAZUBI, U_ISLEIHARBEITER) "
                      "VALUES (:ID, 3, :ADR_ID, :KITA_ID, :ARZT_ID, :BEARBEITER_ID, :DATUM, 'N', :U_ZEITPUNKT, :U_ORT, "
                      ":U_PLZ, :U_STR, 6, :U_BEM, 'J', 'N', :U_KORPERTEILE, :U_VERLETZUNGSART, :U_ENTDECKER, 'J', "
                      ":U_ARBEIT_VON, :U_ARBEIT_BIS, :U_BESCHAEFTIGT_SEIT, :U_BESCHAEFTIGT_ALS, :U_BESCHAEFTIGT_IN, 2, "
                      ":U_ARBEITEINGESTELLT_AM, 1, :U_ARBEITWAUFNAHME_AM, :U_UNTERNEHMER, :U_BETRIEBSRAT, "
                      ":U_ANSPRECHPARTNER_TEL, :ERFASST_AM, :ERFASST_VON, 3, 0, 0)"));
    Query.param(QStringLiteral("ID")).setInt(id);
    SetParamInteger(Query, QStringLiteral("ADR_ID"), AdrID);
    SetParamInteger(Query, QStringLiteral("KITA_ID"), kita);
    SetParamInteger(Query, QStringLiteral("ARZT_ID"), arzt);
    SetParamInteger(Query, QStringLiteral("BEARBEITER_ID"), Datenbank().BearbeiterID());
    SetParamDate(Query, QStringLiteral("DATUM"), AktDatum());
    // Three days ago; the dates below follow from this so that the sample tells a consistent
    // story.
    SetParamDate(Query, QStringLiteral("U_ZEITPUNKT"), jetzt.addDays(-3));
    SetParamString(Query, QStringLiteral("U_ORT"), ort);
    SetParamString(Query, QStringLiteral("U_PLZ"), plz);
    SetParamString(Query, QStringLiteral("U_STR"), str);
    SetParamString(Query, QStringLiteral("U_BEM"), QStringLiteral("Beim Gang über das Freigelände auf einer Treppenstufe "
                                                                  "umgeknickt.\r\nDer linke Knöchel ist verstaucht."));
    SetParamString(Query, QStringLiteral("U_KORPERTEILE"), QStringLiteral("Knöchel am linken Fuß"));
    SetParamString(Query, QStringLiteral("U_VERLETZUNGSART"), QStringLiteral("Verstauchung"));
    SetParamString(Query, QStringLiteral("U_ENTDECKER"), QStringLiteral("Erika Beispiel"));
    // Only a time of day, without a date. The sample working day runs from 7:00 to 16:00.
    Query.param(QStringLiteral("U_ARBEIT_VON")).setDateTime(TDateTime::encodeTime(7, 0, 0));
    Query.param(QStringLiteral("U_ARBEIT_BIS")).setDateTime(TDateTime::encodeTime(16, 0, 0));
    SetParamDate(Query, QStringLiteral("U_BESCHAEFTIGT_SEIT"), AktDatum().addDays(-360));
    SetParamString(Query, QStringLiteral("U_BESCHAEFTIGT_ALS"), QStringLiteral("Hausmeister"));
    SetParamString(Query, QStringLiteral("U_BESCHAEFTIGT_IN"), QStringLiteral("Freigelände"));
    // 2.8 days back is 0.2 days, or 4 hours 48 minutes, after the accident.
    SetParamDate(Query, QStringLiteral("U_ARBEITEINGESTELLT_AM"), jetzt.addDays(-2.8));
    // A quarter of a day, or six hours, before now, and so later than the stop of work above.
    SetParamDate(Query, QStringLiteral("U_ARBEITWAUFNAHME_AM"), jetzt.addDays(-0.25));
    SetParamString(Query, QStringLiteral("U_UNTERNEHMER"), QStringLiteral("Max Beispiel"));
    SetParamString(Query, QStringLiteral("U_BETRIEBSRAT"), QStringLiteral("Hans Muster"));
    SetParamString(Query, QStringLiteral("U_ANSPRECHPARTNER_TEL"), QStringLiteral("0221 1234567"));
    SetParamDate(Query, QStringLiteral("ERFASST_AM"), jetzt);
    SetParamInteger(Query, QStringLiteral("ERFASST_VON"), Datenbank().BearbeiterID());
    ExecQuery(Query);
    return id;
}

namespace {

// A sample care type of a Hamburg fee place: the code's letters give the care, its digits the
// hours.
struct TBeitragsartHamburg {
    // "U", "K" or "H". NeueBeitragsartenHamburg chooses the surcharge by this letter.
    const char *Betreuung;
    // Like Betreuung, points to a string literal, so copies of the entry stay valid after the list
    // is gone.
    const char *Art;
    QString Bez;
    int Stunden;
    double Personal;  // staff factor, 0 where the sample has none
};

// Builds 50 entries: 5 for Krippe, 4 for A-VSK, 7 for Elementar, 30 for Frühförderung and 4 for
// Hort. Each group cuts the hours out of its codes in its own way, since the codes are not built
// alike.
QList<TBeitragsartHamburg> BeitragsartenHamburg()
{
    QList<TBeitragsartHamburg> arten;
    // Gives names such as "Krippe 4 Stunden".
    const auto text = [](const QString &Art, int Stunden) {
        return Art + u' ' + QString::number(Stunden) + QStringLiteral(" Stunden");
    };
    static const char *krippe[] = {"U04", "U06", "U08", "U10", "U12"};
    for (const char *art : krippe) {
        // Skips the letter: "U04" leaves "04", which is read as decimal 4.
        const int stunden = QString::fromLatin1(art + 1).toInt();
        arten.append({"U", art, text(QStringLiteral("Krippe"), stunden), stunden, stunden == 4 ? 0.0529 : 0.0});
    }
    static const char *vorschule[] = {"A02", "A03", "A05", "A07"};
    for (const char *art : vorschule) {
        const int stunden = QString::fromLatin1(art + 1).toInt();
        arten.append({"K", art, text(QStringLiteral("A-VSK"), stunden), stunden, 0.0});
    }
    static const char *elementar[] = {"E04", "E05", "E05M", "E06", "E08", "E10", "E12"};
    for (const char *art : elementar) {
        const QString code = QString::fromLatin1(art);
        // Exactly two digits are taken, because "E05M" ends in a letter. With the whole rest "05M"
        // the conversion would fail and give 0.
        const int stunden = code.mid(1, 2).toInt();
        QString bez = text(QStringLiteral("Elementar"), stunden);
        // E05 and E05M both have five hours, so only this addition tells their names apart.
        if (code == u"E05")
            bez += QStringLiteral(" ohne Mittag");
        else if (code == u"E05M")
            bez += QStringLiteral(" mit Mittag");
        arten.append({"K", art, bez, stunden, code == u"E05M" ? 0.0373 : 0.0});
    }
    static const char *foerderung[] = {"F0_05", "F0_06", "F0_08", "F0_10", "F0_12", "F1_05", "F1_06", "F1_08", "F1_10",
                                       "F1_12", "F2_05", "F2_06", "F2_08", "F2_10", "F2_12", "F3_05", "F3_06", "F3_08",
                                       "F3_10", "F3_12", "F4_05", "F4_06", "F4_08", "F4_10", "F4_12", "F5_05", "F5_06",
                                       "F5_08", "F5_10", "F5_12"};
    for (const char *art : foerderung) {
        const QString code = QString::fromLatin1(art);
        // "F1_05" splits into stage 1 and, after the underscore, 5 hours.
        const int stufe = code.mid(1, 1).toInt();
        const int stunden = code.mid(3).toInt();
        // Stage 0 is not mentioned in the name: "F0_05" becomes "Frühförderung 5 Stunden".
        const QString name = stufe == 0 ? QStringLiteral("Frühförderung")
                                        : QStringLiteral("Frühförderung Stufe ") + QString::number(stufe) + u' ';
        arten.append({"K", art, text(name, stunden), stunden, code == u"F5_12" ? 1.0741 : 0.0});
    }
    static const char *hort[] = {"H02", "H03", "H05", "H07"};
    for (const char *art : hort) {
        const int stunden = QString::fromLatin1(art + 1).toInt();
        arten.append({"H", art, text(QStringLiteral("Hort"), stunden), stunden, stunden == 7 ? 0.0519 : 0.0});
    }
    return arten;
}

}  // namespace

// Stores each sample care type as a row in QJ_BEITRAG with one fee row in QJ_BEITAB that refers to
// it. Existing rows are not looked for, so a second call adds the whole set again.
void TdmOT::NeueBeitragsartenHamburg(FbQuery &Query, int OrtID, int BeiOrtID, Currency Ungekuerzt)
{
    for (const TBeitragsartHamburg &b : BeitragsartenHamburg()) {
        // Kept for the fee row, which needs it as BEITRAG_ID.
        const int beitrag = Datenbank().GenID(QStringLiteral("QJ_BEITRAG"));
        // The two inserts take turns on the same Query, so each has to be set again on every pass.
        SetSQL(Query, QStringLiteral("INSERT INTO QJ_BEITRAG ( ID,  BETREUUNG,  ART,  BEZ,    ORT_ID,  STUNDEN,   "
                                     "STUNDENKURZ, PERSONAL ) VALUES  (:ID, :BETREUUNG, :ART, :BEZ,   :ORT_ID, :STUNDEN,  "
                                     ":STUNDENKURZ, :PERSONAL)"));
        Query.param(QStringLiteral("ID")).setInt(beitrag);
        Query.param(QStringLiteral("BETREUUNG")).setText(QString::fromLatin1(b.Betreuung));
        // Filled up with blanks to ten characters: "U04" gets seven of them, "E05M" six.
        Query.param(QStringLiteral("ART")).setText(QString::fromLatin1(b.Art).leftJustified(10, u' '));
        Query.param(QStringLiteral("BEZ")).setText(b.Bez);
        SetParamInteger(Query, QStringLiteral("ORT_ID"), OrtID);
        Query.param(QStringLiteral("STUNDEN")).setInt(b.Stunden);
        Query.param(QStringLiteral("STUNDENKURZ")).setText(QString::number(b.Stunden) + QStringLiteral(" Stunden"));
        // 0 in the sample list stands for no staff factor and is stored as NULL.
        if (b.Personal > 0)
            Query.param(QStringLiteral("PERSONAL")).setDouble(b.Personal);
        else
            Query.param(QStringLiteral("PERSONAL")).setNull();
        ExecQuery(Query);

        SetSQL(Query, QStringLiteral("INSERT INTO QJ_BEITAB ( ID,  BEIORT_ID,  BEITRAG_ID,  EKVON,  EKBIS,  BEITRAG,  "
                                     "FAKTOR,  CALCMODUS, UNGEKUERZT) VALUES  (:ID, :BEIORT_ID, :BEITRAG_ID, :EKVON, "
                                     ":EKBIS, :BEITRAG, :FAKTOR, :CALCMODUS, :UNGEKUERZT)"));
        Query.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BEITAB")));
        SetParamInteger(Query, QStringLiteral("BEIORT_ID"), BeiOrtID);
        Query.param(QStringLiteral("BEITRAG_ID")).setInt(beitrag);
        // A single income band from 0 to 1000000 with a fee of 0.
        SetParamCurrency(Query, QStringLiteral("EKVON"), Currency());
        SetParamCurrency(Query, QStringLiteral("EKBIS"), Currency(1000000));
        SetParamCurrency(Query, QStringLiteral("BEITRAG"), Currency());
        Query.param(QStringLiteral("FAKTOR")).setInt(1);
        Query.param(QStringLiteral("CALCMODUS")).setText(QStringLiteral("N"));
        // The surcharge depends on the kind of care. With 100 as Ungekuerzt, "U" gives 1080, "K"
        // gives 880 and the remaining "H" gives 580.
        const int zuschlag = b.Betreuung[0] == 'U' ? 980 : b.Betreuung[0] == 'K' ? 780 : 480;
        // A zero amount means that there is no base, so the surcharge is dropped as well and NULL
        // is stored.
        if (Ungekuerzt.isZero())
            Query.param(QStringLiteral("UNGEKUERZT")).setNull();
        else
            SetParamCurrency(Query, QStringLiteral("UNGEKUERZT"), Ungekuerzt + Currency(zuschlag));
        ExecQuery(Query);
    }
}
