/*
 * Fills and draws a week sheet of seven day rows. SetWoche must run first: it stores the start of
 * the week and the texts per day, which PrintKalenderWocheA4 then reads through TagListe and
 * TagText. The drawing changes pen, brush, font and tabs of the shared report and puts them back
 * before it returns.
 */
#include "DruckeKalenderWocheA4.h"

#include "GermanFormat.h"
#include "ReportDrawing.h"
#include "vz7_date.h"

#include <cmath>

void TDruckeKalenderWocheA4_Object::SetWoche(TBundesLand Bundesland, TDateTime Datum)
{
    Wochenanfang = WochenAnfang(Datum);
    for (int i = 0; i < 7; ++i) {
        // A fresh string for each day, so a holiday name cannot carry over to the next one.
        QString Feiertag;
        FeiertagName(Bundesland, Feiertag, TagDatum(i));
        FTage[i] = {WochentagName(TagDatum(i)).trimmed(), GermanFormat::formatDate(TagDatum(i)), Feiertag};
    }
}

QStringList *TDruckeKalenderWocheA4_Object::TagListe(int i)
{
    return i >= 0 && i < 7 ? &FTage[i] : nullptr;
}

QString TDruckeKalenderWocheA4_Object::TagText(int i) const
{
    return TagDatum(i).toDate().toString(QStringLiteral("dd"));
}

void PrintKalenderWocheA4(ReportWriter &Report, TDruckeKalenderWocheA4_Object &Woche)
{
    ReportWriter &R = Report;
    const double Links = qMax(R.OffsetLeft, Woche.MinRandLinks);
    const double Rechts = R.PageWidth() - qMax(R.OffsetRight, Woche.MinRandRechts);
    const double Oben = R.OffsetTop;
    const double Unten = R.PageHeight() - R.OffsetBottom;
    const double Breite = Rechts - Links;
    // Height of one row after the gaps are taken off. With 285 mm of height and Abstand 2, (285 -
    // 13) / 7 gives 38.86 mm; seven rows and six gaps then take 284 mm.
    const double H = ((Unten - Oben) - (7 * Woche.Abstand - 1)) / 7;
    // Aims at writing lines at least 8 mm apart: 38.86 mm gives 4 spaces of 9.71 mm, and so 3
    // dotted lines. The qMax prevents a division by zero for very low rows.
    const int Linien = qMax(1, static_cast<int>(H / 8));
    const double Zeilenabstand = H / Linien;
    const double Q = Breite / 4;
    const double W = Breite - Q - Woche.Abstand;

    ReportPen Stift;
    SavePen(R, Stift);
    const QColor Pinsel = R.BrushColor();
    const QList<ReportTab> Tabs = R.Tabs();
    for (int i = 0; i < Woche.TageAnzahl && i < 7; ++i) {
        const double T = Oben + i * (H + Woche.Abstand);
        // Zero pixels gives the thinnest pen, 0.1 mm.
        R.SetPen(Qt::black, DevicePixelsToMm(0));
        R.SetPenDotted(false);
        R.SetBrush(QColor());
        R.Rectangle(Links, T, Links + W, T + H);
        R.SetPenDotted(true);
        for (int k = 1; k < Linien; ++k)
            R.Line(Links + Woche.Einzug, T + k * Zeilenabstand, Links + W - Woche.Einzug, T + k * Zeilenabstand);
        R.SetPenDotted(false);
        const double DatumLinks = Links + W + Woche.Einzug;
        R.Rectangle(DatumLinks, T, DatumLinks + Q, T + H);

        const ReportFont Schrift = R.Font();
        ReportFont Gross{QStringLiteral("Arial"), 24, true, false, false, Qt::white};
        R.SetFont(Gross);
        // Measured with "00" and not with the day itself, so the grey square has the same size on
        // each day.
        const double Seite = qMax(R.LineHeight() + 4, R.TextWidth(QStringLiteral("00")) + 4);
        R.FillRect(DatumLinks + Q - Seite, T, DatumLinks + Q, T + Seite, QColor(128, 128, 128));
        R.GotoXY(DatumLinks + Q - Seite / 2, T + (Seite - R.LineHeight()) / 2);
        R.PrintCenter(Woche.TagText(i), DatumLinks + Q - Seite / 2);
        R.SetFont(Schrift);
        R.SetBrush(Qt::white);

        R.GotoXY(DatumLinks, T);
        R.ClearTabs();
        R.SetTab(DatumLinks + 2, TabJustify::Left, Q - 12, 0.02 * 25.4);
        R.NewLine();
        // Never nullptr here, because the loop keeps i between 0 and 6.
        const QStringList &Tag = *Woche.TagListe(i);
        for (int z = 0; z < Tag.size(); ++z) {
            // Only the weekday name, the first entry, is bold; restoring Schrift after the loop
            // clears the bold state for the next day.
            R.SetBold(z == 0);
            R.PrintTab(Tag.at(z).trimmed());
            R.NewLine();
        }
        R.SetFont(Schrift);
    }
    R.SetTabs(Tabs);
    R.SetBrush(Pinsel);
    RestorePen(R, Stift);
}
