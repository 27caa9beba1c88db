#pragma once

#include "FbGridView.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <memory>

class QWidget;

// A cell style of the grids (background, text colour, font, tag).
using TcxStyle = FbCellStyle;

// A list of styles that owns them; the styles keep their addresses while they are in it.
class TcxStyleRepository {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TcxStyle *Items(int Index) const { return FItems.at(Index).get(); }
    TcxStyle *Add();
    void Clear();
    // The first style with the tag; nullptr for none.
    TcxStyle *FindByTag(int Tag) const;

private:
    QList<std::shared_ptr<TcxStyle>> FItems;
};

// An editor preset of the grid columns: alignment and display format.
struct TcxEditRepositoryItem {
    Qt::Alignment Alignment = Qt::AlignLeft;
    QString DisplayFormat;
};

// The grids' shared cell styles and editor presets, and the style lists the settings cache
// fills from the database (one style per colour, group, attendance state and staff member).
// One instance for the program, reached through d_cxStyle().
class Td_cxStyle : public QObject {
    Q_OBJECT

public:
    Td_cxStyle();
    ~Td_cxStyle() override;

    // Fixed styles.
    TcxStyle cxStyle_ContentEven, cxStyle_ContentOdd, cxStyle_Normal, cxStyle_ReadOnly, cxStyle_Fehler,
        cxStyle_MoneyGreen, cxStyle_DTA_Jahresabschluss, cxStyle_Einzelauswahl, cxStyle_KuBIgnorieren,
        cxStyle_KuBNegativ, cxStyle_KuBPositiv, cxStyle_Disabled, cxStyle_KuBKAbschluss;
    // Editor presets: right-aligned, hours and minutes, centred, amounts.
    TcxEditRepositoryItem cxEdit_Rechts, cxEdit_HHMM, cxEdit_Center, cxEdit_HHKomma;
    // Style lists filled at run time (empty at start).
    TcxStyleRepository cxStyleFarben, cxStyleGruppen, cxStyleKalsta, cxStyleMitarbeiter;

    // The style of cxStyleFarben with background Color (a colour value 0x00BBGGRR); made and
    // added with the contrast text colour (threshold 159) when there is none yet.
    TcxStyle *StyleForColor(int Color);
    // A new style with background Color, the contrast text colour and Tag.
    void AddGroupStyle(int Tag, int Color);
    void ClearGroupStyles();
    void AddKalstaStyle(int Tag, int Color);
    void ClearKalstaStyles();
    // A new style with the colours as given and Tag.
    void AddMitarbeiterStyle(int Tag, int TextColor, int Color);
    void ClearMitarbeiterStyles();

    // The program's edits and group boxes get a flat border; other controls stay as they are.
    void SetFlatBorder(QWidget *Control);
    // SetFlatBorder for Owner and every widget below it.
    void SetFlatBorders(QWidget *Owner);
};

// The single instance, created on first use.
Td_cxStyle &d_cxStyle();
// Frees the instance when it exists; the next d_cxStyle() makes a fresh one.
void FreeCxStyle();

// A colour value 0x00BBGGRR as a QColor (system colours through the palette).
QColor ProgramColor(int Color);
