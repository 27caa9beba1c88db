#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QString>
#include <QStringList>

class TvzkKeyComboBox;

// The print-template registry QJ_DRUCKV as the print forms use it: the pick list of a
// folder's templates, the variables its text templates use, release and protection of
// folders, and the import of the shipped template files. Works on its own transaction tr on
// the program's connection.
class TdmDruckV {
public:
    TdmDruckV();
    ~TdmDruckV();

    // The template import folder of the settings (TdmOT::ImportDruckvorlagen) imported
    // completely, or only its folder Unterordner, under the busy cursor; committed. Returns the
    // number of templates imported (inserted or refreshed).
    int ImportDruckvorlagen(const QString &Unterordner = QString());
    // TdmOT::ImportDruckvorlagen of Folder without the list of imported templates; committed.
    // Returns the import's count; Importiert, when given, receives the number imported.
    int ImportOrdner(const QString &Folder, const QString &Unterordner, int *Importiert = nullptr);
    // The box := an empty entry, then the released templates ("V" and "F") of folder Pfad
    // (any case) that the current user may use, by description (key: file name). The key
    // chosen before is chosen again when it is still there, else the first entry. The box's
    // hint: "Druckvorlagen aus Verzeichnis: " + Pfad.
    void FillVorlagenCombo(TvzkKeyComboBox &Box, const QString &Pfad);
    // The names written between two "&" in the text templates ("T") of folder Pfad (every
    // folder when empty) into Liste, sorted, each once; "&&" ends the scan of a text. Returns
    // the list's count, -1 without a list.
    int CollectVariablen(QStringList *Liste, const QString &Pfad);
    // FREIGEGEBEN := "J" for every template, or those of folder Pfad; committed.
    void FreigebenAlle(const QString &Pfad);
    // READONLY := "J" (Flag) or "N" for every template, or those of folder Pfad; committed.
    void SetReadOnly(bool Flag, const QString &Pfad);

    FbTransaction tr;
    FbDataSet dt;
    FbQuery qu;

private:
    void SetFlag(const QString &Field, const QString &Value, const QString &Pfad);
};

// The module (owner the application), created on first use.
TdmDruckV &dmDruckV();
void dmDruckVFree();

// Prints the PDF file FileName, every page fitted to the paper, on the printer of that name
// (empty: the default printer). A file that cannot be read or a job that cannot start
// raises an EFileError; true when the pages were sent.
bool PrintPDFFile(const QString &FileName, const QString &Druckername);

// Extracts every entry of the zip archive ZipFile into Folder, keeping the relative paths;
// Password may be empty. The archive comes from outside: an entry that would land outside
// Folder (an absolute name, "..", through a link) is refused before anything is written
// (EFileError). A missing archive raises EFileError "Datei <name> nicht vorhanden". Returns
// the number of files written.
int ExtractZip(const QString &ZipFile, const QString &Folder, const QString &Password);
