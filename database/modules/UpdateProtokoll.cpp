#include "UpdateProtokoll.h"

#include "qj_admin.h"

void TUpdateProtokoll::Add(const QStringList &Notes, const QStringList &Details)
{
    if (Notes.isEmpty() && Details.isEmpty())
        return;
    m_notes << Notes;
    m_details << Details;
    UpgradeProtocol(m_notes, m_details, m_kopie);
}
