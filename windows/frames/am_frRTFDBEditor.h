#pragma once

#include <QFrame>
#include <QString>

class FbRowBuffer;
class TDBRichEdit;
class TvzkDBEditToolPanel;

// A formatted text field of a record (the remarks of to-dos and notes, stored as RTF): a
// formatting toolbar over a rich-text edit bound to the field. A formatting command on a
// record in browse state puts it into edit state first.
class Tam_frRTFDBEditor : public QFrame {
    Q_OBJECT

public:
    // The frame on Parent with the edit bound to DataField of DataSource (a store that goes
    // leaves the edit empty).
    Tam_frRTFDBEditor(QWidget *Parent, const QString &DataField, FbRowBuffer *DataSource);

    TvzkDBEditToolPanel *etp;
    TDBRichEdit *re;
};
