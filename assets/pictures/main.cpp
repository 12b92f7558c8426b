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

// The 1x bitmap <name>.bmp and its 2x twin <name>@2x.png, which keeps every
// colour (and the alpha of pictures that have one).
bool writeBoth(const QDir& dir, const QString& name, const TwoSizes& pictures, QuantiseOptions options)
{
    bool ok = writeBmp(dir, name + QStringLiteral(".bmp"), pictures.once, options);
    // Quality 0 is zlib's strongest compression: the files are embedded in
    // the program, and decoding speed does not depend on it.
    ok &= pictures.twice.save(dir.filePath(name + QStringLiteral("@2x.png")), "PNG", 0);
    return ok;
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
    ok &= writeBoth(dir, "board", drawBoard(), large);
    ok &= writeBoth(dir, "highscore", drawHighscoreBackground(), large);
    QuantiseOptions info = large;
    info.reserved = {qRgb(0, 0, 0)};  // the ground stays exactly black
    ok &= writeBoth(dir, "info", drawInfo(), info);

    QuantiseOptions stone;
    stone.reserved = {qRgb(0, 0, 0)};  // transparent ground, never inside the ball
    for (int k = 1; k <= 7; ++k)
        ok &= writeBoth(dir, QStringLiteral("z%1").arg(k), drawStone(k), stone);
    for (int k = 1; k <= 7; ++k)
        ok &= writeBoth(dir, QStringLiteral("z%1sym").arg(k), drawSymbolStone(k), stone);

    QuantiseOptions button;
    ok &= writeBoth(dir, "up", drawFlushButton(false), button);
    ok &= writeBoth(dir, "down", drawFlushButton(true), button);

    QuantiseOptions icon;
    icon.colours = 16;
    icon.reserved = {qRgb(192, 192, 192), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(212, 16, 24)};
    ok &= writeBmp(dir, "icon.bmp", drawIcon(32, true), icon, 4);
    // icon-64.png is also the 32 x 32 icon's 2x form.
    for (int size : {48, 64, 128, 256})
        ok &= drawIcon(size, false).save(dir.filePath(QStringLiteral("icon-%1.png").arg(size)), "PNG");
    return ok ? 0 : 1;
}
