#include "dm_XML.h"

#include "Exceptions.h"
#include "OrgFenster.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "jqn_XMLFile.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <QUuid>

#include <memory>

using namespace OrgFenster;

QString EncodeXmlTokens(const QString &Text)
{
    QString s = Text;
    s.replace(u'&', QStringLiteral("_UND_"));
    s.replace(QStringLiteral("<>"), QStringLiteral("_UNGLEICH_"));
    s.replace(u'<', QStringLiteral("_KLEINERALS_"));
    s.replace(u'>', QStringLiteral("_GROESSERALS_"));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("_CRLF_"));
    s.replace(u'\t', QStringLiteral("_TAB_"));
    s.replace(u'"', QStringLiteral("_ANFUEHR_"));
    return s;
}

TdmXML::TdmXML()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr)
{
}

bool TdmXML::ImportKategorien(const QString &FileName)
{
    std::unique_ptr<TjqnXMLFile> xml;
    if (!OpenXmlFile(xml, FileName, QStringLiteral("EXPORT_QJ_KUBKAT")))
        return false;
    TjqnXMLElementFile *liste = xml->ElementByName(QStringLiteral("QJ_KUBKAT"));
    if (!liste)
        return true;
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    aktion.Bind(qu);
    int anzahl = 0;
    for (int i = 0; i < liste->ChildCount(); ++i) {
        const TjqnXmlElement &k = *liste->Child(i);
        const QString kurz = XmlValue(k, QStringLiteral("KURZ"), QString());
        const QString bez = XmlValue(k, QStringLiteral("BEZ"), QString());
        const QString guid = XmlValue(k, QStringLiteral("GUID"), QString());
        if (guid.isEmpty())
            continue;
        qu.setSql(QStringLiteral("SELECT ID FROM QJ_KUBKAT WHERE GUID=:GUID"));
        qu.param(QStringLiteral("GUID")).setText(guid);
        qu.execute();
        const bool neu = qu.eof();
        const int id = neu ? Datenbank().GenID(QStringLiteral("QJ_KUBKAT")) : qu.field(0).asInt();
        qu.close();
        // A short name of another category ends the import before the database refuses it.
        qu.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBKAT WHERE UPPER(KURZ)=UPPER(:KURZ) AND ID<>:ID"));
        qu.param(QStringLiteral("KURZ")).setText(kurz);
        qu.param(QStringLiteral("ID")).setInt(id);
        qu.execute();
        const bool doppelt = qu.field(0).asInt() > 0;
        qu.close();
        if (doppelt) {
            ShowInfoBox(QStringLiteral("Die Kategorie \"%1\" gibt es bereits mit einer anderen GUID.\r"
                                       "Es wurden keine Kategorien importiert.")
                            .arg(kurz));
            return false;
        }
        qu.setSql(neu ? QStringLiteral("INSERT INTO QJ_KUBKAT ( ID,  KURZ,  BEZ,  ERFASSTVON,  ERFASSTAM,  GUID) "
                                       "VALUES  (:ID, :KURZ, :BEZ, :ERFASSTVON, :ERFASSTAM, :GUID)")
                      : QStringLiteral("UPDATE QJ_KUBKAT SET   KURZ = :KURZ,  BEZ = :BEZ,  ERFASSTVON = "
                                       ":ERFASSTVON,  ERFASSTAM = :ERFASSTAM,  GUID = :GUID WHERE ID =:ID"));
        qu.param(QStringLiteral("ID")).setInt(id);
        TextOderNull(qu, "KURZ", kurz);
        TextOderNull(qu, "BEZ", bez);
        IntOderNull(qu, "ERFASSTVON", Datenbank().BearbeiterID());
        qu.param(QStringLiteral("ERFASSTAM")).setDateTime(Jetzt());
        qu.param(QStringLiteral("GUID")).setText(guid);
        qu.execute();
        ++anzahl;
    }
    aktion.Commit();
    ShowInfoBox(QString::number(anzahl) + QStringLiteral(" Kategorien importiert."));
    return true;
}

int TdmXML::ExportKategorien(const QString &FileName)
{
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    aktion.Bind(qu);
    TjqnXMLFile xml(QStringLiteral("EXPORT_QJ_KUBKAT"));
    xml.ExtVersion = true;  // the values as leaf elements
    TjqnXMLElementFile *liste = xml.Add(nullptr, QStringLiteral("QJ_KUBKAT"));
    int anzahl = 0;
    FbQuery guid(aktion.Transaktion());
    guid.setSql(QStringLiteral("UPDATE QJ_KUBKAT SET GUID=:GUID WHERE ID=:ID"));
    qu.setSql(QStringLiteral("SELECT ID, KURZ, BEZ, GUID FROM QJ_KUBKAT ORDER BY ID"));
    for (qu.execute(); !qu.eof(); qu.next()) {
        QString g = qu.field(3).asText().trimmed();
        if (g.isEmpty()) {
            g = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            guid.param(QStringLiteral("GUID")).setText(g);
            guid.param(QStringLiteral("ID")).setInt(qu.field(0).asInt());
            guid.execute();
        }
        TjqnXMLElementFile *k = xml.Add(liste, QStringLiteral("KATEGORIE"));
        k->SetAttr(QStringLiteral("KURZ"), EncodeXmlTokens(qu.field(1).asText()));
        k->SetAttr(QStringLiteral("BEZ"), EncodeXmlTokens(qu.field(2).asText()));
        k->SetAttr(QStringLiteral("GUID"), g);
        ++anzahl;
    }
    qu.close();
    xml.SaveToFile(FileName);
    aktion.Commit();
    return anzahl;
}

TdmXML &dmXML()
{
    return SingleInstance<TdmXML>::get();
}

void FreeDmXML()
{
    SingleInstance<TdmXML>::release();
}
