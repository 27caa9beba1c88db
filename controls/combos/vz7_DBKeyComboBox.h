#pragma once

#include "FbRowListener.h"
#include "vz7_KeyComboBox.h"

#include <memory>

class FbFieldLink;
class FbRowBuffer;

// A key combo box bound to one field of a row store (a data set or a memory table): it shows
// the entry whose key equals the field of the current record and writes the key of an entry
// the user picks into the field at once (the store goes into edit state; the box never posts).
// A record whose value is no key of the list shows no entry (ErsterEintrag). The box is
// enabled only while the store is open and takes changes, has the field, and the caller's
// enabled wish (SetUserEnabled) is on.
//
// The binding is the program's field link (FbFieldLink). A store that goes leaves the box
// without a store, empty and disabled.
class TvzkDBKeyComboBox : public TvzkKeyComboBox, private FbRowListener {
    Q_OBJECT

public:
    explicit TvzkDBKeyComboBox(QWidget *parent = nullptr);
    ~TvzkDBKeyComboBox() override;

    QString DataField() const { return FDataField; }
    // A changed name binds the box to that field and shows its value.
    void SetDataField(const QString &Value);
    FbRowBuffer *DataSource() const { return FDataSource; }
    // A changed store binds the box to it and shows the field's value; nullptr unbinds.
    void SetDataSource(FbRowBuffer *Value);

    // The inherited AddKey, then the field's value is shown again, so that the record's key
    // shows as soon as its entry exists.
    void AddKey(const QString &Key, const QString &Text) override;

    // True when the store is set and open; the box is enabled when, besides, the store takes
    // changes, has the field and the enabled wish is on.
    bool UpdateEnabled();
    // Shows the entry of the field's value (nothing happens while the store is closed): an
    // empty value chooses the "0" entry if there is one, a value that is no key shows no entry.
    void LoadFromField();

protected:
    // A picked entry is written into the field (edit state first), then becomes the current
    // key; OnChange fires also for a text that is no entry.
    void Change() override;
    void changeEvent(QEvent *e) override;

private:
    void Bind();
    // Shows Value as the field's key, with the rule of LoadFromField.
    void ShowFieldValue(const QString &Value);
    bool HasField() const;
    void storeGoing() override;

    std::unique_ptr<FbFieldLink> FDataLink;
    FbRowBuffer *FDataSource = nullptr;
    QString FDataField;
    QString FWriteKey;  // the key a pick writes into the field
    bool FApplyingEnabled = false;
};
