/*
 * Builds a wait window from up to two rows and hands it to the caller's actions as their progress
 * display. The constructor records each row's widgets in FRows, and the progress methods look them
 * up there, so an action may address a row that lacks a bar or label without checking first.
 * StepRow and SetRowText also process pending events, which lets the window repaint while an
 * action is still working. ReopenDataSet sends its close and open through the same path, with no
 * rows.
 */
#include "jqn_dbtools.h"

#include "Clocks.h"
#include "FbDataSet.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

int RowHeight(TBookRowKind Kind)
{
    switch (Kind) {
    case TBookRowKind::None:
        return 0;
    case TBookRowKind::Label:
    case TBookRowKind::Bar:
        return 20;
    case TBookRowKind::LabelAndBar:
        return 40;
    }
    return 0;
}

qint64 RealClockMilliseconds()
{
    // The clock's value counts days, so the factor turns it into milliseconds: 0.5 becomes
    // 43200000. Rounding gives StepRow whole numbers to compare.
    return std::llround(Clocks::now().value() * 86400000.0);
}

}  // namespace

TBookForm::TBookForm(TBookRowKind Row0Kind, TBookRowKind Row1Kind, int Value, TBookFormActions Actions,
                     QWidget *parent)
    : TWaitForm(100, parent), FActions(std::move(Actions)), FValue(Value)
{
    // The height must match the rows added below: LabelAndBar with Bar gives 40 + 20 + 50 = 110
    // pixels.
    setFixedSize(400, RowHeight(Row0Kind) + RowHeight(Row1Kind) + 50);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *text = new QLabel(QStringLiteral("Bitte warten ..."), this);
    text->setObjectName(QStringLiteral("WaitLabel"));
    text->setAlignment(Qt::AlignCenter);
    QFont font = text->font();
    font.setPointSize(30);
    font.setBold(true);
    text->setFont(font);
    layout->addWidget(text, 1);
    if (QWidget *row = BuildRow(Row0Kind, 0))
        layout->addWidget(row);
    if (QWidget *row = BuildRow(Row1Kind, 1))
        layout->addWidget(row);
}

QWidget *TBookForm::BuildRow(TBookRowKind Kind, int Index)
{
    // The row's entry in FRows keeps its null pointers, which is how the progress methods
    // recognise an absent row.
    if (Kind == TBookRowKind::None)
        return nullptr;
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Row%1").arg(Index));
    panel->setFixedHeight(RowHeight(Kind));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    if (Kind == TBookRowKind::Bar || Kind == TBookRowKind::LabelAndBar) {
        FRows[Index].bar = new QProgressBar(panel);
        FRows[Index].bar->setObjectName(QStringLiteral("Row%1Bar").arg(Index));
        FRows[Index].bar->setTextVisible(false);
        FRows[Index].bar->setMaximumHeight(16);
        layout->addWidget(FRows[Index].bar, 0, Qt::AlignTop);
    }
    if (Kind == TBookRowKind::Label || Kind == TBookRowKind::LabelAndBar) {
        FRows[Index].label = new QLabel(QStringLiteral("..."), panel);
        FRows[Index].label->setObjectName(QStringLiteral("Row%1Label").arg(Index));
        FRows[Index].label->setAlignment(Qt::AlignCenter);
        FRows[Index].label->setTextFormat(Qt::PlainText);
        layout->addWidget(FRows[Index].label, 1);
    }
    return panel;
}

QProgressBar *TBookForm::RowBar(int Row) const
{
    return Row == 0 || Row == 1 ? FRows[Row].bar : nullptr;
}

QLabel *TBookForm::RowLabel(int Row) const
{
    return Row == 0 || Row == 1 ? FRows[Row].label : nullptr;
}

void TBookForm::SetRowMax(int Count, int Row)
{
    if (QProgressBar *bar = RowBar(Row)) {
        // Count 3 gives the range 0 to 4 starting at 1, so three steps end at 4. It also ends a
        // marquee, whose range is 0 to 0.
        bar->setRange(0, Count + 1);
        bar->setValue(1);
    }
}

void TBookForm::StepRow(int Row)
{
    QProgressBar *bar = RowBar(Row);
    if (!bar)
        return;
    // A marquee has equal limits and is skipped. The cap keeps surplus steps at the maximum.
    if (bar->maximum() > bar->minimum())
        bar->setValue(qMin(bar->value() + 1, bar->maximum()));
    const qint64 now = RealClockMilliseconds();
    if (FLastProcessing != 0 && now - FLastProcessing <= 50)
        return;
    // Stored before the events run, so a step triggered by one of them falls within the 50
    // milliseconds and does not process events again.
    FLastProcessing = now;
    QCoreApplication::processEvents();
}

void TBookForm::SetRowMarquee(int Row)
{
    if (QProgressBar *bar = RowBar(Row))
        bar->setRange(0, 0);
}

void TBookForm::SetRowText(const QString &Text, int Row)
{
    QLabel *label = RowLabel(Row);
    if (!label)
        return;
    label->setText(Text);
    QCoreApplication::processEvents();
}

void TBookForm::RunActions()
{
    // An exception from one action skips those after it.
    if (FActions.Plain)
        FActions.Plain();
    if (FActions.WithProgress)
        FActions.WithProgress(*this);
    if (FActions.WithValue)
        FActions.WithValue(FValue);
    if (FActions.WithProgressAndValue)
        FActions.WithProgressAndValue(*this, FValue);
}

void ExecuteBookForm(TBookRowKind Row0Kind, TBookRowKind Row1Kind, int Value, const TBookFormActions &Actions)
{
    TBookForm form(Row0Kind, Row1Kind, Value, Actions);
    form.Execute();
}

void ReopenDataSet(FbDataSet &DataSet, bool UnderWaitForm)
{
    const auto reopen = [&DataSet] {
        DataSet.close();
        DataSet.open();
    };
    if (UnderWaitForm)
        ExecuteBookForm(TBookRowKind::None, TBookRowKind::None, 0, {reopen, {}, {}, {}});
    else
        reopen();
}
