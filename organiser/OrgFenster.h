#pragma once

#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

#include <optional>

class FbField;
class QPushButton;
class QWidget;
class Td_cxBrowserY;
class TvzkKeyComboBox;

// What the organiser's windows share besides the form kit (FormKit.h): the reading
// transaction of a window, the owner's short name, the lists' current row, delete and
// reload, and the head row of the start page's lists. Writes go to TdmOrgService.
namespace OrgFenster {

// A read-only transaction on the program's connection.
FbTransaction Lesen();
// The short name of the user with the address Id; empty for 0.
QString BearbeiterKurz(int Id);
// The working date with the current time.
TDateTime Jetzt();
// "öffentlich" for 0, "privat" for 1, empty otherwise.
QString PrivatText(int Privat);

// A to-do's priority (PRIO) is the short code of an entry of code list 24, a whole number.
// Box gets ErsterText with an empty key (no priority, or every one in a filter), then each
// entry keyed by its short code as "KURZ - BEZ".
void PrioritaetenFuellen(TvzkKeyComboBox &Box, const QString &ErsterText);
// The chosen priority; none for the empty key.
std::optional<int> Prioritaet(const TvzkKeyComboBox &Box);
void SetPrioritaet(TvzkKeyComboBox &Box, const FbField &Prio);
// "KURZ - BEZ" of the entry with PRIO's short code; empty for NULL or an unknown code.
QString PrioritaetText(const FbField &Prio);

// The ID of the list's current row; 0 without one.
int AktuelleID(Td_cxBrowserY &Browser);
// "Löschen" of a list: the current row goes from Tabelle (one action of TdmOrgService) after
// "Soll der Datensatz gelöscht werden ?"; another user's row only when the rights allow it.
// The list reloads.
void LoescheAktuelleZeile(Td_cxBrowserY &Browser, const QString &Tabelle);
// After a dialog that returned the row Id (0: nothing changed): the list reloads on it.
void NachDialog(Td_cxBrowserY &Browser, int Id);

// The head row of a start-page list on Parent: "+" (named NeuName, hint NeuHint) and "..."
// ("Einstellungen"), each 28 pixels wide, in a horizontal layout.
QWidget *ListenKopf(QWidget *Parent, const char *NeuName, const QString &NeuHint, QPushButton *&Neu,
                    QPushButton *&Schalter);
// Kopf and the hidden Einstellungen at the top of Liste's vertical layout; Schalter shows
// and hides Einstellungen.
void KopfEinsetzen(QWidget *Liste, QWidget *Kopf, QWidget *Einstellungen, QPushButton *Schalter);

}  // namespace OrgFenster
