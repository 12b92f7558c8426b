// How the output finds SDL: this program does not link SDL2 or SDL2_mixer,
// so whether they are in the process shows when the output loaded them.
#include "platform/sound/SoundBank.h"

#include <QTest>

#include <dlfcn.h>

using namespace tiraluk;

namespace {

bool loaded(const char* soname)
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);  // drops only the reference RTLD_NOLOAD took
    return handle != nullptr;
}

constexpr const char* Sdl = "libSDL2-2.0.so.0";
constexpr const char* Mixer = "libSDL2_mixer-2.0.so.0";

}  // namespace

class TestSoundLoading : public QObject {
    Q_OBJECT

private slots:
    // Runs first: once the real libraries are in, they stay.
    void missingLibraryIsSilent_data()
    {
        QTest::addColumn<QByteArray>("sdl");
        QTest::addColumn<QByteArray>("mixer");
        QTest::newRow("no SDL2") << QByteArray("libtiraluk-no-sdl.so.0") << QByteArray(Mixer);
        QTest::newRow("no SDL2_mixer") << QByteArray(Sdl) << QByteArray("libtiraluk-no-mixer.so.0");
    }
    void missingLibraryIsSilent()
    {
        QFETCH(QByteArray, sdl);
        QFETCH(QByteArray, mixer);
        SetSystemSoundLibraries(sdl.constData(), mixer.constData());
        OpenSystemSound();
        SoundBank bank(SystemSoundOutput());
        bank.play(QStringLiteral("Ablegen"));
        bank.play(QStringLiteral("Fehler"));
        bank.play(QStringLiteral("unbekannt"));
        QVERIFY(!loaded(Mixer));
        CloseSystemSound();
        SetSystemSoundLibraries(Sdl, Mixer);
    }

    // Start-up never pays for SDL: neither the program nor arming the
    // output loads it; the first sound does.
    void loadedByTheFirstSound()
    {
        QVERIFY(!loaded(Sdl));
        QVERIFY(!loaded(Mixer));
        SoundBank bank(SystemSoundOutput());
        bank.play(QStringLiteral("Ablegen"));  // not yet allowed to open
        OpenSystemSound();
        QVERIFY(!loaded(Mixer));
        bank.play(QStringLiteral("Ablegen"));
        QVERIFY(loaded(Sdl));
        QVERIFY(loaded(Mixer));
        CloseSystemSound();
    }
};

QTEST_GUILESS_MAIN(TestSoundLoading)
#include "tst_soundloading.moc"
