/*
 * Translates between the controls of a settings form and the texts stored for them. ParControlWert
 * reads a control and SetParControlWert fills it, both by trying one class after another with
 * qobject_cast. The two chains must accept the same classes and use matching text forms, or a
 * value would not survive saving and loading. A control no branch accepts ends in
 * NichtUnterstuetzt, which raises and does not return.
 */
#include "ParBindung.h"

#include "TRadioGroup.h"
#include "TcxColorComboBox.h"
#include "jqnCombo.h"
#include "jqnEdit.h"
#include "vz7_ColorButton.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_str_colors.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int clWhite = 0xFFFFFF;

[[noreturn]] void NichtUnterstuetzt(const QObject *Control, const TParKlassen &Klassen)
{
    RaiseInternalError(Klassen.Modul, QStringLiteral("Control %1 wird nicht unterstützt.").arg(Control->objectName()));
}

// The two exclusions leave combo edits and typed edits to their own branches further down. A true
// result also proves the class, which makes the static_cast in both callers valid.
bool IstEinfachesEdit(const QObject *Control)
{
    return qobject_cast<const QLineEdit *>(Control) && !qobject_cast<const TCustomComboEdit *>(Control) &&
           !qobject_cast<const TjqnEdit *>(Control);
}

// The whole trimmed text must be a number in int range: " 7 " gives 7, while "7a", an empty text
// or an overflowing number gives Default.
int IntOderDefault(const QString &Text, int Default)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : Default;
}

}  // namespace

QString ParControlWert(QObject *Control, const TParKlassen &Klassen)
{
    if (IstEinfachesEdit(Control))
        return static_cast<QLineEdit *>(Control)->text();
    if (auto *box = qobject_cast<QCheckBox *>(Control))
        return BoolToJaNein(box->isChecked());
    if (auto *edit = qobject_cast<TCustomDateEdit *>(Control)) {
        const TDateTime date = edit->GetDate();
        // A date value of 0 or less counts as no date and is stored as an empty text.
        return date.value() > 0 ? DateToStrOrEmpty(date) : QString();
    }
    if (auto *edit = qobject_cast<TDirectoryEdit *>(Control))
        return edit->text();
    if (auto *edit = qobject_cast<TFilenameEdit *>(Control))
        return edit->text();
    if (auto *box = qobject_cast<TvzkKeyComboBox *>(Control))
        return box->Key();
    if (auto *button = qobject_cast<TvzkColorButton *>(Control))
        return QString::number(button->Color());
    // The form's permission is part of the condition: without MitFarbCombo the control moves on to
    // the later tests and is not read here.
    if (auto *box = qobject_cast<TcxColorComboBox *>(Control); box && Klassen.MitFarbCombo)
        return QString::number(box->ColorValue());
    if (auto *group = qobject_cast<TRadioGroup *>(Control))
        return QString::number(group->ItemIndex());
    if (auto *group = qobject_cast<Tvzk_Groupbox *>(Control))
        return BoolToJaNein(group->AllEnabled());
    if (auto *edit = qobject_cast<TjqnEdit *>(Control))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(Control); label && Klassen.MitLabel)
        return label->text();
    // Needs no return after it, because the function is marked noreturn.
    NichtUnterstuetzt(Control, Klassen);
}

void SetParControlWert(QObject *Control, const QString &Wert, const TParKlassen &Klassen)
{
    // This test has to stay first and narrow, as the typed edits below need their own treatment by
    // data type.
    if (IstEinfachesEdit(Control))
        static_cast<QLineEdit *>(Control)->setText(Wert);
    else if (auto *box = qobject_cast<QCheckBox *>(Control))
        box->setChecked(IsJaText(Wert));
    else if (auto *edit = qobject_cast<TCustomComboEdit *>(Control); edit && (qobject_cast<TCustomDateEdit *>(Control) ||
                                                                                qobject_cast<TDirectoryEdit *>(Control) ||
                                                                                qobject_cast<TFilenameEdit *>(Control)))
        edit->setText(Wert);
    else if (auto *box = qobject_cast<TvzkKeyComboBox *>(Control))
        box->SetKey(Wert);
    else if (auto *button = qobject_cast<TvzkColorButton *>(Control))
        button->SetColor(StrToColorDef(Wert, clWhite));
    else if (auto *box = qobject_cast<TcxColorComboBox *>(Control); box && Klassen.MitFarbCombo)
        box->SetColorValue(StrToColorDef(Wert, clWhite));
    else if (auto *group = qobject_cast<TRadioGroup *>(Control))
        group->SetItemIndex(IntOderDefault(Wert, -1));
    else if (auto *group = qobject_cast<Tvzk_Groupbox *>(Control))
        group->SetAllEnabled(IsJaText(Wert));
    else if (auto *edit = qobject_cast<TjqnEdit *>(Control)) {
        // An integer edit turns "abc" or an empty text into 0; the other data types take the text
        // unchanged.
        if (edit->DataType() == jqndtInteger)
            edit->SetAsInteger(IntOderDefault(Wert, 0));
        else
            edit->setText(Wert);
    } else if (auto *label = qobject_cast<QLabel *>(Control); label && Klassen.MitLabel)
        label->setText(Wert);
    else
        NichtUnterstuetzt(Control, Klassen);
}
