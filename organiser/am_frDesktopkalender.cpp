/*
 * Shows four weeks of day events as a grid and lets the user page through them. The frame holds
 * the start date and the loaded event lines: each step button goes through SetStart, which moves
 * to a Monday, fetches 28 days and hands the lines to the canvas. The canvas turns each line into
 * an object and, while painting, gives the objects that fit their rectangle, on which clicks
 * depend. Colours come from the organiser colour set, which Neuzeichnen copies into the canvas
 * before the lines. The canvas is created only in jqnFrameAfterCreate, so colouring has to work
 * without it.
 */
#include "am_frDesktopkalender.h"

#include "Clocks.h"
#include "EventGuard.h"
#include "dcxStyle.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_str_fields.h"
#include "vz7_str_colors.h"
#include "vz7_sys.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An event with this colour value gets no bar of its own and is written straight on the day box.
constexpr int KeineFarbe = 0x1FFFFFFF;

}  // namespace

TDesktopkalenderCanvas::TDesktopkalenderCanvas(QWidget *Parent) : TvzkCanvasQ1(Parent)
{
    setObjectName(QStringLiteral("DesktopkalenderCanvas"));
    InitFarbensatz(FFarben);
    FStart = WochenAnfang(Clocks::workingDate().datePart());
    FRegion = dmFast().GetFeiertagRegion();
}

// Replaces all objects, so it is also the way to redraw after a colour change. The events keep the
// order of Lines, and that order decides which of them still fit into a day box.
void TDesktopkalenderCanvas::LadeTermine(const QStringList &Lines, TDateTime Date)
{
    FLines = Lines;
    FStart = WochenAnfang(Date.datePart());
    ClearObjects();
    for (const QString &line : FLines) {
        auto *obj = new TDesktopkalenderObject;
        obj->Datum = TdmOrg::LineDatum(line);
        obj->Zeile = line;
        bool ok = false;
        const QString farbe = GetSemicolonField(line, 5).trimmed();
        obj->Farbe = farbe.toInt(&ok);
        // A colour field that is empty or not a number gives a white bar. The text colour is
        // derived afterwards, so it suits this replacement too.
        if (!ok)
            obj->Farbe = 0xFFFFFF;
        obj->TextFarbe = GetContrastFontColor(obj->Farbe, 159);
        obj->Detail = TdmOrg::LineZusatz(line);
        const int anzahl = TdmOrg::LineAnzahl(line);
        // A count stands before the text only when it is positive: count 3 and text "Besuche" show
        // "3 Besuche", count 0 shows "Besuche".
        obj->Anzeige = (anzahl > 0 ? QString::number(anzahl) + QStringLiteral(" ") : QString()) + TdmOrg::LineText(line);
        obj->OnClick = [this](const TvzkCanvasObjectList &Hits) { Klick(Hits); };
        AddObject(obj, nullptr, obj->Anzeige);
    }
    Neuzeichnen();
}

void TDesktopkalenderCanvas::Zeichnen(QPainter &Canvas, const QRect &Rect)
{
    const double W = Rect.width(), H = Rect.height();
    if (W <= 0 || H <= 0)
        return;
    SetWelt(Rect, 0, 0, W, H);
    double tw = 0, th = 0;
    TextExtent(Canvas, QStringLiteral("Hg"), tw, th);
    const double m = 0.01 * H;
    const double d = 1.4 * th / Massstab();
    // The widths must add up to W: the week column d, seven boxes e and nine margins m. The
    // heights likewise: the title row d, four boxes b and six margins. With W = 774, H = 600 and d
    // = 20, m is 6, e = (774 - 54 - 20) / 7 = 100 and b = (600 - 20 - 36) / 4 = 136. The last
    // column then runs from 32 + 6 * 106 = 668 to 768, leaving one margin. An added row or column
    // changes these divisors and margin counts.
    const double e = (W - 9 * m - d) / 7;
    const double b = (H - d - 6 * m) / 4;
    const QColor rand = ProgramColor(FFarben.KalRand);
    // Boxes are placed from the top; the world's y axis points up.
    auto box = [&](double x, double top, double w, double h, int Fill) {
        FillRechteck(Canvas, rand, x, H - top - h, x + w, H - top, ProgramColor(Fill));
    };
    auto text = [&](const QString &T, double x, double top, int Farbe, double Angle = 0) {
        Canvas.setPen(ProgramColor(Farbe));
        TextZentriert(Canvas, T, x, H - top, Angle);
    };
    const TDateTime heute = Clocks::workingDate().datePart();
    // Days since this week's Monday, so a Wednesday gives 2. It marks the weekday title of today
    // even when the weeks shown do not contain today.
    const int heuteWt = int(heute.value() - WochenAnfang(heute).value());  // 0 Monday .. 6 Sunday
    const double x0 = m + d + m;
    const double y0 = m + d + m;
    for (int i = 0; i < 7; ++i) {
        const double x = x0 + i * (e + m);
        const bool istHeute = i == heuteWt;
        box(x, m, e, d, istHeute ? FFarben.KalHeuteHG : FFarben.KalTitelHG);
        // The name array begins with Sunday while the columns begin with Monday: column 0 reads
        // index 1 and column 6 wraps round to index 0.
        text(WochentagNamenLang[(i + 1) % 7].trimmed(), x + e / 2, m + d / 2,
             istHeute ? FFarben.KalHeuteVG : FFarben.KalTitelVG);
    }
    for (int row = 0; row < 4; ++row) {
        const double y = y0 + row * (b + m);
        box(m, y, d, b, FFarben.KalTitelHG);
        int week = 0, weekYear = 0;
        KalenderwocheJahr(FStart + 7 * row, week, weekYear);
        text(QStringLiteral("%1. KW").arg(week, 2, 10, QLatin1Char('0')), m + d / 2, y + b / 2, FFarben.KalTitelVG, 90);
        for (int col = 0; col < 7; ++col) {
            const double x = x0 + col * (e + m);
            const TDateTime tag = FStart + (7 * row + col);
            TvzkKalenderTagRecord rec;
            FillKalenderTagRecord(TBundesLand(FRegion), rec, tag);
            int hg = FFarben.KalWtHG, vg = FFarben.KalWtVG;
            // The first match wins: today hides a holiday, and a holiday hides the weekend, so a
            // holiday on a Sunday has the holiday colours.
            if (tag.value() == heute.value()) {
                hg = FFarben.KalHeuteHG;
                vg = FFarben.KalHeuteVG;
            } else if (rec.IsHoliday) {
                hg = FFarben.KalFtHG;
                vg = FFarben.KalFtVG;
            } else if (rec.IsSaturday) {
                hg = FFarben.KalSaHG;
                vg = FFarben.KalSaVG;
            } else if (rec.IsSunday) {
                hg = FFarben.KalSoHG;
                vg = FFarben.KalSoVG;
            }
            box(x, y, e, b, hg);
            // One line every d from the top; lines whose middle lies below the box are dropped.
            double zeile = y + d / 2;
            int farbe = vg;
            auto schreibe = [&](const QString &T) {
                Canvas.setPen(ProgramColor(farbe));
                TextEingepasst(Canvas, T.trimmed(), x + e / 2, H - zeile, e, 0);
            };
            // A line is written only if its lower edge stays within the box. With b = 136 and d =
            // 20 six lines fit, since the sixth ends at 120 and a seventh would end at 140. The
            // date takes one and a holiday name another, which leaves five or four for events.
            auto passt = [&] { return zeile + d / 2 <= y + b; };
            if (passt())
                schreibe(DateToStrOrEmpty(tag));
            zeile += d;
            if (rec.IsHoliday) {
                if (passt())
                    schreibe(rec.HolidayName);
                zeile += d;
            }
            for (int i = 0; i < ObjectCount(); ++i) {
                auto *obj = static_cast<TDesktopkalenderObject *>(GetObject(i));
                if (obj->Datum.datePart().value() != tag.value())
                    continue;
                // Once the box is full, the remaining events of this day are left out, because
                // later lines would lie lower still.
                if (!passt())
                    break;
                // The rectangle spans the full box width and one line height. Y1 is the lower
                // edge, as world y grows upwards. It is set again at each painting because the
                // sizes follow the widget.
                obj->X1 = x;
                obj->X2 = x + e;
                obj->Y1 = H - zeile - d / 2;
                obj->Y2 = H - zeile + d / 2;
                if (obj->Farbe != KeineFarbe) {
                    FillRechteck(Canvas, ProgramColor(obj->Farbe), obj->X1, obj->Y1, obj->X2, obj->Y2,
                                 ProgramColor(obj->Farbe));
                    farbe = obj->TextFarbe;
                }
                schreibe(obj->Anzeige);
                zeile += d;
            }
        }
    }
}

void TDesktopkalenderCanvas::Klick(const TvzkCanvasObjectList &Hits)
{
    // Several objects can be hit at once; their texts are joined into one box. A click that hits
    // nothing opens no box.
    QString text;
    for (TvzkCanvasObject *hit : Hits) {
        auto *obj = static_cast<TDesktopkalenderObject *>(hit);
        text += obj->Detail + QStringLiteral("\n") + obj->Anzeige + QStringLiteral("\n");
        if (IsDeveloperMachine())
            text += obj->Zeile + QStringLiteral("\n");
    }
    if (!Hits.isEmpty())
        ShowInfoBox(text);
}

Tam_frDesktopkalender::Tam_frDesktopkalender(QWidget *Parent) : TjqnFrame(Parent)
{
    setObjectName(QStringLiteral("frDesktopkalender"));
    Auswahl.Termine = true;
    Auswahl.ZyklischeTermine = true;
    Auswahl.Jahrestage = true;
    Auswahl.Dienstjubilaeen = true;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Builds one narrow button column and appends it to the layout, so the order of the calls
    // around pa_Kal gives the order on screen. The buttons come back through the reference
    // parameters.
    auto spalte = [this, layout](const char *Name, QPushButton *&Einer, const QString &EinerText, QPushButton *&Heute,
                                 QPushButton *&Vier, const QString &VierText) {
        auto *pa = new QWidget(this);
        pa->setObjectName(QString::fromLatin1(Name));
        pa->setFixedWidth(27);
        pa->setAutoFillBackground(true);
        auto *v = new QVBoxLayout(pa);
        v->setContentsMargins(1, 1, 1, 1);
        auto knopf = [pa, v](const QString &Text) {
            auto *b = new QPushButton(Text, pa);
            b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
            v->addWidget(b);
            return b;
        };
        Einer = knopf(EinerText);
        Heute = knopf(QStringLiteral("..."));
        Vier = knopf(VierText);
        layout->addWidget(pa);
        return pa;
    };
    pa_Prior = spalte("pa_Prior", bb_Prior, QStringLiteral("<"), bb_HeuteL, bb_Prior28, QStringLiteral("<<"));
    pa_Kal = new QWidget(this);
    pa_Kal->setObjectName(QStringLiteral("pa_Kal"));
    pa_Kal->setAutoFillBackground(true);
    layout->addWidget(pa_Kal, 1);
    pa_Next = spalte("pa_Next", bb_Next, QStringLiteral(">"), bb_HeuteR, bb_Next28, QStringLiteral(">>"));
    for (auto [b, name] : {std::pair{bb_Prior, "bb_Prior"}, {bb_HeuteL, "bb_HeuteL"}, {bb_Prior28, "bb_Prior28"},
                           {bb_Next, "bb_Next"}, {bb_HeuteR, "bb_HeuteR"}, {bb_Next28, "bb_Next28"}})
        b->setObjectName(QString::fromLatin1(name));
    layout->insertWidget(2, pa_Next);
    // Tage is the distance in days, and 0 stands for the current week. FStart is read at the
    // click, not when connecting, so repeated clicks add up: two on "<" go back 14 days.
    auto schritt = [this](QPushButton *Button, int Tage) {
        connect(Button, &QPushButton::clicked, this, [this, Tage] {
            runGuarded([this, Tage] {
                SetStart(Tage == 0 ? WochenAnfang(Clocks::workingDate().datePart()) : FStart + Tage);
            });
        });
    };
    schritt(bb_Prior, -7);
    schritt(bb_Next, 7);
    schritt(bb_Prior28, -28);
    schritt(bb_Next28, 28);
    schritt(bb_HeuteL, 0);
    schritt(bb_HeuteR, 0);
    OnAfterCreate = [this](QObject *) { jqnFrameAfterCreate(); };
}

Tam_frDesktopkalender::~Tam_frDesktopkalender() = default;

void Tam_frDesktopkalender::jqnFrameAfterCreate()
{
    // A second call must not create another canvas and layout in pa_Kal.
    if (Canvas)
        return;
    Canvas = new TDesktopkalenderCanvas(pa_Kal);
    auto *layout = new QVBoxLayout(pa_Kal);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Canvas);
    const TDateTime heute = Clocks::workingDate().datePart();
    // On a Monday the week before stays in sight.
    SetStart(WochenAnfang(heute).value() == heute.value() ? heute - 7 : WochenAnfang(heute));
}

void Tam_frDesktopkalender::SetStart(TDateTime Date)
{
    // An empty date leaves the calendar and its loaded events as they were.
    if (Date.value() <= 0)
        return;
    FStart = WochenAnfang(Date.datePart());
    // FStart + 27 is the last of the 28 boxes: row 3, column 6 gives 7 * 3 + 6 = 27.
    dmOrg().GetTermine(slTermine, Auswahl, 0, FStart, FStart + 27);
    Neuzeichnen();
}

void Tam_frDesktopkalender::Aktualisieren()
{
    // FStart is already a Monday, so SetStart keeps it and only fetches the events anew.
    SetStart(FStart);
}

// Reads no events: it reuses slTermine, so a change of colours needs no database access. Before
// the canvas exists, only the panel and text colours are set.
void Tam_frDesktopkalender::Neuzeichnen()
{
    const TFarbensatz &satz = dmOrg().Farbensatz;
    for (QWidget *w : {pa_Kal, pa_Prior, pa_Next}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, ProgramColor(satz.KalHG));
        w->setPalette(p);
    }
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ProgramColor(satz.KalVG));
    setPalette(p);
    if (!Canvas)
        return;
    Canvas->SetCanvasColor(ProgramColor(satz.KalHG));
    // The colour set must reach the canvas before LadeTermine, which ends with the redraw.
    Canvas->SetFarbensatz(satz);
    Canvas->LadeTermine(slTermine, FStart);
}
