#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "am_rvGrundListe.h"

// A list card with queries of its own on the program's connection (trans, dt, qu, qu2). Its
// transaction ends with every layout of the card, so that no list card holds one open. It
// has no print action.
class Tam_rvGrundlisteFIB : public Tam_rvGrundListe {
    Q_OBJECT

public:
    explicit Tam_rvGrundlisteFIB(QWidget *Panel);

    FbTransaction trans;  // the card's reading, read-only ("tr" is taken by QObject::tr)
    FbDataSet dt;
    FbQuery qu;
    FbQuery qu2;

    // The base's layout, then trans rolled back when active, then the base's layout once more.
    void FormatDocument() override;
};
