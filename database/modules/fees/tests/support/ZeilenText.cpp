/*
 * Runs one select and flattens its whole result into a single string: the rows (1, NULL) and (2,
 * x) become "1|-; 2|x", and no rows give an empty text.
 */
#include "ZeilenText.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib.h"

#include <QStringList>

QString ZeilenText(FbTransaction &Transaction, const QString &Sql)
{
    QStringList zeilen;
    {
        // The inner block ends the query's life before the transaction it runs on is committed.
        FbQuery query(Transaction);
        query.setSql(Sql);
        for (query.execute(); !query.eof(); query.next()) {
            QStringList spalten;
            for (int i = 0; i < query.fieldCount(); ++i)
                spalten << (query.field(i).isNull() ? QStringLiteral("-") : query.field(i).asText());
            zeilen << spalten.join(u'|');
        }
    }
    CommitIfActive(Transaction);
    return zeilen.join(QStringLiteral("; "));
}
