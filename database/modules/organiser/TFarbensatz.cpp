/*
 * Fills a TFarbensatz with one of three ready-made colour sets. Each function assigns every colour
 * field, so changing from one set to another leaves no colour of the former behind. The first set
 * takes the calendar's background, border and text from system colours, while the other two use
 * fixed values throughout.
 */
#include "TFarbensatz.h"

namespace {

// The literals exceed the range of a signed int; the cast keeps their bits and makes them
// negative, here -16777201. A system colour is therefore a valid negative value.
constexpr int clBtnFace = static_cast<int>(0xFF00000F);
constexpr int clBtnShadow = static_cast<int>(0xFF000010);
constexpr int clBtnText = static_cast<int>(0xFF000012);

void Kalenderschrift(TFarbensatz &S, int Farbe)
{
    S.KalVG = S.KalTitelVG = S.KalHeuteVG = S.KalWtVG = S.KalSaVG = S.KalSoVG = S.KalFtVG = Farbe;
}

}  // namespace

void InitFarbensatz(TFarbensatz &S)
{
    S.HG = S.InhaltHG = 0xC08000;
    S.InhaltTitelHG = S.DatumHG = 0xDD8A6E;
    S.InhaltTitelVG = 0xFFFFFF;
    S.ListeHG = 0xFFFFFF;
    S.ListeVG = 0x000000;
    S.DatumVG = 0xFFFFFF;
    S.UnterschriftVG = S.UeberschriftVG = 0xFFFFFF;
    S.KalHG = clBtnFace;
    S.KalRand = clBtnShadow;
    S.KalTitelHG = 0xF0CAA6;
    // Read as blue, green, red: blue 00, green A5, red FF, an orange.
    S.KalHeuteHG = 0x00A5FF;
    S.KalWtHG = 0xF0CAA6;
    S.KalSaHG = S.KalSoHG = 0xC0C0C0;
    S.KalFtHG = 0xA56E3A;
    Kalenderschrift(S, clBtnText);
}

void InitFarbensatzBlau(TFarbensatz &S)
{
    S.HG = S.InhaltHG = 0xC08000;
    S.InhaltTitelHG = S.DatumHG = 0xDD8A6E;
    S.InhaltTitelVG = 0xFFFFFF;
    S.ListeHG = 0xFFFFFF;
    S.ListeVG = 0x000000;
    S.DatumVG = 0xFFFFFF;
    S.UnterschriftVG = S.UeberschriftVG = 0xFFFFFF;
    S.KalHG = 0xC08000;
    S.KalRand = 0xF0CAA6;
    S.KalTitelHG = 0xF0CAA6;
    S.KalHeuteHG = 0xFF952B;
    S.KalWtHG = 0xF0CAA6;
    S.KalSaHG = S.KalSoHG = 0xD5AC88;
    S.KalFtHG = 0xA56E3A;
    Kalenderschrift(S, 0x000000);
}

void InitFarbensatzGruen(TFarbensatz &S)
{
    S.HG = S.InhaltHG = 0x808000;
    S.InhaltTitelHG = S.DatumHG = 0xA6A600;
    S.InhaltTitelVG = 0xD2D200;
    S.ListeHG = 0xFFFFFF;
    S.ListeVG = 0x000000;
    S.DatumVG = 0xFFFFFF;
    S.UnterschriftVG = S.UeberschriftVG = 0xD2D200;
    S.KalHG = 0x808000;
    S.KalRand = 0xA6A600;
    S.KalTitelHG = 0xA6A600;
    S.KalHeuteHG = 0xEAEA00;
    S.KalWtHG = 0xB4C800;
    S.KalSaHG = S.KalSoHG = 0xA6A600;
    S.KalFtHG = 0xC8C800;
    Kalenderschrift(S, 0x000000);
}
