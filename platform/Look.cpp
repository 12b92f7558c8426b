#include "platform/Look.h"

#include "platform/Version.h"

#include <QStringList>

namespace tiraluk {

namespace {

QFont font(const QStringList& families, int pixelSize, bool bold)
{
    QFont f(families.front());
    f.setFamilies(families);
    f.setPixelSize(pixelSize);  // character height, without internal leading
    f.setBold(bold);
    return f;
}

}  // namespace

QFont ArialFont(int pixelSize, bool bold)
{
    return font({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, pixelSize, bold);
}

QFont SansSerifFont(int pixelSize, bool bold)
{
    return font({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")}, pixelSize, bold);
}

QString VersionText()
{
    return QStringLiteral(TIRALUK_VERSION);
}

QImage KeyedOnBottomLeft(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1) & RGB_MASK;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    return image;
}

}  // namespace tiraluk
