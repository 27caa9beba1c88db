// The conversion of texts stored without a character set (jqnIBDef_texts.h).

#include "jqnIBDef_texts.h"

#include "CaseMap.h"
#include "Win1252.h"

#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

int CharsetId(const QString &Name)
{
    static const QHash<QString, int> ids{{QStringLiteral("NONE"), 0},       {QStringLiteral("OCTETS"), 1},
                                         {QStringLiteral("ASCII"), 2},      {QStringLiteral("UNICODE_FSS"), 3},
                                         {QStringLiteral("UTF8"), 4},       {QStringLiteral("ISO8859_1"), 21},
                                         {QStringLiteral("WIN1252"), 53}};
    return ids.value(UpperChars(Name), -1);
}

bool UnicodeTarget(const TJqnIBDef &Definition)
{
    const int target = CharsetId(Definition.Charset());
    return target == 3 || target == 4;
}

// The five bytes Windows-1252 leaves without a character: a text holding one is no such text.
bool Windows1252Text(const QByteArray &Bytes)
{
    return std::none_of(Bytes.begin(), Bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    });
}

// A reading no one types: a control character, a code point without a character, or a letter
// of another script inside a word of Latin letters ("ß–" of Windows-1252 read as UTF-8 is the
// N'Ko letter U+07D6 between "o" and "G").
bool UnlikelyText(const QString &Text)
{
    const QList<uint> points = Text.toUcs4();
    const auto latinLetter = [&](qsizetype i) {
        return i >= 0 && i < points.size() && QChar::isLetter(points[i]) && QChar::script(points[i]) == QChar::Script_Latin;
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const uint c = points[i];
        if (c < 0x80)
            continue;
        const QChar::Category category = QChar::category(c);
        if (c < 0xA0 || category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse
            || category == QChar::Other_Surrogate)
            return true;
        const QChar::Script script = QChar::script(c);
        if (script != QChar::Script_Latin && script != QChar::Script_Common && script != QChar::Script_Inherited
            && (latinLetter(i - 1) || latinLetter(i + 1)))
            return true;
    }
    return false;
}

enum class TTextKind { Utf8, Windows1252, Either, Neither };

// One value on its own: bytes the engine refuses as UTF-8 are Windows-1252 text unless they
// hold a byte that code page lacks; bytes it takes are UTF-8 when that code page cannot hold
// them or would hold each of their characters in a byte of its own, Windows-1252 when their
// UTF-8 reading is no text, else either.
TTextKind Kind(const TLiveText &Text)
{
    const bool windows = Windows1252Text(Text.Bytes);
    if (Text.Refused)
        return windows ? TTextKind::Windows1252 : TTextKind::Neither;
    if (!windows)
        return TTextKind::Utf8;
    const QString utf8 = QString::fromUtf8(Text.Bytes);
    if (Win1252::canEncode(utf8))
        return TTextKind::Utf8;
    return UnlikelyText(utf8) ? TTextKind::Windows1252 : TTextKind::Either;
}

// "1 Text", "1.500 Texte"; after "mit" (Dative) "1.500 Texten".
QString Texts(qsizetype Count, bool Dative = false)
{
    const QString plural = Dative ? QStringLiteral(" Texten") : QStringLiteral(" Texte");
    return QLocale(QLocale::German).toString(Count) + (Count == 1 ? QStringLiteral(" Text") : plural);
}

QString RowColumn(const QString &Table, const QString &Field, const QString &Row)
{
    return Row.isEmpty() ? QStringLiteral("%1.%2").arg(Table, Field) : QStringLiteral("%1 (%2).%3").arg(Table, Row, Field);
}

QString HexLiteral(const QByteArray &Bytes)
{
    return QStringLiteral("x'%1'").arg(QString::fromLatin1(Bytes.toHex().toUpper()));
}

// A text column to convert: where it is, its helper column and what its values call for.
struct TTextColumn {
    QString Table;
    QString Field;
    QString Helper;
    int Length = 0;
    bool NotNull = false;
    QList<TLiveText> Windows1252;
};

// A helper name the table has not: QJ$TEXT, QJ$TEXT2, ...
QString HelperName(const TJqnIBDef &Definition, const QString &Table, const QList<TTextColumn> &Taken)
{
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? QStringLiteral("QJ$TEXT") : QStringLiteral("QJ$TEXT%1").arg(n);
        const bool taken = std::any_of(Taken.begin(), Taken.end(), [&](const TTextColumn &c) {
            return c.Table == Table && c.Helper == name;
        });
        if (!taken && !Definition.LiveColumn(Table, name))
            return name;
    }
}

// The values of Column the engine takes as UTF-8 that are Windows-1252 text go to its helper
// (Windows: the value converted; Emptied: what the column keeps), found by their rows: each
// statement reads only the rows it names, so the move costs as much as the rows it moves. The
// bytes make sure a row is still the one that was read.
void AddMoveByRowSQL(QStringList &List, const TTextColumn &Column, const QString &Windows, const QString &Emptied)
{
    // The engine compares a row with every value of an IN list: short lists keep each row's
    // share small, and 100 rows a statement keep the statements few.
    constexpr qsizetype MaxRows = 100;
    constexpr qsizetype MaxChars = 30000;  // statements of 64 KB at the most
    for (qsizetype i = 0; i < Column.Windows1252.size();) {
        QStringList keys;
        QStringList values;
        QSet<QByteArray> seen;
        qsizetype chars = 0;
        for (; i < Column.Windows1252.size() && keys.size() < MaxRows && chars < MaxChars; ++i) {
            const TLiveText &text = Column.Windows1252.at(i);
            keys << HexLiteral(text.Key);
            chars += keys.last().size() + 2;
            if (!seen.contains(text.Bytes)) {
                seen.insert(text.Bytes);
                values << HexLiteral(text.Bytes);
                chars += values.last().size() + 2;
            }
        }
        List << QStringLiteral("UPDATE %1 SET %2=%3, %4=%5 WHERE RDB$DB_KEY IN (%7) AND CAST(%4 AS VARCHAR(%6) "
                               "CHARACTER SET OCTETS) IN (%8);")
                    .arg(Column.Table, Column.Helper, Windows, Column.Field, Emptied)
                    .arg(Column.Length)
                    .arg(keys.join(QLatin1String(", ")), values.join(QLatin1String(", ")));
    }
}

// The texts of the columns that are Windows-1252 go into their helper columns (type
// HelperType) and out of the columns (a column that must hold a value gets ''), the type
// changes (Retype), then they come back converted and the helpers go. The helper carries the
// name of its column as its description from the commit that makes it.
void AddConversionSQL(QStringList &List, const QList<TTextColumn> &Columns, const QString &HelperType,
                      const QString &Retype)
{
    AddCommit(List);
    for (const TTextColumn &c : Columns)
        List << QStringLiteral("ALTER TABLE %1 ADD %2 %3;").arg(c.Table, c.Helper, HelperType)
             << QStringLiteral("COMMENT ON COLUMN %1.%2 IS '%3';").arg(c.Table, c.Helper, c.Field);
    List << QStringLiteral("commit;");
    for (const TTextColumn &c : Columns) {
        const QString windows = QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET WIN1252)").arg(c.Field).arg(c.Length);
        const QString emptied = c.NotNull ? QStringLiteral("''") : QStringLiteral("NULL");
        List << QStringLiteral("SET TERM ^;") << QStringLiteral("EXECUTE BLOCK AS")
             << QStringLiteral("DECLARE V %1;").arg(HelperType) << QStringLiteral("BEGIN")
             << QStringLiteral("  FOR SELECT %1 FROM %2 WHERE %1 IS NOT NULL AS CURSOR R DO").arg(c.Field, c.Table)
             << QStringLiteral("  BEGIN") << QStringLiteral("    V = CAST(R.%1 AS %2);").arg(c.Field, HelperType)
             << QStringLiteral("    WHEN GDSCODE malformed_string DO")
             << QStringLiteral("      UPDATE %1 SET %2=CAST(R.%3 AS VARCHAR(%4) CHARACTER SET WIN1252), %3=%5 WHERE CURRENT OF R;")
                    .arg(c.Table, c.Helper, c.Field)
                    .arg(c.Length)
                    .arg(emptied)
             << QStringLiteral("  END") << QStringLiteral("END^") << QStringLiteral("SET TERM ;^");
        AddMoveByRowSQL(List, c, windows, emptied);
    }
    List << QStringLiteral("commit;") << Retype << QStringLiteral("commit;");
    for (const TTextColumn &c : Columns)
        // A text given back leaves the helper: what a killed start leaves there was not given back.
        List << QStringLiteral("UPDATE %1 SET %2=%3, %3=NULL WHERE %3 IS NOT NULL;").arg(c.Table, c.Field, c.Helper);
    List << QStringLiteral("commit;");
    for (const TTextColumn &c : Columns)
        List << QStringLiteral("ALTER TABLE %1 DROP %2;").arg(c.Table, c.Helper);
    List << QStringLiteral("commit;");
}

// What the plan converts, and the values it cannot tell: once for the column with their count
// and the first few rows, each of them in the details.
void AddPlanNotes(TJqnIBDef &Definition, const QString &Table, const QString &Field, const TTextPlan &Plan)
{
    if (Plan.Change == TTextChange::Convert)
        Definition.AddUpgradeNote(QStringLiteral("%1.%2: %3 als Windows-1252 gelesen und in %4 umgewandelt")
                                      .arg(Table, Field, Texts(Plan.Converted), Definition.Charset()));
    if (Plan.Unsure.isEmpty())
        return;
    constexpr qsizetype Examples = 3;
    QStringList examples;
    for (const TLiveText &text : Plan.Unsure.mid(0, Examples))
        examples << (text.Row.isEmpty() ? QString() : text.Row + u' ') + u'"' + QString::fromUtf8(text.Bytes) + u'"';
    Definition.AddUpgradeNote(QStringLiteral("%1.%2: %3 nicht sicher als UTF-8 oder Windows-1252 zu lesen, als UTF-8 "
                                             "unverändert gelassen, z. B. %4; alle stehen in der Liste am Ende")
                                  .arg(Table, Field, Texts(Plan.Unsure.size()), examples.join(QLatin1String(", "))));
    for (const TLiveText &text : Plan.Unsure)
        Definition.AddUpgradeDetail(QStringLiteral("%1: \"%2\" (als Windows-1252: \"%3\")")
                                        .arg(RowColumn(Table, Field, text.Row), QString::fromUtf8(text.Bytes),
                                             Win1252::decode(text.Bytes)));
}

}  // namespace

bool IsText(const TDomainItem &Domain)
{
    return Domain.TypeIndex() == 3 || Domain.TypeIndex() == 13;
}

TTextPlan PlanTexts(const QList<TLiveText> &Texts)
{
    TTextPlan plan;
    for (const TLiveText &text : Texts) {
        switch (Kind(text)) {
        case TTextKind::Neither:
            return {TTextChange::Keep, 0, {}, {}};
        case TTextKind::Windows1252:
            ++plan.Converted;
            if (!text.Refused)
                plan.Windows1252.append(text);
            break;
        case TTextKind::Either:
            plan.Unsure.append(text);
            break;
        case TTextKind::Utf8:
            break;
        }
    }
    // A column without Windows-1252 text is one of UTF-8; in any column a value that reads as
    // text both ways cannot be told and stays as it is.
    if (plan.Converted > 0)
        plan.Change = TTextChange::Convert;
    return plan;
}

// The engine reads the bytes of a column of character set NONE as they are, so a value that is
// no UTF-8 would become unreadable: each value is read as what it is (PlanTexts). Other
// character sets change only where the engine converts every character (from ASCII or Latin-1
// to Unicode).
TTextPlan TextChange(TJqnIBDef &Definition, const QString &Table, const QString &Field, const TLiveColumn &Live)
{
    TTextPlan plan;
    const int target = CharsetId(Definition.Charset());
    if (Live.Charset == target)
        return plan;
    const bool unicode = UnicodeTarget(Definition);
    if (unicode && (Live.Charset == 2 || Live.Charset == 21))
        return plan;
    if (!unicode || Live.Charset != 0) {
        plan.Change = TTextChange::Keep;
        return plan;
    }
    plan = PlanTexts(Definition.ColumnTexts(Table, Field, Live.CharLength, Definition.Charset()));
    // The engine changes the type of no column of a key.
    if (plan.Change == TTextChange::Convert && Live.InKey)
        plan.Change = TTextChange::Keep;
    // A conversion names its values with its statements (AddColumnTextConversionSQL).
    if (plan.Change == TTextChange::Alter)
        AddPlanNotes(Definition, Table, Field, plan);
    return plan;
}

void AddColumnTextConversionSQL(QStringList &List, TJqnIBDef &Definition, const QString &Table,
                                const QString &Field, const TLiveColumn &Live, const TDomainItem &Domain,
                                const TTextPlan &Plan)
{
    QList<TTextColumn> columns;
    columns.append({Table, Field, QString(), Live.CharLength, Live.NotNull, Plan.Windows1252});
    columns[0].Helper = HelperName(Definition, Table, {});
    AddConversionSQL(List, columns, Domain.TypeSQL(),
                     QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE %3;").arg(Table, Field, Domain.GetSQLName()));
    AddPlanNotes(Definition, Table, Field, Plan);
}

bool TextDomainWithoutCharset(const TDomainItem &Domain)
{
    const TJqnIBDef *definition = Domain.Definition();
    if (!definition || !IsText(Domain) || !UnicodeTarget(*definition))
        return false;
    const QStringList live = definition->LiveDomainType(Domain.GetSQLName()).split(QLatin1Char('/'));
    return live.size() == 6 && live[5] == QLatin1String("0");
}

void AddTextDomainsSQL(QStringList &List, TJqnIBDef &Definition)
{
    for (const QString &note : Definition.TextHelperNotes)
        Definition.AddUpgradeNote(note);
    for (const QString &detail : Definition.TextHelperDetails)
        Definition.AddUpgradeDetail(detail);
    for (int i = 0; i < Definition.Domain().Count(); ++i) {
        const TDomainItem &domain = *Definition.Domain().Items(i);
        if (!TextDomainWithoutCharset(domain))
            continue;
        const QString name = domain.GetSQLName();
        QList<TTextColumn> columns;
        QList<std::pair<QString, TTextPlan>> plans;
        QString refusal;
        for (const QString &column : Definition.LiveColumnsWhere(
                 [&](const QString &, const TLiveColumn &Live) { return Live.Domain == name; })) {
            const QString table = column.section(QLatin1Char('.'), 0, 0);
            const QString field = column.section(QLatin1Char('.'), 1);
            const TLiveColumn &live = *Definition.LiveColumn(table, field);
            // Dropped before and made again with the domain.
            if (const TTableItem *item = Definition.Table().Find(table); item && item->MustRecreate())
                continue;
            // The engine changes no domain of a key column.
            if (live.InKey) {
                refusal = QStringLiteral("%1 gehört zu einem Schlüssel").arg(column);
                break;
            }
            const TTextPlan plan = PlanTexts(Definition.ColumnTexts(table, field, live.CharLength, Definition.Charset()));
            if (plan.Change == TTextChange::Keep) {
                refusal = QStringLiteral("die Werte von %1 ließen sich nicht sicher übernehmen").arg(column);
                break;
            }
            if (plan.Change == TTextChange::Convert) {
                columns.append({table, field, QString(), live.CharLength, live.NotNull, plan.Windows1252});
                columns.last().Helper = HelperName(Definition, table, columns);
            }
            plans.append({column, plan});
        }
        if (!refusal.isEmpty()) {
            Definition.DomainsKept.append(name);
            Definition.AddUpgradeNote(
                QStringLiteral("Domäne %1: ohne Zeichensatz belassen, %2").arg(name, refusal));
            continue;
        }
        // A live domain longer than the definition's keeps its length: the engine shortens none.
        const int length = std::max(domain.Size(), Definition.LiveDomainType(name).section(QLatin1Char('/'), 4, 4).toInt());
        const QString type = TypeSQL(domain.DataType(), length, domain.Decimal(), Definition.Charset());
        const QString retype = QStringLiteral("ALTER DOMAIN %1 TYPE %2;").arg(name, type);
        if (columns.isEmpty())
            List << retype;
        else
            AddConversionSQL(List, columns, type, retype);
        for (const auto &[column, plan] : plans)
            AddPlanNotes(Definition, column.section(QLatin1Char('.'), 0, 0), column.section(QLatin1Char('.'), 1), plan);
    }
}

QString TextHelperNote(const TTextHelper &Helper, const QStringList &Candidates, qsizetype Count)
{
    if (Candidates.size() == 1)
        return QStringLiteral("%1.%2: %3 aus der Hilfsspalte %4 einer abgebrochenen Umwandlung zurückgeschrieben, der "
                              "einzigen Spalte, die sie aufnehmen kann und überall leer war, wo die Hilfsspalte einen "
                              "Text hielt")
            .arg(Helper.Table, Candidates.first(), Texts(Count), Helper.Helper);
    const QString where = Candidates.isEmpty()
                            ? QStringLiteral("keine Spalte der Tabelle kann sie aufnehmen")
                            : QStringLiteral("jede der Spalten %1 kann sie aufnehmen").arg(Candidates.join(QLatin1String(", ")));
    return QStringLiteral("%1.%2: Hilfsspalte einer abgebrochenen Umwandlung mit %3, %4; sie bleiben dort erhalten und "
                          "stehen mit ihren Datensätzen in der Liste am Ende. Gehört ein Text in ein Feld seines "
                          "Datensatzes, tragen Sie ihn im Programm dort ein")
        .arg(Helper.Table, Helper.Helper, Texts(Count, true), where);
}

QString TextHelperKeptNote(const TTextHelper &Helper, qsizetype Count)
{
    return QStringLiteral("%1.%2: %3 aus der Hilfsspalte %4 einer abgebrochenen Umwandlung nicht zurückgeschrieben, "
                          "weil das Feld seither einen neuen Wert erhielt; der neue Wert bleibt, und die Texte bleiben "
                          "in der Hilfsspalte erhalten. Sie stehen mit ihren Datensätzen in der Liste am Ende: gilt ein "
                          "früherer Text statt des neuen Werts, tragen Sie ihn im Programm dort ein")
        .arg(Helper.Table, Helper.Field, Texts(Count), Helper.Helper);
}

QString TextHelperDetail(const TTextHelper &Helper, const QString &RowName, const QString &Text, const QString &Value)
{
    if (Value.isEmpty())
        return QStringLiteral("%1: \"%2\"").arg(RowColumn(Helper.Table, Helper.Helper, RowName), Text);
    return QStringLiteral("%1: \"%2\" behalten, vorher \"%3\" (in der Hilfsspalte %4)")
        .arg(RowColumn(Helper.Table, Helper.Field, RowName), Value, Text, Helper.Helper);
}

QString TextHelperBackWhere(const TTextHelper &Helper)
{
    return QStringLiteral("%1 IS NOT NULL AND (%2 IS NULL OR OCTET_LENGTH(TRIM(%2)) = 0)").arg(Helper.Helper, Helper.Field);
}

QStringList TextHelpersEndSQL(const QList<TTextHelper> &Helpers)
{
    QStringList list;
    for (const TTextHelper &h : Helpers) {
        if (h.Field.isEmpty())
            continue;
        // Before the type changed the column holds bytes: the moved text goes back as its
        // Windows-1252 bytes, as it was. A text given back leaves the helper, so that what
        // stays there is only what was not.
        const QString value = h.Retyped ? h.Helper
                                        : QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET WIN1252)").arg(h.Helper).arg(h.Length);
        list << QStringLiteral("UPDATE %1 SET %2=%3, %4=NULL WHERE %5;")
                    .arg(h.Table, h.Field, value, h.Helper, TextHelperBackWhere(h));
    }
    list << QStringLiteral("commit;");
    for (const TTextHelper &h : Helpers)
        if (!h.Kept)
            list << QStringLiteral("ALTER TABLE %1 DROP %2;").arg(h.Table, h.Helper);
    list << QStringLiteral("commit;");
    return list;
}
