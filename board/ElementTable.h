// The board window's elements as data: one table read by the canvas (what to
// paint, where, in which order), by the mouse router (what lies under the
// pointer) and by the window (which handler a click goes to).
//
// The table is listed from the bottom of the stacking order to the top: an
// element lies above every element listed before it. Paint order is table
// order; the hit test walks the table backwards. Rectangles of elements that
// can be visible overlap in exactly five places, and the order below puts
// b10 over b11, b14 over b15, p23 over p22, p31 over p33 and Label3 over z5;
// the two panels lie above everything.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <span>
#include <string_view>

namespace tiraluk {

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

// Where a mouse event on the element goes in the window.
enum class ElementHandler {
    None,             // takes the event and does nothing with it
    Image1MouseDown,  // presses only
    b15Click,         // clicks, with the element's tag
    p13Click,         // clicks, with the element's tag
    Switch,           // press, click and release
};

enum class TextStyle {
    None,     // picture element
    Caption,  // Label1, Label2: white Arial bold 13 px, left and top
    Counter,  // Label3: white Arial bold 64 px, centred both ways
    Panel,    // black panel, bevels, lime Arial bold 19 px centred
};

struct ElementInfo {
    std::string_view name;
    int tag;
    QRect rect;  // client coordinates, pixels
    ElementKind kind;
    bool transparent;  // keyed on the picture's bottom-left pixel
    bool handCursor;
    ElementHandler handler;
    bool initiallyVisible;
    std::string_view picture;  // resource base name under :/pictures/, empty = none
    TextStyle textStyle;
    std::string_view initialText;  // UTF-8
};

// The whole board, bottom of the stack first.
std::span<const ElementInfo> elementTable();

// Index into elementTable() of the element with this name, or -1.
int elementIndex(std::string_view name);

// Index of Image1; every point of the board lies inside it.
int backgroundIndex();

constexpr QSize BoardSize{700, 525};

}  // namespace tiraluk
