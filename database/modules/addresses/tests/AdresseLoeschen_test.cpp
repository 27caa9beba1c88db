// Deleting an address: the engine keeps every reference to it, so the delete is refused while a
// row of any workstation names the address, and the user is told in German what still uses it.
// Nothing of the books goes with an address.

#include "../../tests/startup/support/ProgramDatabaseTest.h"
#include "MissingComponent.h"
#include "EnglishText.h"
#include "Patience.h"
#include "ProgramDefinition.h"
#include "SchreibAktion.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "dm_AdrService.h"
#include "jqnFIBDef.h"
#include "support/AdressTests.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace {

const auto *const adresseLoeschenApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Rows that name the address %1 (statements split at ";"; the row's own id is %2) and what
// the refusal must name.
struct TFall {
    const char *Zeile;
    const char16_t *Genannt;
};

const TFall Faelle[] = {
    {"INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (%2, 'Familie', %1)", u"Elternhäusern"},
    {"INSERT INTO QJ_ELTERN (ID, KURZ, EB2ID) VALUES (%2, 'Familie', %1)", u"Elternhäusern"},
    {"INSERT INTO QJ_ELTERN (ID, KURZ, ZAHLERID) VALUES (%2, 'Familie', %1)", u"Elternhäusern"},
    {"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ADRESSEVON) VALUES (%2, 'Kind', 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ARZT_ID) VALUES (%2, 'Kind', 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, KRK_ID) VALUES (%2, 'Kind', 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ERZIEHERIN) VALUES (%2, 'Kind', 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, ERZIEHER_2) VALUES (%2, 'Kind', 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KIND (ID, KURZ, ELT_ID, BV_KOMMUNE) VALUES (%2, 'Kind', 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, STANDARDZAHLER) VALUES (%2, 1, 1, '2024-01-01', "
     "'B', %1)",
     u"Verträgen"},
    // A new contract is not exported yet: the export marks it afterwards.
    {"INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS) VALUES (%2, 1, 1, '2024-01-01', 'B');"
     "UPDATE QJ_KINDHIS SET WP_EXPORT_VON=%1 WHERE ID=%2",
     u"Verträgen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, ADR_ID) VALUES (%2, 'Kita %2', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (%2, 'Kita %2', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, BV_KOMMUNE) VALUES (%2, 'Kita %2', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, MIT_UNFALLKASSE_ID) VALUES (%2, 'Kita %2', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_GRUPPE (ID, KURZ, KITA_ID, MIT4_ID) VALUES (%2, 'Gruppe', 1, %1)", u"Gruppen"},
    {"INSERT INTO QJ_GRUPPE (ID, KURZ, KITA_ID, ERFASSTVON) VALUES (%2, 'Gruppe', 1, %1)", u"Gruppen"},
    {"INSERT INTO QJ_MITHIS (ID, KITA_ID, MIT_ID, VERTRETMB) VALUES (%2, 1, 103, %1)", u"Mitarbeiterhistorien"},
    {"INSERT INTO QJ_TODO (ID, ADR_ID) VALUES (%2, %1)", u"Aufgaben"},
    {"INSERT INTO QJ_MAIL (ID, ADRGRP_ID, BETRIFFT, ABSENDER_ID) VALUES (%2, 0, 'Post', %1)", u"E-Mails"},
    {"INSERT INTO QJ_MAIL (ID, ADRGRP_ID, BETRIFFT, ERSTELLT_VON) VALUES (%2, 0, 'Post', %1)", u"E-Mails"},
    {"INSERT INTO QJ_INVENTAR (ID, HERSTELLER) VALUES (%2, %1)", u"Inventar"},
    {"INSERT INTO QJ_INVENTAR (ID, LIEFERANT) VALUES (%2, %1)", u"Inventar"},
    {"INSERT INTO QJ_DTA (ID, EINREICHER_ID) VALUES (%2, %1)", u"Zahlungsläufen"},
    {"INSERT INTO QJ_DTA (ID, ERSTELLTVON) VALUES (%2, %1)", u"Zahlungsläufen"},
    {"INSERT INTO QJ_DTAX (ID, DTA_ID, ZAHLER_ID) VALUES (%2, 1, %1)", u"Zahlungsläufen"},
    {"INSERT INTO QJ_DTAIBAN (ID, DTA_ID, ZAHLER_ID) VALUES (%2, 1, %1)", u"Zahlungsläufen"},
    {"INSERT INTO QJ_BEILISZ (BEILIS_ID, ZAHLER_ID, ELT_ID, KIND_ID, DATUM) VALUES (1, %1, 1, 1, '2024-01-01')",
     u"Sollstellungen"},
    {"INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, BEZ_VON) VALUES (%2, 1, 104, 1, 1, %1)",
     u"Sollstellungen"},
    {"INSERT INTO QJ_RECH (ID, ZAHLER_ID, DATUM) VALUES (%2, %1, '2024-01-01')", u"Rechnungen"},
    {"INSERT INTO QJ_MAHNK (ID, MAHN_ID, ZAHLER_ID) VALUES (%2, 1, %1)", u"Mahnungen"},
    {"INSERT INTO QJ_MAHNX (ID, MAHNK_ID, ZAHLER_ID) VALUES (%2, 1, %1)", u"Mahnungen"},
    {"INSERT INTO QJ_MAHNG (ID, MAHNK_ID, BEZ_VON) VALUES (%2, 1, %1)", u"Mahngebühren"},
    {"INSERT INTO QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, ERFASSTVON) VALUES (%2, 1, 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KINDZUS (ID, KIND_ID, ELT_ID, VON, ERFASSTVON) VALUES (%2, 1, 1, '2024-01-01', %1)",
     u"Kindern"},
    {"INSERT INTO QJ_BERLINPASS (ID, KIND_ID, VON, BIS, VKP_BETRAG, ERFASSTAM, ERFASSTVON) VALUES (%2, 1, "
     "'2024-01-01', '2024-12-31', 0, '2024-01-01', %1)",
     u"Berlinpässen"},
    {"INSERT INTO QJ_KINDBEHIN (ID, KIND_ID, ERFASSTVON) VALUES (%2, 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KINDBRENNP (ID, KIND_ID, ERFASSTVON) VALUES (%2, 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_KINDFOERD (ID, KIND_ID, ERFASSTVON) VALUES (%2, 1, %1)", u"Kindern"},
    {"INSERT INTO QJ_PREISHIS (ID, PREIS_ID, ERFASSTVON) VALUES (%2, 1, %1)", u"Preishistorien"},
    {"INSERT INTO QJ_WOCHENV (ID, ELT_ID, KIND_ID, ERFASSTVON) VALUES (%2, 1, 1, %1)", u"Wochenverpflegungen"},
    {"INSERT INTO QJ_ESSENGELD (ID, KIND_ID, PREIS_ID, ERFASST_VON) VALUES (%2, 1, 1, %1)", u"Essengeld"},
    {"INSERT INTO QJ_ESSENGADR (ID, ADR_ID, PREIS_ID, ERFASST_VON) VALUES (%2, 103, 1, %1)", u"Essengeld"},
    {"INSERT INTO QJ_EGEINGABE (ID, ERFASST_VON) VALUES (%2, %1)", u"Essengeld"},
    {"INSERT INTO QJ_EGEINGABE (ID, BEZAHLT_VON) VALUES (%2, %1)", u"Essengeld"},
    {"INSERT INTO QJ_ZE2CSV (ID, ERSTELLTVON) VALUES (%2, %1)", u"Exporten"},
    {"INSERT INTO QJ_FRFAELLE (ID, ERFASSTVON) VALUES (%2, %1)", u"Fällen"},
    {"INSERT INTO QJ_MITGRUPPE (ID, GRUPPE_ID, ERFASSTVON) VALUES (%2, 1, %1)", u"Mitarbeitern"},
    {"INSERT INTO QJ_TAGEBUCH (ID, ERFASSTVON) VALUES (%2, %1)", u"Tagebucheinträgen"},
    {"INSERT INTO QJ_BRIEF (ID, ERFASSTVON) VALUES (%2, %1)", u"Briefen"},
    {"INSERT INTO QJ_VVWKASSIERUNG (ID, ADR_ID, ERFASST_VON) VALUES (%2, 103, %1)", u"Kassierungen"},
    {"INSERT INTO QJ_VVWKASSIERUNG (ID, ADR_ID, BEZAHLT_VON) VALUES (%2, 103, %1)", u"Kassierungen"},
    {"INSERT INTO QJ_KUB (ID, ERFASSTVON) VALUES (%2, %1)", u"Kassenbüchern"},
    {"INSERT INTO QJ_KUBUDGET (ID, KAT_ID, BUDGET, ERFASSTVON) VALUES (%2, 0, 0, %1)", u"Budgets"},
    {"INSERT INTO QJ_KUBSTAT (ID, ERSTELLTVON) VALUES (%2, %1)", u"Kassenbuchstatistiken"},
    {"INSERT INTO QJ_POSTEINGANG (ID, KITA_ID, EINGANGVON) VALUES (%2, 1, %1)", u"Posteingängen"},
    {"INSERT INTO QJ_POSTEINGANG (ID, KITA_ID, AUSWERTUNGVON) VALUES (%2, 1, %1)", u"Posteingängen"},
    {"INSERT INTO QJ_EXTNUM (ID, INTERNE_ID, QUELLE_ID, EXTERNE_NUMMER, ERFASST_VON, ERFASST_AM, VERFAHREN_ID) "
     "VALUES (%2, 1, 1, 'X', %1, '2024-01-01', 1)",
     u"externen Nummern"},
    {"UPDATE QJ_ADR SET KRK_ID=%1 WHERE ID=103", u"Mitarbeitern (Krankenkasse)"},
    {"INSERT INTO QJ_XKTLAUFX (ID, KOMMUNE_ID) VALUES (%2, %1)", u"Kontrollläufen (Kommune)"},
    // The books: receipts, payments for several children, run items and dunning fees.
    {"INSERT INTO QJ_BEILISE (ID, KIND_ID, ZAHLER_ID, BETRAG) VALUES (%2, 1, %1, 100)", u"Zahlungseingängen"},
    {"INSERT INTO QJ_BEISAMMEL (ID, ZAHLER_ID, DATUM) VALUES (%2, %1, '2024-01-01')", u"Sammelzahlungen"},
    {"INSERT INTO QJ_DTAY (ID, DTA_ID, ZAHLER_ID) VALUES (%2, 1, %1)", u"Zahlungsläufen"},
    {"INSERT INTO QJ_MAHNG (ID, MAHNK_ID, ZAHLER_ID) VALUES (%2, 1, %1)", u"Mahngebühren"},
    // Meal money of a staff member (paid or from attendance), club dues and a payer's municipal
    // fee notice.
    {"INSERT INTO QJ_EGEINGABE (ID, QUELLE, ADR_ID, DATUM, ANZAHL, EBETRAG, BEZAHLT) VALUES (%2, 3, %1, "
     "'2024-01-01', 5, 3, 15)",
     u"Essengeld (Eingaben der Adresse)"},
    {"INSERT INTO QJ_ESSENGADR (ID, ADR_ID, PREIS_ID, BETRAG) VALUES (%2, %1, 1, 3.5)", u"Essengeld (Essen der Adresse)"},
    {"INSERT INTO QJ_VVWKASSIERUNG (ID, ADR_ID, DATUM, BETRAG, BEZAHLT) VALUES (%2, %1, '2024-01-01', 20, 20)",
     u"Kassierungen (Mitglied)"},
    {"INSERT INTO QJ_XBESCHEID (ID, ELT_ID, KIND_ID, VON, ZAHLER_ID, BETRAG) VALUES (%2, 1, 1, '2024-01-01', %1, 12)",
     u"Bescheiden der Kommune (Zahler)"},
};

// Staff member 103, payer 104, facility 1 with group 1, household 1 with child 1, price 1,
// run 1, debit 1 and dunning 1: what the rows of the cases belong to.
class AdresseLoeschen : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        for (const char *zeile :
             {"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (103, 'M', 'Mitarbeiterin')",
              "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (104, 'Z', 'Zahler')",
              "INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Kita')",
              "INSERT INTO QJ_GRUPPE (ID, KURZ, KITA_ID) VALUES (1, 'Gruppe', 1)",
              "INSERT INTO QJ_ELTERN (ID, KURZ) VALUES (1, 'Familie')",
              "INSERT INTO QJ_KIND (ID, KURZ, ELT_ID) VALUES (1, 'Kind', 1)",
              "INSERT INTO QJ_PREISE (ID, KURZ) VALUES (1, 'Essen')",
              "INSERT INTO QJ_DTA (ID) VALUES (1)",
              "INSERT INTO QJ_BEILIS (ID, KIND_ID, ELT_ID, DATUM) VALUES (1, 1, 1, '2024-01-01')",
              "INSERT INTO QJ_MAHN (ID) VALUES (1)",
              "INSERT INTO QJ_MAHNK (ID, MAHN_ID) VALUES (1, 1)"})
            ExecuteCommitted(QString::fromLatin1(zeile));
    }
    ScopedHeadless ui;
};

TEST_F(AdresseLoeschen, AnAddressThatOtherDataNameStays)
{
    int nr = 0;
    for (const TFall &fall : Faelle) {
        const int adresse = 700 + ++nr, zeile = 100 + nr;
        const QString sql = QString::fromLatin1(fall.Zeile)
                                .replace(QStringLiteral("%1"), QString::number(adresse))
                                .replace(QStringLiteral("%2"), QString::number(zeile));
        SCOPED_TRACE(sql.toStdString());
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (%1, 'S', 'Adresse %1')").arg(adresse));
        for (const QString &anweisung : sql.split(u';'))
            ExecuteCommitted(anweisung);
        ui->messages.clear();
        TdmAdrService::Loeschen(adresse);
        EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=%1").arg(adresse)).toInt(), 1);
        EXPECT_EQ(ui->messages.size(), 1);
        const QString meldung = ui->messages.isEmpty() ? QString() : ui->messages.first().text;
        EXPECT_TRUE(meldung.startsWith(QStringLiteral("Die Adresse wird noch von "))) << meldung.toStdString();
        EXPECT_TRUE(meldung.contains(QString::fromUtf16(fall.Genannt))) << meldung.toStdString();
    }
}

// Columns that name an address, recognised by the roles the definition's column names give
// addresses (not by its foreign keys, so that a column the keys miss is found).
const QRegularExpression AdressRolle(QStringLiteral(
    "^(ADR_ID|ADRESSEVON|ZAHLER_?ID|STANDARDZAHLER|VKP_ZAHLER|EB[12]ID|ARZT_ID|KRK_ID|ERZIEHER(IN|_2)|TRAEGER_ID|"
    "BV_KOMMUNE|KOMMUNE_ID|LANDKREIS_ID|JUGENDAMT_ID|(MIT_)?UNFALLKASSE_ID|GEBAEUDE_ID|SCHULE|LEHRER|STELLV|"
    "MIT[0-9]?_ID|MIT_[A-Z0-9_]+|VERTRETMB|BEARB(EITER)?(_ID)?|AUTOR|KUNDE|ASTELLER|AGEGNER|HERSTELLER|LIEFERANT|"
    "EINREICHER_ID|ABSENDER_ID|PERSON_ID|WVFUERWEN_ID|.*VON)$"));

// Columns of such a name that have no foreign key on QJ_ADR, and why.
const QMap<QString, QString> OhneSchluessel{
    // The log keeps who did what after that user's address is gone, and 0 while nobody is
    // logged on; it is a record of the past, not a use of the address.
    {QStringLiteral("QJ_LOGBUCH.BEARBEITER_ID"), QStringLiteral("Protokoll")},
    {QStringLiteral("QJ_PLANER.PERSON_ID"), QStringLiteral("Einrichtung, Mitarbeiter oder Kind; die Zeilen eines "
                                                           "Mitarbeiters gehen mit der Adresse (Trigger AD)")},
    {QStringLiteral("QJ_WIEDERV.WVFUERWEN_ID"), QStringLiteral("Adresse, Mitarbeiter, Elternhaus oder Kind; die "
                                                               "Wiedervorlagen einer Adresse gehen mit ihr")},
    {QStringLiteral("QJ_JAADRNUM.ADR_ID"), QStringLiteral("die Nummer der Adresse beim Jugendamt")},
    {QStringLiteral("QJ_KINDHIS.SANHALT_60VON"), QStringLiteral("Beitragsregel, keine Adresse")},
};

// The foreign keys of the database on QJ_ADR: "TABLE.COLUMN" and the rule on delete.
QMap<QString, QString> LiveAdressSchluessel()
{
    QMap<QString, QString> schluessel;
    FbTransaction lesen(Datenbank().dbMandant.Connection());
    FbQuery query(lesen);
    query.setSql(QStringLiteral(
        "SELECT TRIM(RC.RDB$RELATION_NAME) || '.' || TRIM(S.RDB$FIELD_NAME), TRIM(R.RDB$DELETE_RULE) "
        "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=RC.RDB$INDEX_NAME "
        "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME=RC.RDB$CONSTRAINT_NAME "
        "JOIN RDB$RELATION_CONSTRAINTS P ON P.RDB$CONSTRAINT_NAME=R.RDB$CONST_NAME_UQ "
        "WHERE RC.RDB$CONSTRAINT_TYPE='FOREIGN KEY' AND P.RDB$RELATION_NAME='QJ_ADR'"));
    for (query.execute(); !query.eof(); query.next())
        schluessel.insert(query.field(0).asText(), query.field(1).asText());
    return schluessel;
}

TEST_F(AdresseLoeschen, TheEngineKeepsEveryColumnThatNamesAnAddress)
{
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    const QMap<QString, QString> live = LiveAdressSchluessel();
    int gefunden = 0;
    for (int t = 0; t < definition.Table().Count(); ++t) {
        const TTableItem *tabelle = definition.Table().Items(t);
        for (int f = 0; f < tabelle->Fields().Count(); ++f) {
            const TFieldItem *feld = tabelle->Fields().Items(f);
            const int integer = IBDefTypeIndex(QStringLiteral("INTEGER"));
            const TDomainItem *domain = feld->GetDomain();
            const bool ganzzahl = domain ? domain->TypeIndex() == integer : IBDefTypeIndex(feld->DomainName()) == integer;
            const QString spalte = tabelle->Name() + u'.' + feld->Name();
            if (!ganzzahl || !AdressRolle.match(feld->Name()).hasMatch() || OhneSchluessel.contains(spalte))
                continue;
            ++gefunden;
            EXPECT_TRUE(live.contains(spalte)) << spalte.toStdString() << " names an address without a foreign key";
        }
    }
    EXPECT_GT(gefunden, 100) << "the roles find the columns of the definition";
    // Every key that keeps an address names the use in German for the refusal.
    for (int t = 0; t < definition.Table().Count(); ++t) {
        const TTableItem *tabelle = definition.Table().Items(t);
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            const TForeignKeyItem *fk = tabelle->ForeignKeys().Items(k);
            if (fk->ReferenceTable() == QLatin1String("QJ_ADR") && fk->On_Delete() == ibfkaNo_Action) {
                EXPECT_FALSE(fk->Description().isEmpty()) << fk->GetSQLName().toStdString() << " has no German name";
            }
        }
    }
}

// The rows that go with an address, read from the definition: the tables that cascades on
// QJ_ADR reach (also through the tables they reach) and those whose rows the triggers of
// QJ_ADR delete. None holds an amount: a field of a money domain or named for an amount. A
// staff member's holiday entitlement goes with the staff member (its time account counts
// days), and a member's club membership periods with the member (their amount is the monthly
// rate; what was due and paid is in the collections, which keep the address).
// And a role the delete empties is a key's "set null", not a line of a trigger beside a key.
TEST_F(AdresseLoeschen, NoRowOfTheBooksGoesWithAnAddress)
{
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    const TIBdefTableCollection &tabellen = definition.Table();
    const TTableItem *adressen = tabellen.Items(tabellen.IndexOfName(QStringLiteral("QJ_ADR")));
    static const QRegularExpression loescht(QStringLiteral("DELETE\\s+FROM\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression leert(QStringLiteral("UPDATE\\s+(\\w+)\\s+SET\\s+(\\w+)\\s*=\\s*NULL"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList gehen;
    QSet<QString> adressSchluessel;  // "TABLE.COLUMN" of every key on QJ_ADR
    for (int t = 0; t < adressen->Triggers().Count(); ++t) {
        const QString text = adressen->Triggers().Items(t)->Text().join(u'\n');
        for (auto m = loescht.globalMatch(text); m.hasNext();)
            gehen << m.next().captured(1).toUpper();
    }
    // The tables reached by cascades, from QJ_ADR on.
    QStringList offen{QStringLiteral("QJ_ADR")};
    while (!offen.isEmpty()) {
        const QString von = offen.takeFirst();
        for (int t = 0; t < tabellen.Count(); ++t) {
            const TTableItem *tabelle = tabellen.Items(t);
            for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
                const TForeignKeyItem *fk = tabelle->ForeignKeys().Items(k);
                if (fk->ReferenceTable() == QLatin1String("QJ_ADR"))
                    adressSchluessel.insert(tabelle->Name() + u'.' + fk->Field());
                if (fk->ReferenceTable() == von && fk->On_Delete() == ibfkaCascade
                    && !gehen.contains(tabelle->Name())) {
                    gehen << tabelle->Name();
                    offen << tabelle->Name();
                }
            }
        }
    }
    EXPECT_TRUE(gehen.contains(QStringLiteral("QJ_MITHIS"))) << "a staff member's history goes with the address";
    const QSet<QString> geldDomaenen{QStringLiteral("QJ_CURRENCY"), QStringLiteral("QJ_FAKTOR")};
    const QSet<QString> keinGeld{QStringLiteral("QJ_MITURLAUB.ZEITKONTO"), QStringLiteral("QJ_VVWHIS.BETRAG")};
    for (const QString &name : gehen) {
        const int t = tabellen.IndexOfName(name);
        ASSERT_GE(t, 0) << name.toStdString();
        const TTableItem *tabelle = tabellen.Items(t);
        for (int f = 0; f < tabelle->Fields().Count(); ++f) {
            const TFieldItem *feld = tabelle->Fields().Items(f);
            const QString spalte = name + u'.' + feld->Name();
            const bool betrag =
                geldDomaenen.contains(feld->DomainName()) || feld->Name().contains(QLatin1String("BETRAG"));
            EXPECT_FALSE(betrag && !keinGeld.contains(spalte)) << spalte.toStdString() << " goes with an address";
        }
    }
    for (int t = 0; t < adressen->Triggers().Count(); ++t) {
        const QString text = adressen->Triggers().Items(t)->Text().join(u'\n');
        for (auto m = leert.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch treffer = m.next();
            const QString spalte = treffer.captured(1).toUpper() + u'.' + treffer.captured(2).toUpper();
            EXPECT_FALSE(adressSchluessel.contains(spalte))
                << spalte.toStdString() << " is emptied by a trigger beside its key";
        }
    }
}

// Roles that the delete empties (a facility's leader, a class teacher, who entered a receipt,
// made a statistic or a follow-up) keep nothing: a refusal names only what keeps the address.
TEST_F(AdresseLoeschen, ARefusalNamesOnlyWhatKeepsTheAddress)
{
    for (const char *zeile :
         {"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (830, 'M', 'Leiterin und Zahlerin')",
          "UPDATE QJ_KITA SET MIT_LEITERIN=830, MIT_HYGIENE=830 WHERE ID=1",
          "INSERT INTO QJ_KLASSE (ID, SCHULE, LEHRER, STELLV, ERFASSTAM, ERFASSTVON) VALUES (1, 830, 830, 830, "
          "'2024-01-01', 103)",
          "INSERT INTO QJ_BEILISE (ID, KIND_ID, ZAHLER_ID, BETRAG, ERFASSTVON) VALUES (1, 1, 104, 50, 830)",
          "INSERT INTO QJ_STATK (ID, ERSTELLTVON) VALUES (1, 830)",
          "INSERT INTO QJ_WIEDERV (ID, WVART, WVFUERWEN_ID, ERSTELLTVON) VALUES (1, 'K', 1, 830)",
          "INSERT INTO QJ_BEILISE (ID, KIND_ID, ZAHLER_ID, BETRAG) VALUES (2, 1, 830, 75)"})
        ExecuteCommitted(QString::fromLatin1(zeile));
    ui->messages.clear();
    TdmAdrService::Loeschen(830);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("Die Adresse wird noch von Zahlungseingängen (Quittungen des Zahlers) "
                                                        "verwendet und kann deshalb nicht gelöscht werden; es wurde "
                                                        "nichts geändert."));
    // Without the payer's receipt the address goes, and the roles are empty.
    ExecuteCommitted(QStringLiteral("DELETE FROM QJ_BEILISE WHERE ID=2"));
    ui->messages.clear();
    TdmAdrService::Loeschen(830);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=830")).toInt(), 0);
    for (const char *leer : {"SELECT COALESCE(MIT_LEITERIN, MIT_HYGIENE) FROM QJ_KITA WHERE ID=1",
                             "SELECT COALESCE(SCHULE, LEHRER, STELLV) FROM QJ_KLASSE WHERE ID=1",
                             "SELECT ERFASSTVON FROM QJ_BEILISE WHERE ID=1", "SELECT ERSTELLTVON FROM QJ_STATK WHERE ID=1",
                             "SELECT ERSTELLTVON FROM QJ_WIEDERV WHERE ID=1"})
        EXPECT_FALSE(Committed(QString::fromLatin1(leer)).isValid()) << leer;
}

// A payer whom only receipts name: a child's receipts of 310,00 and 100,00. The delete is
// refused, naming the receipts, and the child's receipts still come to 410,00. (The table above
// has a payer of each other kind of the books.)
TEST_F(AdresseLoeschen, APayerNamedOnlyByReceiptsStaysWithThem)
{
    for (const char *zeile : {"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (800, 'Z', 'Zahler mit Quittungen')",
                              "INSERT INTO QJ_BEILISE (ID, KIND_ID, ZAHLER_ID, BETRAG) VALUES (1, 1, 800, 310)",
                              "INSERT INTO QJ_BEILISE (ID, KIND_ID, ZAHLER_ID, BETRAG) VALUES (2, 1, 800, 100)"})
        ExecuteCommitted(QString::fromLatin1(zeile));
    ui->messages.clear();
    TdmAdrService::Loeschen(800);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=800")).toInt(), 1);
    EXPECT_EQ(Committed(QStringLiteral("SELECT SUM(BETRAG) FROM QJ_BEILISE WHERE KIND_ID=1")).toDouble(), 410.0);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages.first().text, QStringLiteral("Die Adresse wird noch von Zahlungseingängen (Quittungen des Zahlers) "
                                                        "verwendet und kann deshalb nicht gelöscht werden; es wurde "
                                                        "nichts geändert."));
}

// Every use is found through an index: deleting an address that nothing uses reads no table
// whole, so it costs the same with 100 addresses as with 100,000.
TEST_F(AdresseLoeschen, DeletingAnUnusedAddressReadsNoTableWhole)
{
    ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (820, 'S', 'Unbenutzt')"));
    FbConnection &hier = Datenbank().dbMandant.Connection();
    const QMap<QString, qint64> vorher = TabellenDurchsucht(hier);
    TdmAdrService::Loeschen(820);
    QMap<QString, qint64> durchsucht = SeitherDurchsucht(vorher, TabellenDurchsucht(hier));
    // The engine reads its own catalogue when it first meets a table's keys.
    durchsucht.removeIf([](const auto &tabelle) { return tabelle.key().startsWith(QLatin1String("RDB$")); });
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=820")).toInt(), 0);
    EXPECT_TRUE(durchsucht.isEmpty()) << QStringList(durchsucht.keys()).join(u' ').toStdString();
}

// Roles that end with their address: the group's staff and the municipality's county are
// emptied, the staff member's attendance goes with the address, and the address is deleted.
TEST_F(AdresseLoeschen, LooseRolesAreEmptiedWithTheAddress)
{
    for (const char *zeile : {"INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (810, 'M', 'Erzieherin')",
                              "INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (811, 'C', 'Landkreis')",
                              "INSERT INTO QJ_ADR (ID, ART, KURZ, LANDKREIS_ID) VALUES (812, 'G', 'Gemeinde', 811)",
                              "UPDATE QJ_GRUPPE SET MIT1_ID=810, MIT3_ID=810 WHERE ID=1",
                              "UPDATE QJ_KITA SET MIT_LEITERIN=810 WHERE ID=1",
                              "INSERT INTO QJ_PLANER (ID, ART, PERSON_ID, DATUM) VALUES (1, 'M', 810, '2024-03-04')"})
        ExecuteCommitted(QString::fromLatin1(zeile));
    ui->messages.clear();
    TdmAdrService::Loeschen(810);
    TdmAdrService::Loeschen(811);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.first().text.toStdString();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID IN (810, 811)")).toInt(), 0);
    EXPECT_FALSE(Committed(QStringLiteral("SELECT COALESCE(MIT1_ID, MIT3_ID) FROM QJ_GRUPPE WHERE ID=1")).isValid());
    EXPECT_FALSE(Committed(QStringLiteral("SELECT MIT_LEITERIN FROM QJ_KITA WHERE ID=1")).isValid());
    EXPECT_FALSE(Committed(QStringLiteral("SELECT LANDKREIS_ID FROM QJ_ADR WHERE ID=812")).isValid());
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_PLANER WHERE PERSON_ID=810")).toInt(), 0);
}

// How the other workstation ends its transaction once the delete waits for its row.
enum class TEnde { Zuruecknehmen, Festschreiben, NachDemLoeschen };

// Two workstations on the tests' Firebird server: one deletes the address while the other
// makes a household's guardian, a child's doctor, a run's submitter or the maker of a run of
// it, in either order and committing while the first waits for it (one of the two is refused;
// nothing points at nothing afterwards), or holds a row the delete must change or remove.
class AdresseLoeschenZweiArbeitsplaetze : public AdresseLoeschen {
protected:
    void SetUp() override
    {
        AdresseLoeschen::SetUp();
        if (HasFatalFailure())
            return;
        server = FirebirdServer::instance();
        if (!server)
            SKIP_WITHOUT_COMPONENT() << FirebirdServer::unavailableReason().toStdString();
        ExecuteCommitted(QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (900, 'A', 'Dr. Weiß')"));
        pfad = ProgrammAufDenServer(*server, db.path, QStringLiteral("loeschen-%1.fdb").arg(++kopie));
    }

    // "Löschen" of address 900 (made again when gone, then Vorher committed when given) while
    // another workstation has run Anderer and not committed; the other ends as Ende says once
    // the monitoring tables show the delete under way (NachDemLoeschen: a rollback once
    // "Löschen" has returned). The delete's milliseconds; Fehler gets what it threw (empty when
    // it did not).
    qint64 LoeschenGegen(const char *Anderer, TEnde Ende, QString &Fehler, const char *Vorher = nullptr)
    {
        ExecuteCommitted(QStringLiteral("UPDATE OR INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (900, 'A', 'Dr. Weiß') "
                                        "MATCHING (ID)"));
        if (Vorher)
            ExecuteCommitted(QString::fromLatin1(Vorher));
        const qint64 hier = Anmeldung(Datenbank().dbMandant.Connection());
        std::promise<void> gehalten, geloescht;
        std::thread andere([&, geloeschtFuture = geloescht.get_future()] {
            FbConnection dort(server->params(pfad));
            dort.attach();
            {
                FbTransaction aktion(dort);
                FbQuery query(aktion);
                query.setSql(QString::fromLatin1(Anderer));
                query.execute();
                gehalten.set_value();
                EXPECT_TRUE(LaeuftBeimServer(dort, hier, QString()))
                    << "the delete never stood at the other's row";
                if (Ende == TEnde::NachDemLoeschen)
                    geloeschtFuture.wait();
                if (Ende == TEnde::Festschreiben)
                    aktion.commit();
                else
                    aktion.rollback();
            }
            dort.detach();
        });
        gehalten.get_future().wait();
        QElapsedTimer uhr;
        uhr.start();
        Fehler.clear();
        try {
            TdmAdrService::Loeschen(900);
        } catch (const std::exception &e) {
            Fehler = QString::fromUtf8(e.what());
        }
        const qint64 dauer = uhr.elapsed();
        geloescht.set_value();
        andere.join();
        return dauer;
    }

    // What the cases below set, undone.
    static void VerweiseZuruecksetzen()
    {
        for (const char *zeile :
             {"UPDATE QJ_ELTERN SET EB1ID=NULL", "UPDATE QJ_KIND SET ARZT_ID=NULL", "DELETE FROM QJ_DTA WHERE ID=77"})
            ExecuteCommitted(QString::fromLatin1(zeile));
    }
    FirebirdServer *server = nullptr;
    QString pfad;
    static inline int kopie = 0;
};

struct TVerweisSetzen {
    const char *Setzen;  // names address 900
    const char *Lesen;   // the column afterwards
};
const TVerweisSetzen VerweiseSetzen[] = {
    {"UPDATE QJ_ELTERN SET EB1ID=900 WHERE ID=1", "SELECT EB1ID FROM QJ_ELTERN WHERE ID=1"},
    {"UPDATE QJ_KIND SET ARZT_ID=900 WHERE ID=1", "SELECT ARZT_ID FROM QJ_KIND WHERE ID=1"},
    {"INSERT INTO QJ_DTA (ID, DTAART, EINREICHER_ID) VALUES (77, 'L', 900)", "SELECT EINREICHER_ID FROM QJ_DTA WHERE ID=77"},
    {"INSERT INTO QJ_DTA (ID, ERSTELLTVON) VALUES (77, 900)", "SELECT ERSTELLTVON FROM QJ_DTA WHERE ID=77"},
};


// The reference comes first and is committed while "Löschen" waits for it: the delete is
// refused, naming the use.
TEST_F(AdresseLoeschenZweiArbeitsplaetze, ADeleteWaitingForANewReferenceIsRefused)
{
    for (const TVerweisSetzen &fall : VerweiseSetzen) {
        SCOPED_TRACE(fall.Setzen);
        ui->messages.clear();
        QString fehler;
        LoeschenGegen(fall.Setzen, TEnde::Festschreiben, fehler);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=900")).toInt(), 1);
        EXPECT_EQ(Committed(QString::fromLatin1(fall.Lesen)).toInt(), 900);
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_TRUE(ui->messages.first().text.startsWith(QStringLiteral("Die Adresse wird noch von ")))
            << ui->messages.first().text.toStdString();
        VerweiseZuruecksetzen();
    }
}

// The delete comes first and is committed while the other workstation's reference waits for
// it: the reference is refused, and the address is gone.
TEST_F(AdresseLoeschenZweiArbeitsplaetze, ANewReferenceWaitingForADeleteIsRefused)
{
    for (const TVerweisSetzen &fall : VerweiseSetzen) {
        SCOPED_TRACE(fall.Setzen);
        ExecuteCommitted(QStringLiteral("UPDATE OR INSERT INTO QJ_ADR (ID, ART, KURZ) VALUES (900, 'A', 'Dr. Weiß') "
                                        "MATCHING (ID)"));
        FbConnection &hier = Datenbank().dbMandant.Connection();
        TSchreibAktion loeschen(hier);
        FbQuery query(loeschen.Transaktion());
        query.setSql(QStringLiteral("DELETE FROM QJ_ADR WHERE ID=900"));
        query.execute();
        std::promise<qint64> angemeldet;
        std::promise<QString> antwort;
        std::thread andere([&] {
            FbConnection dort(server->params(pfad));
            dort.attach();
            angemeldet.set_value(Anmeldung(dort));
            try {
                TSchreibAktion aktion(dort);
                FbQuery setzen(aktion.Transaktion());
                setzen.setSql(QString::fromLatin1(fall.Setzen));
                setzen.execute();
                aktion.Commit();
                antwort.set_value(QString());
            } catch (const FbError &e) {
                antwort.set_value(e.message());
            }
            dort.detach();
        });
        EXPECT_TRUE(LaeuftBeimServer(hier, angemeldet.get_future().get(), QString::fromLatin1(fall.Setzen).left(18)))
            << "the reference never stood at the deleted row";
        loeschen.Commit();
        const QString verweigert = antwort.get_future().get();
        andere.join();
        EXPECT_TRUE(verweigert.contains(QStringLiteral("FOREIGN KEY"))) << verweigert.toStdString();
        EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=900")).toInt(), 0);
        EXPECT_FALSE(Committed(QString::fromLatin1(fall.Lesen)).isValid());
        VerweiseZuruecksetzen();
    }
}

// Rows that name the address 900 and a statement of another workstation that holds such a row
// (changes it and has not committed) while "Löschen" must change or remove it.
struct TGehalten {
    const char *Nennen;
    const char *Halten;
};
const TGehalten Gehaltene[] = {
    // Roles that the delete empties.
    {"UPDATE QJ_KITA SET MIT_LEITERIN=900 WHERE ID=1", "UPDATE QJ_KITA SET KURZ='Kita am Park' WHERE ID=1"},
    {"UPDATE QJ_GRUPPE SET MIT1_ID=900 WHERE ID=1", "UPDATE QJ_GRUPPE SET KURZ='Igelgruppe' WHERE ID=1"},
    // A row that goes with the address.
    {"INSERT INTO QJ_PLANER (ID, ART, PERSON_ID, DATUM) VALUES (1, 'M', 900, '2024-03-04')",
     "UPDATE QJ_PLANER SET DATUM='2024-03-05' WHERE ID=1"},
};

// The other workstation gives way while the delete waits, by a rollback or a commit: the
// delete goes through without a word.
TEST_F(AdresseLoeschenZweiArbeitsplaetze, ADeleteGoesThroughWhenTheOtherGivesWay)
{
    for (const TGehalten &fall : Gehaltene) {
        for (const TEnde ende : {TEnde::Zuruecknehmen, TEnde::Festschreiben}) {
            SCOPED_TRACE(std::string(fall.Halten) + (ende == TEnde::Festschreiben ? ", committed" : ", rolled back"));
            ui->messages.clear();
            QString fehler;
            LoeschenGegen(fall.Halten, ende, fehler, fall.Nennen);
            EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
            EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.first().text.toStdString();
            EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=900")).toInt(), 0);
        }
    }
}

// The other workstation holds its row past the lock wait: the delete gives up after about the
// lock wait and says in German that another workstation is editing the address's data; the
// address stays.
TEST_F(AdresseLoeschenZweiArbeitsplaetze, ADeleteWaitsNoLongerThanTheLockWait)
{
    const qint64 wartezeit = FbLockWait::Default.timeout() * 1000;
    ui->messages.clear();
    QString fehler;
    const qint64 dauer = LoeschenGegen(Gehaltene[0].Halten, TEnde::NachDemLoeschen, fehler, Gehaltene[0].Nennen);
    EXPECT_GE(dauer, wartezeit / 2) << "the delete gave up without waiting";
    EXPECT_LE(dauer, wartezeit + 5000);
    EXPECT_TRUE(fehler.contains(QStringLiteral("anderer Arbeitsplatz bearbeitet gerade Daten dieser Adresse")))
        << fehler.toStdString();
    EXPECT_FALSE(LooksEnglish(fehler)) << fehler.toStdString();
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.first().text.toStdString();
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=900")).toInt(), 1);
}

// A reference another workstation writes while the delete waits, and how the workstation that
// holds the facility gives way.
struct TVerweisWaehrendDesWartens {
    int NachMs;  // after the delete began
    const TVerweisSetzen &Verweis;
    const char16_t *Genannt;
    TEnde Kita;
};
const TVerweisWaehrendDesWartens VerweiseWaehrendDesWartens[] = {
    {500, VerweiseSetzen[0], u"Elternhäusern", TEnde::Zuruecknehmen},
    {2500, VerweiseSetzen[0], u"Elternhäusern", TEnde::Zuruecknehmen},
    {500, VerweiseSetzen[2], u"Zahlungsläufen", TEnde::Zuruecknehmen},
    {2500, VerweiseSetzen[2], u"Zahlungsläufen", TEnde::Zuruecknehmen},
    {500, VerweiseSetzen[0], u"Elternhäusern", TEnde::Festschreiben},
    {2500, VerweiseSetzen[2], u"Zahlungsläufen", TEnde::Festschreiben},
};

// The address leads a facility and a group, which two other workstations hold; a fourth
// writes a reference to the address half a second or two and a half after the delete began
// (it waits for the delete) and commits it once the delete has returned. Six seconds in, the
// facility is given free. Rolled back, the one statement of the delete goes on to wait the
// lock wait again, for the group; committed, the engine ends the statement with a conflict and
// the delete is tried again, meeting the reference. Either way the whole delete waits one lock
// wait (a busy machine adds a few seconds; a second wait adds at least nine), then is refused
// in German, naming the reference or saying that another workstation edits the address's
// data, and changes nothing.
TEST_F(AdresseLoeschenZweiArbeitsplaetze, ADeleteThatMeetsAReferenceWrittenDuringItsWaitWaitsOneLockWaitInAll)
{
    using Clock = std::chrono::steady_clock;
    const qint64 wartezeit = FbLockWait::Default.timeout() * 1000;
    const qint64 hier = Anmeldung(Datenbank().dbMandant.Connection());
    for (const TVerweisWaehrendDesWartens &fall : VerweiseWaehrendDesWartens) {
        SCOPED_TRACE(std::string(fall.Verweis.Setzen) + " after " + std::to_string(fall.NachMs) + " ms, facility "
                     + (fall.Kita == TEnde::Festschreiben ? "committed" : "rolled back"));
        ExecuteCommitted(QStringLiteral("UPDATE QJ_KITA SET MIT_LEITERIN=900 WHERE ID=1"));
        ExecuteCommitted(QStringLiteral("UPDATE QJ_GRUPPE SET MIT1_ID=900 WHERE ID=1"));
        FbConnection gruppe(server->params(pfad));
        gruppe.attach();
        FbTransaction gruppeHalten(gruppe);
        FbQuery igel(gruppeHalten);
        igel.setSql(QStringLiteral("UPDATE QJ_GRUPPE SET KURZ='Igelgruppe' WHERE ID=1"));
        igel.execute();
        std::promise<void> gehalten;
        std::promise<Clock::time_point> begonnen;
        std::shared_future<Clock::time_point> beginn = begonnen.get_future().share();
        std::promise<void> geloescht;
        std::shared_future<void> zurueck = geloescht.get_future().share();
        std::thread kita([&] {
            FbConnection dort(server->params(pfad));
            dort.attach();
            {
                FbTransaction halten(dort);
                FbQuery query(halten);
                query.setSql(QStringLiteral("UPDATE QJ_KITA SET KURZ='Kita am Park' WHERE ID=1"));
                query.execute();
                gehalten.set_value();
                EXPECT_TRUE(LaeuftBeimServer(dort, hier, QString()))
                    << "the delete never stood at the facility";
                std::this_thread::sleep_until(beginn.get() + std::chrono::seconds(6));
                if (fall.Kita == TEnde::Festschreiben)
                    halten.commit();
                else
                    halten.rollback();
            }
            dort.detach();
        });
        std::thread verweis([&] {
            FbConnection dritte(server->params(pfad));
            dritte.attach();
            {
                FbTransaction verweisen(dritte, FbIsolation::ReadCommitted, FbLockWait::seconds(PatienceMs / 1000));
                FbQuery query(verweisen);
                std::this_thread::sleep_until(beginn.get() + std::chrono::milliseconds(fall.NachMs));
                query.setSql(QString::fromLatin1(fall.Verweis.Setzen));
                EXPECT_NO_THROW(query.execute());
                zurueck.wait();
                verweisen.commit();
            }
            dritte.detach();
        });
        gehalten.get_future().wait();
        ui->messages.clear();
        QString fehler;
        const Clock::time_point anfang = Clock::now();
        begonnen.set_value(anfang);
        try {
            TdmAdrService::Loeschen(900);
        } catch (const std::exception &e) {
            fehler = QString::fromUtf8(e.what());
        }
        const auto dauer = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - anfang).count();
        geloescht.set_value();
        kita.join();
        verweis.join();
        gruppeHalten.rollback();
        gruppe.detach();
        EXPECT_LE(dauer, wartezeit + 4000) << "waited past one lock wait";
        const QString meldung = ui->messages.isEmpty() ? fehler : ui->messages.first().text;
        const bool verwendet =
            meldung.startsWith(QStringLiteral("Die Adresse wird noch von ") + QString::fromUtf16(fall.Genannt));
        EXPECT_TRUE(verwendet || meldung.contains(QStringLiteral("anderer Arbeitsplatz bearbeitet gerade Daten dieser Adresse")))
            << meldung.toStdString();
        EXPECT_EQ(ui->messages.size() + (fehler.isEmpty() ? 0 : 1), 1) << fehler.toStdString();
        EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR WHERE ID=900")).toInt(), 1);
        EXPECT_EQ(Committed(QStringLiteral("SELECT MIT_LEITERIN FROM QJ_KITA WHERE ID=1")).toInt(), 900);
        EXPECT_EQ(Committed(QStringLiteral("SELECT MIT1_ID FROM QJ_GRUPPE WHERE ID=1")).toInt(), 900);
        EXPECT_EQ(Committed(QString::fromLatin1(fall.Verweis.Lesen)).toInt(), 900);
        VerweiseZuruecksetzen();
    }
}

}  // namespace
