// A strict little RIFF/WAVE reader for the sound tests: walks the chunks
// instead of assuming a 44-byte header, and returns the samples scaled to
// -1..1 per channel.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace tiraluk::test {

// Filled front to back by parseWav, so after a failure the header fields keep whatever was read
// before it and samples is still empty. Look at error first.
struct WavFile {
    QString error;  // empty when the file parsed
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int byteRate = 0;
    int blockAlign = 0;
    std::uint32_t riffSize = 0;
    std::int64_t frames = 0;
    // Integer sample values, 8-bit ones re-centred on 0; per channel.
    std::vector<std::vector<int>> samples;
    // Dividing a sample by this gives -1 up to just under 1, as 8-bit values run from -128 to 127
    // and 16-bit ones from -32768 to 32767.
    int fullScale() const { return bitsPerSample == 8 ? 128 : 32768; }
};

// Little-endian number of up to 4 bytes, built from the last byte down: 44 AC 00 00 gives 0xAC44,
// or 44100. The caller must have checked that the bytes exist.
inline std::uint32_t le(const QByteArray& d, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

inline WavFile parseWav(const QByteArray& d)
{
    WavFile w;
    if (d.size() < 12 || d.left(4) != "RIFF" || d.mid(8, 4) != "WAVE") {
        w.error = QStringLiteral("no RIFF/WAVE header");
        return w;
    }
    // Kept for the caller to compare; the walk below is bounded by the real size of the data.
    w.riffSize = le(d, 4, 4);
    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= d.size()) {
        const QByteArray id = d.mid(pos, 4);
        const std::uint32_t size = le(d, pos + 4, 4);
        const qsizetype body = pos + 8;
        // Keeps every later read of this chunk's body inside the buffer.
        if (body + static_cast<qsizetype>(size) > d.size()) {
            w.error = QStringLiteral("chunk %1 runs past the end").arg(QString::fromLatin1(id));
            return w;
        }
        if (id == "fmt ") {
            if (size < 16) {
                w.error = QStringLiteral("short fmt chunk");
                return w;
            }
            w.formatTag = static_cast<int>(le(d, body, 2));
            w.channels = static_cast<int>(le(d, body + 2, 2));
            w.sampleRate = static_cast<int>(le(d, body + 4, 4));
            w.byteRate = static_cast<int>(le(d, body + 8, 4));
            w.blockAlign = static_cast<int>(le(d, body + 12, 2));
            w.bitsPerSample = static_cast<int>(le(d, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            // The frame count divides by blockAlign, and the sample loop knows only one- and
            // two-byte samples.
            if (!haveFormat || w.blockAlign == 0 || (w.bitsPerSample != 8 && w.bitsPerSample != 16)) {
                w.error = QStringLiteral("data before a usable fmt chunk");
                return w;
            }
            if (size % w.blockAlign != 0) {
                w.error = QStringLiteral("data is not whole frames");
                return w;
            }
            w.frames = size / w.blockAlign;
            w.samples.assign(w.channels, std::vector<int>(w.frames));
            const int bytes = w.bitsPerSample / 8;
            for (std::int64_t f = 0; f < w.frames; ++f) {
                for (int c = 0; c < w.channels; ++c) {
                    // Channels are interleaved: with 16-bit stereo and a blockAlign of 4, frame 2
                    // of channel 1 is at body + 8 + 2.
                    const qsizetype at = body + f * w.blockAlign + c * bytes;
                    // 8-bit samples are unsigned with silence at 128; 16-bit ones are signed, so
                    // FF FF must become -1, not 65535.
                    w.samples[c][f] = bytes == 1 ? static_cast<int>(static_cast<unsigned char>(d[at])) - 128
                                                 : static_cast<int>(static_cast<std::int16_t>(le(d, at, 2)));
                }
            }
            return w;
        }
        // Chunks start at even offsets, and the pad byte is not counted in size: a 5-byte body is
        // followed by the next chunk 6 bytes on.
        pos = body + size + (size & 1);
    }
    w.error = QStringLiteral("no data chunk");
    return w;
}

}  // namespace tiraluk::test
