/*
 * Builds the fixture on which organiser tests run and gives them short helpers for filling the
 * tables. SetUp creates two users and logs in the first, whose id Termin then uses as the default
 * owner. The writing helpers share the transaction from tr() and each commits before returning, so
 * a test's rows are stored by the time the code under test runs.
 */
#pragma once

// The organiser modules' tests on a copy of the program's whole database opened as the
// program's connection, with a logged-in user, a fixed working date and headless questions.

#include "../../../tests/startup/support/ProgramDatabaseTest.h"
#include "Clocks.h"
#include "ScopedHeadless.h"
#include "dm_OT.h"
#include "vz7_date.h"

#include <QTemporaryDir>

class OrganiserTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        // The base must come first, because NewUser already needs the open database and its
        // transaction.
        ProgramDatabaseTest::SetUp();
        SetWorkingDate(TDateTime::encodeDate(2026, 5, 4));
        Benutzer = NewUser(QStringLiteral("anna"));
        Anderer = NewUser(QStringLiteral("bernd"));
        Datenbank().SetBearbeiterID(Benutzer);
    }
    void TearDown() override
    {
        ProgramDatabaseTest::TearDown();
        // An unset date replaces the fixed one, so 4 May 2026 does not carry over into later tests
        // in the same process.
        SetWorkingDate(TDateTime());
    }
    static void SetWorkingDate(TDateTime Date)
    {
        Clocks::setWorkingDate(Date);
        // Runs after the clock is set, so whatever it derives from the working date sees the new
        // one.
        BerechneAktZeitraeume();
    }
    int NewUser(const QString &Kurz)
    {
        FbQuery query(tr());
        const int id = dmOT().NeueAdresse(query, QStringLiteral("B"), Kurz);
        tr().commit();
        return id;
    }
    static TDateTime D(int Year, int Month, int Day, int Hour = 0, int Minute = 0)
    {
        // The time is added as a fraction of a day: hour 12 adds 0.5 to the date.
        return TDateTime::encodeDate(Year, Month, Day) + TDateTime::encodeTime(Hour, Minute, 0).value();
    }
    // An appointment; Bis 0 stores NULL. The id.
    int Termin(const QString &Art, const QString &Kurz, TDateTime Von, TDateTime Bis = TDateTime(), int Privat = 0,
               int BearbId = 0, const QString &Lang = QString(), int Wiederh = 0)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral(
            "INSERT INTO QJ_TERMIN (ID, BEARB_ID, KITA_ID, KURZ, LANG, VON, BIS, ART, PRIVAT, WIEDERH, ERLEDIGT) "
            "VALUES (GEN_ID(QJ_TERMIN, 1), :B, 0, :K, :L, :V, :BIS, :A, :P, :W, 'N') RETURNING ID"));
        // BearbId 0 stands for the logged-in user, so an appointment of the second user needs
        // Anderer passed explicitly.
        query.param(QStringLiteral("B")).setInt(BearbId ? BearbId : Benutzer);
        query.param(QStringLiteral("K")).setText(Kurz);
        if (Lang.isEmpty())
            query.param(QStringLiteral("L")).setNull();
        else
            query.param(QStringLiteral("L")).setText(Lang);
        query.param(QStringLiteral("V")).setDateTime(Von);
        if (Bis.isSet())
            query.param(QStringLiteral("BIS")).setDateTime(Bis);
        else
            query.param(QStringLiteral("BIS")).setNull();
        query.param(QStringLiteral("A")).setText(Art);
        query.param(QStringLiteral("P")).setInt(Privat);
        query.param(QStringLiteral("W")).setInt(Wiederh);
        query.execute();
        // The id comes from RETURNING and is read before the commit ends the transaction.
        const int id = query.field(0).asInt();
        tr().commit();
        return id;
    }
    // Adds one date to an appointment; TerminId is the id Termin returned.
    void Multidatum(int TerminId, TDateTime Datum, const QString &Geloescht = QStringLiteral("N"))
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM, GELOESCHT) "
                                    "VALUES (GEN_ID(QJ_TERMINX, 1), :T, :D, :G)"));
        query.param(QStringLiteral("T")).setInt(TerminId);
        query.param(QStringLiteral("D")).setDate(Datum);
        query.param(QStringLiteral("G")).setText(Geloescht);
        query.execute();
        tr().commit();
    }
    void Execute(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
        tr().commit();
    }

    // As a member it exists before SetUp and outlasts TearDown, so both run headless too.
    ScopedHeadless headless;
    QTemporaryDir folder;
    int Benutzer = 0;
    int Anderer = 0;
};
