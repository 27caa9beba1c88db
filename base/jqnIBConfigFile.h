#pragma once

#include "TextFile.h"

#include <QFlags>
#include <QString>
#include <QStringList>

class QObject;

// The connection file (".ibconf"): plain Name=Value lines naming the Firebird server, the
// database file, the instance, the login and the client-library switch. Both programs find
// their database through it; this unit owns its format.
//
// Keys follow the rule of NameValueLines.h (untrimmed, case ignored, first line wins, "#"
// in front switches a line off, an empty value removes the line). The file is read with a
// UTF-8/UTF-16 byte-order mark in that encoding, otherwise as Windows-1252 (TextFile.h), and
// written with CR LF in the encoding it had; a text that Windows-1252 cannot hold is written
// as UTF-8 with its mark rather than with "?" in place of characters.
//
// Keys: SERVER (host; empty = local embedded engine), _SERVER (last remote host typed in the
// setup dialog), INSTANCE (Firebird instance; empty = "DefaultInstance"), DATABASE (path as
// the server sees it), USER_NAME, PASSWORD (scrambled when isKey is "ja" in any case),
// FIREBIRD ("JA" in any case: the Firebird client library, else the InterBase library),
// HINTERGRUNDFARBE (read by the main program only).
//
// On Linux the local Firebird installation stands in for the Windows registry's instances:
// there is one instance, "DefaultInstance", whose root is the folder named by the FIREBIRD
// environment variable, else the installed Firebird's folder; the client library is
// libfbclient.so.2, which serves both the embedded engine and servers. InterBase's library
// (gds32) does not exist here: LibraryName then names it as the file says, and no
// connection can use it.

enum TConfigFileOption {
    cfoApplicationDir = 0x01,   // only the file-name part of ConfigFile, in the program's folder
    cfoUseUser = 0x02,          // UserName read from the file (else login cleared)
    cfoUsePassword = 0x04,      // Password read from the file (only with cfoUseUser)
    cfoNotConfigFile = 0x08,    // the owning connection does not apply the file by itself
    cfoCommandParameter = 0x10, // "-ibConf <name>" on the command line may replace the file
};
Q_DECLARE_FLAGS(TConfigFileOptions, TConfigFileOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TConfigFileOptions)

class TjqnIBConfigFile {
public:
    // The owner (the connection component) is required.
    explicit TjqnIBConfigFile(QObject *aOwner);

    QObject *Owner() const { return FOwner; }

    // Settings of the owning component.
    TConfigFileOptions Options = cfoApplicationDir;
    QString ConfigFile;             // file name or path of the connection file
    bool CreateDefaultFile = false; // write DefaultLines() when the file is missing
    QString CharSet() const { return FCharSet; }
    // Stored in upper case.
    void SetCharSet(const QString &Value);

    // The values of the last load; Password always in plain text.
    QString DBServer;
    QString DBName;
    QString DBPort;
    QString UserName;
    QString Password;
    QString LibraryName;
    // True after LoadFromList (values from memory, no need to read the file again), false
    // after a load from the file.
    bool UseCache = false;

    // Firebird's server name (FirebirdConnect.h): "" without server; server + "/" + port when a
    // port is known; else the server.
    QString DBServer_URL() const;
    // The connection string (FirebirdConnect.h): DBServer_URL() + ":" + DBName with a server,
    // else DBName alone.
    QString DB_URL() const;

    // The path that LoadFromFile reads: with cfoApplicationDir the program's folder + the
    // file-name part of ConfigFile, else ConfigFile with its %VAR% references expanded
    // (relative to the current folder); names are matched ignoring case.
    // Empty for a blank ConfigFile.
    QString FileName() const;
    // Reads the file (writing DefaultLines() first when it is missing, CreateDefaultFile is
    // set and its folder exists; the defaults are used even when they could not be saved) and
    // fills the values. True when the file gave at least one line; a blank ConfigFile or a
    // missing file without default creation returns false and changes nothing.
    // Raises EFileError when the file cannot be read, EConvertError for a malformed
    // scrambled password.
    bool LoadFromFile();
    // Fills the values from Name=Value lines held in memory; sets UseCache.
    void LoadFromList(const QStringList &L);
    // Writes "user_name", "lc_ctype" and "password" into a connection's parameter lines (by
    // the key rule, so an empty value removes its line).
    void SetParams(QStringList &Params) const;
    // Main program: with cfoCommandParameter and a ConfigFile, the argument after the first
    // "-ibConf" (case ignored; arguments from index 1) with the extension ".ibconf" replaces
    // the file name in ConfigFile's folder. True when it did.
    bool ReadCommandParameter();
    bool ReadCommandParameter(const QStringList &Arguments);

    // The default file: SERVER=127.0.0.1, #Instance=jqn, DATABASE=<program>.fdb,
    // USER_NAME=sysdba, PASSWORD=vogelhaus, and Firebird=JA (or #Firebird=JA when the client
    // library of the default instance is not found).
    static QStringList DefaultLines();

    // Writes the connection file by the key rule: each of Keys is set in place to its value
    // in Values (an empty or missing value removes its line), every other line of an
    // existing file stays as it was (so keys the caller does not know survive); a missing
    // file is created. Raises EFileError; the old file stays intact when writing fails.
    static void SaveKeys(const QString &FileName, const QStringList &Values, const QStringList &Keys);

private:
    QObject *FOwner;
    QString FCharSet = QStringLiteral("UNICODE_FSS");
};

// The installed Firebird instances: "DefaultInstance" when a local installation exists.
void GetFirebirdInstances(QStringList &List);
// The root folder of an instance (the trimmed name, "DefaultInstance" when empty) with a
// trailing "/", or empty when there is no such instance.
QString GetFirebirdInstancePath(const QString &Instance);
// The client library to load for an instance: libfbclient.so.2 beside the program when it
// is there, else in the instance's "lib" folder, else in its root. Returned whether the file
// exists or not.
QString GetFirebirdClientLibrary(const QString &Instance);
// The instance's "RemoteServicePort" from its firebird.conf by the key rule (so a commented
// or blank-padded line gives nothing); empty for an empty name or a missing file.
QString GetFirebirdInstancePort(const QString &Instance);

// The password scrambling of the file: a random first byte, then per character
// v := ((v + code) mod 255) xor key, each as two upper-case hexadecimal digits; a text of n
// characters gives 2 + 2n digits and a new text at every call. Only character codes 1..254
// come back unchanged, so any other character is refused with EConvertError (German message)
// instead of being stored corrupted. The empty text gives the empty text.
QString EncodeConfigPassword(const QString &Plain);
// The inverse; the empty text gives the empty text. Raises EConvertError when the text is
// not made of hexadecimal pairs (for instance a plain password with isKey "JA").
QString DecodeConfigPassword(const QString &S);

// Reads a connection file: by its byte-order mark, else as UTF-8 when the bytes are valid
// UTF-8 with characters beyond ASCII (its encoding is then reported as UTF-8 with mark, in
// which it is written back), else as Windows-1252. Raises EFileError.
TextFile::Content ReadConnectionFile(const QString &FileName);
// Writes the lines (see WriteConfigLines of SaveKeys) through a temporary copy that replaces
// the file only when everything is written; no copy is left behind. The file holds the
// database password: it is readable by its owner only. Raises EFileError.
void WriteConnectionFile(const QString &FileName, const QStringList &Lines, TextFile::Encoding Encoding);
// Why the lines of FileName cannot serve as a connection file, in German naming the file:
// empty, a line that is no Name=Value setting (garbage, a cut-off binary file), no DATABASE.
// Empty when they can.
QString ConnectionFileFault(const QString &FileName, const QStringList &Lines);
