/*
 * Turns plain values about the page list into small results saying what to show; no state is kept,
 * so the functions can be called in any order.
 */
#include "album/session/PageNavigation.h"

PageMove Page_Move(short direction, int current, int count)
{
    if (count <= 0)
        return {};
    const bool onPage = current >= 0 && current < count;
    switch (direction) {
    case 0: return {true, 0, QStringLiteral("First Page")};
    case 1:
        // A position outside the list counts as no page: with count 5, current 5 lands on 0 here,
        // just as current 0 does.
        if (!onPage || current == 0)
            return {true, 0, QStringLiteral("First Page")};
        return {true, current - 1, QStringLiteral("Previous Page")};
    case 2:
        if (!onPage || current == count - 1)
            return {true, count - 1, QStringLiteral("Last Page")};
        return {true, current + 1, QStringLiteral("Next Page")};
    case 3: return {true, count - 1, QStringLiteral("Last Page")};
    default: return {onPage, current, {}};
    }
}

PageEditEnd Page_Edit_End(bool saved, bool adding, const QString& key, const QString& loadedKey)
{
    PageEditEnd end;
    end.addToQuery = saved && adding;
    end.find << key;
    // The edited key is tried first; an equal or empty loaded key is left out.
    if (!loadedKey.isEmpty() && loadedKey != key)
        end.find << loadedKey;
    end.showAgain = !saved;
    return end;
}

PageAfterDelete Page_After_Delete(bool removed, bool wasLast, int remaining)
{
    if (remaining <= 0)
        return PageAfterDelete::None;
    if (!removed)
        return PageAfterDelete::Same;
    return wasLast ? PageAfterDelete::Last : PageAfterDelete::Next;
}
