#pragma once

#include "BlogDienst.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "vz7_PirolToHtml.h"

#include <QString>
#include <QStringList>

class TvzkBaum;
class TvzkBaumObj;
class TvzkKeyComboBox;

// The blog's shared operations on its tables: the cached category list, category assignment,
// the template-set import, the import of appointments from a text file, clipboard exports in
// HTML and showing a generated page. The module reads through a read-only transaction; every
// write is one action of the blog service (BlogDienst), whole or not at all.
class TdmBlog {
public:
    TdmBlog();

    // Reloads the cached list ("ID;KURZ;VATER_ID;LFDNR;EBENE;" per category, in tree order),
    // the no-category key and the site texts.
    void LoadCategoryList();
    const QStringList &CategoryList();
    int NoCategoryKey();

    // The tree anew from the cached list: one node per category at its level EBENE.
    void FillCategoryTree(TvzkBaum &Tree);
    // Id, LFDNR, EBENE, VATER_ID and the text KURZ of the category row into Node.
    void LoadCategoryNode(int Id, TvzkBaumObj &Node);
    // Every node of the tree saved as one action; a database error is shown and raised again.
    void SaveCategoryTree(TvzkBaum &Tree);
    // Asks once, naming how many categories and assigned entries go with it, then deletes the
    // category Node with its sub-categories and saves the rest of Tree, all or nothing. True
    // when deleted; the tree itself is left as it is.
    bool DeleteCategory(const TvzkBaumObj &Node, TvzkBaum &Tree);
    // "Erster Eintrag (Wurzel)" (key 0), then the categories.
    void FillParentCombo(TvzkKeyComboBox &Box);
    // "Alle Kategorien" (key 0), "ohne Kategorien" (the no-category key), then the categories;
    // returns the no-category key.
    int FillCategoryFilterCombo(TvzkKeyComboBox &Box);
    // "Nicht zugeordnet." (key 0), then the template sets (code list 61) by name.
    void FillTemplateSetCombo(TvzkKeyComboBox &Box);
    // An empty entry with the key "0", then the template files of the set (all files for 0)
    // by name: key ID, text DATEINAME.
    void FillTemplateFileCombo(TvzkKeyComboBox &Box, int TemplateId);
    // "Löschen" of the template sets: after the user's consent (which names the set in use as
    // such) its files and its code-list entry are deleted; true when deleted.
    bool DeleteTemplateSet(int SetId);
    void AssignCategory(int EntryId, int CategoryId);
    // Assigns every entry whose BETRIFFT, TITEL, AUFMACHER or TEXT contains Word (any case).
    void AssignCategoryByWord(const QString &Word, int CategoryId);
    // True when ParentId may become the parent of CategoryId: not the category itself and not
    // one of its descendants at any depth (0 or below is the root level).
    bool ParentAllowed(int CategoryId, int ParentId);

    // Every subfolder of Folder as one template set; the number of files stored, -1 for a
    // missing folder. Files over MaxTemplateFileSize are named in a message, not stored.
    int ImportTemplateSets(const QString &Folder);
    static constexpr qint64 MaxTemplateFileSize = 51200;
    // Names of the files the last import skipped for their size.
    QStringList SkippedFiles;

    // Asks for the appointment file and imports it.
    void ImportAppointments();
    // Imports the lines "dd.mm.yy;title;teaser lines..." of FileName as entries; returns the
    // protocol lines ("Eingefügt"/"Ignoriert" with the date).
    QStringList ImportAppointmentsFrom(const QString &FileName);

    // The page's address (LocalUrl + FileName) opened in the desktop's browser when the internal
    // display is chosen, else put on the clipboard and named in a message.
    void ShowPage(const QString &FileName);
    void EntryToClipboard(int EntryId);
    void CategoryToClipboard(int CategoryId);
    void MarkupToClipboard(const QString &Text);
    // The HTML MarkupToClipboard puts on the clipboard.
    QString MarkupHtml(const QString &Text);

    // "Bildlink ins Clipboard" of the category and entry editors: asks for a picture and puts
    // the picture link (BLOG_BILDLINKMASKE) on the clipboard; the chosen folder is remembered.
    void PictureLinkToClipboard();
    // Mask with every "_DATEINAME_" replaced by the path of Chosen below PictureFolder ("/"
    // separated) when it lies there, else by its bare file name.
    static QString PictureLink(const QString &Mask, const QString &Chosen, const QString &PictureFolder);

    bool UseInternalViewer();
    QString LocalUrl();
    QString LocalTarget();

    QString Titel, Slogan, Description, Keywords;

    FbTransaction tr;
    FbQuery qu;
    TvzkPirolToHtml Converter;

private:
    // Parent (-1 at the top), running number, level, path and children of the node as the tree
    // has them now.
    static BlogDienst::TKategorieKnoten Knoten(const TvzkBaumObj &Node);
    // Every node in display order, numbered.
    static QList<BlogDienst::TKategorieKnoten> Knoten(TvzkBaum &Tree);

    QStringList FCategoryList;
    int FNoCategoryKey = 0;
};

TdmBlog &dmBlog();
