#pragma once

#include "ControlAlign.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;
class TjqnDBVerticalGrid;
class TjqnFrame;

// The program-wide switch of the larger font: while it is off (as at program start) every
// re-arranging routine below does nothing, so forms look as built. The main window sets it
// from its settings and applies its own font size; the routines take the size from the main
// form (mainForm(), platform/ui/MainForm.h) at the moment of the call.
bool vzkFontSizeEnabled();
void SetvzkFontSizeEnabled(bool Value);

// With the switch on and a main form: ApplyFontSizeTo(Form, the main form's point size).
void vzkApplyFontSize(QWidget *Form);
// With the switch on: a form (a window) takes the point size Size, a memo Size + 2, a rich
// text view's document Size, a browse panel its ApplyFontSize(Size), a date edit the width
// Size × 8 + 20, a page control scroll buttons for tabs that do not fit; then the same for
// every child widget.
void ApplyFontSizeTo(QWidget *Control, int Size);

// Re-flows Parent's child widgets row by row (a row: Tops within 10 pixels, 16 for a check
// box): right-aligned panels and group boxes of a row are re-flowed first and take the width
// that returns; the others are placed from x = 4 with 4 pixels between them, buttons,
// check boxes, labels, date buttons and key combo boxes fitted to their texts. Returns the x
// after the last row; 0 when the switch is off or Parent has no children.
int vzkResizeButtonsAfterFontSizeChanging(QWidget *Parent);
// Stacks the container's children from the top: children within 8 pixels of Top share a
// row, each new row 2 × FontSize + 4 lower, the first at FontSize / 2 below the highest;
// the container grows to hold them. Returns its height (unchanged with the switch off).
int vzkResizeGroupBoxAfterFontSizeChanging(QWidget *Container, int FontSize);
// The same with the group box's own point size.
int FitGroupBox(QGroupBox *Box);
// Height := the larger of its height and the sum of its children's heights, child panels
// and group boxes fitted first. Returns the height.
int FitPanelHeight(QWidget *Panel);
// FitPanelHeight for a frame, child frames fitted as well.
int FitFrameHeight(TjqnFrame *Frame);
// Height := the larger of its height and the highest fitted panel, frame or group box of
// any page, plus 4 × its point size. Returns the height.
int FitPageControlHeight(QTabWidget *PageControl);

// With the switch on: every row point size + 16 pixels high (more where the grid's font
// needs it), both columns as wide as their widest text (labels, shown values) + 8 and at
// least as wide as before + 8, the grid as wide as both + 8 and high enough for a title and
// every row. Returns the grid's width.
int FitVerticalGridToFont(TjqnDBVerticalGrid *Grid);

// Width fitting to the caption (its widest line) in the control's font, whatever the switch
// says; the margin is pixel height / 5 + 8.
void FitButtonToText(QAbstractButton *Button, int MinWidth);
void FitSpeedButtonToText(QToolButton *Button, int MinWidth);
// Text width + margin + 20.
void FitCheckBoxToText(QCheckBox *Box);
// The larger of text width + margin and its width.
void FitLabelToText(QLabel *Label);
// The width of "01.01.2018" + margin + 16.
void FitDateEditToText(QWidget *DateEdit);
// A check box or group box without a tool tip gets its caption as tool tip.
void HintFromCaption(QWidget *Control);
