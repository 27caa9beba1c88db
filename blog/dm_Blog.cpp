/*
 * Serves the blog's editors: it fills trees and combo boxes from the category and template tables,
 * imports templates and appointments, and turns entries into HTML for the clipboard. Reading runs
 * through the shared transaction tr, while changes to the blog tables are gathered here as plain
 * lists and handed to BlogDienst in one call. LoadCategoryList feeds a cache that the tree and the
 * category combos share; after a change it stays as it was until LoadCategoryList runs again.
 * Import files are read completely, and questions answered, before the first write.
 */
#include "dm_Blog.h"

#include "BlogDienst.h"
#include "Clocks.h"
#include "Exceptions.h"
#include "SingleInstances.h"
#include "Win1252.h"
#include "blog_Anzeige.h"
#include "dFormSL.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "dm_BlogToTemplate.h"
#include "vz7_Baum.h"
#include "vz7_KeyComboBox.h"
#include "vz7_Tacho.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include "UserInteraction.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

// Read committed lets each new query see what BlogDienst has committed meanwhile, although tr
// itself is read-only; a snapshot would go on showing the old rows.
TdmBlog::TdmBlog()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly), qu(tr)
{
}

void TdmBlog::LoadCategoryList()
{
    FCategoryList.clear();
    FNoCategoryKey = 1;
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID,KURZ,VATER_ID,LFDNR,EBENE FROM QJ_BLOGK ORDER BY LFDNR,KURZ"));
    q.execute();
    for (; !q.eof(); q.next()) {
        // Each field ends with ";", so a row reads "8;Hort;3;2;1;" and the fill methods pick their
        // fields by position. A change to the column order means changing their section numbers
        // too.
        QString line;
        for (int i = 0; i < 5; ++i)
            line += q.field(i).asText() + u';';
        FCategoryList.append(line);
        // One above the highest ID, so the key can't meet a real category: IDs 3 and 8 give 9, an
        // empty table leaves 1. The key can change with a reload and holds only as long as the
        // list it came with.
        FNoCategoryKey = qMax(FNoCategoryKey, q.field(0).asInt() + 1);
    }
    q.close();
    TdmPAR &par = dmPAR();
    Titel = par.GetString(QStringLiteral("BLOG_TITEL"), QStringLiteral("Unsere Einrichtungen"));
    Slogan = par.GetString(QStringLiteral("BLOG_SLOGAN"), QStringLiteral("Neuigkeiten und Termine"));
    Description = par.GetString(QStringLiteral("BLOG_DESCRIPTION"), Titel + QStringLiteral(" - ") + Slogan);
    Keywords = par.GetString(QStringLiteral("BLOG_KEYWORDS"), QStringLiteral("Kita, Hort, Neuigkeiten"));
}

const QStringList &TdmBlog::CategoryList()
{
    if (FCategoryList.isEmpty())
        LoadCategoryList();
    return FCategoryList;
}

int TdmBlog::NoCategoryKey()
{
    if (FCategoryList.isEmpty())
        LoadCategoryList();
    return FNoCategoryKey;
}

void TdmBlog::FillCategoryTree(TvzkBaum &Tree)
{
    const QStringList &liste = CategoryList();
    Tree.SetUpdating(true);
    // The destructor ends the update state on each way out, even when a call in the loop throws;
    // otherwise the tree would stay in it.
    struct Ende {
        TvzkBaum &t;
        ~Ende() { t.SetUpdating(false); }
    } ende{Tree};
    Tree.ClearKnoten();
    // The order by LFDNR matters here, as AddKnoten places a node by its level: levels 0, 1, 1, 0
    // give one root with two children, then a second root.
    for (const QString &zeile : liste) {
        auto *obj = new TvzkBaumObj;
        obj->ID = zeile.section(u';', 0, 0).toInt();
        obj->Text = zeile.section(u';', 1, 1);
        obj->VaterID = zeile.section(u';', 2, 2).isEmpty() ? 0 : zeile.section(u';', 2, 2).toInt();
        obj->LfdNr = zeile.section(u';', 3, 3).toInt();
        obj->Ebene = zeile.section(u';', 4, 4).toInt();
        // A node joins the last node above it whose level is one less (else the top).
        Tree.AddKnoten(obj->Ebene, obj);
    }
}

void TdmBlog::LoadCategoryNode(int Id, TvzkBaumObj &Node)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID, LFDNR, EBENE, VATER_ID, KURZ FROM QJ_BLOGK WHERE ID=:ID"));
    q.param(0).setInt(Id);
    q.execute();
    // Node keeps its former content when the row is gone.
    if (q.eof())
        return;
    const auto zahl = [&q](int i) { return q.field(i).isNull() ? 0 : q.field(i).asInt(); };
    Node.ID = zahl(0);
    Node.LfdNr = zahl(1);
    Node.Ebene = zahl(2);
    Node.VaterID = zahl(3);
    Node.Text = q.field(4).asText();
}

BlogDienst::TKategorieKnoten TdmBlog::Knoten(const TvzkBaumObj &Node)
{
    // Parent and level are taken from the tree item rather than from VaterID and Ebene, because
    // these can still hold the stored values after a move in the tree. A node without an item
    // falls back to the parent -1 and its own Ebene.
    const QTreeWidgetItem *vater = Node.Knoten ? Node.Knoten->parent() : nullptr;
    const TvzkBaumObj *vaterObj = vater ? TvzkBaum::ObjOf(vater) : nullptr;
    return {Node.ID, vaterObj ? vaterObj->ID : -1, Node.LfdNr, Node.Knoten ? TvzkBaum::LevelOf(Node.Knoten) : Node.Ebene,
            Node.GetPfad(), Node.GetUnterEbene()};
}

QList<BlogDienst::TKategorieKnoten> TdmBlog::Knoten(TvzkBaum &Tree)
{
    QList<BlogDienst::TKategorieKnoten> knoten;
    // SpeichernAlle serves only as a walk over the nodes here: the handler set for this call
    // collects them instead of saving, and the former handler is put back afterwards.
    const auto vorher = Tree.OnKnotenSpeichern;
    Tree.OnKnotenSpeichern = [&knoten](QObject *, int, TvzkBaumObj *Node) { knoten.append(Knoten(*Node)); };
    Tree.SpeichernAlle();
    Tree.OnKnotenSpeichern = vorher;
    return knoten;
}

void TdmBlog::SaveCategoryTree(TvzkBaum &Tree)
{
    try {
        BlogDienst::SpeichereBaum(tr.connection(), Knoten(Tree));
    } catch (const std::exception &e) {
        ShowFIBError(e, QString());
        // Raised again so that the caller doesn't take the tree for saved.
        throw;
    }
}

bool TdmBlog::DeleteCategory(const TvzkBaumObj &Node, TvzkBaum &Tree)
{
    // The node itself, then its descendants: ID 2 with "4;7" below it gives 2, 4, 7. Empty parts
    // are skipped, since toInt would turn them into an ID 0.
    QList<int> ids{Node.ID};
    for (const QString &id : Node.GetAlleUnterIDs().split(u';', Qt::SkipEmptyParts))
        ids.append(id.toInt());
    const BlogDienst::TUmfang umfang = BlogDienst::KategorienUmfang(tr, ids);
    if (!JaNeinFrage(QStringLiteral("Wollen Sie den Eintrag löschen?\rMit ihm werden %1 Kategorien gelöscht; %2 "
                                    "Blog-Einträge verlieren ihre Zuordnung zu ihnen.")
                         .arg(umfang.Kategorien)
                         .arg(umfang.Eintraege)))
        return false;
    // Knoten(Tree) still contains the nodes being deleted, as the tree isn't touched; the service
    // therefore gets their ids as well, to tell them from the rest it saves.
    BlogDienst::LoescheKategorien(tr.connection(), ids, Knoten(Tree));
    return true;
}

void TdmBlog::FillParentCombo(TvzkKeyComboBox &Box)
{
    Box.Clear();
    Box.AddKeyInt(0, QStringLiteral("Erster Eintrag (Wurzel)"));
    for (const QString &zeile : CategoryList())
        Box.AddKeyInt(zeile.section(u';', 0, 0).toInt(), zeile.section(u';', 1, 1));
}

int TdmBlog::FillCategoryFilterCombo(TvzkKeyComboBox &Box)
{
    const int ohne = NoCategoryKey();
    Box.Clear();
    Box.AddKeyInt(0, QStringLiteral("Alle Kategorien"));
    Box.AddKeyInt(ohne, QStringLiteral("ohne Kategorien"));
    for (const QString &zeile : CategoryList())
        Box.AddKeyInt(zeile.section(u';', 0, 0).toInt(), zeile.section(u';', 1, 1));
    return ohne;
}

void TdmBlog::FillTemplateSetCombo(TvzkKeyComboBox &Box)
{
    Box.Clear();
    Box.AddKeyInt(0, QStringLiteral("Nicht zugeordnet."));
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID, BEZ FROM QJ_UNIVERS WHERE TITEL_ID=61 ORDER BY BEZ, ID"));
    for (q.execute(); !q.eof(); q.next())
        Box.AddKeyInt(q.field(0).asInt(), q.field(1).asText());
}

void TdmBlog::FillTemplateFileCombo(TvzkKeyComboBox &Box, int TemplateId)
{
    Box.Clear();
    Box.AddKey(QStringLiteral("0"), QString());
    FbQuery q(tr);
    q.setSql(TemplateId == 0 ? QStringLiteral("SELECT ID, DATEINAME FROM QJ_BLOGT ORDER BY DATEINAME")
                             : QStringLiteral("SELECT ID, DATEINAME FROM QJ_BLOGT WHERE TEMPLATE_ID=:T ORDER BY DATEINAME"));
    // The statement for all files has no parameter, so there is a param(0) to set only when a set
    // is given.
    if (TemplateId != 0)
        q.param(0).setInt(TemplateId);
    for (q.execute(); !q.eof(); q.next())
        Box.AddKeyInt(q.field(0).asInt(), q.field(1).asText());
}

bool TdmBlog::DeleteTemplateSet(int SetId)
{
    if (SetId == 0)
        return false;
    const bool inGebrauch = dmPAR().GetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), 0) == SetId;
    // The set in use: without it no site can be written any more.
    const QString frage = inGebrauch ? QStringLiteral("Das Template wird zurzeit für den Blog benutzt; ohne es wird keine "
                                                      "Seite mehr ausgegeben.\rSoll der Datensatz gelöscht werden ?")
                                     : QStringLiteral("Soll der Datensatz gelöscht werden ?");
    if (!JaNeinFrage(frage))
        return false;
    BlogDienst::LoescheVorlagensatz(tr.connection(), SetId);
    return true;
}

void TdmBlog::AssignCategory(int EntryId, int CategoryId)
{
    BlogDienst::OrdneZu(tr.connection(), {EntryId}, CategoryId);
}

void TdmBlog::AssignCategoryByWord(const QString &Word, int CategoryId)
{
    // Both sides are raised to capitals here rather than in SQL. QString turns "ß" into "SS", so
    // "strasse" also finds "Straße". An empty word is contained in any text and therefore hits
    // every entry.
    const QString wort = Word.toUpper();
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID, BETRIFFT, TITEL, AUFMACHER, TEXT FROM QJ_BLOG ORDER BY ID"));
    q.execute();
    QList<int> treffer;
    for (; !q.eof(); q.next())
        for (int i = 1; i <= 4; ++i)
            if (q.field(i).asText().toUpper().contains(wort)) {
                treffer.append(q.field(0).asInt());
                // One hit is enough: a word found in both title and text must not list the entry
                // twice.
                break;
            }
    q.close();
    TvzkTacho tacho;
    tacho.StartRun(QStringLiteral("Kategorien zuordnen"), int(treffer.size()), false);
    BlogDienst::OrdneZu(tr.connection(), treffer, CategoryId);
    tacho.Stop();
}

// Climbs from ParentId through VATER_ID towards the root and refuses when it meets CategoryId.
// With 1 above 2 above 3, ParentAllowed(1, 3) visits 3, 2 and 1 and returns false. gesehen ends
// the climb when the stored rows already form a ring, which would otherwise keep the loop running
// for good.
bool TdmBlog::ParentAllowed(int CategoryId, int ParentId)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT VATER_ID FROM QJ_BLOGK WHERE ID=:ID"));
    QSet<int> gesehen;
    for (int id = ParentId; id > 0; ) {
        if (id == CategoryId || gesehen.contains(id))
            return false;
        gesehen.insert(id);
        q.param(0).setInt(id);
        q.execute();
        // A missing row or an empty parent counts as the root level and ends the climb with true.
        id = q.eof() || q.field(0).isNull() ? 0 : q.field(0).asInt();
        q.close();
    }
    return true;
}

int TdmBlog::ImportTemplateSets(const QString &Folder)
{
    SkippedFiles.clear();
    const QString ordner = IncludeTrailingDelimiter(QString(Folder).replace(u'\\', u'/'));
    if (!DirExistsMsg(ordner, true))
        return -1;
    TdmPAR &par = dmPAR();
    // The chosen main template is carried over by its name, since a row ID need not outlast a new
    // import. The ID that SpeichereVorlagensaetze returns for it then replaces the one in
    // BLOG_TEMPLATE_DATEI.
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT DATEINAME FROM QJ_BLOGT WHERE ID=:ID"));
    q.param(0).setInt(par.GetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), 0));
    q.execute();
    // Stored names use "\" as the program always did; they are compared in that form.
    const QString gewaehlt = q.eof() ? QString() : q.field(0).asText().replace(u'/', u'\\');
    q.close();
    int anzahl = 0;
    QList<BlogDienst::TVorlagensatz> saetze;
    for (const QString &name : QDir(ordner).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A folder with a longer name is passed over as a whole and isn't listed in SkippedFiles;
        // exactly 60 characters still pass.
        if (name.size() > 60)
            continue;
        BlogDienst::TVorlagensatz satz{name, {}};
        QDirIterator it(ordner + name, QDir::Files, QDirIterator::Subdirectories);
        QStringList dateien;
        while (it.hasNext())
            dateien.append(it.next());
        // QDirIterator promises no order; sorting gives the same sequence on each import.
        dateien.sort();
        for (const QString &datei : dateien) {
            // The path keeps the set's folder name in front, as in "Standard\css\main.css";
            // TdmBlogToTemplate::EntpackeVorlagen takes that first part off again.
            const QString relativ = QDir(ordner).relativeFilePath(datei).replace(u'/', u'\\');
            QFile f(datei);
            // The limit is inclusive: 51200 bytes are stored, 51201 are not.
            if (f.size() > MaxTemplateFileSize) {
                SkippedFiles.append(relativ);
                continue;
            }
            // An unreadable file ends the import before SpeichereVorlagensaetze is reached, so the
            // stored sets stay as they were.
            if (!f.open(QIODevice::ReadOnly))
                throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(NativePath(datei)));
            satz.Dateien.append({relativ, f.readAll()});
            ++anzahl;
        }
        saetze.append(satz);
    }
    const int auswahl = BlogDienst::SpeichereVorlagensaetze(tr.connection(), saetze, gewaehlt);
    par.SetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), auswahl);
    if (!SkippedFiles.isEmpty())
        ShowInfoBox(QStringLiteral("Diese Dateien sind größer als %1 Bytes und wurden nicht übernommen:\r").arg(MaxTemplateFileSize)
                    + SkippedFiles.join(u'\r'));
    return anzahl;
}

QStringList TdmBlog::ImportAppointmentsFrom(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(NativePath(FileName)));
    const QStringList zeilen = Win1252::decode(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QList<BlogDienst::TTermin> termine;
    for (const QString &zeile : zeilen) {
        // Headings, blank lines and other lines without a date in their first eight characters are
        // skipped and not handed to the service. Qt reads the "24" of "05.09.24" as 1924, so the
        // year is rebuilt below as 2000 + 1924 % 100 = 2024.
        const QDate datum = QDate::fromString(zeile.left(8), QStringLiteral("dd.MM.yy"));
        if (!datum.isValid())
            continue;
        QString rest = zeile.mid(9);
        // With the added ";" the last field ends like the others. "Sommerfest;ab 14 Uhr;im Garten"
        // yields the title "Sommerfest" and the rest "ab 14 Uhr;im Garten;", from which chop takes
        // the last ";" before the remaining ones become line breaks.
        if (!rest.endsWith(u';'))
            rest += u';';
        QString aufmacher = rest.section(u';', 1);
        aufmacher.chop(1);
        aufmacher.replace(u';', QStringLiteral("\r\n"));
        // Two-digit years are this century's.
        termine.append({QDate(2000 + datum.year() % 100, datum.month(), datum.day()), rest.section(u';', 0, 0), aufmacher});
    }
    return BlogDienst::SpeichereTermine(tr.connection(), termine, Datenbank().BearbeiterID());
}

void TdmBlog::ImportAppointments()
{
    if (dmPAR().DatensicherungFehlt())
        return;
    QString datei = IncludeTrailingDelimiter(GetDocumentsDir()) + QStringLiteral("termine.txt");
    if (!OpenFileDialog(QStringLiteral("Termindatei"), datei, QStringLiteral("*.txt")))
        return;
    const QStringList protokoll = ImportAppointmentsFrom(datei);
    Td_FormSL form;
    form.Clear();
    for (const QString &zeile : protokoll)
        form.AddLine(zeile);
    form.ShowProtokoll(QStringLiteral("Einlesen von : ") + NativePath(datei));
}

bool TdmBlog::UseInternalViewer()
{
    return dmPAR().GetBoolHost(QStringLiteral("BLOG_INTERNEANZEIGE"), false);
}

QString TdmBlog::LocalUrl()
{
    return dmPAR().GetStringHost(QStringLiteral("BLOG_LOKAL_URL"), QString());
}

QString TdmBlog::LocalTarget()
{
    return dmPAR().GetStringHost(QStringLiteral("BLOG_LOKAL_ZIEL"), QString()).replace(u'\\', u'/');
}

// The display is asked for only when it is chosen, so am_BlogAnzeige isn't needed otherwise. When
// ShowUrl returns false, the address goes to the clipboard just the same.
void TdmBlog::ShowPage(const QString &FileName)
{
    const QString url = LocalUrl() + FileName;
    // There is no browser inside the program: the internal display is the desktop's browser.
    if (UseInternalViewer() && am_BlogAnzeige().ShowUrl(url))
        return;
    CopyToClipboard(url);
    ShowInfoBox(QStringLiteral("Die interne Anzeige ist deaktiviert.\rDie URL wurde in die Zwischenablage kopiert.\r") + url);
}

QString TdmBlog::MarkupHtml(const QString &Text)
{
    // The converter is a shared member, so its options are set anew before each conversion.
    Converter.ImageSourcePfad = QStringLiteral("files/");
    Converter.UmlauteWandeln = false;
    Converter.BildMitBR = false;
    return Converter.ConvertText(Text.trimmed()).remove(QStringLiteral("<br />"));
}

void TdmBlog::MarkupToClipboard(const QString &Text)
{
    CopyToClipboard(MarkupHtml(Text));
    UserInteraction::current().beep();
}

QString TdmBlog::PictureLink(const QString &Mask, const QString &Chosen, const QString &PictureFolder)
{
    const QString datei = QString(Chosen).replace(u'\\', u'/');
    // With the folder "C:/site/bilder", "C:\site\bilder\fest\a.jpg" becomes "fest/a.jpg", and a
    // picture elsewhere just "a.jpg". The closing "/" keeps "C:/site/bilder2" from matching. An
    // empty folder is ruled out by its own test below and always gives the bare file name.
    const QString ordner = IncludeTrailingDelimiter(QString(PictureFolder).replace(u'\\', u'/'));
    const QString name = !PictureFolder.isEmpty() && datei.startsWith(ordner, Qt::CaseInsensitive) ? datei.mid(ordner.size())
                                                                                                   : QFileInfo(datei).fileName();
    return QString(Mask).replace(QStringLiteral("_DATEINAME_"), name);
}

void TdmBlog::PictureLinkToClipboard()
{
    TdmPAR &par = dmPAR();
    const QString ordner = par.GetOrdner(QStringLiteral("BLOG_BILDERPFAD"), IncludeTrailingDelimiter(GetDocumentsDir()));
    QString datei = IncludeTrailingDelimiter(ordner) + QStringLiteral("Bild.jpg");
    if (!OpenPictureDialog(QStringLiteral("Bilddatei auswählen"), datei, QStringLiteral("*.jpg")))
        return;
    const QString maske = par.GetString(QStringLiteral("BLOG_BILDLINKMASKE"), QStringLiteral("[@./bilder/_DATEINAME_:400x400b5]"));
    par.SetOrdner(QStringLiteral("BLOG_BILDERPFAD"), QFileInfo(datei).path());
    // The site's own picture folder keeps the path below it.
    const QString bilder = LocalTarget().isEmpty() ? QString() : IncludeTrailingDelimiter(LocalTarget()) + QStringLiteral("bilder");
    CopyToClipboard(PictureLink(maske, datei, bilder));
    UserInteraction::current().beep();
}

namespace {

// Empty parts leave no blank line: "2024-09-05", "" and "Text" become two lines, not three.
QString Verbunden(const QStringList &Teile)
{
    QString text;
    for (const QString &teil : Teile) {
        if (!text.isEmpty() && !teil.isEmpty())
            text += QStringLiteral("\r\n");
        text += teil;
    }
    return text;
}

}  // namespace

void TdmBlog::EntryToClipboard(int EntryId)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT DATUM, TITEL, AUFMACHER, TEXT FROM QJ_BLOG WHERE ID=:ID"));
    q.param(0).setInt(EntryId);
    q.execute();
    // An unknown ID leaves the clipboard as it is.
    if (q.eof())
        return;
    const TDateTime datum = q.field(0).asDateTime();
    const QString text = Verbunden({datum.isSet() ? datum.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString(),
                                    q.field(1).asText(), q.field(2).asText(), q.field(3).asText()});
    q.close();
    MarkupToClipboard(text);
}

void TdmBlog::CategoryToClipboard(int CategoryId)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT TITEL, KOPFTEXT, FUSSTEXT FROM QJ_BLOGK WHERE ID=:ID"));
    q.param(0).setInt(CategoryId);
    q.execute();
    if (q.eof())
        return;
    const QString text = Verbunden({q.field(0).asText(), q.field(1).asText(), q.field(2).asText()});
    q.close();
    MarkupToClipboard(text);
}

TdmBlog &dmBlog()
{
    return SingleInstance<TdmBlog>::get();
}
