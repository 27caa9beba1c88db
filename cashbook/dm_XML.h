#pragma once

#include <QString>

// The category exchange file "Export_KUB_Kategorien_*.xml" (root EXPORT_QJ_KUBKAT, element
// QJ_KUBKAT with one child per category carrying KURZ, BEZ and GUID). A category is known
// across databases by its GUID: a known GUID updates the row, a new one adds a row. Special
// characters travel as the escape words of the program's XML files ("_UND_" for "&" ...).
// The file is read and written here; the categories are taken and given their GUIDs by the
// cash book's service.
class TdmXML {
public:
    // Imports the file in one write action and tells how many categories it took. False when
    // the file is missing or damaged, or when a short name already belongs to a category with
    // another GUID (then nothing is imported).
    bool ImportKategorien(const QString &FileName);
    // Writes every category into FileName; a category without GUID gets one first. The number
    // of categories written.
    int ExportKategorien(const QString &FileName);
};

// "&" -> "_UND_", "<>" -> "_UNGLEICH_", "<" -> "_KLEINERALS_", ">" -> "_GROESSERALS_",
// CR LF -> "_CRLF_", tab -> "_TAB_", '"' -> "_ANFUEHR_": what the import decodes.
QString EncodeXmlTokens(const QString &Text);

TdmXML &dmXML();
void FreeDmXML();
