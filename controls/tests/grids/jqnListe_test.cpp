// The list containers: the field states and their precedence, the ini keys and values of the
// lists, the default, and a grid whose columns and bands follow the chosen list.

#include "FbBandedHeader.h"
#include "JqnFrame.h"
#include "vz7_Parameter.h"
#include "TIniFile.h"
#include "jqnCxListe.h"
#include "support/GridTest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// One table without rows, made once for the suite, serves every test: the lists work on fields and
// columns, not on records. SetUp wires store, view and container and adds one list, which the
// tests then change, save and read back through an ini file in a folder of their own.
class jqnListeTest : public GridTest {
protected:
    static void SetUpTestSuite()
    {
        TestDatabase::instance().execute({
            QStringLiteral("CREATE TABLE LC (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), VORNAME VARCHAR(10), "
                           "ORT VARCHAR(10), PLZ VARCHAR(5))"),
        });
    }
    void SetUp() override
    {
        // The order here fixes the column numbers used below: ID 0, NAME 1, VORNAME 2, ORT 3, PLZ
        // 4.
        ds.setSelectSql(QStringLiteral("SELECT ID, NAME, VORNAME, ORT, PLZ FROM LC"));
        ds.open();
        view.SetDataSource(&source);
        container.SetGridView(&view);
        container.IniFileName = folder.filePath(QStringLiteral("Orgadesk.ini"));
        container.IniGroup = QStringLiteral("Tam_Adressen_cxListenContainer");
        liste = container.Add(QStringLiteral("Standardanzeige"));
    }
    QString Stored(const QString &key) const
    {
        // The marker is the default value, so a missing key reads as "<fehlt>" and can be told
        // from a key stored with an empty value.
        return TIniFile(container.IniFileName).ReadString(container.GetIniSection(), key, QStringLiteral("<fehlt>"));
    }

    // Declared first and so destroyed last: the ini file's folder is still there while the
    // container goes.
    QTemporaryDir folder;
    FbGridView view;
    TcxListenContainer container;
    TjqnListeItem *liste = nullptr;
};

}  // namespace

TEST_F(jqnListeTest, FieldStatesInTheirOrderOfPrecedence)
{
    // Each field under test stands in two neighbouring lists, so each check settles one step of
    // the order: ORT required before disabled, PLZ disabled before enabled, NAME enabled before
    // visible.
    container.RequiredFields = {QStringLiteral("ID"), QStringLiteral("ORT")};
    container.DisableFields = {QStringLiteral("ORT"), QStringLiteral("PLZ")};
    container.EnableFields = {QStringLiteral("PLZ"), QStringLiteral("NAME")};
    liste->VisibleFields = {QStringLiteral("NAME"), QStringLiteral("VORNAME")};
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("ORT")), lfsRequired);  // required wins
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("PLZ")), lfsDisabled);
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("NAME")), lfsEnabled);
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("VORNAME")), lfsVisible);
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("GIBTSNICHT")), lfsNone);
    // VORNAME is now in none of the lists but still a field of the store: hidden, where the
    // unknown name above gives none.
    liste->VisibleFields.clear();
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("VORNAME")), lfsHidden);
    // Without a grid there are no fields to ask, so even the required ID has no state.
    container.SetGridView(nullptr);
    EXPECT_EQ(liste->GetFieldState(QStringLiteral("ID")), lfsNone);
}

TEST_F(jqnListeTest, ListsAreStoredUnderTheirKeyWithATrailingComma)
{
    TjqnListeItem *second = container.Add(QStringLiteral("Kurz"));
    second->IniItem = QStringLiteral("  Kurz ");
    container.Loaded();  // the choices the form was built with (none) become the defaults
    // Changed only after Loaded, so the list differs from its default; a list equal to its default
    // is not written, its key is deleted.
    liste->VisibleFields = {QStringLiteral("NAME"), QStringLiteral("ORT")};
    container.GridColors = {QStringLiteral("1"), QStringLiteral("255")};
    liste->SaveToIni();
    // The first list has no IniItem and gets its key from its position. Its names each end in a
    // comma, while the colours are only separated by one. The second list's IniItem is trimmed to
    // "Kurz".
    EXPECT_EQ(Stored(QStringLiteral("Item0")), QStringLiteral("NAME,ORT,"));
    EXPECT_EQ(Stored(QStringLiteral("FarbenFuerGrid")), QStringLiteral("1,255"));
    second->VisibleFields = {QStringLiteral("NAME")};
    second->SaveToIni();
    EXPECT_EQ(Stored(QStringLiteral("Kurz")), QStringLiteral("NAME,"));

    // Read back at the next start over other choices the form was built with.
    TcxListenContainer again;
    again.SetGridView(&view);
    again.IniFileName = container.IniFileName;
    again.IniGroup = container.IniGroup;
    TjqnListeItem *first = again.Add();
    first->VisibleFields = {QStringLiteral("ID")};
    // Takes ID as the default first and then reads the file, whose stored choice replaces it.
    again.Loaded();
    // Splitting "NAME,ORT," at its commas leaves an empty third entry; "1,255" has no trailing
    // comma and gives exactly two.
    EXPECT_EQ(first->VisibleFields, (QStringList{QStringLiteral("NAME"), QStringLiteral("ORT"), QString()}));
    EXPECT_EQ(again.GridColors, (QStringList{QStringLiteral("1"), QStringLiteral("255")}));
}

TEST_F(jqnListeTest, AnEmptyChoiceIsStoredAndReloadedAsEmpty)
{
    liste->VisibleFields = {QStringLiteral("NAME")};
    container.Loaded();
    liste->VisibleFields.clear();
    liste->SaveToIni();
    // The lone comma keeps a deliberately empty choice apart from a missing key, which would bring
    // back the default NAME.
    EXPECT_EQ(Stored(QStringLiteral("Item0")), QStringLiteral(","));
    // Set again in memory, so that the hidden states below can only come from the file.
    liste->VisibleFields = {QStringLiteral("NAME")};
    liste->LoadFromIni();
    for (const QString &name : {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("ORT")})
        EXPECT_EQ(liste->GetFieldState(name), lfsHidden) << name.toStdString();
}

TEST_F(jqnListeTest, TheDefaultChoiceDeletesItsKey)
{
    liste->VisibleFields = {QStringLiteral("NAME"), QStringLiteral("ORT")};
    container.Loaded();
    // A choice other than the default is saved first, so that there is a key to delete.
    liste->VisibleFields = {QStringLiteral("ORT")};
    liste->SaveToIni();
    EXPECT_EQ(Stored(QStringLiteral("Item0")), QStringLiteral("ORT,"));
    liste->RestoreDefault();
    EXPECT_TRUE(liste->IsDefault());
    liste->SaveToIni();
    EXPECT_EQ(Stored(QStringLiteral("Item0")), QStringLiteral("<fehlt>"));
    // SaveToIni writes the container's colours as well: none were set, so this key exists with an
    // empty value instead of giving the marker.
    EXPECT_EQ(Stored(QStringLiteral("FarbenFuerGrid")), QString());

    // ID differs from the default and would be written, but with UseIni off saving leaves the file
    // as it was.
    liste->UseIni = false;
    liste->VisibleFields = {QStringLiteral("ID")};
    liste->SaveToIni();
    EXPECT_EQ(Stored(QStringLiteral("Item0")), QStringLiteral("<fehlt>"));
}

TEST_F(jqnListeTest, SectionFromTheFrameAboveTheContainer)
{
    QWidget form;
    SetFormClassName(&form, QStringLiteral("Tam_Adressen"));
    auto *frame = new TjqnFrame(&form);
    SetFormClassName(frame, QStringLiteral("TfrAdressListe"));
    // Declared after the form and so destroyed before it; otherwise the frame would delete a child
    // that lies on the stack. Both frame and form have a class name, and the nearer one, the
    // frame's, becomes the section.
    TjqnCustomListenContainer onFrame(frame);
    EXPECT_EQ(onFrame.GetIniSection(), QStringLiteral("TfrAdressListe"));
    // A group of its own, trimmed, goes before the frame's name. With neither group nor parent,
    // the object name is used.
    onFrame.IniGroup = QStringLiteral("  Gruppe ");
    EXPECT_EQ(onFrame.GetIniSection(), QStringLiteral("Gruppe"));
    TjqnCustomListenContainer alone;
    alone.setObjectName(QStringLiteral("cxListenContainer"));
    EXPECT_EQ(alone.GetIniSection(), QStringLiteral("cxListenContainer"));
    EXPECT_EQ(alone.Add()->IniKey(), QStringLiteral("Item0"));
}

TEST_F(jqnListeTest, StandardIsOneListOnly)
{
    TjqnListeItem *second = container.Add();
    liste->SetStandard(true);
    second->SetStandard(true);
    EXPECT_FALSE(liste->Standard());
    // Taking the mark from the second list does not hand it back to the first.
    second->SetStandard(false);
    EXPECT_FALSE(liste->Standard());
}

TEST_F(jqnListeTest, ColumnsAndBandsFollowTheList)
{
    FbBandedHeader *header = view.BandedHeader();
    const int person = header->AddBand(QStringLiteral("Person"));
    const int adresse = header->AddBand(QStringLiteral("Adresse"));
    // Adresse has no columns of its own, only this band below it, so its visibility depends wholly
    // on ORT and PLZ.
    const int ort = header->AddBand(QStringLiteral("Ort"), adresse);
    header->SetColumnBand(0, person);
    header->SetColumnBand(1, person);
    header->SetColumnBand(2, person);
    header->SetColumnBand(3, ort);
    header->SetColumnBand(4, ort);
    container.RequiredFields = {QStringLiteral("ID")};
    liste->VisibleFields = {QStringLiteral("VORNAME")};
    container.SelectListe(&view, 0);
    EXPECT_FALSE(view.isColumnHidden(0));
    EXPECT_TRUE(view.isColumnHidden(1));
    EXPECT_FALSE(view.isColumnHidden(2));
    EXPECT_TRUE(view.isColumnHidden(3));
    // All columns of a band hidden: the band goes, and so does its parent.
    EXPECT_FALSE(header->Band(ort).Visible);
    EXPECT_FALSE(header->Band(adresse).Visible);
    EXPECT_TRUE(header->Band(person).Visible);

    // PLZ alone is enough to bring back Ort and with it Adresse. The same list is selected again,
    // and its present fields count.
    liste->VisibleFields = {QStringLiteral("PLZ")};
    container.SelectListe(&view, 0);
    EXPECT_TRUE(header->Band(adresse).Visible);
    EXPECT_FALSE(view.isColumnHidden(4));
}

TEST_F(jqnListeTest, OnlyGridViewsAreTaken)
{
    QObject other;
    // An object that is no grid view is ignored; the view set before stays.
    container.SetGridView(&other);
    EXPECT_EQ(container.GridView(), &view);
    {
        FbGridView gone;
        // The view dies at the end of the block, and the container must drop its pointer by
        // itself.
        container.SetGridView(&gone);
    }
    EXPECT_EQ(container.GridView(), nullptr);
}

TEST_F(jqnListeTest, LayoutVisibilityIsStoredAndGroupsFollowTheirItems)
{
    QWidget layout;
    auto *group = new QGroupBox(QStringLiteral("Kontakt"), &layout);
    auto *telefon = new QLineEdit(group);
    telefon->setObjectName(QStringLiteral("liTelefon"));
    auto *mail = new QLineEdit(group);
    mail->setObjectName(QStringLiteral("liMail"));
    container.SetLayoutControl(&layout);
    // Comes while both edits are still shown, so that shown is the default to restore later.
    container.Loaded();
    telefon->hide();
    mail->hide();
    TcxListenContainer::UpdateGroupVisibility(&layout);
    // isHidden, because the layout itself is never shown and isVisible would be false for every
    // child anyway.
    EXPECT_TRUE(group->isHidden());
    container.SaveLayoutVisibility();
    EXPECT_EQ(TIniFile(container.IniFileName).ReadString(container.GetLayoutIniSection(), QStringLiteral("liMail"), QString()),
              QStringLiteral("1"));

    container.RestoreLayoutDefault();
    EXPECT_FALSE(telefon->isHidden());
    EXPECT_FALSE(group->isHidden());
    // Restoring the default changed the widgets but not the file, so the stored "1" hides the
    // edits again.
    container.LoadLayoutVisibility();
    EXPECT_TRUE(mail->isHidden());
}
