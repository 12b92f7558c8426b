#include "platform/AppInfo.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tiraluk {

QString ApplicationTitle()
{
    return ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
}

QString ApplicationTitleFromPath(const QString& programPath)
{
    // Only the last extension goes: "tiraluk.v2.exe" -> "Tiraluk.v2".
    const QString base = QFileInfo(programPath).completeBaseName();
    if (base.isEmpty())
        return base;
    // The first character may be a surrogate pair; keep it whole.
    const qsizetype firstLength = base.front().isHighSurrogate() && base.size() > 1 ? 2 : 1;
    return base.left(firstLength).toUpper() + base.mid(firstLength).toLower();
}

QSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

bool ProgramPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void CenterOnPrimaryScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window || !ProgramPlacesWindows())
        return;
    const QRect area = screen->geometry();
    // Before the window is shown the frame is unknown and frameGeometry()
    // equals geometry(); move() places the frame's top-left corner.
    const QSize frame = window->frameGeometry().size();
    window->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

namespace {

// Lives as a child of its window and filters that window's events only.
class Centring : public QObject {
public:
    explicit Centring(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) &&
            window_->isVisible()) {
            const QSize frame = window_->frameGeometry().size();
            if (frame != centredFrame_) {
                centredFrame_ = frame;
                CenterOnPrimaryScreen(window_);
            }
            // A frame larger than the client area is the window manager's
            // final one; from now on a move is the player's.
            if (frame != window_->size()) {
                window_->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QSize centredFrame_;
};

}  // namespace

void KeepCentred(QWidget* window)
{
    if (!window || !ProgramPlacesWindows())
        return;
    CenterOnPrimaryScreen(window);
    new Centring(window);
}

}  // namespace tiraluk
