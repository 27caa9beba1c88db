#pragma once

// The statements of one dunning run on the run's transaction, each prepared once for the
// whole run however many payers it visits.

#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_fib.h"

#include <QString>

#include <memory>
#include <unordered_map>

class TMahnlaufAnweisungen {
public:
    explicit TMahnlaufAnweisungen(FbTransaction &Transaction) : m_transaction(Transaction) {}

    // The query of SQL, closed and with the parameters of its last use.
    FbQuery &Anweisung(const QString &SQL)
    {
        std::unique_ptr<FbQuery> &query = m_queries[SQL];
        if (!query) {
            query = std::make_unique<FbQuery>(m_transaction);
            SetSQL(*query, SQL);
        }
        query->close();
        return *query;
    }
    // The first field of the select SQL after Bind set its parameters (empty: 0).
    template <typename Bind>
    Currency Betrag(const QString &SQL, Bind &&Setze)
    {
        FbQuery &query = Anweisung(SQL);
        Setze(query);
        ExecQuery(query);
        const Currency betrag = query.eof() ? Currency() : query.field(0).asCurrency();
        query.close();
        return betrag;
    }
    // The new value of a generator.
    int NeueID(const QString &Generator)
    {
        FbQuery &query = Anweisung(QStringLiteral("SELECT GEN_ID(") + Generator + QStringLiteral(",1) FROM RDB$DATABASE"));
        ExecQuery(query);
        const int id = query.field(0).asInt();
        query.close();
        return id;
    }
    void Schliessen()
    {
        for (auto &[sql, query] : m_queries)
            query->close();
    }

private:
    FbTransaction &m_transaction;
    std::unordered_map<QString, std::unique_ptr<FbQuery>> m_queries;
};
