/*
 * Writes the card of one blog category from two sources: the tree node handed to ShowCategory,
 * whose values are copied there, and the category's database row, which ClearDocument reads.
 * WriteHeader and the two modules write out the stored fields, so ClearDocument has to run before
 * them. An id of 0 or less means no category, and nothing is queried or written for it.
 */
#include "rv_BlogKategorieKarte.h"

#include "vz7_Baum.h"

#include <QTreeWidgetItem>

namespace {

constexpr int kQuelle = 30;

}  // namespace

Tam_rvBlogKategorieKarte::Tam_rvBlogKategorieKarte(QWidget *Parent) : Tam_rvVorlage(Parent)
{
    setObjectName(QStringLiteral("rv_BlogKategorieKarte"));
}

void Tam_rvBlogKategorieKarte::ShowCategory(int CategoryId, const TvzkBaumObj *Node)
{
    // FId and FNode start as -1 and null, so a first call with these values would pass for a
    // repeat; the test of sl_Module lets it through while there are no modules.
    if (CategoryId == FId && Node == FNode && !sl_Module.isEmpty())
        return;
    FId = CategoryId;
    FNode = Node;
    // Without a node the path fields keep their previous values, and this flag stops Pfad from
    // showing them.
    FMitKnoten = Node != nullptr;
    if (Node) {
        FPfad = Node->GetPfad();
        FUnterebene = Node->GetUnterEbene();
        FUnterebenen = Node->GetAlleUnterIDs();
        FGliederung = Node->GetNummerText();
        // A node without a parent item gets -1 as FVater.
        const QTreeWidgetItem *vater = Node->Knoten ? Node->Knoten->parent() : nullptr;
        FVater = vater ? TvzkBaum::ObjOf(vater)->ID : -1;
    }
    Refresh();
}

void Tam_rvBlogKategorieKarte::InitKarte()
{
    Tam_rvVorlage::InitKarte();
    AddModul(3000, QStringLiteral("Pfad"), [this] { Pfad(); }, true, kQuelle);
    AddModul(3001, QStringLiteral("Inhalt"), [this] { Inhalt(); }, true, kQuelle);
}

void Tam_rvBlogKategorieKarte::ClearDocument()
{
    Tam_rvVorlage::ClearDocument();
    SetSpalte1Breite(120);
    SetSpalte2Breite(360);
    // Cleared before the query so that an id without a row does not show the previous category's
    // texts.
    FKurz.clear();
    FUrl.clear();
    FKopftext.clear();
    FFusstext.clear();
    if (FId <= 0)
        return;
    qu.setSql(QStringLiteral("SELECT KURZ, URL, KOPFTEXT, FUSSTEXT FROM QJ_BLOGK WHERE ID=:ID"));
    qu.param(0).setInt(FId);
    qu.execute();
    if (!qu.eof()) {
        FKurz = qu.field(0).asText();
        FUrl = qu.field(1).asText();
        FKopftext = qu.field(2).asText();
        FFusstext = qu.field(3).asText();
    }
    qu.close();
}

void Tam_rvBlogKategorieKarte::WriteHeader()
{
    if (FId <= 0)
        return;
    AddUeberschriftZeile(QString(), FKurz);
    AddBreak();
}

void Tam_rvBlogKategorieKarte::Pfad()
{
    if (!FMitKnoten || FId <= 0)
        return;
    AddZeile(QStringLiteral("ID"), QString::number(FId));
    AddZeile(QStringLiteral("URL"), FUrl);
    AddZeile(QStringLiteral("Pfad"), FPfad);
    AddZeile(QStringLiteral("Unterebene"), FUnterebene);
    AddZeile(QStringLiteral("Unterebenen"), FUnterebenen);
    AddZeile(QStringLiteral("Gliederung"), FGliederung);
    AddZeile(QStringLiteral("Vater"), QString::number(FVater));
    AddBreak();
}

void Tam_rvBlogKategorieKarte::Inhalt()
{
    if (FId <= 0)
        return;
    for (const QString &text : {FKopftext, FFusstext})
        if (!text.trimmed().isEmpty()) {
            AddTextBlock(text);
            AddBreak();
        }
}
