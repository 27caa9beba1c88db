#include "dParAdrGlobal.h"

#include "CaseMap.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Recht.h"
#include "vz7_Tacho.h"
#include "vz7_fib.h"
#include "vz7_str_scramble.h"
#include "vz7_sys.h"

#include <QTabWidget>

namespace {

const QString kEd = QStringLiteral("ED_");
const QString kXx = QStringLiteral("XX_");
const QString kClient = QStringLiteral("CLIENT_");

TParKlassen Klassen()
{
    TParKlassen klassen;
    klassen.Modul = QStringLiteral("dParAdrGlobal");
    klassen.MitFarbCombo = true;
    return klassen;
}

}  // namespace

Td_ParAdrGlobal::Td_ParAdrGlobal(QWidget *parent)
    : Td_FormF2(parent),
      trans(Datenbank().dbMandant.Connection()),
      qu(trans),
      dt(trans),
      tacho(new TvzkTacho(this)),
      dt_PAR(trans),
      GueltigAb(TDateTime::encodeDate(1990, 1, 1))
{
    setObjectName(QStringLiteral("d_ParAdrGlobal"));
    resize(637, 433);
    tacho->setObjectName(QStringLiteral("tacho"));
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    InsertClient(pc);
    ClientSuffix = UpperChars(GetComputerNameStr());
}

Td_ParAdrGlobal::~Td_ParAdrGlobal() = default;

QString Td_ParAdrGlobal::ParKey(const QObject *Control) const
{
    const QString name = Control->objectName();
    if (HatParPrefix(name, kEd) || HatParPrefix(name, kXx))
        return UpperChars(name.mid(kEd.size()));
    if (HatParPrefix(name, kClient))
        return UpperChars(name.mid(kClient.size()) + u'_' + ClientSuffix);
    return QString();
}

QList<TParWert> Td_ParAdrGlobal::ParWerte()
{
    QList<TParWert> werte;
    for (QObject *control : ParKomponenten(this)) {
        const QString key = ParKey(control);
        if (key.isEmpty())
            continue;
        TParWert wert{control, key, ParControlWert(control, Klassen())};
        if (HatParPrefix(control->objectName(), kXx)) {
            const QString klar = wert.Wert;
            wert.Wert = EncodeHexXorText(klar, key);
            CheckParWertLaenge(key, wert.Wert,
                               QStringLiteral("Verschlüsselt braucht jedes Zeichen zwei Stellen: der Text darf höchstens "
                                              "%1 Zeichen lang sein.")
                                   .arg(ParWertLaenge / 2));
        } else {
            CheckParWertLaenge(key, wert.Wert);
        }
        werte.append(wert);
    }
    return werte;
}

void Td_ParAdrGlobal::Laden()
{
    DoBeforeLoad();
    if (AdrId != 0)
        SetSQL(qu, QStringLiteral("SELECT * FROM QJ_ADR_PAR WHERE ADR_ID=%1 ORDER BY NAME").arg(AdrId));
    else
        SetSQL(qu, QStringLiteral("SELECT * FROM QJ_ADR_PAR WHERE ADR_ID IS NULL ORDER BY NAME"));
    ExecQuery(qu);
    const QString suffix = u'_' + ClientSuffix;
    for (; !qu.eof(); qu.next()) {
        const QString name = qu.field(QStringLiteral("NAME")).asText();
        QString wert = qu.field(QStringLiteral("WERT")).asText();
        QObject *control = findChild<QObject *>(kEd + name);
        if (!control) {
            control = findChild<QObject *>(kXx + name);
            if (control)
                wert = DecodeHexXorText(wert, name);
        }
        if (!control)
            control = findChild<QObject *>(kClient + QString(name).remove(suffix));
        if (control)
            SetParControlWert(control, wert, Klassen());
    }
    qu.close();
    DoAfterLoad();
}

bool Td_ParAdrGlobal::FindPar(const QString &Key)
{
    const QString adr = AdrId != 0 ? QStringLiteral("=%1").arg(AdrId) : QStringLiteral(" IS NULL");
    OpenSQL(dt_PAR, QStringLiteral("SELECT * FROM QJ_ADR_PAR WHERE UPPER(NAME)=") + StringToSQL(UpperChars(Key)) +
                        QStringLiteral(" AND ADR_ID") + adr);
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

void Td_ParAdrGlobal::Speichern()
{
    SpeichereParWerte(ParWerte(), trans, [this](const TParWert &Wert) { SetPar(Wert.Key, Wert.Wert); },
                      [this] { DoAfterSave(); });
}

void Td_ParAdrGlobal::DoBeforeLoad() {}
void Td_ParAdrGlobal::DoAfterLoad() {}
void Td_ParAdrGlobal::DoAfterSave() {}

bool Td_ParAdrGlobal::CloseQuery()
{
    if (ModalResult() == mrOk)
        ParWerte();
    return Td_FormF2::CloseQuery();
}

bool Td_ParAdrGlobal::LadenZeigenSchliessen()
{
    AdrId = ExecSelectInteger(qu, QStringLiteral("SELECT MAX(ID) FROM QJ_ADR WHERE ART=\"B\""));
    Laden();
    show();
    close();
    RollbackRetainingIfActive(trans);
    return true;
}

bool Td_ParAdrGlobal::Execute(const QString &Caption, int AdrId)
{
    this->AdrId = AdrId;
    QString caption = Caption;
    if (AdrId != 0 && ExecSelectByID(qu, QStringLiteral("QJ_ADR"), AdrId) != 0)
        caption += QStringLiteral(" für Bearbeiter ") + qu.field(QStringLiteral("KURZ")).asText();
    setWindowTitle(caption);
    Laden();
    if (ShowModal() != mrOk) {
        RollbackRetainingIfActive(trans);
        return false;
    }
    Speichern();
    dmFast().LoadAll();
    dmRecht().LoadRechte();
    Datenbank().PostParameterGeaendert();
    return true;
}
