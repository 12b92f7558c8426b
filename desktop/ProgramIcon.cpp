/*
 * Combines a small colour-keyed bitmap with larger ready-made pictures into one icon and installs
 * it for the whole application.
 */
#include "desktop/ProgramIcon.h"

#include "platform/Look.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace tiraluk {

QIcon ProgramIcon()
{
    QIcon icon;
    QImage small(QStringLiteral(":/pictures/icon.bmp"));
    // A bitmap that fails to load is skipped, leaving the larger sizes.
    if (!small.isNull()) {
        icon.addPixmap(QPixmap::fromImage(KeyedOnBottomLeft(small)));
    }
    for (const int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

void SetProgramIcon()
{
    QApplication::setWindowIcon(ProgramIcon());
    // The installed desktop entry is io.github.tiraluk.Tiraluk.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tiraluk.Tiraluk"));
}

}  // namespace tiraluk
