#include "dm_Blog.h"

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

TdmBlog::TdmBlog() : tr(Datenbank().dbMandant.Connection()), qu(tr) {}

void TdmBlog::LoadCategoryList()
{
    FCategoryList.clear();
    FNoCategoryKey = 1;
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID,KURZ,VATER_ID,LFDNR,EBENE FROM QJ_BLOGK ORDER BY LFDNR,KURZ"));
    q.execute();
    for (; !q.eof(); q.next()) {
        QString line;
        for (int i = 0; i < 5; ++i)
            line += q.field(i).asText() + u';';
        FCategoryList.append(line);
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
    struct Ende {
        TvzkBaum &t;
        ~Ende() { t.SetUpdating(false); }
    } ende{Tree};
    Tree.ClearKnoten();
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
    if (q.eof())
        return;
    const auto zahl = [&q](int i) { return q.field(i).isNull() ? 0 : q.field(i).asInt(); };
    Node.ID = zahl(0);
    Node.LfdNr = zahl(1);
    Node.Ebene = zahl(2);
    Node.VaterID = zahl(3);
    Node.Text = q.field(4).asText();
}

void TdmBlog::SaveCategoryNode(const TvzkBaumObj &Node)
{
    const QTreeWidgetItem *vater = Node.Knoten ? Node.Knoten->parent() : nullptr;
    const TvzkBaumObj *vaterObj = vater ? TvzkBaum::ObjOf(vater) : nullptr;
    FbQuery q(tr);
    q.setSql(QStringLiteral("UPDATE QJ_BLOGK SET VATER_ID=:VATER_ID, LFDNR=:LFDNR, EBENE=:EBENE, PFAD=:PFAD, "
                            "UNTEREBENE=:UNTEREBENE WHERE ID=:ID"));
    q.param(QStringLiteral("VATER_ID")).setInt(vaterObj ? vaterObj->ID : -1);
    q.param(QStringLiteral("LFDNR")).setInt(Node.LfdNr);
    q.param(QStringLiteral("EBENE")).setInt(Node.Knoten ? TvzkBaum::LevelOf(Node.Knoten) : Node.Ebene);
    q.param(QStringLiteral("PFAD")).setText(Node.GetPfad().left(128));
    q.param(QStringLiteral("UNTEREBENE")).setText(Node.GetUnterEbene().left(128));
    q.param(QStringLiteral("ID")).setInt(Node.ID);
    q.execute();
}

void TdmBlog::SaveCategoryTree(TvzkBaum &Tree)
{
    const auto vorher = Tree.OnKnotenSpeichern;
    Tree.OnKnotenSpeichern = [this](QObject *, int, TvzkBaumObj *Node) { SaveCategoryNode(*Node); };
    try {
        Tree.SpeichernAlle();
        Tree.OnKnotenSpeichern = vorher;
        tr.commit();
    } catch (const std::exception &e) {
        Tree.OnKnotenSpeichern = vorher;
        RollbackIfActive(tr);
        ShowFIBError(e, QString());
        throw;
    }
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

void TdmBlog::DeleteCategory(int Id)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("DELETE FROM QJ_BLOGK WHERE ID=:ID"));
    q.param(0).setInt(Id);
    q.execute();
    tr.commit();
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
    FbQuery q(tr);
    q.setSql(QStringLiteral("DELETE FROM QJ_BLOGT WHERE TEMPLATE_ID=:ID"));
    q.param(0).setInt(SetId);
    q.execute();
    q.setSql(QStringLiteral("DELETE FROM QJ_UNIVERS WHERE ID=:ID AND TITEL_ID=61"));
    q.param(0).setInt(SetId);
    q.execute();
    tr.commit();
    return true;
}

void TdmBlog::AssignCategory(int EntryId, int CategoryId)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("DELETE FROM QJ_BLOGG WHERE BLOG_ID=:B AND BLOGK_ID=:K"));
    q.param(0).setInt(EntryId);
    q.param(1).setInt(CategoryId);
    q.execute();
    q.setSql(QStringLiteral("INSERT INTO QJ_BLOGG (BLOG_ID, BLOGK_ID) VALUES (:B, :K)"));
    q.param(0).setInt(EntryId);
    q.param(1).setInt(CategoryId);
    q.execute();
    tr.commit();
}

void TdmBlog::AssignCategoryByWord(const QString &Word, int CategoryId)
{
    const QString wort = Word.toUpper();
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT ID, BETRIFFT, TITEL, AUFMACHER, TEXT FROM QJ_BLOG ORDER BY ID"));
    q.execute();
    QList<int> treffer;
    for (; !q.eof(); q.next())
        for (int i = 1; i <= 4; ++i)
            if (q.field(i).asText().toUpper().contains(wort)) {
                treffer.append(q.field(0).asInt());
                break;
            }
    q.close();
    TvzkTacho tacho;
    tacho.StartRun(QStringLiteral("Kategorien zuordnen"), int(treffer.size()), false);
    for (const int id : treffer) {
        if (tacho.Cancelled)
            break;
        AssignCategory(id, CategoryId);
        tacho.Step();
    }
    tacho.Stop();
}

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
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT DATEINAME FROM QJ_BLOGT WHERE ID=:ID"));
    q.param(0).setInt(par.GetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), 0));
    q.execute();
    // Stored names use "\" as the program always did; they are compared in that form.
    const QString gewaehlt = q.eof() ? QString() : q.field(0).asText().replace(u'/', u'\\');
    q.close();
    int auswahl = 0;
    int anzahl = 0;
    const QStringList sets = QDir(ordner).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : sets) {
        if (name.size() > 60)
            continue;
        q.setSql(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND UPPER(KURZ)=UPPER(:K) ORDER BY ID"));
        q.param(0).setText(name);
        q.execute();
        int setId = q.eof() ? 0 : q.field(0).asInt();
        q.close();
        if (setId == 0)
            setId = dmOT().GetUniversID(q, 61, name, name);
        q.setSql(QStringLiteral("DELETE FROM QJ_BLOGT WHERE TEMPLATE_ID=:T"));
        q.param(0).setInt(setId);
        q.execute();
        q.setSql(QStringLiteral("INSERT INTO QJ_BLOGT ( ID,  TEMPLATE_ID,  DATEINAME,  DATEI) VALUES  (:ID, :TEMPLATE_ID, "
                                ":DATEINAME, :DATEI)"));
        QDirIterator it(ordner + name, QDir::Files, QDirIterator::Subdirectories);
        QStringList dateien;
        while (it.hasNext())
            dateien.append(it.next());
        dateien.sort();
        for (const QString &datei : dateien) {
            const QString relativ = QDir(ordner).relativeFilePath(datei).replace(u'/', u'\\');
            QFile f(datei);
            if (f.size() > MaxTemplateFileSize) {
                SkippedFiles.append(relativ);
                continue;
            }
            if (!f.open(QIODevice::ReadOnly))
                throw EFileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(NativePath(datei)));
            const int id = Datenbank().GenID(QStringLiteral("QJ_BLOGT"));
            q.param(QStringLiteral("ID")).setInt(id);
            q.param(QStringLiteral("TEMPLATE_ID")).setInt(setId);
            q.param(QStringLiteral("DATEINAME")).setText(relativ);
            q.param(QStringLiteral("DATEI")).setBlob(f.readAll());
            q.execute();
            ++anzahl;
            if (relativ.compare(gewaehlt, Qt::CaseInsensitive) == 0 && !gewaehlt.isEmpty())
                auswahl = id;
        }
    }
    tr.commit();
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
    QStringList protokoll;
    FbQuery q(tr);
    for (const QString &zeile : zeilen) {
        const QDate datum = QDate::fromString(zeile.left(8), QStringLiteral("dd.MM.yy"));
        if (!datum.isValid())
            continue;
        // Two-digit years are this century's.
        const QDate tag(2000 + datum.year() % 100, datum.month(), datum.day());
        QString rest = zeile.mid(9);
        if (!rest.endsWith(u';'))
            rest += u';';
        const QString titel = rest.section(u';', 0, 0);
        QString aufmacher = rest.section(u';', 1);
        aufmacher.chop(1);
        aufmacher.replace(u';', QStringLiteral("\r\n"));
        const QString datumText = DateToStrOrEmpty(TDateTime::fromDate(tag));
        // Only the same appointment (same date and title) counts as imported already.
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG WHERE DATUM=:D AND COALESCE(TITEL, '')=:T"));
        q.param(0).setDate(TDateTime::fromDate(tag));
        q.param(1).setText(titel);
        q.execute();
        const bool vorhanden = q.field(0).asInt() > 0;
        q.close();
        if (vorhanden) {
            protokoll.append(QStringLiteral("Ignoriert ") + datumText);
            continue;
        }
        QString betrifft = titel;
        if (betrifft.size() > 60)
            betrifft = betrifft.left(58).trimmed() + QStringLiteral("..");
        q.setSql(QStringLiteral("INSERT INTO QJ_BLOG ( ID,  ERSTELLTVON,  ERSTELLTAM,  BETRIFFT,  DATUM,  TITEL,  AUFMACHER) "
                                "VALUES (:ID, :VON, :AM, :BETRIFFT, :DATUM, :TITEL, :AUFMACHER)"));
        q.param(QStringLiteral("ID")).setInt(Datenbank().GenID(QStringLiteral("QJ_BLOG")));
        const int autor = Datenbank().BearbeiterID();
        if (autor > 0)
            q.param(QStringLiteral("VON")).setInt(autor);
        else
            q.param(QStringLiteral("VON")).setNull();
        q.param(QStringLiteral("AM")).setDateTime(Clocks::now());
        q.param(QStringLiteral("BETRIFFT")).setText(betrifft);
        q.param(QStringLiteral("DATUM")).setDate(TDateTime::fromDate(tag));
        q.param(QStringLiteral("TITEL")).setBlobText(titel);
        q.param(QStringLiteral("AUFMACHER")).setBlobText(aufmacher);
        q.execute();
        protokoll.append(QStringLiteral("Eingefügt ") + datumText);
    }
    tr.commit();
    return protokoll;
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
    const QString ordner = IncludeTrailingDelimiter(QString(PictureFolder).replace(u'\\', u'/'));
    const QString name = !PictureFolder.isEmpty() && datei.startsWith(ordner, Qt::CaseInsensitive) ? datei.mid(ordner.size())
                                                                                                   : QFileInfo(datei).fileName();
    return QString(Mask).replace(QStringLiteral("_DATEINAME_"), name);
}

void TdmBlog::PictureLinkToClipboard(FbTransaction &Transaction)
{
    TdmPAR &par = dmPAR();
    QString ordner;
    par.GetWertTr(Transaction, QStringLiteral("BLOG_BILDERPFAD"), ordner, IncludeTrailingDelimiter(GetDocumentsDir()));
    QString datei = IncludeTrailingDelimiter(ordner) + QStringLiteral("Bild.jpg");
    if (!OpenPictureDialog(QStringLiteral("Bilddatei auswählen"), datei, QStringLiteral("*.jpg")))
        return;
    QString maske;
    par.GetWertTr(Transaction, QStringLiteral("BLOG_BILDLINKMASKE"), maske, QStringLiteral("[@./bilder/_DATEINAME_:400x400b5]"));
    par.SetStringTr(Transaction, QStringLiteral("BLOG_BILDERPFAD"), QFileInfo(datei).path());
    // The site's own picture folder keeps the path below it.
    const QString bilder = LocalTarget().isEmpty() ? QString() : IncludeTrailingDelimiter(LocalTarget()) + QStringLiteral("bilder");
    CopyToClipboard(PictureLink(maske, datei, bilder));
    UserInteraction::current().beep();
}

namespace {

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
