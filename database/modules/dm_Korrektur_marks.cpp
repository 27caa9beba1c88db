// The done marks of the correction chain: one QJ_PAR row per correction a database has had.

#include "dm_Korrektur.h"

#include "Clocks.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "dm_Datenbank.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <algorithm>

namespace {

// ReadMarks finds the marks by this prefix, so another prefix would make all marks already stored
// invisible. MarksSince does not begin with it, because an M stands where the prefix has its
// underscore.
const QString MarkPrefix = QStringLiteral("KORREKTUR_");
const QString MarksSince = QStringLiteral("KORREKTURMARKEN_AB");

// The build of the releases that kept no marks: they wrote it into every database they
// upgraded, whatever they had left out.
constexpr int BuildWithoutMarks = 2536;

QString MarkName(int Threshold, const char *Teil)
{
    // 1280 with the part "VORLAGEN" gives KORREKTUR_1280_VORLAGEN; without a part it gives
    // KORREKTUR_1280.
    QString name = MarkPrefix + QString::number(Threshold);
    if (Teil)
        name += u'_' + QString::fromLatin1(Teil);
    return name;
}

// The working date with the current time: when a mark was written.
QString Now()
{
    // The day comes from the working date, which can differ from the calendar, and only the
    // fraction for the time from the clock.
    return GermanFormat::formatDateTime(
        TDateTime(Clocks::workingDate().datePart().value() + Clocks::now().timeFraction()));
}

// The QJ_PAR row Name := Value, unless a row of that name is there.
void InsertParameter(FbQuery &Query, const QString &Name, const QString &Value)
{
    // RDB$DATABASE has exactly one row, so the SELECT yields one new row or none. An existing
    // parameter keeps its value, and a mark its first date. The casts give Firebird a type for the
    // bare parameters and limit the name to 60 and the value to 128 characters.
    SetSQL(Query, QStringLiteral("INSERT INTO QJ_PAR (ID,NAME,WERT) "
                                 "SELECT GEN_ID(QJ_PAR,1), CAST(:NAME AS VARCHAR(60)), CAST(:WERT AS VARCHAR(128)) "
                                 "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM QJ_PAR WHERE NAME=:NAME)"));
    Query.param(QStringLiteral("NAME")).setText(Name);
    Query.param(QStringLiteral("WERT")).setText(Value);
    ExecQuery(Query);
}

}  // namespace

QString TKorrektur::Marke() const
{
    return MarkName(Threshold, Teil);
}

bool TKorrekturRoutinen::Vorhanden(TKorrekturBedarf Bedarf)
{
    switch (Bedarf) {
    case TKorrekturBedarf::Nichts:
        return true;
    case TKorrekturBedarf::ImportDruckvorlagen:
        return bool(ImportDruckvorlagen);
    case TKorrekturBedarf::ImportiereDruckvorlagenOrdner:
        return bool(ImportiereDruckvorlagenOrdner);
    case TKorrekturBedarf::ImportiereDruckvorlage:
        return bool(ImportiereDruckvorlage);
    }
    // Reached only with a value outside the enumeration; it counts as not available.
    return false;
}

const QStringList &TdmKorrektur::CorrectionsRunEmptyBeforeMarks()
{
    static const QStringList marks = [] {
        // Holds the chain entries that carry a need, and 2064 besides. The names must match what
        // Marke() gives for those entries, otherwise BeginMarks does not recognise them.
        const struct {
            int Threshold;
            const char *Teil;
        } corrections[] = {
            {680, nullptr},  {1069, nullptr}, {1182, nullptr}, {1280, "VORLAGEN"}, {1288, nullptr},
            {1291, nullptr}, {1292, nullptr}, {1302, "VORLAGEN"}, {1322, nullptr}, {1328, nullptr},
            {1355, nullptr}, {1835, nullptr}, {1909, nullptr}, {2064, nullptr},    {2109, nullptr},
            {2116, nullptr}, {2121, nullptr}, {2147, nullptr}, {2388, nullptr},    {2420, nullptr},
            {2422, nullptr}, {2424, nullptr}, {2471, nullptr}, {2475, nullptr},
        };
        QStringList names;
        for (const auto &correction : corrections)
            names << MarkName(correction.Threshold, correction.Teil);
        return names;
    }();
    return marks;
}

void TdmKorrektur::MarkNewDatabase(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    // Marks the whole chain without running any of it: a new database already has the final
    // structure.
    for (const TKorrektur &korrektur : Corrections())
        WriteMark(query, korrektur.Marke());
    InsertParameter(query, MarksSince, QString::number(TDatenbank::ProgrammBuild));
}

void TdmKorrektur::BeginMarks(int StoredBuild)
{
    // MarksSince is written last, and its presence means the marks have been set up, so this
    // happens once per database.
    if (ParExists(MarksSince))
        return;
    const QStringList &runEmpty = CorrectionsRunEmptyBeforeMarks();
    for (const TKorrektur &korrektur : Corrections()) {
        // With StoredBuild 2000 the corrections up to 1997 are marked as done, and those from 2014
        // on stay open.
        if (korrektur.Threshold > StoredBuild)
            continue;
        // At build 2536 the threshold alone proves nothing for these entries, so they stay
        // unmarked.
        if (StoredBuild == BuildWithoutMarks && runEmpty.contains(korrektur.Marke()))
            continue;
        WriteMark(qu, korrektur.Marke());
    }
    InsertParameter(qu, MarksSince, QString::number(StoredBuild));
}

int TdmKorrektur::BuildOfMarks()
{
    if (!ParExists(MarksSince))
        return 0;
    // Starts at the build from which marks were kept and rises to the highest marked threshold of
    // the chain: 2000 with a mark for 2014 gives 2014. Marks the chain does not know are ignored.
    int build = GetParInt(MarksSince);
    const QSet<QString> marks = ReadMarks();
    for (const TKorrektur &korrektur : Corrections())
        if (marks.contains(korrektur.Marke()))
            build = std::max(build, korrektur.Threshold);
    return build;
}

QSet<QString> TdmKorrektur::ReadMarks()
{
    // STARTING WITH takes the prefix literally. In LIKE the underscore would stand for any
    // character and KORREKTURMARKEN_AB would match too.
    SetSQL(qu, QStringLiteral("SELECT NAME FROM QJ_PAR WHERE NAME STARTING WITH :PREFIX"));
    qu.param(QStringLiteral("PREFIX")).setText(MarkPrefix);
    ExecQuery(qu);
    QSet<QString> marks;
    for (; !qu.eof(); qu.next())
        marks.insert(qu.field(0).asText());
    qu.close();
    return marks;
}

void TdmKorrektur::WriteMark(FbQuery &Query, const QString &Marke)
{
    InsertParameter(Query, Marke, Now());
}

void TdmKorrektur::ShowWaiting(const std::vector<const TKorrektur *> &Waiting)
{
    QStringList thresholds;
    for (const TKorrektur *korrektur : Waiting) {
        const QString threshold = QString::number(korrektur->Threshold);
        // Two entries can share a threshold, such as 1280; the user sees the number once.
        if (!thresholds.contains(threshold))
            thresholds << threshold;
    }
    ShowInfoBox(QStringLiteral("Korrekturen, die erst eine spätere Programmversion ausführen kann: ")
                + thresholds.join(QStringLiteral(", ")));
}
