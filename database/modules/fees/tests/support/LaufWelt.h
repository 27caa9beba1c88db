#pragma once

// A small world for the payment runs on an installed database (working date 15.03.2024):
// facilities 1 and 2; the submitter 900 (paying by transfer itself, 8-character BIC, creditor
// identifier); payer 911 (household 1 with the children 1 "Berg, Mia" and 2 "Berg, Ben", each
// child with a mandate of its own) and payer 921 (household 2 with child 3 "Tal, Lea"), both
// paying by direct debit with a mandate. Items are added by the tests. The protocol window is
// replaced by a list the tests read.

#include "InstalledDatabaseTest.h"
#include "dm_OT.h"
#include "jqn_IBAN.h"
#include "ZeilenText.h"

#include <QTemporaryDir>

class LaufWelt : public InstalledDatabaseTest {
protected:
    void SetUp() override
    {
        InstalledDatabaseTest::SetUp();
        Execute({"INSERT INTO QJ_KITA (ID, KURZ) VALUES (1, 'Sonne')",
                 "INSERT INTO QJ_KITA (ID, KURZ) VALUES (2, 'Mond')",
                 QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, KONTOINHABER, ZAHLART, IBAN, BIC, GLAEUBIGERID) "
                                "VALUES (900, 'T', 'Traeger', 'Kita Träger e.V.', 'U', '%1', 'COBADEFF', "
                                "'DE98ZZZ09999999999')")
                     .arg(IBANFromBLZKonto(QStringLiteral("37040044"), QStringLiteral("532013000"))),
                 QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, VOR, NAM, ZAHLART, IBAN, BIC, MANDATSREFERENZ, "
                                "MANDATDATUM, BVAKTENZ) VALUES (911, '1', 'Berg, Anna', 'Anna', 'Berg', 'L', '%1', "
                                "'BYLADEM1001', 'M-911', '2023-01-15', 'P911')")
                     .arg(IBANFromBLZKonto(QStringLiteral("12030000"), QStringLiteral("202051"))),
                 QStringLiteral("INSERT INTO QJ_ADR (ID, ART, KURZ, VOR, NAM, ZAHLART, IBAN, BIC, MANDATSREFERENZ, "
                                "MANDATDATUM, BVAKTENZ) VALUES (921, '1', 'Tal, Tom', 'Tom', 'Tal', 'L', '%1', "
                                "'GENODEF1S10', 'M-921', '2023-06-01', 'P921')")
                     .arg(IBANFromBLZKonto(QStringLiteral("50010517"), QStringLiteral("648489890"))),
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (1, 'Familie Berg', 911)",
                 "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (2, 'Familie Tal', 921)",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KITA_ID, KURZ, VOR, NAM, MANDATSREFERENZ, MANDATDATUM) "
                 "VALUES (1, 1, 1, 'Berg, Mia', 'Mia', 'Berg', 'K-1', '2023-02-01')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KITA_ID, KURZ, VOR, NAM, MANDATSREFERENZ, MANDATDATUM) "
                 "VALUES (2, 1, 1, 'Berg, Ben', 'Ben', 'Berg', 'K-2', '2023-02-01')",
                 "INSERT INTO QJ_KIND (ID, ELT_ID, KITA_ID, KURZ, VOR, NAM, MANDATSREFERENZ, MANDATDATUM) "
                 "VALUES (3, 2, 2, 'Tal, Lea', 'Lea', 'Tal', 'K-3', '2023-06-01')"});
        TdmOT::ZeigeListe = [this](const QStringList &Liste, const QString &) { Gezeigt = Liste; };
    }
    void TearDown() override
    {
        TdmOT::ZeigeListe = nullptr;
        InstalledDatabaseTest::TearDown();
    }

    // One item of child Kind for payer Zahler in the month of Datum (ISO), kind Art, owing Soll
    // with Ist paid (SQL literals, NULL allowed); its month row is made with it. Items get the
    // ids Id (the month row too).
    void Posten(int Id, int Zahler, int Kind, const char *Datum, const char *Art, const char *Soll,
                const char *Ist = "NULL")
    {
        const int elt = Kind == 3 ? 2 : 1;
        const int kita = Kind == 3 ? 2 : 1;
        Execute({QStringLiteral("INSERT INTO QJ_BEILIS (ID, ELT_ID, KIND_ID, KITA_ID, DATUM, GESAMT, BEZAHLT) "
                                "VALUES (%1, %2, %3, %4, '%5', %6, %7)")
                     .arg(Id)
                     .arg(elt)
                     .arg(Kind)
                     .arg(kita)
                     .arg(QLatin1String(Datum), QLatin1String(Soll), QLatin1String(Ist)),
                 QStringLiteral("INSERT INTO QJ_BEILISX (ID, BEILIS_ID, ZAHLER_ID, KIND_ID, ELT_ID, POSART, SOLL, IST, "
                                "DATUM) VALUES (%1, %1, %2, %3, %4, '%5', %6, %7, '%8')")
                     .arg(Id)
                     .arg(Zahler)
                     .arg(Kind)
                     .arg(elt)
                     .arg(QLatin1String(Art), QLatin1String(Soll), QLatin1String(Ist), QLatin1String(Datum))});
    }
    // The rows of a select, columns joined by "|", rows by "; ", NULL as "-".
    QString Zeilen(const QString &SQL) { return ZeilenText(tr(), SQL); }
    int Anzahl(const QString &Tabelle) { return Value(QStringLiteral("SELECT COUNT(*) FROM ") + Tabelle).toInt(); }
    // The files of the run folder.
    QStringList Dateien() const
    {
        return QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static TDateTime Tag(int Jahr, int Monat, int Tag) { return TDateTime::encodeDate(Jahr, Monat, Tag); }

    QTemporaryDir ordner;  // the run folder
    QStringList Gezeigt;   // the protocol last shown
};
