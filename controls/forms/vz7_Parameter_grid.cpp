// The column layout of table views in the form settings.

#include "vz7_Parameter.h"

#include "vz7_str.h"
#include "vz7_str_fields.h"
#include "vz7_str_numbers.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTextStream>

namespace {

// One line per column in model order: its place among the shown columns, width, hidden.
struct ColumnLayout {
    // A visual index, counted over all columns including hidden ones.
    int Visual = 0;
    int Width = 0;
    bool Hidden = false;
};

// A file that cannot be opened gives an empty list, which the caller treats like a file without a
// layout.
QList<ColumnLayout> ReadLayoutFile(const QString &FileName)
{
    QList<ColumnLayout> columns;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return columns;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (TrimBlanks(line).isEmpty())
            continue;
        // A line "2;120;0;" means third place, 120 pixels wide, shown. An unreadable place falls
        // back to the line's own position, an unreadable width to 0.
        columns.append({GetSemicolonFieldIntDef(line, 0, static_cast<int>(columns.size())),
                        GetSemicolonFieldIntDef(line, 1, 0), GetSemicolonFieldIntDef(line, 2, 0) != 0});
    }
    return columns;
}

QString ColumnKey(const QString &Prefix, const QTableView &Grid, const char *What, int Column)
{
    return Prefix + u'_' + Grid.objectName() + u'_' + QLatin1String(What) + u'_' + IntToStrZ2(Column);
}

}  // namespace

// For an ini file named prog.ini, the prefix "Main" and a grid "List" the file is
// prog_Main_List.dat; an empty prefix leaves two underscores, prog__List.dat.
QString TvzkParameter::GridFileName(const QString &Prefix, const QTableView *Grid) const
{
    const QString ini = IniDateiName();
    const QString gridName = Grid->objectName().isEmpty() ? QStringLiteral("grid") : Grid->objectName();
    return FilePathOf(ini) + ExtractFileNameOnly(ini) + u'_' + Prefix + u'_' + gridName + QStringLiteral(".dat");
}

void TvzkParameter::SaveGridColumns(const QString &Prefix, QTableView *Grid)
{
    const QHeaderView *header = Grid->horizontalHeader();
    const int count = header->count();
    if (count > 1) {
        QFile file(GridFileName(Prefix, Grid));
        // A layout file that cannot be opened is passed over silently; the keys below are still
        // written.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream out(&file);
            for (int i = 0; i < count; ++i)
                out << header->visualIndex(i) << u';' << header->sectionSize(i) << u';'
                    << (header->isSectionHidden(i) ? 1 : 0) << u";\n";
        }
    }
    for (int i = 0; i < count; ++i) {
        WriteInteger(ColumnKey(Prefix, *Grid, "Width", i), header->sectionSize(i));
        WriteBool(ColumnKey(Prefix, *Grid, "Visible", i), !header->isSectionHidden(i));
    }
}

void TvzkParameter::LoadGridColumns(const QString &Prefix, QTableView *Grid)
{
    const QString fileName = GridFileName(Prefix, Grid);
    if (!QFile::exists(fileName))
        return;
    QHeaderView *header = Grid->horizontalHeader();
    const QList<ColumnLayout> columns = ReadLayoutFile(fileName);
    // A file of one column or none would leave the grid bare: the columns stay as they are.
    if (columns.size() > 1) {
        for (int i = 0; i < columns.size() && i < header->count(); ++i) {
            // moveSection wants visual positions, and earlier moves shift them, so the current one
            // is looked up each time. Places 2, 0, 1 turn the order 0, 1, 2 into 1, 2, 0 with the
            // first move. The clamp covers a file from a wider grid: place 7 of 3 columns becomes
            // 2.
            header->moveSection(header->visualIndex(i), std::clamp(columns[i].Visual, 0, header->count() - 1));
            header->resizeSection(i, columns[i].Width);
            header->setSectionHidden(i, columns[i].Hidden);
        }
    }
    // The keys win over the file; where one is missing, the value just set from the file is the
    // default and stays.
    for (int i = 0; i < header->count(); ++i) {
        header->resizeSection(i, ReadInteger(ColumnKey(Prefix, *Grid, "Width", i), header->sectionSize(i)));
        header->setSectionHidden(i, !ReadBool(ColumnKey(Prefix, *Grid, "Visible", i), !header->isSectionHidden(i)));
    }
}

void TvzkParameter::LoadGrid(const QString &Name, QTableView *Grid)
{
    if (Grid)
        LoadGridColumns(JoinTrimmed(Section(), Name, QStringLiteral("_")), Grid);
}

// The section name in the prefix separates the files of different forms, which lie beside the same
// ini file. LoadGrid must get the same Name. For an owner that is neither form nor frame only the
// layout file is written, as the typed writes do nothing.
void TvzkParameter::SaveGrid(const QString &Name, QTableView *Grid)
{
    if (Grid)
        SaveGridColumns(JoinTrimmed(Section(), Name, QStringLiteral("_")), Grid);
}
