#include "desktop/WindowSize.h"

#include "desktop/KeptSettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <optional>

namespace tiraluk {

namespace {

const QString SizeKey = QStringLiteral("window/size");
const QString MaximizedKey = QStringLiteral("window/maximized");

// QSettings keeps a bool as the text "true" or "false"; anything else is
// not one.
std::optional<bool> readBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

void restore(QWidget& window)
{
    const auto opened = OpenPlayerSettings();
    if (!opened)
        return;
    const QSettings& settings = *opened;
    const QSize kept = settings.value(SizeKey).toSize();
    if (kept.isValid() && !kept.isEmpty()) {
        QSize size = kept;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size());
        window.resize(size.expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize()));
    }
    if (readBool(settings.value(MaximizedKey)).value_or(false))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void keep(const QWidget& window)
{
    const auto opened = OpenPlayerSettings();
    if (!opened)
        return;
    QSettings& settings = *opened;
    const Qt::WindowStates state = window.windowState();
    // Maximised or full screen, the size to come back to is the normal one.
    const QSize normal =
        state & (Qt::WindowMaximized | Qt::WindowFullScreen) ? window.normalGeometry().size() : window.size();
    if (normal.isValid() && !normal.isEmpty())
        settings.setValue(SizeKey, normal);
    settings.setValue(MaximizedKey, bool(state & Qt::WindowMaximized));
}

// Lives as a child of its window and watches that window only.
class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous hide is the window manager minimising the window;
        // the program hides it only to close it.
        if (watched == &window_ && event->type() == QEvent::Hide && !event->spontaneous())
            keep(window_);
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void KeepWindowSize(QWidget& window)
{
    restore(window);
    new SizeKeeper(window);
}

}  // namespace tiraluk
