#pragma once

#include "Currency.h"

#include <QLineEdit>

#include <functional>

// What a TjqnEdit holds (the name keeps the program's spelling).
enum TjqnEditDataTye {
    jqndtText,      // any text
    jqndtWord,      // a whole number, not negative
    jqndtInteger,   // a whole number
    jqndtFloat,     // a decimal number (up to four decimals)
    jqndtCurrency,  // money (two decimals)
};

// Rounds Value to 3 decimals for Decimals 3, keeps 4 for 4, and rounds to 2 for any other
// argument; halves away from zero (2,345 gives 2,35; -2,345 gives -2,35).
Currency CurrRound(int Decimals, Currency Value);

// The typed amount with a point before its last one or two digits ("12.5", "-3.75") turned
// into the decimal comma; any other text unchanged.
QString DezimalpunktAlsKomma(const QString &Text);

// A single-line edit typed by DataType: it lets only the characters of its type be typed
// (others beep), normalises the text when the focus leaves, and shows numbers right-aligned
// while it has no focus (left-aligned while typing). Forms read and write values through
// GetAs*/SetAs*.
class TjqnEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TjqnEdit(QWidget *parent = nullptr);

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    TNotifyEvent OnEnter;
    // Fired when the focus left and the text was normalised without error.
    TNotifyEvent OnExit;

    TjqnEditDataTye DataType() const { return FDataType; }
    // Stores the type and adapts the alignment; the text is not touched.
    void SetDataType(TjqnEditDataTye Value);

    // 0 for an empty text, else the text as a whole number; EConvertError when it is none.
    // Read again after leaving the field showed that error for this text (a dialog's OK took
    // the focus and reads the field once more), the silent EAbort: one message, not two.
    int GetAsInteger() const;
    // EConvertError "Wert kann nicht nagativ sein" for a negative value in a jqndtWord
    // field; otherwise the text becomes the decimal digits.
    void SetAsInteger(int Value);
    // 0 for an empty text, else the text as money, with thousands points as typed
    // ("1.234.567,89", "-1.000": GermanFormat::withoutThousands) or a decimal point ("12.5":
    // DezimalpunktAlsKomma); EConvertError when it is none, EAbort as GetAsInteger.
    Currency GetAsCurrency() const;
    // jqndtWord, jqndtInteger: SetAsInteger of Value truncated; jqndtCurrency: CurrToStr of
    // CurrRound(2, Value); jqndtText, jqndtFloat: CurrToStr(Value).
    void SetAsCurrency(Currency Value);

    // Whether the typed character may go into the field now (the key filter).
    bool AcceptsChar(QChar Char) const;
    // The normalisation when the focus leaves (a non-empty text of a number type is
    // rewritten by its value). Throws the conversion error; the caller keeps the focus in
    // the field.
    void Normalize();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void UpdateAlignment();
    // Read's value; a conversion error already shown for this text becomes EAbort.
    template <class F>
    auto Lesen(F Read) const;

    TjqnEditDataTye FDataType = jqndtText;
    bool FFocused = false;
    QString FGemeldet;  // the text whose conversion error leaving the field showed
};
