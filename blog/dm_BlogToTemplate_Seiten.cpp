// The content of the three page kinds (category, entry, archive) and the runs that write them.

#include "dm_BlogToTemplate.h"

#include "BlogDienst.h"
#include "Clocks.h"
#include "vz7_Tacho.h"
#include "vz7_date.h"
#include "vz7_htm.h"
#include "vz7_sys_files.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// SQL compares NULL as unknown, so a row whose GESPERRT was never filled would drop out without
// the IS NULL part. The outer parentheses matter because Publish joins this text to other
// conditions with AND, which binds tighter than OR.
const QString NichtGesperrt = QStringLiteral("(GESPERRT <> 'J' OR GESPERRT IS NULL)");
const QString ZweigEintraege = QStringLiteral(".ZWEIG.EINTRAEGE");

// The checks search with the placeholder's own UTF-16 text, which costs no conversion.
bool Hat(const QString &Line, const char16_t *Placeholder)
{
    return Line.contains(QStringView(Placeholder));
}

// Replaces every occurrence as literal text. The value is already worked out when this is called,
// so callers with a costly value (a conversion, a list of entries) test with Hat first.
void Ersetze(QString &Line, const char16_t *Placeholder, const QString &Value)
{
    if (Hat(Line, Placeholder))
        Line.replace(QString::fromUtf16(Placeholder), Value);
}

// Placeholder inside the line's <title> elements (each up to its end tag, or to the end of the
// line) replaced by Value: a page title is plain text.
void ErsetzeImTitel(QString &Line, const char16_t *Placeholder, const QString &Value)
{
    const QString platzhalter = QString::fromUtf16(Placeholder);
    // A <title> without an end tag on the same line counts up to the end of the line. After a
    // replacement the search goes on behind the new text, so a value that itself contains "<title"
    // is not treated again and the loop moves forward each time.
    for (qsizetype von = Line.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive); von >= 0;
         von = Line.indexOf(QLatin1String("<title"), von, Qt::CaseInsensitive)) {
        qsizetype bis = Line.indexOf(QLatin1String("</title"), von, Qt::CaseInsensitive);
        if (bis < 0)
            bis = Line.size();
        const QString titel = Line.mid(von, bis - von).replace(platzhalter, Value);
        Line.replace(von, bis - von, titel);
        von += titel.size();
    }
}

// Reads a stored id list in its order and keeps duplicates; empty and non-numeric parts are
// skipped. "3; 7;x;" gives 3 and 7.
QList<int> Ids(const QString &List)
{
    QList<int> ids;
    for (const QString &part : List.split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

}  // namespace

// Text is plain text and is escaped here, so callers pass a raw title; one that was already
// escaped would be escaped twice.
QString TdmBlogToTemplate::EintragLink(const TBlogEintrag &E, const QString &Text) const
{
    return QStringLiteral("<a href=\"./") + EntryFileName(E.ID) + QStringLiteral("\">") + TextToHtmlEntities(Text)
           + QStringLiteral("</a>");
}

// Names and texts are escaped here, while the address and the menus go in as they are, the menus
// being ready HTML. _DOKUMENT.INTRO_ is left out because its content depends on the page; the line
// handlers of the three page kinds fill it themselves.
void TdmBlogToTemplate::DokumentWerte()
{
    // Made once per run; the time is the run's.
    FDokumentWerte = {
        {QStringLiteral("_DOKUMENT.URL_"), FOwnUrl},
        {QStringLiteral("_DOKUMENT.URLBEZ_"), TextToHtmlEntities(QString(FOwnUrl).remove(QStringLiteral("http://")))},
        {QStringLiteral("_DOKUMENT.AUTOR_"), TextToHtmlEntities(FOwnKurz)},
        {QStringLiteral("_DOKUMENT.DATUM_"), DateTimeToStrOrEmpty(FArbeitsdatum.datePart() + Clocks::now().timePart().value())},
        {QStringLiteral("_DOKUMENT.TITEL_"), TextToHtmlEntities(FTitel)},
        {QStringLiteral("_DOKUMENT.SLOGAN_"), TextToHtmlEntities(FSlogan)},
        {QStringLiteral("_DOKUMENT.DESCRIPTION_"), TextToHtmlEntities(FDescription)},
        {QStringLiteral("_DOKUMENT.KEYWORDS_"), TextToHtmlEntities(FKeywords)},
        {QStringLiteral("_DOKUMENT.MENU_"), FMenu},
        {QStringLiteral("_DOKUMENT.MENU1V_"), FMenu1},
        {QStringLiteral("_DOKUMENT.MENU12V_"), FMenu12},
        {QStringLiteral("_DOKUMENT.ARCHIV_"), FArchivMenu},
        {QStringLiteral("_DOKUMENT.TOPNAVITEMS_"), FTopNav},
    };
}

// The pairs are applied in list order, so a later pair also searches the text an earlier one has
// put into the line. The test up front spares lines without such a placeholder all the passes.
void TdmBlogToTemplate::DokumentPlatzhalter(QString &Line) const
{
    if (!Line.contains(QStringLiteral("_DOKUMENT.")))
        return;
    for (const auto &[platzhalter, wert] : FDokumentWerte)
        Line.replace(platzhalter, wert);
}

// Gives the author line of an entry page, asking the database once per address id. An empty result
// is remembered too, so an unknown id costs one query and not one per entry.
QString TdmBlogToTemplate::AutorText(int AdrId)
{
    const auto bekannt = FAutoren.constFind(AdrId);
    if (bekannt != FAutoren.cend())
        return *bekannt;
    FbQuery &q = quAutor;
    q.param(0).setInt(AdrId);
    q.execute();
    // The fields have to be taken before close(). With no row all three stay empty, which leads to
    // an empty author line.
    const QString kurz = q.eof() ? QString() : q.field(0).asText();
    const QString arbeit = q.eof() ? QString() : q.field(1).asText();
    const QString url = q.eof() ? QString() : q.field(2).asText().trimmed();
    q.close();
    QString text;
    // The second field decides whether there is a line at all, yet it is shown only as the text of
    // the link: without a URL just the first field appears.
    if (!arbeit.trimmed().isEmpty()) {
        text = TextToHtmlEntities(kurz);
        if (!url.isEmpty()) {
            const bool absolut = url.startsWith(QStringLiteral("http://")) || url.startsWith(QStringLiteral("https://"));
            text += QStringLiteral(" <a href=\"") + (absolut ? QString() : QStringLiteral("./")) + url.toHtmlEscaped()
                    + QStringLiteral("\">") + TextToHtmlEntities(arbeit) + QStringLiteral("</a>");
        }
    }
    FAutoren.insert(AdrId, text);
    return text;
}

// Builds the news blocks as one string for use in a placeholder; NewsBloeckeSchreiben is the
// counterpart that writes them line by line for the ".ZWEIG.EINTRAEGE" command. The two differ in
// their markup, so a change to the look of the news usually concerns both.
QString TdmBlogToTemplate::NewsBloeckeText(const QList<TBlogEintrag> &List)
{
    QString text;
    const QString crlf = QStringLiteral("\r\n");
    for (const TBlogEintrag &e : List) {
        text += Einstellung(QStringLiteral("NEWSVORSPANN")) + crlf;
        // The title is escaped like every other text of the page.
        text += QStringLiteral("<h2>") + DateToStrOrEmpty(e.DATUM) + u' ' + TextToHtmlEntities(e.Titel())
                + QStringLiteral("</h2>") + crlf;
        text += gu.ConvertTextEscaped(e.AUFMACHER) + crlf;
        // Only entries with a TEXT get the link to their own page; for the others the line stays
        // empty but is still written.
        text += (e.TEXT.trimmed().isEmpty() ? QString() : u' ' + EintragLink(e, QStringLiteral("weiter..."))) + crlf;
        text += Einstellung(QStringLiteral("NEWSABSPANN")) + crlf;
    }
    return text;
}

void TdmBlogToTemplate::NewsBloeckeSchreiben(QIODevice &Target, const QList<TBlogEintrag> &List)
{
    for (const TBlogEintrag &e : List) {
        pb.ZielZeileSchreiben(Target, Einstellung(QStringLiteral("NEWSVORSPANN")));
        // The heading is made by the converter from a line starting with "!!", not written as <h2>
        // as in NewsBloeckeText.
        pb.ZielZeileSchreiben(Target, gu.ConvertTextEscaped(QStringLiteral("!!") + DateToStrOrEmpty(e.DATUM) + u' ' + e.Titel()));
        pb.ZielZeileSchreiben(Target, QStringLiteral("<span>"));
        if (!e.AUFMACHER.trimmed().isEmpty())
            pb.ZielZeileSchreiben(Target, gu.ConvertTextEscaped(e.AUFMACHER));
        pb.ZielZeileSchreiben(Target, e.TEXT.trimmed().isEmpty() ? QString() : u' ' + EintragLink(e, QStringLiteral("weiter...")));
        pb.ZielZeileSchreiben(Target, QStringLiteral("</span>"));
        pb.ZielZeileSchreiben(Target, Einstellung(QStringLiteral("NEWSABSPANN")));
    }
}

// The news of the home page: front page entries with an AUFMACHER whose date lies in the news
// window, both ends included. Auswahl delivers newest first, so the limit cuts off the oldest:
// with 12 matches and a limit of 10 the two oldest are missing. A limit of 0 means all of them.
QList<TBlogEintrag> TdmBlogToTemplate::HeimNews()
{
    return Auswahl([this](const TBlogEintrag &e) {
        return e.DATUM >= FNewsVon && e.DATUM <= FNewsBis && e.MitAufmacher && e.Frontpage;
    }, FAnzNewsHome);
}

// Lists the front page entries dated from the working date onwards, the nearest first and without
// a limit.
QString TdmBlogToTemplate::Veranstaltungen()
{
    QList<TBlogEintrag> list = Auswahl([this](const TBlogEintrag &e) { return e.DATUM >= FArbeitsdatum.datePart() && e.Frontpage; });
    // Auswahl delivers the latest date first, the reverse of what is needed here. The stable sort
    // turns the dates round but keeps entries of the same DATUM in their order by BETRIFFT and ID,
    // which simply reversing the list would not.
    std::stable_sort(list.begin(), list.end(), [](const TBlogEintrag &a, const TBlogEintrag &b) { return a.DATUM < b.DATUM; });
    QString text = Einstellung(QStringLiteral("VERANSTALTUNGEN_VORSPANN")) + QStringLiteral("\r\n");
    for (const TBlogEintrag &e : list)
        text += QString(Einstellung(QStringLiteral("VERANSTALTUNGEN_ZEILE")))
                    .replace(QStringLiteral("_DATUM_"), DateToStrOrEmpty(e.DATUM))
                    .replace(QStringLiteral("_BEZ_"), EintragLink(e, e.Titel()))
                + QStringLiteral("\r\n");
    return text + Einstellung(QStringLiteral("VERANSTALTUNGEN_ABSPANN")) + QStringLiteral("\r\n");
}

// Takes the year's entries dated before the working date, newest first. With a working date of 10
// May, an entry of 9 May is listed and one of 10 May is not yet; that one still counts for
// Veranstaltungen. A year without matches gives just the opening and closing texts.
QString TdmBlogToTemplate::ArchivListe(int Year)
{
    const QList<TBlogEintrag> list = Auswahl([this, Year](const TBlogEintrag &e) {
        return e.DATUM.isSet() && e.DATUM.toDate().year() == Year && e.DATUM < FArbeitsdatum.datePart();
    });
    QString text = Einstellung(QStringLiteral("ARCHIV_VORSPANN"));
    for (const TBlogEintrag &e : list)
        text += QString(Einstellung(QStringLiteral("ARCHIV_ZEILE")))
                    .replace(QStringLiteral("_DATUM_"), DateToStrOrEmpty(e.DATUM))
                    .replace(QStringLiteral("_BEZ_"), EintragLink(e, e.Titel()))
                + QStringLiteral("\r\n");
    return text + Einstellung(QStringLiteral("ARCHIV_ABSPANN")) + QStringLiteral("\r\n");
}

// Links the categories named in UNTEREBENE in their stored order. Ids that are not among the
// categories read for this run are left out, and the home page gets no such list.
QString TdmBlogToTemplate::Unterebene(const TBlogKategorie &K)
{
    if (IstHeimseite(K))
        return {};
    QString text;
    for (const int id : Ids(K.UNTEREBENE)) {
        const auto it = FKategorie.constFind(id);
        if (it != FKategorie.cend())
            text += QStringLiteral(" <a href=\"") + CategoryFileName(*it) + QStringLiteral("\">") + TextToHtmlEntities(it->KURZ)
                    + QStringLiteral("</a><br />");
    }
    return text;
}

// Builds the path line from the ids in PFAD. Unknown ids are dropped before the templates are
// chosen, so the first and last look go to the first and last category really shown. The pointers
// refer to values inside FKategorie, which must not change until the text is finished.
QString TdmBlogToTemplate::Pfadzeile(const TBlogKategorie &K)
{
    QList<const TBlogKategorie *> pfad;
    for (const int id : Ids(K.PFAD)) {
        const auto it = FKategorie.constFind(id);
        if (it != FKategorie.cend())
            pfad.append(&*it);
    }
    QString text = Einstellung(QStringLiteral("PFAD_VORSPANN"));
    for (int i = 0; i < pfad.size(); ++i) {
        // The first position is tested before the last, so a path of one category uses
        // PFAD_WURZEL. Three categories use PFAD_WURZEL, PFAD_PFAD and PFAD_ENDE; two use only the
        // first and the last of these.
        const char *key = i == 0 ? "PFAD_WURZEL" : i == pfad.size() - 1 ? "PFAD_ENDE" : "PFAD_PFAD";
        text += QString(Einstellung(QLatin1String(key)))
                    .replace(QStringLiteral("_URL_"), CategoryFileName(*pfad[i]))
                    .replace(QStringLiteral("_BEZ_"), TextToHtmlEntities(pfad[i]->KURZ));
    }
    return text + Einstellung(QStringLiteral("PFAD_ABSPANN"));
}

// Fills one template line of a category page. The steps run one after another on the same line, so
// a later one also searches the text that earlier ones inserted. Values are worked out only after
// Hat has found their placeholder, since this runs for each line of each category page and some
// values walk through all publishable entries.
void TdmBlogToTemplate::KategorieZeile(const TBlogKategorie &K, QString &Line)
{
    DokumentPlatzhalter(Line);
    // Every placeholder begins with "_".
    if (!Line.contains(u'_'))
        return;
    if (Hat(Line, u"_ZWEIG.TITEL_"))
        Ersetze(Line, u"_ZWEIG.TITEL_", TextToHtmlEntities(K.TITEL.trimmed().isEmpty() ? K.KURZ : K.TITEL));
    if (Hat(Line, u"_ZWEIG.KOPFTEXT_"))
        Ersetze(Line, u"_ZWEIG.KOPFTEXT_", Konvertiert(K.KOPFTEXT));
    if (Hat(Line, u"_ZWEIG.FUSSTEXT_"))
        Ersetze(Line, u"_ZWEIG.FUSSTEXT_", Konvertiert(K.FUSSTEXT));
    if (Hat(Line, u"_ZWEIG.AUTOR_"))
        Ersetze(Line, u"_ZWEIG.AUTOR_", Konvertiert(QString()));
    // A category's own date counts only below the top level: with EBENE 0 the working date is
    // shown even when DATUM is set.
    if (Hat(Line, u"_ZWEIG.DATUM_"))
        Ersetze(Line, u"_ZWEIG.DATUM_", DateToStrOrEmpty(K.EBENE > 0 && K.DATUM.isSet() ? K.DATUM : FArbeitsdatum.datePart()));
    // The list of categories belongs to entry pages, so the placeholder just disappears here. The
    // empty value costs nothing, hence no test beforehand.
    Ersetze(Line, u"_ZWEIG.KATEGORIEN_", QString());
    if (Hat(Line, u"_ZWEIG.UNTEREBENE_"))
        Ersetze(Line, u"_ZWEIG.UNTEREBENE_", Unterebene(K));
    if (Hat(Line, u"_ZWEIG.PFAD_"))
        Ersetze(Line, u"_ZWEIG.PFAD_", Pfadzeile(K));
    // Takes the newest entries of this category up to the home page's limit, without looking at
    // the working date. The ".ZWEIG.EINTRAEGE" command chooses differently: up to the working date
    // and without a limit.
    if (Hat(Line, u"_ZWEIG.BLOGEINTRAEGE_"))
        Ersetze(Line, u"_ZWEIG.BLOGEINTRAEGE_",
                NewsBloeckeText(Auswahl([this, &K](const TBlogEintrag &e) { return FKategorienDesEintrags.value(e.ID).contains(K.ID); },
                                        FAnzNewsHome)));
    if (Hat(Line, u"_VERANSTALTUNGEN_"))
        Ersetze(Line, u"_VERANSTALTUNGEN_", Veranstaltungen());
    if (Hat(Line, u"_BLOG.EINTRAEGE_"))
        Ersetze(Line, u"_BLOG.EINTRAEGE_", NewsBloeckeText(HeimNews()));
    // The intro text appears on categories without a parent; all others have the placeholder
    // removed.
    Ersetze(Line, u"_DOKUMENT.INTRO_", K.VATER_ID > 0 ? QString() : Einstellung(QStringLiteral("INTRO")));
    if (Hat(Line, u"_ZWEIG.ENTRYPHOTO_")) {
        QString foto;
        // Without a picture path foto stays empty and the placeholder vanishes, so no image
        // element with an empty address gets into the page.
        if (!K.ENTRYPHOTO.trimmed().isEmpty())
            foto = QString(Einstellung(QStringLiteral("ENTRYPHOTO")))
                       .replace(QStringLiteral("_URL_"), K.ENTRYPHOTO.toHtmlEscaped())
                       .replace(QStringLiteral("_KURZ_"), TextToHtmlEntities(K.KURZ))
                       .replace(QStringLiteral("_HEIGHT_"), QString::number(K.HOEHE))
                       .replace(QStringLiteral("_WIDTH_"), QString::number(K.BREITE));
        Ersetze(Line, u"_ZWEIG.ENTRYPHOTO_", foto);
    }
}

// Commands other than ".ZWEIG.EINTRAEGE" go into the page unchanged as a line of their own. For
// that command the home page shows the selection of HeimNews, and every other category shows all
// its entries dated up to and including the working date. Entries without a date are left out
// there.
void TdmBlogToTemplate::KategorieBefehl(const TBlogKategorie &K, QIODevice &Target, const QString &Command)
{
    if (Command != ZweigEintraege) {
        pb.ZielZeileSchreiben(Target, Command);
        return;
    }
    if (IstHeimseite(K)) {
        NewsBloeckeSchreiben(Target, HeimNews());
        return;
    }
    NewsBloeckeSchreiben(Target, Auswahl([this, &K](const TBlogEintrag &e) {
                             return e.DATUM.isSet() && e.DATUM <= FArbeitsdatum.datePart() && FKategorienDesEintrags.value(e.ID).contains(K.ID);
                         }));
}

// Joins the links of an entry's categories. Each link is made on first use and then kept in
// FKategorieLink, because the same few categories return on many entry pages. An entry without
// categories gives an empty text.
QString TdmBlogToTemplate::KategorieLinks(int EntryId)
{
    QString text;
    for (const int id : FKategorienDesEintrags.value(EntryId)) {
        auto link = FKategorieLink.constFind(id);
        if (link == FKategorieLink.cend()) {
            const auto it = FKategorie.constFind(id);
            if (it == FKategorie.cend())
                continue;
            // Inserting can rearrange the hash and make the old iterator invalid, so link takes
            // over the one that insert returns.
            link = FKategorieLink.insert(id, QString(Einstellung(QStringLiteral("KATEGORIEN")))
                                                 .replace(QStringLiteral("_URL_"), CategoryFileName(*it))
                                                 .replace(QStringLiteral("_BEZ_"), TextToHtmlEntities(it->KURZ)));
        }
        text += *link;
    }
    return text;
}

// Fills the same template as a category page, but from an entry: AUFMACHER takes the place of the
// head text and TEXT that of the foot text. Placeholders that only make sense for a category, such
// as the sub-level, the photo and the intro, are emptied.
void TdmBlogToTemplate::EintragZeile(const TBlogEintrag &E, QString &Line)
{
    DokumentPlatzhalter(Line);
    if (Line.contains(QStringLiteral("_ZWEIG."))) {
        if (Hat(Line, u"_ZWEIG.TITEL_")) {
            // The <title> has to come first. In
            // "<title>_ZWEIG.TITEL_</title><h1>_ZWEIG.TITEL_</h1>" this call fills the first place
            // with escaped plain text and leaves the second for the converted title; in the other
            // order the converter's markup would end up in the page title too.
            ErsetzeImTitel(Line, u"_ZWEIG.TITEL_", TextToHtmlEntities(E.Titel()));
            Ersetze(Line, u"_ZWEIG.TITEL_", Konvertiert(E.Titel()));
        }
        if (Hat(Line, u"_ZWEIG.KOPFTEXT_"))
            Ersetze(Line, u"_ZWEIG.KOPFTEXT_", Konvertiert(E.AUFMACHER));
        if (Hat(Line, u"_ZWEIG.FUSSTEXT_"))
            Ersetze(Line, u"_ZWEIG.FUSSTEXT_", Konvertiert(E.TEXT));
        if (Hat(Line, u"_ZWEIG.AUTOR_"))
            Ersetze(Line, u"_ZWEIG.AUTOR_", AutorText(E.ERSTELLTVON));
        if (Hat(Line, u"_ZWEIG.DATUM_"))
            Ersetze(Line, u"_ZWEIG.DATUM_", Konvertiert(DateToStrOrEmpty(E.DATUM)));
        if (Hat(Line, u"_ZWEIG.UNTEREBENE_"))
            Ersetze(Line, u"_ZWEIG.UNTEREBENE_", Konvertiert(QString()));
        if (Hat(Line, u"_ZWEIG.ENTRYPHOTO_"))
            Ersetze(Line, u"_ZWEIG.ENTRYPHOTO_", Konvertiert(QString()));
        if (Hat(Line, u"_ZWEIG.KATEGORIEN_"))
            Ersetze(Line, u"_ZWEIG.KATEGORIEN_", KategorieLinks(E.ID));
    }
    if (Line.contains(QStringLiteral("_DOKUMENT.INTRO_")))
        Ersetze(Line, u"_DOKUMENT.INTRO_", Konvertiert(QString()));
}

// Fills one line of an archive page, with the year's list in the place of the head text. The year
// comes from FArchivJahr and not from a parameter, so it must be set before RunTemplate starts.
void TdmBlogToTemplate::ArchivZeile(QString &Line)
{
    DokumentPlatzhalter(Line);
    if (Line.contains(QStringLiteral("_ZWEIG."))) {
        // The year is padded to four digits: 2023 gives "Archiv 2023" and 987 gives "Archiv 0987".
        Ersetze(Line, u"_ZWEIG.TITEL_", QStringLiteral("Archiv %1").arg(FArchivJahr, 4, 10, QLatin1Char('0')));
        if (Line.contains(QStringLiteral("_ZWEIG.KOPFTEXT_")))
            Ersetze(Line, u"_ZWEIG.KOPFTEXT_", ArchivListe(FArchivJahr));
        // An archive page has no values for these, and without this step their names would be
        // readable in the finished page.
        for (const char16_t *p : {u"_ZWEIG.FUSSTEXT_", u"_ZWEIG.AUTOR_", u"_ZWEIG.DATUM_", u"_ZWEIG.UNTEREBENE_",
                                  u"_ZWEIG.ENTRYPHOTO_", u"_ZWEIG.KATEGORIEN_"})
            Ersetze(Line, p, QString());
    }
    Ersetze(Line, u"_DOKUMENT.INTRO_", QString());
}

namespace {

// Commands of entry and archive pages: ".ZWEIG.EINTRAEGE" writes nothing.
void NurDurchreichen(TvzkPunktbefehl &Sender, QIODevice &Target, const QString &Command)
{
    // Without this test the command itself would be written into the page as text.
    if (Command != ZweigEintraege)
        Sender.ZielZeileSchreiben(Target, Command);
}

}  // namespace

// PrepareSite stands first in the condition because the category lookup and the template path
// below use what it has read. k is a local copy that both handlers refer to, so it must live until
// RunTemplate returns.
QString TdmBlogToTemplate::WriteOneCategory(int CategoryId, const QString &TargetFolder)
{
    if (!PrepareSite(TargetFolder) || !FKategorie.contains(CategoryId))
        return {};
    const TBlogKategorie k = FKategorie.value(CategoryId);
    // A category's own template is a plain file name beside the main template.
    const QString eigene = SafeRelativePath(k.TEMPLATE);
    const QString vorlage = QFileInfo(FMainTemplate).path() + u'/' + eigene;
    // A category's template is used only when it lies directly beside the main template and
    // exists: "sport.html" can qualify, "sub/sport.html" cannot. Otherwise an empty name is
    // passed, which stands for the main template. Publish applies the same rule, so both places
    // have to change together.
    const bool mitEigener = !eigene.isEmpty() && !eigene.contains(u'/') && QFileInfo(vorlage).isFile();
    const QString datei = CategoryFileName(k);
    RunTemplate(datei, mitEigener ? vorlage : QString(),
                [this, &k](TvzkPunktbefehl &, QString &Line) { KategorieZeile(k, Line); },
                [this, &k](TvzkPunktbefehl &, QIODevice &Target, const QString &Command) { KategorieBefehl(k, Target, Command); });
    return datei;
}

// Reads the one entry by its ID instead of looking it up in Veroeffentlichbar(). The file name is
// made from the ID of the row found.
QString TdmBlogToTemplate::WriteOneEntry(int EntryId, const QString &TargetFolder)
{
    if (!PrepareSite(TargetFolder))
        return {};
    const QList<TBlogEintrag> list = Eintraege(QStringLiteral("WHERE ID=?"), {EntryId});
    if (list.isEmpty())
        return {};
    const TBlogEintrag e = list.first();
    const QString datei = EntryFileName(e.ID);
    RunTemplate(datei, QString(), [this, &e](TvzkPunktbefehl &, QString &Line) { EintragZeile(e, Line); }, NurDurchreichen);
    return datei;
}

// The year is not compared with FArchivJahre; one without entries gives a page with an empty list.
QString TdmBlogToTemplate::WriteArchiveYear(int Year, const QString &TargetFolder)
{
    if (!PrepareSite(TargetFolder))
        return {};
    // ArchivZeile reads this member while the template runs, so it has to be set first.
    FArchivJahr = Year;
    const QString datei = ArchiveFileName(Year);
    RunTemplate(datei, QString(), [this](TvzkPunktbefehl &, QString &Line) { ArchivZeile(Line); }, NurDurchreichen);
    return datei;
}

// Writes the category pages alone: no entry or archive pages, and no stamp.
void TdmBlogToTemplate::WriteTree(const QString &TargetFolder)
{
    Publish(TargetFolder, Lauf::Baum);
}

// Writes all category and archive pages, but only those entry pages whose entry is new or was
// saved after its last publication.
void TdmBlogToTemplate::PublishNew(const QString &TargetFolder)
{
    Publish(TargetFolder, Lauf::Neue);
}

void TdmBlogToTemplate::PublishAll(const QString &TargetFolder)
{
    Publish(TargetFolder, Lauf::Alle);
}

// The common run behind WriteTree, PublishNew and PublishAll: prepare the site, choose the
// entries, write category, entry and archive pages, then stamp. A cancelled run returns before the
// stamp, so its entries stay due for the next run; pages written up to then remain in the folder.
void TdmBlogToTemplate::Publish(const QString &TargetFolder, Lauf Art)
{
    // One clock for the stamp and the entry editor's save time (the real clock), taken before
    // the site's preparation reads the entries: an entry saved during the run stays new.
    const TDateTime stempel = Clocks::now();
    if (!PrepareSite(TargetFolder))
        return;
    // The categories in tree order, as the site's preparation read them.
    const QList<TBlogKategorie> kategorien = FKategorienListe;
    QList<TBlogEintrag> eintraege;
    // An entry published at 10:00 and saved again at 10:05 is chosen, one last saved at 9:55 is
    // not. One that was never published has no PUBLISHED value and needs the test for NULL.
    if (Art == Lauf::Neue)
        eintraege = Eintraege(QStringLiteral("WHERE (ERSTELLTAM>PUBLISHED OR PUBLISHED IS NULL) AND ") + NichtGesperrt
                              + QStringLiteral(" ORDER BY ID"));
    else if (Art == Lauf::Alle) {
        // This is a copy, so sorting it by ID leaves the run's own list newest first, an order
        // that the news and archive lists rely on.
        eintraege = Veroeffentlichbar();
        std::sort(eintraege.begin(), eintraege.end(), [](const TBlogEintrag &a, const TBlogEintrag &b) { return a.ID < b.ID; });
    }

    TvzkTacho tacho;
    // The total covers categories and entries; archive pages are not counted and make no step.
    tacho.StartRun(QStringLiteral("Ausgeben nach ") + NativePath(FTarget), int(kategorien.size() + eintraege.size()), false);
    // The destructor stops the progress display on every way out of the method, including the
    // early returns after a cancel.
    struct Ende {
        TvzkTacho &t;
        ~Ende() { t.Stop(); }
    } ende{tacho};
    // The window moves a few times a second: every step lets all pending events run.
    int offen = 0;
    QElapsedTimer takt;
    takt.start();
    // Pages finished since the last update are counted in offen and reported together, so the
    // progress stays right although not every page updates it. At 30 ms a page, the fourth passes
    // the 100 ms mark and StepBy gets 4.
    const auto schritt = [&tacho, &offen, &takt] {
        ++offen;
        if (takt.elapsed() >= 100) {
            tacho.StepBy(offen);
            offen = 0;
            takt.restart();
        }
    };
    const auto seite = [this](const QString &datei, const TvzkPunktbefehlAuswertung &zeile, const TvzkPunktbefehlEvent &befehl,
                              const QString &vorlage = QString()) { RunTemplate(datei, vorlage, zeile, befehl); };
    // The handlers hold a reference to k, which is fine because RunTemplate uses them within the
    // same pass of the loop and the local list does not change.
    for (const TBlogKategorie &k : kategorien) {
        if (tacho.Cancelled)
            return;
        const QString eigene = SafeRelativePath(k.TEMPLATE);
        const QString vorlage = QFileInfo(FMainTemplate).path() + u'/' + eigene;
        const bool mitEigener = !eigene.isEmpty() && !eigene.contains(u'/') && QFileInfo(vorlage).isFile();
        seite(CategoryFileName(k), [this, &k](TvzkPunktbefehl &, QString &Line) { KategorieZeile(k, Line); },
              [this, &k](TvzkPunktbefehl &, QIODevice &Target, const QString &Command) { KategorieBefehl(k, Target, Command); },
              mitEigener ? vorlage : QString());
        schritt();
    }
    for (const TBlogEintrag &e : eintraege) {
        if (tacho.Cancelled)
            return;
        seite(EntryFileName(e.ID), [this, &e](TvzkPunktbefehl &, QString &Line) { EintragZeile(e, Line); }, NurDurchreichen);
        schritt();
    }
    // From here on only the two publishing runs continue.
    if (Art == Lauf::Baum)
        return;
    // Archive pages are written even when no entry is new: their lists end before the working
    // date, so they can grow merely because a day has passed.
    for (const int jahr : FArchivJahre) {
        if (tacho.Cancelled)
            return;
        FArchivJahr = jahr;
        seite(ArchiveFileName(jahr), [this](TvzkPunktbefehl &, QString &Line) { ArchivZeile(Line); }, NurDurchreichen);
    }
    // Reached only when no loop was cancelled. The reading transaction is finished before the
    // stamp is set, which BlogDienst does on the same connection; the flag tells it whether this
    // was a run for new entries only.
    tr.commit();
    BlogDienst::StempleVeroeffentlicht(tr.connection(), Art == Lauf::Neue, stempel);
}
