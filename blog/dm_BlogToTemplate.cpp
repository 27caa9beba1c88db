/*
 * Writes the pages of the blog's site into a target folder from a stored template set. PrepareSite
 * has to come first in a run: it fixes the working date, empties the caches, unpacks the set,
 * settles the character set, reads the settings and builds the menus. RunTemplate then makes one
 * page at a time in the buffer FSeite, and pbAfterExecute passes it to Uebernehmen, which replaces
 * a file only when its text differs. The publishable entries are read once per run by
 * Veroeffentlichbar and filtered in memory by Auswahl. The database is only read.
 */
#include "dm_BlogToTemplate.h"

#include "Clocks.h"
#include "SingleInstances.h"
#include "TIniFile.h"
#include "TextFile.h"
#include "Win1252.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_Tacho.h"
#include "vz7_date.h"
#include "vz7_htm.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// One setting: its key in the ini file and the value taken when the file has no such key. Plain
// pointers let the table below be constexpr.
struct Vorgabe {
    const char16_t *Key;
    const char16_t *Wert;
};

// The template settings and their defaults (section "MUSTER" of the template's ".ini").
constexpr Vorgabe Vorgaben[] = {
    {u"MENUEBENE0V", u"<b><a href=\"_URL_\">_BEZ_</a></b><br />"},
    {u"MENUEBENE1V", u"<b><a href=\"_URL_\">_BEZ_</a></b><br />"},
    {u"MENUEBENE2V", u"<a href=\"_URL_\">_BEZ_</a><br />"},
    {u"MENUARCHIVV", u"<a href=\"_URL_\">_BEZ_</a><br />"},
    {u"MENUTOPNAV", u"<a href=\"_URL_\">_BEZ_</a><br />"},
    {u"KATEGORIEN", u"<a href=\"_URL_\">_BEZ_</a> "},
    {u"MENUTERMINE", u"<b>_VONBIS_</b><br />_BEZ_<br><hr />"},
    {u"NEWSVORSPANN", u"<div class=\"entry\">"},
    {u"NEWSABSPANN", u"</div>"},
    {u"VERANSTALTUNGEN_VORSPANN", u"<table>"},
    {u"VERANSTALTUNGEN_ZEILE", u"<tr><td>_DATUM_</td><td>_BEZ_</td></tr>"},
    {u"VERANSTALTUNGEN_ABSPANN", u"</table>"},
    {u"ARCHIV_VORSPANN", u"<table>"},
    {u"ARCHIV_ZEILE", u"<tr><td>_DATUM_</td><td>_BEZ_</td></tr>"},
    {u"ARCHIV_ABSPANN", u"</table>"},
    {u"INTRO", u""},
    {u"ENTRYPHOTO", u"<img class=\"entryphoto\" src=\"_URL_\" width=\"160\" alt=\"_KURZ_\" />"},
    {u"PFAD_VORSPANN", u""},
    {u"PFAD_WURZEL", u"<a href=\"_URL_\">_BEZ_</a>|"},
    {u"PFAD_PFAD", u"<a href=\"_URL_\">_BEZ_</a>|"},
    {u"PFAD_ENDE", u"<a href=\"_URL_\">_BEZ_</a>|"},
    {u"PFAD_ABSPANN", u""},
};

const QString IncludeMenu12 = QStringLiteral("linkeseitemenu12.php");
const QString IncludeMenu1 = QStringLiteral("linkeseitemenu1.php");
const QString IncludeArchiv = QStringLiteral("linkeseitearchiv.php");
const QString IncludeTermine = QStringLiteral("linkeseitetermine.php");
const QString IncludeTopNav = QStringLiteral("topnavitems.php");
// In SQL, "<>" gives unknown for NULL, so without the second test the entries with no flag at all
// would drop out.
const QString NichtGesperrt = QStringLiteral("(GESPERRT <> 'J' OR GESPERRT IS NULL)");
// Texts up to this many bytes are read within the row.
constexpr int KurzerText = 2000;

// A text field of the select list read as its bytes: a short one within the row (Name_K), a
// long one as a binary blob (Name_L). The engine converts a text blob into the connection's
// character set with several system calls for every piece; the stored bytes are UTF-8 already
// (the tables' character set is UNICODE_FSS).
QString AlsBytes(const char *Name)
{
    // For TITEL the result columns are TITEL_K and TITEL_L; 2000 bytes still go into _K, 2001 into
    // _L. A NULL text fails both comparisons and leaves both columns NULL, which is how TextAus
    // recognises it. The first arg fills each %1, the second each %2.
    return QStringLiteral("IIF(OCTET_LENGTH(%1) <= %2, CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS), NULL) AS %1_K, "
                          "IIF(OCTET_LENGTH(%1) > %2, CAST(%1 AS BLOB SUB_TYPE BINARY), NULL) AS %1_L")
        .arg(QLatin1String(Name))
        .arg(KurzerText);
}

// The text of a field of the select list, whole or read with AlsBytes; Null tells whether it
// is NULL.
QString TextAus(const FbQuery &Query, const QString &Name, bool *Null = nullptr)
{
    // A query with SELECT * has the field under its own name, one built with AlsBytes has only the
    // _K and _L pair; that is why EintragAus can serve both kinds.
    if (Query.fieldIndex(Name) >= 0) {
        const FbField f = Query.field(Name);
        if (Null)
            *Null = f.isNull();
        return f.asText();
    }
    const FbField kurz = Query.field(Name + QStringLiteral("_K"));
    const FbField lang = Query.field(Name + QStringLiteral("_L"));
    if (Null)
        *Null = kurz.isNull() && lang.isNull();
    return QString::fromUtf8(kurz.isNull() ? lang.asBytes() : kurz.asBytes());
}

// Fills a pattern by plain text replacement; the copy passed by value is changed, not the stored
// setting. Bez goes in as it is, so free text must be encoded for HTML by the caller.
QString Muster(QString Pattern, const QString &Url, const QString &Bez)
{
    return Pattern.replace(QStringLiteral("_URL_"), Url).replace(QStringLiteral("_BEZ_"), Bez);
}

// The text of a file's bytes as the text comparison sees it: trimmed lines joined by blanks.
QString AlsEineZeile(const QByteArray &Bytes)
{
    // The two lines "  a" and "b " give "a b", just as the single line "a b" does, so indentation
    // and line breaks don't count as a change. An empty line in the middle adds a second blank and
    // does count.
    const TextFile::Content text = TextFile::decode(Bytes);
    QString result;
    for (const QString &zeile : text.lines) {
        const QString stueck = TrimBlanks(zeile);
        if (!result.isEmpty())
            result += u' ';
        result += stueck;
    }
    return result;
}

// A template in UTF-8: with the UTF-8 byte-order mark, with a "charset=utf-8" declaration, or
// holding characters beyond ASCII that are all valid UTF-8.
bool VorlageInUtf8(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    static const QRegularExpression meta(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character and can't fail, so the declaration is found whatever
    // the real character set is.
    if (meta.match(QString::fromLatin1(bytes)).hasMatch())
        return true;
    // The cast is needed: where char is signed, bytes from 0x80 up are negative and would pass for
    // ASCII. Pure ASCII, an empty file included, counts as not UTF-8.
    if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    // The letter "ü" tells the two apart: in Windows-1252 it is the single byte FC, which UTF-8
    // doesn't allow, in UTF-8 the pair C3 BC.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);  // the decoder only decodes when its result is taken
    return !utf8.hasError();
}

bool SameBytesAsFile(const QString &FileName, const QByteArray &Content)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.size() == Content.size() && f.readAll() == Content;
}

}  // namespace

// Sets the options that hold for all pages. The two hooks capture this, so the object must stay at
// one address as long as pb and gu can call them.
TdmBlogToTemplate::TdmBlogToTemplate()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr),
      quAutor(tr)
{
    // Asked once per entry page: prepared once.
    quAutor.setSql(QStringLiteral("SELECT KURZ, ARBEIT, URL FROM QJ_ADR WHERE ID=:ID"));
    pb.WarnungFileNotFound = true;
    pb.WarnungOverwrite = false;
    pb.KommentarZeichen = QStringLiteral("#");
    pb.PunktbefehlZeichen = QStringLiteral(".");
    pb.OnAfterExecute = [this](TvzkPunktbefehl &Sender) { pbAfterExecute(Sender); };
    gu.BildMitBR = false;
    gu.UmlauteWandeln = true;
    gu.EmailadresseVerstecken = true;
    gu.OnInternerLink = [this](const QString &aURL) { return guInternerLink(aURL); };
}

// Turns a title into a lower-case file name: "Über uns & Mehr" becomes "ueber_uns___mehr". Blanks,
// hyphens and dots each become "_", as do other Latin-1 characters that are neither letters a to
// z, digits, umlauts nor "ß"; characters above 255 are kept.
QString TdmBlogToTemplate::UrlName(const QString &Text)
{
    QString out;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u == u'Ä' || u == u'ä')
            out += QStringLiteral("ae");
        else if (u == u'Ö' || u == u'ö')
            out += QStringLiteral("oe");
        else if (u == u'Ü' || u == u'ü')
            out += QStringLiteral("ue");
        else if (u == u'ß')
            out += QStringLiteral("ss");
        else if (u > 255 || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_')
            out += c;
        else
            out += u'_';
    }
    return out.toLower();
}

// Brings a stored name into the form "a/b/c": " Standard\css\.\main.css" gives
// "Standard/css/main.css". An empty result means refusal, and callers have to test for it; it
// comes for a leading slash, a colon as in "C:", a ".." part and an empty name.
QString TdmBlogToTemplate::SafeRelativePath(const QString &Stored)
{
    QString path = Stored.trimmed();
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/') || path.contains(u':'))
        return {};
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p == QStringLiteral(".."))
            return {};
        if (p != QStringLiteral("."))
            parts.append(p);
    }
    return parts.join(u'/');
}

QString TdmBlogToTemplate::guInternerLink(const QString &aURL) const
{
    // "news_0007" becomes "./news_0007.php", while "plan.pdf" has a dot and keeps its ending.
    return aURL.contains(u'.') ? QStringLiteral("./") + aURL : QStringLiteral("./") + aURL + QStringLiteral(".php");
}

// The home page is index.php whatever its URL field says. Otherwise the URL field wins over KURZ
// and keeps its spelling; only one with a separator, a colon or ".." goes through UrlName, so
// "a/b" becomes "a_b.php".
QString TdmBlogToTemplate::CategoryFileName(const TBlogKategorie &K) const
{
    if (IstHeimseite(K))
        return QStringLiteral("index.php");
    const QString url = K.URL.trimmed();
    if (url.isEmpty())
        return UrlName(K.KURZ) + QStringLiteral(".php");
    // A URL name is one plain file name of the site folder.
    if (url.contains(u'/') || url.contains(u'\\') || url.contains(u':') || url.contains(QStringLiteral("..")))
        return UrlName(url) + QStringLiteral(".php");
    return url + QStringLiteral(".php");
}

// Four digits at least: 7 gives news_0007.php, 12345 gives news_12345.php. Links and written pages
// must both take the name from here to match.
QString TdmBlogToTemplate::EntryFileName(int Id)
{
    return QStringLiteral("news_%1.php").arg(Id, 4, 10, QLatin1Char('0'));
}

QString TdmBlogToTemplate::ArchiveFileName(int Year)
{
    return QStringLiteral("archiv_%1.php").arg(Year, 4, 10, QLatin1Char('0'));
}

// Where goes into the statement as text and brings its own WHERE keyword; empty, it gives all
// categories. BaueMenues relies on the order by LFDNR and ID for the menus and for the choice of
// the home page.
QList<TBlogKategorie> TdmBlogToTemplate::Kategorien(const QString &Where)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID, KURZ, TITEL, PFAD, UNTEREBENE, ENTRYPHOTO, TEMPLATE, URL, VATER_ID, EBENE, LFDNR, DATUM, "
                            "HOEHE, BREITE, ")
             + AlsBytes("KOPFTEXT") + QStringLiteral(", ") + AlsBytes("FUSSTEXT") + QStringLiteral(" FROM QJ_BLOGK ") + Where
             + QStringLiteral(" ORDER BY LFDNR, ID"));
    q.execute();
    QList<TBlogKategorie> list;
    for (; !q.eof(); q.next()) {
        TBlogKategorie k;
        const auto s = [&q](const char *n) { return q.field(QLatin1String(n)).asText(); };
        const auto i = [&q](const char *n) { return q.field(QLatin1String(n)).isNull() ? 0 : q.field(QLatin1String(n)).asInt(); };
        k.ID = i("ID");
        k.KURZ = s("KURZ");
        k.TITEL = s("TITEL");
        k.KOPFTEXT = TextAus(q, QStringLiteral("KOPFTEXT"));
        k.FUSSTEXT = TextAus(q, QStringLiteral("FUSSTEXT"));
        k.PFAD = s("PFAD");
        k.UNTEREBENE = s("UNTEREBENE");
        k.ENTRYPHOTO = s("ENTRYPHOTO");
        k.TEMPLATE = s("TEMPLATE");
        k.URL = s("URL");
        k.VATER_ID = i("VATER_ID");
        k.EBENE = i("EBENE");
        k.LFDNR = i("LFDNR");
        k.DATUM = q.field(QStringLiteral("DATUM")).asDateTime();
        k.HOEHE = i("HOEHE");
        k.BREITE = i("BREITE");
        list.append(k);
    }
    return list;
}

TBlogEintrag TdmBlogToTemplate::EintragAus(const FbQuery &Query)
{
    TBlogEintrag e;
    e.ID = Query.field(QStringLiteral("ID")).asInt();
    const FbField autor = Query.field(QStringLiteral("ERSTELLTVON"));
    e.ERSTELLTVON = autor.isNull() ? 0 : autor.asInt();
    e.BETRIFFT = Query.field(QStringLiteral("BETRIFFT")).asText();
    bool ohneAufmacher = true;
    e.TITEL = TextAus(Query, QStringLiteral("TITEL"));
    e.AUFMACHER = TextAus(Query, QStringLiteral("AUFMACHER"), &ohneAufmacher);
    e.TEXT = TextAus(Query, QStringLiteral("TEXT"));
    e.DATUM = Query.field(QStringLiteral("DATUM")).asDateTime();
    e.DATBIS = Query.field(QStringLiteral("DATBIS")).asDateTime();
    // A NULL teaser and an empty one are told apart: only NULL clears MitAufmacher.
    e.MitAufmacher = !ohneAufmacher;
    e.Frontpage = Query.field(QStringLiteral("FRONTPAGE")).asText() == u"J";
    return e;
}

QList<TBlogEintrag> TdmBlogToTemplate::Eintraege(const QString &Where, const QList<QVariant> &Params, int Max)
{
    FbQuery q(tr);
    // The "?" of Where become the named parameters :P0, :P1, ... in order.
    QString sql = QStringLiteral("SELECT * FROM QJ_BLOG B ") + Where;
    // "WHERE B.ID=? AND B.DATUM>?" ends with :P0 and :P1. The search goes on from the place just
    // replaced, which no longer holds a "?". Params must follow the same order, and a "?" inside
    // quoted text would be counted too.
    for (int i = 0, at = 0; (at = int(sql.indexOf(u'?', at))) >= 0; ++i)
        sql.replace(at, 1, QStringLiteral(":P%1").arg(i));
    q.setSql(sql);
    for (int i = 0; i < Params.size(); ++i)
        q.param(i).setVariant(Params[i]);
    q.execute();
    QList<TBlogEintrag> list;
    for (; !q.eof() && (Max <= 0 || list.size() < Max); q.next())
        list.append(EintragAus(q));
    return list;
}

// The flag, not an empty list, tells whether the entries were read, so a blog without entries
// isn't queried again and again. PrepareSite resets both, which empties the list under a reference
// still held. BaueMenues builds on the order: newest first, then subject and ID.
const QList<TBlogEintrag> &TdmBlogToTemplate::Veroeffentlichbar()
{
    if (!FVeroeffentlichbarGelesen) {
        FbQuery q(tr);
        q.setSql(QStringLiteral("SELECT ID, ERSTELLTVON, BETRIFFT, DATUM, DATBIS, FRONTPAGE, ") + AlsBytes("TITEL")
                 + QStringLiteral(", ") + AlsBytes("AUFMACHER") + QStringLiteral(", ") + AlsBytes("TEXT")
                 + QStringLiteral(" FROM QJ_BLOG WHERE ") + NichtGesperrt + QStringLiteral(" ORDER BY DATUM DESC, BETRIFFT, ID"));
        for (q.execute(); !q.eof(); q.next())
            FVeroeffentlichbar.append(EintragAus(q));
        FVeroeffentlichbarGelesen = true;
    }
    return FVeroeffentlichbar;
}

// Copies the accepted entries in the cached order, so a Max above 0 gives the newest matches; 0 or
// less sets no limit.
QList<TBlogEintrag> TdmBlogToTemplate::Auswahl(const std::function<bool(const TBlogEintrag &)> &Passt, int Max)
{
    QList<TBlogEintrag> list;
    for (const TBlogEintrag &e : Veroeffentlichbar()) {
        if (Max > 0 && list.size() >= Max)
            break;
        if (Passt(e))
            list.append(e);
    }
    return list;
}

QString TdmBlogToTemplate::Einstellung(const QString &Key) const
{
    return FSettings.value(Key);
}

void TdmBlogToTemplate::LeseEinstellungen(const QString &TemplateFile)
{
    // The ini file lies beside the template under the same base name, where only the last ending
    // is dropped: "seite.neu.htm" leads to "seite.neu.ini".
    const QFileInfo info(TemplateFile);
    const TIniFile ini(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".ini"));
    // The settings of a UTF-8 set are UTF-8 too; without a mark the ini file reads them as
    // Windows-1252, whose bytes give them back unchanged.
    const bool alsUtf8 = FUtf8 && TextFile::encodingOf(ini.FileName()) == TextFile::Encoding::Windows1252;
    FSettings.clear();
    FKategorieLink.clear();
    for (const Vorgabe &v : Vorgaben) {
        const QString wert = ini.ReadString(QStringLiteral("MUSTER"), QString::fromUtf16(v.Key), QString::fromUtf16(v.Wert));
        // The bytes C3 BC were read as the two characters "Ã¼"; encode turns them back into C3 BC
        // and fromUtf8 makes "ü" of them. The built-in defaults are plain ASCII and pass through
        // unchanged.
        FSettings.insert(QString::fromUtf16(v.Key), alsUtf8 ? QString::fromUtf8(Win1252::encode(wert)) : wert);
    }
    FSettingsOf = TemplateFile;
}

// Meant for the files of a set, where each byte counts, unlike Uebernehmen, which compares the
// text. An identical file isn't opened for writing and so keeps its date.
void TdmBlogToTemplate::SchreibeDatei(const QString &FileName, const QByteArray &Content)
{
    const QString path = FTarget + FileName;
    if (SameBytesAsFile(path, Content))
        return;
    ForceFileDir(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Content) != Content.size())
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(NativePath(path)));
}

bool TdmBlogToTemplate::EntpackeVorlagen(int SetId, int FileId)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID, DATEINAME, DATEI FROM QJ_BLOGT WHERE TEMPLATE_ID=:T ORDER BY DATEINAME"));
    q.param(0).setInt(SetId);
    q.execute();
    FMainTemplate.clear();
    for (; !q.eof(); q.next()) {
        // The set's own folder name is dropped; a name leaving the site folder is ignored.
        const QString stored = SafeRelativePath(q.field(1).asText());
        const QString name = SafeRelativePath(stored.section(u'/', 1));
        if (name.isEmpty())
            continue;
        const QByteArray content = q.field(2).asBytes();
        // Each accepted file is unpacked into the working folder, since LeseEinstellungen looks
        // for the ini file beside the main template there. All but the main template are also put
        // into the site.
        const QString unpacked = FEntpackt.path() + u'/' + name;
        ForceFileDir(unpacked);
        QFile f(unpacked);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
            throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(NativePath(unpacked)));
        f.close();
        if (q.field(0).asInt() == FileId)
            FMainTemplate = unpacked;
        else
            SchreibeDatei(name, content);
    }
    // No accepted file of the set has this FileId: the made-up path gives the check below a name
    // to fail on.
    if (FMainTemplate.isEmpty())
        FMainTemplate = FEntpackt.path() + QStringLiteral("/?");
    return FileExistsMsg(FMainTemplate, true);
}

bool TdmBlogToTemplate::PrepareSite(const QString &TargetFolder)
{
    FTarget = IncludeTrailingDelimiter(QString(TargetFolder).replace(u'\\', u'/'));
    if (!DirExistsMsg(FTarget, true))
        return false;
    TdmPAR &par = dmPAR();
    const int setId = par.GetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), 0);
    const int fileId = par.GetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), 0);
    if (setId == 0 || fileId == 0)
        return false;
    // Date and caches come before BaueMenues, which reads the entries and filters them by
    // FArbeitsdatum; caches left from a former run would bring old entries into the new pages.
    FArbeitsdatum = Clocks::workingDate();
    FVeroeffentlichbar.clear();
    FVeroeffentlichbarGelesen = false;
    FAutoren.clear();
    FTempOrdner = IncludeTrailingDelimiter(GetProgTempDir());
    FAnzNewsHome = par.GetInteger(QStringLiteral("BLOG_ANZNEWSHOME"), 10);
    FNewsVon = FArbeitsdatum.datePart() - par.GetInteger(QStringLiteral("BLOG_MONNEWSVON"), 100);
    FNewsBis = FArbeitsdatum.datePart() + par.GetInteger(QStringLiteral("BLOG_MONNEWSBIS"), 60);
    if (!EntpackeVorlagen(setId, fileId))
        return false;
    // The main template decides for the whole set: every page and include is written alike.
    FUtf8 = VorlageInUtf8(FMainTemplate);
    pb.Utf8 = FUtf8;
    // FUtf8 has to be settled before this, since it decides how the settings are decoded; the
    // menus built further down need these settings in turn.
    LeseEinstellungen(FMainTemplate);

    // Keys and defaults are the same as in TdmBlog::LoadCategoryList, so a change belongs in both
    // places.
    FTitel = par.GetString(QStringLiteral("BLOG_TITEL"), QStringLiteral("Unsere Einrichtungen"));
    FSlogan = par.GetString(QStringLiteral("BLOG_SLOGAN"), QStringLiteral("Neuigkeiten und Termine"));
    FDescription = par.GetString(QStringLiteral("BLOG_DESCRIPTION"), FTitel + QStringLiteral(" - ") + FSlogan);
    FKeywords = par.GetString(QStringLiteral("BLOG_KEYWORDS"), QStringLiteral("Kita, Hort, Neuigkeiten"));
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT KURZ, URL FROM QJ_ADR WHERE ID=:ID"));
    q.param(0).setInt(dmFast().GetEigeneAdresseId());
    q.execute();
    FOwnKurz = q.eof() ? QString() : q.field(0).asText();
    FOwnUrl = q.eof() ? QString() : q.field(1).asText();

    BaueMenues();
    DokumentWerte();
    SchreibeInclude(IncludeMenu12, FMenu12);
    SchreibeInclude(IncludeMenu1, FMenu1);
    SchreibeInclude(IncludeArchiv, FArchivMenu);
    SchreibeInclude(IncludeTermine, FTermineMenu);
    SchreibeInclude(IncludeTopNav, FTopNav);
    return true;
}

// Collects what the pages share: the categories by ID, the home page, the menus, the archive
// years, the categories of each entry and the coming events. Each part is emptied before it is
// filled, because the same object can serve several runs. The settings and the working date must
// be in place.
void TdmBlogToTemplate::BaueMenues()
{
    FKategorie.clear();
    FKategorieLink.clear();
    FHeimId = 0;
    FKategorienListe = Kategorien();
    const QList<TBlogKategorie> &alle = FKategorienListe;
    // The home page is the first root in tree order; every other category has a page of its own.
    for (const TBlogKategorie &k : alle) {
        FKategorie.insert(k.ID, k);
        if (FHeimId == 0 && k.VATER_ID < 0)
            FHeimId = k.ID;
    }
    FMenu.clear();
    FMenu12.clear();
    FMenu1.clear();
    for (const TBlogKategorie &k : alle) {
        // Menu patterns exist for the levels 0 to 2 only, MENUEBENE0V to MENUEBENE2V. FMenu12
        // takes all three levels, FMenu1 and FMenu only 0 and 1.
        if (k.EBENE < 0 || k.EBENE > 2)
            continue;
        const QString url = CategoryFileName(k);
        const QString bez = TextToHtmlEntities(k.KURZ);
        const QString muster = Einstellung(QStringLiteral("MENUEBENE%1V").arg(k.EBENE));
        FMenu12 += Muster(muster, url, bez);
        if (k.EBENE <= 1) {
            FMenu1 += Muster(muster, url, bez);
            FMenu += QStringLiteral("<a class=\"link\" href=\"%1\">%2</a><br class=\"hide\" />").arg(url, bez);
        }
    }
    FTopNav = Muster(Einstellung(QStringLiteral("MENUTOPNAV")), QStringLiteral("./index.php"), QStringLiteral("Home"))
              + Muster(Einstellung(QStringLiteral("MENUTOPNAV")), QStringLiteral("./impressum.php"), QStringLiteral("Impressum"));

    // The archive years and the events come from the entries read once per run.
    FArchivMenu.clear();
    FArchivJahre.clear();
    const TDateTime jahresende = TDateTime::encodeDate(FArbeitsdatum.toDate().year(), 12, 31);
    for (const TBlogEintrag &e : Veroeffentlichbar()) {
        // Newest first, so the years come in descending order.
        if (!e.DATUM.isSet() || e.DATUM > jahresende)
            continue;
        const int jahr = e.DATUM.toDate().year();
        // Equal years stand next to each other, so a look at the last one added is enough: 2024,
        // 2024, 2023 gives 2024, 2023.
        if (!FArchivJahre.isEmpty() && FArchivJahre.last() == jahr)
            continue;
        FArchivJahre.append(jahr);
        FArchivMenu += Muster(Einstellung(QStringLiteral("MENUARCHIVV")), QStringLiteral("./") + ArchiveFileName(jahr),
                              TextToHtmlEntities(QStringLiteral("Archiv %1").arg(jahr, 4, 10, QLatin1Char('0'))));
    }

    // The categories of every entry, read once for all entry pages of the run.
    FKategorienDesEintrags.clear();
    FbQuery q(tr);
    // The join leaves out assignments whose category has no row, and the order gives each entry
    // its categories in tree order.
    q.setSql(QStringLiteral("SELECT G.BLOG_ID, K.ID FROM QJ_BLOGG G JOIN QJ_BLOGK K ON K.ID = G.BLOGK_ID "
                            "ORDER BY G.BLOG_ID, K.LFDNR, K.ID"));
    for (q.execute(); !q.eof(); q.next())
        FKategorienDesEintrags[q.field(0).asInt()].append(q.field(1).asInt());
    q.close();

    FTermineMenu.clear();
    // The events begin the day after the working date and run to the same date a year on:
    // 05.09.2024 takes 06.09.2024 to 05.09.2025.
    const TDateTime von = FArbeitsdatum.datePart() + 1;
    const TDateTime bis = TDateTime::fromDate(FArbeitsdatum.toDate().addMonths(12));
    QList<TBlogEintrag> termine =
        Auswahl([&von, &bis](const TBlogEintrag &e) { return e.DATUM.isSet() && e.DATUM >= von && e.DATUM <= bis; });
    // By date, then (as read) by subject and id.
    std::stable_sort(termine.begin(), termine.end(),
                     [](const TBlogEintrag &a, const TBlogEintrag &b) { return a.DATUM < b.DATUM; });
    for (const TBlogEintrag &e : termine) {
        QString vonbis = DateToStrOrEmpty(e.DATUM);
        if (e.DATBIS.isSet() && e.DATUM < e.DATBIS)
            vonbis += QStringLiteral(" - ") + DateToStrOrEmpty(e.DATBIS);
        // An entry with neither teaser nor text has nothing more to show on a page, so it is named
        // without a link.
        const bool mitSeite = !e.AUFMACHER.trimmed().isEmpty() || !e.TEXT.trimmed().isEmpty();
        const QString bez = mitSeite ? EintragLink(e, e.Titel()) : TextToHtmlEntities(e.Titel());
        FTermineMenu += QString(Einstellung(QStringLiteral("MENUTERMINE")))
                            .replace(QStringLiteral("_VONBIS_"), vonbis)
                            .replace(QStringLiteral("_BEZ_"), bez)
                        + QStringLiteral("\r\n");
    }
}

void TdmBlogToTemplate::SchreibeInclude(const QString &FileName, const QString &Content)
{
    const QString text = Content + QStringLiteral("\r\n");
    // Includes don't pass through pb, so they are encoded here, in the same character set as the
    // pages that take them in.
    Uebernehmen(FUtf8 ? text.toUtf8() : Win1252::encode(text), FTarget + FileName);
}

bool TdmBlogToTemplate::RunTemplate(const QString &FileName, const QString &TemplateFile,
                                    const TvzkPunktbefehlAuswertung &LineHandler, const TvzkPunktbefehlEvent &CommandHandler)
{
    pb.TemplateDateiname = TemplateFile.isEmpty() ? FMainTemplate : TemplateFile;
    // A page with a template of its own replaces FSettings; the next page with the main template
    // gets its settings back through this test, while pages in a row with one template read the
    // ini file once.
    if (pb.TemplateDateiname != FSettingsOf)
        LeseEinstellungen(pb.TemplateDateiname);
    // pbAfterExecute takes only the file name from this path and puts the page directly into
    // FTarget.
    pb.ZielDateiname = FTempOrdner + FileName;
    // The page is made in memory; pbAfterExecute puts it in its place.
    pb.ZielPuffer = &FSeite;
    pb.OnAuswertungZeile = LineHandler;
    pb.OnPunktbefehl = CommandHandler;
    pb.WarnungOverwrite = false;
    return pb.Execute();
}

void TdmBlogToTemplate::pbAfterExecute(TvzkPunktbefehl &Sender)
{
    Uebernehmen(FSeite, FTarget + QFileInfo(Sender.ZielDateiname).fileName());
}

void TdmBlogToTemplate::Uebernehmen(const QByteArray &Content, const QString &Final)
{
    // One opening serves the comparison and the write; a file with the same text is left
    // untouched, so it keeps its date.
    const auto gleich = [&Content](const QByteArray &Bisher) {
        // The test for an empty old file is needed for an include holding just a line end: its
        // joined text is empty as well, and a newly created file would pass for equal and stay at
        // 0 bytes.
        return Bisher == Content || (!Bisher.isEmpty() && AlsEineZeile(Bisher) == AlsEineZeile(Content));
    };
    QFile datei(Final);
    // ReadWrite creates a missing file, which then reads as empty and gets the whole content.
    if (!datei.open(QIODevice::ReadWrite)) {
        // A file that cannot be written may hold the same text already.
        if (datei.open(QIODevice::ReadOnly) && gleich(datei.readAll()))
            return;
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(NativePath(Final)));
    }
    const QByteArray bisher = datei.size() > 0 ? datei.readAll() : QByteArray();
    if (gleich(bisher))
        return;
    // A plain write (no copy forced to disk).
    const bool geleert = bisher.isEmpty() || (datei.seek(0) && datei.resize(0));
    // By now the file is empty and the position at its start, so nothing of a longer former page
    // stays behind. flush brings a failed write to light here, where it can still be raised, not
    // at closing.
    if (!geleert || datei.write(Content) != Content.size() || !datei.flush())
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(NativePath(Final)));
}

TdmBlogToTemplate &dmBlogToTemplate()
{
    return SingleInstance<TdmBlogToTemplate>::get();
}
