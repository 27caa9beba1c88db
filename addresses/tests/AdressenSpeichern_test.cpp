// Saving the address input as one action against a second workstation's transaction: a
// phone number committed meanwhile is not overwritten, a save that fails on a held row leaves
// nothing behind for the next action, and no write stays open after "Speichern" or "Abbruch".

#include "support/AdressEingabeTest.h"

#include "am_frAdressGruppenEingabe.h"
#include "jqnDbGrid.h"

#include <gtest/gtest.h>

namespace {

const auto *const adressenSpeichernApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

const QString kGeaendert = QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

class AdressenSpeichern : public AdressEingabeTest {
protected:
    static int OffeneSchreibvorgaenge() { return Datenbank().dbMandant.Connection().activeWriteTransactions(); }
    QString Kurz(int Id) { return Committed(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=%1").arg(Id)).toString(); }
};

TEST_F(AdressenSpeichern, PhoneNumberCommittedMeanwhileIsNotOverwritten)
{
    QString meldung;
    bool offen = false;
    QString eingabe;
    const int ergebnis = Bearbeiten(101, [&] {
        ExecuteCommitted(QStringLiteral("UPDATE QJ_ADR SET TEL1='0221 777' WHERE ID=101"));
        Setze("BERUF", QStringLiteral("Erzieherin"));
        meldung = Speichern();
        offen = Eingabe().isVisible();
        eingabe = Dt().field(QStringLiteral("BERUF")).asText();
        EXPECT_EQ(Dt().state(), FbDataSetState::Edit);
    });
    EXPECT_EQ(ergebnis, 0);
    EXPECT_TRUE(meldung.contains(kGeaendert)) << meldung.toStdString();
    EXPECT_TRUE(offen);
    EXPECT_EQ(eingabe, u"Erzieherin");
    EXPECT_EQ(Committed(QStringLiteral("SELECT TEL1 FROM QJ_ADR WHERE ID=101")).toString(), u"0221 777");
    EXPECT_FALSE(Committed(QStringLiteral("SELECT BERUF FROM QJ_ADR WHERE ID=101")).isValid());
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
}

TEST_F(AdressenSpeichern, NoWriteStaysOpenAfterSaveOrCancel)
{
    int nachSpeichern = -1;
    EXPECT_EQ(Bearbeiten(101, [&] {
                  Setze("KURZ", QStringLiteral("Anna Müller"));
                  EXPECT_EQ(Speichern(), QString());
              }),
              101);
    nachSpeichern = OffeneSchreibvorgaenge();
    EXPECT_EQ(nachSpeichern, 0);
    EXPECT_EQ(Kurz(101), u"Anna Müller");

    const int vorher = Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt();
    QTimer::singleShot(0, [&] {
        Setze("NAM", QStringLiteral("Neu"));
        Eingabe().ax_Cancel->trigger();
    });
    EXPECT_EQ(Eingabe().EditAdresse(0, QStringLiteral("S")), 0);
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);
    EXPECT_EQ(Committed(QStringLiteral("SELECT COUNT(*) FROM QJ_ADR")).toInt(), vorher);
}

// Another workstation holds the memberships of address 101: the save (a new short name and
// a ticked group) fails after the lock wait and writes nothing; the next save, of another
// address, commits nothing of it.
TEST_F(AdressenSpeichern, FailedSaveLeavesNothingForTheNextAction)
{
    QString meldung;
    FbTransaction andere(Datenbank().dbMandant.Connection());
    FbQuery sperre(andere);
    sperre.setSql(QStringLiteral("UPDATE QJ_ADR_G SET ADRGRP_ID=ADRGRP_ID WHERE ADR_ID=101"));
    Bearbeiten(101, [&] {
        sperre.execute();
        Setze("KURZ", QStringLiteral("Anna Neu"));
        Tam_frAdressGruppenEingabe *gruppen = Eingabe().Eigenschaften->Gruppen;
        ASSERT_TRUE(gruppen->mem_AdrGrp.locate(QStringLiteral("ADRGRP_ID"), {9003}));
        gruppen->gr_AdrGruppe->ToggleCheckBox(gruppen->gr_AdrGruppe->Column(0));
        meldung = Speichern();
        EXPECT_TRUE(Eingabe().isVisible());
        EXPECT_EQ(Dt().field(QStringLiteral("KURZ")).asText(), u"Anna Neu");
        andere.rollback();
    });
    EXPECT_TRUE(meldung.contains(QStringLiteral("Der Datensatz wird gerade von einem anderen Benutzer bearbeitet.")))
        << meldung.toStdString();
    EXPECT_EQ(OffeneSchreibvorgaenge(), 0);

    EXPECT_EQ(Bearbeiten(102, [&] {
                  Setze("ORT", QStringLiteral("Bremen"));
                  EXPECT_EQ(Speichern(), QString());
              }),
              102);
    EXPECT_EQ(Kurz(101), u"Müller, Anna");
    EXPECT_EQ(Committed(QStringLiteral("SELECT LIST(ADRGRP_ID) FROM (SELECT ADRGRP_ID FROM QJ_ADR_G WHERE ADR_ID=101 "
                                       "ORDER BY ADRGRP_ID)"))
                  .toString(),
              u"9001,9002");
    EXPECT_EQ(Committed(QStringLiteral("SELECT ORT FROM QJ_ADR WHERE ID=102")).toString(), u"Bremen");
}

}  // namespace
