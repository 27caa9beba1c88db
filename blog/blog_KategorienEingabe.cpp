/*
 * Runs the dialog that creates or edits one blog category, a row of QJ_BLOGK. EditCategory fills
 * the parent list, loads or appends the row in dt and shows the dialog. CloseQuery then runs
 * Pruefen and saves through BlogDienst, leaving the id in FId for EditCategory to return. The text
 * inputs are linked to columns of dt, but the parent is held only in cb_Vater and handed to the
 * save separately.
 */
#include "blog_KategorienEingabe.h"

#include "BlogDienst.h"
#include "Clocks.h"
#include "SchreibAktion.h"
#include "EventGuard.h"
#include "FbFieldLink.h"
#include "UpdateSqlMitVergleich.h"
#include "dm_Blog.h"
#include "dm_BlogToTemplate.h"
#include "dm_Datenbank.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tam_BlogKategorienEingabe::Tam_BlogKategorienEingabe(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_BlogKategorienEingabe"));
    setWindowTitle(QStringLiteral("Blogkategorie"));
    pc_Kategorie = new QTabWidget(this);
    pc_Kategorie->setObjectName(QStringLiteral("pc_Kategorie"));
    // Sets the page member through the reference and returns the form layout, which the helpers
    // below need to add their rows to the right tab.
    const auto seite = [this](QWidget *&Page, const char *Name, const QString &Caption) {
        Page = new QWidget;
        Page->setObjectName(QString::fromLatin1(Name));
        pc_Kategorie->addTab(Page, Caption);
        auto *form = new QFormLayout(Page);
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        return form;
    };
    const auto zeile = [this](QFormLayout *Form, QLineEdit *&Edit, const char *Name, const QString &Caption, const char *Field) {
        Edit = new QLineEdit;
        Edit->setObjectName(QString::fromLatin1(Name));
        Form->addRow(Caption, Edit);
        new FbFieldLink(dt, QString::fromLatin1(Field), Edit, Edit);
    };
    const auto memo = [this](QFormLayout *Form, QPlainTextEdit *&Memo, const char *Name, const QString &Caption,
                             const char *Field) {
        Memo = new QPlainTextEdit;
        Memo->setObjectName(QString::fromLatin1(Name));
        Form->addRow(Caption, Memo);
        new FbFieldLink(dt, QString::fromLatin1(Field), Memo, Memo);
    };
    QFormLayout *text = seite(ts_Text, "ts_Text", QStringLiteral("Text"));
    zeile(text, ed_Kurz, "ed_Kurz", QStringLiteral("Kurzname"), "KURZ");
    zeile(text, ed_Titel, "ed_Titel", QStringLiteral("Titel"), "TITEL");
    zeile(text, ed_Url, "ed_Url", QStringLiteral("URL-Name"), "URL");
    // Has no link to dt: EditCategory sets its key from VATER_ID, and CloseQuery passes the chosen
    // key to the save.
    cb_Vater = new TvzkKeyComboBox;
    cb_Vater->setObjectName(QStringLiteral("cb_Vater"));
    text->addRow(QStringLiteral("Oberkategorie"), cb_Vater);
    memo(text, me_Kopftext, "me_Kopftext", QStringLiteral("Kopftext"), "KOPFTEXT");
    memo(text, me_Fusstext, "me_Fusstext", QStringLiteral("Fußtext"), "FUSSTEXT");
    QFormLayout *design = seite(ts_Design, "ts_Design", QStringLiteral("Design"));
    zeile(design, ed_Template, "ed_Template", QStringLiteral("Template zur Kategorie (kann leer bleiben)"), "TEMPLATE");
    zeile(design, ed_EntryPhoto, "ed_EntryPhoto", QStringLiteral("Bild zur Kategorie (kann leer bleiben)"), "ENTRYPHOTO");
    zeile(design, ed_Hoehe, "ed_Hoehe", QStringLiteral("Höhe des Bildes (kann leer bleiben, wenn es kein Bild gibt)"), "HOEHE");
    zeile(design, ed_Breite, "ed_Breite", QStringLiteral("Breite des Bildes (kann leer bleiben, wenn es kein Bild gibt)"),
          "BREITE");
    ax_Bildlink = new QAction(QStringLiteral("Bildlink ins Clipboard"), this);
    ax_Bildlink->setObjectName(QStringLiteral("ax_Bildlink"));
    connect(ax_Bildlink, &QAction::triggered, this, guarded([this](bool) { dmBlog().PictureLinkToClipboard(); }));
    auto *bildlink = new QPushButton(ax_Bildlink->text());
    bildlink->setObjectName(QStringLiteral("bb_Bildlink"));
    connect(bildlink, &QPushButton::clicked, ax_Bildlink, &QAction::trigger);
    design->addRow(bildlink);
    InsertClient(pc_Kategorie);
    resize(620, 520);
    dt.setInsertSql(QStringLiteral("INSERT INTO QJ_BLOGK (ID, KURZ, TITEL, KOPFTEXT, FUSSTEXT, VATER_ID, LFDNR, EBENE, PFAD, "
                                   "ENTRYPHOTO, TEMPLATE, URL, DATUM, HOEHE, BREITE) VALUES (:ID, :KURZ, :TITEL, :KOPFTEXT, "
                                   ":FUSSTEXT, :VATER_ID, :LFDNR, :EBENE, :PFAD, :ENTRYPHOTO, :TEMPLATE, :URL, :DATUM, :HOEHE, "
                                   ":BREITE)"));
    // LFDNR, EBENE and PFAD are written by the insert but are not in this update list. The space
    // at the end of the first literal keeps ENTRYPHOTO and TEMPLATE apart when the text is split.
    const QStringList geschrieben =
        QStringLiteral("KURZ TITEL KOPFTEXT FUSSTEXT VATER_ID ENTRYPHOTO "
                       "TEMPLATE URL DATUM HOEHE BREITE")
            .split(u' ');
    dt.setUpdateSql(UpdateSqlMitVergleich(QStringLiteral("QJ_BLOGK"), geschrieben));
    dt.setRefreshSql(QStringLiteral("SELECT * FROM QJ_BLOGK WHERE ID=:ID"));
}

Tam_BlogKategorienEingabe::~Tam_BlogKategorienEingabe() = default;

// An Id without a row starts a new category, so 0 needs no case of its own. The parent list has to
// be filled before a key is selected in it, and it is reloaded on each call because categories may
// have changed since.
int Tam_BlogKategorienEingabe::EditCategory(int Id)
{
    pc_Kategorie->setCurrentWidget(ts_Text);
    cb_Vater->Clear();
    cb_Vater->AddKeyInt(0, QStringLiteral("Erster Eintrag (Wurzel)"));
    dmBlog().LoadCategoryList();
    // Each line holds the id and the name separated by a semicolon: "7;Reisen" becomes key 7 with
    // the text "Reisen".
    for (const QString &zeile : dmBlog().CategoryList())
        cb_Vater->AddKeyInt(zeile.section(u';', 0, 0).toInt(), zeile.section(u';', 1, 1));
    OpenByID(dt, QStringLiteral("QJ_BLOGK"), Id);
    FId = 0;
    if (dt.eof()) {
        setWindowTitle(QStringLiteral("Blog-Kategorie anlegen"));
        dt.append();
        // A new category starts with a picture size of 120 by 120, which the user can change on
        // the design tab.
        dt.field(QStringLiteral("HOEHE")).setInt(120);
        dt.field(QStringLiteral("BREITE")).setInt(120);
        cb_Vater->SetKeyAsInteger(0);
    } else {
        setWindowTitle(QStringLiteral("Eigenschaften der Blog-Kategorie"));
        // Null and negative parents both select the root entry: null becomes 0, and qMax turns -1
        // into 0.
        const int vater = dt.field(QStringLiteral("VATER_ID")).isNull() ? 0 : dt.field(QStringLiteral("VATER_ID")).asInt();
        cb_Vater->SetKeyAsInteger(qMax(vater, 0));
        dt.edit();
    }
    ed_Kurz->setFocus();
    const bool ok = ShowModal() == mrOk;
    dt.close();
    return ok ? FId : 0;
}

// The checks run from the short name over the URL name to the parent, and the first one that fails
// ends the method, so the user deals with one problem at a time.
bool Tam_BlogKategorienEingabe::Pruefen()
{
    // Makes the edit that still has the focus report its text before the fields are read;
    // otherwise the last input could be missing from the checks and the save.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        emit edit->editingFinished();
    if (CheckFieldRequired(dt.field(QStringLiteral("KURZ")), QStringLiteral("Kurzname"), ed_Kurz))
        return false;
    // This comes after the check of KURZ because the proposal is derived from the short name,
    // which must not be empty.
    if (dt.field(QStringLiteral("URL")).asText().trimmed().isEmpty()) {
        // The proposal is shown; the next "Speichern" takes it.
        dt.field(QStringLiteral("URL")).setText(TdmBlogToTemplate::UrlName(dt.field(QStringLiteral("KURZ")).asText().trimmed()));
        ed_Url->setFocus();
        return false;
    }
    // A new row may have no ID yet and then counts as 0. Both parent checks are skipped in that
    // case, since a category that is not stored cannot be its own parent or have descendants.
    const int id = dt.field(QStringLiteral("ID")).isNull() ? 0 : dt.field(QStringLiteral("ID")).asInt();
    const int vater = cb_Vater->KeyAsInteger();
    if (id != 0 && vater == id) {
        ShowInfoBox(QStringLiteral("Die Kategorie kann sich nicht selbst als Oberkategoeie besitzen."));
        cb_Vater->setFocus();
        return false;
    }
    // Refuses a parent from the category's own subtree, which would close the tree into a loop. If
    // 3 lies below 2, then 2 cannot be placed below 3. The root, key 0, needs no such check.
    if (id != 0 && vater > 0 && !dmBlog().ParentAllowed(id, vater)) {
        ShowInfoBox(QStringLiteral("Eine Unterkategorie kann nicht Oberkategorie ihrer eigenen Oberkategorie sein."));
        cb_Vater->setFocus();
        return false;
    }
    return true;
}

// Cancelling drops the edit and rolls back without any check. With mrOk, the dialog stays open
// until Pruefen succeeds.
bool Tam_BlogKategorienEingabe::CloseQuery()
{
    if (ModalResult() != mrOk) {
        CancelIfEditing(&dt);
        EndTransaction(TARollback);
        return true;
    }
    if (!Pruefen())
        return false;
    const int vater = cb_Vater->KeyAsInteger();
    SaveAction([&](TSchreibAktion &Aktion) { FId = BlogDienst::SpeichereKategorie(Aktion, dt, vater); });
    // The category list in dmBlog is shared, so it is read again after the save to include the new
    // or changed category.
    dmBlog().LoadCategoryList();
    return true;
}
