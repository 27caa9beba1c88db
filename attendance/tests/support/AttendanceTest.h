#pragma once

// The attendance views' tests on a copy of the program's database: the status types of a new
// database, staff members, stored day entries and a fixed working date.

#include "../../../windows/tests/forms/support/FormsTest.h"
#include "Clocks.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_date.h"

class AttendanceTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        Clocks::setWorkingDate(TDateTime::encodeDate(2025, 5, 4));
        BerechneAktZeitraeume();
        if (Value(QStringLiteral("SELECT COUNT(*) FROM QJ_KALSTA")).toInt() == 0)
            for (const auto &[status, art] : {std::pair{"U", "M"}, {"AU", "M"}, {"A", "M"}, {"K", "M"}, {"UL", "X"},
                                              {"FT", "X"}, {"SA", "X"}, {"SO", "X"}})
                Exec(QStringLiteral("INSERT INTO QJ_KALSTA (ID, STATUS, ART, KURZ, FARBE, AUSWERTEN) VALUES "
                                    "(GEN_ID(QJ_KALSTA, 1), '%1', '%2', 'Art %1', 255, 'J')")
                         .arg(QLatin1String(status), QLatin1String(art)));
        tr().commit();
        // The settings cache, as the program's start-up loads it before any window opens:
        // loaded later, its wait hint would run a dialog test's queued input before the dialog.
        dmFast();
    }
    void TearDown() override
    {
        FormsTest::TearDown();
        Clocks::setWorkingDate(TDateTime());
        BerechneAktZeitraeume();
    }
    void Exec(const QString &SQL)
    {
        FbQuery query(tr());
        query.setSql(SQL);
        query.execute();
    }
    int Mitarbeiter(const QString &Kurz)
    {
        FbQuery query(tr());
        const int id = dmOT().NeueAdresse(query, QStringLiteral("M"), Kurz);
        tr().commit();
        return id;
    }
    int StatusId(const QString &Code, const QString &Art = QStringLiteral("M"))
    {
        return Value(QStringLiteral("SELECT ID FROM QJ_KALSTA WHERE STATUS='%1' AND ART='%2'").arg(Code, Art)).toInt();
    }
    void Eintrag(const QString &Art, int PersonId, TDateTime Datum, const QString &Code)
    {
        FbQuery query(tr());
        query.setSql(QStringLiteral("INSERT INTO QJ_PLANER (ID, DATUM, STATUS_ID, PERSON_ID, ART) "
                                    "VALUES (GEN_ID(QJ_PLANER, 1), :D, :S, :P, :A)"));
        query.param(QStringLiteral("D")).setDate(Datum);
        const int status = StatusId(Code, Art == QStringLiteral("X") ? QStringLiteral("X") : QStringLiteral("M"));
        query.param(QStringLiteral("S")).setInt(status ? status : StatusId(Code, QStringLiteral("X")));
        query.param(QStringLiteral("P")).setInt(PersonId);
        query.param(QStringLiteral("A")).setText(Art);
        query.execute();
        tr().commit();
    }
    // The committed codes of a person's day (several for duplicate rows).
    QStringList Codes(int PersonId, TDateTime Datum)
    {
        FbTransaction own(Datenbank().dbMandant.Connection());
        FbQuery query(own);
        query.setSql(QStringLiteral("SELECT S.STATUS FROM QJ_PLANER P JOIN QJ_KALSTA S ON S.ID=P.STATUS_ID "
                                    "WHERE P.PERSON_ID=:P AND P.DATUM=:D AND P.ART='M' ORDER BY P.ID"));
        query.param(QStringLiteral("P")).setInt(PersonId);
        query.param(QStringLiteral("D")).setDate(Datum);
        QStringList codes;
        for (query.execute(); !query.eof(); query.next())
            codes.append(query.field(0).asText().trimmed());
        return codes;
    }
    static TDateTime D(int y, int m, int d) { return TDateTime::encodeDate(y, m, d); }
};
