/*
 * Gives the key combo box its fixed, neutral behaviour: no keys are kept, so lookups report
 * nothing found and selections report failure. Requests to add, choose or remember a key leave the
 * widget as it is. Qt's events go on to QComboBox, so keyboard, focus and resizing work as in a
 * plain combo box.
 */
#include "vz7_KeyComboBox.h"

#include <QKeyEvent>

TvzkKeyComboBox::TvzkKeyComboBox(QWidget *parent) : QComboBox(parent) {}
TvzkKeyComboBox::~TvzkKeyComboBox() = default;
void TvzkKeyComboBox::AddKey(const QString &, const QString &) {}
void TvzkKeyComboBox::AddKeyInt(int, const QString &) {}
void TvzkKeyComboBox::AddKeyDplMinutenHH_MM(int) {}
void TvzkKeyComboBox::AddKeyString(const TvzkKeyString &) {}
void TvzkKeyComboBox::AddKeyNZ(const QString &) {}
void TvzkKeyComboBox::AddKeyIntNZ() {}
void TvzkKeyComboBox::Clear() {}
void TvzkKeyComboBox::FillGeschlecht() {}
void TvzkKeyComboBox::SetKey(const QString &) {}
// The result 0 stands for "no key" here, so a caller cannot tell it from a key whose value is 0.
int TvzkKeyComboBox::KeyAsInteger() const { return 0; }
void TvzkKeyComboBox::SetKeyAsInteger(int) {}
Currency TvzkKeyComboBox::KeyAsCurrency() const { return {}; }
void TvzkKeyComboBox::SetKeyAsCurrency(Currency) {}
void TvzkKeyComboBox::SetErsterEintrag(const QString &) {}
// Callers that add a missing key first, such as TvzkFileKeyComboBox::SetFileName, therefore take
// their adding branch each time.
bool TvzkKeyComboBox::HasKey(const QString &) const { return false; }
QString TvzkKeyComboBox::KeyOfText(const QString &) const { return {}; }
int TvzkKeyComboBox::KeyOfTextAsInteger(const QString &) const { return 0; }
void TvzkKeyComboBox::SelectFirst() {}
void TvzkKeyComboBox::SelectSecond() {}
void TvzkKeyComboBox::SelectSingleEntry(bool) {}
bool TvzkKeyComboBox::SelectKey(const QString &) { return false; }
bool TvzkKeyComboBox::SelectKeyInt(int) { return false; }
void TvzkKeyComboBox::RememberKey() {}
void TvzkKeyComboBox::RestoreKey() {}
void TvzkKeyComboBox::SetUserEnabled(bool) {}
void TvzkKeyComboBox::AdjustWidth() {}
void TvzkKeyComboBox::Change() {}
void TvzkKeyComboBox::DoChange() {}
void TvzkKeyComboBox::ShowCurrent() {}
bool TvzkKeyComboBox::KeyPress(QKeyEvent *) { return false; }
// The base call must stay: without it the arrow keys and the search by typing would stop working.
void TvzkKeyComboBox::keyPressEvent(QKeyEvent *e) { QComboBox::keyPressEvent(e); }
// The base result is returned because true would keep the event from reaching the watched object.
bool TvzkKeyComboBox::eventFilter(QObject *w, QEvent *e) { return QComboBox::eventFilter(w, e); }
void TvzkKeyComboBox::focusInEvent(QFocusEvent *e) { QComboBox::focusInEvent(e); }
void TvzkKeyComboBox::focusOutEvent(QFocusEvent *e) { QComboBox::focusOutEvent(e); }
void TvzkKeyComboBox::resizeEvent(QResizeEvent *e) { QComboBox::resizeEvent(e); }
int TvzkKeyComboBox::IncrementalSearch() { return -1; }
void TvzkKeyComboBox::WrapAroundSearch(const QString &) {}
// Follows Qt's convention that -1 is no valid index; test for it before using the result as a
// position.
int TvzkKeyComboBox::IndexOfKey(const QString &) const { return -1; }
void TvzkKeyComboBox::SetSelection(int, int) {}
int KeyComboMaxDropDownCount() { return 8; }
void SetKeyComboMaxDropDownCount(int) {}
