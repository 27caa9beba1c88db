/*
 * The data-bound variant of the key combo box holds no field link here: it reports no field and no
 * enabled state, and ignores data source and field values. Entries and change events go to the
 * base class.
 */
#include "vz7_DBKeyComboBox.h"

#include "FbFieldLink.h"

TvzkDBKeyComboBox::TvzkDBKeyComboBox(QWidget *parent) : TvzkKeyComboBox(parent) {}
TvzkDBKeyComboBox::~TvzkDBKeyComboBox() = default;
void TvzkDBKeyComboBox::SetDataField(const QString &) {}
void TvzkDBKeyComboBox::SetDataSource(FbRowBuffer *) {}
// The class qualifier is essential: an unqualified AddKey would call this method again without
// end.
void TvzkDBKeyComboBox::AddKey(const QString &Key, const QString &Text) { TvzkKeyComboBox::AddKey(Key, Text); }
bool TvzkDBKeyComboBox::UpdateEnabled() { return false; }
void TvzkDBKeyComboBox::LoadFromField() {}
void TvzkDBKeyComboBox::Change() {}
void TvzkDBKeyComboBox::changeEvent(QEvent *e) { TvzkKeyComboBox::changeEvent(e); }
void TvzkDBKeyComboBox::Bind() {}
void TvzkDBKeyComboBox::ShowFieldValue(const QString &) {}
bool TvzkDBKeyComboBox::HasField() const { return false; }
