/*
 * Lists blog entries through a filtered query and routes every action on them through the current
 * record. Filter() collects the state of the controls, BlogEintraegeSQL turns it into a statement,
 * and OpenData binds the values and opens dt. The conditions in those last two must agree, because
 * a parameter exists only if its filter put it into the text. AktuelleID gives the entry to work
 * on, with 0 for none, and NachDialog reloads the list and finds the saved entry again. Scrolling
 * brings the card up to date.
 */
#include "blog_EintraegeBrowser.h"

#include "BlogDienst.h"
#include "CaseMap.h"
#include "Clocks.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "SingleInstances.h"
#include "am_frZeitraum.h"
#include "blog_EintraegeEingabe.h"
#include "blog_KategorienZuordnen.h"
#include "dm_Blog.h"
#include "dm_BlogToTemplate.h"
#include "dm_Datenbank.h"
#include "rv_BlogEintragKarte.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using FormKit::Spalte;

// Collects the conditions in w, which stays empty when no filter is set, so that no WHERE is
// written. Category 7 with author -1 and nothing else gives the EXISTS condition and the test for
// a missing author, with :KAT as the sole parameter. Only the search text is registered in Werte;
// the other values are bound by name in OpenData.
QString BlogEintraegeSQL(const TBlogEintragFilter &F, const QString &SuchText, TSqlWerte &Werte)
{
    QString w;
    // The test for 0 comes first because OhneKategorie is also 0 until the filter has been filled;
    // without it, "all categories" would be taken for "no category".
    if (F.Kategorie != 0 && F.Kategorie == F.OhneKategorie)
        w = SqlAnd(w, QStringLiteral("NOT EXISTS (SELECT * FROM QJ_BLOGG G WHERE G.BLOG_ID=B.ID)"));
    else if (F.Kategorie != 0)
        w = SqlAnd(w, QStringLiteral("EXISTS (SELECT * FROM QJ_BLOGG G WHERE G.BLOG_ID=B.ID AND G.BLOGK_ID=:KAT)"));
    // NULL and 0 both count as no author. This case needs no parameter, so nothing is bound for
    // it.
    if (F.Autor == -1)
        w = SqlAnd(w, QStringLiteral("(B.ERSTELLTVON IS NULL OR B.ERSTELLTVON=0)"));
    else if (F.Autor != 0)
        w = SqlAnd(w, QStringLiteral("B.ERSTELLTVON=:AUTOR"));
    // BETWEEN includes both ends, so entries dated exactly :VON or :BIS are listed.
    if (F.MitZeitraum)
        w = SqlAnd(w, QStringLiteral("B.DATUM BETWEEN :VON AND :BIS"));
    // Both sides are in upper case, so the case typed doesn't matter. STARTING WITH compares the
    // beginning and knows no wildcards: "neu" finds "Neuigkeiten" but not "Ganz neu", and a
    // percent sign stands for itself.
    if (F.MitSuchtext)
        w = SqlAnd(w, QStringLiteral("UPPER(B.BETRIFFT) STARTING WITH ")
                          + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(SuchText)));
    return QStringLiteral("SELECT * FROM QJ_BLOG B") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w)
           + QStringLiteral(" ORDER BY B.DATUM DESC,B.BETRIFFT");
}

Tam_BlogEintraegeBrowser::Tam_BlogEintraegeBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_BlogEintraegeBrowser"));
    setWindowTitle(QStringLiteral("Blog-Einträge"));

    const auto filterBox = [this](const char *Name) {
        auto *box = new TvzkKeyComboBox(pa_Filter);
        box->setObjectName(QString::fromLatin1(Name));
        // The activated signal comes from a choice by the user, not from setting the key in code,
        // so InitBrowser can refill the boxes without loading the list each time.
        connect(box, &QComboBox::activated, this, guarded([this](int) { LoadData(); }));
        return box;
    };
    cb_Kategorie = filterBox("cb_Kategorie");
    cb_Autor = filterBox("cb_Autor");
    ed_Such = new QLineEdit(pa_Filter);
    ed_Such->setObjectName(QStringLiteral("ed_Such"));
    pa_Zeitraum = new QFrame(pa_Filter);
    pa_Zeitraum->setObjectName(QStringLiteral("pa_Zeitraum"));
    fr_Zeitraum = new Tam_frZeitraum(pa_Zeitraum, [this](TvzkDatumButton *) {
        runGuarded([this] {
            LoadData();
            gr->setFocus();
        });
    });
    auto *zeitraum = new QVBoxLayout(pa_Zeitraum);
    zeitraum->setContentsMargins(0, 0, 0, 0);
    zeitraum->addWidget(fr_Zeitraum);
    // The panel may already have a layout, and a widget can't take a second one. The cast below
    // relies on an existing layout being horizontal.
    if (!pa_Filter->layout())
        new QHBoxLayout(pa_Filter);
    auto *filter = static_cast<QHBoxLayout *>(pa_Filter->layout());
    auto *links = new QVBoxLayout;
    links->addWidget(FormKit::Feldgruppe(pa_Filter, "gb_Kategorie", QStringLiteral("Kategorie"), cb_Kategorie));
    links->addWidget(FormKit::Feldgruppe(pa_Filter, "gb_Autor", QStringLiteral("Autor"), cb_Autor));
    links->addWidget(FormKit::Feldgruppe(pa_Filter, "gb_Such", QStringLiteral("Finde .LINK"), ed_Such));
    links->addStretch(1);
    filter->addLayout(links, 1);
    filter->addWidget(pa_Zeitraum);
    // The panel grows to fit the period frame but never shrinks: with a height of 60 and a frame
    // of 90 it becomes 98, with a height of 120 it stays.
    pa_FilterGrund->setFixedHeight(qMax(pa_FilterGrund->height(), fr_Zeitraum->sizeHint().height() + 8));

    pc_Eintrag = new QWidget;
    pc_Eintrag->setObjectName(QStringLiteral("pc_Eintrag"));
    auto *seite = new QVBoxLayout(pc_Eintrag);
    seite->setContentsMargins(0, 0, 0, 0);
    pc->addTab(pc_Eintrag, QStringLiteral("Eintrag"));
    Karte = new Tam_rvBlogEintragKarte(pc_Eintrag);
    auto *leiste = new QToolBar(pc_Eintrag);
    leiste->setObjectName(QStringLiteral("tb_Eintrag"));
    seite->addWidget(leiste);
    seite->addWidget(Karte, 1);

    const auto aktion = [this](const char *Name, const QString &Caption, std::function<void()> Work) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        connect(action, &QAction::triggered, this, guarded([Work](bool) { Work(); }));
        return action;
    };
    ax_KopieKopf = aktion("ax_KopieKopf", QStringLiteral("Eintrg kopieren (nur Kopf)"), [this] { ax_KopieExecute(true); });
    ax_KategorieZuordnen = aktion("ax_KategorieZuordnen", QStringLiteral("Kategorie zuordnen"), [this] {
        if (Tam_BlogKZuordnen().AssignByWordDialog())
            LoadData();
    });
    ax_EinEintragToTemplate = aktion("ax_EinEintragToTemplate", QStringLiteral("Ein Eintrag anzeigen"), [this] {
        const QString datei = dmBlogToTemplate().WriteOneEntry(AktuelleID(), dmBlog().LocalTarget());
        dmBlog().ShowPage(datei.isEmpty() ? QStringLiteral("index.php") : datei);
    });
    ax_Template = aktion("ax_Template", QStringLiteral("Template"), [this] { ax_TemplateExecute(false); });
    ax_TemplateForce = aktion("ax_TemplateForce", QStringLiteral("Template (Ausgabe erzwingen)"),
                              [this] { ax_TemplateExecute(true); });
    ax_Find = aktion("ax_Find", QStringLiteral("Finde .LINK"), [this] { ax_FindExecute(); });
    ax_Find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The action is added to the window itself so that Ctrl+F works without the context menu being
    // open.
    addAction(ax_Find);
    // Enter in the search field goes through the action as well, so both ways run the same guarded
    // handler.
    connect(ed_Such, &QLineEdit::returnPressed, ax_Find, &QAction::trigger);
    ax_PirolToHTML = aktion("ax_PirolToHTML", QStringLiteral("HTML ins Clipboard"), [this] {
        if (const int id = AktuelleID(); id != 0)
            dmBlog().EntryToClipboard(id);
    });
    ax_TermineAusTextdateiLesen = aktion("ax_TermineAusTextdateiLesen", QStringLiteral("TermineAusTextdateiLesen"), [this] {
        dmBlog().ImportAppointments();
        LoadData();
    });
    leiste->addActions({ax_Template, ax_TemplateForce, ax_KategorieZuordnen, ax_EinEintragToTemplate});
    auto *html = new QPushButton(ax_PirolToHTML->text(), pc_Eintrag);
    html->setObjectName(QStringLiteral("bb_PirolToHTML"));
    connect(html, &QPushButton::clicked, ax_PirolToHTML, &QAction::trigger);
    seite->addWidget(html);
    pugr->addActions({ax_KopieKopf, ax_Find, ax_TermineAusTextdateiLesen});

    // These four actions come from the base class; here they are made visible and get their
    // handlers.
    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { ax_NeuExecute(); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) { ax_EditExecute(); }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) { ax_KopieExecute(false); }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));
    fr_Zeitraum->SetZeitraum(zr_Monat, Clocks::workingDate());
}

Tam_BlogEintraegeBrowser::~Tam_BlogEintraegeBrowser() = default;

int Tam_BlogEintraegeBrowser::AktuelleID()
{
    // A closed dataset, an empty one and one past its end all give 0. The order matters, as the
    // dataset is asked for its state only when it is open.
    return dt.isOpen() && !dt.eof() && dt.recordCount() > 0 ? dt.field(QStringLiteral("ID")).asInt() : 0;
}

TBlogEintragFilter Tam_BlogEintraegeBrowser::Filter() const
{
    TBlogEintragFilter f;
    f.Kategorie = cb_Kategorie->KeyAsInteger();
    f.OhneKategorie = FOhneKategorie;
    f.Autor = cb_Autor->KeyAsInteger();
    f.MitZeitraum = !fr_Zeitraum->IsOhne();
    f.Von = fr_Zeitraum->GetVon();
    f.Bis = fr_Zeitraum->GetBis();
    // The text for the short name filter is SuchText, not the content of ed_Such, which serves
    // ax_FindExecute alone.
    f.MitSuchtext = !SuchText.isEmpty();
    return f;
}

void Tam_BlogEintraegeBrowser::InitBrowser()
{
    // Both filters anew (a category or author may have come), keeping the choice.
    const int kategorie = cb_Kategorie->count() > 0 ? cb_Kategorie->KeyAsInteger() : 0;
    // On the first call the box is still empty and the choice starts as 0, which stands for all.
    const int autor = cb_Autor->count() > 0 ? cb_Autor->KeyAsInteger() : 0;
    dmBlog().LoadCategoryList();
    FOhneKategorie = dmBlog().FillCategoryFilterCombo(*cb_Kategorie);
    cb_Kategorie->SetKeyAsInteger(kategorie);
    // Reading the key back shows whether the former choice still exists. If category 12 was chosen
    // and has been deleted, the box doesn't return 12 and the filter falls back to 0, all
    // categories.
    if (cb_Kategorie->KeyAsInteger() != kategorie)
        cb_Kategorie->SetKeyAsInteger(0);
    cb_Autor->Clear();
    cb_Autor->AddKeyInt(0, QStringLiteral("Alle Autoren"));
    // BlogEintraegeSQL tests for this same -1, so the two must be changed together.
    cb_Autor->AddKeyInt(-1, QStringLiteral("ohne Autor"));
    qu.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART='U' ORDER BY KURZ, ID"));
    for (qu.execute(); !qu.eof(); qu.next())
        cb_Autor->AddKeyInt(qu.field(0).asInt(), qu.field(1).asText());
    qu.close();
    cb_Autor->SetKeyAsInteger(autor);
    if (cb_Autor->KeyAsInteger() != autor)
        cb_Autor->SetKeyAsInteger(0);
}

void Tam_BlogEintraegeBrowser::OpenData()
{
    // While the window is being set up, or loading is held back, the dataset stays as it is.
    if (InitRunning || LoadSuppressed)
        return;
    // A request for one particular record bypasses all filters, so it is shown even if the current
    // period or category would exclude it.
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_BLOG"), ShowRecordId);
    } else {
        const TBlogEintragFilter f = Filter();
        SetSelectSQL(dt, BlogEintraegeSQL(f, SuchText, SqlWerte));
        SqlWerte.Binden(dt);
        // The same condition as in BlogEintraegeSQL: the no-category key also differs from 0, but
        // its statement has no :KAT to bind.
        if (f.Kategorie != 0 && f.Kategorie != f.OhneKategorie)
            dt.param(QStringLiteral("KAT")).setInt(f.Kategorie);
        // Only real ids are bound; -1 is written into the statement as a condition of its own.
        if (f.Autor > 0)
            dt.param(QStringLiteral("AUTOR")).setInt(f.Autor);
        if (f.MitZeitraum) {
            dt.param(QStringLiteral("VON")).setDate(f.Von);
            dt.param(QStringLiteral("BIS")).setDate(f.Bis);
        }
        dt.open();
    }
    gv->SetDataSource(ds, {Spalte("DATUM", QStringLiteral("Datum"), 10, true, QStringLiteral("dd.mm.yyyy")),
                           Spalte("DATBIS", QStringLiteral("bis"), 10, true, QStringLiteral("dd.mm.yyyy")),
                           Spalte("BETRIFFT", QStringLiteral("Kurzname"), 30), Spalte("GESPERRT", QStringLiteral("gesperrt"), 3),
                           Spalte("PUBLISHED", QStringLiteral("veröffentlicht"), 16),
                           Spalte("FRONTPAGE", QStringLiteral("Frontpage"), 0, false), Spalte("ID", QStringLiteral("ID"), 0, false)});
}

void Tam_BlogEintraegeBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // An empty list passes 0, so the card doesn't keep showing an entry that is no longer there.
    Karte->ShowEntry(AktuelleID());
}

void Tam_BlogEintraegeBrowser::NachDialog(int Id)
{
    // 0 means the dialog was cancelled: the list isn't reloaded and the current position is kept.
    if (Id == 0)
        return;
    dmBlog().LoadCategoryList();
    LoadData();
    // Loading again loses the position, so the saved entry is looked up by its id afterwards.
    LocateID(&dt, Id);
}

void Tam_BlogEintraegeBrowser::ax_NeuExecute()
{
    // The cast cuts off the time of day, 45292.75 becoming 45292, so a new entry is offered the
    // first day of the period. Without a period the date is 0.
    const int erster = fr_Zeitraum->IsOhne() ? 0 : int(fr_Zeitraum->GetVon().value());
    // The no-category key is a filter choice and not the id of a category, so it must not reach
    // the new entry.
    const int kategorie = cb_Kategorie->KeyAsInteger() == FOhneKategorie ? 0 : cb_Kategorie->KeyAsInteger();
    NachDialog(Tam_BlogEintraegeEingabe().EditEntry(0, kategorie, erster));
}

void Tam_BlogEintraegeBrowser::ax_EditExecute()
{
    if (const int id = AktuelleID(); id != 0)
        NachDialog(Tam_BlogEintraegeEingabe().EditEntry(id, 0, 0));
}

void Tam_BlogEintraegeBrowser::ax_KopieExecute(bool HeadOnly)
{
    const int id = AktuelleID();
    if (id == 0)
        return;
    // The copy gets the date of its source, read from the current record before the dialog opens.
    const int datum = int(dt.field(QStringLiteral("DATUM")).asDateTime().value());
    const int kategorie = cb_Kategorie->KeyAsInteger() == FOhneKategorie ? 0 : cb_Kategorie->KeyAsInteger();
    NachDialog(Tam_BlogEintraegeEingabe().CopyEntry(id, kategorie, HeadOnly, datum));
}

void Tam_BlogEintraegeBrowser::ax_DelExecute()
{
    const int id = AktuelleID();
    // Without a current entry the question isn't even asked.
    if (id == 0 || !JaNeinFrage(QStringLiteral("Wollen Sie den Eintrag löschen?")))
        return;
    BlogDienst::LoescheEintrag(Datenbank().dbMandant.Connection(), id);
    LoadData();
}

void Tam_BlogEintraegeBrowser::ax_TemplateExecute(bool Force)
{
    if (Force)
        dmBlogToTemplate().PublishAll(dmBlog().LocalTarget());
    else
        dmBlogToTemplate().PublishNew(dmBlog().LocalTarget());
    dmBlog().ShowPage(QString());
}

void Tam_BlogEintraegeBrowser::ax_FindExecute()
{
    // Goes through the loaded list only, from the current record to the end, without starting
    // again at the top. The current record is examined too, so repeating the search opens the same
    // entry again as long as it contains the text. Unlike the short name filter, upper and lower
    // case must match here.
    const QString such = ed_Such->text();
    if (!dt.isOpen() || dt.eof() || such.isEmpty())
        return;
    const QStringList felder = {QStringLiteral("BETRIFFT"), QStringLiteral("BEM"), QStringLiteral("TITEL"),
                                QStringLiteral("TEXT"), QStringLiteral("AUFMACHER")};
    for (;;) {
        QString text;
        for (const QString &feld : felder)
            text += dt.field(feld).asText();
        if (text.contains(such, Qt::CaseSensitive)) {
            // The search has moved dt to the hit, which is how the editor gets the right id.
            // Saving there reloads dt, so the loop must end here and not go on to the next record.
            ax_EditExecute();
            return;
        }
        // Without a hit the search ends silently, and the list is left at its end.
        if (!dt.next())
            return;
    }
}

Tam_BlogEintraegeBrowser &am_BlogEintraegeBrowser()
{
    return SingleInstance<Tam_BlogEintraegeBrowser>::get();
}

void FreeAm_BlogEintraegeBrowser()
{
    SingleInstance<Tam_BlogEintraegeBrowser>::release();
}
