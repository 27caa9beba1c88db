#pragma once

#include "FbTableModel.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

class QBoxLayout;
class QGroupBox;

class FbQuery;
class QAction;
class QPushButton;
class QTabWidget;
class QWidget;
class Td_cxBrowserY;

// What the organiser's windows share: grid columns, tab pages, buttons, the write
// transaction of a dialog, parameters that are NULL when blank, the owner's short name and
// the lists' current row, delete and reload.
namespace OrgFenster {

FbColumnDesc Spalte(const char *Feld, const QString &Caption, int Breite = 0, bool Sichtbar = true,
                    const QString &Format = QString());
// A page with a vertical layout added to Pc.
QWidget *Seite(QTabWidget *Pc, const char *Name, const QString &Caption);
// A titled group box holding Inhalt (and Knopf to its right), added to Form.
QGroupBox *Gruppe(QBoxLayout *Form, const char *Name, const QString &Caption, QWidget *Inhalt,
                  QWidget *Knopf = nullptr);
QPushButton *Knopf(QWidget *Parent, const char *Name, const QString &Caption, QAction *Action);
// A read-write transaction on the program's connection.
FbTransaction Schreiben();
void TextOderNull(FbQuery &Query, const char *Name, const QString &Value);
void IntOderNull(FbQuery &Query, const char *Name, int Value);
void DatumOderNull(FbQuery &Query, const char *Name, TDateTime Value);
// The short name of the user with the address Id; empty for 0.
QString BearbeiterKurz(int Id);
// The working date with the current time.
TDateTime Jetzt();
// "öffentlich" for 0, "privat" for 1, empty otherwise.
QString PrivatText(int Privat);

// The ID of the list's current row; 0 without one.
int AktuelleID(Td_cxBrowserY &Browser);
// "Löschen" of a list: the current row goes from Tabelle after "Soll der Datensatz gelöscht
// werden ?"; another user's row only when the rights allow it. The list reloads.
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
