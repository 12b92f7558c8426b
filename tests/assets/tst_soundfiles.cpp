// The synthesised WAVs as embedded in the program: format, length and the
// properties that make them play cleanly (no DC, no clipping, silent edges).
#include "support/WavFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

using tiraluk::test::parseWav;
using tiraluk::test::WavFile;

namespace {

const QStringList kNames{"AUFNEHMEN", "ABLEGEN", "FEHLER", "UNDO", "FLUSH", "SIEG", "VERLOREN"};

QByteArray resource(const QString& name)
{
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestSoundFiles : public QObject {
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<double>("seconds");
        QTest::newRow("AUFNEHMEN") << "AUFNEHMEN" << 2 << 44100 << 16 << 0.61;
        QTest::newRow("ABLEGEN") << "ABLEGEN" << 2 << 44100 << 16 << 1.00;
        QTest::newRow("FEHLER") << "FEHLER" << 2 << 44100 << 16 << 0.43;
        QTest::newRow("UNDO") << "UNDO" << 2 << 44100 << 16 << 1.00;
        QTest::newRow("FLUSH") << "FLUSH" << 1 << 11025 << 8 << 1.75;
        QTest::newRow("SIEG") << "SIEG" << 2 << 44100 << 16 << 1.30;
        QTest::newRow("VERLOREN") << "VERLOREN" << 2 << 44100 << 16 << 3.15;
    }

    void files()
    {
        QFETCH(QString, name);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(double, seconds);

        const QByteArray bytes = resource(name);
        QVERIFY2(!bytes.isEmpty(), "not embedded at :/sounds/");
        const WavFile w = parseWav(bytes);
        QVERIFY2(w.error.isEmpty(), qPrintable(w.error));

        QCOMPARE(w.formatTag, 1);  // uncompressed PCM
        QCOMPARE(w.channels, channels);
        QCOMPARE(w.sampleRate, rate);
        QCOMPARE(w.bitsPerSample, bits);
        QCOMPARE(w.blockAlign, channels * bits / 8);
        QCOMPARE(w.byteRate, rate * w.blockAlign);
        QCOMPARE(qsizetype(w.riffSize) + 8, bytes.size());
        const double length = double(w.frames) / rate;
        QVERIFY2(std::abs(length - seconds) <= 0.010, qPrintable(QString::number(length)));

        const double full = w.fullScale();
        int peak = 0;
        for (int c = 0; c < channels; ++c) {
            const auto& x = w.samples[c];
            double sum = 0.0;
            for (int v : x) {
                sum += v;
                peak = std::max(peak, std::abs(v));
            }
            const double mean = sum / double(x.size());
            // 8-bit steps are coarse, so half a step is the floor there.
            QVERIFY2(std::abs(mean) <= std::max(0.5, 0.0005 * full),
                     qPrintable(QStringLiteral("channel %1 DC %2").arg(c).arg(mean)));
            // Edges at silence: no click when a sound starts or is cut off
            // at its natural end.
            const int edge = rate / 1000;  // 1 ms
            for (int i = 0; i < edge; ++i) {
                QVERIFY2(std::abs(x[i]) <= 0.01 * full, qPrintable(QStringLiteral("start sample %1").arg(i)));
                QVERIFY2(std::abs(x[x.size() - 1 - i]) <= 0.01 * full,
                         qPrintable(QStringLiteral("end sample %1").arg(i)));
            }
            QCOMPARE(x.front(), 0);
            QCOMPARE(x.back(), 0);
        }
        // About -1 dBFS over both channels: loud enough, never at full scale.
        const double peakDb = 20.0 * std::log10(peak / full);
        QVERIFY2(peakDb < -0.5 && peakDb > -3.0, qPrintable(QStringLiteral("peak %1 dBFS").arg(peakDb)));
    }

    // The build must give the same bytes every time: a fresh run of the
    // synthesiser matches what was embedded.
    void synthesisIsDeterministic()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess make;
        make.start(QStringLiteral(TIRALUK_MAKE_SOUNDS), {dir.path()});
        QVERIFY(make.waitForFinished(60000));
        QCOMPARE(make.exitStatus(), QProcess::NormalExit);
        QCOMPARE(make.exitCode(), 0);
        for (const QString& name : kNames) {
            QFile fresh(dir.filePath(name + QStringLiteral(".wav")));
            QVERIFY2(fresh.open(QIODevice::ReadOnly), qPrintable(name));
            QVERIFY2(fresh.readAll() == resource(name), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestSoundFiles)
#include "tst_soundfiles.moc"
