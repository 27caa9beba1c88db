// Formatted remarks stored as RTF, read into a text document and its plain text. The document
// written as RTF and read again keeps its text (control characters aside, which RTF does not
// carry as text).

#include "FuzzSupport.h"

#include "Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

namespace {

QString Printable(QString Text)
{
    Text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Documents lay out their text with fonts, which need the application of the GUI.
    static int argc = 1;
    static char name[] = "orgadesk-fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    FuzzBegin();

    const QByteArray bytes = FuzzBytes(data, size);
    IsRtf(bytes);
    RtfToPlainText(bytes);
    QTextDocument document;
    RtfToDocument(bytes, document);
    const QByteArray written = DocumentToRtf(document);
    QTextDocument back;
    RtfToDocument(written, back);
    FUZZ_CHECK(Printable(back.toPlainText()) == Printable(document.toPlainText()),
               QString::fromLatin1(written) + QStringLiteral("\n--\n") + back.toPlainText() + QStringLiteral("\n--\n") +
                   document.toPlainText());
    return 0;
}
