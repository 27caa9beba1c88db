#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "vz7_PirolToHtml.h"
#include "vz7_Punktbefehl.h"

#include <QHash>
#include <functional>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// Writes the blog as a static web site of PHP pages into a local folder: the stored template
// set is unpacked, its files copied to the site, and the main template (or a category's own
// template) run once per page, its placeholders replaced by the categories, entries and site
// texts. A page whose text did not change keeps its file and date. A set whose main template
// is UTF-8 (byte-order mark, "charset=utf-8" or valid UTF-8 beyond ASCII) is read and written
// in UTF-8, every other set in Windows-1252.

// One category row as the pages use it.
struct TBlogKategorie {
    int ID = 0;
    QString KURZ, TITEL, KOPFTEXT, FUSSTEXT, PFAD, UNTEREBENE, ENTRYPHOTO, TEMPLATE, URL;
    int VATER_ID = 0;  // 0 for an empty parent
    int EBENE = 0;
    int LFDNR = 0;
    TDateTime DATUM;
    int HOEHE = 0, BREITE = 0;
};

// One entry row as the pages use it.
struct TBlogEintrag {
    int ID = 0;
    int ERSTELLTVON = 0;
    QString BETRIFFT, TITEL, AUFMACHER, TEXT;
    TDateTime DATUM, DATBIS;
    bool MitAufmacher = false;  // AUFMACHER is not NULL
    bool Frontpage = false;     // FRONTPAGE "J"
    // TITEL, or BETRIFFT when TITEL is empty.
    QString Titel() const { return TITEL.trimmed().isEmpty() ? BETRIFFT : TITEL; }
};

class TdmBlogToTemplate {
public:
    TdmBlogToTemplate();

    // The common first step of every run: target checked, template set unpacked and copied,
    // settings, site texts and menus read, include files written. False when nothing may be
    // written (a missing folder or main template is reported; no set chosen is silent).
    bool PrepareSite(const QString &TargetFolder);
    void WriteTree(const QString &TargetFolder);
    void PublishNew(const QString &TargetFolder);
    void PublishAll(const QString &TargetFolder);
    // The page's file name; empty when the site could not be prepared or the row is missing.
    QString WriteOneCategory(int CategoryId, const QString &TargetFolder);
    QString WriteOneEntry(int EntryId, const QString &TargetFolder);
    QString WriteArchiveYear(int Year, const QString &TargetFolder);

    // "Ä" "ä" → "ae" (likewise ö, ü), "ß" → "ss", every other character up to code 255 that is
    // no digit, ASCII letter or "_" → "_", lower-cased.
    static QString UrlName(const QString &Text);
    // A stored path ("\" or "/" separated) as a path below the site folder; empty when it would
    // leave the folder (absolute, a drive, "..") or names no file.
    static QString SafeRelativePath(const QString &Stored);
    QString guInternerLink(const QString &aURL) const;
    void pbAfterExecute(TvzkPunktbefehl &Sender);
    bool RunTemplate(const QString &FileName, const QString &TemplateFile, const TvzkPunktbefehlAuswertung &LineHandler,
                     const TvzkPunktbefehlEvent &CommandHandler);

    // The page file of a category: "index.php" for the home page, else its URL name + ".php".
    QString CategoryFileName(const TBlogKategorie &K) const;
    static QString EntryFileName(int Id);
    static QString ArchiveFileName(int Year);

    FbTransaction tr;  // reads only; the run's one write, the stamp, is an action of BlogDienst
    FbQuery qu;
    FbQuery quAutor;
    TvzkPunktbefehl pb;
    TvzkPirolToHtml gu;

private:
    enum class Lauf { Baum, Neue, Alle };
    void Publish(const QString &TargetFolder, Lauf Art);
    bool EntpackeVorlagen(int SetId, int FileId);
    void LeseEinstellungen(const QString &TemplateFile);
    QString Einstellung(const QString &Key) const;
    void BaueMenues();
    void SchreibeInclude(const QString &FileName, const QString &Content);
    void SchreibeDatei(const QString &FileName, const QByteArray &Content);
    // Puts a finished page or include file in its place in the site, unless the file there
    // already has the same text.
    void Uebernehmen(const QByteArray &Content, const QString &Final);

    QList<TBlogKategorie> Kategorien(const QString &Where = QString());
    QList<TBlogEintrag> Eintraege(const QString &Where, const QList<QVariant> &Params = {}, int Max = 0);
    // Every entry that may be published, newest first (DATUM descending, then BETRIFFT, ID), read
    // once per run: the news, event and archive lists of the pages are taken from it.
    const QList<TBlogEintrag> &Veroeffentlichbar();
    // Of those, the ones Passt takes, at most Max (0: all), in that order.
    QList<TBlogEintrag> Auswahl(const std::function<bool(const TBlogEintrag &)> &Passt, int Max = 0);
    static TBlogEintrag EintragAus(const FbQuery &Query);
    bool IstHeimseite(const TBlogKategorie &K) const { return K.ID == FHeimId; }

    // Page content (dm_BlogToTemplate_Seiten.cpp).
    void DokumentWerte();
    void DokumentPlatzhalter(QString &Line) const;
    void KategorieZeile(const TBlogKategorie &K, QString &Line);
    void KategorieBefehl(const TBlogKategorie &K, QIODevice &Target, const QString &Command);
    void EintragZeile(const TBlogEintrag &E, QString &Line);
    void ArchivZeile(QString &Line);
    QString EintragLink(const TBlogEintrag &E, const QString &Text) const;
    QString AutorText(int AdrId);
    QString NewsBloeckeText(const QList<TBlogEintrag> &List);
    void NewsBloeckeSchreiben(QIODevice &Target, const QList<TBlogEintrag> &List);
    QList<TBlogEintrag> HeimNews();
    QString Veranstaltungen();
    QString ArchivListe(int Year);
    QString Pfadzeile(const TBlogKategorie &K);
    QString Unterebene(const TBlogKategorie &K);
    QString KategorieLinks(int EntryId);
    QString Konvertiert(const QString &Text) { return gu.ConvertText(Text); }

    QTemporaryDir FEntpackt;
    // The page of the current run, made in memory.
    QByteArray FSeite;
    QString FTarget, FMainTemplate, FSettingsOf;
    // The set's templates, settings, pages and includes are UTF-8 (else Windows-1252).
    bool FUtf8 = false;
    // The program's temporary folder, looked up once per run: it names the pages made in memory.
    QString FTempOrdner;
    QHash<QString, QString> FSettings;
    QString FTitel, FSlogan, FDescription, FKeywords, FOwnUrl, FOwnKurz;
    QString FMenu, FMenu12, FMenu1, FTopNav, FArchivMenu, FTermineMenu;
    QHash<int, TBlogKategorie> FKategorie;
    QList<TBlogKategorie> FKategorienListe;
    QHash<int, QList<int>> FKategorienDesEintrags;
    // A category's link in the entry pages' category lists, made once per run and template.
    QHash<int, QString> FKategorieLink;
    QList<std::pair<QString, QString>> FDokumentWerte;
    QList<TBlogEintrag> FVeroeffentlichbar;
    bool FVeroeffentlichbarGelesen = false;
    // The author lines of the run's entry pages, by address id.
    QHash<int, QString> FAutoren;
    int FAnzNewsHome = 10;
    TDateTime FNewsVon, FNewsBis;
    int FHeimId = 0;
    int FArchivJahr = 0;
    // The years of the archive menu, newest first.
    QList<int> FArchivJahre;
    TDateTime FArbeitsdatum;
};

TdmBlogToTemplate &dmBlogToTemplate();
