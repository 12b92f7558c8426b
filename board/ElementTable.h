// The board window's elements as plain data: names, kinds, tags, rectangles,
// first pictures, start texts and start visibility, the hand cursor and
// transparency. The board window (what to paint, where, in which order), the
// mouse routing (what lies under the pointer), the picture generator (where
// the channels and rings must lie) and the test fakes (names and start
// states) all read this one table; no other file holds an element's
// rectangle. It uses nothing but the standard library, so a front end
// without Qt can read it too.
//
// The table is listed from the bottom of the stacking order to the top: an
// element lies above every element listed before it. Paint order is table
// order; the hit test walks the table backwards. Rectangles of elements that
// can be visible overlap in exactly five places, and the order puts b10 over
// b11, b14 over b15, p23 over p22, p31 over p33 and Label3 over z5; the two
// panels lie above everything.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tiraluk {

// Client coordinates of the board window, in pixels; x grows to the right,
// y downwards.
struct Point {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    int w = 0;
    int h = 0;
    constexpr bool operator==(const Size&) const = default;
};

// The pixels x .. x+w-1 by y .. y+h-1; an empty rectangle contains no point.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    constexpr bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

inline constexpr Size BoardSize{700, 525};
inline constexpr int StoneSize = 30;  // track stones, pool slots, solved colours, ileer

enum class ElementKind {
    Background,    // Image1, the board picture
    TrackStone,    // b1..b15, s1..s6
    PoolSlot,      // p11..p33
    SolvedColour,  // z1..z7
    EmptyHolder,   // ileer: holds the empty picture, never shown
    Switch,        // the flush button
    ButtonHolder,  // up, down: hold the button pictures, never shown
    Label,         // Label1, Label2, Label3
    Panel,         // ppunkte, pleben
};

// Where a mouse event on the element goes in the board model.
enum class ElementHandler {
    None,        // takes the event and does nothing with it
    Board,       // presses only: the right button puts a held stone back
    TrackStone,  // clicks, with the element's tag
    PoolSlot,    // clicks, with the element's tag
    Switch,      // press, click and release
};

enum class TextStyle {
    None,     // picture element
    Caption,  // Label1, Label2: white Arial bold 13 px, left and top
    Counter,  // Label3: white Arial bold 64 px, centred both ways
    Panel,    // black panel, bevels, lime Arial bold 19 px centred
};

// One row of the table. Rows name every field they set; the defaults are
// those of a plain, visible, transparent element without picture or text.
struct ElementInfo {
    std::string_view name{};
    ElementKind kind = ElementKind::Background;
    // b<n>: 100+n, s<n>: 200+n, p<i><j>: 10i+j, z<k>: the colour k.
    int tag = 0;
    Rect rect{};
    ElementHandler handler = ElementHandler::None;
    std::string_view picture{};  // first picture: resource base name under :/pictures/, empty = none
    bool visible = true;
    bool handCursor = false;
    bool transparent = true;  // keyed on the picture's bottom-left pixel
    TextStyle textStyle = TextStyle::None;
    std::string_view initialText{};  // UTF-8
};

// The whole board, bottom of the stack first.
std::span<const ElementInfo> elementTable();

// Index into elementTable() of the element with this name, or -1.
int elementIndex(std::string_view name);

// The names of the places' elements, built from their numbers.
std::string LongTrackName(int place);      // "b<place>"
std::string ShortTrackName(int place);     // "s<place>"
std::string SlotName(int pool, int slot);  // "p<pool><slot>"
std::string SolvedName(int colour);        // "z<colour>"

}  // namespace tiraluk
