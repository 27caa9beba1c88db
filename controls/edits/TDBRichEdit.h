#pragma once

#include <QByteArray>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <memory>

class FbFieldLink;
class FbRowBuffer;
class QTextDocument;

// A rich-text edit bound to one memo or blob field of a row store. It shows the field of the
// current record and writes the whole document back into the field at every change of text
// or format (the store goes into edit state then; posting is the owner's business). A NULL
// field shows an empty document, and an emptied edit writes NULL.
//
// How the stored bytes become a document and back is given at construction, so that the
// edit works with whatever format the program stores (RTF for the program's remarks).
class TDBRichEdit : public QTextEdit {
    Q_OBJECT

public:
    using TReadText = std::function<void(const QByteArray &Bytes, QTextDocument &Document)>;
    using TWriteText = std::function<QByteArray(const QTextDocument &Document)>;

    TDBRichEdit(TReadText Read, TWriteText Write, QWidget *parent = nullptr);
    ~TDBRichEdit() override;

    // Binds the edit to the field FieldName of DataSet (nullptr unbinds). A store that goes
    // leaves the edit empty and unbound.
    void SetDataField(FbRowBuffer *DataSet, const QString &FieldName);
    FbRowBuffer *DataSet() const;
    const QString &DataField() const { return FDataField; }

private:
    TReadText FRead;
    TWriteText FWrite;
    QString FDataField;
    std::unique_ptr<FbFieldLink> FLink;
};
