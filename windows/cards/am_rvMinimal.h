#pragma once

#include "am_rvGrundlage.h"

#include <functional>

// The record card of windows that write its content themselves: WriteHeader calls back into
// the owner form (OnRender), and the card's text is exactly as wide as its three columns.
class Tam_rvMinimal : public Tam_rvGrundlage {
    Q_OBJECT

public:
    // The card on Parent; the text width (minimum and maximum) is Spalte1 + Spalte2 + Spalte3.
    Tam_rvMinimal(QWidget *Parent, std::function<void()> OnRender, int Spalte1, int Spalte2, int Spalte3);

    // Writes the content; set by the owner form.
    std::function<void()> OnRender;

    // The base's step, then OnRender when it is set.
    void WriteHeader() override;
    // Link clicks: e-mail for kind 14, otherwise the navigation request to the main window.
    void DoJump(int JumpNo) override;
};
