// The files of the cash book: the category exchange file written and read back (twice, with
// escape words, a short name of another category refusing the whole file) and the chart data
// file (bars, rest bar, escaped names), checked by xmllint.

#include "am_FusionChartsCom.h"
#include "dm_XML.h"
#include "Patience.h"

#include "../../windows/tests/forms/support/FormsTest.h"
#include "dm_OT.h"
#include "jqn_MemData.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const auto *const kassenbuchDateienApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// xmllint's verdict on a file: empty when it is well-formed.
QString XmlFehler(const QString &File)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
    p.waitForFinished(PatienceMs);
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

void Schreiben(const QString &File, const QByteArray &Text)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Text);
}

class KassenbuchDateien : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        FbQuery query(tr());
        Benutzer = dmOT().NeueAdresse(query, QStringLiteral("B"), QStringLiteral("kasse"));
        Datenbank().SetBearbeiterID(Benutzer);
        Sql(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON, GUID) VALUES (4, 'Porto & Post', 'Briefe \"A\"<B>', %1, "
                           "'{11111111-1111-1111-1111-111111111111}')").arg(Benutzer));
        Sql(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON) VALUES (5, 'Miete', NULL, %1)").arg(Benutzer));
        tr().commit();
    }
    void Sql(const QString &Statement)
    {
        FbQuery query(tr());
        query.setSql(Statement);
        query.execute();
    }
    QTemporaryDir dir;
    int Benutzer = 0;
};

// Written, then read twice: the rows are updated, nothing is added, the count stays; texts
// with "&", quotes and angle brackets travel unchanged; a category without GUID got one.
TEST_F(KassenbuchDateien, ExchangeFileRoundTripTwice)
{
    const QString datei = dir.filePath(QStringLiteral("Export_KUB_Kategorien_2024_03_01.xml"));
    EXPECT_EQ(dmXML().ExportKategorien(datei), 2);
    EXPECT_EQ(XmlFehler(datei), QString());
    const QString guid = Committed("SELECT GUID FROM QJ_KUBKAT WHERE ID=5").toString().trimmed();
    EXPECT_EQ(guid.size(), 38);
    for (int lauf = 0; lauf < 2; ++lauf) {
        ui->messages.clear();
        ASSERT_TRUE(dmXML().ImportKategorien(datei));
        ASSERT_EQ(ui->messages.size(), 1);
        EXPECT_EQ(ui->messages.last().text, "2 Kategorien importiert.");
    }
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBKAT").toInt(), 2);
    EXPECT_EQ(Committed("SELECT KURZ FROM QJ_KUBKAT WHERE ID=4").toString(), "Porto & Post");
    EXPECT_EQ(Committed("SELECT BEZ FROM QJ_KUBKAT WHERE ID=4").toString(), "Briefe \"A\"<B>");
}

// A file from another database: a new GUID adds a row, "_UND_" becomes "&", a category
// without GUID is passed over; a short name that another category holds refuses the file
// and books none of it.
TEST_F(KassenbuchDateien, ExchangeFileFromAnotherDatabase)
{
    const QString datei = dir.filePath(QStringLiteral("Export_KUB_Kategorien_.xml"));
    Schreiben(datei, "<?xml version=\"1.0\"?>\n<EXPORT_QJ_KUBKAT><qj_kubkat>"
                     "<K><KURZ> Bank_UND_Kasse </KURZ><BEZ>x</BEZ><GUID>{A}</GUID></K>"
                     "<K><KURZ>Ohne</KURZ></K></qj_kubkat></EXPORT_QJ_KUBKAT>\n");
    ASSERT_TRUE(dmXML().ImportKategorien(datei));
    EXPECT_EQ(ui->messages.last().text, "1 Kategorien importiert.");
    EXPECT_EQ(Committed("SELECT KURZ FROM QJ_KUBKAT WHERE GUID='{A}'").toString(), "Bank&Kasse");

    Schreiben(datei, "<?xml version=\"1.0\"?>\n<EXPORT_QJ_KUBKAT><QJ_KUBKAT>"
                     "<K><KURZ>Neu</KURZ><GUID>{B}</GUID></K>"
                     "<K><KURZ>MIETE</KURZ><GUID>{C}</GUID></K></QJ_KUBKAT></EXPORT_QJ_KUBKAT>\n");
    ui->messages.clear();
    EXPECT_FALSE(dmXML().ImportKategorien(datei));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.last().text.contains("MIETE")) << ui->messages.last().text.toStdString();
    EXPECT_EQ(Committed("SELECT COUNT(*) FROM QJ_KUBKAT WHERE GUID='{B}'").toInt(), 0) << "rolled back";

    Schreiben(datei, "<EXPORT_QJ_KUBKAT><QJ_KUBKAT><K>");
    ui->messages.clear();
    EXPECT_FALSE(dmXML().ImportKategorien(datei));
    EXPECT_TRUE(ui->messages.last().text.contains("ist fehlerhaft und kann nicht ausgewertet werden."));
}

TjqnMemTable *Zeilen(TjqnMemTable &T, const QList<std::pair<QString, int>> &Werte)
{
    T.AddField(QStringLiteral("KURZ"), ftString, 60);
    T.AddField(QStringLiteral("BETRAG"), ftCurrency);
    T.open();
    for (const auto &[name, wert] : Werte) {
        T.append();
        T.field(QStringLiteral("KURZ")).setText(name);
        T.field(QStringLiteral("BETRAG")).setCurrency(Currency(wert));
        T.post();
    }
    return &T;
}

QStringList Zeilen(const QString &File)
{
    QFile f(File);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.endsWith("\r\n"));
    return QString::fromLatin1(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Threshold 10 %: 50, 30 and 15 are bars in the palette's first colours, 5 goes into the rest
// bar in the fourth; without a threshold every row is a bar. Names are escaped, values have
// a decimal point.
TEST_F(KassenbuchDateien, ChartFileBarsAndRest)
{
    TjqnMemTable t;
    Zeilen(t, {{QStringLiteral("Miete & \"Neben\"kosten"), 50}, {QStringLiteral("Pörto"), 30},
               {QStringLiteral("<Strom>"), 15}, {QStringLiteral("Rest'"), 5}});
    Tvzk_FusionCharts_1 r;
    r.DateiName = dir.filePath(QStringLiteral("chart.xml"));
    r.Caption = QStringLiteral("Kasse März");
    r.XAchse = QStringLiteral("Kategorien");
    r.YAchse = QStringLiteral("Euro");
    r.NameFeld = QStringLiteral("KURZ");
    r.WertFeld = QStringLiteral("BETRAG");
    r.SchwellwertProzent = 10;
    r.RestName = QStringLiteral("Sonstige");
    am_FusionChartsCom().WriteChart(t, r);
    EXPECT_EQ(XmlFehler(r.DateiName), QString());
    const QStringList zeilen = Zeilen(r.DateiName);
    ASSERT_EQ(zeilen.size(), 6);
    EXPECT_TRUE(zeilen[0].startsWith("<graph caption='Kasse M&#228;rz' xAxisName='Kategorien' yAxisName='Euro' "
                                     "showNames='1' decimalSeparator=',' thousandSeparator='.' rotateNames='1' "
                                     "decimalPrecision='2' formatNumberScale='0'>"))
        << zeilen[0].toStdString();
    EXPECT_EQ(zeilen[1], "<set name='Miete &amp; &quot;Neben&quot;kosten' value='50' color='AFD8F8' />");
    EXPECT_EQ(zeilen[2], "<set name='P&#246;rto' value='30' color='F6BD0F' />");
    EXPECT_EQ(zeilen[3], "<set name='&lt;Strom&gt;' value='15' color='8BBA00' />");
    EXPECT_EQ(zeilen[4], "<set name='Sonstige' value='5' color='FF8E46' />");
    EXPECT_EQ(zeilen[5], "</graph>");
    EXPECT_TRUE(t.eof() || t.recNo() == t.recordCount()) << "left on the last row";

    r.SchwellwertProzent = 0;
    am_FusionChartsCom().WriteChart(t, r);
    EXPECT_EQ(XmlFehler(r.DateiName), QString());
    const QStringList ohne = Zeilen(r.DateiName);
    ASSERT_EQ(ohne.size(), 6);
    EXPECT_EQ(ohne[4], "<set name='Rest&apos;' value='5' color='FF8E46' />");
}

}  // namespace
