/*
 * Turns a libzip error into German text: one sentence for libzip's own code and, if an operating
 * system error lies behind it, a second one for that. Numbers without a text of their own appear
 * as numbers. A caller that has only a code gets a temporary error object, which then takes the
 * same path.
 */
#include "ZipErrorText.h"

#include "FileErrors.h"

#include <cerrno>

#include <zip.h>

namespace {

QString SystemText(int Number)
{
    switch (Number) {
    case ENOENT:
        return QStringLiteral("Die Datei oder das Verzeichnis ist nicht vorhanden.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet ein Verzeichnis.");
    default:
        // The disk-full test is a function call and cannot be a case label, so it stands here,
        // ahead of the general text.
        if (FileErrors::isDiskFull(Number))
            return FileErrors::diskFullCause() + u'.';
        return QStringLiteral("Fehler des Betriebssystems Nr. %1.").arg(Number);
    }
}

QString CodeText(int Code)
{
    switch (Code) {
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("Über mehrere Datenträger verteilte Archive werden nicht unterstützt.");
    case ZIP_ER_RENAME:
        return QStringLiteral("Die temporäre Datei kann nicht umbenannt werden.");
    case ZIP_ER_CLOSE:
        return QStringLiteral("Das Archiv kann nicht abgeschlossen werden.");
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL:
        return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case ZIP_ER_WRITE:
        return QStringLiteral("Die Datei kann nicht geschrieben werden.");
    case ZIP_ER_CRC:
        return QStringLiteral("Die Prüfsumme stimmt nicht: der Inhalt ist beschädigt.");
    case ZIP_ER_NOENT:
        return QStringLiteral("Die Datei ist nicht vorhanden.");
    case ZIP_ER_EXISTS:
        return QStringLiteral("Die Datei ist bereits vorhanden.");
    case ZIP_ER_OPEN:
        return QStringLiteral("Die Datei kann nicht geöffnet werden.");
    case ZIP_ER_TMPOPEN:
        return QStringLiteral("Die temporäre Datei kann nicht angelegt werden.");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("Die gepackten Daten sind beschädigt.");
    case ZIP_ER_MEMORY:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("Das Packverfahren wird nicht unterstützt.");
    case ZIP_ER_EOF:
        return QStringLiteral("Die Datei endet vorzeitig.");
    case ZIP_ER_NOZIP:
        return QStringLiteral("Die Datei ist kein Zip-Archiv.");
    case ZIP_ER_INCONS:
        return QStringLiteral("Das Zip-Archiv ist beschädigt.");
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("Das Verschlüsselungsverfahren wird nicht unterstützt.");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("Das Archiv ist mit einem Kennwort geschützt; es wurde keines angegeben.");
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("Das Kennwort ist falsch.");
    default:
        return QStringLiteral("Fehler Nr. %1 beim Zugriff auf das Zip-Archiv.").arg(Code);
    }
}

}  // namespace

QString ZipErrorText(zip_error *Error)
{
    const int code = zip_error_code_zip(Error);
    const QString text = CodeText(code);
    // Only for ZIP_ET_SYS is the second number an errno; for ZIP_ER_ZLIB it is zlib's and would be
    // misread. ZIP_ER_OPEN with EACCES gives "Die Datei kann nicht geöffnet werden. Der Zugriff
    // wurde verweigert."
    if (zip_error_system_type(Error) != ZIP_ET_SYS || zip_error_code_system(Error) == 0)
        return text;
    return text + u' ' + SystemText(zip_error_code_system(Error));
}

QString ZipErrorTextForCode(int ZipCode)
{
    zip_error_t error;
    // For codes with a system error behind them libzip takes the current errno here, so this
    // function must run right after the failed call, before anything else changes errno.
    zip_error_init_with_code(&error, ZipCode);
    const QString text = ZipErrorText(&error);
    zip_error_fini(&error);
    return text;
}
