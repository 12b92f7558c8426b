#include "platform/FixedDialog.h"

#include "platform/AppInfo.h"
#include "platform/Look.h"

#include <QKeyEvent>
#include <QToolButton>

namespace tiraluk {

FixedDialog::FixedDialog(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setFixedSize(clientSize);
    setSizeGripEnabled(false);
    KeepCentred(this);
}

void FixedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Take the keyboard even where no window manager hands it over, so that
    // Return and Escape reach the window the player is looking at.
    activateWindow();
}

void FixedDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QToolButton* FlatButton(QWidget* parent, const QRect& geometry, const QString& text, int pixelSize,
                        const QColor& textColour)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(text);
    button->setFont(SansSerifFont(pixelSize, true));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, textColour);
    button->setPalette(palette);
    return button;
}

}  // namespace tiraluk
