/*
 * Runs the dialog that creates, edits or copies one row of QJ_BLOG together with its category
 * marks. EditEntry and CopyEntry share one course: Vorbereiten refills the lists, the entry is
 * loaded into dt, KategorienMarkieren sets the marks, and Ausfuehren shows the dialog. Most input
 * widgets are linked to columns of dt, while the category marks live only in the list widget until
 * the save reads them. CloseQuery runs Pruefen, saves through BlogDienst and leaves the id in FId,
 * which Ausfuehren returns.
 */
#include "blog_EintraegeEingabe.h"

#include "BlogDienst.h"
#include "Clocks.h"
#include "SchreibAktion.h"
#include "EventGuard.h"
#include "FbFieldLink.h"
#include "UpdateSqlMitVergleich.h"
#include "blog_AutorenEingabe.h"
#include "dm_Blog.h"
#include "dm_Datenbank.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The columns CopyEntry carries over to the new row. ID, ERSTELLTAM and PUBLISHED are left out, so
// a copy does not take over the identity, creation stamp or publication state of its source.
const QStringList kKopierteFelder = {
    QStringLiteral("ERSTELLTVON"), QStringLiteral("BETRIFFT"), QStringLiteral("TITEL"),   QStringLiteral("AUFMACHER"),
    QStringLiteral("TEXT"),        QStringLiteral("DATUM"),    QStringLiteral("DATBIS"),  QStringLiteral("GESPERRT"),
    QStringLiteral("BEM"),         QStringLiteral("FRONTPAGE")};

}  // namespace

Tam_BlogEintraegeEingabe::Tam_BlogEintraegeEingabe(QWidget *parent) : Td_FormFIB(parent)
{
    setObjectName(QStringLiteral("am_BlogEintraegeEingabe"));
    setWindowTitle(QStringLiteral("Blog-Eintrag"));
    pc_Eintrag = new QTabWidget(this);
    pc_Eintrag->setObjectName(QStringLiteral("pc_Eintrag"));
    ts_Eintrag = new QWidget;
    ts_Eintrag->setObjectName(QStringLiteral("ts_Eintrag"));
    pc_Eintrag->addTab(ts_Eintrag, QStringLiteral("Eintrag"));
    auto *form = new QFormLayout(ts_Eintrag);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // The member pointer comes in by reference and is set before the edit is returned. The call
    // can therefore stand inside addRow, and the member is usable on the next line, as ed_Betrifft
    // is for its length limit.
    const auto zeile = [this](QLineEdit *&Edit, const char *Name, const char *Field) {
        Edit = new QLineEdit;
        Edit->setObjectName(QString::fromLatin1(Name));
        new FbFieldLink(dt, QString::fromLatin1(Field), Edit, Edit);
        return Edit;
    };
    const auto memo = [this](QPlainTextEdit *&Memo, const char *Name, const char *Field) {
        Memo = new QPlainTextEdit;
        Memo->setObjectName(QString::fromLatin1(Name));
        new FbFieldLink(dt, QString::fromLatin1(Field), Memo, Memo);
        return Memo;
    };
    form->addRow(QStringLiteral("Kurzname (nur zur Sortierng wird nicht veröffentlicht)"),
                 zeile(ed_Betrifft, "ed_Betrifft", "BETRIFFT"));
    // Pruefen cuts its proposed short name to the same 60 characters; change both together.
    ed_Betrifft->setMaxLength(60);
    auto *daten = new QHBoxLayout;
    daten->addWidget(zeile(ed_Datum, "ed_Datum", "DATUM"));
    daten->addWidget(new QLabel(QStringLiteral("bis")));
    daten->addWidget(zeile(ed_DatBis, "ed_DatBis", "DATBIS"));
    form->addRow(QStringLiteral("Datum"), daten);
    form->addRow(QStringLiteral("Titel"), memo(me_Titel, "me_Titel", "TITEL"));
    me_Titel->setMaximumHeight(60);
    form->addRow(QStringLiteral("Aufmacher"), memo(me_Aufmacher, "me_Aufmacher", "AUFMACHER"));
    form->addRow(QStringLiteral("Text"), memo(me_Text, "me_Text", "TEXT"));

    auto *published = new QGroupBox(QStringLiteral("Published"));
    published->setObjectName(QStringLiteral("gb_Published"));
    auto *pub = new QHBoxLayout(published);
    cb_Autor = new TvzkDBKeyComboBox;
    cb_Autor->setObjectName(QStringLiteral("cb_Autor"));
    cb_Autor->SetDataSource(&dt);
    cb_Autor->SetDataField(QStringLiteral("ERSTELLTVON"));
    bb_NeuerAutor = new QPushButton(QStringLiteral("..."));
    bb_NeuerAutor->setObjectName(QStringLiteral("bb_NeuerAutor"));
    bb_NeuerAutor->setMaximumWidth(30);
    connect(bb_NeuerAutor, &QPushButton::clicked, this, guarded([this](bool) { NeuerAutor(); }));
    cb_Gesperrt = new QCheckBox(QStringLiteral("nicht veröffentlichen"));
    cb_Gesperrt->setObjectName(QStringLiteral("cb_Gesperrt"));
    new FbFieldLink(dt, QStringLiteral("GESPERRT"), cb_Gesperrt, cb_Gesperrt);
    cb_Frontpage = new TvzkDBKeyComboBox;
    cb_Frontpage->setObjectName(QStringLiteral("cb_Frontpage"));
    // J and N are the keys for the FRONTPAGE column, the long texts are only what the user sees.
    // EditEntry and CopyEntry write the same J as the default.
    cb_Frontpage->AddKey(QStringLiteral("J"), QStringLiteral("auf Frontpage anzeigen, wenn Aufmacher ausgefüllt ist"));
    cb_Frontpage->AddKey(QStringLiteral("N"), QStringLiteral("nicht auf Frontpage anzeigen"));
    cb_Frontpage->SetDataSource(&dt);
    cb_Frontpage->SetDataField(QStringLiteral("FRONTPAGE"));
    // Takes the width from a minimum of 16 characters instead of the longest item; otherwise the
    // long front page text would widen the whole dialog.
    for (TvzkDBKeyComboBox *box : {cb_Autor, cb_Frontpage}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(16);
    }
    pub->addWidget(cb_Autor, 1);
    pub->addWidget(bb_NeuerAutor);
    pub->addWidget(cb_Gesperrt);
    pub->addWidget(cb_Frontpage, 2);
    form->addRow(published);

    ts_Kategorien = new QWidget;
    ts_Kategorien->setObjectName(QStringLiteral("ts_Kategorien"));
    pc_Eintrag->addTab(ts_Kategorien, QStringLiteral("Kategorien"));
    auto *kat = new QVBoxLayout(ts_Kategorien);
    kat->addWidget(new QLabel(QStringLiteral("Jeder Blogeintrag kann einer oder mehreren Kategorien angehören.")));
    gr_Kategorien = new QListWidget;
    gr_Kategorien->setObjectName(QStringLiteral("gr_Kategorien"));
    kat->addWidget(gr_Kategorien, 1);
    // A changed mark alone is a change to save.
    connect(gr_Kategorien, &QListWidget::itemChanged, this, guarded([this](QListWidgetItem *) {
                // QListWidget also emits itemChanged when code sets a check state. The flag keeps
                // filling and marking the list from counting as a user change, and isOpen covers
                // the time when no entry is loaded.
                if (!FFuelltKategorien && dt.isOpen())
                    EnsureEditMode(&dt);
            }));

    ax_Bildlink = new QAction(QStringLiteral("Bildlink ins Clipboard"), this);
    ax_Bildlink->setObjectName(QStringLiteral("ax_Bildlink"));
    connect(ax_Bildlink, &QAction::triggered, this, guarded([this](bool) { dmBlog().PictureLinkToClipboard(); }));
    auto *bildlink = new QPushButton(ax_Bildlink->text());
    bildlink->setObjectName(QStringLiteral("bb_Bildlink"));
    connect(bildlink, &QPushButton::clicked, ax_Bildlink, &QAction::trigger);
    AddButtonLeft(bildlink);
    InsertClient(pc_Eintrag);
    resize(720, 640);

    dt.setInsertSql(QStringLiteral("INSERT INTO QJ_BLOG (ID, ERSTELLTVON, ERSTELLTAM, BETRIFFT, TITEL, AUFMACHER, TEXT, DATUM, "
                                   "DATBIS, PUBLISHED, GESPERRT, BEM, FRONTPAGE) VALUES (:ID, :ERSTELLTVON, :ERSTELLTAM, "
                                   ":BETRIFFT, :TITEL, :AUFMACHER, :TEXT, :DATUM, :DATBIS, :PUBLISHED, :GESPERRT, :BEM, "
                                   ":FRONTPAGE)"));
    // The space at the end of the first literal is needed: without it the split would yield
    // "TEXTDATUM" instead of two columns. Unlike the insert, this list has neither ID nor
    // PUBLISHED. A new editable column has to be added here, in the insert and, if copies should
    // keep it, in kKopierteFelder.
    const QStringList geschrieben =
        QStringLiteral("ERSTELLTVON ERSTELLTAM BETRIFFT TITEL AUFMACHER TEXT "
                       "DATUM DATBIS GESPERRT BEM FRONTPAGE")
            .split(u' ');
    dt.setUpdateSql(UpdateSqlMitVergleich(QStringLiteral("QJ_BLOG"), geschrieben));
    dt.setRefreshSql(QStringLiteral("SELECT * FROM QJ_BLOG WHERE ID=:ID"));
}

Tam_BlogEintraegeEingabe::~Tam_BlogEintraegeEingabe() = default;

// Rebuilds the author list from scratch, so it can run again after NeuerAutor has added someone.
// Key 0 stands first for an entry without an author. Sorting by ID after KURZ keeps authors with
// equal names in a fixed order.
void Tam_BlogEintraegeEingabe::AutorenFuellen()
{
    cb_Autor->Clear();
    cb_Autor->AddKeyInt(0, QStringLiteral("Nicht zugeordnet."));
    qu.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='U' ORDER BY KURZ, ID"));
    for (qu.execute(); !qu.eof(); qu.next())
        cb_Autor->AddKeyInt(qu.field(0).asInt(), qu.field(1).asText());
    qu.close();
}

// Has to run before KategorienMarkieren, which only sets marks on rows that already exist. Each
// call starts on the first tab and reads authors and categories anew, so a reused dialog shows the
// current ones.
void Tam_BlogEintraegeEingabe::Vorbereiten()
{
    pc_Eintrag->setCurrentWidget(ts_Eintrag);
    AutorenFuellen();
    // The items belong to the list as soon as they are constructed, so the data, flags and check
    // state set below would otherwise reach the itemChanged handler.
    FFuelltKategorien = true;
    gr_Kategorien->clear();
    qu.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_BLOGK ORDER BY KURZ"));
    for (qu.execute(); !qu.eof(); qu.next()) {
        auto *item = new QListWidgetItem(qu.field(1).asText(), gr_Kategorien);
        // The category id travels with the row; KategorienMarkieren and MarkierteKategorien match
        // by it and not by the displayed name.
        item->setData(Qt::UserRole, qu.field(0).asInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    qu.close();
    FFuelltKategorien = false;
}

// A stored entry takes its marks from QJ_BLOGG and ignores CategoryId; only with Id 0 is
// CategoryId the preselection. With Id 12 linked to 3 and 5, rows 3 and 5 are checked even if
// CategoryId is 7; with Id 0 and CategoryId 7, only row 7 is. An entry without links gets no mark.
void Tam_BlogEintraegeEingabe::KategorienMarkieren(int Id, int CategoryId)
{
    QList<int> marken;
    if (Id != 0) {
        qu.setSql(QStringLiteral("SELECT BLOGK_ID FROM QJ_BLOGG WHERE BLOG_ID=:ID"));
        qu.param(0).setInt(Id);
        for (qu.execute(); !qu.eof(); qu.next())
            marken.append(qu.field(0).asInt());
        qu.close();
    } else if (CategoryId > 0) {
        marken.append(CategoryId);
    }
    FFuelltKategorien = true;
    for (int i = 0; i < gr_Kategorien->count(); ++i) {
        QListWidgetItem *item = gr_Kategorien->item(i);
        // Sets unchecked as well as checked, so no mark from an earlier state of the list remains.
        item->setCheckState(marken.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
    FFuelltKategorien = false;
}

QList<int> Tam_BlogEintraegeEingabe::MarkierteKategorien() const
{
    QList<int> ids;
    for (int i = 0; i < gr_Kategorien->count(); ++i)
        if (gr_Kategorien->item(i)->checkState() == Qt::Checked)
            ids.append(gr_Kategorien->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

// FId is reset first, since the dialog may be used more than once. CloseQuery sets it during a
// successful save, while dt is still open; dt is closed only after the modal loop has ended.
int Tam_BlogEintraegeEingabe::Ausfuehren()
{
    FId = 0;
    ed_Betrifft->setFocus();
    const bool ok = ShowModal() == mrOk;
    dt.close();
    return ok ? FId : 0;
}

// Whether the row exists decides between editing and creating, not whether Id is 0: an Id that
// finds no row also leads to a new entry.
int Tam_BlogEintraegeEingabe::EditEntry(int Id, int CategoryId, int Date)
{
    Vorbereiten();
    OpenByID(dt, QStringLiteral("QJ_BLOG"), Id);
    const bool vorhanden = !dt.eof();
    // Passes 0 for a missing row, so that CategoryId is used as the preselection.
    KategorienMarkieren(vorhanden ? Id : 0, CategoryId);
    if (!vorhanden) {
        dt.append();
        // The working date is only the default; a Date above 0 replaces it further down.
        dt.field(QStringLiteral("DATUM")).setDate(Clocks::workingDate());
        dt.field(QStringLiteral("GESPERRT")).setText(QStringLiteral("N"));
        dt.field(QStringLiteral("FRONTPAGE")).setText(QStringLiteral("J"));
        setWindowTitle(QStringLiteral("Blog-Eintrag anlegen"));
        if (Date > 0)
            dt.field(QStringLiteral("DATUM")).setDate(TDateTime(Date));
    } else {
        setWindowTitle(QStringLiteral("Eigenschaften des Blog-Eintrags"));
        dt.edit();
    }
    return Ausfuehren();
}

// Reads the source row, appends a new one to the same dataset and fills it in layers: defaults,
// copied values, the given Date, and last the clearing for HeadOnly. Later layers win, so their
// order matters. If Id has no row, this gives a plain new entry.
int Tam_BlogEintraegeEingabe::CopyEntry(int Id, int CategoryId, bool HeadOnly, int Date)
{
    Vorbereiten();
    OpenByID(dt, QStringLiteral("QJ_BLOG"), Id);
    const bool vorhanden = !dt.eof();
    KategorienMarkieren(vorhanden ? Id : 0, CategoryId);
    // The values are collected before append, because afterwards the fields of dt belong to the
    // new row and the source can no longer be read from them.
    QList<std::pair<QString, FbValue>> werte;
    // Null and empty fields are skipped so that they do not wipe out a default: a source with an
    // empty FRONTPAGE gives a copy with J.
    if (vorhanden)
        for (const QString &feld : kKopierteFelder)
            if (!dt.field(feld).isNull() && !dt.field(feld).asText().isEmpty())
                werte.append({feld, dt.field(feld).value()});
    dt.append();
    dt.field(QStringLiteral("DATUM")).setDate(Clocks::workingDate());
    dt.field(QStringLiteral("GESPERRT")).setText(QStringLiteral("N"));
    dt.field(QStringLiteral("FRONTPAGE")).setText(QStringLiteral("J"));
    // Overwrites the defaults above. A source dated 1 March gives a copy dated 1 March, not the
    // working date, unless Date is given.
    for (const auto &[feld, wert] : werte)
        dt.field(feld).setValue(wert);
    setWindowTitle(vorhanden ? QStringLiteral("Blog-Eintrag kopieren") : QStringLiteral("Blog-Eintrag anlegen"));
    if (Date > 0)
        dt.field(QStringLiteral("DATUM")).setDate(TDateTime(Date));
    if (HeadOnly) {
        dt.field(QStringLiteral("AUFMACHER")).setNull();
        dt.field(QStringLiteral("TEXT")).setNull();
    }
    return Ausfuehren();
}

// A result of 0 from the author dialog leaves the entry untouched. Otherwise the list is refilled
// first so that it contains the new id, then the id is written to the field, and the combo is told
// to read it.
void Tam_BlogEintraegeEingabe::NeuerAutor()
{
    const int id = Tam_BlogAutorenEingabe().EditAuthor(0);
    if (id == 0)
        return;
    AutorenFuellen();
    // The dataset must be in edit mode before the field is set.
    EnsureEditMode(&dt);
    dt.field(QStringLiteral("ERSTELLTVON")).setInt(id);
    cb_Autor->LoadFromField();
    cb_Autor->setFocus();
}

// Besides checking, this fills in missing texts. An empty short name stops the save so the user
// can see the proposal, whereas an empty title is filled silently and the save goes on.
bool Tam_BlogEintraegeEingabe::Pruefen()
{
    // If saving starts while the cursor is still in an edit, that edit has not yet reported the
    // end of input. Emitting the signal here hands on the last typed text before the fields are
    // read.
    if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
        emit edit->editingFinished();
    FbField betrifft = dt.field(QStringLiteral("BETRIFFT"));
    if (betrifft.asText().trimmed().isEmpty()) {
        // The result is not needed, as the method returns false either way. The proposal is the
        // first line of the title, trimmed and cut to 60: a title of "Sommerfest" with "am See" on
        // a second line gives "Sommerfest". With an empty title the proposal is empty too, and the
        // next attempt stops here again.
        CheckFieldRequired(betrifft, QStringLiteral("Kurzname (nur zur Sortierng wird nicht veröffentlicht)"), ed_Betrifft);
        // The proposal is shown; the next "Speichern" takes it.
        betrifft.setText(dt.field(QStringLiteral("TITEL")).asText().trimmed().section(u'\n', 0, 0).trimmed().left(60));
        return false;
    }
    if (dt.field(QStringLiteral("TITEL")).asText().trimmed().isEmpty())
        dt.field(QStringLiteral("TITEL")).setBlobText(betrifft.asText());
    // Reads the marks from the widget. Answering no keeps the dialog open, so a category can still
    // be marked.
    if (MarkierteKategorien().isEmpty()
        && !JaNeinFrage(QStringLiteral("Wollen Sie den Eintrag ohne zugeordnete Kategorie speichern?")))
        return false;
    return true;
}

// Decides whether the dialog may close. Any result but mrOk drops the edit and rolls the
// transaction back without checks; with mrOk a failed check keeps the dialog and its input.
bool Tam_BlogEintraegeEingabe::CloseQuery()
{
    if (ModalResult() != mrOk) {
        CancelIfEditing(&dt);
        EndTransaction(TARollback);
        return true;
    }
    if (!Pruefen())
        return false;
    // The entry and its marks go to BlogDienst in the same action. The id it returns becomes the
    // result of EditEntry or CopyEntry.
    SaveAction([this](TSchreibAktion &Aktion) { FId = BlogDienst::SpeichereEintrag(Aktion, dt, MarkierteKategorien()); });
    return true;
}
