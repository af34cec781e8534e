/*
 * Works out which user index each photo slot holds. ShowUserPage changes m_page and refills
 * m_slots together, so userAt only has to look up.
 */
#include "shell/user_carousel.h"

UserCarousel::UserCarousel(int userCount) : m_count(userCount < 0 ? 0 : userCount)
{
    ShowUserPage(FirstPage);
}

int UserCarousel::userAt(int slot) const
{
    if (slot < 1 || slot > SlotCount)
        return -1;
    return m_slots[std::size_t(slot - 1)];
}

bool UserCarousel::ShowUserPage(int kind)
{
    switch (kind) {
    case FirstPage:
        m_page = 1;
        if (m_count == 1)
            m_slots = {-1, 0, -1};
        else if (m_count == 2)
            m_slots = {0, -1, 1};
        else
            fillFrom(0);
        return true;
    case NextPage:
        // With 4 users page 2 exists (4 >= 1 * 3 + 1) and shows {3, -1, -1}; with 3 the move is
        // refused.
        if (m_count < m_page * SlotCount + 1)
            return false;
        ++m_page;
        fillFrom((m_page - 1) * SlotCount);
        return true;
    case PreviousPage:
        if (m_page <= 1)
            return false;
        --m_page;
        fillFrom((m_page - 1) * SlotCount);
        return true;
    default:
        return false;
    }
}

void UserCarousel::fillFrom(int firstUser)
{
    for (int i = 0; i < SlotCount; ++i) {
        const int user = firstUser + i;
        m_slots[std::size_t(i)] = user < m_count ? user : -1;
    }
}
