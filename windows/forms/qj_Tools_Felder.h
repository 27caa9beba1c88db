#pragma once

#include <QString>

class FbRowBuffer;
class QWidget;

// The shared tool on an edit form's field that needs the data modules (the other tools on
// controls are in qj_Tools_Controls.h).

// KontoinhaberNormalisieren of the field FieldName of DataSet, with message; a changed text
// is written into the field (the store put into edit state) and Edit gets the focus.
// Returns the normaliser's result.
bool KontoinhaberFeldPruefen(FbRowBuffer &DataSet, const QString &FieldName, const QString &Caption, QWidget *Edit);
