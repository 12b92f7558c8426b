#pragma once

// Where the board window places its elements on the 700 x 525 board picture.
// The picture is drawn around these rectangles: channels, grooves and rings
// must enclose them. The window keeps its own element table; the numbers agree.

#include <QRect>

#include <array>

namespace tiraluk::pictures::geometry {

inline constexpr int BoardWidth = 700;
inline constexpr int BoardHeight = 525;
inline constexpr int StoneSize = 30;

// Index 0 unused so that place k is element k.
inline constexpr std::array<QPoint, 16> LongTrack{{
    {0, 0},
    {184, 440},
    {180, 410},
    {184, 380},
    {168, 350},
    {176, 320},
    {152, 290},
    {164, 260},
    {144, 230},
    {160, 200},
    {144, 170},
    {172, 148},
    {184, 118},
    {214, 96},
    {244, 92},
    {272, 100},
}};

inline constexpr std::array<QPoint, 7> ShortTrack{{
    {0, 0},
    {244, 340},
    {238, 310},
    {244, 280},
    {224, 250},
    {240, 220},
    {236, 190},
}};

// Pools[pool][slot], both one-based.
inline constexpr std::array<std::array<QPoint, 4>, 4> Pools{{
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {{{0, 0}, {410, 91}, {414, 124}, {380, 112}}},
    {{{0, 0}, {496, 176}, {488, 208}, {460, 184}}},
    {{{0, 0}, {384, 200}, {392, 240}, {356, 224}}},
}};

inline constexpr std::array<QPoint, 8> Solved{{
    {0, 0},
    {396, 320},
    {444, 344},
    {460, 400},
    {420, 448},
    {364, 440},
    {332, 392},
    {348, 344},
}};

inline constexpr QRect CentreCounter{388, 372, 48, 69};
inline constexpr QRect FlushButton{488, 264, 50, 50};
inline constexpr QRect PointsLabel{584, 404, 48, 16};
inline constexpr QRect PointsPanel{584, 424, 105, 33};
inline constexpr QRect LivesLabel{584, 460, 44, 16};
inline constexpr QRect LivesPanel{584, 480, 105, 33};

inline constexpr QRect stoneRect(QPoint topLeft)
{
    return QRect(topLeft, QSize(StoneSize, StoneSize));
}

}  // namespace tiraluk::pictures::geometry
