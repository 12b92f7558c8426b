#include "board/ElementTable.h"

#include "text/Texts.h"

#include <iterator>

namespace tiraluk {

namespace {

using K = ElementKind;
using H = ElementHandler;
using T = TextStyle;

constexpr Rect stone(int x, int y)
{
    return {x, y, StoneSize, StoneSize};
}

// Bottom of the stack first. The order inside a group matters only where
// rectangles overlap; see the header.
// One row per element reads better than one field per line.
// clang-format off
constexpr ElementInfo kTable[]{
    {.name = "Image1", .kind = K::Background, .rect = {0, 0, BoardSize.w, BoardSize.h},
     .handler = H::Board, .picture = "board", .transparent = false},
    {.name = "up", .kind = K::ButtonHolder, .tag = 21, .rect = {632, 80, 50, 50},
     .picture = "up", .visible = false, .transparent = false},
    {.name = "down", .kind = K::ButtonHolder, .tag = 21, .rect = {632, 136, 50, 50},
     .picture = "down", .visible = false, .transparent = false},
    {.name = "ileer", .kind = K::EmptyHolder, .tag = 5, .rect = stone(652, 488),
     .visible = false},
    {.name = "switch", .kind = K::Switch, .tag = 21, .rect = {488, 264, 50, 50},
     .handler = H::Switch, .picture = "up", .visible = false, .handCursor = true, .transparent = false},

    {.name = "z1", .kind = K::SolvedColour, .tag = 1, .rect = stone(396, 320), .picture = "z1", .visible = false},
    {.name = "z2", .kind = K::SolvedColour, .tag = 2, .rect = stone(444, 344), .picture = "z2", .visible = false},
    {.name = "z3", .kind = K::SolvedColour, .tag = 3, .rect = stone(460, 400), .picture = "z3", .visible = false},
    {.name = "z4", .kind = K::SolvedColour, .tag = 4, .rect = stone(420, 448), .picture = "z4", .visible = false},
    {.name = "z5", .kind = K::SolvedColour, .tag = 5, .rect = stone(364, 440), .picture = "z5", .visible = false},
    {.name = "z6", .kind = K::SolvedColour, .tag = 6, .rect = stone(332, 392), .picture = "z6", .visible = false},
    {.name = "z7", .kind = K::SolvedColour, .tag = 7, .rect = stone(348, 344), .picture = "z7", .visible = false},

    {.name = "Label1", .kind = K::Label, .rect = {584, 404, 48, 16}, .textStyle = T::Caption, .initialText = TL_TEXT("Board", "Punkte:")},
    {.name = "Label2", .kind = K::Label, .rect = {584, 460, 44, 16}, .textStyle = T::Caption, .initialText = TL_TEXT("Board", "Leben:")},
    // over z5
    {.name = "Label3", .kind = K::Label, .rect = {388, 372, 48, 69}, .textStyle = T::Counter, .initialText = "0"},

    {.name = "s6", .kind = K::TrackStone, .tag = 206, .rect = stone(236, 190), .handler = H::TrackStone},
    {.name = "s5", .kind = K::TrackStone, .tag = 205, .rect = stone(240, 220), .handler = H::TrackStone},
    {.name = "s4", .kind = K::TrackStone, .tag = 204, .rect = stone(224, 250), .handler = H::TrackStone},
    {.name = "s3", .kind = K::TrackStone, .tag = 203, .rect = stone(244, 280), .handler = H::TrackStone},
    {.name = "s2", .kind = K::TrackStone, .tag = 202, .rect = stone(238, 310), .handler = H::TrackStone},
    {.name = "s1", .kind = K::TrackStone, .tag = 201, .rect = stone(244, 340), .handler = H::TrackStone},

    {.name = "b15", .kind = K::TrackStone, .tag = 115, .rect = stone(272, 100), .handler = H::TrackStone},
    // over b15
    {.name = "b14", .kind = K::TrackStone, .tag = 114, .rect = stone(244, 92),  .handler = H::TrackStone},
    {.name = "b13", .kind = K::TrackStone, .tag = 113, .rect = stone(214, 96),  .handler = H::TrackStone},
    {.name = "b12", .kind = K::TrackStone, .tag = 112, .rect = stone(184, 118), .handler = H::TrackStone},
    {.name = "b11", .kind = K::TrackStone, .tag = 111, .rect = stone(172, 148), .handler = H::TrackStone},
    // over b11
    {.name = "b10", .kind = K::TrackStone, .tag = 110, .rect = stone(144, 170), .handler = H::TrackStone},
    {.name = "b9",  .kind = K::TrackStone, .tag = 109, .rect = stone(160, 200), .handler = H::TrackStone},
    {.name = "b8",  .kind = K::TrackStone, .tag = 108, .rect = stone(144, 230), .handler = H::TrackStone},
    {.name = "b7",  .kind = K::TrackStone, .tag = 107, .rect = stone(164, 260), .handler = H::TrackStone},
    {.name = "b6",  .kind = K::TrackStone, .tag = 106, .rect = stone(152, 290), .handler = H::TrackStone},
    {.name = "b5",  .kind = K::TrackStone, .tag = 105, .rect = stone(176, 320), .handler = H::TrackStone},
    {.name = "b4",  .kind = K::TrackStone, .tag = 104, .rect = stone(168, 350), .handler = H::TrackStone},
    {.name = "b3",  .kind = K::TrackStone, .tag = 103, .rect = stone(184, 380), .handler = H::TrackStone},
    {.name = "b2",  .kind = K::TrackStone, .tag = 102, .rect = stone(180, 410), .handler = H::TrackStone},
    {.name = "b1",  .kind = K::TrackStone, .tag = 101, .rect = stone(184, 440), .handler = H::TrackStone},

    {.name = "p11", .kind = K::PoolSlot, .tag = 11, .rect = stone(410, 91),  .handler = H::PoolSlot, .handCursor = true},
    {.name = "p12", .kind = K::PoolSlot, .tag = 12, .rect = stone(414, 124), .handler = H::PoolSlot, .handCursor = true},
    {.name = "p13", .kind = K::PoolSlot, .tag = 13, .rect = stone(380, 112), .handler = H::PoolSlot, .handCursor = true},
    {.name = "p21", .kind = K::PoolSlot, .tag = 21, .rect = stone(496, 176), .handler = H::PoolSlot, .handCursor = true},
    {.name = "p22", .kind = K::PoolSlot, .tag = 22, .rect = stone(488, 208), .handler = H::PoolSlot, .handCursor = true},
    // over p22
    {.name = "p23", .kind = K::PoolSlot, .tag = 23, .rect = stone(460, 184), .handler = H::PoolSlot, .handCursor = true},
    {.name = "p33", .kind = K::PoolSlot, .tag = 33, .rect = stone(356, 224), .handler = H::PoolSlot, .handCursor = true},
    {.name = "p32", .kind = K::PoolSlot, .tag = 32, .rect = stone(392, 240), .handler = H::PoolSlot, .handCursor = true},
    // over p33
    {.name = "p31", .kind = K::PoolSlot, .tag = 31, .rect = stone(384, 200), .handler = H::PoolSlot, .handCursor = true},

    {.name = "ppunkte", .kind = K::Panel, .rect = {584, 424, 105, 33}, .textStyle = T::Panel, .initialText = "0"},
    {.name = "pleben",  .kind = K::Panel, .rect = {584, 480, 105, 33}, .textStyle = T::Panel, .initialText = "0"},
};
// clang-format on

static_assert(kTable[0].kind == K::Background, "the board picture lies at the bottom");
static_assert(kTable[0].rect == Rect{0, 0, BoardSize.w, BoardSize.h}, "every point of the board lies in Image1");

}  // namespace

std::span<const ElementInfo> elementTable()
{
    return kTable;
}

int elementIndex(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(kTable); ++i)
        if (kTable[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::string LongTrackName(int place)
{
    return "b" + std::to_string(place);
}

std::string ShortTrackName(int place)
{
    return "s" + std::to_string(place);
}

std::string SlotName(int pool, int slot)
{
    return "p" + std::to_string(10 * pool + slot);
}

std::string SolvedName(int colour)
{
    return "z" + std::to_string(colour);
}

}  // namespace tiraluk
