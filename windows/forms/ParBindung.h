#pragma once

#include <QList>
#include <QString>

#include <functional>

class FbTransaction;
class QObject;
class QWidget;

// Binding of a settings form's controls to stored parameters by their object names, shared
// by the global (QJ_PAR) and the per-user (QJ_ADR_PAR) parameter forms.
//
// A bound control is read and written by its class, tested in this order (the first match
// wins): edit and masked edit (a plain line edit), check box ("Ja"/"Nein"; loaded as checked
// for a yes text), date edit (dd.mm.yyyy, empty without a date), folder edit, file-name edit,
// key combo box (its key), colour button (decimal colour; white when not a colour text),
// colour combo box (as the colour button; only where the form allows it), radio group (item
// index; -1 when not a number), check group box (AllEnabled as "Ja"/"Nein"), typed edit (an
// integer edit loads the value as integer, 0 when not a number) and label (its caption; only
// where the form allows it).

// Which classes a form binds, and the module its internal errors name.
struct TParKlassen {
    QString Modul;
    bool MitFarbCombo = false;
    bool MitLabel = false;
};

// One bound control with the key it is stored under and its value.
struct TParWert {
    QObject *Control = nullptr;
    QString Key;
    QString Wert;
};

// The value of a bound control. An unsupported class raises the internal error "Control
// <name> wird nicht unterstützt." (module Klassen.Modul); a date edit whose text is no date
// raises EConvertError.
QString ParControlWert(QObject *Control, const TParKlassen &Klassen);
// Puts a stored value into a bound control; an unsupported class as above.
void SetParControlWert(QObject *Control, const QString &Wert, const TParKlassen &Klassen);

// The descendants of Form in creation order (depth first), as the forms visit them.
QList<QObject *> ParKomponenten(const QWidget *Form);
// Whether Name starts with Prefix, ignoring case.
bool HatParPrefix(const QString &Name, const QString &Prefix);

// The longest value a parameter row holds (WERT VARCHAR(128)).
inline constexpr int ParWertLaenge = 128;
// Raises "Der Wert für <Key> ist <n> Zeichen lang; gespeichert werden höchstens 128
// Zeichen." (with Zusatz appended when given) when the value does not fit the column.
void CheckParWertLaenge(const QString &Key, const QString &Wert, const QString &Zusatz = QString());

// Saves a settings form's values, read and checked before: SetPar for each, then AfterSave,
// then a commit retaining of Transaction and the data-changed message. A failure rolls the
// whole save back (retaining) and passes on, so the parameters are never half saved.
void SpeichereParWerte(const QList<TParWert> &Werte, FbTransaction &Transaction,
                       const std::function<void(const TParWert &)> &SetPar, const std::function<void()> &AfterSave);
