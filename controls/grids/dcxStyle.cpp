/*
 * Supplies the cell styles and editor presets that grids share, and makes further styles at run
 * time. The constructor sets fixed styles from the application palette and from colour constants;
 * after that the lists grow through the Add methods and StyleForColor and are emptied by the Clear
 * methods. Integer colours pass through ProgramColor before a style stores them. Callers receive
 * plain pointers to styles the lists own, so a pointer lasts only until its list is cleared or
 * FreeCxStyle releases the instance.
 */
#include "dcxStyle.h"

#include "SingleInstances.h"
#include "vz7_Draw.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>

QColor ProgramColor(int Color)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorToRGB(Color, red, green, blue);
    return QColor(red, green, blue);
}

TcxStyle *TcxStyleRepository::Add()
{
    // Each entry is a separate heap object, so growing FItems moves only the pointers and the
    // address returned below stays valid.
    FItems.append(std::make_shared<TcxStyle>());
    return FItems.last().get();
}

void TcxStyleRepository::Clear()
{
    while (!FItems.isEmpty())
        FItems.removeLast();
}

TcxStyle *TcxStyleRepository::FindByTag(int Tag) const
{
    for (const auto &style : FItems) {
        if (style->Tag == Tag)
            return style.get();
    }
    return nullptr;
}

namespace {

// The lowest byte is red: 0xFFFBF0 means red 240, green 251, blue 255.
constexpr int clRed = 0x0000FF;
constexpr int clWhite = 0xFFFFFF;
constexpr int clMoneyGreen = 0xC0DCC0;
constexpr int clSkyBlue = 0xFFFBF0;
constexpr int clSilver = 0xC0C0C0;

// Without a TextColor the style gets an invalid QColor, meaning no text colour of its own.
void SetStyle(TcxStyle &Style, QColor Color, QColor TextColor = QColor())
{
    Style.Color = Color;
    Style.TextColor = TextColor;
}

void AddColored(TcxStyleRepository &List, int Tag, int Color, int TextColor)
{
    TcxStyle *style = List.Add();
    style->Color = ProgramColor(Color);
    style->TextColor = ProgramColor(TextColor);
    style->Tag = Tag;
}

}  // namespace

Td_cxStyle::Td_cxStyle()
{
    setObjectName(QStringLiteral("d_cxStyle"));
    // The palette is copied here once; a later change of the application palette does not reach
    // these styles.
    const QPalette palette = QApplication::palette();
    SetStyle(cxStyle_ContentEven, palette.color(QPalette::Base));
    SetStyle(cxStyle_ContentOdd, palette.color(QPalette::ToolTipBase));
    SetStyle(cxStyle_ReadOnly, palette.color(QPalette::ToolTipBase));
    SetStyle(cxStyle_Fehler, ProgramColor(clRed), ProgramColor(clWhite));
    SetStyle(cxStyle_MoneyGreen, ProgramColor(clMoneyGreen));
    SetStyle(cxStyle_DTA_Jahresabschluss, palette.color(QPalette::ToolTipBase), palette.color(QPalette::WindowText));
    cxStyle_DTA_Jahresabschluss.Font = QFont(QStringLiteral("Tahoma"), 8);
    cxStyle_DTA_Jahresabschluss.Font.setBold(true);
    cxStyle_DTA_Jahresabschluss.HasFont = true;
    SetStyle(cxStyle_Einzelauswahl, ProgramColor(clSkyBlue));
    SetStyle(cxStyle_KuBIgnorieren, ProgramColor(clSilver));
    SetStyle(cxStyle_KuBNegativ, QColor(), ProgramColor(clRed));
    SetStyle(cxStyle_Disabled, palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Disabled, QPalette::Text));
    SetStyle(cxStyle_KuBKAbschluss, ProgramColor(clSkyBlue));

    cxEdit_Rechts.Alignment = Qt::AlignRight;
    cxEdit_HHMM.DisplayFormat = QStringLiteral("hh:nn");
    cxEdit_Center.Alignment = Qt::AlignHCenter;
    cxEdit_HHKomma.Alignment = Qt::AlignRight;
    cxEdit_HHKomma.DisplayFormat = QStringLiteral(",0.00;-,0.00");
}

Td_cxStyle::~Td_cxStyle() = default;

TcxStyle *Td_cxStyle::StyleForColor(int Color)
{
    // The search compares converted colours, so two values that resolve to the same RGB share one
    // style.
    const QColor color = ProgramColor(Color);
    for (int i = 0; i < cxStyleFarben.Count(); ++i) {
        if (cxStyleFarben.Items(i)->Color == color)
            return cxStyleFarben.Items(i);
    }
    TcxStyle *style = cxStyleFarben.Add();
    style->Color = color;
    style->TextColor = ProgramColor(GetContrastFontColor(Color, 159));
    return style;
}

void Td_cxStyle::AddGroupStyle(int Tag, int Color)
{
    // Tags are not checked for duplicates. After a second add with the same tag FindByTag still
    // returns the older style, so clear the list before refilling it.
    AddColored(cxStyleGruppen, Tag, Color, GetContrastFontColor(Color, 159));
}

void Td_cxStyle::ClearGroupStyles()
{
    cxStyleGruppen.Clear();
}

void Td_cxStyle::AddKalstaStyle(int Tag, int Color)
{
    AddColored(cxStyleKalsta, Tag, Color, GetContrastFontColor(Color, 159));
}

void Td_cxStyle::ClearKalstaStyles()
{
    cxStyleKalsta.Clear();
}

void Td_cxStyle::AddMitarbeiterStyle(int Tag, int TextColor, int Color)
{
    // AddColored takes the background before the text colour, the reverse of this method's
    // parameters.
    AddColored(cxStyleMitarbeiter, Tag, Color, TextColor);
}

void Td_cxStyle::ClearMitarbeiterStyles()
{
    cxStyleMitarbeiter.Clear();
}

void Td_cxStyle::SetFlatBorder(QWidget *Control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(Control))
        edit->setFrame(false);
    else if (auto *box = qobject_cast<QGroupBox *>(Control))
        box->setFlat(true);
}

void Td_cxStyle::SetFlatBorders(QWidget *Owner)
{
    if (!Owner)
        return;
    SetFlatBorder(Owner);
    // findChildren searches recursively by default, so nested controls are reached without
    // recursion here.
    for (QWidget *child : Owner->findChildren<QWidget *>())
        SetFlatBorder(child);
}

Td_cxStyle &d_cxStyle()
{
    return SingleInstance<Td_cxStyle>::get();
}

void FreeCxStyle()
{
    SingleInstance<Td_cxStyle>::release();
}
