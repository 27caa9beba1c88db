#include "dParAdrGlobal.h"

#include "CaseMap.h"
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
    if (AdrId != 0)
        SetSQL(qu, QStringLiteral("SELECT * FROM QJ_ADR_PAR WHERE ADR_ID=%1 ORDER BY NAME").arg(AdrId));
    else
        SetSQL(qu, QStringLiteral("SELECT * FROM QJ_ADR_PAR WHERE ADR_ID IS NULL ORDER BY NAME"));
    QList<TParZeile> zeilen;
    for (ExecQuery(qu); !qu.eof(); qu.next())
        zeilen.append({qu.field(QStringLiteral("NAME")).asText(), qu.field(QStringLiteral("WERT")).asText()});
    qu.close();
    return zeilen;
}

bool Td_ParAdrGlobal::FindPar(const QString &Key)
{
    const QString adr = AdrId != 0 ? QStringLiteral("=%1").arg(AdrId) : QStringLiteral(" IS NULL");
    TSqlWerte werte;
    OpenSQL(dt_PAR,
            QStringLiteral("SELECT * FROM QJ_ADR_PAR WHERE UPPER(NAME)=")
                + werte.Platzhalter(QStringLiteral("NAME"), UpperChars(Key)) + QStringLiteral(" AND ADR_ID") + adr,
            werte);
    return dt_PAR.recordCount() > 0;
}

void Td_ParAdrGlobal::SetPar(const QString &Key, const QString &Value)
{
    const QString key = UpperChars(Key);
    if (FindPar(key)) {
        const int id = dt_PAR.field(QStringLiteral("ID")).asInt();
        SetSQL(qu, QStringLiteral("UPDATE QJ_ADR_PAR SET   WERT = :WERT WHERE ID =:ID"));
        SetParamInteger(qu, QStringLiteral("ID"), id);
    } else {
        SetSQL(qu, QStringLiteral("INSERT INTO QJ_ADR_PAR ( ID,  ADR_ID,  NAME,  WERT,  VON,  BIS) VALUES  "
                                  "(:ID, :ADR_ID, :NAME, :WERT, :VON, :BIS)"));
        SetParamInteger(qu, QStringLiteral("ID"), Datenbank().GenID(QStringLiteral("QJ_ADR_PAR")));
        SetParamIntegerOrNull(qu, QStringLiteral("ADR_ID"), AdrId);
        SetParamString(qu, QStringLiteral("NAME"), key);
        SetParamDate(qu, QStringLiteral("VON"), GueltigAb);
        qu.param(QStringLiteral("BIS")).setNull();
    }
    SetParamString(qu, QStringLiteral("WERT"), Value);
    ExecQuery(qu);
}

bool Td_ParAdrGlobal::LadenZeigenSchliessen()
{
    AdrId = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART=\"B\""));
    return TParameterForm::LadenZeigenSchliessen();
}

bool Td_ParAdrGlobal::Execute(const QString &Caption, int AdrId)
{
    this->AdrId = AdrId;
    QString caption = Caption;
    if (AdrId != 0 && ExecSelectByID(qu, QStringLiteral("QJ_ADR"), AdrId) != 0)
        caption += QStringLiteral(" für Bearbeiter ") + qu.field(QStringLiteral("KURZ")).asText();
    setWindowTitle(caption);
    return Ausfuehren(true);
}
