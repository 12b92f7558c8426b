#include "board/PracticeHints.h"

#include "text/Texts.h"

#include <cmath>

namespace tiraluk {

namespace {

// The solver closes its bounds to within 1e-6; a bound this close to 0 or 1
// is that value.
constexpr double Certain = 2e-6;

std::optional<KeyPlace> placeOfTag(int tag)
{
    if (tag >= 101 && tag <= 100 + LongTrackLength)
        return KeyPlace::LongTrack;
    if (tag >= 201 && tag <= 200 + ShortTrackLength)
        return KeyPlace::ShortTrack;
    const int pool = tag / 10;
    const int slot = tag % 10;
    if (pool >= 1 && pool <= PoolCount && slot >= 1 && slot <= SlotCount)
        return static_cast<KeyPlace>(static_cast<int>(KeyPlace::p11) + (pool - 1) * SlotCount + (slot - 1));
    return std::nullopt;
}

}  // namespace

std::optional<HintPlace> PlaceOfHint(const Hint& hint, std::int32_t held)
{
    switch (hint.kind) {
    case HintKind::None: return std::nullopt;
    case HintKind::Flush: return HintPlace{KeyPlace::Switch, false};
    case HintKind::PickStone:
    case HintKind::ClickSlot:
        if (const auto place = placeOfTag(hint.tag))
            return HintPlace{*place, false};
        return std::nullopt;
    case HintKind::PutBack:
        if (held == NoStone)
            return std::nullopt;
        if (const auto place = placeOfTag(held))
            return HintPlace{*place, true};
        return std::nullopt;
    }
    return std::nullopt;
}

int ChancePercent(const ChanceBounds& chance)
{
    if (chance.upper <= Certain)
        return 0;
    if (chance.lower >= 1 - Certain)
        return 100;
    const int percent = static_cast<int>(std::lround((chance.lower + chance.upper) / 2 * 100));
    return percent < 1 ? 1 : percent > 99 ? 99 : percent;
}

std::string ChanceText(const std::optional<ChanceBounds>& chance)
{
    if (!chance)
        return translate("Title", "Chance wird berechnet ...");
    return fill(translate("Title", "Chance %1 %"), {std::to_string(ChancePercent(*chance))});
}

}  // namespace tiraluk
