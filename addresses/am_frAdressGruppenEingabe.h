#pragma once

#include "JqnFrame.h"
#include "jqn_MemData.h"

#include <QList>

#include <optional>

class FbDataSource;
class FbQuery;
class QLabel;
class TjqnDbGrid;

// The address groups of one address as a check list (code list 26), on the group tab of the
// address inputs. The host loads it with the address and hands the ticked groups to the
// address service when it saves; memberships are written only when the user changed a row.
class Tam_frAdressGruppenEingabe : public TjqnFrame {
    Q_OBJECT

public:
    // The frame fills Parent.
    explicit Tam_frAdressGruppenEingabe(QWidget *Parent);
    ~Tam_frAdressGruppenEingabe() override;

    QLabel *la_Top;
    TjqnMemTable mem_AdrGrp;  // Select ("J"/"N"), ADRGRP_ID, ADRGRP_KURZ, ADRGRP_BEZ
    FbDataSource *ds_AdrGrp;
    TjqnDbGrid *gr_AdrGruppe;

    bool Laedt = false;
    bool Geaendert = false;

    // Every group, those of AdrID ticked; Geaendert false.
    void LadeGruppen(FbQuery &Query, int AdrID);
    // After a change the ticked groups; none when nothing changed.
    std::optional<QList<int>> Auswahl();
};
