/*
 * Loads one blog entry with its author and category names from the database and writes them as a
 * card. ShowEntry stores the id and refreshes; the queries run in ClearDocument, which fills the
 * member fields that WriteHeader, Inhalt and Kategorien then write out. ClearDocument therefore
 * has to run before them, and FGefunden, FAutor and FKategorien tell them whether there is
 * anything to write.
 */
#include "rv_BlogEintragKarte.h"

#include "dm_BlogToTemplate.h"
#include "vz7_date.h"

namespace {

constexpr int kQuelle = 31;

// A NULL timestamp gives an empty text, so asDateTime is not called on it.
QString Zeitpunkt(const FbField &Field)
{
    return Field.isNull() ? QString() : DateTimeToStrOrEmpty(Field.asDateTime());
}

}  // namespace

Tam_rvBlogEintragKarte::Tam_rvBlogEintragKarte(QWidget *Parent) : Tam_rvVorlage(Parent)
{
    setObjectName(QStringLiteral("rv_BlogEintragKarte"));
}

void Tam_rvBlogEintragKarte::ShowEntry(int EntryId)
{
    FId = EntryId;
    Refresh();
}

void Tam_rvBlogEintragKarte::InitKarte()
{
    Tam_rvVorlage::InitKarte();
    AddModul(3101, QStringLiteral("Inhalt"), [this] { Inhalt(); }, true, kQuelle);
    AddModul(3102, QStringLiteral("Kategorien"), [this] { Kategorien(); }, true, kQuelle);
}

void Tam_rvBlogEintragKarte::ClearDocument()
{
    Tam_rvVorlage::ClearDocument();
    SetSpalte1Breite(130);
    SetSpalte2Breite(360);
    // Resetting these three is enough, since the texts of the previous entry are not read while
    // FGefunden is false: with FId 0 the method returns just below and the card stays empty.
    FGefunden = false;
    FAutor = 0;
    FKategorien.clear();
    if (FId == 0)
        return;
    qu.setSql(QStringLiteral("SELECT B.*, A.KURZ AS A_KURZ, A.URL AS A_URL, A.ARBEIT AS A_ARBEIT FROM QJ_BLOG B "
                             "LEFT JOIN QJ_ADR A ON A.ID = B.ERSTELLTVON WHERE B.ID=:ID"));
    qu.param(0).setInt(FId);
    qu.execute();
    FGefunden = !qu.eof();
    if (FGefunden) {
        const auto text = [this](const char *Name) { return qu.field(QString::fromLatin1(Name)).asText(); };
        FDatum = DateToStrOrEmpty(qu.field(QStringLiteral("DATUM")).asDateTime());
        FBetrifft = text("BETRIFFT");
        FTitel = text("TITEL");
        FAufmacher = text("AUFMACHER");
        FText = text("TEXT");
        // NULL becomes 0, the value at which Inhalt writes nothing, not even the title and texts.
        FAutor = qu.field(QStringLiteral("ERSTELLTVON")).isNull() ? 0 : qu.field(QStringLiteral("ERSTELLTVON")).asInt();
        FGeaendert = Zeitpunkt(qu.field(QStringLiteral("ERSTELLTAM")));
        FVeroeffentlicht = Zeitpunkt(qu.field(QStringLiteral("PUBLISHED")));
        FAutorKurz = text("A_KURZ");
        FAutorUrl = text("A_URL");
        FAutorArbeit = text("A_ARBEIT");
    }
    // qu serves both queries, so the entry's values are copied out before it is closed and given
    // the next SQL.
    qu.close();
    if (!FGefunden)
        return;
    qu.setSql(QStringLiteral("SELECT KURZ FROM QJ_BLOGG G LEFT JOIN QJ_BLOGK K ON K.ID = BLOGK_ID WHERE BLOG_ID=:ID "
                             "ORDER BY KURZ"));
    qu.param(0).setInt(FId);
    for (qu.execute(); !qu.eof(); qu.next())
        FKategorien.append(qu.field(0).asText());
    qu.close();
}

void Tam_rvBlogEintragKarte::WriteHeader()
{
    if (!FGefunden)
        return;
    AddUeberschriftZeile(FDatum, FBetrifft);
    AddBreak();
}

void Tam_rvBlogEintragKarte::Inhalt()
{
    if (!FGefunden || FAutor == 0)
        return;
    AddZeile(QStringLiteral("Autor:"), FAutorKurz);
    AddZeile(QStringLiteral("URL:"), FAutorUrl);
    AddZeile(QStringLiteral("Zeitung:"), FAutorArbeit);
    AddZeile(QStringLiteral("geändert am:"), FGeaendert);
    AddZeile(QStringLiteral("veröffentlicht am:"), FVeroeffentlicht);
    AddZeile(QStringLiteral("Interner Link:"), TdmBlogToTemplate::EntryFileName(FId));
    AddBreak();
    // A text of nothing but white space is skipped together with its break, which avoids empty
    // gaps.
    for (const QString &text : {FTitel, FAufmacher, FText})
        if (!text.trimmed().isEmpty()) {
            AddTextBlock(text);
            AddBreak();
        }
}

void Tam_rvBlogEintragKarte::Kategorien()
{
    if (FKategorien.isEmpty())
        return;
    AddHeading(QStringLiteral("Kategorien"));
    for (const QString &name : FKategorien)
        AddText(name);
    AddBreak();
}
