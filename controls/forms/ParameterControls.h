#pragma once

#include <QList>
#include <QString>

class QObject;
class TIniFile;

// The controls whose values the form settings keep, and how each class is stored.

// The owner's components in creation order: its descendants, without nested forms and
// frames (they keep their own settings), without the parts of stored controls, and without
// objects that have no name of their own (Qt's internal parts, "qt_..."). Containers that
// are no stored control are walked into.
QList<QObject *> StoredComponents(QObject *Owner);

// Writes the values of Component under its name (and name + suffixes) by its class:
// memo lines, edit texts, key combo keys (with the entries when asked), colours, dates with
// their display mode, check states, item indexes and list items. Other classes write nothing
// here (the grid columns of a browse panel go through the settings' grid routines).
void SaveControl(TIniFile &Ini, const QString &Section, QObject *Component);
// Restores what SaveControl wrote; a missing key leaves the control as it is. A list ends
// at its first missing key; an entry equal to the end marker "@#@" is read back whole.
void LoadControl(TIniFile &Ini, const QString &Section, QObject *Component);

// A Boolean as either spelling stores it: a number (not 0: true) or a yes/no text
// ("Ja"/"Nein", "J"/"N", ...); Default when missing or unreadable.
bool ReadStoredBool(const TIniFile &Ini, const QString &Section, const QString &Key, bool Default);
