#pragma once

#include "Currency.h"
#include "TDateTime.h"

#include <QString>

class FbField;
class FbRowBuffer;
class QBarSeries;
class QLineEdit;
class QToolBar;
class QWidget;
class TCustomDateEdit;
class TFilenameEdit;
class TjqncxDateEdit;
class TvzkDBKeyComboBox;
class TvzkKeyComboBox;

// The shared tools on controls: the tool-bar look, input masks for bank data, the required
// field and plausibility checks, and the budget chart. (The check of an account holder's
// field, which needs the data modules, is in qj_Tools_Felder.h.)
//
// The field checks show their message in an information box, then activate the page holding
// the control and focus it. Caption is the field's name as the user sees it. The Check...
// Required routines return true when the check FAILS; CheckVonBis, FileNameOK and
// CheckEmailEdit return true when it passes.

// --- Look -------------------------------------------------------------------------------------

// The tool bar in the button-face colour, every button sized to its content.
void SetToolBarStyle(QToolBar *ToolBar);
// Marks the week-calendar print form (dynamic property "DruckKalenderFlag") for its printing.
void SetDruckKalenderFlag(QWidget *Form, bool Value);

// --- Bank data --------------------------------------------------------------------------------

// BIC: six letters, then up to five letters or digits; upper case, blanks shown as "_".
void SetBICEditMask(QLineEdit *Edit);
// German IBAN "DE99 9999 9999 9999 9999 99": two letters, then digits in groups of four.
void SetIBANEditMask(QLineEdit *Edit);
// International IBAN: two letters, two digits, then up to 30 letters or digits in groups of four.
void SetIBANEditMaskIntl(QLineEdit *Edit);

// --- Required fields: true = failed, "Das Feld <Caption> muss ausgefüllt werden." ----------

bool CheckFieldRequired(const FbField &Field, const QString &Caption, QWidget *Control);
// The data-aware text edit Edit showing field FieldName of DataSet: fails when the field is
// empty; an edit without store or field never fails.
bool CheckDBEditRequired(const QString &Caption, QLineEdit *Edit, FbRowBuffer *DataSet, const QString &FieldName);
// Fails when the box has a data source and its data field is empty.
bool CheckDBKeyComboRequired(const QString &Caption, TvzkDBKeyComboBox *Box);
bool CheckDateFieldRequired(const FbField &Field, const QString &Caption, QWidget *Edit);
bool CheckCurrencyRequired(const FbField &Field, const QString &Caption, QWidget *Edit);
// Fails for a text of blanks only; with MaxLen > 0 also for a longer text ("Das Feld <Caption>
// darf nicht länger als <MaxLen> sein.").
bool CheckEditRequired(const QString &Caption, QLineEdit *Edit, int MaxLen = 0);
// Fails when no date above 0 is entered; a typed text that is no usable date fails with the
// message about that text.
bool CheckDateEditRequired(const QString &Caption, TCustomDateEdit *DateEdit);
// The same for the grid-style date edit.
bool CheckCxDateRequired(const QString &Caption, TjqncxDateEdit *DateEdit);
// Fails when no entry is chosen.
bool CheckKeyComboEmpty(const QString &Caption, TvzkKeyComboBox *Box);
// Fails when the chosen key is 0.
bool CheckKeyComboRequired(const QString &Caption, TvzkKeyComboBox *Box);
bool CheckFileNameRequired(const QString &Caption, TFilenameEdit *FilenameEdit);
// The matching check for each direct child of Container in order (date edits, data-aware key
// combo boxes, other line edits without length limit) under the container's caption (a group
// box's title, else its window title); true at the first failing child.
bool CheckContainerRequired(QWidget *Container);

// --- Plausibility: true = passed ---------------------------------------------------------------

// Passes when Von is set and Bis is either open (not set) or strictly later; otherwise "Das
// von-Datum muss kleiner als das bis-Datum sein. (<Caption>)".
bool CheckVonBis(const QString &Caption, TDateTime Von, TDateTime Bis, QWidget *Control);
// Passes when the name is empty or the file exists; otherwise "Datei\r<name>\rnicht vorhanden."
bool FileNameOK(TFilenameEdit *FilenameEdit);
// Passes when the text is an e-mail address (IsValidEmail); otherwise "Die Emailadresse
// <text> für <Caption> ist fehlerhaft."
bool CheckEmailEdit(const QString &Caption, QLineEdit *Edit);

// --- Budget chart -----------------------------------------------------------------------------

// Replaces the bars of Series by the budget and the actual amount, values shown on the bars.
// Budget >= 0 is an expense budget ("Ausgabe-Budget"; the actual is -Ist, as expenses are
// stored negative): the "Ist" bar is red above the budget, else green. A negative budget is
// an income budget ("Einnahme-Budget", shown as -Budget): green above, else red. The budget
// bar is silver.
void ShowBudgetChart(QBarSeries *Series, Currency Ist, Currency Budget);
