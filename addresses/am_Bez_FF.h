#pragma once

#include "dFormFIB.h"

class QLabel;
class QLineEdit;

// Names the ten free fields of a record family: field n is captioned by the global parameter
// Praefix + n with two digits ("ADR_BEZ_FF_01" ... for the addresses).
class Tam_Bez_FF : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_Bez_FF(QWidget *parent = nullptr);
    ~Tam_Bez_FF() override;

    QLabel *la_Bez;
    QLineEdit *ED_BEZ_FF[10];  // ED_BEZ_FF_01 ... ED_BEZ_FF_10
    QString Praefix;

    // The captions of the addresses; true when saved.
    bool ExecuteAdressen();
    // The captions of Key's family (Key without its last two characters is the prefix);
    // "Speichern" writes all ten, commits and reloads the settings cache.
    bool Execute(const QString &Key);
};

Tam_Bez_FF &am_Bez_FF();
