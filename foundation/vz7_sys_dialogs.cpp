/*
 * Modal Qt choosers for files and folders behind plain functions that return true when the user
 * confirms a choice. Each sets up a fresh QFileDialog, runs it and hands back the path through the
 * caller's string. That string works both ways: its old value picks the start folder, and for
 * files the name too, and it is overwritten only on success, so cancelling leaves it as it was.
 * The file choosers share prepare and runForFile, while the folder chooser does its own setup. A
 * QApplication must exist before a call.
 */
#include "vz7_sys.h"

#include "vz7_str.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// The extension of a mask as default suffix: "*.csv" gives "csv"; none for wildcards.
QString defaultSuffixOf(const QString &mask)
{
    // The size test drops an empty extension and a lone "."; "*.*" has the extension ".*" and so
    // gives no suffix.
    const QString ext = FileExtOf(mask);
    if (ext.size() < 2 || ext.contains(u'*') || ext.contains(u'?'))
        return QString();
    return ext.mid(1);
}

// Empty when the name is blank, has no folder part or its folder is gone; prepare then leaves the
// dialog's own start folder alone.
QString existingFolderOf(const QString &fileName)
{
    if (IsBlank(fileName))
        return QString();
    const QString folder = FilePathOf(NativePath(fileName));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void prepare(QFileDialog &dialog, const QString &title, const QString &fileName, const QStringList &filters,
             const QString &defaultSuffix)
{
    dialog.setWindowTitle(title);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    const QString folder = existingFolderOf(fileName);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // The part after the last "/": "/data/a.csv" gives "a.csv", while "/data/" gives nothing to
    // preselect. The name is offered even when its folder no longer exists.
    const QString name = NativePath(fileName).section(u'/', -1);
    if (!name.isEmpty())
        dialog.selectFile(name);
}

bool runForFile(QFileDialog &dialog, QString &fileName)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

}  // namespace

// ".csv" becomes "*.csv"; a mask that does not begin with a dot passes unchanged.
QString MaskFromExt(const QString &Mask)
{
    return Mask.startsWith(u'.') ? u'*' + Mask : Mask;
}

bool OpenFileDialog(const QString &Title, QString &FileName, const QString &Mask)
{
    const QString mask = MaskFromExt(Mask);
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, Title, FileName, {mask}, defaultSuffixOf(mask));
    return runForFile(dialog, FileName);
}

bool OpenFileDialog2(const QString &Title, QString &FileName, const QString &Mask1, const QString &Mask2)
{
    const QString mask1 = MaskFromExt(Mask1);
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Only the first mask supplies the default suffix; the last filter "*" lets the user see files
    // of every kind.
    prepare(dialog, Title, FileName, {mask1, MaskFromExt(Mask2), QStringLiteral("*")}, defaultSuffixOf(mask1));
    return runForFile(dialog, FileName);
}

bool SaveFileDialog(const QString &Title, QString &FileName, const QString &Mask)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // With the option off, Qt asks before an existing file is accepted, so callers get true only
    // after that question; on a developer machine it is skipped.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, IsDeveloperMachine());
    prepare(dialog, Title, FileName, {Mask}, defaultSuffixOf(Mask));
    return runForFile(dialog, FileName);
}

bool OpenPictureDialog(const QString &Title, QString &FileName, const QString &Mask)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, Title, FileName, {Mask}, defaultSuffixOf(Mask));
    return runForFile(dialog, FileName);
}

bool SelectDirectoryByDialog(QString &Dir)
{
    return SelectDirectoryOpenDialog(Dir, QStringLiteral("*.*"));
}

bool SelectDirectoryOpenDialog(QString &Dir, const QString &Filter)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The pre-filled name exists nowhere: the user confirms inside the wanted folder.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({Filter});
    const QString folder = NativePath(Dir);
    if (!IsBlank(folder) && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("Verzeichnis wählen"));
    QString chosen;
    if (!runForFile(dialog, chosen))
        return false;
    // Only the folder part counts: "/data/in/Verzeichnis wählen" gives "/data/in/". Picking a real
    // file there gives the same folder.
    Dir = FilePathOf(chosen);
    return true;
}
