// The rich-text field frame: the field's RTF shown and written back, formatting a record in
// browse state (edit state, selection kept), formatting while editing, clearing the field.

#include "am_frRTFDBEditor.h"

#include "QtPrinters.h"
#include "Rtf.h"
#include "ScopedHeadless.h"
#include "TDBRichEdit.h"
#include "TestApplication.h"
#include "jqn_MemData.h"
#include "vz7_DBEditToolPanel.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Registering from a namespace-scope initialiser hands the environment to googletest before the
// tests run, so its set-up comes ahead of the first fixture. googletest owns the object, so
// nothing here deletes it.
const auto *const frRTFDBEditorApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class RtfFieldTest : public ::testing::Test {
protected:
    // The table is open, filled and on record 1 before the frame is bound to "BEM", so the frame
    // starts with a text to show.
    RtfFieldTest()
    {
        table.AddField(QStringLiteral("ID"), ftInteger);
        table.AddField(QStringLiteral("BEM"), ftBlob);
        table.open();
        // \'fc and \'df are the bytes of ü and ß in the ANSI code page, so the first record also
        // exercises the decoding of non-ASCII text.
        for (auto [id, rtf] : {std::pair(1, "{\\rtf1\\ansi Gr\\'fc\\'dfe an alle}"), std::pair(2, "{\\rtf1\\ansi zweite}")}) {
            table.append();
            table.field(QStringLiteral("ID")).setInt(id);
            table.field(QStringLiteral("BEM")).setBlob(QByteArray(rtf));
            table.post();
        }
        table.first();
        frame = std::make_unique<Tam_frRTFDBEditor>(nullptr, QStringLiteral("BEM"), &table);
    }
    ~RtfFieldTest() override { frame.reset(); }
    void Select(int From, int To)
    {
        QTextCursor cursor(frame->re->document());
        // The first call sets the anchor, the second drags the position away from it. The range is
        // half open: 6 to 8 covers the characters 6 and 7.
        cursor.setPosition(From);
        cursor.setPosition(To, QTextCursor::KeepAnchor);
        frame->re->setTextCursor(cursor);
    }
    // The stored text of the current record with its formats read back.
    std::unique_ptr<QTextDocument> Stored()
    {
        // Parsing the field into a fresh document checks the stored bytes, not what the editor
        // happens to display.
        auto document = std::make_unique<QTextDocument>();
        RtfToDocument(table.field(QStringLiteral("BEM")).asBytes(), *document);
        return document;
    }
    static bool BoldAt(const QTextDocument &Document, int Pos)
    {
        QTextCursor cursor(const_cast<QTextDocument *>(&Document));
        // A cursor reports the format of the character before it, hence the + 1: for Pos 6 it
        // stands at 7 and reads the "a" of "an".
        cursor.setPosition(Pos + 1);
        return cursor.charFormat().font().bold();
    }

    ScopedHeadless ui;
    TjqnMemTable table;
    std::unique_ptr<Tam_frRTFDBEditor> frame;
};

TEST_F(RtfFieldTest, ShowsTheRecordsTextAndFollowsTheRecord)
{
    EXPECT_EQ(frame->re->toPlainText(), QStringLiteral("Grüße an alle"));
    table.next();
    EXPECT_EQ(frame->re->toPlainText(), QStringLiteral("zweite"));
    EXPECT_EQ(table.state(), FbDataSetState::Browse) << "showing is no change";
}

TEST_F(RtfFieldTest, BoldOnABrowsingRecordEditsItAndKeepsTheSelection)
{
    Select(6, 8);  // "an"
    // The table is still in Browse state here, so the click itself has to start the edit and yet
    // format the selected range.
    frame->etp->sb_Bold->click();
    EXPECT_EQ(table.state(), FbDataSetState::Edit);
    EXPECT_EQ(frame->re->textCursor().selectedText(), QStringLiteral("an"));
    table.post();
    const auto stored = Stored();
    EXPECT_EQ(stored->toPlainText(), QStringLiteral("Grüße an alle"));
    EXPECT_TRUE(BoldAt(*stored, 6));
    EXPECT_TRUE(BoldAt(*stored, 7));
    EXPECT_FALSE(BoldAt(*stored, 9));
    EXPECT_FALSE(BoldAt(*stored, 0));
}

TEST_F(RtfFieldTest, FormattingWhileEditingChangesOnlyTheText)
{
    table.edit();
    // A second changed field makes a restarted edit or a reloaded record visible: the 7 would be
    // lost.
    table.field(QStringLiteral("ID")).setInt(7);
    Select(0, 5);
    frame->etp->sb_Italic->click();
    EXPECT_EQ(table.state(), FbDataSetState::Edit);
    EXPECT_EQ(table.field(QStringLiteral("ID")).asInt(), 7) << "the pending edit stays";
    table.post();
    const auto stored = Stored();
    QTextCursor storedCursor(stored.get());
    storedCursor.setPosition(2);
    EXPECT_TRUE(storedCursor.charFormat().font().italic());
}

TEST_F(RtfFieldTest, ClearingEmptiesTheField)
{
    frame->etp->sb_Clear->click();
    EXPECT_EQ(table.state(), FbDataSetState::Edit);
    // Clearing must leave null in the field, not RTF without text.
    EXPECT_TRUE(table.field(QStringLiteral("BEM")).isNull());
    EXPECT_TRUE(frame->re->document()->isEmpty());
    // Cancelling has to bring the stored text back into the editor as well as into the record.
    table.cancel();
    EXPECT_EQ(frame->re->toPlainText(), QStringLiteral("Grüße an alle"));
}

TEST_F(RtfFieldTest, TypingWritesRtfIntoTheField)
{
    table.next();
    QTextCursor cursor(frame->re->document());
    cursor.movePosition(QTextCursor::End);
    frame->re->setTextCursor(cursor);
    // textCursor() returns a copy, but inserting through it changes the shared document. The euro
    // sign lies outside Latin-1, so the RTF writer has to encode it in a way that can be read
    // back.
    frame->re->textCursor().insertText(QStringLiteral(" € Zeile"));
    EXPECT_EQ(table.state(), FbDataSetState::Edit);
    table.post();
    const QByteArray rtf = table.field(QStringLiteral("BEM")).asBytes();
    EXPECT_TRUE(IsRtf(rtf)) << rtf.constData();
    EXPECT_EQ(RtfToPlainText(rtf), QStringLiteral("zweite € Zeile"));
}

}  // namespace
