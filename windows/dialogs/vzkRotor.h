#pragma once

#include "TDateTime.h"
#include "vzkCanvas.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class TvzkRotorWindow;

// The animated bar of the rotor window: a money-green block that moves one tenth of the
// width to the right at every Weiter, wrapping after the tenth position.
class TvzkRotorProgessbar : public TvzkCanvas {
    Q_OBJECT
public:
    using TvzkCanvas::TvzkCanvas;

    // 0 to 9.
    int Position = 0;
    // Position := (Position + 1) mod 10, and the bar repaints.
    void Weiter();

    void Zeichnen(QPainter &Canvas, const QRect &Rect) override;
};

// The progress window of runs whose length cannot be told in advance (a download, a mailbox):
// a title, the count of processed items with the time per item, the elapsed time, an
// animated bar and an optional "Abbruch" button. The run calls Start, then Step for every item
// and Ende at the end; the window keeps the other windows of the program from input meanwhile
// and cannot be closed by the user.
//
// One window serves the whole program: a run started while another is active (by this or
// another component) shows nothing of its own and its steps are ignored until it ends. The
// time line changes at most once per second, the count line and the bar at most five times per
// second. The button asks "Soll die Verarbeitung wirklich abgebrochen werden ?" (No
// preselected); steps are held while it asks, and after a Yes (Abgebrochen) for good.
class TvzkRotor : public QObject {
    Q_OBJECT
public:
    // Owner: the window's parent when it is a widget; else the main window is.
    explicit TvzkRotor(QObject *owner = nullptr);
    // Ends the run.
    ~TvzkRotor() override;

    // Starts a run named Titel (the window's title) with or without the "Abbruch" button.
    void Start(const QString &Titel, bool MitAbbruch);
    // Counts one item and refreshes the window (Text is not shown).
    void Step(const QString &Text = QString());
    // Ends the run; with MitMeldung (after a beep when the window is not visible) the
    // information "<Titel> nach <h:mm:ss> beendet." or "... abgebrochen.".
    void Ende(bool MitMeldung);
    // Starts or stops the run; nothing when Value equals Aktiv.
    void Aktivieren(bool Value);

    QString FormCaption() const { return FFormCaption; }
    // Ignored while runs are nested; retitles the window of an active run.
    void SetFormCaption(const QString &Value);

    bool Aktiv() const { return FAktiv; }
    bool Abgebrochen() const { return FAbgebrochen; }
    int Anzahl() const { return FAnzahl; }
    QString Titel() const { return FTitel; }

    // The open window, or nullptr; its parts are la_Zaehler, la_Zeit, Balken and bb_Abbruch.
    static QWidget *Window();
    // -1 while no run is active; 0 for one run; one more for each nested run.
    static int NestingLevel();

private:
    void BuildWindow();
    void CloseWindow();
    void CancelQuestion();

    QPointer<QLabel> la_Zaehler;
    QPointer<QLabel> la_Zeit;
    QPointer<QPushButton> bb_Abbruch;
    QPointer<TvzkRotorProgessbar> Balken;
    QPointer<QWidget> FActiveBefore;
    bool FAktiv = false;
    bool FAbgebrochen = false;
    QString FFormCaption;
    TDateTime FStartzeit;
    int FAnzahl = 0;
    TDateTime FLetzteZeitanzeige;
    TDateTime FLetzteBalkenanzeige;
    QString FTitel;
    bool FAngehalten = false;
};
