#pragma once

#include "dFormF2.h"

class QAction;
class QLineEdit;
class TDateEdit;
class TjqnEdit;
class TSqlWerte;

// "Adresse suchen": search fields that give a condition for the address list. Every text is
// searched anywhere in its column, upper-cased; "%" and "_" are plain characters, and every
// text is a parameter of the condition, so quotes are searched for as typed.
class Tam_AdressenSuche : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_AdressenSuche(QWidget *parent = nullptr);
    ~Tam_AdressenSuche() override;

    QLineEdit *ed_Kurz, *ed_Name, *ed_Vor, *ed_Str, *ed_PLZ, *ed_Ort, *ed_Tel, *ed_Email;
    TDateEdit *ed_Geb;
    TjqnEdit *ed_GebTag, *ed_GebMon, *ed_GebJahr;
    QAction *ax_Clear;  // "Alle Eingaben löschen"

    // Condition := " WHERE " + the conditions of the filled fields, or empty when none is
    // filled or the dialog was cancelled; Werte := the values of its parameters.
    void Execute(const QString &Caption, QString &Condition, TSqlWerte &Werte);
    // The condition of the fields as they are; their texts registered in Werte.
    QString Bedingung(TSqlWerte &Werte) const;
    void ax_ClearExecute();
};

Tam_AdressenSuche &am_AdressenSuche();
