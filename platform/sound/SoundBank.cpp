#include "platform/sound/SoundBank.h"

#include <QResource>

#include <algorithm>

namespace tiraluk {

namespace {
constexpr QLatin1StringView kWaveNames[] = {
    QLatin1StringView("AUFNEHMEN"), QLatin1StringView("ABLEGEN"), QLatin1StringView("FEHLER"),
    QLatin1StringView("UNDO"),      QLatin1StringView("FLUSH"),   QLatin1StringView("SIEG"),
    QLatin1StringView("VERLOREN"),
};

// The WAV as it lies in the program image: the files are embedded
// uncompressed, so no copy is made and its pages are read in only when the
// sound is decoded. Empty if the resource library was not linked.
QByteArray waveBytes(const QString& upperName)
{
    const QResource resource(QStringLiteral(":/sounds/%1.wav").arg(upperName));
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}
}  // namespace

SoundBank::SoundBank(SoundOutput& output) : output_(output)
{}

void SoundBank::play(const QString& name)
{
    // Looked up at each play rather than at start-up: the lookup costs
    // microseconds, and start-up then touches none of the 1.3 MB.
    const QString key = name.toUpper();
    const bool known = std::find(std::begin(kWaveNames), std::end(kWaveNames), key) != std::end(kWaveNames);
    const QByteArray bytes = known ? waveBytes(key) : QByteArray();
    if (bytes.isEmpty())
        output_.playDefaultAlert();
    else
        output_.playWave(key, bytes);
}

}  // namespace tiraluk
