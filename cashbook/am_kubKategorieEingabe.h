#pragma once

#include "kubStammEingabe.h"

class QAction;

// The category dialog; a copied category gets no GUID of its own (the exchange file keys on it).
class Tam_kubKategorieEingabe : public TkubStammEingabe {
    Q_OBJECT

public:
    explicit Tam_kubKategorieEingabe(QWidget *parent = nullptr);

    QAction *ax_TitleCase;  // "Jedes Wort mit großem Anfangsbuchstaben "

    // The new category's id, 0 when cancelled; the texts preset from Kurz and Bez.
    int Neu(const QString &Kurz, const QString &Bez);
};

Tam_kubKategorieEingabe &am_kubKategorieEingabe();
void FreeAm_kubKategorieEingabe();
