#include "assets/pictures/PictureFiles.h"

namespace tiraluk::pictures {

QStringList pictureResources()
{
    return {
        QStringLiteral(":/pictures/board.bmp"),    QStringLiteral(":/pictures/z1.bmp"),
        QStringLiteral(":/pictures/z2.bmp"),       QStringLiteral(":/pictures/z3.bmp"),
        QStringLiteral(":/pictures/z4.bmp"),       QStringLiteral(":/pictures/z5.bmp"),
        QStringLiteral(":/pictures/z6.bmp"),       QStringLiteral(":/pictures/z7.bmp"),
        QStringLiteral(":/pictures/up.bmp"),       QStringLiteral(":/pictures/down.bmp"),
        QStringLiteral(":/pictures/icon.bmp"),     QStringLiteral(":/pictures/icon-48.png"),
        QStringLiteral(":/pictures/icon-64.png"),  QStringLiteral(":/pictures/icon-128.png"),
        QStringLiteral(":/pictures/icon-256.png"), QStringLiteral(":/pictures/highscore.bmp"),
        QStringLiteral(":/pictures/info.bmp"),     QStringLiteral(":/pictures/z1sym.bmp"),
        QStringLiteral(":/pictures/z2sym.bmp"),    QStringLiteral(":/pictures/z3sym.bmp"),
        QStringLiteral(":/pictures/z4sym.bmp"),    QStringLiteral(":/pictures/z5sym.bmp"),
        QStringLiteral(":/pictures/z6sym.bmp"),    QStringLiteral(":/pictures/z7sym.bmp"),
    };
}

}  // namespace tiraluk::pictures
