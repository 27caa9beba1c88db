/*
 * Turns a template file line by line into an HTML page, written to a file or a byte buffer.
 * Execute loads the template, settles the target, resets the list depth and passes each line to
 * ConvertTemplateLine. There a handler may change the line; then built-in commands, the command
 * prefix and list items are tried in that order, and the rest is written as text. The decoded
 * lines stay cached between runs, while the list depth counts for one run.
 */
#include "vz7_Punktbefehl.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "TextFile.h"
#include "Win1252.h"
#include "vz7_htm.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

void Schreiben(QIODevice &ZielDatei, const QByteArray &Bytes)
{
    if (ZielDatei.write(Bytes) != Bytes.size()) {
        const auto *datei = qobject_cast<const QFile *>(&ZielDatei);
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.\r%2")
                             .arg(datei ? datei->fileName() : QString(), ZielDatei.errorString()));
    }
}

}  // namespace

void TvzkPunktbefehl::ZielSchreiben(QIODevice &ZielDatei, const QString &Text) const
{
    Schreiben(ZielDatei, Utf8 ? Text.toUtf8() : Win1252::encode(Text));
}

void TvzkPunktbefehl::ZielZeileSchreiben(QIODevice &ZielDatei, const QString &Text) const
{
    Schreiben(ZielDatei, Utf8 ? Text.toUtf8() + "\r\n" : Win1252::encode(Text, "\r\n"));
}

bool TvzkPunktbefehl::VorlageLesen()
{
    FileStamp stempel;
    if (!ReadFileStamp(TemplateDateiname, stempel))
        return false;
    // The cached lines depend on Utf8 as well as on the file, so they are reused just when name,
    // stamp and encoding setting all match.
    if (TemplateDateiname == FVorlage && stempel == FVorlageStempel && Utf8 == FVorlageUtf8)
        return true;
    QFile datei(TemplateDateiname);
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = datei.readAll();
    TextFile::Content vorlage = TextFile::decode(bytes);
    // Without a mark the reader takes Windows-1252; the UTF-8 mark in front makes it read UTF-8.
    if (Utf8 && vorlage.encoding == TextFile::Encoding::Windows1252)
        vorlage = TextFile::decode(QByteArray("\xEF\xBB\xBF") + bytes);
    FVorlage = TemplateDateiname;
    FVorlageUtf8 = Utf8;
    FVorlageStempel = stempel;
    FVorlageZeilen = vorlage.lines;
    return true;
}

void TvzkPunktbefehl::Verarbeiten(QIODevice &Target)
{
    for (const QString &line : std::as_const(FVorlageZeilen))
        ConvertTemplateLine(Target, line);
}

bool TvzkPunktbefehl::Execute()
{
    if (!VorlageLesen()) {
        // False from VorlageLesen has two causes: a file that exists but cannot be read throws,
        // while a missing one gives at most a message and false.
        if (QFile::exists(TemplateDateiname))
            throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(TemplateDateiname));
        if (WarnungFileNotFound)
            ShowFileNotFound(TemplateDateiname);
        return false;
    }
    if (!ZielPuffer && ZielDateiname.isEmpty())
        ZielDateiname = NewTempFileName();  // created empty for us: nothing to overwrite
    else if (!ZielPuffer && WarnungOverwrite && QFile::exists(ZielDateiname) && !ConfirmOverwrite(ZielDateiname))
        return false;
    // A template may end inside a list; without this reset the next page would take its lines
    // beginning with "-" as list items.
    BulletTiefe = 0;
    if (ZielPuffer) {
        ZielPuffer->clear();
        QBuffer ziel(ZielPuffer);
        ziel.open(QIODevice::WriteOnly);
        Verarbeiten(ziel);
    } else {
        QFile ziel(ZielDateiname);
        if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EFileError(QStringLiteral("Die Datei %1 kann nicht angelegt werden.\r%2")
                                 .arg(ZielDateiname, ziel.errorString()));
        Verarbeiten(ziel);
    }
    // The block above has closed the target file by now, so the handler can open the finished
    // page.
    if (OnAfterExecute)
        OnAfterExecute(*this);
    return true;
}

void TvzkPunktbefehl::ConvertTemplateLine(QIODevice &Target, const QString &Line)
{
    // The handler gets a copy, since Line belongs to the cached template and the next run must see
    // it unchanged.
    QString line = Line;
    if (OnAuswertungZeile)
        OnAuswertungZeile(*this, line);
    // Every fixed command begins with "."; most lines are plain text.
    if (line.startsWith(u'.') && FesterBefehl(Target, line))
        return;
    // startsWith is true for an empty prefix, so without the first test each line that gets here
    // would count as a command.
    if (!PunktbefehlZeichen.isEmpty() && line.startsWith(PunktbefehlZeichen)) {
        Befehl(Target, line);
    } else if (BulletTiefe > 0 && line.startsWith(u'-')) {
        ZielSchreiben(Target, QStringLiteral("<li>"));
        // The dashes are just stripped: "-- zwei" gives n = 2 and the text "zwei". Nesting comes
        // from .BULLET lines inside one another.
        qsizetype n = 0;
        while (n < line.size() && line[n] == u'-')
            ++n;
        const QString rest = line.mid(n).trimmed();
        if (rest.startsWith(u'.'))
            Befehl(Target, rest);
        else
            TextZeile(Target, rest);
        ZielSchreiben(Target, QStringLiteral("</li>"));
    } else {
        TextZeile(Target, line);
    }
}

// Returns true when the line was a built-in command and has been dealt with. False hands it back
// to the caller, so that .BREITE=3, which merely begins like .BR, can still reach the handler.
bool TvzkPunktbefehl::FesterBefehl(QIODevice &Target, const QString &line)
{
    const auto beginnt = [&line](const char16_t *marker) { return line.startsWith(QStringView(marker)); };
    if (beginnt(u".URL=")) {
        const QStringList f = line.mid(5).split(u';');
        ZielZeileSchreiben(Target, QStringLiteral("<a href=\"") + f[0].toHtmlEscaped() + QStringLiteral("\">")
                                       + TextToHtmlEntities(f.value(1)) + QStringLiteral("</a>"));
    } else if (beginnt(u".BILDR=")) {
        BildZeile(Target, line.mid(7), QStringLiteral("right"));
    } else if (beginnt(u".BILDL=")) {
        BildZeile(Target, line.mid(7), QStringLiteral("left"));
    } else if (beginnt(u".BILDZ=")) {
        BildZeile(Target, line.mid(7), QStringLiteral("center"));
    } else if (beginnt(u".GALA")) {
        // The gallery commands build one table together: .GALA opens it and its first cell, .GALZ
        // ends the cell and opens another after a rule, .GALE ends the table. The template must
        // keep this order, as no state records the open table.
        ZielZeileSchreiben(Target, QStringLiteral("<table class=\"galerie\"><tr><td>"));
        BildZeile(Target, beginnt(u".GALA=") ? line.mid(6) : line, QStringLiteral("center"));
        ZielZeileSchreiben(Target, QStringLiteral("<br><br>"));
    } else if (beginnt(u".GALZ")) {
        ZielZeileSchreiben(Target, QStringLiteral("</td></tr><tr><td><hr></td></tr><tr><td>"));
        BildZeile(Target, beginnt(u".GALZ=") ? line.mid(6) : line, QStringLiteral("center"));
        ZielZeileSchreiben(Target, QStringLiteral("<br><br>"));
    } else if (beginnt(u".GALE")) {
        ZielZeileSchreiben(Target, QStringLiteral("</td></tr><tr><td><hr></td></tr></table>"));
    } else if (beginnt(u".BR") && QStringView(line).trimmed() == u".BR") {
        ZielZeileSchreiben(Target, QStringLiteral("<br>"));
    } else if (beginnt(u".BULLET")) {
        ++BulletTiefe;
        ZielZeileSchreiben(Target, QStringLiteral("<ul>"));
    } else if (beginnt(u".ENDBULLET")) {
        // An unmatched end writes nothing, so the page stays balanced.
        if (BulletTiefe > 0) {
            ZielZeileSchreiben(Target, QStringLiteral("</ul>"));
            --BulletTiefe;
        }
    } else {
        return false;
    }
    return true;
}

void TvzkPunktbefehl::Befehl(QIODevice &Target, const QString &Line)
{
    const QString befehl = Line.trimmed();
    if (OnPunktbefehl)
        OnPunktbefehl(*this, Target, befehl);
    else
        ZielZeileSchreiben(Target, befehl);
}

void TvzkPunktbefehl::TextZeile(QIODevice &Target, const QString &Line)
{
    if (!Line.contains(u'^')) {
        ZielZeileSchreiben(Target, Line);
        return;
    }
    QString t = Line;
    // The case decides: the capital opens the tag, the small letter closes it. Nothing is escaped,
    // so HTML typed into a template reaches the page.
    t.replace(QLatin1String("^B"), QLatin1String("<B>"));
    t.replace(QLatin1String("^b"), QLatin1String("</B>"));
    t.replace(QLatin1String("^U"), QLatin1String("<U>"));
    t.replace(QLatin1String("^u"), QLatin1String("</U>"));
    ZielZeileSchreiben(Target, t);
}

void TvzkPunktbefehl::BildZeile(QIODevice &Target, const QString &Rest, const QString &Ausrichtung)
{
    const QStringList f = Rest.split(u';');
    // Escaped once here, so that alt can reuse the value as it is. "Bilder\Haus.JPG" becomes
    // "bilder/haus.jpg".
    const QString datei = LowerChars(QString(f[0]).replace(u'\\', u'/')).toHtmlEscaped();
    bool ok = false;
    int breite = f.value(1).trimmed().toInt(&ok);
    // toInt gives 0 on failure, so ok is needed to tell "x" or a missing width, which become 200,
    // from a typed 0, which stays.
    if (!ok)
        breite = 200;
    const QString alt = f.value(2).isEmpty() ? datei : f.value(2).toHtmlEscaped();
    // A single arg call fills the places in one pass, so a "%2" inside a file name is not replaced
    // in turn.
    ZielZeileSchreiben(Target, QStringLiteral("<br><img src=\"%1\" alt=\"%2\"  width=\"%3\" align=\"%4\" "
                                              "hspace=10 vspace=10><br>")
                                   .arg(datei, alt, QString::number(breite), Ausrichtung));
}
