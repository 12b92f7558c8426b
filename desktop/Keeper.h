// What the desktop game keeps across restarts: the game being played, the
// statistics and the settings. The bytes and the files are keep/'s; this is
// when they are read and written, and what the player is told.
//
// - The folder: the game's folder owns Spielstand.tlk and Statistik.tlk for
//   the whole run (keep/KeepFolder.h). A second program in the same folder
//   says so once the info window is closed, plays without a kept game and
//   keeps nothing; so does a folder whose lock file cannot be had (a
//   directory, a FIFO, unreadable, a link to nothing, a read-only folder),
//   naming the folder and the cause.
// - The game: continued once the info window is closed; saved after every
//   command that changed it, in the background, and once more, waiting for
//   the disk, when the program ends (quit, close, the session's end,
//   SIGTERM; the last two end it without "Programm beenden?", a box still
//   open kept as the step the game waits for). A game over (its highscore entry written) leaves no file.
// - Statistics: counted from the game's events, written when a figure
//   changes, the window loses the focus, and at the end.
// - Settings: level, sound, symbols, animations, language and whether the
//   guided puzzle was seen (once it ends in any way) under "settings/" in
//   QSettings ("tiraluk", "tiraluk"); a value that cannot be read is the
//   default, silently, and a settings file that is no file (a FIFO, a
//   directory) is left alone: the settings then hold for this run.
// A file that cannot be read is moved aside with a German message; one of
// a newer version is left as it is, told, and nothing is kept that run. The
// table is never touched. What one command changes is written as one step
// (keep/KeepFolder.h), so a kill never leaves the game, the statistics and
// the results telling different stories.
#pragma once

#include "engine/Game.h"
#include "keep/KeepFolder.h"
#include "keep/KeepSession.h"
#include "keep/KeptGame.h"
#include "keep/Statistics.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QSettings;
class QVariant;

namespace tiraluk {

class BoardWindow;

class Keeper : public QObject {
public:
    // Takes the window's commandDone hook and hears its game's events.
    // settingsFile empty: the user's QSettings; otherwise that INI file (tests).
    Keeper(BoardWindow& window, std::string dir = ".", const QString& settingsFile = {});
    ~Keeper() override;

    // Before the board shows: takes the folder, reads the statistics and
    // applies the settings.
    void start();
    // Once the info window has closed: tells a second program so, or goes
    // on with the kept game. From here on, what changes is saved.
    void afterInfo();
    // After every command of the board model.
    void commandDone();
    // Writes everything now and waits for the disk: the program is ending.
    void saveAll();

    bool ownsFolder() const { return folder_.owned(); }
    // The statistics as counted so far, time played included.
    const keep::Statistics& statistics();
    // The statistics start from nothing (the window asked first).
    void resetStatistics();
    // The results of chosen and daily games.
    const keep::GameResults& results() const { return session_.tally.results; }
    // "&Tagesspiel": today's game, a replay if today's was started before.
    void startDailyGame(Date today);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySettings();
    // What the player is told when the folder cannot be owned for any
    // reason but a second program: the folder and the cause.
    QString unusableFolderText() const;
    void keepSetting(const char* key, const QVariant& value);
    void connectSettings();
    void readStatistics();
    void readResults();
    void readReview();
    // Before anything is read: a step a killed program left half written
    // is finished. False, told, when it cannot be or is a newer version's:
    // then nothing is kept.
    bool finishInterruptedStep();
    // Whether a kept file comes from a newer version, told: then all stay
    // untouched and nothing is kept.
    bool newerFilesFound();
    // The part's file decoded, or nothing: missing, or unreadable, moved
    // aside and told.
    template <typename Read, typename Decode>
    std::optional<Read> readKept(keep::KeptPart part, Decode decode);
    void restoreGame();
    void tellUnreadable(keep::KeptPart part);
    // Moves an unreadable file aside: the name it has now.
    std::string moveAside(const char* name);
    void accountTime();
    void saveStatistics();
    // The parts that changed, and those of `force`, as one step.
    void write(keep::PartSet force);
    void reportWriteErrors();

    BoardWindow& window_;
    keep::KeepFolder folder_;
    std::unique_ptr<keep::BackgroundWriter> writer_;
    std::unique_ptr<QSettings> settings_;  // none when its file is no file
    keep::KeepSession session_;            // keeping after the info window, and only for the folder's owner
    bool writeFailed_ = false;             // a failed write is told once per run
    bool active_ = false;
    bool reviewWasOpen_ = false;     // at the last account of time played
    bool introductionKept_ = false;  // the settings hold the guided puzzle's mark
    QElapsedTimer playClock_;        // since the last account of time played
};

// The statistics in a folder's file as they are, for a program that does not
// own them; nothing counted when the file is missing or cannot be read.
keep::Statistics ReadStatisticsFile(const std::string& dir = ".");
keep::GameResults ReadResultsFile(const std::string& dir = ".");

// SIGTERM runs `end` on the event loop (once per signal), which ends the
// program without asking; the keeper's save at the application's end keeps
// everything. Call once the application object exists.
void EndOnTerminate(std::function<void()> end);

}  // namespace tiraluk
