#pragma once

#include "jqnCombo.h"
#include "jqndbCombo.h"

// Date edits that complete a typed day or day and month towards one side of today
// (DatumAusText): with DateInFuture a typed "10" after the 10th is the 10th of next month.

// The settings of these edits.
class TjqncxDateEditProperties {
public:
    bool DateInFuture = false;

    // The validation of a typed text before the edit's own: with DateInFuture a text of only
    // digits and date separators (trailing blanks and separators ignored) becomes the
    // completed future date as dd.mm.yyyy; any other text stays as it is. Raises EConvertError
    // when the parser cannot read the digits.
    void ValidateDisplayValue(QString &Text) const;
};

// The date edit with these settings.
class TjqncxDateEdit : public TDateEdit {
    Q_OBJECT
public:
    using TDateEdit::TDateEdit;
    TjqncxDateEditProperties Properties;

protected:
    void ValidateEdit() override;
};

// The data-aware date edit with these settings.
class TjqncxDBDateEdit : public TDBDateEdit {
    Q_OBJECT
public:
    using TDBDateEdit::TDBDateEdit;
    TjqncxDateEditProperties Properties;

protected:
    void ValidateEdit() override;
};
