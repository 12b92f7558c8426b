#include "board/GamePlaces.h"

namespace tiraluk {

PlaceView PlaceViewOf(const GameState& s)
{
    PlaceView view;
    view.longTop = s.LongTrackTop;
    view.shortTop = s.ShortTrackTop;
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            view.slotEmpty[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = s.Pools[i][j] == NoStone;
    view.switchShown = s.FlushButtonShown;
    return view;
}

}  // namespace tiraluk
