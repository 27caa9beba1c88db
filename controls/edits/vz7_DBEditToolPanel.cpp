/*
 * Switches the bound record into edit state ahead of a toolbar command and carries the selection
 * across that switch.
 */
#include "vz7_DBEditToolPanel.h"

#include "FbRowBuffer.h"
#include "TDBRichEdit.h"

#include <QTextCursor>

TvzkDBEditToolPanel::TvzkDBEditToolPanel(QWidget *parent) : TvzkEditToolPanel(parent) {}

void TvzkDBEditToolPanel::VorAenderung()
{
    if (REUpdating())
        return;
    auto *Edit = qobject_cast<TDBRichEdit *>(RichEdit());
    if (!Edit || !Edit->DataSet())
        return;
    FbRowBuffer *DataSet = Edit->DataSet();
    if (!DataSet->isOpen() || DataSet->state() == FbDataSetState::Edit || DataSet->state() == FbDataSetState::Insert)
        return;
    // Going into edit state may show the record anew, which would drop the selection.
    const QTextCursor Selection = Edit->textCursor();
    // Kept as plain numbers, because a live cursor would shift or collapse if the text were
    // replaced.
    const int Anchor = Selection.anchor();
    const int Position = Selection.position();
    DataSet->edit();
    QTextCursor Restored(Edit->document());
    // Anchor first, then position, so a selection made backwards keeps its direction.
    Restored.setPosition(Anchor);
    Restored.setPosition(Position, QTextCursor::KeepAnchor);
    Edit->setTextCursor(Restored);
}
