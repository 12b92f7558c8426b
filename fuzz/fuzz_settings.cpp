// libFuzzer target over the desktop's settings file: any bytes as
// tiraluk.conf are read the way the game reads them, and what is read is a
// setting the game can hold (a level 1..3), or none. Written back and read
// again, the same settings come back. Crashes, hangs and leaks are left to
// the sanitizers and libFuzzer itself.
#include "board/Animation.h"
#include "desktop/KeptSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tiraluk;

namespace {

[[noreturn]] void violated(const char* what)
{
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

bool same(const KeptSettings& a, const KeptSettings& b)
{
    return a.level == b.level && a.sound == b.sound && a.symbols == b.symbols && a.animations == b.animations &&
           a.introductionSeen == b.introductionSeen && a.language == b.language;
}

const QString& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tiraluk-settings-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder() + QStringLiteral("/tiraluk.conf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            violated("cannot write the settings file");
    }
    KeptSettings read;
    {
        const std::unique_ptr<QSettings> settings = OpenPlayerSettings(path);
        if (!settings)
            violated("a regular file was not taken as settings");
        read = ReadKeptSettings(*settings);
    }
    if (read.level && (*read.level < 1 || *read.level > 3))
        violated("a level no game has");
    if (read.animations && (*read.animations < 0 || *read.animations >= AnimationSpeedCount))
        violated("an animation speed no game has");

    const QString again = folder() + QStringLiteral("/again.conf");
    QFile::remove(again);
    {
        QSettings out(again, QSettings::IniFormat);
        if (read.level)
            out.setValue(QLatin1String(LevelSettingKey), *read.level);
        if (read.sound)
            out.setValue(QLatin1String(SoundSettingKey), *read.sound);
        if (read.symbols)
            out.setValue(QLatin1String(SymbolsSettingKey), *read.symbols);
        if (read.introductionSeen)
            out.setValue(QLatin1String(IntroductionSettingKey), *read.introductionSeen);
        if (read.animations)
            out.setValue(QLatin1String(AnimationSettingKey), *read.animations);
        if (!read.language.isEmpty())
            out.setValue(QLatin1String(LanguageSettingKey), read.language);
    }
    const std::unique_ptr<QSettings> back = OpenPlayerSettings(again);
    if (!back || !same(ReadKeptSettings(*back), read))
        violated("settings written back read differently");
    return 0;
}
