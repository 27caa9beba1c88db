#pragma once

#include "FbField.h"
#include "FbRowListener.h"
#include "FbRowBuffer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// Binds one field of a row store, by name, to a control. The control shows the field of the
// current record and follows the store: another current record, a reset, a posted or
// cancelled record and a field written by someone else are shown at once. What the user
// enters puts the store into edit state and is written into the field; the link never posts.
// While the store is closed or takes no changes the control is read-only.
//
// - QLineEdit: the edit text of FbFieldText (German notation); the first key puts the store
//   into edit state, the text is written when editing finishes (Return, focus leaves) and
//   before the record is posted, so that a text that is no number or date stops the post.
//   On a CHAR or VARCHAR field the edit takes at most the column's length.
// - QPlainTextEdit: plain text, written at every change.
// - QCheckBox: a Boolean field, or a text field holding "J" or "N"; written at every click.
// - any other control: a pair of functions (below); the owner calls controlChanged() when
//   the user changed the control.
//
// A failure while writing shows its German message through the user interaction; the control
// keeps what the user entered. The link removes itself from the store when it is destroyed.
// Either side may go first: a store that goes leaves the control empty and read-only (and
// writing into it fails as into a closed store), a control that goes is no longer filled.
class FbFieldLink : public QObject, private FbRowListener {
    Q_OBJECT

public:
    // Shows a value in the control: the field of the current record, read-only, NULL when
    // there is none.
    using Show = std::function<void(const FbField &field)>;
    // Writes what the control holds into the field (writable; the store is in edit state).
    using Write = std::function<void(FbField &field)>;

    FbFieldLink(FbRowBuffer &store, const QString &fieldName, QLineEdit *edit, QObject *parent = nullptr);
    FbFieldLink(FbRowBuffer &store, const QString &fieldName, QPlainTextEdit *edit, QObject *parent = nullptr);
    FbFieldLink(FbRowBuffer &store, const QString &fieldName, QCheckBox *box, QObject *parent = nullptr);
    // control is disabled while the store takes no changes.
    FbFieldLink(FbRowBuffer &store, const QString &fieldName, QWidget *control, Show show, Write write,
                QObject *parent = nullptr);
    ~FbFieldLink() override;

    const QString &fieldName() const { return m_fieldName; }
    // The store of the field; nullptr once it went.
    FbRowBuffer *store() const { return m_store; }
    // The user changed the control: the store goes into edit state and the field is written.
    // Calls while the link itself fills the control are ignored.
    void controlChanged();

private:
    using SetReadOnly = std::function<void(bool readOnly)>;

    FbFieldLink(FbRowBuffer &store, const QString &fieldName, QWidget *control, Show show, Write write,
                SetReadOnly setReadOnly, QObject *parent);

    void currentRowChanged(int row) override;
    void dataChanged() override;
    void rowChanged(int row) override;
    void fieldChanged(int field) override;
    void stateChanged() override;
    void beforePost() override;
    void storeGoing() override;

    // Fills the control from the current record and drops pending input.
    void showValue();
    void updateReadOnly();
    // Puts the store into edit state (the first key of a line edit).
    void beginInput();
    // Writes the control into the field; throws what the store or the field throws.
    void writeValue();
    int fieldIndex() const;
    // Throws the error of a closed store once the store went.
    void checkStore() const;

    FbRowBuffer *m_store;
    QString m_fieldName;
    QPointer<QWidget> m_control;
    Show m_show;
    Write m_write;
    SetReadOnly m_setReadOnly;
    FbColumn m_noColumn;  // for the NULL shown while the store has no such field
    FbValue m_null;
    bool m_showing = false;  // the link fills the control
    bool m_writing = false;  // the link changes the store
    bool m_pending = false;  // the user entered something not yet written
};
