#pragma once

#include <QString>

// The organiser's colours and fonts. Colours are Windows colour values (blue, green, red
// bytes); $FF0000xx is the system colour xx. Fonts are font description texts.
struct TFarbensatz {
    int HG = 0;
    int InhaltHG = 0;
    int InhaltTitelHG = 0;
    int InhaltTitelVG = 0;
    int ListeHG = 0;
    int ListeVG = 0;
    int DatumHG = 0;
    int DatumVG = 0;
    int UnterschriftVG = 0;
    int UeberschriftVG = 0;
    QString UeberschriftFont;
    QString UnterschriftFont;
    QString ListeFont;
    bool MLStandardDesign = true;
    int KalHG = 0;
    int KalRand = 0;
    int KalTitelHG = 0;
    int KalHeuteHG = 0;
    int KalWtHG = 0;
    int KalSaHG = 0;
    int KalSoHG = 0;
    int KalFtHG = 0;
    int KalVG = 0;
    int KalTitelVG = 0;
    int KalHeuteVG = 0;
    int KalWtVG = 0;
    int KalSaVG = 0;
    int KalSoVG = 0;
    int KalFtVG = 0;
    int Kartenreiter = 1;  // card tabs: 0 left, 1 right
};

// The three ready-made sets ("Standardfarbe", "Alles in Blau", "Alles in Grün"); each leaves
// the fonts, MLStandardDesign and Kartenreiter as they are.
void InitFarbensatz(TFarbensatz &Satz);
void InitFarbensatzBlau(TFarbensatz &Satz);
void InitFarbensatzGruen(TFarbensatz &Satz);
