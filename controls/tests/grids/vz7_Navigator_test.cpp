// The record navigator: its layout in one or two rows, its place at the parent's edge, the
// buttons' enabled states in each state of the store and the order of event and move.

#include "vz7_Navigator.h"
#include "support/GridTest.h"

#include <QToolButton>

namespace {

class vz7_NavigatorTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE NV (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10))"),
            QStringLiteral("INSERT INTO NV VALUES (1, 'a')"),
            QStringLiteral("INSERT INTO NV VALUES (2, 'b')"),
            QStringLiteral("INSERT INTO NV VALUES (3, 'c')"),
        });
    }
    void SetUp() override
    {
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME FROM NV WHERE ID <= :MAXID ORDER BY ID"));
        ds.setInsertSql(QStringLiteral("INSERT INTO NV (ID, NAME) VALUES (:ID, :NAME)"));
        ds.setUpdateSql(QStringLiteral("UPDATE NV SET NAME=:NAME WHERE ID=:OLD_ID"));
    }
    void Open(int maxId)
    {
        ds.close();
        ds.param(QStringLiteral("MAXID")).setInt(maxId);
        ds.open();
    }
    // Enabled buttons as a string: one letter per button in order, "-" for disabled.
    QString Enabled() const
    {
        static const char letters[] = "FPNLIDEOCR";
        QString text;
        for (int b = nbFirst; b <= nbRefresh; ++b)
            text += nav.Button(TvzkNavigateBtn(b))->isEnabledTo(&nav) ? QChar::fromLatin1(letters[b]) : u'-';
        return text;
    }

    QWidget host;
    TvzkNavigator nav{&host};
};

}  // namespace

TEST_F(vz7_NavigatorTest, OneRowOrTwoRowsOfButtons)
{
    EXPECT_EQ(nav.NeededSize(), QSize(120, 24));  // first, prior, next, last, refresh
    nav.SetEditButtonsVisible(true);
    EXPECT_EQ(nav.NeededSize(), QSize(240, 24));
    EXPECT_EQ(nav.VisibleButtons(), 0x3FFu);
    nav.SetEinzeilig(false);
    EXPECT_EQ(nav.NeededSize(), QSize(120, 48));
    EXPECT_EQ(nav.Button(nbInsert)->pos(), QPoint(0, 24));
    nav.SetEditButtonsVisible(false);
    EXPECT_EQ(nav.VisibleButtons(), 527u);
}

TEST_F(vz7_NavigatorTest, StaysAtTheRightEdgeOfItsParent)
{
    host.show();
    host.resize(300, 50);
    EXPECT_EQ(nav.geometry(), QRect(180, 0, 120, 24));
    host.resize(500, 50);
    EXPECT_EQ(nav.x(), 380);
    nav.SetButtonAlign(TAlign::alBottom);
    EXPECT_EQ(nav.y(), 26);
}

TEST_F(vz7_NavigatorTest, ButtonsFollowTheStoreState)
{
    EXPECT_EQ(Enabled(), QStringLiteral("---------R"));  // no data source
    nav.SetDataSource(&source);
    EXPECT_EQ(Enabled(), QStringLiteral("---------R"));  // closed

    Open(3);
    EXPECT_EQ(Enabled(), QStringLiteral("--NLIDE--R"));  // at the first record
    ds.next();
    EXPECT_EQ(Enabled(), QStringLiteral("FPNLIDE--R"));
    ds.last();
    EXPECT_EQ(Enabled(), QStringLiteral("FP--IDE--R"));
    ds.edit();
    EXPECT_EQ(Enabled(), QStringLiteral("-------OC-"));
    ds.cancel();
    ds.insert();
    EXPECT_EQ(Enabled(), QStringLiteral("-------OC-"));
    ds.cancel();

    Open(0);  // empty: at beginning and end
    EXPECT_EQ(Enabled(), QStringLiteral("----IDE--R"));

    nav.setEnabled(false);
    EXPECT_EQ(Enabled(), QStringLiteral("---------R"));
}

TEST_F(vz7_NavigatorTest, NextFiresItsEventBeforeTheMove)
{
    nav.SetDataSource(&source);
    Open(3);
    int seenRecNo = 0;
    nav.OnNextClick = [&](QObject *Sender) {
        EXPECT_EQ(Sender, nav.Button(nbNext));
        seenRecNo = ds.recNo();
    };
    nav.Button(nbNext)->click();
    EXPECT_EQ(seenRecNo, 1);
    EXPECT_EQ(ds.recNo(), 2);
}

TEST_F(vz7_NavigatorTest, ADestroyedSourceLeavesTheNavigatorInactive)
{
    auto *own = new FbDataSource(&ds);
    nav.SetDataSource(own);
    Open(3);
    delete own;
    EXPECT_EQ(nav.DataSource(), nullptr);
    EXPECT_EQ(Enabled(), QStringLiteral("---------R"));
    ds.next();  // nothing reaches the navigator any more
}
