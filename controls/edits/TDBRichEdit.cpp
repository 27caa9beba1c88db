/*
 * Couples a QTextEdit to a field through an FbFieldLink, which gets two callbacks: Show fills the
 * document from the field, Write stores the document in the form the field type needs. Each
 * textChanged is passed on to the link while one exists.
 */
#include "TDBRichEdit.h"

#include "FbFieldLink.h"

#include <QTextDocument>

TDBRichEdit::TDBRichEdit(TReadText Read, TWriteText Write, QWidget *parent)
    : QTextEdit(parent), FRead(std::move(Read)), FWrite(std::move(Write))
{
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (FLink)
            FLink->controlChanged();
    });
}

TDBRichEdit::~TDBRichEdit() = default;

void TDBRichEdit::SetDataField(FbRowBuffer *DataSet, const QString &FieldName)
{
    FLink.reset();
    FDataField = FieldName;
    if (!DataSet)
        return;
    auto Show = [this](const FbField &Field) {
        if (Field.isNull())
            document()->clear();
        else
            FRead(Field.asBytes(), *document());
        // Text just loaded from the field does not count as a change by the user.
        document()->setModified(false);
    };
    // Binary fields take the converter's bytes as they are; text fields take one character per
    // byte through fromLatin1.
    auto Write = [this](FbField &Field) {
        if (document()->isEmpty())
            Field.setNull();
        else if (Field.type() == FbFieldType::Blob || Field.type() == FbFieldType::Octets)
            Field.setBlob(FWrite(*document()));
        else if (Field.type() == FbFieldType::BlobText)
            Field.setBlobText(QString::fromLatin1(FWrite(*document())));
        else
            Field.setText(QString::fromLatin1(FWrite(*document())));
    };
    FLink = std::make_unique<FbFieldLink>(*DataSet, FieldName, this, Show, Write);
}

FbRowBuffer *TDBRichEdit::DataSet() const
{
    // The link knows whether the store is still there.
    return FLink ? FLink->store() : nullptr;
}
