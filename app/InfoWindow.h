// The info window TForm2: the game's picture and version, shown once at the
// board window's first activation and on request.
#pragma once

#include "platform/FixedDialog.h"

class QLabel;
class QToolButton;
class QWidget;

namespace tiraluk {

class TForm2 : public FixedDialog {
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // child of Panel1

    void SpeedButton1Click();
};

// The menu command (F2): a fresh info window, shown modally, destroyed when
// closed.
void Programminfo1Click(QWidget* parent = nullptr);

// What the board window does at each activation: if showInfoOnActivate is
// set, clear it and show the info window modally. The flag is cleared before
// the window opens, not after it closes: the modal window's own closing
// re-activates the board window (and so may a box or the window manager while
// it is open), and that activation must not open a second info window.
void FormActivate(bool& showInfoOnActivate, QWidget* parent = nullptr);

}  // namespace tiraluk
