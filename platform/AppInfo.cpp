#include "platform/AppInfo.h"

#include <QCoreApplication>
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

void CenterOnPrimaryScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    const QRect area = screen->geometry();
    // Before the window is shown the frame is unknown and frameGeometry()
    // equals geometry(); move() places the frame's top-left corner.
    const QSize frame = window->frameGeometry().size();
    window->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

}  // namespace tiraluk
