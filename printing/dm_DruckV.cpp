/*
 * Maintains the template table QJ_DRUCKV through one shared module object, and adds two
 * independent helpers that print a PDF and unpack a zip archive. The module's methods share the
 * transaction tr with the data set dt for reading and the query qu for updates, so a method must
 * finish with dt before another one uses it. Reads close dt and then commit; flag changes commit
 * while retaining the transaction. Folder names are put in upper case before they are compared
 * with PFAD.
 */
#include "dm_DruckV.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "PrintJob.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "ZipArchive.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_Recht.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

// dt and qu are bound to tr, so tr has to be declared before them in the class: members are
// constructed in declaration order and destroyed in reverse.
TdmDruckV::TdmDruckV() : tr(Datenbank().dbMandant.Connection()), dt(tr), qu(tr) {}

TdmDruckV::~TdmDruckV() = default;

int TdmDruckV::ImportDruckvorlagen(const QString &Unterordner)
{
    QString folder;
    dmFast().GetDruckvorlagenImportPfad(folder);
    HourGlassOnSqlWait();
    try {
        int importiert = 0;
        // The value returned to the caller is the number imported, delivered through the pointer;
        // ImportOrdner's own result is a different count and is dropped here.
        ImportOrdner(folder, Unterordner, &importiert);
        HourGlassOff();
        return importiert;
    } catch (...) {
        // The busy cursor is switched off on this path too, before the error travels on; otherwise
        // it would stay on after a failed import.
        HourGlassOff();
        throw;
    }
}

int TdmDruckV::ImportOrdner(const QString &Folder, const QString &Unterordner, int *Importiert)
{
    try {
        const int result = dmOT().ImportDruckvorlagen(dt, qu, Folder, Unterordner, false, Importiert);
        CommitIfActive(tr);
        return result;
    } catch (...) {
        // The data set is closed before its transaction is rolled back, and the caller still
        // receives the original error.
        dt.close();
        RollbackIfActive(tr);
        throw;
    }
}

void TdmDruckV::FillVorlagenCombo(TvzkKeyComboBox &Box, const QString &Pfad)
{
    // The key has to be remembered before Clear() empties the box; RestoreKey() at the end selects
    // it again from the new entries.
    Box.RememberKey();
    SetSelectSQL(dt, QStringLiteral("SELECT ID, DATEINAME, BEZDATEI FROM QJ_DRUCKV WHERE PFAD=:PFAD "
                                    "AND FREIGEGEBEN='J' AND (ART='V' OR ART='F') ORDER BY BEZDATEI"));
    dt.param(QStringLiteral("PFAD")).setText(UpperChars(Pfad));
    OpenDataSetWithParams(dt);
    Box.setToolTip(QStringLiteral("Druckvorlagen aus Verzeichnis: ") + Pfad);
    Box.Clear();
    Box.AddKey(QString(), QString());
    // The user's right is checked per template in the program, since the SELECT filters only by
    // folder, release and kind.
    for (; !dt.eof(); dt.next())
        if (dmRecht().DruckvorlageErlaubt(dt.field(QStringLiteral("ID")).asInt()))
            Box.AddKey(dt.field(QStringLiteral("DATEINAME")).asText(), dt.field(QStringLiteral("BEZDATEI")).asText());
    dt.close();
    CommitIfActive(tr);
    Box.RestoreKey();
}

// Adds to the names already in Liste rather than clearing it; those take part in the duplicate
// check, the sorting and the returned count.
int TdmDruckV::CollectVariablen(QStringList *Liste, const QString &Pfad)
{
    if (!Liste)
        return -1;
    QString condition = QStringLiteral("ART='T'");
    if (!Pfad.isEmpty())
        condition += QStringLiteral(" AND PFAD=:PFAD");
    SetSelectSQL(dt, QStringLiteral("SELECT * FROM QJ_DRUCKV WHERE ") + condition + QStringLiteral(" ORDER BY BEZDATEI"));
    if (!Pfad.isEmpty())
        dt.param(QStringLiteral("PFAD")).setText(UpperChars(Pfad));
    OpenDataSetWithParams(dt);
    // All rows are fetched first so that recordCount() gives the full number for the progress
    // range.
    dt.fetchAll();
    try {
        ProgressScope progress(QString(), QString(), dt.recordCount() + 1);
        for (dt.first(); !dt.eof(); dt.next()) {
            progress.step(dt.field(QStringLiteral("BEZDATEI")).asText());
            QString text = dt.field(QStringLiteral("INHALT")).asText();
            // Takes the first pair of "&", then removes every occurrence of that name, so the text
            // shrinks with each pass and the loop ends. "&A& und &B& und &A&" yields A, leaving "
            // und &B& und ", then B. A single leftover "&" ends the loop as well.
            for (;;) {
                const qsizetype first = text.indexOf(u'&');
                const qsizetype second = first < 0 ? -1 : text.indexOf(u'&', first + 1);
                if (second < 0)
                    break;
                const QString name = text.mid(first + 1, second - first - 1);
                if (name.isEmpty())
                    break;
                text.remove(u'&' + name + u'&');
                if (!Liste->contains(name))
                    Liste->append(name);
            }
        }
    } catch (...) {
        dt.close();
        throw;
    }
    dt.close();
    CommitIfActive(tr);
    Liste->sort();
    return static_cast<int>(Liste->size());
}

// Field becomes part of the SQL text because a column name cannot be a parameter; the callers here
// pass fixed names. An empty Pfad leaves out the WHERE clause and changes the whole table.
void TdmDruckV::SetFlag(const QString &Field, const QString &Value, const QString &Pfad)
{
    QString sql = QStringLiteral("UPDATE QJ_DRUCKV SET ") + Field + QStringLiteral("=:WERT");
    if (!Pfad.isEmpty())
        sql += QStringLiteral(" WHERE PFAD=:PFAD");
    SetSQL(qu, sql);
    qu.param(QStringLiteral("WERT")).setText(Value);
    if (!Pfad.isEmpty())
        qu.param(QStringLiteral("PFAD")).setText(UpperChars(Pfad));
    ExecQuery(qu);
    CommitRetainingIfActive(tr);
}

void TdmDruckV::FreigebenAlle(const QString &Pfad)
{
    SetFlag(QStringLiteral("FREIGEGEBEN"), QStringLiteral("J"), Pfad);
}

void TdmDruckV::SetReadOnly(bool Flag, const QString &Pfad)
{
    SetFlag(QStringLiteral("READONLY"), Flag ? QStringLiteral("J") : QStringLiteral("N"), Pfad);
}

TdmDruckV &dmDruckV()
{
    return SingleInstance<TdmDruckV>::get();
}

void dmDruckVFree()
{
    SingleInstance<TdmDruckV>::release();
}

bool PrintPDFFile(const QString &FileName, const QString &Druckername)
{
    constexpr double RenderDpi = 300;
    QPdfDocument pdf;
    if (pdf.load(FileName) != QPdfDocument::Error::None || pdf.pageCount() == 0)
        throw EFileError(QStringLiteral("Die PDF-Datei %1 kann nicht gelesen werden; es wurde nichts gedruckt.")
                             .arg(FileName));
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, Druckername);
    printer.setDocName(QFileInfo(FileName).fileName());
    printer.setFullPage(false);
    QPainter painter;
    BeginPrintJob(painter, printer);
    for (int page = 0; page < pdf.pageCount(); ++page) {
        // The first page is already open once the print job has begun, so a new one is requested
        // only from the second on.
        if (page > 0)
            printer.newPage();
        const QRect area = painter.viewport();
        // Scaled to fit the printable area, keeping the page's proportions; rendered at 300 dpi,
        // which prints text and lines sharply at a fraction of the printer's own resolution.
        QSizeF size = pdf.pagePointSize(page);
        // A page of 600 x 800 points on an area of 4800 x 6000 grows by 7.5 to 4500 x 6000; the
        // target below then starts 150 from the left edge and at the top.
        size.scale(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height());
        // At 1200 dpi this is 0.25, so the image has a quarter of the target's pixels each way and
        // drawImage enlarges it. At 300 dpi or less it stays 1.
        const double scale = qMin(1.0, RenderDpi / printer.resolution());
        const QImage image = pdf.render(page, (size * scale).toSize());
        painter.drawImage(target, image);
    }
    if (!painter.end())
        throw EFileError(QStringLiteral("Der Druckauftrag für \"%1\" ist nicht vollständig gedruckt worden.").arg(FileName));
    return true;
}

int ExtractZip(const QString &ZipFile, const QString &Folder, const QString &Password)
{
    // isFile() is also false for a folder, so that gets the same message as a missing archive.
    if (!QFileInfo(ZipFile).isFile())
        throw EFileError(QStringLiteral("Datei %1 nicht vorhanden").arg(ZipFile));
    ZipArchive archive(ZipFile, Password);
    return archive.extractAll(IncludeTrailingDelimiter(Folder));
}
