/*
 * Carries cash-book categories between databases as an XML file. Export fetches the categories
 * with their GUIDs from the cash-book service, escapes their texts and saves the tree; import
 * reads the tree into a list and hands it to the service in one call. The GUID identifies a
 * category on both ways, so entries lacking one are left out of the import.
 */
#include "dm_XML.h"

#include "SingleInstances.h"
#include "dm_KUB.h"
#include "jqn_XMLFile.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

#include <memory>

QString EncodeXmlTokens(const QString &Text)
{
    QString s = Text;
    s.replace(u'&', QStringLiteral("_UND_"));
    // Must run before the single brackets are replaced: "a<>b" becomes "a_UNGLEICH_b", but would
    // otherwise end as "a_KLEINERALS__GROESSERALS_b".
    s.replace(QStringLiteral("<>"), QStringLiteral("_UNGLEICH_"));
    s.replace(u'<', QStringLiteral("_KLEINERALS_"));
    s.replace(u'>', QStringLiteral("_GROESSERALS_"));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("_CRLF_"));
    s.replace(u'\t', QStringLiteral("_TAB_"));
    s.replace(u'"', QStringLiteral("_ANFUEHR_"));
    return s;
}

bool TdmXML::ImportKategorien(const QString &FileName)
{
    std::unique_ptr<TjqnXMLFile> xml;
    if (!OpenXmlFile(xml, FileName, QStringLiteral("EXPORT_QJ_KUBKAT")))
        return false;
    TjqnXMLElementFile *liste = xml->ElementByName(QStringLiteral("QJ_KUBKAT"));
    // A file that opens but has no category list counts as success; nothing is imported and no
    // message appears.
    if (!liste)
        return true;
    QList<TKubKategorieGuid> kategorien;
    for (int i = 0; i < liste->ChildCount(); ++i) {
        const TjqnXmlElement &k = *liste->Child(i);
        const TKubKategorieGuid kategorie{XmlValue(k, QStringLiteral("KURZ"), QString()),
                                          XmlValue(k, QStringLiteral("BEZ"), QString()),
                                          XmlValue(k, QStringLiteral("GUID"), QString())};
        if (!kategorie.Guid.isEmpty())
            kategorien << kategorie;
    }
    QString doppelt;
    // The whole list goes over at once so that a clash can refuse it as a unit; doppelt then names
    // the category for the message.
    if (!dmKUB().KategorienUebernehmen(kategorien, doppelt)) {
        ShowInfoBox(QStringLiteral("Die Kategorie \"%1\" gibt es bereits mit einer anderen GUID.\r"
                                   "Es wurden keine Kategorien importiert.")
                        .arg(doppelt));
        return false;
    }
    // Counts the entries handed over, updated categories as well as new ones.
    ShowInfoBox(QString::number(kategorien.size()) + QStringLiteral(" Kategorien importiert."));
    return true;
}

int TdmXML::ExportKategorien(const QString &FileName)
{
    TjqnXMLFile xml(QStringLiteral("EXPORT_QJ_KUBKAT"));
    xml.ExtVersion = true;  // the values as leaf elements
    TjqnXMLElementFile *liste = xml.Add(nullptr, QStringLiteral("QJ_KUBKAT"));
    const QList<TKubKategorieGuid> kategorien = dmKUB().KategorienMitGuid();
    for (const TKubKategorieGuid &kategorie : kategorien) {
        TjqnXMLElementFile *k = xml.Add(liste, QStringLiteral("KATEGORIE"));
        k->SetAttr(QStringLiteral("KURZ"), EncodeXmlTokens(kategorie.Kurz));
        k->SetAttr(QStringLiteral("BEZ"), EncodeXmlTokens(kategorie.Bez));
        k->SetAttr(QStringLiteral("GUID"), kategorie.Guid);
    }
    xml.SaveToFile(FileName);
    return kategorien.size();
}

TdmXML &dmXML()
{
    return SingleInstance<TdmXML>::get();
}

void FreeDmXML()
{
    SingleInstance<TdmXML>::release();
}
