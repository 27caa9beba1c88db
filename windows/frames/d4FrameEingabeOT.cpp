/*
 * Base for property frames that edit a record and let field groups be hidden or made required.
 * After creation, LoadAnzeige collects the group boxes into manz and overlays the stored settings,
 * and ApplyAnzeige carries the result to the controls. The settings window edits that same manz;
 * its messages arrive in event, which posts the row and applies it again. Laedt keeps loading from
 * counting as a change, and Geaendert makes Speichern or Abbrechen store the settings. The last
 * methods serve buttons that add an entry to a pick list and put it into the bound field.
 */
#include "d4FrameEingabeOT.h"

#include "EventGuard.h"
#include "FbDataSource.h"
#include "FbTransaction.h"
#include "SingleInstances.h"
#include "WindowMessage.h"
#include "d4FrameEingabeEinstellungen.h"
#include "dcxStyle.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "qj_Tools_Controls.h"
#include "qj_const_univers.h"
#include "vz7_BrowserCxGridFrame.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_FontSize.h"
#include "vz7_Groupbox.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QFrame *NewPanel(QWidget *parent, const char *name)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFixedHeight(41);
    return panel;
}

// Visits Control and everything below it depth-first in control order, with the caption of
// the nearest enclosing tab sheet.
void Besuchen(QWidget *Control, const QString &Seite, const std::function<void(QWidget *, const QString &)> &Tun)
{
    Tun(Control, Seite);
    // The pages are visited by index because their tab text is needed, and the return keeps the
    // walk out of the tab widget's internal children, through which the pages would be visited
    // again without that text. With nested tab widgets the inner page's text replaces the outer
    // one.
    if (auto *pages = qobject_cast<QTabWidget *>(Control)) {
        for (int i = 0; i < pages->count(); ++i)
            Besuchen(pages->widget(i), pages->tabText(i), Tun);
        return;
    }
    for (QWidget *child : Control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        Besuchen(child, Seite, Tun);
}

void Besuchen(QWidget *Control, const std::function<void(QWidget *, const QString &)> &Tun)
{
    Besuchen(Control, QString(), Tun);
}

}  // namespace

Td4FrameEingabeOT::Td4FrameEingabeOT(QWidget *Panel, QWidget *Owner, FbTransaction *Transaction)
    : TjqnFrame(Panel),
      dt(*Transaction),
      dt2(*Transaction),
      ds(new FbDataSource(&dt, this)),
      qu(*Transaction),
      manz(this),
      OwnerHandle(WindowHandle(Owner)),
      FOwner(Owner)
{
    setObjectName(QStringLiteral("d4FrameEingabeOT"));
    resize(451, 304);
    if (Panel) {
        if (!Panel->layout())
            new QVBoxLayout(Panel);
        Panel->layout()->setContentsMargins(0, 0, 0, 0);
        Panel->layout()->addWidget(this);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pa_Top = NewPanel(this, "pa_Top");
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    // The scroll area takes ownership of this widget. Inhalt returns it, and its direct children
    // are what GetInhaltHoehe measures.
    ScrollBox1->setWidget(new QWidget());
    pa_Bottom = NewPanel(this, "pa_Bottom");
    layout->addWidget(pa_Top);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(pa_Bottom);

    ax_AnzeigeEinstellen = new QAction(QStringLiteral("Einstellungen"), this);
    ax_AnzeigeEinstellen->setObjectName(QStringLiteral("ax_AnzeigeEinstellen"));
    connect(ax_AnzeigeEinstellen, &QAction::triggered, this,
            [this] { runGuarded([this] { ax_AnzeigeEinstellenExecute(); }); });
    pu = new QMenu(this);
    pu->setObjectName(QStringLiteral("pu"));
    pu_N1 = pu->addSeparator();
    pu_N1->setObjectName(QStringLiteral("pu_N1"));
    pu_Einstellungen = ax_AnzeigeEinstellen;
    pu->addAction(pu_Einstellungen);

    par = new TvzkParameter(this);
    par->setObjectName(QStringLiteral("par"));
    par->TagInclusive = 99;
    ds->setObjectName(QStringLiteral("ds"));
    // SetTransaction switches the components in this list together, so a further dataset that
    // shall follow a Reconnect has to be added here. manz is not among them.
    Komponenten.Add(dt);
    Komponenten.Add(dt2);
    Komponenten.Add(qu);

    manz.setObjectName(QStringLiteral("manz"));
    manz.AddField(QStringLiteral("Rolle_ID"), ftInteger);
    manz.AddField(QStringLiteral("Bearb_ID"), ftInteger);
    manz.AddField(QStringLiteral("Modul_ID"), ftInteger);
    // This column holds the box's object name, the key by which ZeileVon finds a row again; it is
    // of no use to the user and therefore hidden.
    manz.SetFieldVisible(manz.AddField(QStringLiteral("Groupbox"), ftString, 60), false);
    manz.AddField(QStringLiteral("Caption"), ftString, 60);
    manz.AddField(QStringLiteral("SICHTBAR"), ftBoolean);
    manz.AddField(QStringLiteral("NOTWENDIG"), ftBoolean);
    // Runs on every post, including those of LoadAnzeige, which is why manzAfterPost looks at
    // Laedt.
    manz.AfterPost = [this](TjqnMemTable &) { manzAfterPost(); };

    OnAfterCreate = [this](QObject *) { jqnFrameAfterCreate(); };
    OnDestroy = [this](QObject *) { jqnFrameDestroy(); };
}

Td4FrameEingabeOT::~Td4FrameEingabeOT()
{
    // Done in the destructor body because manz, which the window's grid may be showing, is a
    // member and still exists here. The lookup can return null when there is no window.
    if (auto *fenster = SingleInstance<Td4FrameEingabeEinstellungen>::find())
        fenster->FrameEntfernt(this);
}

void Td4FrameEingabeOT::Einrichten(FbTransaction *Transaction)
{
    PrepareDateEdits(this);
    SetTransaction(Transaction);
    // Called for its side effect: with font scaling on, measuring also fits the heights of boxes,
    // pages and panels. The returned height is not used.
    GetHoehe();
}

QWidget *Td4FrameEingabeOT::Inhalt() const
{
    return ScrollBox1->widget();
}

QString Td4FrameEingabeOT::Modul() const
{
    return QStringLiteral("d4FrameEingabeOT");
}

// --- Virtual operations --------------------------------------------------------------------

void Td4FrameEingabeOT::SetTransaction(FbTransaction *Transaction)
{
    Transaktion = Transaction;
    AssignTransactionToComponents(&Komponenten, Transaction, 99);
}

void Td4FrameEingabeOT::PostData()
{
    PostIfEditing(&dt);
}

void Td4FrameEingabeOT::CancelData()
{
    CancelIfEditing(&dt);
}

int Td4FrameEingabeOT::GetModulId()
{
    // Descendants have to override this. LoadAnzeige and SaveAnzeige both ask for the ID, and this
    // version raises an error, so a frame without its own ID fails as soon as its settings are
    // loaded.
    RaiseInternalError(Modul(), QStringLiteral("Die Einstellungen zur Anzeige für ") + objectName() +
                                    QStringLiteral("\rkönnen nicht gespeichert werden, da die Modul-ID=0 ist."));
}

void Td4FrameEingabeOT::BeforeLoadAnzeige() {}

int Td4FrameEingabeOT::GetHoehe()
{
    return GetInhaltHoehe();
}

int Td4FrameEingabeOT::GetInhaltHoehe()
{
    // Without font scaling nothing is fitted and the height of the scroll area stands in for that
    // of the content.
    if (!vzkFontSizeEnabled())
        return ScrollBox1->height();
    int hoehe = 0;
    for (QWidget *child : Inhalt()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        int h = child->height();
        // A child that layouts arrange grows with the font by itself: fixing its height (and
        // that of its pages and panels) would freeze it at the size it has now.
        if (Inhalt()->layout() && Inhalt()->layout()->indexOf(child) >= 0)
            h = qMax(h, child->sizeHint().height());
        else if (auto *pages = qobject_cast<QTabWidget *>(child))
            h = FitPageControlHeight(pages);
        else if (auto *box = qobject_cast<QGroupBox *>(child))
            h = FitGroupBox(box);
        else if (qobject_cast<QFrame *>(child))
            h = FitPanelHeight(child);
        // The tallest child decides; heights are not added up. Children of 120 and 300 give 300,
        // and a content widget without children gives 0.
        hoehe = qMax(hoehe, h);
    }
    return hoehe;
}

void Td4FrameEingabeOT::changeEvent(QEvent *e)
{
    TjqnFrame::changeEvent(e);
    // Controls the frame places itself are fitted in the font they are shown in.
    if (e->type() == QEvent::FontChange && vzkFontSizeEnabled())
        GetHoehe();
}

void Td4FrameEingabeOT::Reconnect(FbTransaction *Transaction)
{
    SetTransaction(Transaction);
}

void Td4FrameEingabeOT::Speichern()
{
    // Posting comes first: if it throws, the settings are not stored and the settings window stays
    // open.
    PostData();
    AnzeigeAbschliessen();
}

void Td4FrameEingabeOT::Abbrechen()
{
    // Cancelling discards the pending edit of dt, not the display settings: changes to manz are
    // still saved by the next call.
    CancelData();
    AnzeigeAbschliessen();
}

bool Td4FrameEingabeOT::Pruefen()
{
    return true;
}

// --- Life ------------------------------------------------------------------------------------

void Td4FrameEingabeOT::jqnFrameAfterCreate()
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the frame's coordinates, while the menu needs screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { pu->popup(mapToGlobal(at)); });
    par->Laden();
    d_cxStyle().SetFlatBorders(this);
    // Loading has to precede applying, since ApplyAnzeige takes its values from manz. It also
    // calls the virtual GetModulId, so it cannot move into the constructor, where the descendant's
    // override is not yet in effect.
    LoadAnzeige();
    ApplyAnzeige();
}

void Td4FrameEingabeOT::jqnFrameDestroy()
{
    try {
        // A failure to store parameters is logged and swallowed so that it does not interrupt the
        // teardown of the frame.
        par->Speichern();
    } catch (const std::exception &e) {
        qWarning("Td4FrameEingabeOT: %s", e.what());
    }
}

// --- Field groups ----------------------------------------------------------------------------

bool Td4FrameEingabeOT::IstFeldgruppe(const QWidget *Control)
{
    // Three conditions make a box a field group: it is a QGroupBox, its name starts with "gb_" in
    // either case, and its title is not blank. A box named "gb_Rahmen" without a title is left
    // out, so it gets no row and is never hidden here.
    const auto *box = qobject_cast<const QGroupBox *>(Control);
    return box && box->objectName().startsWith(QStringLiteral("gb_"), Qt::CaseInsensitive) &&
           !FeldgruppenTitel(box).trimmed().isEmpty();
}

QString Td4FrameEingabeOT::FeldgruppenTitel(const QGroupBox *Box)
{
    if (const auto *check = qobject_cast<const Tvzk_Groupbox *>(Box))
        return check->Caption();
    return Box->title();
}

int Td4FrameEingabeOT::ZeileVon(const QString &Name) const
{
    // Reads rows by number instead of moving the current record, because the settings grid may be
    // showing the same table and event relies on its current row. Names are compared trimmed and
    // without regard to case; -1 means no row.
    const int feld = manz.fieldIndex(QStringLiteral("Groupbox"));
    for (int row = 0; row < manz.recordCount(); ++row)
        if (manz.rowField(row, feld).asText().trimmed().compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void Td4FrameEingabeOT::LoadAnzeige()
{
    // Fetched before Laedt is set: if the ID is missing and this raises, the flag is not left
    // standing.
    const int modulId = GetModulId();
    Laedt = true;
    BeforeLoadAnzeige();
    manz.close();
    manz.open();
    Besuchen(this, [this](QWidget *control, const QString &seite) {
        if (!IstFeldgruppe(control))
            return;
        auto *box = static_cast<QGroupBox *>(control);
        manz.append();
        manz.field(QStringLiteral("Groupbox")).setText(box->objectName());
        manz.field(QStringLiteral("Caption")).setText(JoinTrimmed(seite, FeldgruppenTitel(box), QStringLiteral(" - ")));
        // Takes the box's own hidden flag. isVisible would be false for every box as long as the
        // frame itself is not on screen.
        manz.field(QStringLiteral("SICHTBAR")).setBool(!box->isHidden());
        manz.field(QStringLiteral("NOTWENDIG")).setBool(false);
        manz.post();
    });
    manz.SortBy(QStringLiteral("Caption"), false, false);
    for (manz.first(); !manz.eof(); manz.next()) {
        TGroupBoxSicht sicht;
        dmRecht().GetGroupBox(modulId, manz.field(QStringLiteral("Groupbox")).asText(), sicht);
        // Without a stored setting the row keeps its defaults from the first pass: the visibility
        // the box has now, and not required.
        if (!sicht.Gefunden)
            continue;
        manz.edit();
        manz.field(QStringLiteral("SICHTBAR")).setBool(sicht.Sichtbar);
        manz.field(QStringLiteral("NOTWENDIG")).setBool(sicht.Notwendig);
        manz.post();
    }
    manz.first();
    Laedt = false;
    // The posts above were ignored by manzAfterPost, so this drops a change flag left from before
    // the reload; the table now matches what was loaded.
    Geaendert = false;
}

void Td4FrameEingabeOT::ApplyAnzeige()
{
    const int sichtbar = manz.fieldIndex(QStringLiteral("SICHTBAR"));
    Besuchen(this, [&](QWidget *control, const QString &) {
        if (!IstFeldgruppe(control))
            return;
        // A group without a row in manz keeps the visibility it has.
        if (const int row = ZeileVon(control->objectName()); row >= 0)
            control->setVisible(manz.rowField(row, sichtbar).asBool());
    });
    // A second walk, because a tab's visibility depends on its boxes and these must have their
    // final state first.
    Besuchen(this, [](QWidget *control, const QString &) {
        auto *pages = qobject_cast<QTabWidget *>(control);
        if (!pages)
            return;
        for (int i = 0; i < pages->count(); ++i) {
            bool zeigen = false;
            // Looks at group boxes of any depth and any name, not just field groups. One box that
            // is not hidden keeps the tab; a page without a group box loses its tab. The hidden
            // flag is used because boxes on pages behind the current one are not visible either.
            for (const QGroupBox *box : pages->widget(i)->findChildren<QGroupBox *>())
                zeigen = zeigen || !box->isHidden();
            pages->setTabVisible(i, zeigen);
        }
    });
}

void Td4FrameEingabeOT::AnzeigeAbschliessen()
{
    // Saved before the window closes, and only after a real change, so that an ordinary Speichern
    // does not write settings and reload the rights.
    if (Geaendert)
        SaveAnzeige();
    if (auto *fenster = SingleInstance<Td4FrameEingabeEinstellungen>::find(); fenster && fenster->isVisible())
        fenster->close();
}

void Td4FrameEingabeOT::SaveAnzeige()
{
    dmPAR().SaveGroupBoxes(GetModulId(), manz);
    // LoadAnzeige reads its settings through dmRecht, so the rights are reloaded to make the
    // values just written available there.
    dmRecht().LoadRechte();
    // Cleared last: if saving or reloading throws, the flag stays set and the next Speichern or
    // Abbrechen tries again.
    Geaendert = false;
}

bool Td4FrameEingabeOT::CheckNotwendig()
{
    const int notwendig = manz.fieldIndex(QStringLiteral("NOTWENDIG"));
    bool ok = true;
    Besuchen(this, [&](QWidget *control, const QString &) {
        // The walk cannot be broken off, so once a group has failed the remaining visits return at
        // once and no further group is checked.
        if (!ok || !IstFeldgruppe(control))
            return;
        const int row = ZeileVon(control->objectName());
        // CheckContainerRequired returning true counts as a failure. Groups that are not marked as
        // required are not examined.
        if (row >= 0 && manz.rowField(row, notwendig).asBool() && CheckContainerRequired(control))
            ok = false;
    });
    return ok;
}

void Td4FrameEingabeOT::FocusControl(QWidget *Control)
{
    for (QWidget *w = Control; w && w != this; w = w->parentWidget()) {
        QWidget *stack = w->parentWidget();
        // A page's parent is the tab widget's internal stack, so the tab widget itself is two
        // levels up. Climbing on to the frame also opens the outer pages when tab widgets are
        // nested.
        auto *pages = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr);
        if (pages && pages->indexOf(w) >= 0)
            pages->setCurrentWidget(w);
    }
    // Checked after the pages were switched, since a control on a page in the background does not
    // count as visible.
    if (Control->isEnabled() && Control->isVisible())
        Control->setFocus();
}

void Td4FrameEingabeOT::SetAktiveSeite(QTabWidget *PageControl)
{
    // The remembered page may belong to another tab widget, in which case the first page is shown.
    if (AktiveSeite && PageControl->indexOf(AktiveSeite) >= 0)
        PageControl->setCurrentWidget(AktiveSeite);
    else
        PageControl->setCurrentIndex(0);
}

void Td4FrameEingabeOT::SplitSheet(QWidget *Sheet, QWidget *Left, QWidget *Right)
{
    const int breite = Sheet->contentsRect().width();
    const int hoehe = Sheet->contentsRect().height();
    Left->setGeometry(0, 0, breite / 2, hoehe);
    // The right side takes what the halving leaves over: a width of 451 becomes 225 and 226.
    Right->setGeometry(breite / 2, 0, breite - breite / 2, hoehe);
    LayoutGroupBoxes(Left);
    LayoutGroupBoxes(Right);
}

// --- Settings window and its messages --------------------------------------------------------

void Td4FrameEingabeOT::ax_AnzeigeEinstellenExecute()
{
    // Passes the frame's own table, so ticks in the grid change manz directly and nothing has to
    // be copied back.
    d4FrameEingabeEinstellungen().Zeigen(this, &manz);
}

void Td4FrameEingabeOT::manzAfterPost()
{
    if (!Laedt)
        Geaendert = true;
}

bool Td4FrameEingabeOT::event(QEvent *e)
{
    if (e->type() != WindowMessageEvent::eventType())
        return TjqnFrame::event(e);
    const int msg = static_cast<WindowMessageEvent *>(e)->Msg;
    if (msg != WM_FIELDGROUPSCHANGED && msg != WM_FIELDGROUPREQUIRED)
        return TjqnFrame::event(e);
    runGuarded([this, msg] {
        if (Transaktion) {
            // The tick may still be a pending edit. Posting it lets ApplyAnzeige see the value and
            // sets Geaendert through manzAfterPost.
            PostIfEditing(&manz);
            // A required group has to be visible, or the user could not fill it in. The fields are
            // those of manz's current record, which is the row just edited in the grid.
            if (msg == WM_FIELDGROUPREQUIRED && manz.field(QStringLiteral("NOTWENDIG")).asBool() &&
                !manz.field(QStringLiteral("SICHTBAR")).asBool()) {
                manz.edit();
                manz.field(QStringLiteral("SICHTBAR")).setBool(true);
                manz.post();
            }
        }
        if (!Laedt)
            ApplyAnzeige();
    });
    return true;
}

// --- "..." buttons ---------------------------------------------------------------------------

void Td4FrameEingabeOT::ConnectBLZButton(TvzkSpeedbuttonFuerCB *Button, const QString &Field,
                                         TvzkDBKeyComboBox *KeyCombo)
{
    Button->setToolTip(QStringLiteral("Neue Bankleitzahl anlegen"));
    Button->Connect(Field, KeyCombo, [this](QObject *sender) { NeueBLZ(sender); }, 0);
}

void Td4FrameEingabeOT::ConnectListenButton(TvzkSpeedbuttonFuerCB *Button, const QString &Field,
                                            const std::function<void(QObject *)> &OnClick, int ListNr,
                                            TvzkDBKeyComboBox *KeyCombo)
{
    // The numbers with a text here are the lists NeuerListenEintrag can refresh. For others the
    // tooltip is cleared, but the button is connected all the same.
    switch (ListNr) {
    case 1: Button->setToolTip(QStringLiteral("Neue Staatsangehörigkeit anlegen.")); break;
    case 2: Button->setToolTip(QStringLiteral("Neues Herkunftsland anlegen.")); break;
    case 3: Button->setToolTip(QStringLiteral("Neue Sprache anlegen.")); break;
    case 5: Button->setToolTip(QStringLiteral("Neue Konfession anlegen.")); break;
    default: Button->setToolTip(QString()); break;
    }
    Button->Connect(Field, KeyCombo, OnClick, ListNr);
}

void Td4FrameEingabeOT::NeueBLZ(QObject *Sender)
{
    auto *button = qobject_cast<TvzkSpeedbuttonFuerCB *>(Sender);
    const QString blz = BLZEingabe();
    // Blank input means that nothing was created, so field and list stay untouched.
    if (blz.trimmed().isEmpty())
        return;
    // The list is refilled before the field is set, so that the new bank code is already among the
    // entries when the box has to show it.
    button->KeyComboBox->Fill(dmFast().FillBankCombo());
    NeuerEintragInFeld(button, blz, 0);
}

void Td4FrameEingabeOT::NeuerListenEintrag(QObject *Sender)
{
    auto *button = qobject_cast<TvzkSpeedbuttonFuerCB *>(Sender);
    const int liste = button->ListKind;
    const QString titel = GetUniversTitel(liste);
    // Only these lists can be refreshed in the box: say so before an entry is created.
    if (liste != 1 && liste != 2 && liste != 3 && liste != 5)
        RaiseInternalError(Modul(), QStringLiteral("onBBClick für Listenparameter ") + titel +
                                        QStringLiteral(" nicht definiert."));
    const int key = UniversEingabe(liste, titel);
    // Key 0 stands for no new entry and ends the action without a change.
    if (key == 0)
        return;
    switch (liste) {
    case 1: button->KeyComboBox->Fill(dmFast().FillStaatsangehoerigkeitCombo()); break;
    case 2: button->KeyComboBox->Fill(dmFast().FillHerkunftslandCombo()); break;
    case 3: button->KeyComboBox->Fill(dmFast().FillSpracheCombo()); break;
    // The check above lets only 1, 2, 3 and 5 through, so this branch is list 5.
    default: button->KeyComboBox->Fill(dmFast().FillKonfessionCombo()); break;
    }
    NeuerEintragInFeld(button, key, liste);
}

void Td4FrameEingabeOT::NeuerEintragInFeld(TvzkSpeedbuttonFuerCB *Button, const QVariant &Wert, int ListNr)
{
    FbRowBuffer *daten = Button->KeyComboBox->DataSource();
    if (daten) {
        // A record already in Edit or Insert is written to as it is; otherwise it must be put into
        // edit mode before a field can be set.
        if (daten->state() != FbDataSetState::Edit && daten->state() != FbDataSetState::Insert)
            daten->edit();
        FbField feld = daten->field(Button->Field);
        // List entries arrive as an integer key, a bank code as text; the variant's type picks the
        // matching setter.
        if (Wert.typeId() == QMetaType::Int)
            feld.setInt(Wert.toInt());
        else
            feld.setText(Wert.toString());
    }
    Button->KeyComboBox->setFocus();
    // Sent even when the box has no data source, because the list has grown either way. ListNr
    // tells the owner which one: 0 for bank codes, otherwise the list's number.
    PostWindowMessage(FOwner, WM_PICKLISTEXTENDED, ListNr, 0);
}
