/*
 * Ties a transaction to the module's own connection and builds the JQN$UPDATE data set on
 * whichever transaction the caller passes in.
 */
#include "jqnFIB_OpenDB.h"

TdmTest::TdmTest()
    : trTest(dbTest)
{
}

TdmTest::~TdmTest() = default;

void TdmTest::BindUpdate(FbTransaction &Transaction)
{
    // A repeated call replaces the earlier data set, so pointers to it become invalid.
    qUpdate = std::make_unique<FbDataSet>(Transaction);
    qUpdate->setSelectSql(QStringLiteral("select * from JQN$UPDATE where ID=:ID"));
    qUpdate->setInsertSql(QStringLiteral("insert into JQN$UPDATE (ID,DATUM,\"SQL\") values (:ID,:DATUM,:SQL)"));
    qUpdate->setUpdateSql(QStringLiteral("update JQN$UPDATE set DATUM=:DATUM,\"SQL\"=:SQL where ID=:OLD_ID"));
    qUpdate->setDeleteSql(QStringLiteral("delete from JQN$UPDATE where ID=:OLD_ID"));
}
