// SoundBank against a recording output: which bytes reach the output for
// which name, and when the default alert plays instead.
#include "platform/sound/SoundBank.h"

#include <QFile>
#include <QTest>

using namespace tiraluk;

namespace {

// Stands in for the real output and keeps every call in order, so a test can check how often the
// bank called it as well as with what.
class RecordingOutput : public SoundOutput {
public:
    struct Call {
        QString name;  // empty for the default alert
        QByteArray bytes;
    };
    void playWave(const QString& name, const QByteArray& wavFile) override { calls.push_back({name, wavFile}); }
    // An empty Call marks the alert, which works as long as no wave is played under an empty name.
    void playDefaultAlert() override { calls.push_back({}); }
    std::vector<Call> calls;
};

// Expects the upper-case name because resource paths are case-sensitive. A missing file gives an
// empty array, so callers have to check the content.
QByteArray resource(const QString& upperName)
{
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(upperName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test creates its output before the bank that refers to it, so the output is destroyed last.
class TestSoundBank : public QObject {
    Q_OBJECT

private slots:
    void namePlaysItsWave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resourceName");
        // The engine's spellings, and the case variants that must match too.
        QTest::newRow("Aufnehmen") << "Aufnehmen"
                                   << "AUFNEHMEN";
        QTest::newRow("aufnehmen") << "aufnehmen"
                                   << "AUFNEHMEN";
        QTest::newRow("AUFNEHMEN") << "AUFNEHMEN"
                                   << "AUFNEHMEN";
        QTest::newRow("aUfNeHmEn") << "aUfNeHmEn"
                                   << "AUFNEHMEN";
        QTest::newRow("Ablegen") << "Ablegen"
                                 << "ABLEGEN";
        QTest::newRow("Fehler") << "Fehler"
                                << "FEHLER";
        QTest::newRow("Undo") << "Undo"
                              << "UNDO";
        QTest::newRow("Flush") << "Flush"
                               << "FLUSH";
        QTest::newRow("Sieg") << "Sieg"
                              << "SIEG";
        QTest::newRow("Verloren") << "Verloren"
                                  << "VERLOREN";
    }
    void namePlaysItsWave()
    {
        QFETCH(QString, name);
        QFETCH(QString, resourceName);
        const QByteArray expected = resource(resourceName);
        // Without this check a missing resource would leave `expected` empty, and a bank that sent
        // no bytes would pass the comparison below.
        QVERIFY2(expected.startsWith("RIFF"), "resource missing from the build");

        RecordingOutput out;
        SoundBank bank(out);
        bank.play(name);
        QCOMPARE(out.calls.size(), std::size_t(1));
        // The output gets the upper-case resource name, not the caller's spelling: "aUfNeHmEn"
        // arrives as "AUFNEHMEN".
        QCOMPARE(out.calls[0].name, resourceName);
        QVERIFY(out.calls[0].bytes == expected);
    }

    // Near misses rather than just nonsense: apart from case the whole name must match, with no
    // prefix search, no trimming of spaces and no removal of a file extension.
    void unknownNamePlaysDefaultAlert_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("prefix") << "Aufnehme";
        QTest::newRow("longer") << "Aufnehmen2";
        QTest::newRow("file name") << "AUFNEHMEN.wav";
        QTest::newRow("space") << " Ablegen";
        QTest::newRow("other word") << "Piep";
    }
    void unknownNamePlaysDefaultAlert()
    {
        QFETCH(QString, name);
        RecordingOutput out;
        SoundBank bank(out);
        bank.play(name);
        // Exactly one call, so the alert replaces the wave instead of being added to it.
        QCOMPARE(out.calls.size(), std::size_t(1));
        QVERIFY(out.calls[0].name.isEmpty());
    }

    // The bank neither drops nor merges quick repeats: cutting off the
    // sound still playing is the output's job.
    void everyCallReachesTheOutputInOrder()
    {
        RecordingOutput out;
        SoundBank bank(out);
        // Holds an immediate repeat and an unknown name in the middle: five plays must give five
        // calls, with the alert in fourth place and "Ablegen" still played after it.
        const QStringList played{"Fehler", "Aufnehmen", "Aufnehmen", "nichts", "Ablegen"};
        for (const QString& name : played)
            bank.play(name);
        QStringList seen;
        for (const auto& call : out.calls)
            seen << (call.name.isEmpty() ? QStringLiteral("<alert>") : call.name);
        QCOMPARE(seen, (QStringList{"FEHLER", "AUFNEHMEN", "AUFNEHMEN", "<alert>", "ABLEGEN"}));
    }
};

// Runs without a GUI application, so this test needs no display.
QTEST_GUILESS_MAIN(TestSoundBank)
#include "tst_soundbank.moc"
