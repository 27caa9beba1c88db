/*
 * Builds the edit form of one address, a short name above a set of tabs, and binds its controls to
 * the dataset dt. The constructor creates pages and controls; LoadAdresse, NeueAdresse,
 * NeuAusVCard and KopiereAdresse then provide a record, keep its id in AdrID and end in Anzeigen,
 * which fits tabs, captions and pick lists to the address kind and the user's rights. To save, the
 * host first calls Pruefen, which flushes pending input and checks the fields, then Speichern,
 * which hands record and group selection to the address service. FControls maps column names to
 * controls, so that a failed check can set the focus.
 */
#include "fr_AdressenEigenschaften.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "Exceptions.h"
#include "FbFieldLink.h"
#include "SpaltenLayout.h"
#include "TStringObjList.h"
#include "UserInteraction.h"
#include "am_Bez_FF.h"
#include "am_frAdressGruppenEingabe.h"
#include "am_frRTFDBEditor.h"
#include "cxjqnDBDateEdit.h"
#include "SchreibAktion.h"
#include "dm_Adr.h"
#include "dm_AdrService.h"
#include "dm_BIC.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "dm_Recht.h"
#include "jqn_IBAN.h"
#include "qj_Tools_Controls.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_FontSize.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_vcard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Address kinds for which Anzeigen shows the signature tab and the SIGNUM box.
const QString kSignaturArten = QStringLiteral("0;B;M");

// A hosting dialog's size in average characters and lines of its font.
constexpr int ZeichenBreit = 137;
constexpr int ZeilenHoch = 47;

}  // namespace

const QStringList &Tfr_AdressenEigenschaften::Spalten()
{
    // Built on the first call and shared by all instances afterwards. The constructor passes this
    // list to SetAdrStatements, so a control bound to a further column needs that column here or
    // in AdrSpalten.
    static const QStringList spalten = [] {
        QStringList list = TdmAdr::AdrSpalten();
        list << QStringLiteral("SIGNATUR VERZEICHNIS BERUFSTAETIG ADR_GEAENDERT BANK_GEAENDERT LANDKREIS_ID BERUF_SEIT "
                               "JUBILAEUM ARCHIVIERT ARCHIVIERT_LBID MITKENNZEICHEN ROLLE_ID BIC IBAN MANDATDATUM "
                               "GLAEUBIGERID MANDATSREFERENZ")
                    .split(u' ');
        // Width 2 with padding "0" gives FF_01 for 1 and FF_10 for 10. BaueWeitereSeiten forms its
        // field names by the same pattern, and the two must agree.
        for (int i = 1; i <= 10; ++i)
            list << QStringLiteral("FF_%1").arg(i, 2, 10, QChar(u'0'));
        return list;
    }();
    return spalten;
}

Tfr_AdressenEigenschaften::Tfr_AdressenEigenschaften(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction)
    : TAdressRahmen(Panel, Owner, Transaction)
{
    setObjectName(QStringLiteral("fr_AdressenEigenschaften"));
    TdmAdr::SetAdrStatements(dt, Spalten());

    // The top panel as high as its group needs in the font it is shown in.
    pa_Top->setMinimumHeight(0);
    // Both limits are lifted because a minimum or maximum height set earlier would override the
    // size policy.
    pa_Top->setMaximumHeight(QWIDGETSIZE_MAX);
    pa_Top->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *top = new QHBoxLayout(pa_Top);
    top->setContentsMargins(0, 0, 0, 0);
    gbx_Kurz = new QGroupBox(pa_Top);
    gbx_Kurz->setObjectName(QStringLiteral("gbx_Kurz"));
    auto *kurzLayout = new QHBoxLayout(gbx_Kurz);
    ed_Kurz = new QLineEdit(gbx_Kurz);
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    new FbFieldLink(dt, QStringLiteral("KURZ"), ed_Kurz, ed_Kurz);
    bb_KURZ = new QToolButton(gbx_Kurz);
    bb_KURZ->setObjectName(QStringLiteral("bb_KURZ"));
    bb_KURZ->setText(QStringLiteral("..."));
    bb_KURZ->setToolTip(QStringLiteral("Kurzname erzeugen"));
    connect(bb_KURZ, &QToolButton::clicked, this, guarded([this](bool) { bb_KURZClick(); }));
    kurzLayout->addWidget(ed_Kurz, 1);
    kurzLayout->addWidget(bb_KURZ);
    top->addWidget(gbx_Kurz);
    // This edit is not made by Edit(), so it is entered by hand; otherwise Control("KURZ") would
    // return null.
    FControls.insert(QStringLiteral("KURZ"), ed_Kurz);

    auto *layout = new QVBoxLayout(Inhalt());
    layout->setContentsMargins(0, 0, 0, 0);
    pc = new QTabWidget(Inhalt());
    pc->setObjectName(QStringLiteral("pc"));
    layout->addWidget(pc);

    // The actions must exist before the pages are built: BaueAdresse attaches ax_BVAktenZ to a
    // button, and BaueWeitereSeiten takes its button text from ax_Bez_FF.
    ax_Bez_FF = new QAction(QStringLiteral("Bezeichnung der freien Felder festlegen"), this);
    ax_Bez_FF->setObjectName(QStringLiteral("ax_Bez_FF"));
    connect(ax_Bez_FF, &QAction::triggered, this, guarded([this](bool) { ax_Bez_FFExecute(); }));
    ax_BVAktenZ = new QAction(QStringLiteral("Personenkontonummer erzeugen"), this);
    ax_BVAktenZ->setObjectName(QStringLiteral("ax_BVAktenZ"));
    connect(ax_BVAktenZ, &QAction::triggered, this, guarded([this](bool) { ax_BVAktenZExecute(); }));

    BaueAdresse();
    BaueWeiteres();
    BaueBank();
    BaueWeitereSeiten();
    OnAfterCreate = [this](QObject *) { FrameAfterCreate(); };
}

Tfr_AdressenEigenschaften::~Tfr_AdressenEigenschaften() = default;

QSize Tfr_AdressenEigenschaften::DialogGroesse(const QWidget &Dialog)
{
    // With an average character width of 7 and a line height of 16 pixels this gives 137 * 7 = 959
    // by 47 * 16 = 752.
    const QFontMetrics schrift = Dialog.fontMetrics();
    return {schrift.averageCharWidth() * ZeichenBreit, schrift.height() * ZeilenHoch};
}

void Tfr_AdressenEigenschaften::DialogAnSchriftAnpassen(QWidget &Dialog)
{
    if (!vzkFontSizeEnabled())
        return;
    // expandedTo takes the larger value in each direction, so this step does not shrink the
    // dialog: 1000 x 600 with a wanted size of 959 x 752 becomes 1000 x 752. Fitting to the work
    // area comes last, since the enlarged dialog may exceed the screen.
    Dialog.resize(Dialog.size().expandedTo(DialogGroesse(Dialog)));
    FitFormToWorkArea(&Dialog);
}

namespace {

// Page's content, in a scroll area filling it: a page that needs more room than the dialog
// has (a larger font) scrolls inside its tab while the tabs stay in view.
QWidget *ScrollendeSeite(QWidget *Page)
{
    auto *scroll = new QScrollArea(Page);
    scroll->setObjectName(Page->objectName() + QStringLiteral("_Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content widget follows the size of the area and scrolls once its minimum size no longer
    // fits.
    scroll->setWidgetResizable(true);
    // Created without a parent because setWidget hands it over to the scroll area.
    auto *inhalt = new QWidget();
    scroll->setWidget(inhalt);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    inhalt->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The returned widget has no layout yet; the caller has to give it one.
    return inhalt;
}

}  // namespace

// Creates a tab page and returns its columns through Left and Right. A null pointer leaves that
// column out, which gives the pages with one column. Each column comes with a vertical layout, as
// Gruppe and Check require one.
QWidget *Tfr_AdressenEigenschaften::Seite(const char *Name, const QString &Caption, QWidget **Left, QWidget **Right)
{
    auto *page = new QWidget();
    page->setObjectName(QString::fromLatin1(Name));
    pc->addTab(page, Caption);
    QWidget *inhalt = ScrollendeSeite(page);
    auto *spalten = new SpaltenLayout(inhalt);
    for (QWidget **column : {Left, Right}) {
        if (!column)
            continue;
        *column = new QWidget(inhalt);
        auto *v = new QVBoxLayout(*column);
        v->setContentsMargins(2, 2, 2, 2);
        // Top alignment keeps a short column from being stretched to the height of the longer one.
        spalten->addWidget(*column, 1, Qt::AlignTop);
    }
    return page;
}

// Page must already have a layout, since the box is added to it. The object name "gb_" plus column
// is a contract: the page builders find their boxes again by this name, so a column may have one
// box in the frame.
QGroupBox *Tfr_AdressenEigenschaften::Gruppe(QWidget *Page, const QString &Field, const QString &Caption)
{
    auto *box = new QGroupBox(Caption, Page);
    box->setObjectName(QStringLiteral("gb_") + Field);
    new QHBoxLayout(box);
    box->layout()->setContentsMargins(4, 2, 4, 2);
    Page->layout()->addWidget(box);
    return box;
}

// Joins the parts of a text field: titled box, edit, link to the column and entry in FControls.
// The edit is returned so that callers can attach handlers or an input mask, or reach the box as
// its parent.
QLineEdit *Tfr_AdressenEigenschaften::Edit(QWidget *Page, const QString &Field, const QString &Caption)
{
    QGroupBox *box = Gruppe(Page, Field, Caption);
    auto *edit = new QLineEdit(box);
    edit->setObjectName(QStringLiteral("ed_") + Field);
    box->layout()->addWidget(edit);
    new FbFieldLink(dt, Field, edit, edit);
    FControls.insert(Field, edit);
    return edit;
}

// Binds the key column directly through the combo's own data source, without an FbFieldLink. The
// list stays unfilled here; FuelleCombos supplies it whenever a record is shown.
TvzkDBKeyComboBox *Tfr_AdressenEigenschaften::Combo(QWidget *Page, const QString &Field, const QString &Caption)
{
    QGroupBox *box = Gruppe(Page, Field, Caption);
    auto *combo = new TvzkDBKeyComboBox(box);
    combo->setObjectName(QStringLiteral("cb_") + Field);
    combo->SetDataField(Field);
    combo->SetDataSource(&dt);
    box->layout()->addWidget(combo);
    FControls.insert(Field, combo);
    return combo;
}

QCheckBox *Tfr_AdressenEigenschaften::Check(QWidget *Page, const QString &Field, const QString &Caption)
{
    auto *box = new QCheckBox(Caption, Page);
    box->setObjectName(QStringLiteral("cx_") + Field);
    Page->layout()->addWidget(box);
    new FbFieldLink(dt, Field, box, box);
    FControls.insert(Field, box);
    return box;
}

void Tfr_AdressenEigenschaften::BaueAdresse()
{
    QWidget *links, *rechts;
    pc_Adresse = Seite("pc_Adresse", QStringLiteral("Adresse"), &links, &rechts);
    Edit(links, QStringLiteral("TEL1"), QStringLiteral("Telefon"));
    Edit(links, QStringLiteral("HANDY"), QStringLiteral("Handy"));
    Edit(links, QStringLiteral("FAX"), QStringLiteral("Fax"));
    Edit(links, QStringLiteral("EMAIL"), QStringLiteral("E-Mail"));
    // Edit returns the line edit, so the box around it is fetched by its object name.
    gb_EMAIL = findChild<QGroupBox *>(QStringLiteral("gb_EMAIL"));
    Edit(links, QStringLiteral("UNTERSCHR"), QStringLiteral("Unterschrift"));
    Edit(links, QStringLiteral("UNTERSCHR2"), QStringLiteral(" (2. Zeile)"));
    Edit(links, QStringLiteral("SIGNUM"), QStringLiteral("Signum"));
    gb_SIGNUM = findChild<QGroupBox *>(QStringLiteral("gb_SIGNUM"));
    Edit(links, QStringLiteral("BVAKTENZ"), QStringLiteral("Personenkonto in der Beitraggsverwaltung"));
    gb_BVAKTENZ = findChild<QGroupBox *>(QStringLiteral("gb_BVAKTENZ"));
    auto *akten = new QToolButton(gb_BVAKTENZ);
    akten->setObjectName(QStringLiteral("bb_BVAktenZ"));
    // The button takes its text from the action and triggers it when clicked.
    akten->setDefaultAction(ax_BVAktenZ);
    gb_BVAKTENZ->layout()->addWidget(akten);

    QGroupBox *anschrift = Gruppe(rechts, QStringLiteral("AN1"), QStringLiteral("Anschrift"));
    // A widget can have one layout at a time, and Gruppe has already set a horizontal one. It must
    // be deleted before the vertical one for the three address lines can take its place.
    delete anschrift->layout();
    auto *zeilen = new QVBoxLayout(anschrift);
    zeilen->setContentsMargins(4, 2, 4, 2);
    for (const char *feld : {"AN1", "AN2", "AN3"}) {
        auto *edit = new QLineEdit(anschrift);
        edit->setObjectName(QStringLiteral("ed_") + QString::fromLatin1(feld));
        zeilen->addWidget(edit);
        new FbFieldLink(dt, QString::fromLatin1(feld), edit, edit);
        FControls.insert(QString::fromLatin1(feld), edit);
    }
    QLineEdit *str = Edit(rechts, QStringLiteral("STR"), QStringLiteral("Straße"));
    connect(str, &QLineEdit::editingFinished, this,
            guarded([this] {
                // editingFinished also comes when the edit loses the focus, which can happen while
                // no record is open.
                if (!dt.isOpen())
                    return;
                FbField field = dt.field(QStringLiteral("STR"));
                dmFast().SetStrasseAusKuerzel(&field);
            }));
    QLineEdit *plz = Edit(rechts, QStringLiteral("PLZ"), QStringLiteral("PLZ Ort"));
    auto *ort = new QLineEdit(plz->parentWidget());
    ort->setObjectName(QStringLiteral("ed_ORT"));
    // The postcode takes a quarter of the row, in whatever font.
    auto *plzOrt = static_cast<QBoxLayout *>(plz->parentWidget()->layout());
    plzOrt->addWidget(ort, 3);
    plzOrt->setStretchFactor(plz, 1);
    new FbFieldLink(dt, QStringLiteral("ORT"), ort, ort);
    // ORT sits in the box of PLZ and has none of its own, but keeps its own entry, so that a check
    // can focus it.
    FControls.insert(QStringLiteral("ORT"), ort);
    connect(plz, &QLineEdit::editingFinished, this, guarded([this] {
                if (!dt.isOpen())
                    return;
                FbField plzField = dt.field(QStringLiteral("PLZ")), ortField = dt.field(QStringLiteral("ORT"));
                dmFast().SetOrtAusPlz(&plzField, &ortField, false);
            }));
    Edit(rechts, QStringLiteral("NAM"), QStringLiteral("Name"));
    Edit(rechts, QStringLiteral("VOR"), QStringLiteral("Vorname"));
    TvzkDBKeyComboBox *geschl = Combo(rechts, QStringLiteral("GESCHL"), QStringLiteral("Geschlecht"));
    geschl->OnChange = [this](QObject *) { TdmAdr::SetAnredeAusGeschlecht(&dt); };
    Edit(rechts, QStringLiteral("ANREDE"), QStringLiteral("Anrede im Brief"));
    Check(rechts, QStringLiteral("WEITERGABE"), QStringLiteral("Veröffentlichung der Adresse erlaubt"));
}

void Tfr_AdressenEigenschaften::BaueWeiteres()
{
    QWidget *links, *rechts;
    pc_Weiteres = Seite("pc_Weiteres", QStringLiteral("Weiteres"), &links, &rechts);
    // Column, caption and code list number of each pick list with a button. The captions contain
    // umlauts and are read as UTF-8, while the column names are plain ASCII.
    const std::tuple<const char *, const char *, int> listen[] = {
        {"STAATSANG", "Staatsangehörigkeit", 1}, {"HERKUNFT", "Herkunftsland", 2},
        {"SPRACHE", "Sprache", 3},               {"KONFESSION", "Konfession", 5}};
    for (const auto &[feld, caption, liste] : listen) {
        TvzkDBKeyComboBox *combo = Combo(links, QString::fromLatin1(feld), QString::fromUtf8(caption));
        auto *knopf = new TvzkSpeedbuttonFuerCB(combo->parentWidget());
        knopf->setObjectName(QStringLiteral("bb_") + QString::fromLatin1(feld));
        knopf->setText(QStringLiteral("..."));
        combo->parentWidget()->layout()->addWidget(knopf);
        ConnectListenButton(knopf, QString::fromLatin1(feld), [this](QObject *s) { NeuerListenEintrag(s); }, liste, combo);
    }
    Check(links, QStringLiteral("BERUFSTAETIG"), QStringLiteral("Berufstätig"));
    Edit(links, QStringLiteral("TEL2"), QStringLiteral("Arbeit Telefon"));
    Edit(links, QStringLiteral("BERUF"), QStringLiteral("Beruf"));
    Edit(links, QStringLiteral("ARBEIT"), QStringLiteral("Arbeitsstelle"));

    QGroupBox *geb = Gruppe(rechts, QStringLiteral("GEB"), QStringLiteral("Geburtstag"));
    auto *datum = new TjqncxDBDateEdit(geb);
    datum->setObjectName(QStringLiteral("ed_GEB"));
    datum->SetDataSource(&dt, QStringLiteral("GEB"));
    geb->layout()->addWidget(datum);
    FControls.insert(QStringLiteral("GEB"), datum);
    Edit(rechts, QStringLiteral("GEBORT"), QStringLiteral("Geburtsort"));
    Combo(rechts, QStringLiteral("FAMST"), QStringLiteral("Familienstand"));
    // Kept because Anzeigen shows either this box or gb_ERLASSZAHLER.
    gb_FAMST = findChild<QGroupBox *>(QStringLiteral("gb_FAMST"));
    Edit(rechts, QStringLiteral("URL"), QStringLiteral("URL (im Internet)"));
    Edit(rechts, QStringLiteral("VREGISTER"), QStringLiteral("Eintrag im Vereinsregister"));
    Edit(rechts, QStringLiteral("HREGISTER"), QStringLiteral("Eintrag im Handelsregister"));
    Edit(rechts, QStringLiteral("STEUERNR"), QStringLiteral("Steuernummer beim Finanzamt"));
    Combo(rechts, QStringLiteral("BVMELDUNG"), QStringLiteral("Ist Adresse an die Kasse gemeldet?"));
    gb_ERLASSZAHLER = Gruppe(rechts, QStringLiteral("ERLASSZAHLER"), QStringLiteral("Erlasszahler"));
    auto *erlass = new QCheckBox(QStringLiteral("Zahler ist Erlasszahler (i.Allg. das Jugendamt)"), gb_ERLASSZAHLER);
    erlass->setObjectName(QStringLiteral("cx_ERLASSZAHLER"));
    gb_ERLASSZAHLER->layout()->addWidget(erlass);
    new FbFieldLink(dt, QStringLiteral("ERLASSZAHLER"), erlass, erlass);
}

void Tfr_AdressenEigenschaften::BaueBank()
{
    QWidget *links, *rechts;
    pc_Bank = Seite("pc_Bank", QStringLiteral("Bankverbindung"), &links, &rechts);
    Combo(links, QStringLiteral("ZAHLART"), QStringLiteral("Zahlungsart"));
    gb_ZAHLART = findChild<QGroupBox *>(QStringLiteral("gb_ZAHLART"));
    TvzkDBKeyComboBox *blz = Combo(links, QStringLiteral("BLZ"), QStringLiteral("Bankleitzahl"));
    auto *blzKnopf = new TvzkSpeedbuttonFuerCB(blz->parentWidget());
    blzKnopf->setObjectName(QStringLiteral("bb_BLZ"));
    blzKnopf->setText(QStringLiteral("..."));
    blz->parentWidget()->layout()->addWidget(blzKnopf);
    ConnectBLZButton(blzKnopf, QStringLiteral("BLZ"), blz);
    Edit(links, QStringLiteral("KONTO"), QStringLiteral("Kontonummer"));
    Edit(links, QStringLiteral("KONTOINHABER"), QStringLiteral("Kontoinhaber"));
    gb_KONTOINHABER = findChild<QGroupBox *>(QStringLiteral("gb_KONTOINHABER"));
    auto *inhaber = new QToolButton(gb_KONTOINHABER);
    inhaber->setObjectName(QStringLiteral("bb_KONTOINHABER"));
    inhaber->setText(QStringLiteral("..."));
    gb_KONTOINHABER->layout()->addWidget(inhaber);
    inhaber->setToolTip(QStringLiteral("Kontoinhaber als Kontoinhaber eintragen"));
    connect(inhaber, &QToolButton::clicked, this, guarded([this](bool) { TdmAdrService::KontoinhaberAusName(dt); }));

    pa_IBAN = new QFrame(rechts);
    pa_IBAN->setObjectName(QStringLiteral("pa_IBAN"));
    // The frame serves as the Page of the following Edit and Gruppe calls, so it needs a layout
    // before the first of them.
    new QVBoxLayout(pa_IBAN);
    pa_IBAN->layout()->setContentsMargins(0, 0, 0, 0);
    rechts->layout()->addWidget(pa_IBAN);
    SetIBANEditMaskIntl(Edit(pa_IBAN, QStringLiteral("IBAN"), QStringLiteral("IBAN")));
    gb_IBAN = findChild<QGroupBox *>(QStringLiteral("gb_IBAN"));
    Edit(pa_IBAN, QStringLiteral("BIC"), QStringLiteral("BIC"));
    gb_BIC = findChild<QGroupBox *>(QStringLiteral("gb_BIC"));
    Edit(pa_IBAN, QStringLiteral("MANDATSREFERENZ"), QStringLiteral("Mandatsreferenz"));
    gb_MANDATSREFERENZ = findChild<QGroupBox *>(QStringLiteral("gb_MANDATSREFERENZ"));
    QGroupBox *datum = Gruppe(pa_IBAN, QStringLiteral("MANDATDATUM"), QStringLiteral("Mandatsdatum"));
    auto *mandat = new TjqncxDBDateEdit(datum);
    mandat->setObjectName(QStringLiteral("ed_MANDATDATUM"));
    mandat->SetDataSource(&dt, QStringLiteral("MANDATDATUM"));
    datum->layout()->addWidget(mandat);
    Edit(pa_IBAN, QStringLiteral("GLAEUBIGERID"), QStringLiteral("Gläubiger-ID"));
}

void Tfr_AdressenEigenschaften::BaueWeitereSeiten()
{
    QWidget *links, *rechts;
    pc_FF = Seite("pc_FF", QStringLiteral("Freie Felder"), &links, &rechts);
    bb_Bez_FF = new QPushButton(ax_Bez_FF->text(), links);
    bb_Bez_FF->setObjectName(QStringLiteral("bb_Bez_FF"));
    // The button goes through the action, so both lead to the same guarded handler.
    connect(bb_Bez_FF, &QPushButton::clicked, ax_Bez_FF, &QAction::trigger);
    links->layout()->addWidget(bb_Bez_FF);
    for (int i = 0; i < 10; ++i) {
        // The index starts at 0 and the column number at 1: i = 0 gives FF_01 on the left, i = 5
        // gives FF_06 as the first on the right. The column name serves as a provisional title
        // until SetFFCaptions runs.
        const QString feld = QStringLiteral("FF_%1").arg(i + 1, 2, 10, QChar(u'0'));
        Edit(i < 5 ? links : rechts, feld, feld);
        gb_FF[i] = findChild<QGroupBox *>(QStringLiteral("gb_") + feld);
    }

    pc_Bem = Seite("pc_Bem", QStringLiteral("Bemerkung"), &links, nullptr);
    QGroupBox *bem = Gruppe(links, QStringLiteral("BEM"), QStringLiteral("Bemerkung zum Vertrag"));
    auto *editor = new Tam_frRTFDBEditor(bem, QStringLiteral("BEM"), &dt);
    bem->layout()->addWidget(editor);
    // Removes the top alignment set by Seite, so that the remark editor can use the whole height
    // of the page.
    links->parentWidget()->layout()->setAlignment(links, Qt::Alignment());

    pc_AdrGrp = Seite("pc_AdrGrp", QStringLiteral("Adressgruppen"), &links, nullptr);
    auto *gruppen = new QGroupBox(QStringLiteral("Jede Adresse kann zu einer oder mehreren Adressgruppen gehören"), links);
    gruppen->setObjectName(QStringLiteral("gbx_AdrGrp"));
    new QVBoxLayout(gruppen);
    links->layout()->addWidget(gruppen);
    Gruppen = new Tam_frAdressGruppenEingabe(gruppen);
    gruppen->layout()->addWidget(Gruppen);
    // This column stays aligned to the top and is not stretched, so the minimum height gives the
    // group grid its room.
    links->setMinimumHeight(300);

    pc_SIGNATUR = Seite("pc_SIGNATUR", QStringLiteral("Email Signatur"), &links, nullptr);
    QGroupBox *signatur =
        Gruppe(links, QStringLiteral("SIGNATUR"),
               QStringLiteral("Diese E-Mail-Signatur wird an die mit der Mailingliste versendete  E-Mails angehängt"));
    auto *memo = new QPlainTextEdit(signatur);
    memo->setObjectName(QStringLiteral("me_SIGNATUR"));
    signatur->layout()->addWidget(memo);
    new FbFieldLink(dt, QStringLiteral("SIGNATUR"), memo, memo);
}

void Tfr_AdressenEigenschaften::FrameAfterCreate()
{
    // A record loaded before this point is kept; otherwise the dataset is opened with id 0, so
    // that the controls have an open dataset behind them.
    if (!dt.isOpen())
        OpenByID(dt, QStringLiteral("QJ_ADR"), 0);
    SetAktiveSeite(pc);
}

void Tfr_AdressenEigenschaften::FuelleCombos()
{
    auto fuelle = [this](const char *Feld, const TvzkKeyList &Liste) {
        // The cast is unchecked and value() returns null for an unknown name, so each column
        // listed below must have been created with Combo().
        static_cast<TvzkDBKeyComboBox *>(FControls.value(QString::fromLatin1(Feld)))->Fill(Liste);
    };
    fuelle("GESCHL", dmFast().FillGeschlechtCombo());
    fuelle("ZAHLART", dmFast().FillZahlartCombo());
    fuelle("SPRACHE", dmFast().FillSpracheCombo());
    fuelle("STAATSANG", dmFast().FillStaatsangehoerigkeitCombo());
    fuelle("HERKUNFT", dmFast().FillHerkunftslandCombo());
    fuelle("KONFESSION", dmFast().FillKonfessionCombo());
    fuelle("BLZ", dmFast().FillBankCombo());
    fuelle("FAMST", dmFast().FillFamilienstandCombo());
    fuelle("BVMELDUNG", dmFast().FillKassenmeldungCombo());
}

void Tfr_AdressenEigenschaften::LoadAdresse(int Id)
{
    AdrID = Id;
    // A missing record is treated as an internal error, so Anzeigen does not run without data.
    if (OpenByID(dt, QStringLiteral("QJ_ADR"), Id) == 0 || dt.eof())
        RaiseInternalError(QStringLiteral("fr_AdressenEigenschaften"),
                           QStringLiteral("Adresse ID=%1 existiert nicht.").arg(Id));
    Anzeigen();
}

int Tfr_AdressenEigenschaften::NeueAdresse(const QString &Art)
{
    // The previous record is closed first; the service then prepares the new one in the same
    // dataset and returns its id.
    dt.close();
    AdrID = TdmAdrService::NeueAdresseMitVorgaben(dt, Art);
    Anzeigen();
    return AdrID;
}

void Tfr_AdressenEigenschaften::Anzeigen()
{
    // Comes first, because the visibility rules below depend on the kind of address.
    AdrArt = Text(QStringLiteral("ART"));
    gb_ERLASSZAHLER->setVisible(AdrArt == u"Z");
    // Kind Z shows the ERLASSZAHLER box, other kinds show FAMST. isHidden is asked because
    // isVisible would also be false while the form itself is not yet on screen.
    gb_FAMST->setVisible(gb_ERLASSZAHLER->isHidden());
    const bool signatur = IsInCharList(AdrArt, kSignaturArten, u';');
    pc->setTabVisible(pc->indexOf(pc_SIGNATUR), signatur);
    gb_SIGNUM->setVisible(signatur);
    QString art;
    dmFast().GetAdressartBez(AdrArt, art);
    gbx_Kurz->setTitle(art);
    // Pruefen reads this tab's visibility again to decide whether bank data is checked, so hiding
    // the tab has an effect beyond the display.
    pc->setTabVisible(pc->indexOf(pc_Bank), dmRecht().HatRecht(302));
    Gruppen->LadeGruppen(qu, AdrID);
    // Filled anew for each record, so that entries added to the lists in the meantime can be
    // chosen.
    FuelleCombos();
    AutoAktenz = dmOT().GetParInt(qu, QStringLiteral("BV_AUTOAKTENZ"));
    ax_BVAktenZ->setVisible(AutoAktenz != 0);
    // Switched separately, because a QToolButton does not follow the visibility of its default
    // action.
    if (auto *knopf = findChild<QToolButton *>(QStringLiteral("bb_BVAktenZ")))
        knopf->setVisible(AutoAktenz != 0);
    // A missing payment type is preset with "B", while a stored one is kept. The preset needs edit
    // mode, so dt can be in editing state after loading although the user has typed nothing.
    if (dt.field(QStringLiteral("ZAHLART")).isNull()) {
        EnsureEditMode(&dt);
        dt.field(QStringLiteral("ZAHLART")).setText(QStringLiteral("B"));
    }
    SetFFCaptions();
}

void Tfr_AdressenEigenschaften::SetFFCaptions()
{
    for (int i = 0; i < 10; ++i) {
        const QString caption = dmFast().ParText(QStringLiteral("ADR_BEZ_FF_%1").arg(i + 1, 2, 10, QChar(u'0')));
        // Without a stored caption the column name is the title: for i = 0 an empty ADR_BEZ_FF_01
        // gives "FF_01".
        gb_FF[i]->setTitle(caption.isEmpty() ? QStringLiteral("FF_%1").arg(i + 1, 2, 10, QChar(u'0')) : caption);
    }
}

QString Tfr_AdressenEigenschaften::Text(const QString &Field)
{
    return dt.isOpen() && !dt.eof() ? dt.field(Field).asText() : QString();
}

QWidget *Tfr_AdressenEigenschaften::Control(const QString &Field) const
{
    // Null for a column that has no entry in FControls.
    return FControls.value(Field);
}

int Tfr_AdressenEigenschaften::NeuAusVCard(const TvzkVCardRecord &Record, const QString &Art)
{
    // Tested before dt is closed, so a call without a kind leaves the displayed record as it is.
    if (Art.isEmpty())
        return 0;
    dt.close();
    AdrID = TdmAdrService::NeuAusVCard(dt, Record, Art);
    Anzeigen();
    return AdrID;
}

int Tfr_AdressenEigenschaften::KopiereAdresse(int Id)
{
    const int kopie = TdmAdrService::KopiereAdresse(dt, Id);
    // On failure AdrID keeps its value and the display is not rebuilt.
    if (kopie == 0)
        return 0;
    AdrID = kopie;
    Anzeigen();
    return AdrID;
}

void Tfr_AdressenEigenschaften::VCardUebernehmen()
{
    QString datei;
    // The order of the tests matters: without an open record the file dialog does not appear.
    // Cancelling it, or a file that ReadVCard rejects, leaves the address unchanged.
    if (!dt.isOpen() || !OpenFileDialog(QStringLiteral("Eine VCard öffnen"), datei, QStringLiteral("*.vcf")))
        return;
    TvzkVCardRecord rec;
    if (ReadVCard(datei, rec, true))
        TdmAdrService::VCardUebernehmen(dt, rec);
}

QWidget *Tfr_AdressenEigenschaften::AddBearbeiterTab()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("pc_Bearbeiter"));
    // Inserting at the front shifts the index of the other tabs. The code here looks tabs up with
    // indexOf on the page pointer, so it is not affected; fixed tab numbers would be.
    pc->insertTab(0, page, QStringLiteral("Bearbeiter"));
    return ScrollendeSeite(page);
}

int Tfr_AdressenEigenschaften::GetAdrVInt(int ArtID)
{
    return dmOT().GetAdrVInt(qu, AdrID, ArtID);
}

void Tfr_AdressenEigenschaften::SetAdrVInt(int ArtID, int Value)
{
    // The service expects the value before ArtID, the reverse of this method's order. Both are
    // int, so the compiler would not notice a swap.
    dmOT().SetAdrVInt(qu, AdrID, Value, ArtID);
}

void Tfr_AdressenEigenschaften::bb_KURZClick()
{
    TdmAdrService::KurzAusName(dt);
}

void Tfr_AdressenEigenschaften::ax_BVAktenZExecute()
{
    // Nothing happens while automatic numbers are switched off, no record is open, or the record
    // has id 0, as after FrameAfterCreate.
    if (AutoAktenz == 0 || !dt.isOpen() || dt.field(QStringLiteral("ID")).asInt() == 0)
        return;
    // The dataset must be in edit mode before the new number is written into the field.
    if (!DataSetIsEditing(&dt))
        dt.edit();
    FbField field = dt.field(QStringLiteral("BVAKTENZ"));
    Datenbank().SetAutoAktenzeichen(&field);
}

void Tfr_AdressenEigenschaften::ax_Bez_FFExecute()
{
    // The captions are read again after the dialog reports success; otherwise the titles are still
    // valid.
    if (am_Bez_FF().ExecuteAdressen())
        SetFFCaptions();
}

bool Tfr_AdressenEigenschaften::Pruefen()
{
    // Pending text of the focused edit is written before the checks read the fields.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            emit edit->editingFinished();
    // Without right 302 the bank tab is hidden and the user could not correct its fields, so the
    // check is told whether the tab is shown.
    const bool mitBank = pc->isTabVisible(pc->indexOf(pc_Bank));
    // A returned value names the column that failed, and FControls leads from it to the control to
    // focus. CheckNotwendig runs once these checks have passed.
    if (const auto feld = TdmAdrService::PruefenMitMeldung(dt, gbx_Kurz->title(), mitBank, qu)) {
        FocusControl(Control(*feld));
        return false;
    }
    return CheckNotwendig();
}

void Tfr_AdressenEigenschaften::Speichern(TSchreibAktion &Aktion)
{
    // Checks nothing itself, so Pruefen must have succeeded before. Auswahl returns no value when
    // the groups are unchanged, which the service can tell apart from an empty selection.
    TdmAdrService::Speichern(Aktion, dt, Gruppen->Auswahl());
    AnzeigeAbschliessen();
}
