/*
 * Reads the player's settings out of QSettings and decides whether the files behind them may be
 * opened at all. OpenPlayerSettings checks the paths before it makes the QSettings object and
 * returns null if one fails; ReadKeptSettings then takes an open object and leaves a field empty
 * for a value it rejects.
 */
#include "desktop/KeptSettings.h"

#include "board/Animation.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>

#include <sys/stat.h>

namespace tiraluk {

namespace {

// "true"/"false" as QSettings writes them; anything else is no answer.
std::optional<bool> readBool(const QSettings& settings, const char* key)
{
    const QVariant v = settings.value(QLatin1String(key));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    return std::nullopt;
}

}  // namespace

KeptSettings ReadKeptSettings(const QSettings& settings)
{
    KeptSettings kept;
    bool ok = false;
    // toInt clears ok for a missing key (an empty string) as well as for text such as "2x", so
    // neither passes as level 0. The same flag serves the animations below, as toInt sets it anew.
    const int level = settings.value(QLatin1String(LevelSettingKey)).toString().toInt(&ok);
    if (ok && level >= 1 && level <= 3)
        kept.level = level;
    kept.sound = readBool(settings, SoundSettingKey);
    kept.symbols = readBool(settings, SymbolsSettingKey);
    kept.introductionSeen = readBool(settings, IntroductionSettingKey);
    const int animations = settings.value(QLatin1String(AnimationSettingKey)).toString().toInt(&ok);
    if (ok && animations >= 0 && animations < AnimationSpeedCount)
        kept.animations = animations;
    kept.language = settings.value(QLatin1String(LanguageSettingKey)).toString();
    return kept;
}

bool SettingsFileUsable(const QString& path)
{
    struct stat st {};
    // Only a missing file passes when stat fails; a folder that may not be searched (EACCES) makes
    // the path unusable.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

std::unique_ptr<QSettings> OpenPlayerSettings(const QString& file)
{
    if (!file.isEmpty())
        return SettingsFileUsable(file) ? std::make_unique<QSettings>(file, QSettings::IniFormat) : nullptr;
    // QSettings reads every one of these as it is made.
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QLatin1String name : {QLatin1String("/tiraluk/tiraluk.conf"), QLatin1String("/tiraluk.conf")})
            if (!SettingsFileUsable(dir + name))
                return nullptr;
    return std::make_unique<QSettings>(QStringLiteral("tiraluk"), QStringLiteral("tiraluk"));
}

}  // namespace tiraluk
