#include "board/MouseRouter.h"

#include <utility>

namespace tiraluk {

MouseRouter::MouseRouter(std::function<bool(int)> isVisible, MouseTarget& target)
    : isVisible_(std::move(isVisible)), target_(target)
{}

int MouseRouter::elementAt(Point point) const
{
    const auto table = elementTable();
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) {
        if (table[static_cast<std::size_t>(i)].rect.contains(point) && isVisible_(i))
            return i;
    }
    return -1;
}

void MouseRouter::press(RouterButton button, Point point, bool doubleClickSecondPress)
{
    if (button == RouterButton::Left) {
        // A new left press always starts a new gesture, also if the release
        // of the last one never arrived (a modal box took it).
        captured_ = elementAt(point);
        clickPending_ = captured_ >= 0 && !doubleClickSecondPress;
        if (captured_ >= 0)
            target_.pressed(captured_, button);
        return;
    }
    const int element = captured_ >= 0 ? captured_ : elementAt(point);
    if (element >= 0)
        target_.pressed(element, button);
}

void MouseRouter::release(RouterButton button, Point point)
{
    if (button == RouterButton::Left) {
        // Without a capture (the press went to a modal box) the release
        // goes to the element under the pointer, as for the other buttons.
        const int element = captured_ >= 0 ? captured_ : elementAt(point);
        const bool click =
            clickPending_ && element >= 0 && elementTable()[static_cast<std::size_t>(element)].rect.contains(point);
        // Released before calling out: a click handler may run a modal box
        // whose own mouse events must not find this gesture still open.
        captured_ = -1;
        clickPending_ = false;
        if (element < 0)
            return;
        if (click)
            target_.clicked(element);
        target_.released(element, button);
        return;
    }
    const int element = captured_ >= 0 ? captured_ : elementAt(point);
    if (element >= 0)
        target_.released(element, button);
}

}  // namespace tiraluk
