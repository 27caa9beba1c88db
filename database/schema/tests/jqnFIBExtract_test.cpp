// The metadata extractor on a database created from the test definition. (The two paths the
// schema engine uses, a procedure in ALTER form and a trigger, are checked with LoadItemSource.)

#include "SchemaTest.h"

#include "FbQuery.h"
#include "jqnFIBExtract.h"

#include <gtest/gtest.h>

using namespace SchemaTest;

// Builds a database from the testschema definition in a temporary folder, adds one row and checks
// the statements the extractor writes for it. The test and the extractor share one connection and
// one transaction, so the state each run leaves behind is part of what is checked. The first run
// starts detached and must end detached. The later runs use a connection the test has attached,
// and the transaction must be inactive at the end.
TEST(MetadataExtractor, WholeDatabaseAndTableData)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("extract.fdb"));
    CopyDatabaseOf(path, QStringLiteral("testschema"));
    FbConnection connection(EmbeddedParams(path));
    FbTransaction transaction(connection);
    connection.attach();
    {
        FbQuery insert(transaction);
        // The doubled quote stores the value A'B, so the extractor has to double it again in its
        // INSERT. WERT is left out and must come back as NULL.
        insert.setSql(QStringLiteral("insert into QJ_PAR (ID, NAME) values (1, 'A''B')"));
        insert.execute();
        transaction.commit();
    }
    connection.detach();

    // The whole database connects by itself and disconnects again.
    TpFIBExtract extract;
    extract.Database = &connection;
    extract.Transaction = &transaction;
    extract.ExtractObject(TpFIBExtract::eoDatabase);
    EXPECT_FALSE(connection.isConnected());
    // Joined into one text so that an expected fragment may span several items. The order of the
    // fragments is not checked, but the line ends inside each one, \n or \r\n, must match exactly.
    const QString all = extract.Items.join(QLatin1Char('\n'));
    for (const char *expected : {
             "SET SQL DIALECT 3;",
             "CREATE DOMAIN QJ_STATUS AS CHAR(1) CHARACTER SET UNICODE_FSS CHECK(VALUE IN ('J','N'));",
             "CREATE DOMAIN QJ_CURRENCY AS NUMERIC(12, 2);",
             "CREATE TABLE QJ_KITA_V (\n  KITA_ID QJ_ID NOT NULL,\n  ART_ID QJ_ID NOT NULL,\n"
             "  CONSTRAINT PK_QJ_KITA_V PRIMARY KEY (KITA_ID, ART_ID)\n);",
             "CREATE UNIQUE INDEX IDX_QJ_PAR_NAME ON QJ_PAR(NAME);",
             "ALTER TABLE QJ_KITA_V ADD CONSTRAINT FK_QJ_KITA_V_KITA FOREIGN KEY (KITA_ID) REFERENCES QJ_KITA (ID) "
             "ON UPDATE NO ACTION ON DELETE CASCADE;",
             "CREATE GENERATOR QJ_PAR;",
             "CREATE EXCEPTION QJ_ERROR_TEST 'Wert fuer ''Test'' schon vorhanden.';",
             "CREATE PROCEDURE QJ_MODULUS \n(\n  DIVIDEND INTEGER,\n  DIVISOR INTEGER\n)\nRETURNS\r\n(\n  RESULT INTEGER\n)\nAS\n"
             "BEGIN EXIT; END ^\r\n",
             "CREATE TRIGGER QJ_PAR_AU FOR QJ_PAR \r\nACTIVE AFTER UPDATE POSITION 0\nAS\nBEGIN\n",
             "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON QJ_PAR TO QJADMIN;",
             "GRANT SELECT ON QJ_PAR TO QJLESER;",
             "GRANT EXECUTE ON PROCEDURE QJ_MODULUS TO QJLESER;",
         })
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(all);

    connection.attach();
    extract.ExtractObject(TpFIBExtract::eoTable, QStringLiteral("QJ_PAR"), TpFIBExtract::etData | TpFIBExtract::etIndex);
    EXPECT_TRUE(extract.Items.contains(QStringLiteral("CREATE UNIQUE INDEX IDX_QJ_PAR_NAME ON QJ_PAR(NAME);")));
    EXPECT_TRUE(extract.Items.contains(QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (1, 'A''B', NULL);")))
        << qPrintable(extract.Items.join(QLatin1Char('\n')));
    // Items still holds the statements for QJ_PAR here, so the empty list shows that an unknown
    // name also clears the previous result.
    extract.ExtractObject(TpFIBExtract::eoProcedure, QStringLiteral("GIBTS_NICHT"), TpFIBExtract::etAlterProc);
    EXPECT_TRUE(extract.Items.isEmpty());
    EXPECT_FALSE(transaction.isActive());  // started and committed by the extraction
}
