#include "board/BoardNames.h"

namespace tiraluk {

std::string ColourName(SymbolId colour)
{
    static const char* const names[ColourCount] = {"Blau", "Gelb", "Grün", "Bronze", "Rot", "Türkis", "Cremeweiß"};
    return colour >= 1 && colour <= ColourCount ? names[colour - 1] : "";
}

std::string PlaceValue(const GameState& s, KeyPlace place)
{
    SymbolId colour = NoStone;
    int tag = 0;  // the stone's tag, as Held names it
    switch (place) {
    case KeyPlace::LongTrack:
        if (s.LongTrackTop > 0) {
            colour = s.LongTrack[s.LongTrackTop];
            tag = 100 + s.LongTrackTop;
        }
        break;
    case KeyPlace::ShortTrack:
        if (s.ShortTrackTop > 0) {
            colour = s.ShortTrack[s.ShortTrackTop];
            tag = 200 + s.ShortTrackTop;
        }
        break;
    case KeyPlace::Switch: return {};
    default: {
        const int k = static_cast<int>(place) - static_cast<int>(KeyPlace::p11);
        const int pool = k / SlotCount + 1;
        const int slot = k % SlotCount + 1;
        colour = s.Pools[pool][slot];
        tag = 10 * pool + slot;
    }
    }
    if (colour < 1 || colour > ColourCount)  // before the first deal the places hold 0
        return "leer";
    if (s.Held != NoStone && s.Held == tag)
        return ColourName(colour) + ", aufgenommen";
    return ColourName(colour);
}

std::string EntryValue(const GameState& state, const PanelTexts& panels, int entry)
{
    switch (entry) {
    case CounterEntry: return panels.counter;
    case PointsEntry: return panels.points;
    case LivesEntry: return panels.lives;
    default: return entry >= 0 && entry < KeyPlaceCount ? PlaceValue(state, static_cast<KeyPlace>(entry)) : "";
    }
}

std::string EntryName(const GameState& state, const PanelTexts& panels, int entry)
{
    std::string name;
    switch (entry) {
    case static_cast<int>(KeyPlace::LongTrack): name = "Lange Bahn, oberste Kugel"; break;
    case static_cast<int>(KeyPlace::ShortTrack): name = "Kurze Bahn, oberste Kugel"; break;
    case static_cast<int>(KeyPlace::Switch): return "Rückholknopf";
    case CounterEntry: name = "Gelöste Farben"; break;
    case PointsEntry: name = "Punkte"; break;
    case LivesEntry: name = "Leben"; break;
    default: {
        if (entry < 0 || entry >= KeyPlaceCount)
            return {};
        const int k = entry - static_cast<int>(KeyPlace::p11);
        name = "Kreis " + std::to_string(k / SlotCount + 1) + ", Platz " + std::to_string(k % SlotCount + 1);
    }
    }
    return name + ": " + EntryValue(state, panels, entry);
}

}  // namespace tiraluk
