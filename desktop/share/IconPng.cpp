// Build-host tool: converts the 32 x 32 program icon from the embedded BMP to
// the PNG the icon theme wants. The BMP has no alpha channel; like every
// picture of the game, the colour of its bottom-left pixel means transparent,
// and the PNG carries that as real alpha. Only QImage's built-in BMP reader
// and PNG writer are used, so no platform plugin or display is needed.
#include "platform/Look.h"

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <in.bmp> <out.png>\n", argv[0]);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // The theme expects an exactly square icon of the size named by its folder.
    if (image.width() != 32 || image.height() != 32) {
        std::fprintf(stderr, "%s is %dx%d, expected 32x32\n", argv[1], image.width(), image.height());
        return 1;
    }
    const QImage out = tiraluk::KeyedOnBottomLeft(image);
    if (!out.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
