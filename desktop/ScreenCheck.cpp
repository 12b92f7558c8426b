/*
 * Compares screen dimensions with a fixed minimum and holds the message for a smaller screen.
 */
#include "desktop/ScreenCheck.h"

#include "text/Texts.h"

namespace tiraluk {

bool ScreenLargeEnough(int width, int height)
{
    // Both limits are inclusive: 800 x 600 passes, 1024 x 599 fails.
    return width >= 800 && height >= 600;
}

const char* const ScreenTooSmallText =
    TL_TEXT("StartUp", "Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung von mindestens "
                       "800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden Einstellungen in der "
                       "Systemsteuerung.");

}  // namespace tiraluk
