/*
 * Couples a combo box with a button that opens a file dialog, and lets the outer widget stand in
 * for the combo. The inner combo holds the list and the chosen key, while this class adds only the
 * dialog's title and mask. File names arrive by SetFileName or by a click, and both routes pass
 * through the virtual AddKey, so an override sees each of them.
 */
#include "vz7_FileKeyComboBox.h"

#include "EventGuard.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QPushButton>

TvzkFileKeyComboBox::TvzkFileKeyComboBox(QWidget *parent) : QWidget(parent)
{
    FComboBox = new TvzkKeyComboBox(this);
    FComboBox->setObjectName(QStringLiteral("ComboBox"));
    FButton = new QPushButton(QStringLiteral("..."), this);
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->setToolTip(QStringLiteral("Datei wählen"));
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QPushButton::clicked, this, [this] { runGuarded([this] { ButtonClick(); }); });
    resize(200, FComboBox->sizeHint().height());
    ArrangeParts();
}

QString TvzkFileKeyComboBox::FileName() const
{
    return FComboBox->Key();
}

void TvzkFileKeyComboBox::SetFileName(const QString &Value)
{
    // The test keeps a name the combo already knows from being added twice. An empty Value gets no
    // special treatment.
    if (!FComboBox->HasKey(Value))
        AddKey(Value, Value);
    FComboBox->SetKey(Value);
}

void TvzkFileKeyComboBox::AddKey(const QString &Key, const QString &Text)
{
    FComboBox->AddKey(Key, Text);
}

void TvzkFileKeyComboBox::Clear()
{
    FComboBox->Clear();
}

QStringList TvzkFileKeyComboBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < FComboBox->count(); ++i)
        texts << FComboBox->itemText(i);
    return texts;
}

QStringList TvzkFileKeyComboBox::KeyList() const
{
    return FComboBox->KeyList();
}

QString TvzkFileKeyComboBox::Key() const
{
    return FComboBox->Key();
}

void TvzkFileKeyComboBox::SetKey(const QString &Key)
{
    FComboBox->SetKey(Key);
}

bool TvzkFileKeyComboBox::vzkPAR_Save_Keys() const
{
    return FComboBox->vzkPAR_Save_Keys;
}

void TvzkFileKeyComboBox::SetvzkPAR_Save_Keys(bool Value)
{
    FComboBox->vzkPAR_Save_Keys = Value;
}

void TvzkFileKeyComboBox::ButtonClick()
{
    QString file = FComboBox->Key();
    if (!PickFile(file))
        return;
    // AddKey comes first because SelectKey receives only the key, not the text an entry would
    // need.
    AddKey(file, file);
    FComboBox->SelectKey(file);
}

bool TvzkFileKeyComboBox::PickFile(QString &FileName)
{
    // Title and mask are read at each call, so changing the fields affects the next dialog.
    // FileName is both the suggestion and the result.
    return OpenFileDialog(vzkDlgCaption, FileName, vzkDlgJoker);
}

void TvzkFileKeyComboBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ArrangeParts();
}

void TvzkFileKeyComboBox::ArrangeParts()
{
    const int height = FComboBox->sizeHint().height();
    // Skipped once the height fits, otherwise setFixedHeight and resizeEvent would keep calling
    // each other.
    if (this->height() != height)
        setFixedHeight(height);
    const int side = height - 2;
    FComboBox->setGeometry(0, 0, width() - side - 2, height);
    FButton->setGeometry(width() - side, 0, side, side);
}
