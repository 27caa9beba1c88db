#pragma once

#include "vz7_sys_files.h"

#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// Runs a page template into a target file: every template line is copied, except lines that
// begin with the command character, which write HTML of their own (".URL=", ".BILDR=",
// ".BILDL=", ".BILDZ=", ".GALA", ".GALZ", ".GALE", ".BR", ".BULLET", ".ENDBULLET") or are
// handed to the owner (OnPunktbefehl). Template and target are Windows-1252 text files with
// CR LF line ends, or UTF-8 ones when Utf8 is set; a template's byte-order mark always decides
// how it is read.

class TvzkPunktbefehl;

// Writes what a command line stands for into the open target (Sender.ZielZeileSchreiben).
using TvzkPunktbefehlEvent = std::function<void(TvzkPunktbefehl &Sender, QIODevice &ZielDatei, const QString &aPunktbefehl)>;
// May rewrite every template line before it is interpreted.
using TvzkPunktbefehlAuswertung = std::function<void(TvzkPunktbefehl &Sender, QString &aZeile)>;

class TvzkPunktbefehl {
public:
    QString TemplateDateiname;
    // An empty name becomes a new temporary file (".TMP") at the start of Execute.
    QString ZielDateiname;
    // When set, the run writes into this buffer (emptied first) instead of a file.
    QByteArray *ZielPuffer = nullptr;
    bool WarnungFileNotFound = true;
    bool WarnungOverwrite = true;
    // Template (unless its byte-order mark says otherwise) and target in UTF-8.
    bool Utf8 = false;
    QString PunktbefehlZeichen = QStringLiteral(".");
    QString KommentarZeichen = QStringLiteral("#");  // kept for the owner; not interpreted
    TvzkPunktbefehlEvent OnPunktbefehl;
    TvzkPunktbefehlAuswertung OnAuswertungZeile;
    std::function<void(TvzkPunktbefehl &Sender)> OnAfterExecute;

    // Runs the template into the target; true when every line was processed. A missing
    // template is reported (with WarnungFileNotFound) and gives false; an existing target is
    // overwritten only with the user's consent (with WarnungOverwrite), else false. A target
    // that cannot be written raises EFileError; OnAfterExecute is called after a whole run.
    // Every run starts outside any ".BULLET" list.
    bool Execute();
    // One template line into the target.
    void ConvertTemplateLine(QIODevice &Target, const QString &Line);
    // Writes Text in the target's encoding; raises EFileError when it cannot be written.
    void ZielSchreiben(QIODevice &ZielDatei, const QString &Text) const;
    // The same followed by CR LF.
    void ZielZeileSchreiben(QIODevice &ZielDatei, const QString &Text) const;

private:
    // The fixed commands (".URL=", ".BILDR=", ...); false when the line is none of them.
    bool FesterBefehl(QIODevice &Target, const QString &Line);
    void Befehl(QIODevice &Target, const QString &Line);
    void TextZeile(QIODevice &Target, const QString &Line);
    void BildZeile(QIODevice &Target, const QString &Rest, const QString &Ausrichtung);
    // The template's lines, read again only when its name, size, time or encoding changed.
    bool VorlageLesen();
    void Verarbeiten(QIODevice &Target);

    int BulletTiefe = 0;
    QString FVorlage;
    bool FVorlageUtf8 = false;
    FileStamp FVorlageStempel;
    QStringList FVorlageZeilen;
};
