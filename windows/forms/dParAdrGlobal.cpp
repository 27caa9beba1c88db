/*
 * Supplies a parameter form with the settings rows of one AdrId. Both entry points, Execute and
 * LadenZeigenSchliessen, set AdrId before they hand over to the base form, because ParZeilen reads
 * and SetPar writes the rows of whatever AdrId holds at that moment.
 */
#include "dParAdrGlobal.h"

#include "dm_Datenbank.h"
#include "vz7_fib.h"

namespace {

TParKlassen Klassen()
{
    TParKlassen klassen;
    klassen.Modul = QStringLiteral("dParAdrGlobal");
    klassen.MitFarbCombo = true;
    klassen.MitXX = true;
    return klassen;
}

}  // namespace

Td_ParAdrGlobal::Td_ParAdrGlobal(QWidget *parent)
    : TParameterForm(parent, Klassen()), GueltigAb(TDateTime::encodeDate(1990, 1, 1))
{
    setObjectName(QStringLiteral("d_ParAdrGlobal"));
    resize(637, 433);
}

void Td_ParAdrGlobal::ParOeffnen() {}

QList<TParZeile> Td_ParAdrGlobal::ParZeilen()
{
    // IS NOT DISTINCT FROM also matches NULL with NULL. With a plain = the rows for all users,
    // whose ADR_ID is NULL, would not be found.
    SetSQL(qu, QStringLiteral("SELECT ID, NAME, WERT FROM QJ_ADR_PAR WHERE ADR_ID IS NOT DISTINCT FROM :ADR_ID "
                              "ORDER BY NAME, ID"));
    SetParamIntegerOrNull(qu, QStringLiteral("ADR_ID"), AdrId);
    QList<TParZeile> zeilen;
    // The fields are read by position, so the column order ID, NAME, WERT of the SELECT must stay.
    for (ExecQuery(qu); !qu.eof(); qu.next())
        zeilen.append({qu.field(0).asInt(), qu.field(1).asText(), qu.field(2).value()});
    qu.close();
    return zeilen;
}

ParameterDienst::TGelesen Td_ParAdrGlobal::SetPar(TSchreibAktion &Aktion, const QString &Key, const QString &Value,
                                                  const ParameterDienst::TGelesen &Gelesen)
{
    return ParameterDienst::SpeichereFuerBearbeiter(Aktion, AdrId, Key, Value, Gelesen, GueltigAb);
}

bool Td_ParAdrGlobal::LadenZeigenSchliessen()
{
    AdrId = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART=\"B\""));
    return TParameterForm::LadenZeigenSchliessen();
}

bool Td_ParAdrGlobal::Execute(const QString &Caption, int AdrId)
{
    // The parameter hides the member of the same name, hence this->.
    this->AdrId = AdrId;
    QString caption = Caption;
    // The name is taken from qu at once, as ParZeilen reuses qu for its own query. Without a
    // matching record the caption stays as passed and the dialog still opens.
    if (AdrId != 0 && ExecSelectByID(qu, QStringLiteral("QJ_ADR"), AdrId) != 0)
        caption += QStringLiteral(" für Bearbeiter ") + qu.field(QStringLiteral("KURZ")).asText();
    setWindowTitle(caption);
    return Ausfuehren(true);
}
