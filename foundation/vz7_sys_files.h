#pragma once

#include "TDateTime.h"

#include <QChar>
#include <QString>
#include <QStringList>

class QFile;

// The file and folder routines of the system unit: existence checks that can tell the user
// what is missing, write tests before an export, the program's temporary folder with unique
// names, numbered free names, folder deletion with a depth guard, copying with the file date
// kept, file lists and whole-file text helpers. Included by vz7_sys.h.
//
// Paths: stored paths may use "\"; every routine here converts "\" to "/" before it touches
// the file system (NativePath). Folders that a routine returns carry a trailing "/".
// Messages go through the boxes of the system unit (user interaction), with CR as line break.
// Text files without a byte-order mark are read and written as Windows-1252 with CR LF.

// --- Path helpers for Linux -------------------------------------------------------------

// The path with every "\" turned into "/" (the one place where stored paths meet the file
// system).
QString NativePath(const QString &Path);
// The native path with a trailing "/" added when it has none; empty stays empty.
QString IncludeTrailingDelimiter(const QString &Path);
// The existing file or folder whose name equals Path ignoring case, level by level (the
// program compares such names without case); Path itself when it exists or nothing matches.
QString ResolvePathCase(const QString &Path);

// --- Existence, size and date -----------------------------------------------------------

// True when the file exists (folders do not count); an empty name is false without a look.
// When false and ShowMsg: the error box "Datei\r<name>\rnicht vorhanden.".
bool FileExistsMsg(const QString &FileName, bool ShowMsg);
bool DirExists(const QString &Dir);
// As DirExists; when false and ShowMsg: ShowDirNotFound(Dir).
bool DirExistsMsg(const QString &Dir, bool ShowMsg);
// Size of the first directory entry matching the name (wildcards allowed, case ignored);
// 0 when none, 0 for a folder. The full 64-bit size.
qint64 FileSizeOf(const QString &FileName);
// ByteSizeText(FileSizeOf(FileName)).
QString FileSizeText(const QString &FileName);
// Modification date of the first matching entry (local time); -1 when none.
TDateTime FileDateOf(const QString &FileName);
// Modification date read from the opened file; 0 when missing or unreadable.
TDateTime FileDateByStream(const QString &FileName);
// Sets the modification date when the file exists; errors are ignored.
void SetFileDateTime(const QString &FileName, TDateTime DateTime);
// Size and modification time of a file, read in one call without any time-zone work: enough
// to tell whether a file changed since it was last read.
struct FileStamp {
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    bool operator==(const FileStamp &) const = default;
};
// False when the file cannot be looked at.
bool ReadFileStamp(const QString &FileName, FileStamp &Stamp);
// The label of the file system that holds Path, at most 12 characters; empty when it has
// none or cannot be read.
QString GetVolumeName(const QString &Path);

// --- Folders ----------------------------------------------------------------------------

// Creates Dir with all missing levels (Dir trimmed of blanks; empty gives false). True when
// the folder exists afterwards; otherwise, with ShowMsg, the information box
// "Das Verzeichnis\r<dir>\rkonnte nicht erstellt werden.".
bool ForceDirMsg(const QString &Dir, bool ShowMsg);
// ForceDirMsg(FilePathOf(FileName), false).
bool ForceFileDir(const QString &FileName);
// Makes sure Dir exists, then creates and deletes a test file in it. False (with a message
// when ShowMsg) when the folder cannot be made or written.
bool CanWriteToDir(const QString &Dir, bool ShowMsg);
// The file's folder must exist; the file is created (an existing one is emptied!), closed and
// deleted. Callers use it on an export target they are about to write.
bool CanWriteFile(const QString &FileName, bool ShowMsg);
// Depth of an absolute path: the number of "/" from the second character on, counted on the
// path with "." and ".." resolved ("/a/b/" is 2, "/a/b" is 1, "/" is 0). -1 for a relative
// path or a Windows drive or share path, which names no absolute place here.
int PathDepth(const QString &Path);
// Deletes the folder with all its contents, only when PathDepth(Dir) > 1. True when the
// folder is gone afterwards; false when refused or when something could not be deleted.
// A symbolic link is removed itself, never followed.
bool DeleteDirTree(const QString &Dir);
// Only when PathDepth(Dir) > 0: deletes the folder and creates it again empty. True when it
// exists afterwards and the deletion succeeded.
bool ClearDir(const QString &Dir);
// The program's folder, the full program file name, the user's documents folder.
QString GetExeDir();
QString GetProgramDir();
QString GetExeFileName();
QString GetDocumentsDir();
// The program's temporary folder, created when missing: the system's temporary folder + the
// program's file name without extension + "-" + the user id + "/" (private to the user, so
// that several users of one machine do not share it). There is no drive T: here.
QString GetProgTempDir();
// A new, empty folder '@vzk0000', '@vzk0001', ... in GetProgTempDir (with "/"), never one
// another program has just made; raises EFileError when it cannot be made.
QString NewTempSubDir();
// Clears List and adds the names of the sub-folders of Dir, sorted by name ignoring case.
void VerzeichnisseToItems(const QString &Dir, QStringList &List);

// --- Files ------------------------------------------------------------------------------

// True when no file of that name is left.
bool DeleteFileIfExists(const QString &FileName);
// False when both names are equal (SameTextTrim), name the same file, or the source is
// missing. Else copies all bytes (target created or emptied) and gives the target the
// source's modification date; true. Read and write errors raise EFileError.
bool CopyFileKeepDate(const QString &Source, const QString &Target);
// False when the target exists and Overwrite is false; else CopyFileKeepDate.
bool CopyFileTo(const QString &Source, const QString &Target, bool Overwrite);
// Creates the target's folder, then CopyFileKeepDate; any error gives false.
bool CopyFileForceDir(const QString &Source, const QString &Target);
// Copies FileName to folder + Prefix + name + extension (a taken name gets "(01)", "(02)",
// ... before the extension) and deletes the source; true when the copy succeeded.
// With Show the target is announced and the renaming reported in information boxes.
bool MoveFileWithPrefix(const QString &FileName, const QString &Prefix, bool Show);
// Ext with "." in front unless it begins with one.
QString EnsureDotExt(const QString &Ext);
// The first stem '@vzk0000', '@vzk0001', ... for which Dir + stem + EnsureDotExt(Ext) does
// not exist (the stem only).
QString UniqueFileStem(const QString &Dir, const QString &Ext);
// Name when Dir + Name + EnsureDotExt(Ext) is free, else the first free Name + "_0001",
// "_0002", ... (the name only).
QString FreeNumberedName(const QString &Dir, const QString &Name, const QString &Ext);
// FileName when it does not exist; else folder + FreeNumberedName(...) + extension.
QString FreeNumberedFileName(const QString &FileName);
// GetProgTempDir + UniqueFileStem(that folder, Ext) + Ext (Ext appended unchanged), created
// empty so that no other program of the user takes the same name; raises EFileError when the
// folder cannot be written.
QString GetTempFileWithExt(const QString &Ext);
// GetTempFileWithExt(".TMP").
QString NewTempFileName();
// Creates the file's folder; with Create, a missing file is created with FirstLine as its
// one line (when not empty). Returns the folder result when nothing was to be created, else
// whether the file exists.
bool EnsureFileExists(const QString &FileName, bool Create, const QString &FirstLine);
// Appends Line as one line, creating the file when missing; I/O errors are ignored.
void AppendLineToFile(const QString &FileName, const QString &Line);
// Opens the file (its name set) for reading; raises EFileError when it cannot.
void ResetTextReadOnly(QFile &TextFile);
// Creates or empties the file (its name set) for writing; raises EFileError when it cannot.
void RewriteTextFile(QFile &TextFile);

// --- Lists and contents -----------------------------------------------------------------

// Full paths of the files (no folders) of Dir matching Mask (case ignored, "*.*" matches
// every name), sorted by name ignoring case. List cleared first when Clear.
void DateienMitPfadToItems(const QString &Dir, const QString &Mask, QStringList &List, bool Clear);
// Recurses into every sub-folder first, then adds the matching files of Dir.
void DateienRekursivToItems(const QString &Dir, const QString &Mask, QStringList &List, bool Clear);
// As DateienRekursivToItems, skipping sub-folders named ".svn" (any case).
void DateienRekursivToItemsNoSvn(const QString &Dir, const QString &Mask, QStringList &List, bool Clear);
// The matching file whose full path sorts last ignoring case; empty when none.
QString NewestFileByName(const QString &Dir, const QString &Mask, bool Recursive);
// Cuts Text at each Sep (case-sensitive) and adds the pieces; a rest after the last Sep is
// added when not empty; an empty Sep gives the whole text as one piece. Returns the count.
int vzkStrToSL(const QString &Text, QStringList &List, const QString &Sep, bool Clear);
// Every line followed by Sep, concatenated.
QString JoinLinesWithChar(const QStringList &StringList, QChar Sep);
// Clears List; when the file exists loads its lines, each TrimBlanks-trimmed.
void LoadTrimmedLines(const QString &FileName, QStringList &List);
// The file's trimmed lines joined with one blank (empty pieces add no blank while the result
// is still empty); empty for a missing file.
QString FileAsOneLine(const QString &FileName);
// True when FileAsOneLine of both files is equal (case-sensitive).
bool SameTextFileContent(const QString &FileA, const QString &FileB);
// ReplaceInTextFileLists with one pair.
int ReplaceInTextFile(const QString &FileName, const QString &Old, const QString &New, bool MakeBackup);
// Replaces the pairs line by line (in list order, case-sensitive) through a ".TMP" file.
// Returns the number of replacements; -1 when the lists differ in length; 0 when they are
// empty. An unchanged file is not touched; a changed one is kept as ".BAK" when MakeBackup.
// I/O errors raise EFileError.
int ReplaceInTextFileLists(const QString &FileName, const QStringList &OldList, const QStringList &NewList,
                           bool MakeBackup);
