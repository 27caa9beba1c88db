/*
 * A card whose content comes from a callback: WriteHeader runs the base's step and then OnRender,
 * and DoJump hands link clicks to FolgeLink.
 */
#include "am_rvMinimal.h"

// Inside the body OnRender names the moved-from parameter, not the member.
Tam_rvMinimal::Tam_rvMinimal(QWidget *Parent, std::function<void()> OnRender, int Spalte1, int Spalte2, int Spalte3)
    : Tam_rvGrundlage(Parent), OnRender(std::move(OnRender))
{
    setObjectName(QStringLiteral("am_rvMinimal"));
    SetTextWidths(Spalte1 + Spalte2 + Spalte3, Spalte1 + Spalte2 + Spalte3);
    SetSpalte1Breite(Spalte1);
    SetSpalte2Breite(Spalte2);
    SetSpalte3Breite(Spalte3);
}

void Tam_rvMinimal::WriteHeader()
{
    Tam_rvGrundlage::WriteHeader();
    if (OnRender)
        OnRender();
}

void Tam_rvMinimal::DoJump(int JumpNo)
{
    FolgeLink(JumpNo, [](int Code, int Index) { PostNavigation(Code, Index); });
}
