// The small picture windows of the game (info, highscore): a fixed dialog
// frame whose title bar has no system menu and no buttons, a fixed client
// size, centred on the primary screen, closed by its own flat button.
#pragma once

#include <QColor>
#include <QDialog>
#include <QRect>

class QKeyEvent;
class QToolButton;

namespace tiraluk {

class FixedDialog : public QDialog {
public:
    FixedDialog(const QString& caption, QSize clientSize, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    // The flat close button takes no keyboard focus, so Return and Enter
    // would otherwise do nothing; a player expects them to close a window
    // whose only button closes it. Escape closes it as in every dialog.
    void keyPressEvent(QKeyEvent* event) override;
};

// A flat button (a frame only under the pointer) that takes no keyboard
// focus, with bold "MS Sans Serif" text of the given pixel size and colour.
QToolButton* FlatButton(QWidget* parent, const QRect& geometry, const QString& text, int pixelSize,
                        const QColor& textColour);

}  // namespace tiraluk
