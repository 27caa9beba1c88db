#pragma once

#include "JqnFrame.h"
#include "TDateTime.h"
#include "TFarbensatz.h"
#include "dm_Org.h"
#include "vzkCanvas.h"

#include <QStringList>

class QPushButton;

// A day event drawn on the desktop calendar: its day, line, colour (0x1FFFFFFF: none), the
// contrasting text colour, the detail and the display text.
class TDesktopkalenderObject : public TvzkCanvasObject {
public:
    TDateTime Datum;
    QString Zeile;
    int Farbe = 0xFFFFFF;
    int TextFarbe = 0;
    QString Detail;
    QString Anzeige;
};

// Four weeks from a Monday as four rows of seven day boxes, the week numbers on the left and
// the weekday names on top; today, holidays, Saturdays and Sundays in their colours of the
// organiser colour set, and the day events as coloured lines in their boxes. A click on an
// event shows its details.
class TDesktopkalenderCanvas : public TvzkCanvasQ1 {
    Q_OBJECT

public:
    explicit TDesktopkalenderCanvas(QWidget *Parent);

    void SetFarbensatz(const TFarbensatz &Satz) { FFarben = Satz; }
    const TFarbensatz &Farbensatz() const { return FFarben; }
    // Keeps Lines, starts at the Monday of Date's week and makes one object per line.
    void LadeTermine(const QStringList &Lines, TDateTime Date);
    TDateTime Start() const { return FStart; }
    void Zeichnen(QPainter &Canvas, const QRect &Rect) override;

private:
    void Klick(const TvzkCanvasObjectList &Hits);
    QStringList FLines;
    TDateTime FStart;
    int FRegion = 0;
    TFarbensatz FFarben;
};

// The start page's four-week calendar: the canvas between the buttons "<" and ">" (a week),
// "<<" and ">>" (four weeks) and "..." (the current week).
class Tam_frDesktopkalender : public TjqnFrame {
    Q_OBJECT

public:
    explicit Tam_frDesktopkalender(QWidget *Parent);
    ~Tam_frDesktopkalender() override;

    QWidget *pa_Prior, *pa_Next, *pa_Kal;
    QPushButton *bb_Prior, *bb_HeuteL, *bb_Prior28, *bb_Next, *bb_HeuteR, *bb_Next28;
    TDesktopkalenderCanvas *Canvas = nullptr;
    TWelcheTermineAnzeigenRecord Auswahl;
    QStringList slTermine;

    TDateTime Start() const { return FStart; }
    // The Monday of Date's week (nothing for no date), its 28 days loaded and drawn.
    void SetStart(TDateTime Date);
    // Loads the current four weeks again.
    void Aktualisieren();
    // Takes the organiser colour set again and redraws.
    void Neuzeichnen();
    void jqnFrameAfterCreate();

private:
    TDateTime FStart;
};
