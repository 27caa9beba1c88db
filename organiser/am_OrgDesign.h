#pragma once

#include "TFarbensatz.h"
#include "dForm.h"

#include <QList>

class QCheckBox;
class QEventLoop;
class QTabWidget;
class QToolBar;
class TRadioGroup;
class TvzkColorButton;

// The organiser's appearance ("Design"): the colours of the desktop calendar, the position of
// the card tabs and (on a hidden page) the organiser colours and fonts. Every change applies
// at once; the three ready-made sets and "Zurücknehmen" (the set as it was at opening) too.
class Tam_OrgDesign : public Td_Form {
    Q_OBJECT

public:
    explicit Tam_OrgDesign(QWidget *parent = nullptr);
    ~Tam_OrgDesign() override;

    QToolBar *tb;
    QAction *ax_Blau, *ax_Gruen, *ax_Standard, *ax_Zuruecknehmen;
    QTabWidget *pc;
    QWidget *ts_Organizer, *ts_Kalender, *ts_Sonstiges;
    QCheckBox *cx_MLStandardDesign;
    TRadioGroup *rg_Kartenreiter;
    // One button per colour of the set.
    QList<std::pair<TvzkColorButton *, int TFarbensatz::*>> Farbknoepfe;

    // Shows the dialog modally on the organiser's current set; whether anything changed.
    bool Ausfuehren();
    // The controls' values into the set, stored and applied.
    void Uebernehmen();
    // Tells the main window and stores the set (nothing while the controls load).
    void Anwenden();
    void Laden();
    // Writes a ready-made set (or the backup for "Zurücknehmen"), loads and applies it.
    void Setze(void (*Init)(TFarbensatz &));
    void Zuruecknehmen();
    bool Geaendert() const { return FGeaendert; }

protected:
    bool CloseQuery() override;

private:
    TvzkColorButton *Farbknopf(QWidget *Page, const char *Name, const QString &Caption, int TFarbensatz::*Feld);
    void Schrift(QString TFarbensatz::*Feld);
    TFarbensatz FSicherung;
    bool FLaedt = false;
    bool FGeaendert = false;
    QEventLoop *FLoop = nullptr;
};

Tam_OrgDesign &am_OrgDesign();
