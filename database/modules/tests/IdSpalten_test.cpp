// The list of columns that name rows without a key, held against the program's definition.

#include "IdSpalten.h"

#include "ProgramDefinition.h"
#include "jqnFIBDef.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

bool IstGanzzahl(const TFieldItem &Feld)
{
    const TDomainItem *domain = Feld.GetDomain();
    const QString typ = domain ? domain->DataType() : QString();
    return typ == u"INTEGER" || typ == u"SMALLINT" || typ == u"BIGINT";
}

bool HatSchluessel(const TTableItem &Tabelle, const QString &Feld)
{
    for (int k = 0; k < Tabelle.ForeignKeys().Count(); ++k)
        if (Tabelle.ForeignKeys().Items(k)->Field() == Feld)
            return true;
    return false;
}

// "Ziel" or "Ziel wenn ART IN ('K')" for each entry of the column.
QStringList Ziele(const QString &Tabelle, const QString &Feld)
{
    QStringList ziele;
    for (const TSpalteOhneSchluessel &s : SpaltenOhneSchluessel())
        if (s.Spalte.Tabelle == Tabelle && s.Spalte.Feld == Feld)
            for (const QString &ziel : s.Ziele)
                ziele << (s.Spalte.ArtFeld.isEmpty() ? ziel
                                                     : QStringLiteral("%1 wenn %2 IN (%3)")
                                                           .arg(ziel, s.Spalte.ArtFeld, s.Spalte.Arten));
    return ziele;
}

}  // namespace

// Every integer column of the definition but a primary key has a key, or the list names the
// tables whose rows it names, or it is named as naming none: a new column fails here until it
// is classified. Every entry is a column of the definition without a key, its kind column is
// there, and every table it names has a generator of its name.
TEST(IdSpalten, EveryIntegerColumnWithoutAKeyIsListedWithTheTablesItNamesOrAsNamingNone)
{
    TJqnFIBDef definition;
    ReadProgramDefinition(definition);
    QSet<QString> gelistet;
    for (const TSpalteOhneSchluessel &s : SpaltenOhneSchluessel())
        gelistet.insert(s.Spalte.Tabelle + u'.' + s.Spalte.Feld);
    const QSet<QString> ohneZiel(ZahlenspaltenOhneZiel().begin(), ZahlenspaltenOhneZiel().end());
    EXPECT_EQ(ohneZiel.size(), ZahlenspaltenOhneZiel().size()) << "a column named twice";

    const TIBdefTableCollection &tabellen = definition.Table();
    int ohneSchluessel = 0;
    for (int t = 0; t < tabellen.Count(); ++t) {
        const TTableItem &tabelle = *tabellen.Items(t);
        for (int f = 0; f < tabelle.Fields().Count(); ++f) {
            const TFieldItem &feld = *tabelle.Fields().Items(f);
            if (feld.PrimaryIndex() || !IstGanzzahl(feld) || HatSchluessel(tabelle, feld.Name()))
                continue;
            ++ohneSchluessel;
            const QString spalte = tabelle.Name() + u'.' + feld.Name();
            EXPECT_TRUE(gelistet.contains(spalte) != ohneZiel.contains(spalte))
                << spalte.toStdString() << (gelistet.contains(spalte) ? " is listed twice" : " names which table?");
        }
    }
    EXPECT_GT(ohneSchluessel, 300) << "the definition was read";
    for (const QString &spalte : ZahlenspaltenOhneZiel()) {
        const TTableItem *tabelle = tabellen.Find(spalte.section(u'.', 0, 0));
        const TFieldItem *feld = tabelle ? tabelle->Fields().Find(spalte.section(u'.', 1)) : nullptr;
        EXPECT_TRUE(feld && IstGanzzahl(*feld) && !feld->PrimaryIndex() && !HatSchluessel(*tabelle, feld->Name()))
            << spalte.toStdString() << " is no integer column without a key";
    }

    QSet<QString> eintraege;
    for (const TSpalteOhneSchluessel &s : SpaltenOhneSchluessel()) {
        const QString spalte = s.Spalte.Tabelle + u'.' + s.Spalte.Feld;
        SCOPED_TRACE(spalte.toStdString());
        const TTableItem *tabelle = tabellen.Find(s.Spalte.Tabelle);
        ASSERT_NE(tabelle, nullptr);
        const TFieldItem *feld = tabelle->Fields().Find(s.Spalte.Feld);
        ASSERT_NE(feld, nullptr);
        EXPECT_TRUE(IstGanzzahl(*feld));
        EXPECT_FALSE(HatSchluessel(*tabelle, s.Spalte.Feld)) << "its key names the table";
        if (!s.Spalte.ArtFeld.isEmpty()) {
            EXPECT_NE(tabelle->Fields().Find(s.Spalte.ArtFeld), nullptr) << s.Spalte.ArtFeld.toStdString();
            EXPECT_FALSE(s.Spalte.Arten.isEmpty());
            EXPECT_FALSE(s.Ziele.isEmpty()) << "a kind that names nothing is left out";
        }
        for (const QString &ziel : s.Ziele) {
            EXPECT_NE(tabellen.Find(ziel), nullptr) << ziel.toStdString();
            EXPECT_NE(definition.Generator().Find(ziel), nullptr) << ziel.toStdString() << " has no generator";
            const QString eintrag = spalte + u' ' + s.Spalte.Ausdruck() + u' ' + ziel;
            EXPECT_FALSE(eintraege.contains(eintrag)) << "listed twice: " << eintrag.toStdString();
            eintraege.insert(eintrag);
        }
    }
}

// The columns that named the rows of a gone child, household or address to a new one: each
// names what the data model says, by its kind where it has one.
TEST(IdSpalten, ColumnsNameTheTablesOfTheirKinds)
{
    const struct {
        const char *Tabelle, *Feld;
        QStringList Ziele;
    } faelle[] = {
        {"QJ_PLANER", "PERSON_ID",
         {"QJ_KITA wenn ART IN ('X')", "QJ_ADR wenn ART IN ('M')", "QJ_KIND wenn ART IN ('K')"}},
        {"QJ_WIEDERV", "WVFUERWEN_ID",
         {"QJ_ADR wenn WVART IN ('A','M')", "QJ_ELTERN wenn WVART IN ('E')", "QJ_KIND wenn WVART IN ('K')"}},
        {"QJ_BEILISX", "KIND_ID", {"QJ_KIND"}},
        {"QJ_BEILISX", "ELT_ID", {"QJ_ELTERN"}},
        {"QJ_RECH", "KIND_ID", {"QJ_KIND"}},
        {"QJ_LOGBUCH", "ART_ID",
         {"QJ_ADR wenn KATEGORIE IN (10)", "QJ_KINDHIS wenn KATEGORIE IN (11)", "QJ_PAR wenn KATEGORIE IN (12)"}},
        {"QJ_LOGBUCH", "BEARBEITER_ID", {"QJ_ADR"}},
        {"QJ_BRIEFADR", "BETRIFFT_ID", {"QJ_ELTERN", "QJ_KIND"}},
        {"QJ_JAADRNUM", "ADR_ID", {"QJ_ADR"}},
        {"QJ_RECHTE", "RECHT_ID", {}},
        {"QJ_ADR", "ARCHIVIERT_LBID", {"QJ_LOGBUCH"}},
        {"QJ_ELTERN", "ARCHIVIERT_LBID", {"QJ_LOGBUCH"}},
        {"QJ_KIND", "ARCHIVIERT_LBID", {"QJ_LOGBUCH"}},
        {"QJ_KINDHIS", "GRUPPEALT", {"QJ_GRUPPE"}},
        {"QJ_KINDHIS", "NACHGRUPPE", {"QJ_GRUPPE"}},
        {"QJ_KIND", "ANMELDKITA", {"QJ_KITA"}},
        {"QJ_XKTLAUF", "FUER_KITA", {"QJ_KITA"}},
        {"QJ_KINDHIS", "ELTHISPERSONENANZ", {"QJ_BEISTUFE_S"}},
        {"QJ_MITHIS", "VERGUETUNG", {"QJ_UNIVERS"}},
        {"QJ_POST2X", "ID_3X",
         {"QJ_ADR wenn QUELLE IN (1,2,7,8)", "QJ_ELTERN wenn QUELLE IN (3)", "QJ_KIND wenn QUELLE IN (4)",
          "QJ_GRUPPE wenn QUELLE IN (6)"}},
        {"QJ_POSTEINGX", "ID_3X", {"QJ_KIND", "QJ_ELTERN", "QJ_ADR", "QJ_KINDHIS"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.Feld);
        EXPECT_EQ(Ziele(QString::fromLatin1(fall.Tabelle), QString::fromLatin1(fall.Feld)), fall.Ziele);
    }
}
