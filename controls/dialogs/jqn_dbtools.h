#pragma once

#include "WaitForm.h"

#include <QString>

#include <array>
#include <functional>

class FbDataSet;
class QLabel;
class QProgressBar;

// What the actions of a TBookForm may drive: the bar and the label of its rows 0 and 1.
class IBookFormProgress {
public:
    virtual ~IBookFormProgress() = default;
    // The row's bar becomes a normal bar of Count + 1 steps standing at 1, so that Count steps
    // fill it.
    virtual void SetRowMax(int Count, int Row) = 0;
    // A normal bar advances by one step (a marquee bar does not); then pending events are
    // processed, at most once per 50 milliseconds. Nothing for a row without bar.
    virtual void StepRow(int Row) = 0;
    virtual void SetRowMarquee(int Row) = 0;
    // The row's label shows Text, then pending events are processed. Nothing for a row without
    // label (rows other than 0 and 1 have none).
    virtual void SetRowText(const QString &Text, int Row) = 0;
};

// The kinds of a row: none, a label, a bar, or a label under a bar (0, 20, 20, 40 pixels).
enum class TBookRowKind { None = 0, Label = 1, Bar = 2, LabelAndBar = 3 };

// The actions of a book form, each optional, run in this order.
struct TBookFormActions {
    std::function<void()> Plain;
    std::function<void(IBookFormProgress &)> WithProgress;
    std::function<void(int)> WithValue;
    std::function<void(IBookFormProgress &, int)> WithProgressAndValue;
};

// A wait window (tool window, 400 pixels wide) with the large text "Bitte warten ..." and up to
// two rows of a label and a bar that its actions drive; 50 pixels high plus its rows.
class TBookForm : public TWaitForm, public IBookFormProgress {
    Q_OBJECT
public:
    TBookForm(TBookRowKind Row0Kind, TBookRowKind Row1Kind, int Value, TBookFormActions Actions,
              QWidget *parent = nullptr);

    void SetRowMax(int Count, int Row) override;
    void StepRow(int Row) override;
    void SetRowMarquee(int Row) override;
    void SetRowText(const QString &Text, int Row) override;

    // The row's bar or label (nullptr when it has none).
    QProgressBar *RowBar(int Row) const;
    QLabel *RowLabel(int Row) const;

protected:
    void RunActions() override;

private:
    struct Row {
        QProgressBar *bar = nullptr;
        QLabel *label = nullptr;
    };
    QWidget *BuildRow(TBookRowKind Kind, int Index);

    TBookFormActions FActions;
    int FValue;
    std::array<Row, 2> FRows;
    qint64 FLastProcessing = 0;  // milliseconds of the real clock, 0 = never
};

// Shows a TBookForm modally and runs its actions inside it. A failure of an action is raised
// here after the window has closed.
void ExecuteBookForm(TBookRowKind Row0Kind, TBookRowKind Row1Kind, int Value, const TBookFormActions &Actions);

// Closes and opens the data set again, with UnderWaitForm inside a book form without rows.
void ReopenDataSet(FbDataSet &DataSet, bool UnderWaitForm);
