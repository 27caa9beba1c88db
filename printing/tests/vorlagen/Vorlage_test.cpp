/*
 * Prints a small letter template and compares the finished document line by line, which tests the
 * template engine and the variable providers together. The engine reports each variable to
 * OnVariable, which picks a provider by the part before the first dot. For the repeated block it
 * calls OnNextRecord, which moves to the next child and stores its id in kind, where OnVariable
 * finds it. Both callbacks therefore depend on the fixture's state and on the rows inserted
 * beforehand.
 */
#include "../../templates/tests/support/TemplateRun.h"
#include "../variables/support/VariablenTest.h"

#include "dm_GetAdr.h"
#include "dm_GetGruppe.h"
#include "dm_GetKUB.h"
#include "dm_GetKind.h"
#include "dm_GetKita.h"
#include "dm_Get_DT.h"

namespace {

// A letter to a guardian about her two children, with a facility, a group and a cash-book
// entry: a variable "ADR.ANREDE" goes to the provider of its prefix.
class VorlageTest : public VariablenTest {
protected:
    void SetUp() override
    {
        VariablenTest::SetUp();
        Execute({
            "INSERT INTO QJ_BEITRAG (ID, ART, BEZ, BETREUUNG) VALUES (21, 'KG', 'Kita ganztags', 'K')",
            "INSERT INTO QJ_KITA (ID, KURZ, OEFFVV) VALUES (321, 'Kita Regen', '07:30')",
            "INSERT INTO QJ_GRUPPE (ID, KITA_ID, GRUPPE, KURZ, MIT1_ID, GFKIBIZ) VALUES (421, 321, 'Regengruppe', "
            "'Regen', 9003, 1)",
            "INSERT INTO QJ_ELTERN (ID, KURZ, EB1ID) VALUES (6000, 'Familie Muster', 9001)",
            "INSERT INTO QJ_KIND (ID, KURZ, NAM, VOR, ELT_ID, GEB) VALUES (6001, 'Anna', 'Muster', 'Anna', 6000, "
            "'2019-05-01')",
            "INSERT INTO QJ_KIND (ID, KURZ, NAM, VOR, ELT_ID, GEB) VALUES (6002, 'Ben', 'Muster', 'Ben', 6000, "
            "'2021-01-10')",
            "INSERT INTO QJ_KINDHIS (ID, KIND_ID, ELT_ID, DATUM, STATUS, NACHART, NACHKITA, BEITRAGSFREI) "
            "VALUES (60011, 6001, 6000, '2022-08-01', 'A', 21, 321, 0)",
            "INSERT INTO QJ_KINDGRUPPE (ID, KIND_ID, GRUPPE_ID, VON) VALUES (60012, 6001, 421, '2023-01-01')",
            "INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (531, 'Handkasse', 'K')",
            "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BELEG, BETRAG, DATUM) VALUES (831, 531, 'x', 'Q-1', -5, "
            "'2024-03-01')",
        });
        // GetBelegVariable takes an open dataset instead of an id, so the entry is read here,
        // after its row has been inserted.
        beleg = std::make_unique<FbDataSet>(tr());
        beleg->setSelectSql(QStringLiteral("SELECT * FROM QJ_KUBEA WHERE ID=831"));
        beleg->open();
        // The name keeps its later dots: "KITA.KOMMUNE.PLZORT" splits into KITA and
        // "KOMMUNE.PLZORT". The KITA branch must pass the whole variable as default, because
        // GetKitaVariable recognises municipality variables by the prefix of the default. An
        // unknown prefix leaves Value as it came.
        run.engine.OnVariable = [this](QObject *, const QString &Variable, QString &Value) {
            const QString prefix = Variable.section(u'.', 0, 0);
            const QString name = Variable.section(u'.', 1);
            if (prefix == u"ADR")
                dmGetAdr().GetAdrVariable(9001, name, Value, TDateTime(), Variable, true);
            else if (prefix == u"KIND")
                dmGetKind().GetKindVariable(kind, name, Value, QString(), false, TDateTime());
            else if (prefix == u"KITA")
                dmGetKita().GetKitaVariable(321, name, Value, Variable, true);
            else if (prefix == u"GRUPPE")
                dmGetGruppe().GetGruppeVariable(421, name, Value, QString(), false);
            else if (prefix == u"BELEG")
                dmGet_DT().GetBelegVariable(*beleg, name, Value, QString(), false);
        };
        // With two children the calls give index 0 (6001), index 1 (6002) and then index 2, which
        // sets Ende and puts kind back to 0. The range check comes before the list access, so
        // kinder is not read past its end.
        run.engine.OnNextRecord = [this](QObject *, const QString &, bool First, bool &Ende) {
            index = First ? 0 : index + 1;
            Ende = index >= kinder.size();
            kind = Ende ? 0 : kinder[index];
        };
    }

    TemplateRun run;
    std::unique_ptr<FbDataSet> beleg;
    const QList<int> kinder = {6001, 6002};
    qsizetype index = 0;
    int kind = 0;
};

TEST_F(VorlageTest, TemplateWithVariablesOfEveryProvider)
{
    // The lines between .BEGIN and .END are repeated for the records of OnNextRecord; the lines
    // around them are printed once.
    run.write(QStringLiteral("brief.txt"),
              QStringLiteral("&ADR.ANREDE&,\\par\r\n"
                             "&KITA.KITAKURZ& ab &KITA.OEFFVV& Uhr, &KITA.KOMMUNE.PLZORT&\\par\r\n"
                             ".BEGIN=KINDER\r\n"
                             "&KIND.VORNAME_NACHNAME& (&KIND.ALTER&) &KIND.GRUPPEL& &KIND.BEITRAGSART&\\par\r\n"
                             ".END\r\n"
                             "Gruppe &GRUPPE.GFKIBIZK& bei &GRUPPE.ERZIEHERIN_1&\\par\r\n"
                             "Beleg &BELEG.BELEGNUMMER&: &BELEG.AUSGABE& EUR aus &BELEG.KASSENBUCH&\\par\r\n"));
    // The ages hold for a date from 2024-01-10 to 2024-04-30: Ben turns 3 on the first day, and
    // Anna turns 5 on the day after the last. The line " ()  " is the block printed with kind 0.
    // The entry's BETRAG of -5 appears as an expense of 5,00.
    EXPECT_EQ(DocumentLines(run.print(QStringLiteral("brief.txt"))),
              QStringList({QStringLiteral("Sehr geehrte Frau Muster,"),
                           QStringLiteral("Kita Regen ab 07:30 Uhr, "),
                           QStringLiteral("Anna Muster (4 Jahre) Regen KG"),
                           QStringLiteral("Ben Muster (3 Jahre)  "),
                           QStringLiteral(" ()  "),
                           QStringLiteral("Gruppe I bei Meier"),
                           QStringLiteral("Beleg Q-1: 5,00 EUR aus Handkasse")}));
}

}  // namespace
