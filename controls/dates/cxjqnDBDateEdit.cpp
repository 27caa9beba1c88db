/*
 * Completes a typed short date to a future one when the edit validates. Both edit classes run the
 * same helper, each with its own Properties.
 */
#include "cxjqnDBDateEdit.h"

#include "GermanFormat.h"
#include "jqnDatumAusText.h"

void TjqncxDateEditProperties::ValidateDisplayValue(QString &Text) const
{
    if (!DateInFuture)
        return;
    QString digits = Text;
    // The masked edit pads with blanks; trailing separators stand for parts not typed.
    while (!digits.isEmpty() && (digits.back() == u' ' || digits.back() == GermanFormat::DateSeparator))
        digits.chop(1);
    if (digits.isEmpty())
        return;
    for (QChar c : digits) {
        if (!c.isDigit() && c != GermanFormat::DateSeparator)
            return;
    }
    Text = GermanFormat::formatDate(DatumAusText(digits, true));
}

namespace {

void validate(const TjqncxDateEditProperties &properties, QLineEdit &edit)
{
    QString value = edit.text();
    properties.ValidateDisplayValue(value);
    // QLineEdit::setText moves the cursor and drops the selection and undo history, so an
    // unchanged text is not written back.
    if (value != edit.text())
        edit.setText(value);
}

}  // namespace

void TjqncxDateEdit::ValidateEdit()
{
    validate(Properties, *this);
}

void TjqncxDBDateEdit::ValidateEdit()
{
    validate(Properties, *this);
}
