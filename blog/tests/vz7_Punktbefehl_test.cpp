/*
 * Runs whole templates through the converter: a text is written to a temporary directory, Execute
 * turns it into a page, and the target file is read back and compared. One test holds a table of
 * built-in commands, one covers the handlers and the list state between runs, and one a missing
 * template and the overwrite question. Each test gets a fixture of its own, so files and settings
 * do not carry over.
 */
#include "vz7_Punktbefehl.h"

#include "QtPrinters.h"
#include "ScopedHeadless.h"
#include "Win1252.h"
#include "support/HtmlBalance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class PunktbefehlTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Writes Windows-1252 with CR LF and no mark, which the converter's reader takes as
    // Windows-1252. ASSERT_TRUE needs a void function and leaves just this one, so the caller goes
    // on after a failure.
    void writeTemplate(const QString &text)
    {
        QFile f(path("vorlage.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Win1252::encode(QString(text).replace(u'\n', QStringLiteral("\r\n"))));
    }

    QString target() const
    {
        QFile f(path("ziel.htm"));
        return f.open(QIODevice::ReadOnly) ? Win1252::decode(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                           : QStringLiteral("<missing>");
    }

    // Runs the template text; the target's text with "\n" for CR LF.
    QString run(const QString &text)
    {
        // The same pb and file names serve each call within a test, so a new text is noticed
        // through the file stamp alone.
        writeTemplate(text);
        pb.TemplateDateiname = path("vorlage.txt");
        pb.ZielDateiname = path("ziel.htm");
        // From the second call on the target already exists, and the overwrite question would come
        // up.
        pb.WarnungOverwrite = false;
        EXPECT_TRUE(pb.Execute());
        return target();
    }

    QTemporaryDir dir;
    TvzkPunktbefehl pb;
    ScopedHeadless ui;
};

TEST_F(PunktbefehlTest, Lines)
{
    struct Fall { const char *name, *vorlage, *ziel; };
    // No handler is set here, so a command that is not built in comes out as its trimmed text. The
    // bullets show that dashes do not nest: "- eins" and "-- zwei" give two items of one list.
    const Fall faelle[] = {
        {"plain lines", "Hallo ^BWelt^b\n^Uunter^u und Grüße", "Hallo <B>Welt</B>\n<U>unter</U> und Grüße\n"},
        {"link", ".URL=https://a.de/?x=1&y=2;Äpfel & Birnen",
         "<a href=\"https://a.de/?x=1&amp;y=2\">&Auml;pfel &amp; Birnen</a>\n"},
        {"image left", ".BILDL=Bilder\\Haus.JPG;300",
         "<br><img src=\"bilder/haus.jpg\" alt=\"bilder/haus.jpg\"  width=\"300\" align=\"left\" hspace=10 vspace=10><br>\n"},
        {"image right with alt", ".BILDR=a.png;x;Das Haus",
         "<br><img src=\"a.png\" alt=\"Das Haus\"  width=\"200\" align=\"right\" hspace=10 vspace=10><br>\n"},
        {"bullets", ".BULLET\n- eins\n-- zwei\n.ENDBULLET", "<ul>\n<li>eins\n</li><li>zwei\n</li></ul>\n"},
        {"dash outside bullets", "- eins", "- eins\n"},
        {"line break", ".BR\n.BR  ", "<br>\n<br>\n"},
        {"a command starting with BR", ".BREITE=3", ".BREITE=3\n"},
        {"unknown command without handler", ".XYZ  ", ".XYZ\n"},
        {"leading blank is no command", " .BR", " .BR\n"},
        {"unmatched end of list", ".ENDBULLET\nx", "x\n"},
        {"gallery", ".GALA=a.jpg\n.GALZ=b.jpg;100\n.GALE",
         "<table class=\"galerie\"><tr><td>\n"
         "<br><img src=\"a.jpg\" alt=\"a.jpg\"  width=\"200\" align=\"center\" hspace=10 vspace=10><br>\n<br><br>\n"
         "</td></tr><tr><td><hr></td></tr><tr><td>\n"
         "<br><img src=\"b.jpg\" alt=\"b.jpg\"  width=\"100\" align=\"center\" hspace=10 vspace=10><br>\n<br><br>\n"
         "</td></tr><tr><td><hr></td></tr></table>\n"},
    };
    for (const Fall &f : faelle) {
        const QString html = run(QString::fromUtf8(f.vorlage));
        EXPECT_EQ(html, QString::fromUtf8(f.ziel)) << f.name;
        EXPECT_EQ(HtmlBalanceFault(html), QString()) << f.name;
    }
}

TEST_F(PunktbefehlTest, HandlersAndBulletReset)
{
    QStringList befehle;
    // Writing through sender gives the handler's output the same encoding and CR LF as the rest of
    // the page.
    pb.OnPunktbefehl = [&befehle](TvzkPunktbefehl &sender, QIODevice &ziel, const QString &befehl) {
        befehle << befehl;
        sender.ZielZeileSchreiben(ziel, QStringLiteral("[") + befehl + u']');
    };
    pb.OnAuswertungZeile = [](TvzkPunktbefehl &, QString &zeile) { zeile.replace(QStringLiteral("$NAME"), QStringLiteral("Kita")); };
    int nachher = 0;
    pb.OnAfterExecute = [&nachher](TvzkPunktbefehl &) { ++nachher; };

    // Commands reach the handler trimmed, both as a line of their own and as the text of a list
    // item.
    EXPECT_EQ(run(QStringLiteral(".INHALT  \nTitel $NAME\n.BULLET\n- .PUNKT\n- x")),
              "[.INHALT]\nTitel Kita\n<ul>\n<li>[.PUNKT]\n</li><li>x\n</li>");
    EXPECT_EQ(befehle, QStringList({QStringLiteral(".INHALT"), QStringLiteral(".PUNKT")}));
    EXPECT_EQ(nachher, 1);
    // The template above left its list open; the next page starts outside any list.
    EXPECT_EQ(run(QStringLiteral("- kein Punkt")), "- kein Punkt\n");
}

TEST_F(PunktbefehlTest, MissingTemplateAndExistingTarget)
{
    pb.TemplateDateiname = path("fehlt.txt");
    pb.ZielDateiname = path("ziel.htm");
    EXPECT_FALSE(pb.Execute());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, QStringLiteral("Die Datei\r%1\rwurde nicht gefunden.").arg(path("fehlt.txt")));

    writeTemplate(QStringLiteral("neu"));
    {
        // The block closes the file, so its bytes are written before Execute finds it there.
        QFile alt(path("ziel.htm"));
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt\r\n");
    }
    pb.TemplateDateiname = path("vorlage.txt");
    int nachher = 0;
    pb.OnAfterExecute = [&nachher](TvzkPunktbefehl &) { ++nachher; };
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_FALSE(pb.Execute());
    // The old text survives because the question comes before the file is opened with Truncate; a
    // refusal also skips OnAfterExecute.
    EXPECT_EQ(target(), "alt\n");
    EXPECT_EQ(nachher, 0);
    EXPECT_TRUE(ui->messages.last().text.startsWith(QStringLiteral("Die Datei %1 existiert bereits.").arg(path("ziel.htm"))));

    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(pb.Execute());
    EXPECT_EQ(target(), "neu\n");
    EXPECT_EQ(nachher, 1);
}

}  // namespace
