#pragma once

#include "FbTableModel.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

class FbQuery;
class QAction;
class QPushButton;
class QTabWidget;
class QWidget;

// What the organiser's windows share: grid columns, tab pages, buttons, the write
// transaction of a dialog, parameters that are NULL when blank and the owner's short name.
namespace OrgFenster {

FbColumnDesc Spalte(const char *Feld, const QString &Caption, int Breite = 0, bool Sichtbar = true,
                    const QString &Format = QString());
// A page with a vertical layout added to Pc.
QWidget *Seite(QTabWidget *Pc, const char *Name, const QString &Caption);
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

}  // namespace OrgFenster
