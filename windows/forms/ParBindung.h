#pragma once

#include <QString>

class QObject;

// The values of a settings form's bound controls (ParameterForm.h), shared by the global
// (QJ_PAR) and the per-user (QJ_ADR_PAR) parameter forms.
//
// A bound control is read and written by its class, tested in this order (the first match
// wins): edit and masked edit (a plain line edit), check box ("Ja"/"Nein"; loaded as checked
// for a yes text), date edit (dd.mm.yyyy, empty without a date), folder edit, file-name edit,
// key combo box (its key), colour button (decimal colour; white when not a colour text),
// colour combo box (as the colour button; only where the form allows it), radio group (item
// index; -1 when not a number), check group box (AllEnabled as "Ja"/"Nein"), typed edit (an
// integer edit loads the value as integer, 0 when not a number) and label (its caption; only
// where the form allows it).

// What a form binds: the classes above, XX_ controls (stored scrambled; ParameterForm.h), and
// the module its internal errors name.
struct TParKlassen {
    QString Modul;
    bool MitFarbCombo = false;
    bool MitLabel = false;
    bool MitXX = false;
};

// The value of a bound control. An unsupported class raises the internal error "Control
// <name> wird nicht unterstützt." (module Klassen.Modul); a date edit whose text is no date
// raises EConvertError.
QString ParControlWert(QObject *Control, const TParKlassen &Klassen);
// Puts a stored value into a bound control; an unsupported class as above.
void SetParControlWert(QObject *Control, const QString &Wert, const TParKlassen &Klassen);
