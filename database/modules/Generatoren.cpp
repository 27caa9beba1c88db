// The generators against what the database holds: a generator below an id that its table or a
// column naming the table's rows holds would give a new row an id that is taken or named.

#include "Generatoren.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "IdSpalten.h"
#include "ProgramDefinition.h"
#include "UserInteraction.h"
#include "jqnFIBDef.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// One generator with the columns that hold its ids (SpaltenMitIds).
struct TGeneratorSpalten {
    QString Generator;
    QList<TIdSpalte> Spalten;
};

std::vector<TGeneratorSpalten> GeneratorSpalten(const TJqnFIBDef &Definition)
{
    const QHash<QString, QList<TIdSpalte>> spalten = SpaltenMitIds(Definition);
    std::vector<TGeneratorSpalten> generatoren;
    const auto &definiert = Definition.Generator();
    for (int g = 0; g < definiert.Count(); ++g) {
        const QString name = definiert.Items(g)->Name();
        if (name != u"QJ_AUTOBVAKTENZ" && spalten.contains(name))
            generatoren.push_back({name, spalten.value(name)});
    }
    return generatoren;
}

// "TABLE.FIELD" of every column of the database.
QSet<QString> LiveSpalten(FbQuery &Query)
{
    QSet<QString> spalten;
    Query.setSql(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS"));
    Query.execute();
    for (; !Query.eof(); Query.next())
        spalten.insert(Query.field(0).asText());
    Query.close();
    return spalten;
}

// The generators of the database.
QSet<QString> LiveGeneratoren(FbQuery &Query)
{
    QSet<QString> generatoren;
    Query.setSql(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS"));
    Query.execute();
    for (; !Query.eof(); Query.next())
        generatoren.insert(Query.field(0).asText());
    Query.close();
    return generatoren;
}

// The column and its kind column are in the database.
bool ImLeben(const QSet<QString> &Live, const TIdSpalte &Spalte)
{
    return Live.contains(Spalte.Tabelle + u'.' + Spalte.Feld)
           && (Spalte.ArtFeld.isEmpty() || Live.contains(Spalte.Tabelle + u'.' + Spalte.ArtFeld));
}

// The highest value of each column that the generators need, read once per table: one MAX per
// column in one statement, so that a table is read once whatever generators its columns serve.
class THoechsteWerte {
public:
    THoechsteWerte(FbQuery &Query, const std::vector<TGeneratorSpalten> &Generatoren)
        : m_query(Query)
    {
        for (const TGeneratorSpalten &g : Generatoren)
            for (const TIdSpalte &spalte : g.Spalten)
                if (QStringList &werte = m_ausdruecke[spalte.Tabelle]; !werte.contains(spalte.Ausdruck()))
                    werte << spalte.Ausdruck();
    }

    qint64 Wert(const TIdSpalte &Spalte)
    {
        if (!m_gelesen.contains(Spalte.Tabelle))
            Lesen(Spalte.Tabelle);
        return m_werte.value(Spalte.Tabelle + u'|' + Spalte.Ausdruck());
    }

private:
    void Lesen(const QString &Tabelle)
    {
        const QStringList ausdruecke = m_ausdruecke.value(Tabelle);
        QStringList maxima;
        for (const QString &ausdruck : ausdruecke)
            maxima << QStringLiteral("MAX(%1)").arg(ausdruck);
        m_query.setSql(QStringLiteral("SELECT %1 FROM %2").arg(maxima.join(QStringLiteral(", ")), Tabelle));
        m_query.execute();
        for (int f = 0; f < ausdruecke.size(); ++f)
            m_werte.insert(Tabelle + u'|' + ausdruecke.at(f), m_query.field(f).asInt64());
        m_query.close();
        m_gelesen.insert(Tabelle);
    }

    FbQuery &m_query;
    QHash<QString, QStringList> m_ausdruecke;  // per table, what MAX is asked of
    QHash<QString, qint64> m_werte;
    QSet<QString> m_gelesen;
};

}  // namespace

void GeneratorenHeben(FbQuery &Query, QSet<QString> &Gehoben)
{
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    const QSet<QString> live = LiveSpalten(Query);
    const QSet<QString> liveGeneratoren = LiveGeneratoren(Query);
    std::vector<TGeneratorSpalten> generatoren = GeneratorSpalten(definition);
    // Only the generators of a table the database has, not raised yet; a column the database
    // lacks holds nothing yet.
    std::erase_if(generatoren, [&](const TGeneratorSpalten &g) {
        return Gehoben.contains(g.Generator) || !liveGeneratoren.contains(g.Generator) || !ImLeben(live, g.Spalten.front());
    });
    for (TGeneratorSpalten &g : generatoren)
        g.Spalten.removeIf([&live](const TIdSpalte &s) { return !ImLeben(live, s); });
    THoechsteWerte hoechste(Query, generatoren);
    QString list;
    QStringList failed;
    {
        ProgressScope progress(QStringLiteral("Generatoren"), QString(), static_cast<int>(generatoren.size()));
        for (const TGeneratorSpalten &g : generatoren) {
            progress.step();
            try {
                qint64 maxId = 0;
                for (const TIdSpalte &spalte : g.Spalten)
                    maxId = std::max(maxId, hoechste.Wert(spalte));
                Gehoben.insert(g.Generator);
                if (GetGeneratorValue(Query, g.Generator) >= maxId)
                    continue;
                ExecSQL(Query, QStringLiteral("SET GENERATOR ") + g.Generator + QStringLiteral(" TO ") + QString::number(maxId));
            } catch (const std::exception &e) {
                failed << g.Generator + QStringLiteral(": ") + QString::fromUtf8(e.what());
                continue;
            }
            if (g.Generator == u"QJ_KITA" || g.Generator == u"QJ_BEOB")
                continue;
            if (list.isEmpty())
                list = g.Generator;
            else
                list += (list.size() > 80 ? QStringLiteral(",\r") : QStringLiteral(", ")) + g.Generator;
        }
    }
    Query.close();
    CommitIfActive(Query.transaction());
    if (!list.isEmpty())
        ShowInfoBox(QStringLiteral("Folgende Generatoren wurden repariert:\r") + list);
    if (!failed.isEmpty())
        ShowErrorBox(QStringLiteral("Folgende Generatoren konnten nicht repariert werden:\r") + failed.join(u'\r'));
}
