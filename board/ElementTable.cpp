#include "board/ElementTable.h"

#include <array>

namespace tiraluk {

namespace {

using K = ElementKind;
using H = ElementHandler;
using T = TextStyle;

constexpr ElementInfo stone(std::string_view name, int tag, int x, int y, K kind, H handler, bool hand)
{
    return {name, tag, QRect(x, y, 30, 30), kind, true, hand, handler, true, {}, T::None, {}};
}

constexpr ElementInfo solved(std::string_view name, int colour, int x, int y, std::string_view picture)
{
    return {name, colour, QRect(x, y, 30, 30), K::SolvedColour, true, false, H::None, false, picture, T::None, {}};
}

constexpr ElementInfo text(std::string_view name, QRect rect, K kind, T style, std::string_view initial)
{
    return {name, 0, rect, kind, true, false, H::None, true, {}, style, initial};
}

// Bottom of the stack first. The order inside a group matters only where
// rectangles overlap; see the header.
constexpr std::array kTable{
    ElementInfo{"Image1",
                0,
                QRect(0, 0, 700, 525),
                K::Background,
                false,
                false,
                H::Image1MouseDown,
                true,
                "board",
                T::None,
                {}},
    ElementInfo{"up", 21, QRect(632, 80, 50, 50), K::ButtonHolder, false, false, H::None, false, "up", T::None, {}},
    ElementInfo{
        "down", 21, QRect(632, 136, 50, 50), K::ButtonHolder, false, false, H::None, false, "down", T::None, {}},
    ElementInfo{"ileer", 5, QRect(652, 488, 30, 30), K::EmptyHolder, true, false, H::None, false, {}, T::None, {}},
    ElementInfo{"switch", 21, QRect(488, 264, 50, 50), K::Switch, false, true, H::Switch, false, "up", T::None, {}},

    solved("z1", 1, 396, 320, "z1"),
    solved("z2", 2, 444, 344, "z2"),
    solved("z3", 3, 460, 400, "z3"),
    solved("z4", 4, 420, 448, "z4"),
    solved("z5", 5, 364, 440, "z5"),
    solved("z6", 6, 332, 392, "z6"),
    solved("z7", 7, 348, 344, "z7"),

    text("Label1", QRect(584, 404, 48, 16), K::Label, T::Caption, "Punkte:"),
    text("Label2", QRect(584, 460, 44, 16), K::Label, T::Caption, "Leben:"),
    text("Label3", QRect(388, 372, 48, 69), K::Label, T::Counter, "0"),  // over z5

    stone("s6", 206, 236, 190, K::TrackStone, H::b15Click, false),
    stone("s5", 205, 240, 220, K::TrackStone, H::b15Click, false),
    stone("s4", 204, 224, 250, K::TrackStone, H::b15Click, false),
    stone("s3", 203, 244, 280, K::TrackStone, H::b15Click, false),
    stone("s2", 202, 238, 310, K::TrackStone, H::b15Click, false),
    stone("s1", 201, 244, 340, K::TrackStone, H::b15Click, false),

    stone("b15", 115, 272, 100, K::TrackStone, H::b15Click, false),
    stone("b14", 114, 244, 92, K::TrackStone, H::b15Click, false),  // over b15
    stone("b13", 113, 214, 96, K::TrackStone, H::b15Click, false),
    stone("b12", 112, 184, 118, K::TrackStone, H::b15Click, false),
    stone("b11", 111, 172, 148, K::TrackStone, H::b15Click, false),
    stone("b10", 110, 144, 170, K::TrackStone, H::b15Click, false),  // over b11
    stone("b9", 109, 160, 200, K::TrackStone, H::b15Click, false),
    stone("b8", 108, 144, 230, K::TrackStone, H::b15Click, false),
    stone("b7", 107, 164, 260, K::TrackStone, H::b15Click, false),
    stone("b6", 106, 152, 290, K::TrackStone, H::b15Click, false),
    stone("b5", 105, 176, 320, K::TrackStone, H::b15Click, false),
    stone("b4", 104, 168, 350, K::TrackStone, H::b15Click, false),
    stone("b3", 103, 184, 380, K::TrackStone, H::b15Click, false),
    stone("b2", 102, 180, 410, K::TrackStone, H::b15Click, false),
    stone("b1", 101, 184, 440, K::TrackStone, H::b15Click, false),

    stone("p11", 11, 410, 91, K::PoolSlot, H::p13Click, true),
    stone("p12", 12, 414, 124, K::PoolSlot, H::p13Click, true),
    stone("p13", 13, 380, 112, K::PoolSlot, H::p13Click, true),
    stone("p21", 21, 496, 176, K::PoolSlot, H::p13Click, true),
    stone("p22", 22, 488, 208, K::PoolSlot, H::p13Click, true),
    stone("p23", 23, 460, 184, K::PoolSlot, H::p13Click, true),  // over p22
    stone("p33", 33, 356, 224, K::PoolSlot, H::p13Click, true),
    stone("p32", 32, 392, 240, K::PoolSlot, H::p13Click, true),
    stone("p31", 31, 384, 200, K::PoolSlot, H::p13Click, true),  // over p33

    text("ppunkte", QRect(584, 424, 105, 33), K::Panel, T::Panel, "0"),
    text("pleben", QRect(584, 480, 105, 33), K::Panel, T::Panel, "0"),
};

static_assert(kTable.front().kind == K::Background, "the board picture lies at the bottom");

}  // namespace

std::span<const ElementInfo> elementTable()
{
    return kTable;
}

int elementIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (kTable[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int backgroundIndex()
{
    return 0;
}

}  // namespace tiraluk
