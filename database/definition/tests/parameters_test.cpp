// Parameters, generators and the database-wide settings of the definition, on a database
// created from it: generator start values, the names the engine gives to keys and triggers,
// the grants, and the triggers of QJ_PAR and QJ_PARHIS.

#include "DefinitionDatabase.h"

#include "FbQuery.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class ParametersTest : public DefinitionTest {
protected:
    int count(const QString &sql) { return db.value(sql).toInt(); }
    QString text(const QString &sql) { return db.value(sql).toString(); }
};

// The first id of a new database: 2 for the seven generators that start at 1, else 1 - also
// for the generator of the person account numbers, which has no table.
TEST_F(ParametersTest, FirstIdOfEveryGenerator)
{
    const QStringList startAtOne = {"QJ_PAR",  "QJ_KITA",   "QJ_ELTERN", "QJ_KIND",
                                    "QJ_UNIVERS", "QJ_GRUPPE", "QJ_KINDHIS"};
    QStringList names;
    {
        FbQuery query(*db.transaction);
        query.setSql(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"));
        query.execute();
        for (; !query.eof(); query.next())
            names.append(query.field(0).asVariant().toString());
        query.close();
    }
    ASSERT_TRUE(names.contains(QStringLiteral("QJ_AUTOBVAKTENZ")));
    for (const QString &name : names) {
        const int expected = startAtOne.contains(name) ? 2 : 1;
        EXPECT_EQ(count(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(name)), expected) << name.toStdString();
    }
}

// Other parts of the program address these objects by the names the engine forms.
TEST_F(ParametersTest, ObjectNamesFormedFromTableAndItem)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'QJ_PAR_AU' "
                    "AND RDB$RELATION_NAME = 'QJ_PAR'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_QJ_PAR_NAME' "
                    "AND RDB$UNIQUE_FLAG = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UQ_QJ_PAR_NAME' "
                    "AND RDB$CONSTRAINT_TYPE = 'UNIQUE'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'FK_QJ_ADR_PAR_ADR_ID' "
                    "AND RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"), 1);
}

TEST_F(ParametersTest, BothUsersMayUseTablesAndProcedures)
{
    for (const char *user : {"QJADMIN", "QJUSER"}) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = '%1' "
                                       "AND RDB$RELATION_NAME = 'QJ_PAR' AND RDB$OBJECT_TYPE = 0")
                            .arg(QLatin1String(user))),
                  5)  // select, insert, update, delete, references
            << user;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = '%1' "
                                       "AND RDB$RELATION_NAME = 'QJ_SET_PARHISBIS' AND RDB$PRIVILEGE = 'X'")
                            .arg(QLatin1String(user))),
                  1)
            << user;
    }
}

TEST_F(ParametersTest, ParameterNameIsUnique)
{
    db.execute("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (10, 'BUNDESLAND', 'NW')");
    EXPECT_THROW(db.execute("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (11, 'BUNDESLAND', 'BY')"), Exception);
}

// A changed value leaves one logbook row of category 12.
TEST_F(ParametersTest, ValueChangeIsLogged)
{
    const QString longValue = QString(120, QLatin1Char('x'));
    struct Case {
        const char *name;
        QString before;  // null QString: NULL
        QString after;
        QString message;  // null QString: no row
    } cases[] = {
        {"SMTPHOST", "alt.example", "neu.example", "SMTPHOST;Alt;alt.example;Neu;neu.example;"},
        {"LANG", "a", longValue, ("LANG;Alt;a;Neu;" + longValue).left(128)},
        {"GLEICH", "wert", "wert", QString()},
        {"DATENSICHERUNG_TIMESTAMP", "1", "2", QString()},
        {"DATENSICHERUNG_GEWUENSCHT_AM", "1", "2", QString()},
        {"ICS_STEMPEL", "1", "2", QString()},
        {"VONNULL", QString(), "neu", QString()},
        {"ZUNULL", "alt", QString(), QString()},
    };
    auto literal = [](const QString &value) {
        return value.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    int id = 100;
    for (const Case &c : cases) {
        ++id;
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (%1, '%2', %3)")
                       .arg(id).arg(QLatin1String(c.name), literal(c.before)));
        db.execute(QStringLiteral("UPDATE QJ_PAR SET WERT = %1 WHERE ID = %2").arg(literal(c.after)).arg(id));
        const QString rows = QStringLiteral("FROM QJ_LOGBUCH WHERE ART_ID = %1").arg(id);
        if (c.message.isNull()) {
            EXPECT_EQ(count("SELECT COUNT(*) " + rows), 0);
            continue;
        }
        ASSERT_EQ(count("SELECT COUNT(*) " + rows), 1);
        EXPECT_EQ(text("SELECT MELDUNG " + rows), c.message);
        EXPECT_EQ(count("SELECT COUNT(*) " + rows + " AND KATEGORIE = 12 AND HOSTNAME = '' AND USERNAME = '' "
                                                     "AND BEARBEITER_ID = 0 AND ZEITPUNKT IS NOT NULL"),
                  1);
    }
}

// Every insert, start change and delete of a dated parameter recomputes the ends of its kind.
TEST_F(ParametersTest, DatedParameterEndsFollowTheStarts)
{
    auto bis = [this](int id) { return db.value(QStringLiteral("SELECT BIS FROM QJ_PARHIS WHERE ID = %1").arg(id)).toDate(); };
    db.execute("INSERT INTO QJ_PARHIS (ID, ART, INTWERT, VON) VALUES (1, 7, 10, DATE '2020-01-01')");
    db.execute("INSERT INTO QJ_PARHIS (ID, ART, INTWERT, VON) VALUES (2, 7, 20, DATE '2021-01-01')");
    db.execute("INSERT INTO QJ_PARHIS (ID, ART, INTWERT, VON) VALUES (9, 8, 90, DATE '2020-06-01')");
    EXPECT_EQ(bis(1), QDate(2020, 12, 31));
    EXPECT_FALSE(bis(2).isValid());

    db.execute("INSERT INTO QJ_PARHIS (ID, ART, INTWERT, VON) VALUES (3, 7, 30, DATE '2020-07-01')");
    EXPECT_EQ(bis(1), QDate(2020, 6, 30));
    EXPECT_EQ(bis(3), QDate(2020, 12, 31));

    db.execute("UPDATE QJ_PARHIS SET VON = DATE '2020-09-01' WHERE ID = 3");
    EXPECT_EQ(bis(1), QDate(2020, 8, 31));

    db.execute("DELETE FROM QJ_PARHIS WHERE ID = 2");
    EXPECT_FALSE(bis(3).isValid());
    EXPECT_FALSE(bis(9).isValid());  // another kind is left alone
}

}  // namespace
