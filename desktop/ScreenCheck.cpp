#include "desktop/ScreenCheck.h"

namespace tiraluk {

bool ScreenLargeEnough(int width, int height)
{
    return width >= 800 && height >= 600;
}

const char* const ScreenTooSmallText =
    "Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung von mindestens "
    "800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden Einstellungen in der "
    "Systemsteuerung.";

}  // namespace tiraluk
