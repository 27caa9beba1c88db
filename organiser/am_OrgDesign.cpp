/*
 * Edits the organiser's colour set in place: the controls show dmOrg().Farbensatz, and a change is
 * written back to it, announced to the main window and stored at once, without waiting for an OK.
 * Laden carries the set into the controls, Uebernehmen carries the controls into the set, and
 * Anwenden announces and stores it. The flag FLaedt separates the two directions while controls
 * are being filled. Ausfuehren copies the set before loading it, and this copy is what
 * Zuruecknehmen restores.
 */
#include "am_OrgDesign.h"

#include "EventGuard.h"
#include "MainForm.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "WindowMessage.h"
#include "dm_Org.h"
#include "vz7_ColorButton.h"
#include "vz7_str_colors.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QFontDialog>
#include <QGridLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

Tam_OrgDesign::Tam_OrgDesign(QWidget *parent) : Td_Form(parent)
{
    setObjectName(QStringLiteral("am_OrgDesign"));
    setWindowTitle(QStringLiteral("Design"));
    resize(460, 420);
    // Held until the end of the constructor: a signal from a control under construction must not
    // reach the main window or the stored design, and Anwenden returns early while this is set.
    FLaedt = true;
    auto *layout = new QVBoxLayout(this);
    tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("tb"));
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto aktion = [this](const char *Name, const QString &Caption) {
        auto *a = new QAction(Caption, ax);
        a->setObjectName(QString::fromLatin1(Name));
        tb->addAction(a);
        return a;
    };
    ax_Blau = aktion("ax_Blau", QStringLiteral("Alles in Blau"));
    ax_Gruen = aktion("ax_Gruen", QStringLiteral("Alles in Grün"));
    ax_Standard = aktion("ax_Standard", QStringLiteral("Standardfarbe"));
    ax_Zuruecknehmen = aktion("ax_Zuruecknehmen", QStringLiteral("Zurücknehmen"));
    layout->addWidget(tb);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    layout->addWidget(pc, 1);
    auto seite = [this](const char *Name, const QString &Caption) {
        auto *w = new QWidget(pc);
        w->setObjectName(QString::fromLatin1(Name));
        new QGridLayout(w);
        pc->addTab(w, Caption);
        return w;
    };
    ts_Organizer = seite("ts_Organizer", QStringLiteral("Organizer"));
    ts_Kalender = seite("ts_Kalender", QStringLiteral("Kalender"));
    ts_Sonstiges = seite("ts_Sonstiges", QStringLiteral("Sonstiges"));

    using F = TFarbensatz;
    Farbknopf(ts_Organizer, "bb_HG", QStringLiteral("Hintergrund"), &F::HG);
    Farbknopf(ts_Organizer, "bb_InhaltHG", QStringLiteral("Organizer Hintergrund"), &F::InhaltHG);
    Farbknopf(ts_Organizer, "bb_InhaltTitelHG", QStringLiteral("Organizer Titel Hintergrund"), &F::InhaltTitelHG);
    Farbknopf(ts_Organizer, "bb_InhaltTitelVG", QStringLiteral("Organizer Schrift"), &F::InhaltTitelVG);
    Farbknopf(ts_Organizer, "bb_ListeHG", QStringLiteral("Listen Hintergrund"), &F::ListeHG);
    TvzkColorButton *liste = Farbknopf(ts_Organizer, "bb_ListeVG", QStringLiteral("Listen Schrift"), &F::ListeVG);
    Farbknopf(ts_Organizer, "bb_DatumHG", QStringLiteral("Datumanzeige Hintergrund"), &F::DatumHG);
    Farbknopf(ts_Organizer, "bb_DatumVG", QStringLiteral("Datumanzeige Schrift"), &F::DatumVG);
    TvzkColorButton *unter = Farbknopf(ts_Organizer, "bb_UnterschriftVG", QStringLiteral("Unterüberschrift"), &F::UnterschriftVG);
    TvzkColorButton *ueber = Farbknopf(ts_Organizer, "bb_UeberschriftVG", QStringLiteral("Überschrift"), &F::UeberschriftVG);
    cx_MLStandardDesign = new QCheckBox(QStringLiteral("ML-Menü im Standarddesign"), ts_Organizer);
    cx_MLStandardDesign->setObjectName(QStringLiteral("cx_MLStandardDesign"));
    // Row 10 lies below the colour buttons, which Farbknopf places in rows 0 to 7 of at most two
    // columns on this page.
    static_cast<QGridLayout *>(ts_Organizer->layout())->addWidget(cx_MLStandardDesign, 10, 0, 1, 2);
    Farbknopf(ts_Kalender, "bb_KalHG", QStringLiteral("Hintergrund"), &F::KalHG);
    Farbknopf(ts_Kalender, "bb_KalRand", QStringLiteral("Umrandung"), &F::KalRand);
    Farbknopf(ts_Kalender, "bb_KalTitelHG", QStringLiteral("Titel Hintergrund"), &F::KalTitelHG);
    Farbknopf(ts_Kalender, "bb_KalHeuteHG", QStringLiteral("Heute Hintergrund"), &F::KalHeuteHG);
    Farbknopf(ts_Kalender, "bb_KalWtHG", QStringLiteral("Wochentag Hintergrund"), &F::KalWtHG);
    Farbknopf(ts_Kalender, "bb_KalSaHG", QStringLiteral("Samstag Hintergrund"), &F::KalSaHG);
    Farbknopf(ts_Kalender, "bb_KalSoHG", QStringLiteral("Sonntag Hintergrund"), &F::KalSoHG);
    Farbknopf(ts_Kalender, "bb_KalFtHG", QStringLiteral("Feiertag Hintergrund"), &F::KalFtHG);
    Farbknopf(ts_Kalender, "bb_KalVG", QStringLiteral("Schrift"), &F::KalVG);
    Farbknopf(ts_Kalender, "bb_KalTitelVG", QStringLiteral("Titel Schrift"), &F::KalTitelVG);
    Farbknopf(ts_Kalender, "bb_KalHeuteVG", QStringLiteral("Heute Schrift"), &F::KalHeuteVG);
    Farbknopf(ts_Kalender, "bb_KalWtVG", QStringLiteral("Wochentag Schrift"), &F::KalWtVG);
    Farbknopf(ts_Kalender, "bb_KalSaVG", QStringLiteral("Samstag Schrift"), &F::KalSaVG);
    Farbknopf(ts_Kalender, "bb_KalSoVG", QStringLiteral("Sonntag Schrift"), &F::KalSoVG);
    Farbknopf(ts_Kalender, "bb_KalFtVG", QStringLiteral("Feiertag Schrift"), &F::KalFtVG);
    rg_Kartenreiter = new TRadioGroup(ts_Sonstiges);
    rg_Kartenreiter->setObjectName(QStringLiteral("rg_Kartenreiter"));
    rg_Kartenreiter->setTitle(QStringLiteral("Kartenreiter"));
    rg_Kartenreiter->SetItems({QStringLiteral("links"), QStringLiteral("rechts")});
    static_cast<QGridLayout *>(ts_Sonstiges->layout())->addWidget(rg_Kartenreiter, 0, 0);
    pc->setTabVisible(pc->indexOf(ts_Organizer), false);

    // The three text colours also choose their font.
    for (auto [knopf, feld] : {std::pair{ueber, &F::UeberschriftFont}, {unter, &F::UnterschriftFont}, {liste, &F::ListeFont}})
        knopf->OnColorChanged = [this, feld = feld](QObject *) {
            // Replaces the handler that Farbknopf has just set, so this loop must come after the
            // buttons are created. The font is chosen first, and the one call of Uebernehmen then
            // stores colour and font together. If the font dialog is cancelled, the new colour is
            // still taken over.
            runGuarded([this, feld] {
                Schrift(feld);
                Uebernehmen();
            });
        };
    connect(ax_Blau, &QAction::triggered, this, guarded([this](bool) { Setze(InitFarbensatzBlau); }));
    connect(ax_Gruen, &QAction::triggered, this, guarded([this](bool) { Setze(InitFarbensatzGruen); }));
    connect(ax_Standard, &QAction::triggered, this, guarded([this](bool) { Setze(InitFarbensatz); }));
    connect(ax_Zuruecknehmen, &QAction::triggered, this, guarded([this](bool) { Zuruecknehmen(); }));
    connect(cx_MLStandardDesign, &QCheckBox::clicked, this, [this] {
        if (!FLaedt)
            runGuarded([this] { Uebernehmen(); });
    });
    // The radio buttons exist only after SetItems, so they are looked up here. clicked is emitted
    // for the user's choice and not when Laden sets the index.
    for (QRadioButton *rb : rg_Kartenreiter->findChildren<QRadioButton *>())
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (FLaedt)
                return;
            FGeaendert = true;
            runGuarded([this] { Uebernehmen(); });
        });
    FLaedt = false;
}

Tam_OrgDesign::~Tam_OrgDesign() = default;

// Creates a button, places it on the page and pairs it with its member of the colour set; Laden
// and Uebernehmen work through these pairs, so a new colour needs just one more call here. The
// place follows from the number of colour buttons already on the page, eight to a column: the
// first goes to row 0, column 0, the ninth (n = 8) to row 0, column 1, and the fifteenth (n = 14)
// to row 6, column 1.
TvzkColorButton *Tam_OrgDesign::Farbknopf(QWidget *Page, const char *Name, const QString &Caption, int TFarbensatz::*Feld)
{
    auto *grid = static_cast<QGridLayout *>(Page->layout());
    const int n = int(Page->findChildren<TvzkColorButton *>().size());
    auto *knopf = new TvzkColorButton(Page);
    knopf->setObjectName(QString::fromLatin1(Name));
    knopf->setText(Caption);
    knopf->setMinimumWidth(180);
    grid->addWidget(knopf, n % 8, n / 8);
    knopf->OnColorChanged = [this](QObject *) { runGuarded([this] { Uebernehmen(); }); };
    Farbknoepfe.append({knopf, Feld});
    return knopf;
}

// Only writes the chosen font into the set; the caller has to run Uebernehmen to store it.
// Cancelling leaves the font text as it was.
void Tam_OrgDesign::Schrift(QString TFarbensatz::*Feld)
{
    QFont font;
    StringToFont(dmOrg().Farbensatz.*Feld, &font);
    bool ok = false;
    const QFont neu = QFontDialog::getFont(&ok, font, this);
    if (ok)
        dmOrg().Farbensatz.*Feld = FontToString(&neu);
}

bool Tam_OrgDesign::Ausfuehren()
{
    FGeaendert = false;
    // The backup must be taken before the user can change anything, because the controls write
    // straight into the live set.
    FSicherung = dmOrg().Farbensatz;
    Laden();
    pc->setTabVisible(pc->indexOf(ts_Organizer), false);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // show() returns at once, so a local event loop keeps this call waiting until CloseQuery ends
    // it. FLoop points to a local object and is cleared before the method returns.
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
    return FGeaendert;
}

// Ends the loop of Ausfuehren only when the base class agrees to close; otherwise the dialog stays
// open and the caller keeps waiting. FLoop is null when the window is closed outside Ausfuehren.
bool Tam_OrgDesign::CloseQuery()
{
    const bool ok = Td_Form::CloseQuery();
    if (ok && FLoop)
        FLoop->quit();
    return ok;
}

void Tam_OrgDesign::Laden()
{
    // FLaedt keeps the check box handler quiet and makes Anwenden return early, so loading a set
    // does not count as a change.
    FLaedt = true;
    const TFarbensatz &satz = dmOrg().Farbensatz;
    for (const auto &[knopf, feld] : std::as_const(Farbknoepfe))
        knopf->SetColor(satz.*feld);
    cx_MLStandardDesign->setChecked(satz.MLStandardDesign);
    rg_Kartenreiter->SetItemIndex(satz.Kartenreiter);
    FLaedt = false;
}

void Tam_OrgDesign::Uebernehmen()
{
    TFarbensatz &satz = dmOrg().Farbensatz;
    for (const auto &[knopf, feld] : std::as_const(Farbknoepfe))
        satz.*feld = knopf->Color();
    satz.MLStandardDesign = cx_MLStandardDesign->isChecked();
    // An index of 0 means left; anything else, including no selection, is stored as 1 for right.
    satz.Kartenreiter = rg_Kartenreiter->ItemIndex() == 0 ? 0 : 1;
    Anwenden();
}

// Sets FGeaendert, which Ausfuehren returns. The ready-made sets and Zuruecknehmen come through
// here as well, so Ausfuehren also returns true when the user has gone back to the old colours.
void Tam_OrgDesign::Anwenden()
{
    if (FLaedt)
        return;
    SendWindowMessage(mainForm(), WM_ORGANISERCOLORS);
    FGeaendert = true;
    dmOrg().SetDesignGeaendert(true);
    dmOrg().SaveDesign();
}

void Tam_OrgDesign::Setze(void (*Init)(TFarbensatz &))
{
    Init(dmOrg().Farbensatz);
    // The controls must be reloaded before anything else is changed: the next Uebernehmen copies
    // every button into the set and would bring the old colours back.
    Laden();
    Anwenden();
}

void Tam_OrgDesign::Zuruecknehmen()
{
    // Restores the whole set, including fonts, the menu option and the tab position. FSicherung
    // itself stays unchanged, so going back works repeatedly while the dialog is open.
    dmOrg().Farbensatz = FSicherung;
    Laden();
    Anwenden();
}

Tam_OrgDesign &am_OrgDesign()
{
    return SingleInstance<Tam_OrgDesign>::get();
}
