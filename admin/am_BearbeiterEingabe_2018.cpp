#include "am_BearbeiterEingabe_2018.h"

#include "ControlAlign.h"
#include "FbFieldLink.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_FontSize.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QGroupBox *Gruppe(QWidget *Panel, const QString &Caption, QWidget *Control)
{
    auto *box = new QGroupBox(Caption, Panel);
    auto *layout = new QVBoxLayout(box);
    Control->setParent(box);
    layout->addWidget(Control);
    Panel->layout()->addWidget(box);
    return box;
}

// Heights fixed for the standard font squash a control once a larger font is applied: the
// layout sizes it again.
void HoeheFreigeben(QWidget *Control)
{
    Control->setMinimumHeight(0);
    Control->setMaximumHeight(QWIDGETSIZE_MAX);
}

// The same for Panel and the panels inside it that a layout arranges.
void PanelHoehenFreigeben(QWidget *Panel)
{
    const QMetaObject *art = Panel->metaObject();
    if (!Panel->layout() || (art != &QWidget::staticMetaObject && art != &QFrame::staticMetaObject))
        return;
    HoeheFreigeben(Panel);
    for (QWidget *child : Panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        PanelHoehenFreigeben(child);
}

// The content of Page moves into a scroll area filling it, so that a page needing more room
// than the dialog has scrolls inside its tab while the tabs stay in view.
void SeiteScrollt(QWidget *Page)
{
    auto *alt = qobject_cast<QBoxLayout *>(Page->layout());
    if (!alt)
        return;
    auto *inhalt = new QWidget();
    auto *neu = new QBoxLayout(alt->direction(), inhalt);
    neu->setContentsMargins(alt->contentsMargins());
    neu->setSpacing(alt->spacing());
    while (alt->count() > 0) {
        const int stretch = alt->stretch(0);
        QLayoutItem *item = alt->takeAt(0);
        if (QWidget *control = item->widget()) {
            const bool sichtbar = !control->isHidden();
            control->setParent(inhalt);
            control->setVisible(sichtbar);
            PanelHoehenFreigeben(control);
            neu->addWidget(control, stretch, item->alignment());
        } else if (item->spacerItem()) {
            neu->addStretch(stretch);
        }
        delete item;
    }
    delete alt;
    auto *scroll = new QScrollArea(Page);
    scroll->setObjectName(Page->objectName() + QStringLiteral("_Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(inhalt);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    inhalt->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QFrame *NeuesPanel(QWidget *Parent, const char *Name)
{
    auto *panel = new QFrame(Parent);
    panel->setObjectName(QString::fromLatin1(Name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    return panel;
}

// The two halves of the user's settings side by side where both fit the width, the second
// below the first where not (a larger font), so that neither is cut.
class SpaltenLayout : public QBoxLayout {
public:
    explicit SpaltenLayout(QWidget *Parent) : QBoxLayout(LeftToRight, Parent) {}

    QSize minimumSize() const override
    {
        int breiteste = 0;
        for (int i = 0; i < count(); ++i)
            breiteste = std::max(breiteste, itemAt(i)->minimumSize().width());
        const QMargins rand = contentsMargins();
        return {breiteste + rand.left() + rand.right(), QBoxLayout::minimumSize().height()};
    }

    void setGeometry(const QRect &Rect) override
    {
        const Direction passend = Rect.width() >= Nebeneinander() ? LeftToRight : TopToBottom;
        if (direction() != passend)
            setDirection(passend);
        // One below the other, both keep their own height at the top.
        QRect bereich = Rect;
        if (passend == TopToBottom)
            bereich.setHeight(std::min(Rect.height(), QBoxLayout::sizeHint().height()));
        QBoxLayout::setGeometry(bereich);
    }

private:
    // The width both columns need side by side.
    int Nebeneinander() const
    {
        const QMargins rand = contentsMargins();
        int breite = rand.left() + rand.right() + std::max(spacing(), 0) * std::max(count() - 1, 0);
        for (int i = 0; i < count(); ++i)
            breite += itemAt(i)->minimumSize().width();
        return breite;
    }
};

// The dialog's size in characters and lines of its font.
constexpr int ZeichenBreit = 137;
constexpr int ZeilenHoch = 44;

}  // namespace

Tfr_BearbeiterEigenschaften_2018::Tfr_BearbeiterEigenschaften_2018(QWidget *Page, FbRowBuffer &DataSet)
    : TjqnFrame(Page)
{
    setObjectName(QStringLiteral("fr_BearbeiterEigenschaften_2018"));
    auto *layout = new SpaltenLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pa_03 = NeuesPanel(this, "pa_03");
    pa_04 = NeuesPanel(this, "pa_04");
    layout->addWidget(pa_03, 1);
    layout->addWidget(pa_04, 1);

    cb_MITAKTIV = new QCheckBox(QStringLiteral("Bearbeiter ist aktiv"), pa_03);
    cb_MITAKTIV->setObjectName(QStringLiteral("cb_MITAKTIV"));
    pa_03->layout()->addWidget(cb_MITAKTIV);
    new FbFieldLink(DataSet, QStringLiteral("MITAKTIV"), cb_MITAKTIV, cb_MITAKTIV);

    cb_Traeger = new TvzkKeyComboBox(pa_03);
    cb_Traeger->setObjectName(QStringLiteral("cb_Traeger"));
    cb_Traeger->Fill(dmFast().FillTraegerFilterCombo(true));
    Gruppe(pa_03, QStringLiteral("Bearbeiter darf nur Kitas dieses Trägers bearbeiten"), cb_Traeger);
    static_cast<QVBoxLayout *>(pa_03->layout())->addStretch(1);

    cb_Kita = new TvzkDBKeyComboBox(pa_04);
    cb_Kita->setObjectName(QStringLiteral("cb_Kita"));
    TvzkKeyList kitas;
    kitas.AddInt(0, QStringLiteral("[Alle Einrichtungen]"));
    dmFast().AddKitas(kitas, -1);
    cb_Kita->Fill(kitas);
    cb_Kita->SetDataField(QStringLiteral("KITA_ID"));
    cb_Kita->SetDataSource(&DataSet);
    cb_Kita->SetUserEnabled(false);
    Gruppe(pa_04, QStringLiteral("Bearbeiter darf nur diese Kita bearbeiten"), cb_Kita);

    cb_ROLLE_ID = new TvzkDBKeyComboBox(pa_04);
    cb_ROLLE_ID->setObjectName(QStringLiteral("cb_ROLLE_ID"));
    cb_ROLLE_ID->Fill(dmFast().FillRolleCombo());
    cb_ROLLE_ID->SetDataField(QStringLiteral("ROLLE_ID"));
    cb_ROLLE_ID->SetDataSource(&DataSet);
    cb_ROLLE_ID->SetUserEnabled(false);
    Gruppe(pa_04, QStringLiteral("Bearbeiter gehört zu dieser Benutzergruppe"), cb_ROLLE_ID);
    static_cast<QVBoxLayout *>(pa_04->layout())->addStretch(1);
}

Tam_BearbeiterEingabe_2018::Tam_BearbeiterEingabe_2018(QWidget *parent) : Td_FormFIBMT(parent)
{
    setObjectName(QStringLiteral("am_BearbeiterEingabe_2018"));
    resize(fontMetrics().averageCharWidth() * ZeichenBreit, fontMetrics().height() * ZeilenHoch);
    pa_Adr = new QFrame(this);
    pa_Adr->setObjectName(QStringLiteral("pa_Adr"));
    InsertClient(pa_Adr);
    Adresse = Td4FrameEingabeOT::Create<Tfr_AdressenEigenschaften>(pa_Adr, this, &trans);
    QWidget *page = Adresse->AddBearbeiterTab();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    Bearbeiter = new Tfr_BearbeiterEigenschaften_2018(page, Adresse->dt);
    layout->addWidget(Bearbeiter);
    for (int i = 0; i < Adresse->pc->count(); ++i)
        SeiteScrollt(Adresse->pc->widget(i));
    HoeheFreigeben(Adresse->pc);
    Adresse->pc->setCurrentIndex(0);
}

void Tam_BearbeiterEingabe_2018::JqnFormAfterCreate()
{
    // The short-name panel was fitted when the first user was loaded, before the font size.
    HoeheFreigeben(Adresse->pa_Top);
    Td_FormFIBMT::JqnFormAfterCreate();
    if (!vzkFontSizeEnabled())
        return;
    // As many characters and lines as the dialog shows in the standard font, as far as the
    // screen allows.
    const QFontMetrics schrift = fontMetrics();
    resize(std::max(width(), schrift.averageCharWidth() * ZeichenBreit),
           std::max(height(), schrift.height() * ZeilenHoch));
    FitFormToWorkArea(this);
}

Tam_BearbeiterEingabe_2018::~Tam_BearbeiterEingabe_2018() = default;

void Tam_BearbeiterEingabe_2018::Laden(int BearbeiterId)
{
    Adresse->LoadAdresse(BearbeiterId);
    Bearbeiter->cb_Traeger->SelectKeyInt(Adresse->GetAdrVInt(61));
    Adresse->pc->setCurrentIndex(0);
}

int Tam_BearbeiterEingabe_2018::Neu()
{
    setWindowTitle(QStringLiteral("Neuen Bearbeiter anlegen"));
    const int id = dmOT().NeueAdresse(qu, QStringLiteral("B"), QString());
    Laden(id);
    return ShowModal() == mrOk ? id : 0;
}

int Tam_BearbeiterEingabe_2018::Kopie(int BearbeiterId)
{
    setWindowTitle(QStringLiteral("Bearbeiter kopieren ..."));
    const int id = Adresse->KopiereAdresse(BearbeiterId);
    if (id == 0) {
        EndTransaction(TARollbackRetaining);
        return 0;
    }
    Laden(id);
    return ShowModal() == mrOk ? id : 0;
}

bool Tam_BearbeiterEingabe_2018::Bearbeiten(int BearbeiterId, const QString &Kurz)
{
    setWindowTitle(QStringLiteral("Bearbeiter ") + Kurz + QStringLiteral(" bearbeiten"));
    Laden(BearbeiterId);
    return ShowModal() == mrOk;
}

bool Tam_BearbeiterEingabe_2018::Pruefen()
{
    return Adresse->Pruefen();
}

void Tam_BearbeiterEingabe_2018::PostData()
{
    Td_FormFIBMT::PostData();
    Adresse->SetAdrVInt(61, Bearbeiter->cb_Traeger->KeyAsInteger());
    Adresse->Speichern();
    dmFast().LoadAll();
}

void Tam_BearbeiterEingabe_2018::CancelData()
{
    Td_FormFIBMT::CancelData();
    Adresse->Abbrechen();
}

Tam_BearbeiterEingabe_2018 &am_BearbeiterEingabe_2018()
{
    return SingleInstance<Tam_BearbeiterEingabe_2018>::get();
}
