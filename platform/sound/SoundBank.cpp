#include "platform/sound/SoundBank.h"

#include <QFile>

namespace tiraluk {

namespace {
constexpr const char* kWaveNames[] = {
    "AUFNEHMEN", "ABLEGEN", "FEHLER", "UNDO", "FLUSH", "SIEG", "VERLOREN",
};
}  // namespace

SoundBank::SoundBank(SoundOutput& output) : output_(output)
{
    // The files are embedded, so reading cannot fail unless the resource
    // library was not linked; a missing sound then falls back to the alert.
    for (const char* name : kWaveNames) {
        QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
        if (file.open(QIODevice::ReadOnly))
            waves_.insert(QLatin1String(name), file.readAll());
    }
}

void SoundBank::play(const QString& name)
{
    const QString key = name.toUpper();
    const auto it = waves_.constFind(key);
    if (it == waves_.cend())
        output_.playDefaultAlert();
    else
        output_.playWave(key, *it);
}

}  // namespace tiraluk
