/*
 * Carries values both ways between one store field and a control. The constructors end in the
 * private one, which registers the link and shows the first value; the control-specific ones
 * supply the functions to show, write and lock, and connect the control's signals. Store callbacks
 * lead to showValue or updateReadOnly, user input to beginInput or controlChanged and on to
 * writeValue. m_showing and m_writing keep one direction from setting off the other, and m_pending
 * marks input that beforePost must still write.
 */
#include "FbFieldLink.h"

#include "EventGuard.h"
#include "FbError.h"
#include "FbFieldText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

bool isChecked(const FbField &field)
{
    if (field.type() == FbFieldType::Boolean)
        return field.asBool();
    // The comparison is exact: "N", "j" or an empty text show as unchecked.
    return field.asText() == u"J";
}

void writeChecked(FbField &field, bool checked)
{
    if (field.type() == FbFieldType::Boolean)
        field.setBool(checked);
    else
        field.setText(checked ? QStringLiteral("J") : QStringLiteral("N"));
}

}  // namespace

FbFieldLink::FbFieldLink(FbRowBuffer &store, const QString &fieldName, QLineEdit *edit, QObject *parent)
    : FbFieldLink(
          store, fieldName, edit,
          [edit](const FbField &field) {
              // No more can be typed than the text column holds: the database would refuse it.
              if ((field.type() == FbFieldType::Char || field.type() == FbFieldType::VarChar) && field.size() > 0)
                  edit->setMaxLength(field.size());
              edit->setText(FbFieldText::edit(field));
          },
          [edit](FbField &field) { field.setText(edit->text()); }, [edit](bool readOnly) { edit->setReadOnly(readOnly); },
          parent)
{
    // textEdited comes from the user's typing and not from setText, so filling the edit does not
    // start an edit of the record.
    connect(edit, &QLineEdit::textEdited, this, [this] { beginInput(); });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when focus leaves an untouched edit; without this check,
        // tabbing through would put the store into edit state.
        if (m_pending)
            controlChanged();
    });
}

FbFieldLink::FbFieldLink(FbRowBuffer &store, const QString &fieldName, QPlainTextEdit *edit, QObject *parent)
    : FbFieldLink(
          store, fieldName, edit,
          [edit](const FbField &field) { edit->setPlainText(FbFieldText::edit(field)); },
          [edit](FbField &field) { field.setText(edit->toPlainText()); },
          [edit](bool readOnly) { edit->setReadOnly(readOnly); }, parent)
{
    // setPlainText fires textChanged too; controlChanged ignores it because m_showing is set while
    // the link fills the control.
    connect(edit, &QPlainTextEdit::textChanged, this, [this] { controlChanged(); });
}

FbFieldLink::FbFieldLink(FbRowBuffer &store, const QString &fieldName, QCheckBox *box, QObject *parent)
    : FbFieldLink(
          store, fieldName, box, [box](const FbField &field) { box->setChecked(isChecked(field)); },
          [box](FbField &field) { writeChecked(field, box->isChecked()); },
          [box](bool readOnly) { box->setEnabled(!readOnly); }, parent)
{
    // clicked is not emitted by setChecked, so showing a value writes nothing back.
    connect(box, &QCheckBox::clicked, this, [this] { controlChanged(); });
}

FbFieldLink::FbFieldLink(FbRowBuffer &store, const QString &fieldName, QWidget *control, Show show, Write write,
                         QObject *parent)
    : FbFieldLink(store, fieldName, control, std::move(show), std::move(write),
                  [control](bool readOnly) { control->setEnabled(!readOnly); }, parent)
{
}

FbFieldLink::FbFieldLink(FbRowBuffer &store, const QString &fieldName, QWidget *control, Show show, Write write,
                         SetReadOnly setReadOnly, QObject *parent)
    : QObject(parent),
      m_store(&store),
      m_fieldName(fieldName),
      m_control(control),
      m_show(std::move(show)),
      m_write(std::move(write)),
      m_setReadOnly(std::move(setReadOnly))
{
    m_noColumn.name = fieldName;
    m_store->addListener(this);
    showValue();
}

FbFieldLink::~FbFieldLink()
{
    if (m_store)
        m_store->removeListener(this);
}

int FbFieldLink::fieldIndex() const
{
    return m_store ? m_store->fieldIndex(m_fieldName) : -1;
}

void FbFieldLink::currentRowChanged(int)
{
    showValue();
}

void FbFieldLink::dataChanged()
{
    showValue();
}

void FbFieldLink::rowChanged(int row)
{
    if (row == m_store->currentRow())
        showValue();
}

void FbFieldLink::fieldChanged(int field)
{
    if (field == fieldIndex())
        showValue();
}

void FbFieldLink::stateChanged()
{
    updateReadOnly();
}

void FbFieldLink::beforePost()
{
    // Throwing stops the post: a text that is no valid value is not lost.
    if (m_pending && m_control)
        writeValue();
}

void FbFieldLink::storeGoing()
{
    // Cleared first, so that showValue finds no field, shows NULL and locks the control, and the
    // destructor leaves the store alone.
    m_store = nullptr;
    showValue();
}

void FbFieldLink::showValue()
{
    // While the link writes, the store can call back into it; refilling the control then would
    // replace what the user is entering.
    if (m_writing || !m_control)
        return;
    m_pending = false;
    const FbRowBuffer *store = m_store;
    const int index = fieldIndex();
    const int row = store ? store->currentRow() : -1;
    {
        // The rollback resets the flag even if m_show throws; a flag left set would make the link
        // ignore user input from then on.
        const QScopedValueRollback<bool> showing(m_showing, true);
        if (index >= 0 && row >= 0 && row < store->recordCount())
            m_show(store->rowField(row, index));
        else
            m_show(FbField(&m_noColumn, &m_null, nullptr));
    }
    updateReadOnly();
}

void FbFieldLink::updateReadOnly()
{
    if (m_control)
        m_setReadOnly(!m_store || !m_store->canModify());
}

void FbFieldLink::beginInput()
{
    if (m_showing || m_writing)
        return;
    // Typing "12" marks the input pending and asks for edit state at each key, but the text is
    // written once, when editing finishes or before a post.
    m_pending = true;
    runGuarded([this] {
        // Set inside the guarded work, so the flag is back before runGuarded opens an error box,
        // whose event loop may bring further store callbacks.
        const QScopedValueRollback<bool> writing(m_writing, true);
        checkStore();
        m_store->edit();
    });
}

void FbFieldLink::controlChanged()
{
    if (m_showing || m_writing || !m_control)
        return;
    // Stays set when writeValue throws, so beforePost tries the same input again and a repeated
    // failure stops the post.
    m_pending = true;
    runGuarded([this] { writeValue(); });
}

void FbFieldLink::writeValue()
{
    // Checked before the field lookup, which returns -1 for a missing store as well and would
    // report an unknown field instead.
    checkStore();
    const int index = fieldIndex();
    if (index < 0)
        throw FbError(QStringLiteral("Feld „%1“ nicht gefunden.").arg(m_fieldName), QStringLiteral("FbFieldLink"));
    const QScopedValueRollback<bool> writing(m_writing, true);
    // Edit state comes before the field is fetched, because m_write expects a writable field.
    m_store->edit();
    FbField field = m_store->field(index);
    m_write(field);
    // Reached only when m_write did not throw; rejected input remains pending.
    m_pending = false;
}

void FbFieldLink::checkStore() const
{
    if (!m_store)
        throw FbError(QStringLiteral("Die Datenmenge ist nicht geöffnet."), QStringLiteral("FbFieldLink"));
}
