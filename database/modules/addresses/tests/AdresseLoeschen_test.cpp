// Deleting an address that other data name in a column without a foreign key: the address
// stays and the user is told in German what still uses it.

#include "../../tests/startup/support/ProgramDatabaseTest.h"
#include "ScopedHeadless.h"
#include "TestApplication.h"
#include "dm_AdrService.h"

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
    {"INSERT INTO QJ_KITA (ID, KURZ, ADR_ID) VALUES (%2, 'Kita', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, TRAEGER_ID) VALUES (%2, 'Kita', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, BV_KOMMUNE) VALUES (%2, 'Kita', %1)", u"Einrichtungen"},
    {"INSERT INTO QJ_KITA (ID, KURZ, MIT_UNFALLKASSE_ID) VALUES (%2, 'Kita', %1)", u"Einrichtungen"},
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

}  // namespace
