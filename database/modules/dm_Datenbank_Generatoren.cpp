// The generators against what the database holds: a generator below an id that its table or a
// column naming the table's rows holds would give a new row an id that is taken or named.

#include "dm_Datenbank.h"

#include "AdressVerweise.h"
#include "ProgramDefinition.h"
#include "UserInteraction.h"
#include "jqnFIBDef.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// One generator with the columns ("TABLE.FIELD") that hold its ids: the ID of the table of its
// name, every column whose key in the definition names that ID and, for addresses, the columns
// that name them without a key.
struct TGeneratorSpalten {
    QString Generator;
    QStringList Spalten;
};

std::vector<TGeneratorSpalten> GeneratorSpalten(const TJqnFIBDef &Definition)
{
    QHash<QString, QStringList> verweise;
    const TIBdefTableCollection &tabellen = Definition.Table();
    for (int t = 0; t < tabellen.Count(); ++t) {
        const TTableItem *tabelle = tabellen.Items(t);
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            const TForeignKeyItem *schluessel = tabelle->ForeignKeys().Items(k);
            if (schluessel->ReferenceField() == u"ID")
                verweise[schluessel->ReferenceTable()] << tabelle->Name() + u'.' + schluessel->Field();
        }
    }
    verweise[QStringLiteral("QJ_ADR")] << AdressSpaltenOhneSchluessel();
    std::vector<TGeneratorSpalten> generatoren;
    const auto &definiert = Definition.Generator();
    for (int g = 0; g < definiert.Count(); ++g) {
        const QString name = definiert.Items(g)->Name();
        if (name != u"QJ_AUTOBVAKTENZ")
            generatoren.push_back({name, QStringList{name + QStringLiteral(".ID")} + verweise.value(name)});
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

// The highest value of each column that the generators need, read once per table: one MAX per
// column in one statement, so that a table is read once whatever generators its columns serve.
class THoechsteWerte {
public:
    THoechsteWerte(FbQuery &Query, const std::vector<TGeneratorSpalten> &Generatoren)
        : m_query(Query)
    {
        for (const TGeneratorSpalten &g : Generatoren)
            for (const QString &spalte : g.Spalten)
                if (QStringList &felder = m_felder[spalte.section(u'.', 0, 0)]; !felder.contains(spalte.section(u'.', 1)))
                    felder << spalte.section(u'.', 1);
    }

    qint64 Wert(const QString &Spalte)
    {
        const QString tabelle = Spalte.section(u'.', 0, 0);
        if (!m_gelesen.contains(tabelle))
            Lesen(tabelle);
        return m_werte.value(Spalte);
    }

private:
    void Lesen(const QString &Tabelle)
    {
        QStringList maxima;
        for (const QString &feld : m_felder.value(Tabelle))
            maxima << QStringLiteral("MAX(%1)").arg(feld);
        m_query.setSql(QStringLiteral("SELECT %1 FROM %2").arg(maxima.join(QStringLiteral(", ")), Tabelle));
        m_query.execute();
        for (int f = 0; f < maxima.size(); ++f)
            m_werte.insert(Tabelle + u'.' + m_felder.value(Tabelle).at(f), m_query.field(f).asInt64());
        m_query.close();
        m_gelesen.insert(Tabelle);
    }

    FbQuery &m_query;
    QHash<QString, QStringList> m_felder;  // per table, the fields asked for
    QHash<QString, qint64> m_werte;
    QSet<QString> m_gelesen;
};

}  // namespace

void TDatenbank::RepairGenerators()
{
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    const QSet<QString> live = LiveSpalten(qu);
    std::vector<TGeneratorSpalten> generatoren = GeneratorSpalten(definition);
    // Only the generators of a table; a column the database lacks holds nothing yet.
    std::erase_if(generatoren, [&live](const TGeneratorSpalten &g) { return !live.contains(g.Spalten.front()); });
    for (TGeneratorSpalten &g : generatoren)
        g.Spalten.removeIf([&live](const QString &s) { return !live.contains(s); });
    THoechsteWerte hoechste(qu, generatoren);
    QString list;
    QStringList failed;
    {
        ProgressScope progress(QStringLiteral("Generatoren"), QString(), static_cast<int>(generatoren.size()));
        for (const TGeneratorSpalten &g : generatoren) {
            progress.step();
            try {
                qint64 maxId = 0;
                for (const QString &spalte : g.Spalten)
                    maxId = std::max(maxId, hoechste.Wert(spalte));
                if (GetGeneratorValue(qu, g.Generator) >= maxId)
                    continue;
                ExecSQL(qu, QStringLiteral("SET GENERATOR ") + g.Generator + QStringLiteral(" TO ") + QString::number(maxId));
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
    qu.close();
    CommitIfActive(trMandant);
    if (!list.isEmpty())
        ShowInfoBox(QStringLiteral("Folgende Generatoren wurden repariert:\r") + list);
    if (!failed.isEmpty())
        ShowErrorBox(QStringLiteral("Folgende Generatoren konnten nicht repariert werden:\r") + failed.join(u'\r'));
}
