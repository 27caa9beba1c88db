#pragma once

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "am_rvGrundlage.h"

// The card of one note: short and long title in bold, the owner, the visibility and the
// formatted content.
class Tam_rvNotizKarte : public Tam_rvGrundlage {
    Q_OBJECT

public:
    explicit Tam_rvNotizKarte(QWidget *Parent);
    ~Tam_rvNotizKarte() override;

    // Redraws only when ID changed or nothing is shown yet; 0 shows nothing.
    void ZeigeNotiz(int ID);
    int NotizID() const { return FId; }
    void ClearDocument() override;
    void WriteHeader() override;
    void FormatDocument() override;

private:
    int FId = -1;
    bool FGeladen = false;
    FbTransaction FLesen;
    FbDataSet dt;
};
