/*
 * Writes a normalised text back to its field only when it differs, so an unchanged field leaves
 * the state of the record alone.
 */
#include "qj_Tools_Felder.h"

#include "FbField.h"
#include "FbRowBuffer.h"
#include "qj_Tools.h"

#include <QWidget>

bool KontoinhaberFeldPruefen(FbRowBuffer &DataSet, const QString &FieldName, const QString &, QWidget *Edit)
{
    const QString before = DataSet.field(FieldName).asText();
    QString name = before;
    const bool unchanged = KontoinhaberNormalisieren(name, true);
    if (name != before) {
        // A record already in Edit or Insert goes on in that state.
        if (DataSet.state() != FbDataSetState::Edit && DataSet.state() != FbDataSetState::Insert)
            DataSet.edit();
        DataSet.field(FieldName).setText(name);
        if (Edit)
            Edit->setFocus();
    }
    return unchanged;
}
