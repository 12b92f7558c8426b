// The info window: the game's picture and version, shown once at the
// board window's first activation and on request.
#pragma once

#include "platform/FixedDialog.h"

class QLabel;
class QToolButton;
class QWidget;

namespace tiraluk {

class InfoWindow : public FixedDialog {
public:
    explicit InfoWindow(QWidget* parent = nullptr);

    QLabel* picture = nullptr;
    QLabel* versionLabel = nullptr;
    QWidget* buttonPanel = nullptr;
    QToolButton* okButton = nullptr;  // child of buttonPanel
};

// The menu command (F2): a fresh info window, shown modally, destroyed when
// closed.
void ShowInfoWindow(QWidget* parent = nullptr);

// What the board window does at each activation: if showInfoOnActivate is
// set, clear it and show the info window modally. The flag is cleared before
// the window opens, not after it closes: the modal window's own closing
// re-activates the board window (and so may a box or the window manager while
// it is open), and that activation must not open a second info window.
void ShowInfoOnFirstActivation(bool& showInfoOnActivate, QWidget* parent = nullptr);

}  // namespace tiraluk
