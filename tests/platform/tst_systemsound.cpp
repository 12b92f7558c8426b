// The real SDL2_mixer path, recorded by SDL's "disk" driver, which writes
// the mixed output as raw samples in the opened format at real-time pace.
// This program links SDL2_mixer to ask it about the device; the output loads
// the same library at run time and so shares its state.
#include "platform/sound/SoundBank.h"
#include "support/WavFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>
#include <SDL_mixer.h>

#include <csignal>
#include <cstdlib>

using namespace tiraluk;
using tiraluk::test::parseWav;

namespace {

struct Span {
    qsizetype first;  // frames, inclusive
    qsizetype last;
};

// Runs of sound separated by at least minGap frames of exact digital silence.
std::vector<Span> soundSpans(const std::vector<std::vector<int>>& channels, qsizetype minGap)
{
    std::vector<Span> spans;
    const qsizetype n = qsizetype(channels[0].size());
    for (qsizetype i = 0; i < n; ++i) {
        bool loud = false;
        for (const auto& c : channels)
            loud = loud || c[i] != 0;
        if (!loud)
            continue;
        if (!spans.empty() && i - spans.back().last <= minGap)
            spans.back().last = i;
        else
            spans.push_back({i, i});
    }
    return spans;
}

int peakOf(const std::vector<std::vector<int>>& channels, Span s)
{
    int peak = 0;
    for (const auto& c : channels)
        for (qsizetype i = s.first; i <= s.last; ++i)
            peak = std::max(peak, std::abs(c[i]));
    return peak;
}

QByteArray resource(const char* name)
{
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool mixerOpen()
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

}  // namespace

class TestSystemSound : public QObject {
    Q_OBJECT

private slots:
    // The board may play before it opens the device, or never open it.
    void silentUntilOpened()
    {
        SystemSoundOutput().playWave(QStringLiteral("ABLEGEN"), resource("ABLEGEN"));
        SystemSoundOutput().playDefaultAlert();
        CloseSystemSound();
        QVERIFY(!mixerOpen());
    }

    // No device: no sound, no message, no crash.
    void failedOpenStaysSilent()
    {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        OpenSystemSound();
        QVERIFY(!mixerOpen());
        SoundBank bank(SystemSoundOutput());
        bank.play(QStringLiteral("Ablegen"));
        QVERIFY(!mixerOpen());
        bank.play(QStringLiteral("unbekannt"));
        bank.play(QStringLiteral("Fehler"));
        QVERIFY(!mixerOpen());
        CloseSystemSound();
    }

    // Ablegen plays in full; later, Verloren is cut off by Fehler on the
    // same channel.
    void playsThroughTheDevice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString rawPath = dir.filePath(QStringLiteral("out.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(rawPath));
        // As in the real program, no handler is installed for SIGTERM; the
        // audio device must not take the signal over.
        std::signal(SIGTERM, SIG_DFL);

        // Opening only allows the device; the first sound opens it.
        OpenSystemSound();
        QVERIFY(!mixerOpen());
        SoundBank bank(SystemSoundOutput());
        bank.play(QStringLiteral("Ablegen"));
        QVERIFY(mixerOpen());
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        QCOMPARE(format, Uint16(AUDIO_S16SYS));
        QCOMPARE(rate, 44100);
        QCOMPARE(channels, 2);

        SDL_Delay(1500);
        bank.play(QStringLiteral("VERLOREN"));
        SDL_Delay(300);
        bank.play(QStringLiteral("fehler"));
        SDL_Delay(700);
        struct sigaction term {};
        sigaction(SIGTERM, nullptr, &term);
        CloseSystemSound();
        QVERIFY(!mixerOpen());
        QVERIFY(term.sa_handler == SIG_DFL);

        QFile raw(rawPath);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        const int frameBytes = channels * 2;
        QCOMPARE(bytes.size() % frameBytes, 0);
        const qsizetype frames = bytes.size() / frameBytes;
        // Written at real-time pace for the 2.5 s the device was open; a
        // loaded machine may fall behind a little.
        QVERIFY2(frames >= qsizetype(2.0 * rate) && frames <= qsizetype(3.5 * rate),
                 qPrintable(QString::number(frames)));
        std::vector<std::vector<int>> out(channels, std::vector<int>(frames));
        for (qsizetype f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)
                out[c][f] = static_cast<qint16>(tiraluk::test::le(bytes, (f * channels + c) * 2, 2));

        const auto gap = qsizetype(0.1 * rate);
        const auto spans = soundSpans(out, gap);
        QCOMPARE(spans.size(), std::size_t(2));

        // The mixer converts nothing at this format, so Ablegen arrives in
        // full, with its own length and loudness.
        const auto ablegen = parseWav(resource("ABLEGEN"));
        const auto own = soundSpans(ablegen.samples, gap);
        QCOMPARE(own.size(), std::size_t(1));
        const double wantSeconds = double(own[0].last - own[0].first) / rate;
        const double gotSeconds = double(spans[0].last - spans[0].first) / rate;
        QVERIFY2(std::abs(gotSeconds - wantSeconds) <= 0.010,
                 qPrintable(QStringLiteral("%1 s, want %2 s").arg(gotSeconds).arg(wantSeconds)));
        QCOMPARE(peakOf(out, spans[0]), peakOf(ablegen.samples, own[0]));

        // Verloren (3.15 s) was cut after about 0.3 s by Fehler (0.43 s).
        const double second = double(spans[1].last - spans[1].first) / rate;
        QVERIFY2(second > 0.55 && second < 1.2, qPrintable(QString::number(second)));
    }

    // After a sound the device stays open for its length plus the idle
    // time, then closes, so SDL's audio thread stops; the next sound opens
    // it again and is decoded anew for the new device.
    void closesWhenIdleAndReopens()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("SDL_AUDIODRIVER", "disk");
        OpenSystemSound();
        SoundBank bank(SystemSoundOutput());
        const int rate = 44100;
        const auto gap = qsizetype(0.1 * rate);

        for (const char* name : {"SIEG", "ABLEGEN"}) {
            const QString rawPath = dir.filePath(QStringLiteral("%1.raw").arg(QLatin1String(name)));
            qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(rawPath));
            const auto wav = parseWav(resource(name));
            const double wavSeconds = double(wav.frames) / wav.sampleRate;

            QElapsedTimer sinceStart;
            sinceStart.start();
            bank.play(QLatin1String(name));
            QVERIFY2(mixerOpen(), name);
            QTRY_VERIFY_WITH_TIMEOUT(!mixerOpen(), 10000);
            const double openSeconds = sinceStart.elapsed() / 1000.0;
            // Idle for about 2 s after the end, not cut short, and not kept
            // open long past it.
            QVERIFY2(
                openSeconds >= wavSeconds + 1.9 && openSeconds <= wavSeconds + 4.0,
                qPrintable(QStringLiteral("%1: open %2 s, sound %3 s").arg(name).arg(openSeconds).arg(wavSeconds)));

            QFile raw(rawPath);
            QVERIFY2(raw.open(QIODevice::ReadOnly), name);
            const QByteArray bytes = raw.readAll();
            const qsizetype frames = bytes.size() / 4;
            std::vector<std::vector<int>> out(2, std::vector<int>(frames));
            for (qsizetype f = 0; f < frames; ++f)
                for (int c = 0; c < 2; ++c)
                    out[c][f] = static_cast<qint16>(tiraluk::test::le(bytes, (f * 2 + c) * 2, 2));
            const auto spans = soundSpans(out, gap);
            const auto own = soundSpans(wav.samples, gap);
            QCOMPARE(spans.size(), std::size_t(1));
            QCOMPARE(own.size(), std::size_t(1));
            const double want = double(own[0].last - own[0].first) / rate;
            const double got = double(spans[0].last - spans[0].first) / rate;
            QVERIFY2(std::abs(got - want) <= 0.010,
                     qPrintable(QStringLiteral("%1: %2 s, want %3 s").arg(name).arg(got).arg(want)));
            QCOMPARE(peakOf(out, spans[0]), peakOf(wav.samples, own[0]));
        }
        CloseSystemSound();
    }

    void closeTwiceIsHarmless()
    {
        CloseSystemSound();
        CloseSystemSound();
        QVERIFY(!mixerOpen());
    }
};

QTEST_GUILESS_MAIN(TestSystemSound)
#include "tst_systemsound.moc"
