/*
 * Couples a combo box with a button that opens a folder dialog, and lets the outer widget stand in
 * for the combo. List and choice live in the inner combo alone, so the accessors delegate and
 * nothing has to be kept in step. A click runs PickDirectory, then AddKey, then the selection;
 * both virtual methods can be overridden to change one step.
 */
#include "vz7_DirectoryKeyComboBox.h"

#include "EventGuard.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QPushButton>

TvzkDirectoryKeyComboBox::TvzkDirectoryKeyComboBox(QWidget *parent) : QWidget(parent)
{
    FComboBox = new TvzkKeyComboBox(this);
    FComboBox->setObjectName(QStringLiteral("ComboBox"));
    FButton = new QPushButton(QStringLiteral("..."), this);
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->setToolTip(QStringLiteral("Verzeichnis wählen"));
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QPushButton::clicked, this, [this] { runGuarded([this] { ButtonClick(); }); });
    // A hidden widget gets its resize event only when it is shown, so the parts are also arranged
    // directly here.
    resize(200, FComboBox->sizeHint().height());
    ArrangeParts();
}

QString TvzkDirectoryKeyComboBox::Directory() const
{
    return AddBackslash(FComboBox->Key());
}

void TvzkDirectoryKeyComboBox::SetDirectory(const QString &Value)
{
    // Passed on as given: unlike the getter, this adds no backslash.
    FComboBox->SetKey(Value);
}

void TvzkDirectoryKeyComboBox::AddKey(const QString &Key, const QString &Text)
{
    FComboBox->AddKey(Key, Text);
}

void TvzkDirectoryKeyComboBox::Clear()
{
    FComboBox->Clear();
}

QStringList TvzkDirectoryKeyComboBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < FComboBox->count(); ++i)
        texts << FComboBox->itemText(i);
    return texts;
}

QStringList TvzkDirectoryKeyComboBox::KeyList() const
{
    return FComboBox->KeyList();
}

QString TvzkDirectoryKeyComboBox::Key() const
{
    return FComboBox->Key();
}

void TvzkDirectoryKeyComboBox::SetKey(const QString &Key)
{
    FComboBox->SetKey(Key);
}

bool TvzkDirectoryKeyComboBox::vzkPAR_Save_Keys() const
{
    return FComboBox->vzkPAR_Save_Keys;
}

void TvzkDirectoryKeyComboBox::SetvzkPAR_Save_Keys(bool Value)
{
    FComboBox->vzkPAR_Save_Keys = Value;
}

void TvzkDirectoryKeyComboBox::ButtonClick()
{
    // The current key is the dialog's starting folder and is overwritten by the picked one; on
    // cancel, list and choice stay untouched.
    QString folder = FComboBox->Key();
    if (!PickDirectory(folder))
        return;
    AddKey(folder, folder);
    FComboBox->SelectKey(folder);
}

bool TvzkDirectoryKeyComboBox::PickDirectory(QString &Dir)
{
    return SelectDirectoryByDialog(Dir);
}

void TvzkDirectoryKeyComboBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    ArrangeParts();
}

void TvzkDirectoryKeyComboBox::ArrangeParts()
{
    const int height = FComboBox->sizeHint().height();
    // Fixing the height can trigger resizeEvent and so this method again; the comparison ends that
    // recursion.
    if (this->height() != height)
        setFixedHeight(height);
    const int side = height - 2;
    // With width 200 and height 24, side is 22: the combo takes 176 pixels, a gap of 2 follows and
    // the button starts at 178.
    FComboBox->setGeometry(0, 0, width() - side - 2, height);
    FButton->setGeometry(width() - side, 0, side, side);
}
