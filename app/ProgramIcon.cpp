/*
 * Assembles the window icon from a small bitmap with a keyed background plus larger PNG sizes; the
 * QApplication must already exist, since pixmaps need it.
 */
#include "app/ProgramIcon.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

namespace tiraluk {

QIcon ProgramIcon()
{
    QIcon icon;
    QImage small(QStringLiteral(":/pictures/icon.bmp"));
    if (!small.isNull()) {
        QImage argb = small.convertToFormat(QImage::Format_ARGB32);
        // The bottom-left pixel gives the background colour. Every pixel of that exact colour
        // becomes transparent, including ones inside the drawing.
        const QRgb key = argb.pixel(0, argb.height() - 1);
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                if (argb.pixel(x, y) == key)
                    argb.setPixel(x, y, qRgba(0, 0, 0, 0));
        icon.addPixmap(QPixmap::fromImage(argb));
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
