#include "dm_AdrService.h"

#include "AdressVerwendungen.h"
#include "CaseMap.h"
#include "DatensatzSchreiben.h"
#include "Exceptions.h"
#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbDeadline.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "SchreibAktion.h"
#include "TStringObjList.h"
#include "dm_Adr.h"
#include "dm_BIC.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "jqn_IBAN.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_vcard.h"

#include <QList>

#include <chrono>
#include <utility>

namespace {

QString Text(FbRowBuffer &Adresse, const char *Feld)
{
    return Adresse.field(QString::fromLatin1(Feld)).asText();
}

void Setze(FbRowBuffer &Adresse, const char *Feld, const QString &Wert)
{
    EnsureEditMode(&Adresse);
    Adresse.field(QString::fromLatin1(Feld)).setText(Wert);
}

// Appends a row with a new id and the defaults.
int NeueZeile(FbDataSet &Adresse)
{
    if (!Adresse.isOpen())
        OpenByID(Adresse, QStringLiteral("QJ_ADR"), 0);
    Adresse.append();
    const int id = Datenbank().GenID(QStringLiteral("QJ_ADR"), 0);
    Adresse.field(QStringLiteral("ID")).setInt(id);
    TdmAdr::SetAdrDefaults(Adresse);
    return id;
}

void SetzeGruppen(FbQuery &Query, int AdrID, const QList<int> &Gruppen)
{
    Query.setSql(QStringLiteral("DELETE FROM QJ_ADR_G WHERE ADR_ID=:ADR_ID"));
    Query.param(QStringLiteral("ADR_ID")).setInt(AdrID);
    Query.execute();
    Query.setSql(QStringLiteral("INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (:ADR_ID, :ADRGRP_ID)"));
    for (int gruppe : Gruppen) {
        Query.param(QStringLiteral("ADR_ID")).setInt(AdrID);
        Query.param(QStringLiteral("ADRGRP_ID")).setInt(gruppe);
        Query.execute();
    }
    Query.close();
}

// KURZ is stored as typed, without the leading and trailing blanks the key counts as blanks
// (QJ_KURZNORM's BEREINIGT); its uniqueness within the kind is the key of kind and normalised
// name (IDX_QJ_ADR_KURZNORM), which the engine keeps for every writer and workstation.
void KurzNormalisieren(FbTransaction &Transaktion, FbRowBuffer &Adresse)
{
    const QString kurz = Text(Adresse, "KURZ");
    FbQuery query(Transaktion);
    query.setSql(QStringLiteral("SELECT BEREINIGT FROM QJ_KURZNORM(:KURZ)"));
    query.param(QStringLiteral("KURZ")).setText(kurz);
    query.execute();
    const QString bereinigt = query.eof() ? QString() : query.field(0).asText();
    query.close();
    if (bereinigt != kurz)
        Setze(Adresse, "KURZ", bereinigt);
}

// The key of kind and short name refused the row (IDX_QJ_ADR_KURZNORM).
bool KurzSchluesselVerletzt(const FbError &Error)
{
    return Error.isDuplicateKey() && Error.message().contains(QLatin1String("IDX_QJ_ADR_KURZNORM"), Qt::CaseInsensitive);
}

// Why the key refused the name: the engine gives the same error whether another address of the
// kind has it (committed, or written earlier in this action) or another workstation is saving
// one of that name and has not committed within the lock wait. A read in the action's own
// transaction, which sees the first kind and not the second, tells them apart.
QString KurzVerweigert(FbTransaction &Transaktion, FbRowBuffer &Adresse, const QString &Kurz)
{
    FbQuery query(Transaktion);
    if (dmOT().ExistiertAdressKurz(query, Kurz, false, Text(Adresse, "ART"), Adresse.field(QStringLiteral("ID")).asInt()))
        return TdmOT::AdressKurzVorhanden(Kurz);
    return QStringLiteral("Ein anderer Arbeitsplatz speichert gerade eine Adresse mit dem Kurznamen \r%1\r"
                          "(zum Beispiel bei einem Import). Bitte versuchen Sie es gleich noch einmal.")
        .arg(Kurz);
}

void AdresseAusfuehren(FbTransaction &Transaktion, const QString &SQL, int AdrID)
{
    FbQuery query(Transaktion);
    query.setSql(SQL);
    query.param(QStringLiteral("ID")).setInt(AdrID);
    query.execute();
}

// The roles that end with an address: "TABLE", "COLUMN" of the keys on QJ_ADR whose rule on
// delete is "set null".
QList<std::pair<QString, QString>> RollenDerAdresse(FbTransaction &Transaktion)
{
    FbQuery query(Transaktion);
    query.setSql(QStringLiteral(
        "SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=RC.RDB$INDEX_NAME "
        "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME=RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME=R.RDB$CONST_NAME_UQ "
        "WHERE RC.RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND P.RDB$RELATION_NAME='QJ_ADR' AND R.RDB$DELETE_RULE='SET NULL'"));
    QList<std::pair<QString, QString>> rollen;
    for (query.execute(); !query.eof(); query.next())
        rollen.append({query.field(0).asText(), query.field(1).asText()});
    return rollen;
}

// Deletes the address AdrID as one action. A row another workstation holds (a role the delete
// empties, a row that goes with the address, a reference written meanwhile) is waited for at
// most the program's lock wait in all. The engine bounds each wait for a row on its own, and
// one statement can wait for several in turn; so the action has a deadline that cancels the
// statement running when it passes. The engine does not cancel a wait inside its key actions,
// so the roles are emptied by the action's own statements first (the key's "set null" then
// finds nothing). The engine ends a wait with a conflict also when the other commits
// meanwhile; the delete is then tried again with the whole seconds left (the engine counts its
// wait in whole seconds; rounded up, it would wait past the deadline). A wait that runs out is
// said in German.
void LoeschenInnerhalbDerWartezeit(FbConnection &Verbindung, int AdrID)
{
    const Exception belegt(QStringLiteral("Ein anderer Arbeitsplatz bearbeitet gerade Daten dieser Adresse, deshalb "
                                          "kann sie jetzt nicht gelöscht werden; es wurde nichts geändert. Bitte "
                                          "versuchen Sie es später noch einmal."));
    using Clock = FbDeadline::Clock;
    const Clock::time_point bis = Clock::now() + std::chrono::seconds(FbLockWait::Default.timeout());
    for (;;) {
        const auto rest = std::chrono::duration_cast<std::chrono::seconds>(bis - Clock::now()).count();
        if (rest < 1)
            throw belegt;
        try {
            TSchreibAktion aktion(Verbindung, FbLockWait::seconds(static_cast<int>(rest)));
            const FbDeadline frist(Verbindung, bis);  // ends before the action rolls back
            for (const auto &[tabelle, spalte] : RollenDerAdresse(aktion.Transaktion()))
                AdresseAusfuehren(aktion.Transaktion(),
                                  QStringLiteral("UPDATE %1 SET %2=NULL WHERE %2=:ID").arg(tabelle, spalte), AdrID);
            // The engine refuses the delete while a row of any workstation names the address
            // through a foreign key.
            AdresseAusfuehren(aktion.Transaktion(), QStringLiteral("DELETE FROM QJ_ADR WHERE ID=:ID"), AdrID);
            aktion.Commit();
            return;
        } catch (const FbError &e) {
            if (e.isCancelled() || e.isLockTimeout())
                throw belegt;
            if (!e.isLockConflict())
                throw;
        }
    }
}

}  // namespace

int TdmAdrService::NeueAdresse(FbDataSet &Adresse, const QString &Art, const QString &Kurz)
{
    const int id = NeueZeile(Adresse);
    Adresse.field(QStringLiteral("ART")).setText(Art);
    Adresse.field(QStringLiteral("KURZ")).setText(Kurz);
    return id;
}

int TdmAdrService::NeueAdresseMitVorgaben(FbDataSet &Adresse, const QString &Art)
{
    const int id = NeueAdresse(Adresse, Art, QString());
    Adresse.field(QStringLiteral("KURZ")).setText(Art + QStringLiteral(" - ") + QString::number(id));
    Adresse.field(QStringLiteral("GESCHL")).setText(QStringLiteral("W"));
    return id;
}

int TdmAdrService::NeuAusVCard(FbDataSet &Adresse, const TvzkVCardRecord &Record, const QString &Art)
{
    const int id = NeueZeile(Adresse);
    Adresse.field(QStringLiteral("ART")).setText(Art);
    VCardUebernehmen(Adresse, Record);
    Adresse.field(QStringLiteral("GUID")).setNull();
    return id;
}

int TdmAdrService::KopiereAdresse(FbDataSet &Adresse, int AdrID)
{
    if (OpenByID(Adresse, QStringLiteral("QJ_ADR"), AdrID) == 0 || Adresse.eof())
        return 0;
    TStringObjList liste;
    CopyRecordToList(&Adresse, &liste, true);
    Adresse.append();
    PasteListToRecord(&Adresse, &liste);
    const int id = Datenbank().GenID(QStringLiteral("QJ_ADR"), 0);
    Adresse.field(QStringLiteral("ID")).setInt(id);
    for (const char *feld : {"GUID", "BVAKTENZ", "MANDATSREFERENZ"})
        Adresse.field(QString::fromLatin1(feld)).setNull();
    return id;
}

void TdmAdrService::VCardUebernehmen(FbRowBuffer &Adresse, const TvzkVCardRecord &Record)
{
    TvzkVCardAdresse adr;
    adr.ART = Text(Adresse, "ART");
    VCardInAdresse(Record, adr);
    const std::pair<const char *, const QString *> felder[] = {
        {"KURZ", &adr.KURZ},     {"AN1", &adr.AN1},       {"NAM", &adr.NAM},     {"VOR", &adr.VOR},
        {"GESCHL", &adr.GESCHL}, {"ANREDE", &adr.ANREDE}, {"EMAIL", &adr.EMAIL}, {"HANDY", &adr.HANDY},
        {"STR", &adr.STR},       {"ORT", &adr.ORT},       {"PLZ", &adr.PLZ},     {"TEL1", &adr.TEL1},
        {"TEL2", &adr.TEL2}};
    for (const auto &[name, wert] : felder)
        if (!wert->isEmpty())
            Setze(Adresse, name, *wert);
}

void TdmAdrService::KurzAusName(FbRowBuffer &Adresse)
{
    const QString name = JoinComma(Text(Adresse, "NAM"), Text(Adresse, "VOR"));
    if (name.trimmed().isEmpty() || UpperChars(name.trimmed()) == UpperChars(Text(Adresse, "KURZ").trimmed()))
        return;
    Setze(Adresse, "KURZ", name);
}

void TdmAdrService::KurzWennLeer(FbRowBuffer &Adresse)
{
    if (Text(Adresse, "KURZ").isEmpty())
        Setze(Adresse, "KURZ", JoinCommaTrimmed(Text(Adresse, "NAM"), Text(Adresse, "VOR")));
}

void TdmAdrService::KontoinhaberAusName(FbRowBuffer &Adresse)
{
    Setze(Adresse, "KONTOINHABER", TrimBlanks(Text(Adresse, "VOR") + u' ' + Text(Adresse, "NAM")));
}

std::optional<TdmAdrService::TFehler> TdmAdrService::Pruefen(FbRowBuffer &Adresse, const QString &Caption, bool MitBank,
                                                              FbQuery &Query)
{
    const int id = Adresse.field(QStringLiteral("ID")).asInt();
    if (Text(Adresse, "KURZ").isEmpty())
        return TFehler{QStringLiteral("Das Feld %1 muss ausgefüllt werden.").arg(Caption), QStringLiteral("KURZ")};
    if (dmOT().ExistiertAdressKurz(Query, Text(Adresse, "KURZ"), true, Text(Adresse, "ART"), id))
        return TFehler{QString(), QStringLiteral("KURZ")};
    const QString bic = Text(Adresse, "BIC"), iban = Text(Adresse, "IBAN");
    if (MitBank) {
        const QString zahlart = Text(Adresse, "ZAHLART").trimmed();
        if (zahlart.isEmpty())
            return TFehler{QStringLiteral("Bitte geben Sie die Zahlungsart ein.\rWenn ihnen die Bankverbindung nicht "
                                          "bekannt ist,\rgeben Sie bitte Barzahler ein."),
                           QStringLiteral("ZAHLART")};
        if (zahlart == u"L") {
            QString fehler;
            if (!CheckBIC(bic, iban, false, fehler))
                return TFehler{QStringLiteral("Bitte geben Sie die korrekte BIC ein.\r(bei ausländischen Banken ist die "
                                              "BIC erforderlich.)\rWenn ihnen die Bankverbindung nicht bekannt ist,\r"
                                              "geben Sie bitte als Zahlungsart Barzahler ein."),
                               QStringLiteral("BIC")};
            bool gueltig = false;
            try {
                gueltig = IsValidIBAN(NormalizeIBAN(iban));
            } catch (const std::exception &) {
                gueltig = false;
            }
            if (!gueltig)
                return TFehler{QStringLiteral("Bitte geben Sie die korrekte IBAN ein.\rWenn ihnen die Bankverbindung "
                                              "nicht bekannt ist,\rgeben Sie bitte als Zahlungsart Barzahler ein."),
                               QStringLiteral("IBAN")};
        }
        // A BIC that is neither in the bank-code file nor recorded is asked and recorded.
        if (!bic.trimmed().isEmpty() && !dmBIC().CheckAndRecordBIC(bic, iban))
            return TFehler{QString(), QStringLiteral("BIC")};
    }
    if (dmAdr().MandatsreferenzFehlerhaft(id, Text(Adresse, "MANDATSREFERENZ"), true))
        return TFehler{QString(), QStringLiteral("MANDATSREFERENZ")};
    if (dmFast().ParBool(QStringLiteral("KONTOINHABER27"))) {
        const QString bisher = Text(Adresse, "KONTOINHABER");
        QString neu = bisher.trimmed();
        if (!neu.isEmpty())
            neu = SEPAText(neu).left(27);
        if (neu != bisher) {
            Setze(Adresse, "KONTOINHABER", neu);
            return TFehler{QStringLiteral("Der Kontoinhaber wurde geändert (max. 27 Zeichen, ohne Umlaute) auf: %1").arg(neu),
                           QStringLiteral("KONTOINHABER")};
        }
    }
    return std::nullopt;
}

std::optional<QString> TdmAdrService::PruefenMitMeldung(FbRowBuffer &Adresse, const QString &Caption, bool MitBank,
                                                        FbQuery &Query)
{
    const std::optional<TFehler> fehler = Pruefen(Adresse, Caption, MitBank, Query);
    if (!fehler)
        return std::nullopt;
    if (!fehler->Meldung.isEmpty())
        ShowInfoBox(fehler->Meldung);
    return fehler->Feld;
}

void TdmAdrService::Speichern(TSchreibAktion &Aktion, FbDataSet &Adresse, const std::optional<QList<int>> &Gruppen)
{
    Aktion.Bind(Adresse);
    KurzNormalisieren(Aktion.Transaktion(), Adresse);
    const QString kurz = Text(Adresse, "KURZ");
    // A new row goes first (the memberships refer to it); a changed one last, so that a save
    // that fails anywhere leaves the input in edit state for the next try.
    const bool neu = Adresse.state() == FbDataSetState::Insert;
    try {
        if (neu)
            Adresse.post();
        if (Gruppen) {
            FbQuery query(Aktion.Transaktion());
            SetzeGruppen(query, Adresse.field(QStringLiteral("ID")).asInt(), *Gruppen);
        }
        if (!neu)
            PostIfEditing(&Adresse);
    } catch (const FbError &e) {
        if (!KurzSchluesselVerletzt(e))
            throw;
        throw Exception(KurzVerweigert(Aktion.Transaktion(), Adresse, kurz));
    }
}

void TdmAdrService::Loeschen(int AdrID)
{
    FbConnection &verbindung = Datenbank().dbMandant.Connection();
    QStringList verwendet;
    try {
        LoeschenInnerhalbDerWartezeit(verbindung, AdrID);
    } catch (const FbError &e) {
        if (!e.isStillReferenced())
            throw;
        FbTransaction lesen(verbindung, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
        verwendet = AdresseVerwendetVon(lesen, AdrID, e);
    }
    if (!verwendet.isEmpty())
        ShowInfoBox(QStringLiteral("Die Adresse wird noch von %1 verwendet und kann deshalb nicht gelöscht werden; "
                                   "es wurde nichts geändert.")
                        .arg(verwendet.join(QStringLiteral(", "))));
}

void TdmAdrService::Top10Zaehlen(int AdrID)
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &Transaktion) {
        AdresseAusfuehren(Transaktion, QStringLiteral("UPDATE QJ_ADR SET TOP10=COALESCE(TOP10,0)+1 WHERE ID=:ID"), AdrID);
    });
}

void TdmAdrService::GruppeZuweisen(int GruppeID, const QList<int> &Hinzu, const QList<int> &Entfernen)
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &Transaktion) {
        FbQuery query(Transaktion);
        auto jede = [&](const QString &SQL, const QList<int> &Ids) {
            query.setSql(SQL);
            for (int id : Ids) {
                query.param(QStringLiteral("ADR_ID")).setInt(id);
                query.param(QStringLiteral("ADRGRP_ID")).setInt(GruppeID);
                query.execute();
            }
        };
        jede(QStringLiteral("UPDATE OR INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (:ADR_ID, :ADRGRP_ID) "
                            "MATCHING (ADR_ID, ADRGRP_ID)"),
             Hinzu);
        jede(QStringLiteral("DELETE FROM QJ_ADR_G WHERE ADR_ID=:ADR_ID AND ADRGRP_ID=:ADRGRP_ID"), Entfernen);
    });
}

int TdmAdrService::SpeichereBLZ(int ID, const QList<FbValue> &Gelesen, const QString &BLZ, const QString &Kurz)
{
    return TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &Transaktion) {
        const bool neu = ID == 0;
        const int id = neu ? Datenbank().GenID(QStringLiteral("QJ_BLZ")) : ID;
        DatensatzSchreiben(Transaktion, QStringLiteral("QJ_BLZ"), id, neu, {QStringLiteral("BLZ"), QStringLiteral("KURZ")},
                           {}, Gelesen, [&](FbQuery &Query) {
                               Query.param(QStringLiteral("BLZ")).setText(BLZ);
                               Query.param(QStringLiteral("KURZ")).setText(Kurz);
                           });
        return id;
    });
}
