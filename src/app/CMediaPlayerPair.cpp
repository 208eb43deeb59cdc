/*
 * Creates the primary player before the partner, destroys both in that order, and takes snapshots
 * only from the primary.
 */
#include "app/CMediaPlayerPair.h"

CMediaPlayerPair::CMediaPlayerPair()
{
    m_primary.Create();
    m_partner.Create();
}

CMediaPlayerPair::~CMediaPlayerPair()
{
    Destroy();
}

bool CMediaPlayerPair::TakeSnapshot(const std::string& utf8Path)
{
    return m_primary.TakeSnapshot(utf8Path);
}

void CMediaPlayerPair::Destroy()
{
    m_primary.Destroy();
    m_partner.Destroy();
}
