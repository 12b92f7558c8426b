// Draws every picture of the game into the directory given as the only
// argument. Run by the build; output depends on nothing but this code.

#include "Indexed.h"
#include "Pictures.h"
#include "SymbolStones.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

using namespace tiraluk::pictures;

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool writeBmp(const QDir& dir, const QString& name, const QImage& image, QuantiseOptions options, int bits = 8)
{
    return writeBytes(dir.filePath(name), encodeBmp(quantise(image, options), bits));
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // fonts need it
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;

    bool ok = true;
    QuantiseOptions large;
    large.dither = true;
    ok &= writeBmp(dir, "board.bmp", drawBoard(), large);
    ok &= writeBmp(dir, "highscore.bmp", drawHighscoreBackground(), large);
    QuantiseOptions info = large;
    info.reserved = {qRgb(0, 0, 0)};  // the ground stays exactly black
    ok &= writeBmp(dir, "info.bmp", drawInfo(), info);

    QuantiseOptions stone;
    stone.reserved = {qRgb(0, 0, 0)};  // transparent ground, never inside the ball
    for (int k = 1; k <= 7; ++k)
        ok &= writeBmp(dir, QStringLiteral("z%1.bmp").arg(k), drawStone(k), stone);
    for (int k = 1; k <= 7; ++k)
        ok &= writeBmp(dir, QStringLiteral("z%1sym.bmp").arg(k), drawSymbolStone(k), stone);

    QuantiseOptions button;
    ok &= writeBmp(dir, "up.bmp", drawFlushButton(false), button);
    ok &= writeBmp(dir, "down.bmp", drawFlushButton(true), button);

    QuantiseOptions icon;
    icon.colours = 16;
    icon.reserved = {qRgb(192, 192, 192), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(212, 16, 24)};
    ok &= writeBmp(dir, "icon.bmp", drawIcon(32, true), icon, 4);
    for (int size : {48, 64, 128, 256})
        ok &= drawIcon(size, false).save(dir.filePath(QStringLiteral("icon-%1.png").arg(size)), "PNG");
    return ok ? 0 : 1;
}
