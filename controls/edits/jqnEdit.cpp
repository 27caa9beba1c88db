/*
 * Implements a line edit that holds plain text, whole numbers or money. AcceptsChar filters keys
 * one by one, but only reading the whole text decides whether it is a number. When the focus
 * really leaves, Normalize reads the text and writes it back in standard form. If that fails, the
 * text is remembered in FGemeldet and the focus is requested back, and Lesen turns a repeated
 * failure for the same text into a silent abort.
 */
#include "jqnEdit.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "vz7_str.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

Currency CurrRound(int Decimals, Currency Value)
{
    const int decimals = Decimals == 3 || Decimals == 4 ? Decimals : 2;
    return Value.rounded(decimals, Currency::Rounding::HalfAwayFromZero);
}

TjqnEdit::TjqnEdit(QWidget *parent) : QLineEdit(parent)
{
    UpdateAlignment();
}

void TjqnEdit::SetDataType(TjqnEditDataTye Value)
{
    if (Value == FDataType)
        return;
    FDataType = Value;
    UpdateAlignment();
}

void TjqnEdit::UpdateAlignment()
{
    // Numbers are typed left-aligned and shown right-aligned.
    const bool right = FDataType != jqndtText && !FFocused;
    setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

template <class F>
auto TjqnEdit::Lesen(F Read) const
{
    try {
        return Read();
    } catch (const EConvertError &) {
        // A null FGemeldet means that no error is pending. Editing the text ends the match, so a
        // new mistake is reported again.
        if (!FGemeldet.isNull() && text() == FGemeldet)
            throw EAbort();
        throw;
    }
}

int TjqnEdit::GetAsInteger() const
{
    return text().isEmpty() ? 0 : Lesen([this] { return GermanFormat::parseInt(text()); });
}

void TjqnEdit::SetAsInteger(int Value)
{
    // Checked before setText, so a refused value leaves the text as it was.
    if (FDataType == jqndtWord && Value < 0)
        throw EConvertError(QStringLiteral("Wert kann nicht nagativ sein"));
    setText(QString::number(Value));
}

QString DezimalpunktAlsKomma(const QString &Text)
{
    // One or two digits must follow the point: "12.5" becomes "12,5", while "1.234" does not match
    // and keeps its point. The pattern allows a single point, so the replacement cannot touch
    // another one.
    static const QRegularExpression punkt(QStringLiteral("^\\s*[+-]?\\d*\\.\\d{1,2}\\s*$"));
    return punkt.match(Text).hasMatch() ? QString(Text).replace(u'.', GermanFormat::DecimalSeparator) : Text;
}

Currency TjqnEdit::GetAsCurrency() const
{
    if (text().isEmpty())
        return {};
    return Lesen([this] {
        return GermanFormat::parseCurrency(DezimalpunktAlsKomma(GermanFormat::withoutThousands(text())));
    });
}

void TjqnEdit::SetAsCurrency(Currency Value)
{
    switch (FDataType) {
    case jqndtWord:
    case jqndtInteger:
        // The division drops the decimals towards zero: 2,9 gives 2 and -0,5 gives 0, which a
        // jqndtWord field accepts.
        SetAsInteger(static_cast<int>(Value.raw() / Currency::Scale));
        break;
    case jqndtCurrency:
        setText(CurrToStr(CurrRound(2, Value)));
        break;
    case jqndtText:
    case jqndtFloat:
        setText(CurrToStr(Value));
        break;
    }
}

bool TjqnEdit::AcceptsChar(QChar Char) const
{
    if (FDataType == jqndtText)
        return true;
    const bool sign = Char == u'+' || Char == u'-';
    // Points are taken as typed, as thousands points or as a decimal point; reading the value
    // decides. Neither follows the decimal comma.
    const bool separator = Char == GermanFormat::DecimalSeparator || Char == GermanFormat::ThousandSeparator;
    // Codes below 32 are control characters such as Backspace and Enter; they must pass or editing
    // keys would beep.
    bool allowed = Char.unicode() < 32 || (Char >= u'0' && Char <= u'9');
    if (FDataType != jqndtWord)
        allowed = allowed || sign;
    if (FDataType == jqndtFloat || FDataType == jqndtCurrency)
        allowed = allowed || separator;
    if (!allowed)
        return false;
    // With everything selected the typed character replaces the text, so the old content must not
    // block a new sign or separator.
    const bool allSelected = hasSelectedText() && selectedText().size() == text().size();
    if (sign && !text().isEmpty() && !allSelected)
        return false;
    if (separator && text().contains(GermanFormat::DecimalSeparator) && !allSelected)
        return false;
    return true;
}

void TjqnEdit::Normalize()
{
    if (text().isEmpty())
        return;
    switch (FDataType) {
    case jqndtWord:
    case jqndtInteger:
        // Reading comes first: a text that is no number throws before anything is written, so the
        // user's input stays. "007" becomes "7".
        SetAsInteger(GetAsInteger());
        break;
    case jqndtFloat:
    case jqndtCurrency:
        SetAsCurrency(GetAsCurrency());
        break;
    case jqndtText:
        break;
    }
}

void TjqnEdit::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    // Keys without text, such as the arrows, skip the filter. Pasted text does not come through
    // here as characters; Normalize checks it later.
    if (typed.size() == 1 && !AcceptsChar(typed[0])) {
        QApplication::beep();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

namespace {

// The window or a popup menu took the focus for a moment; the field is not left.
bool WindowFocusOnly(const QFocusEvent *e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

}  // namespace

void TjqnEdit::focusInEvent(QFocusEvent *e)
{
    if (WindowFocusOnly(e)) {
        QLineEdit::focusInEvent(e);
        return;
    }
    FFocused = true;
    UpdateAlignment();
    QLineEdit::focusInEvent(e);
    if (OnEnter)
        runGuarded([this] { OnEnter(this); });
}

void TjqnEdit::focusOutEvent(QFocusEvent *e)
{
    // A message about the text takes the window's focus; that must not check the text again.
    if (WindowFocusOnly(e)) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    FFocused = false;
    UpdateAlignment();
    QLineEdit::focusOutEvent(e);
    bool normalized = false;
    // Cleared before Normalize, so that leaving again with the same bad text throws the conversion
    // error itself and not the EAbort from Lesen.
    FGemeldet = QString();
    runGuarded([this, &normalized] {
        try {
            Normalize();
            normalized = true;
        } catch (const Exception &) {
            FGemeldet = text();
            // The focus goes back once the message about the text has been shown.
            QPointer<TjqnEdit> self(this);
            QMetaObject::invokeMethod(
                this, [self] { if (self) self->setFocus(); }, Qt::QueuedConnection);
            throw;
        }
    });
    // Guarded separately from the normalisation, so an error in OnExit neither marks the text as
    // reported nor pulls the focus back.
    if (normalized && OnExit)
        runGuarded([this] { OnExit(this); });
}
