#include "desktop/Keeper.h"

#include "desktop/BoardWindow.h"
#include "desktop/KeptSettings.h"
#include "platform/IoError.h"
#include "platform/Language.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QSettings>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tiraluk {

namespace {

constexpr const char* SecondProgramText =
    QT_TRANSLATE_NOOP("Keep", "Tiraluk läuft in diesem Ordner bereits. Dieses Spiel wird nicht gesichert "
                              "und beim nächsten Start nicht fortgesetzt.");
constexpr const char* UnusableFolderText =
    QT_TRANSLATE_NOOP("Keep", "Im Ordner \"%1\" kann Tiraluk nicht sichern: %2. Dieses Spiel wird nicht gesichert "
                              "und beim nächsten Start nicht fortgesetzt.");
constexpr const char* LockNotAFileText = QT_TRANSLATE_NOOP("Keep", "\"%1\" ist keine Datei");
constexpr const char* LockLinkToNothingText = QT_TRANSLATE_NOOP("Keep", "\"%1\" verweist auf nichts");
constexpr const char* LockFailedText = QT_TRANSLATE_NOOP("Keep", "\"%1\": %2");
constexpr const char* GameUnreadableText =
    QT_TRANSLATE_NOOP("Keep", "Das gesicherte Spiel kann nicht gelesen werden. Es wurde als \"%1\" "
                              "beiseitegelegt; ein neues Spiel beginnt.");
constexpr const char* StatisticsUnreadableText =
    QT_TRANSLATE_NOOP("Keep", "Die Statistik kann nicht gelesen werden. Sie wurde als \"%1\" "
                              "beiseitegelegt und beginnt von vorn.");
constexpr const char* ResultsUnreadableText =
    QT_TRANSLATE_NOOP("Keep", "Die Ergebnisse der gewählten Spiele und Tagesspiele können nicht gelesen werden. "
                              "Sie wurden als \"%1\" beiseitegelegt und beginnen von vorn.");
// A file of a newer version stays as it is, and nothing is kept.
constexpr const char* GameNewerText =
    QT_TRANSLATE_NOOP("Keep", "Das gesicherte Spiel stammt von einer neueren Version von Tiraluk und bleibt "
                              "unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht "
                              "fortgesetzt.");
constexpr const char* StatisticsNewerText =
    QT_TRANSLATE_NOOP("Keep", "Die Statistik stammt von einer neueren Version von Tiraluk und bleibt unverändert. "
                              "Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.");
constexpr const char* ResultsNewerText =
    QT_TRANSLATE_NOOP("Keep", "Die Ergebnisse der gewählten Spiele und Tagesspiele stammen von einer neueren "
                              "Version von Tiraluk und bleiben unverändert. Dieses Spiel wird nicht gesichert und "
                              "beim nächsten Start nicht fortgesetzt.");
constexpr const char* StepNewerText =
    QT_TRANSLATE_NOOP("Keep", "Ein unterbrochener Sicherungsschritt stammt von einer neueren Version von Tiraluk "
                              "und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start "
                              "nicht fortgesetzt.");
constexpr const char* StepUnreadableText =
    QT_TRANSLATE_NOOP("Keep", "Ein unterbrochener Sicherungsschritt kann nicht gelesen werden. Er wurde als \"%1\" "
                              "beiseitegelegt.");
constexpr const char* StepUnfinishedText =
    QT_TRANSLATE_NOOP("Keep", "Ein unterbrochener Sicherungsschritt kann nicht beendet werden: %1. Dieses Spiel "
                              "wird nicht gesichert und beim nächsten Start nicht fortgesetzt.");
constexpr const char* WriteFailedText = QT_TRANSLATE_NOOP("Keep", "Das Spiel kann nicht gesichert werden: %1.");

QString keepText(const char* source)
{
    return QCoreApplication::translate("Keep", source);
}

bool countsDiffer(keep::Statistics a, keep::Statistics b)
{
    for (int level = 1; level <= 3; ++level)
        a[level].msPlayed = b[level].msPlayed = 0;
    return a != b;
}

int terminatePipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    // Nothing to do if the pipe is full: a quit is already on its way.
    [[maybe_unused]] const ssize_t n = ::write(terminatePipe[1], &byte, 1);
}

}  // namespace

Keeper::Keeper(BoardWindow& window, std::string dir, const QString& settingsFile)
    : window_(window), folder_(std::move(dir))
{
    settings_ = OpenPlayerSettings(settingsFile);
    window_.game().setEvents(&tally_);
    window_.hooks.commandDone = [this] { commandDone(); };
    window_.installEventFilter(this);
}

Keeper::~Keeper()
{
    window_.removeEventFilter(this);
    window_.hooks.commandDone = nullptr;
    window_.game().setEvents(nullptr);
}

void Keeper::start()
{
    folder_.takeOwnership();
    applySettings();
    connectSettings();
}

void Keeper::applySettings()
{
    if (!settings_)
        return;
    const KeptSettings kept = ReadKeptSettings(*settings_);
    if (kept.level)
        window_.model().chooseLevel(*kept.level);
    if (kept.sound)
        window_.soundAction->setChecked(*kept.sound);
    if (kept.symbols)
        window_.symbolsAction->setChecked(*kept.symbols);
    if (AvailableLanguages().contains(kept.language) && kept.language != CurrentLanguage())
        UseLanguage(kept.language);
}

void Keeper::keepSetting(const char* key, const QVariant& value)
{
    if (settings_)
        settings_->setValue(QLatin1String(key), value);
}

void Keeper::connectSettings()
{
    for (QAction* level : {window_.easyAction, window_.mediumAction, window_.hardAction}) {
        connect(level, &QAction::toggled, this, [this, level](bool on) {
            if (on)
                keepSetting(LevelSettingKey, level->data().toInt());
        });
    }
    connect(window_.soundAction, &QAction::toggled, this, [this](bool on) { keepSetting(SoundSettingKey, on); });
    connect(window_.symbolsAction, &QAction::toggled, this, [this](bool on) { keepSetting(SymbolsSettingKey, on); });
    connect(window_.languageMenu, &QMenu::triggered, this,
            [this] { keepSetting(LanguageSettingKey, CurrentLanguage()); });
}

void Keeper::afterInfo()
{
    if (!folder_.owned()) {
        if (folder_.heldElsewhere())
            ShowOk(MsgKind::Warning, keepText(SecondProgramText), &window_);
        else
            ShowOk(MsgKind::Warning, unusableFolderText(), &window_);
        return;
    }
    if (!finishInterruptedStep() || newerFilesFound())
        return;
    readStatistics();
    readResults();
    restoreGame();
    writer_ = std::make_unique<keep::BackgroundWriter>(folder_);
    lastSavedStatistics_ = tally_.statistics;
    lastSavedResults_ = tally_.results;
    saving_ = true;
    playClock_.restart();
    // The continued game's box (if it waited for one) is open by now; what
    // was continued is what is on disk already.
    commandDone();
}

QString Keeper::unusableFolderText() const
{
    const QString lock = QString::fromLatin1(keep::OwnerLockFileName);
    QString cause;
    switch (folder_.ownershipFault()) {
    case keep::OwnershipFault::NotAFile: cause = keepText(LockNotAFileText).arg(lock); break;
    case keep::OwnershipFault::LinkToNothing: cause = keepText(LockLinkToNothingText).arg(lock); break;
    default:
        cause = keepText(LockFailedText).arg(lock, QString::fromStdString(IoErrorText(folder_.ownershipError())));
        break;
    }
    const QString dir = QDir(QString::fromStdString(folder_.dir())).absolutePath();
    return keepText(UnusableFolderText).arg(QDir::toNativeSeparators(dir), cause);
}

bool Keeper::finishInterruptedStep()
{
    keep::ReadFault fault = keep::ReadFault::None;
    try {
        fault = folder_.finishStep();
    } catch (const IoError& error) {
        ShowOk(MsgKind::Warning, keepText(StepUnfinishedText).arg(QString::fromStdString(IoErrorText(error.code()))),
               &window_);
        return false;
    }
    if (fault == keep::ReadFault::Newer) {
        ShowOk(MsgKind::Warning, keepText(StepNewerText), &window_);
        return false;
    }
    if (fault == keep::ReadFault::Damaged)
        moveAside(keep::StepFileName, StepUnreadableText);
    return true;
}

bool Keeper::newerFilesFound()
{
    // A file of a newer version is that version's to read: it stays as it
    // is, and so does everything it tells a story with.
    auto newer = [this](const char* name, auto decode) {
        try {
            const auto bytes = folder_.read(name);
            return bytes && decode(*bytes).fault == keep::ReadFault::Newer;
        } catch (const IoError&) {
            return false;
        }
    };
    QStringList told;
    if (newer(keep::KeptGameFileName, keep::DecodeKeptGame))
        told << keepText(GameNewerText);
    if (newer(keep::StatisticsFileName, keep::DecodeStatistics))
        told << keepText(StatisticsNewerText);
    if (newer(keep::ResultsFileName, keep::DecodeGameResults))
        told << keepText(ResultsNewerText);
    for (const QString& text : told)
        ShowOk(MsgKind::Warning, text, &window_);
    return !told.isEmpty();
}

template <typename Read, typename Decode>
std::optional<Read> Keeper::readKept(const char* name, Decode decode, const char* unreadable)
{
    std::optional<std::string> bytes;
    try {
        bytes = folder_.read(name);
    } catch (const IoError&) {
        moveAside(name, unreadable);
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    Read read = decode(*bytes);
    if (read.fault == keep::ReadFault::None)
        return read;
    moveAside(name, unreadable);
    return std::nullopt;
}

void Keeper::readStatistics()
{
    if (const auto read =
            readKept<keep::StatisticsRead>(keep::StatisticsFileName, keep::DecodeStatistics, StatisticsUnreadableText))
        tally_.statistics = read->statistics;
}

void Keeper::readResults()
{
    if (const auto read =
            readKept<keep::GameResultsRead>(keep::ResultsFileName, keep::DecodeGameResults, ResultsUnreadableText))
        tally_.results = read->results;
}

void Keeper::restoreGame()
{
    const auto read = readKept<keep::KeptGameRead>(keep::KeptGameFileName, keep::DecodeKeptGame, GameUnreadableText);
    if (!read)
        return;
    tally_.currentRun = read->game.currentRun;
    lastSaved_ = read->game;
    window_.model().continueGame(read->game.state);
}

void Keeper::moveAside(const char* name, const char* text)
{
    QString aside;
    try {
        aside = QString::fromStdString(folder_.moveAside(name));
    } catch (const IoError& error) {
        // It stays where it is, unread; the next write replaces it only if
        // the player plays on, which is what this start is about to do.
        aside = QString::fromUtf8(name);
    }
    ShowOk(MsgKind::Warning, keepText(text).arg(aside), &window_);
}

void Keeper::commandDone()
{
    accountTime();
    if (!saving_)
        return;
    const GameState& state = window_.model().state();
    const keep::KeptGame now{keep::AsKept(state), tally_.currentRun};
    const bool running = state.Running;
    // What one command changed is one step: the game, and the figures it
    // counted, reach the disk together or not at all.
    keep::KeptStep step;
    if (running ? (!lastSaved_ || *lastSaved_ != now) : lastSaved_.has_value()) {
        step.push_back({keep::KeptGameFileName, running ? keep::EncodeKeptGame(now) : std::string()});
        lastSaved_ = running ? std::optional(now) : std::nullopt;
    }
    // The first start of a day's game counts; any later one is a replay.
    if (running && state.Kind == GameKind::Daily && !state.Replay && !tally_.results.dailyStarted(state.DailyDate))
        tally_.results.markDailyStarted(state.DailyDate);
    if (countsDiffer(tally_.statistics, lastSavedStatistics_))
        addStatistics(step);
    addResults(step);
    writer_->submit(std::move(step));
    reportWriteErrors();
}

void Keeper::addStatistics(keep::KeptStep& step)
{
    lastSavedStatistics_ = tally_.statistics;
    step.push_back({keep::StatisticsFileName, keep::EncodeStatistics(tally_.statistics)});
}

void Keeper::addResults(keep::KeptStep& step)
{
    if (tally_.results == lastSavedResults_)
        return;
    lastSavedResults_ = tally_.results;
    step.push_back({keep::ResultsFileName, keep::EncodeGameResults(tally_.results)});
}

void Keeper::saveStatistics()
{
    if (!saving_)
        return;
    keep::KeptStep step;
    addStatistics(step);
    writer_->submit(std::move(step));
}

void Keeper::saveAll()
{
    accountTime();
    if (!saving_)
        return;
    lastSaved_.reset();
    const GameState& state = window_.model().state();
    const keep::KeptGame now{keep::AsKept(state), tally_.currentRun};
    keep::KeptStep step;
    step.push_back({keep::KeptGameFileName, state.Running ? keep::EncodeKeptGame(now) : std::string()});
    if (state.Running)
        lastSaved_ = now;
    addStatistics(step);
    addResults(step);
    writer_->submit(std::move(step));
    writer_->finish();
}

const keep::Statistics& Keeper::statistics()
{
    accountTime();
    return tally_.statistics;
}

void Keeper::startDailyGame(Date today)
{
    const auto number = DailyGameNumber(today);
    if (!number)
        return;
    const std::int32_t key = DateKey(today);
    // A program that keeps nothing cannot tell a first start from a replay:
    // it counts nothing either, so its day's game is a replay.
    const bool replay = !saving_ || tally_.results.dailyStarted(key);
    window_.model().startGame(GameStart{GameKind::Daily, *number, key, replay});
}

void Keeper::resetStatistics()
{
    tally_.statistics = {};
    saveStatistics();
}

void Keeper::accountTime()
{
    if (playClock_.isValid() && active_ && saving_ && window_.model().state().Running)
        tally_.addPlayTime(window_.model().state().Difficulty, static_cast<std::uint64_t>(playClock_.elapsed()));
    playClock_.restart();
}

void Keeper::reportWriteErrors()
{
    std::optional<int> code;
    while (const auto next = writer_->takeError())
        code = next;
    if (!code || writeFailed_)
        return;
    writeFailed_ = true;
    OpenOk(MsgKind::Error, keepText(WriteFailedText).arg(QString::fromStdString(IoErrorText(*code))), &window_,
           QString(), [] {});
}

bool Keeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_) {
        if (event->type() == QEvent::WindowActivate) {
            accountTime();
            active_ = true;
        } else if (event->type() == QEvent::WindowDeactivate) {
            accountTime();
            active_ = false;
            saveStatistics();
        }
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// A kept file as it is, for a program that does not own the folder: the
// default when the file is missing or cannot be read.
template <typename Value, typename Decode, typename Field>
Value readQuietly(const std::string& dir, const char* name, Decode decode, Field field)
{
    try {
        const keep::KeepFolder folder(dir);
        if (const auto bytes = folder.read(name)) {
            auto read = decode(*bytes);
            if (read.fault == keep::ReadFault::None)
                return std::move(read.*field);
        }
    } catch (const IoError&) {
    }
    return {};
}

}  // namespace

keep::GameResults ReadResultsFile(const std::string& dir)
{
    return readQuietly<keep::GameResults>(dir, keep::ResultsFileName, keep::DecodeGameResults,
                                          &keep::GameResultsRead::results);
}

keep::Statistics ReadStatisticsFile(const std::string& dir)
{
    return readQuietly<keep::Statistics>(dir, keep::StatisticsFileName, keep::DecodeStatistics,
                                         &keep::StatisticsRead::statistics);
}

void EndOnTerminate(std::function<void()> end)
{
    if (terminatePipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminatePipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(terminatePipe[0], &byte, 1);
        end();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace tiraluk
