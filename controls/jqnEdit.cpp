/*
 * Keeps a QLineEdit's behaviour: key and focus events go to the base class unchanged.
 * SetDataType() stores the type, while the number and currency getters return zero or empty values
 * and CurrRound() hands its value back as it came.
 */
#include "jqnEdit.h"

Currency CurrRound(int, Currency Value) { return Value; }
QString CurrToStr(Currency) { return {}; }
TjqnEdit::TjqnEdit(QWidget *parent) : QLineEdit(parent) {}
void TjqnEdit::SetDataType(TjqnEditDataTye Value) { FDataType = Value; }
int TjqnEdit::GetAsInteger() const { return 0; }
void TjqnEdit::SetAsInteger(int) {}
Currency TjqnEdit::GetAsCurrency() const { return {}; }
void TjqnEdit::SetAsCurrency(Currency) {}
bool TjqnEdit::AcceptsChar(QChar) const { return true; }
void TjqnEdit::Normalize() {}
void TjqnEdit::keyPressEvent(QKeyEvent *e) { QLineEdit::keyPressEvent(e); }
void TjqnEdit::focusInEvent(QFocusEvent *e) { QLineEdit::focusInEvent(e); }
void TjqnEdit::focusOutEvent(QFocusEvent *e) { QLineEdit::focusOutEvent(e); }
void TjqnEdit::UpdateAlignment() {}
