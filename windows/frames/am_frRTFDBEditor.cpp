/*
 * Stacks a formatting toolbar on a rich-text edit and ties both to one database field. The edit
 * works on a QTextDocument, while the field holds RTF.
 */
#include "am_frRTFDBEditor.h"

#include "Rtf.h"
#include "TDBRichEdit.h"
#include "vz7_DBEditToolPanel.h"

#include <QTextDocument>
#include <QVBoxLayout>

Tam_frRTFDBEditor::Tam_frRTFDBEditor(QWidget *Parent, const QString &DataField, FbRowBuffer *DataSource)
    : QFrame(Parent)
{
    setObjectName(QStringLiteral("am_frRTFDBEditor"));
    resize(451, 304);
    etp = new TvzkDBEditToolPanel(this);
    etp->setObjectName(QStringLiteral("etp"));
    etp->SetFlat(false);
    // The first function turns the field's bytes into the document, the second turns the document
    // back into bytes.
    re = new TDBRichEdit([](const QByteArray &Bytes, QTextDocument &Document) { RtfToDocument(Bytes, Document); },
                         [](const QTextDocument &Document) { return DocumentToRtf(Document); }, this);
    re->setObjectName(QStringLiteral("re"));
    re->setFont(QFont(QStringLiteral("Arial"), 10));
    re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(etp);
    Layout->addWidget(re, 1);
    // Bound last, once the converters and the font are in place.
    re->SetDataField(DataSource, DataField);
    etp->SetRichEdit(re);
}
