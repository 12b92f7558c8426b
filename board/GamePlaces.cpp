#include "board/GamePlaces.h"

namespace tiraluk {

PlaceView PlaceViewOf(const GameState& s, bool switchShown)
{
    PlaceView view;
    view.longTop = s.LongTrackTop;
    view.shortTop = s.ShortTrackTop;
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            view.slotEmpty[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = s.Pools[i][j] == NoStone;
    view.switchShown = switchShown;
    return view;
}

}  // namespace tiraluk
