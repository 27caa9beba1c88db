#pragma once

#include "am_rvVorlage.h"

class TvzkBaumObj;

// The read-only card of one blog category: its name, its place in the tree (module "Pfad")
// and its head and foot texts (module "Inhalt").
class Tam_rvBlogKategorieKarte : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_rvBlogKategorieKarte(QWidget *Parent);

    // Shows the category; nothing when the same id and node are shown already. The node's
    // tree values are taken at once (the tree may free it later); without a node the module
    // "Pfad" stays empty.
    void ShowCategory(int CategoryId, const TvzkBaumObj *Node);
    void InitKarte() override;
    void ClearDocument() override;
    void WriteHeader() override;

private:
    void Pfad();
    void Inhalt();

    int FId = -1;
    const TvzkBaumObj *FNode = nullptr;
    bool FMitKnoten = false;
    QString FPfad, FUnterebene, FUnterebenen, FGliederung;
    int FVater = 0;
    QString FKurz, FUrl, FKopftext, FFusstext;
};
