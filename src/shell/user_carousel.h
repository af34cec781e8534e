#pragma once

#include <array>

// Which users the login form's three photo slots show, three users to a page, and
// which of its two arrows lead anywhere. Slots are numbered 1 to 3 from left to
// right; users are counted from 0 in the order the form lists them. A page with
// fewer users than slots fills from the left, except that the first page centres
// one user in the middle slot and spreads two over the outer ones.
class UserCarousel {
public:
    static constexpr int SlotCount = 3;
    enum Kind { FirstPage = 1, NextPage = 2, PreviousPage = 3 };

    explicit UserCarousel(int userCount = 0);

    // Moves to the first, next or previous page. Returns false, changing nothing,
    // when there is no such page.
    bool ShowUserPage(int kind);

    int userCount() const { return m_count; }
    // The current page, from 1.
    int page() const { return m_page; }
    // The user shown in a slot (1 to 3), or -1 when the slot is hidden.
    int userAt(int slot) const;
    bool leftArrowVisible() const { return m_page > 1; }
    bool rightArrowVisible() const { return m_count > m_page * SlotCount; }

private:
    void fillFrom(int firstUser);

    int m_count = 0;
    int m_page = 1;
    std::array<int, SlotCount> m_slots{-1, -1, -1};
};
