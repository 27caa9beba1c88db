/*
 * Builds the options dialog of the blog with its five tabs and keeps the two template combos in
 * step. The constructor creates the named inputs on the pages of the base class's tab widget.
 * DoBeforeLoad fills the combos before the stored values arrive, and a change of the template set
 * refills the list of files. Loading and storing are not done here but left to Td_ParGlobal, which
 * ParGlobalBlogAusfuehren starts through Execute.
 */
#include "blog_ParGlobal.h"

#include "FormKit.h"
#include "dm_Blog.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using FormKit::Named;
using FormKit::Zeile;

namespace {

// Appends a new form layout to the page, so a second call for the same page starts another form
// below whatever was added in between. The cast relies on the page having a QVBoxLayout; a page
// with another layout must not be passed.
QFormLayout *Form(QWidget *Page)
{
    auto *form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    static_cast<QVBoxLayout *>(Page->layout())->addLayout(form);
    return form;
}

// An edit for whole numbers, kept narrow because it sits between two words in a ZahlZeile row.
TjqnEdit *Zahl(const char *Name)
{
    auto *edit = Named(new TjqnEdit, Name);
    edit->SetDataType(jqndtInteger);
    edit->setMaximumWidth(80);
    return edit;
}

// "Vorher" [edit] "Nachher" in one row.
QWidget *ZahlZeile(const QString &Vorher, TjqnEdit *Edit, const QString &Nachher)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    // Without its own margins the row lines up with the other rows of the form.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(Vorher));
    layout->addWidget(Edit);
    layout->addWidget(new QLabel(Nachher));
    // Takes up the spare width, so that the edit and the text after it stay together on the left.
    layout->addStretch();
    return row;
}

}  // namespace

// The pages are filled from top to bottom, so the order of the calls is the order on screen. Each
// page ends with a stretch that keeps its rows at the top when the dialog is taller than its
// content.
Tam_ParGlobal_Blog::Tam_ParGlobal_Blog(QWidget *parent) : Td_ParGlobal(parent)
{
    setObjectName(QStringLiteral("am_ParGlobal_Blog"));
    setWindowTitle(QStringLiteral("Optionen"));
    resize(720, 560);

    ts_Blog = FormKit::Seite(pc, "ts_Blog", QStringLiteral("Blog"));
    auto *blog = Form(ts_Blog);
    ED_BLOG_TEMPLATE_ID = Named(new TvzkKeyComboBox, "ED_BLOG_TEMPLATE_ID");
    ED_BLOG_TEMPLATE_DATEI = Named(new TvzkKeyComboBox, "ED_BLOG_TEMPLATE_DATEI");
    blog->addRow(QStringLiteral("Template"), ED_BLOG_TEMPLATE_ID);
    blog->addRow(QString(), ED_BLOG_TEMPLATE_DATEI);
    // Set after both combos exist, because the handler refills ED_BLOG_TEMPLATE_DATEI.
    ED_BLOG_TEMPLATE_ID->OnChange = [this](QObject *) { ED_BLOG_TEMPLATE_IDChange(); };

    ED_BLOG_LOKAL = Named(new Tvzk_Groupbox(ts_Blog), "ED_BLOG_LOKAL");
    ED_BLOG_LOKAL->SetCaption(QStringLiteral("Blog lokal"));
    auto *lokal = new QFormLayout(ED_BLOG_LOKAL);
    lokal->setRowWrapPolicy(QFormLayout::WrapLongRows);
    CLIENT_BLOG_LOKAL_ZIEL = Named(new TDirectoryEdit, "CLIENT_BLOG_LOKAL_ZIEL");
    lokal->addRow(QStringLiteral("Grundverzeichnis für Blog"), CLIENT_BLOG_LOKAL_ZIEL);
    CLIENT_BLOG_LOKAL_URL = Zeile(lokal, "CLIENT_BLOG_LOKAL_URL", QStringLiteral("URL des Blogs"));
    CLIENT_BLOG_INTERNEANZEIGE = Named(new QCheckBox(QStringLiteral("Interne Anzeige (ist unter Linux - Wine nicht möglich)")),
                                       "CLIENT_BLOG_INTERNEANZEIGE");
    lokal->addRow(CLIENT_BLOG_INTERNEANZEIGE);
    ts_Blog->layout()->addWidget(ED_BLOG_LOKAL);

    // A second form on the same page: it puts these rows below the "Blog lokal" group, while rows
    // added to the first form would appear above it.
    auto *weiter = Form(ts_Blog);
    ED_BLOG_TEMPLATEEDITOR = Named(new TFilenameEdit, "ED_BLOG_TEMPLATEEDITOR");
    ED_BLOG_TEMPLATEEDITOR->setToolTip(QStringLiteral("Bitte Editor auswählen"));
    weiter->addRow(QStringLiteral("Templateeditor"), ED_BLOG_TEMPLATEEDITOR);
    weiter->addRow(new QLabel(QStringLiteral("Welche News sollen auf der Homepage angezeigt werden?")));
    // These two limit the news by days, one looking back and the other ahead; the third limits the
    // number of entries. With 30, 60 and 5, the rows read as the last 30 days, the next 60 days
    // and at most 5 entries.
    ED_BLOG_MONNEWSVON = Zahl("ED_BLOG_MONNEWSVON");
    ED_BLOG_MONNEWSBIS = Zahl("ED_BLOG_MONNEWSBIS");
    ED_BLOG_ANZNEWSHOME = Zahl("ED_BLOG_ANZNEWSHOME");
    weiter->addRow(ZahlZeile(QStringLiteral("nur die letzten"), ED_BLOG_MONNEWSVON, QStringLiteral("Tage anzeigen")));
    weiter->addRow(ZahlZeile(QStringLiteral("nur die nächsten"), ED_BLOG_MONNEWSBIS, QStringLiteral("Tage anzeigen")));
    weiter->addRow(ZahlZeile(QStringLiteral("max."), ED_BLOG_ANZNEWSHOME, QStringLiteral("Einträge")));
    static_cast<QVBoxLayout *>(ts_Blog->layout())->addStretch();

    ts_Pirol = FormKit::Seite(pc, "ts_Pirol", QStringLiteral("Pirol"));
    auto *pirol = Form(ts_Pirol);
    ED_PIROL_TOPBARMESSAGE = Zeile(pirol, "ED_PIROL_TOPBARMESSAGE", QStringLiteral("TopBarMessage"));
    ED_PIROL_TOPNAVITEMS = Zeile(pirol, "ED_PIROL_TOPNAVITEMS", QStringLiteral("TopNavItems"));
    // A preset with two items in the expected notation: each item stands in square brackets, with
    // its two parts separated by a vertical bar.
    ED_PIROL_TOPNAVITEMS->setText(QStringLiteral("[index|Home] [impressum|Impressum]"));
    ED_PIROL_LOKAL = Named(new Tvzk_Groupbox(ts_Pirol), "ED_PIROL_LOKAL");
    ED_PIROL_LOKAL->SetCaption(QStringLiteral("Pirol lokal"));
    auto *pirolLokal = new QFormLayout(ED_PIROL_LOKAL);
    ED_PIROL_LOKAL_ZIEL = Named(new TDirectoryEdit, "ED_PIROL_LOKAL_ZIEL");
    pirolLokal->addRow(QStringLiteral("Grundverzeichnis für Pirol"), ED_PIROL_LOKAL_ZIEL);
    ts_Pirol->layout()->addWidget(ED_PIROL_LOKAL);
    static_cast<QVBoxLayout *>(ts_Pirol->layout())->addStretch();

    ts_Dokument = FormKit::Seite(pc, "ts_Dokument", QStringLiteral("Dokument"));
    auto *dokument = Form(ts_Dokument);
    ED_BLOG_TITEL = Zeile(dokument, "ED_BLOG_TITEL", QStringLiteral("Titel"));
    ED_BLOG_SLOGAN = Zeile(dokument, "ED_BLOG_SLOGAN", QStringLiteral("Slogan"));
    ED_BLOG_DESCRIPTION = Zeile(dokument, "ED_BLOG_DESCRIPTION",
                                QStringLiteral("Beschreibung der Seite (Metatag Description) wird in Suchmaschiene angezeigt"));
    ED_BLOG_KEYWORDS = Zeile(dokument, "ED_BLOG_KEYWORDS",
                             QStringLiteral("Schlüsselwörter der Seite (Metatag Keywords) über diese Schlüsselwörter muss in der "
                                            "Suchmaschiene ein Top 10 Platz erreicht werden"));
    static_cast<QVBoxLayout *>(ts_Dokument->layout())->addStretch();

    ts_Bilder = FormKit::Seite(pc, "ts_Bilder", QStringLiteral("Bilder"));
    ED_BLOG_BILDLINKMASKE = Zeile(Form(ts_Bilder), "ED_BLOG_BILDLINKMASKE",
                                  QStringLiteral("Maske für Bildlinks im Blod (_DATEINAME_ wird ersetzt.)"));
    static_cast<QVBoxLayout *>(ts_Bilder->layout())->addStretch();

    ts_Backup = FormKit::Seite(pc, "ts_Backup", QStringLiteral("Backup / Restore"));
    auto *backup = Form(ts_Backup);
    ED_DATENSICHERUNG_TIMESTAMP = Named(new QCheckBox(QStringLiteral("Timestamp an Datensicherungsnamen hängen")),
                                        "ED_DATENSICHERUNG_TIMESTAMP");
    backup->addRow(QStringLiteral("Backup"), ED_DATENSICHERUNG_TIMESTAMP);
    static_cast<QVBoxLayout *>(ts_Backup->layout())->addStretch();
    // Opens the dialog on the blog page, whichever page was added last.
    pc->setCurrentWidget(ts_Blog);
}

// The base class does its own preparation first. After that both combos get their entries, so the
// lists are already there when the values are loaded.
void Tam_ParGlobal_Blog::DoBeforeLoad()
{
    Td_ParGlobal::DoBeforeLoad();
    dmBlog().FillTemplateSetCombo(*ED_BLOG_TEMPLATE_ID);
    // Passes 0 instead of a set, as the stored set is not loaded yet at this point. Once a set is
    // chosen, ED_BLOG_TEMPLATE_IDChange fills the list again with the key of that set.
    dmBlog().FillTemplateFileCombo(*ED_BLOG_TEMPLATE_DATEI, 0);
}

// Reads the key from the combo at the moment of the change, so the file list follows the set now
// selected.
void Tam_ParGlobal_Blog::ED_BLOG_TEMPLATE_IDChange()
{
    dmBlog().FillTemplateFileCombo(*ED_BLOG_TEMPLATE_DATEI, ED_BLOG_TEMPLATE_ID->KeyAsInteger());
}

// The dialog lives on the stack and is destroyed on return, also when Execute ends with an
// exception. Each call therefore builds a new dialog and starts from the stored values.
bool ParGlobalBlogAusfuehren()
{
    Tam_ParGlobal_Blog form;
    return form.Execute();
}
