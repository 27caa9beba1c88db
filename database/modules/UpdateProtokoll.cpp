/*
 * Gathers upgrade notes into a protocol whose stored path arms the box.
 */
#include "UpdateProtokoll.h"

#include "qj_admin.h"

void TUpdateProtokoll::Add(const QStringList &Notes, const QStringList &Details)
{
    if (Notes.isEmpty() && Details.isEmpty())
        return;
    m_notes << Notes;
    m_details << Details;
    m_pfad = WriteUpgradeProtocol(m_notes, m_details, m_kopie);
}

void TUpdateProtokoll::Zeigen()
{
    if (m_pfad.isEmpty())
        return;
    ShowUpgradeProtocol(m_pfad, m_notes, m_details, m_kopie);
    // Notes and details stay, so a later Add writes them all again.
    m_pfad.clear();
}
