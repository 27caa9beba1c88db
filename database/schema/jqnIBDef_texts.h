#pragma once

// How an upgrade brings texts stored without a character set (NONE) to the Unicode set of the
// definition, for a column of its own type and for a domain with every column using it: which
// values are Windows-1252 text, and the statements that convert them. Each statement commits;
// the helper columns they add carry the name of their column, so that whatever point a start
// is ended at, the next one undoes or finishes the conversion from what it finds
// (TextHelpersEndSQL) before it decides again.

#include "jqnIBDef.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CHAR or VARCHAR.
bool IsText(const TDomainItem &Domain);

enum class TTextChange { Keep, Alter, Convert };

// What the values of one column call for. Convert: Windows1252 values are Windows-1252 text
// though the engine takes them as Unicode (it finds the refused ones itself); Unsure holds the
// values that read as text both ways and stay as they are, read as UTF-8.
struct TTextPlan {
    TTextChange Change = TTextChange::Alter;
    int Converted = 0;
    QList<TLiveText> Windows1252;
    QList<TLiveText> Unsure;
};

// The plan for one column from all its values that are not ASCII. A value whose UTF-8 reading
// holds only characters Windows-1252 has is UTF-8: that code page would have stored each of
// them in one byte ("Gärtnerin" is no "GÃ¤rtnerin").
TTextPlan PlanTexts(const QList<TLiveText> &Texts);

// How a live text column of its own type comes to the definition's character set; a column it
// changes without converting is named with the values it cannot tell (AddPlanNotes).
TTextPlan TextChange(TJqnIBDef &Definition, const QString &Table, const QString &Field, const TLiveColumn &Live);

// The statements that give the column the domain, its Windows-1252 texts converted.
void AddColumnTextConversionSQL(QStringList &List, TJqnIBDef &Definition, const QString &Table,
                                const QString &Field, const TLiveColumn &Live, const TDomainItem &Domain,
                                const TTextPlan &Plan);

// A text domain of the definition that lives without a character set while the definition's
// is Unicode: it is changed with its columns (AddTextDomainsSQL), not on its own.
bool TextDomainWithoutCharset(const TDomainItem &Domain);

// For every such domain: its columns' Windows-1252 texts converted around the change of its
// type, or the domain kept as it is and named. Runs after the triggers are dropped.
void AddTextDomainsSQL(QStringList &List, TJqnIBDef &Definition);

// A helper column that a conversion left: its table and name, the column it serves, that
// column's length in characters and whether its type has changed already.
struct TTextHelper {
    QString Table;
    QString Helper;
    QString Field;
    int Length = 0;
    bool Retyped = false;
    // Texts stay in the helper: their column holds a value entered since in their rows.
    bool Kept = false;
};

// The note on a helper column an earlier program left without the name of its column, holding
// Count texts: given back to the one column that fits (Candidates holds just it, the helper's
// Field set), else left with the columns that could take its texts and what the user can do.
QString TextHelperNote(const TTextHelper &Helper, const QStringList &Candidates, qsizetype Count);

// The note on a helper column whose texts go back to their column except Count of them: there
// the column holds a value entered since, which stays, and so do those texts in the helper.
QString TextHelperKeptNote(const TTextHelper &Helper, qsizetype Count);

// The detail line of one text left in a helper: its row (RowName, "ID 70"), the text and, when
// not empty, the value its column holds there.
QString TextHelperDetail(const TTextHelper &Helper, const QString &RowName, const QString &Text, const QString &Value);

// The condition of the rows whose text goes back to the helper's column: where the column is
// still empty, as the conversion left it. A value entered there since is never written over.
QString TextHelperBackWhere(const TTextHelper &Helper);

// The statements that end what a conversion left: before its column's type changed the moved
// texts go back as the bytes they were (undone), after it they go into the column (finished),
// each where TextHelperBackWhere allows; then the helper is dropped unless it keeps texts. Each
// step may run again after a kill.
QStringList TextHelpersEndSQL(const QList<TTextHelper> &Helpers);
