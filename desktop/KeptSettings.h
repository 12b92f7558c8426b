// The player's settings as the desktop keeps them in QSettings, read
// defensively: a value that cannot be read is no value (the default),
// silently. Qt Core only, so the fuzzer reads them as the game does.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace tiraluk {

inline constexpr const char* LevelSettingKey = "settings/level";
inline constexpr const char* SoundSettingKey = "settings/sound";
inline constexpr const char* SymbolsSettingKey = "settings/symbols";
inline constexpr const char* LanguageSettingKey = "settings/language";
// Whether the guided puzzle was played to its end or left: then the board
// no longer offers it.
inline constexpr const char* IntroductionSettingKey = "settings/introduction";
inline constexpr const char* AnimationSettingKey = "settings/animations";

struct KeptSettings {
    std::optional<int> level;  // a Difficulty, 1..3
    std::optional<bool> sound;
    std::optional<bool> symbols;
    std::optional<bool> introductionSeen;
    std::optional<int> animations;  // an AnimationSpeed
    QString language;               // as written; whether the game has it is the caller's question
};

KeptSettings ReadKeptSettings(const QSettings& settings);

// Whether the settings file at `path` may be opened: missing (it is made
// when a setting changes) or a regular file. A FIFO would block the start
// for as long as nobody writes into it, a directory or a device is no file.
bool SettingsFileUsable(const QString& path);

// The player's settings, QSettings ("tiraluk", "tiraluk"), or nothing when
// one of the files it reads ($XDG_CONFIG_HOME or ~/.config, then the
// system's folders: tiraluk/tiraluk.conf and tiraluk.conf) is not usable;
// the settings then hold for this run only. `file` instead: that INI file
// (tests).
std::unique_ptr<QSettings> OpenPlayerSettings(const QString& file = {});

}  // namespace tiraluk
