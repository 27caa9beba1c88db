/*
 * Checks input controls and their fields, tells the user what is wrong, and also sets input masks,
 * tool bar looks and the bars of the budget chart. Most checks test one condition and pass a
 * failure to Failed, which shows the message and then moves the focus; RequiredFailed does so with
 * the standard text. CheckContainerRequired picks one of these checks for each child it knows.
 */
#include "qj_Tools_Controls.h"

#include "Exceptions.h"
#include "FbField.h"
#include "FbRowBuffer.h"
#include "cxjqnDBDateEdit.h"
#include "jqnCombo.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

#include <QBarSet>
#include <QBarSeries>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kRequired = QStringLiteral("Das Feld %s muss ausgefüllt werden.");

// Shows the message and the control; always true (the check failed).
bool Failed(const QString &Fmt, const QVariantList &Args, QWidget *Control)
{
    ShowInfoBoxFmt(Fmt, Args);
    if (Control)
        FocusControlOnPage(Control);
    return true;
}

// Its result is always true, so the checks can write "empty && RequiredFailed(...)": the message
// appears only when the first part holds, and the whole expression is then the failure result.
bool RequiredFailed(const QString &Caption, QWidget *Control)
{
    return Failed(kRequired, {Caption}, Control);
}

// The platform colour 0x00BBGGRR as a Qt colour.
QColor PlatformColor(int Color)
{
    // Red is in the lowest byte: 0x008000 gives red 0, green 128, blue 0.
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Each bar is a set of its own with a single value, because colour and label belong to the set.
// The series takes ownership of the set.
void AddBar(QBarSeries *Series, const QString &Label, int Color, Currency Value)
{
    auto *set = new QBarSet(Label);
    set->setColor(PlatformColor(Color));
    set->append(Value.toDouble());
    Series->append(set);
}

}  // namespace

void SetToolBarStyle(QToolBar *ToolBar)
{
    if (!ToolBar)
        return;
    ToolBar->setBackgroundRole(QPalette::Button);
    ToolBar->setAutoFillBackground(true);
    for (QToolButton *button : ToolBar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        button->adjustSize();
}

void SetDruckKalenderFlag(QWidget *Form, bool Value)
{
    if (Form)
        Form->setProperty("DruckKalenderFlag", Value);
}

void SetBICEditMask(QLineEdit *Edit)
{
    // The mask letters in lower case allow a character without demanding it, so the mask does not
    // force a full-length entry.
    Edit->setInputMask(QStringLiteral(">aaaaaannnnn;_"));
}

void SetIBANEditMask(QLineEdit *Edit)
{
    Edit->setInputMask(QStringLiteral(">aa00 0000 0000 0000 0000 00;_"));
}

void SetIBANEditMaskIntl(QLineEdit *Edit)
{
    Edit->setInputMask(QStringLiteral(">aa00 nnnn nnnn nnnn nnnn nnnn nnnn nnnn nn;_"));
}

bool CheckFieldRequired(const FbField &Field, const QString &Caption, QWidget *Control)
{
    return Field.asText().isEmpty() && RequiredFailed(Caption, Control);
}

bool CheckDBEditRequired(const QString &Caption, QLineEdit *Edit, FbRowBuffer *DataSet, const QString &FieldName)
{
    // The store is tested before the field is looked up; a closed store counts as nothing to
    // check, not as a failure.
    if (!DataSet || FieldName.isEmpty() || !DataSet->isOpen())
        return false;
    return DataSet->field(FieldName).asText().isEmpty() && RequiredFailed(Caption, Edit);
}

bool CheckDBKeyComboRequired(const QString &Caption, TvzkDBKeyComboBox *Box)
{
    FbRowBuffer *store = Box->DataSource();
    if (!store || !store->isOpen() || Box->DataField().isEmpty())
        return false;
    return store->field(Box->DataField()).asText().isEmpty() && RequiredFailed(Caption, Box);
}

bool CheckDateFieldRequired(const FbField &Field, const QString &Caption, QWidget *Edit)
{
    return Field.asDateTime().isZero() && RequiredFailed(Caption, Edit);
}

// An amount of 0 counts as missing, just like an empty field.
bool CheckCurrencyRequired(const FbField &Field, const QString &Caption, QWidget *Edit)
{
    return Field.asCurrency().isZero() && RequiredFailed(Caption, Edit);
}

bool CheckEditRequired(const QString &Caption, QLineEdit *Edit, int MaxLen)
{
    // With an input mask the text keeps the mask's separators, so an empty IBAN edit can still
    // return spaces; trimming makes it count as empty.
    const QString text = Edit->text();
    if (text.trimmed().isEmpty())
        return RequiredFailed(Caption, Edit);
    // The untrimmed length counts: with MaxLen 5, five characters pass and six fail, blanks
    // included. A MaxLen of 0 sets no limit.
    if (MaxLen > 0 && text.size() > MaxLen)
        return Failed(QStringLiteral("Das Feld %s darf nicht länger als %d sein."), {Caption, MaxLen}, Edit);
    return false;
}

bool CheckDateEditRequired(const QString &Caption, TCustomDateEdit *DateEdit)
{
    try {
        return !DateEdit->GetDate().isSet() && RequiredFailed(Caption, DateEdit);
    } catch (const EConvertError &e) {
        // A typed date that cannot be used is not missing: the user learns what is wrong with it.
        return Failed(QStringLiteral("%s"), {e.message()}, DateEdit);
    }
}

bool CheckCxDateRequired(const QString &Caption, TjqncxDateEdit *DateEdit)
{
    return CheckDateEditRequired(Caption, DateEdit);
}

bool CheckKeyComboEmpty(const QString &Caption, TvzkKeyComboBox *Box)
{
    return Box->IsKeyEmpty() && RequiredFailed(Caption, Box);
}

bool CheckKeyComboRequired(const QString &Caption, TvzkKeyComboBox *Box)
{
    return Box->KeyAsInteger() == 0 && RequiredFailed(Caption, Box);
}

bool CheckFileNameRequired(const QString &Caption, TFilenameEdit *FilenameEdit)
{
    return FilenameEdit->FileName().trimmed().isEmpty() && RequiredFailed(Caption, FilenameEdit);
}

bool CheckContainerRequired(QWidget *Container)
{
    const auto *group = qobject_cast<QGroupBox *>(Container);
    const QString caption = group ? group->title() : Container->windowTitle();
    // The first class that matches decides, so a child gets one check at most; other classes are
    // passed over, and so are controls nested deeper.
    for (QWidget *child : Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *date = qobject_cast<TCustomDateEdit *>(child)) {
            if (CheckDateEditRequired(caption, date))
                return true;
        } else if (auto *box = qobject_cast<TvzkDBKeyComboBox *>(child)) {
            if (CheckDBKeyComboRequired(caption, box))
                return true;
        } else if (auto *edit = qobject_cast<QLineEdit *>(child)) {
            if (CheckEditRequired(caption, edit))
                return true;
        }
    }
    return false;
}

bool CheckVonBis(const QString &Caption, TDateTime Von, TDateTime Bis, QWidget *Control)
{
    // Equal dates fail, since Bis must be strictly later; a missing Von fails whatever Bis is.
    if (Von.isSet() && (!Bis.isSet() || Von < Bis))
        return true;
    // Failed returns true for "check failed", but here true means passed, so its result is dropped
    // and false returned.
    Failed(QStringLiteral("Das von-Datum muss kleiner als das bis-Datum sein. (%s)"), {Caption}, Control);
    return false;
}

bool FileNameOK(TFilenameEdit *FilenameEdit)
{
    const QString name = FilenameEdit->FileName().trimmed();
    if (name.isEmpty() || QFileInfo::exists(name))
        return true;
    ShowErrorBox(QStringLiteral("Datei\r") + name + QStringLiteral("\rnicht vorhanden."));
    FocusControlOnPage(FilenameEdit);
    return false;
}

bool CheckEmailEdit(const QString &Caption, QLineEdit *Edit)
{
    if (IsValidEmail(Edit->text()))
        return true;
    Failed(QStringLiteral("Die Emailadresse %s für %s ist fehlerhaft."), {Edit->text(), Caption}, Edit);
    return false;
}

// Both amounts are turned so that they compare as positive sizes. Ist -120 with Budget 100 becomes
// 120 against 100 and is red; Ist 120 with Budget -100 also becomes 120 against 100, but the
// swapped colours make it green.
void ShowBudgetChart(QBarSeries *Series, Currency Ist, Currency Budget)
{
    // These are platform colours with red in the low byte, so 0x0000FF is red, not blue.
    constexpr int red = 0x0000FF, green = 0x008000, silver = 0xC0C0C0;
    Series->clear();
    Series->setLabelsVisible(true);
    QString label = QStringLiteral("Ausgabe-Budget");
    int over = red, under = green;
    if (Budget < Currency()) {
        label = QStringLiteral("Einnahme-Budget");
        Budget = -Budget;
        std::swap(over, under);
    } else {
        Ist = -Ist;
    }
    AddBar(Series, label, silver, Budget);
    AddBar(Series, QStringLiteral("Ist"), Ist > Budget ? over : under, Ist);
}
