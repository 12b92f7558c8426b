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

QString keepText(const char* source)
{
    return QCoreApplication::translate("Keep", source);
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

const char* fileName(keep::KeptPart part)
{
    switch (part) {
    case keep::KeptPart::Game: return keep::KeptGameFileName;
    case keep::KeptPart::Statistics: return keep::StatisticsFileName;
    case keep::KeptPart::Results: return keep::ResultsFileName;
    case keep::KeptPart::Review: return keep::ReviewFileName;
    }
    return "";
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
    window_.game().setEvents(&session_.tally);
    window_.hooks.commandDone = [this] { commandDone(); };
    window_.hooks.reviewChanged = [this] { accountTime(); };
    window_.installEventFilter(this);
}

Keeper::~Keeper()
{
    window_.removeEventFilter(this);
    window_.hooks.commandDone = nullptr;
    window_.hooks.reviewChanged = nullptr;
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
    if (kept.introductionSeen) {
        introductionKept_ = *kept.introductionSeen;
        window_.model().setIntroductionSeen(*kept.introductionSeen);
    }
    if (kept.animations)
        window_.animationActions.at(static_cast<std::size_t>(*kept.animations))->setChecked(true);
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
    for (QAction* speed : window_.animationActions)
        connect(speed, &QAction::toggled, this, [this, speed](bool on) {
            if (on)
                keepSetting(AnimationSettingKey, speed->data().toInt());
        });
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
        // The figures as the owner keeps them tell whether this player is new.
        window_.model().setKeptStatistics(keep::AnyGameEnded(ReadStatisticsFile(folder_.dir())));
        return;
    }
    if (!finishInterruptedStep() || newerFilesFound())
        return;
    readStatistics();
    window_.model().setKeptStatistics(keep::AnyGameEnded(session_.tally.statistics));
    readResults();
    readReview();
    restoreGame();
    writer_ = std::make_unique<keep::BackgroundWriter>(folder_);
    session_.begin();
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
        ShowOk(MsgKind::Warning, fromUtf8(keep::StepUnfinishedText(error.code())), &window_);
        return false;
    }
    if (fault == keep::ReadFault::Newer) {
        ShowOk(MsgKind::Warning, fromUtf8(keep::StepNewerText()), &window_);
        return false;
    }
    if (fault == keep::ReadFault::Damaged)
        ShowOk(MsgKind::Warning, fromUtf8(keep::StepUnreadableText(moveAside(keep::StepFileName))), &window_);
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
        told << fromUtf8(keep::NewerText(keep::KeptPart::Game));
    if (newer(keep::StatisticsFileName, keep::DecodeStatistics))
        told << fromUtf8(keep::NewerText(keep::KeptPart::Statistics));
    if (newer(keep::ResultsFileName, keep::DecodeGameResults))
        told << fromUtf8(keep::NewerText(keep::KeptPart::Results));
    if (newer(keep::ReviewFileName, keep::DecodeReviewRecord))
        told << fromUtf8(keep::NewerText(keep::KeptPart::Review));
    for (const QString& text : told)
        ShowOk(MsgKind::Warning, text, &window_);
    return !told.isEmpty();
}

template <typename Read, typename Decode>
std::optional<Read> Keeper::readKept(keep::KeptPart part, Decode decode)
{
    const char* name = fileName(part);
    std::optional<std::string> bytes;
    try {
        bytes = folder_.read(name);
    } catch (const IoError&) {
        tellUnreadable(part);
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    Read read = decode(*bytes);
    if (read.fault == keep::ReadFault::None)
        return read;
    tellUnreadable(part);
    return std::nullopt;
}

void Keeper::readStatistics()
{
    if (const auto read = readKept<keep::StatisticsRead>(keep::KeptPart::Statistics, keep::DecodeStatistics))
        session_.statisticsRead(read->statistics);
}

void Keeper::readResults()
{
    if (const auto read = readKept<keep::GameResultsRead>(keep::KeptPart::Results, keep::DecodeGameResults))
        session_.resultsRead(read->results);
}

void Keeper::readReview()
{
    if (const auto read = readKept<keep::ReviewRecordRead>(keep::KeptPart::Review, keep::DecodeReviewRecord)) {
        session_.reviewRead(read->record);
        window_.model().keptLastPuzzle(read->record);
    }
}

void Keeper::restoreGame()
{
    const auto read = readKept<keep::KeptGameRead>(keep::KeptPart::Game, keep::DecodeKeptGame);
    if (!read)
        return;
    session_.gameRead(read->game);
    window_.model().continueGame(read->game.state, read->game.history);
}

void Keeper::tellUnreadable(keep::KeptPart part)
{
    ShowOk(MsgKind::Warning, fromUtf8(keep::UnreadableText(part, moveAside(fileName(part)))), &window_);
}

std::string Keeper::moveAside(const char* name)
{
    try {
        return folder_.moveAside(name);
    } catch (const IoError&) {
        // It stays where it is, unread; the next write replaces it only if
        // the player plays on, which is what this start is about to do.
        return name;
    }
}

void Keeper::commandDone()
{
    if (window_.model().introductionSeen() && !introductionKept_) {
        introductionKept_ = true;
        keepSetting(IntroductionSettingKey, true);
    }
    accountTime();
    session_.commandDone(window_.model().keptState(), window_.model().lastPuzzle());
    if (session_.keeping())
        write(0);
}

void Keeper::write(keep::PartSet force)
{
    const GameState& state = window_.model().keptState();
    const keep::PartSet parts = session_.changes(state, window_.model().steps()) | force;
    // What one command changed is one step: the game, and the figures it
    // counted, reach the disk together or not at all.
    // The review tells no story with them and goes on its own.
    keep::KeptStep step;
    for (const keep::KeptPart part : keep::KeptParts) {
        if ((parts & keep::PartBit(part)) && part != keep::KeptPart::Review)
            step.push_back({fileName(part), session_.take(part, state, window_.model().steps())});
    }
    if (!step.empty())
        writer_->submit(std::move(step));
    if (parts & keep::PartBit(keep::KeptPart::Review))
        writer_->submit(keep::ReviewFileName, session_.take(keep::KeptPart::Review, state));
    reportWriteErrors();
}

void Keeper::saveStatistics()
{
    if (session_.keeping())
        write(keep::PartBit(keep::KeptPart::Statistics));
}

void Keeper::saveAll()
{
    accountTime();
    if (!session_.keeping())
        return;
    write(keep::PartBit(keep::KeptPart::Game) | keep::PartBit(keep::KeptPart::Statistics));
    writer_->finish();
}

const keep::Statistics& Keeper::statistics()
{
    accountTime();
    return session_.tally.statistics;
}

void Keeper::startDailyGame(Date today)
{
    const keep::DailyChoice choice = session_.dailyGame(today, today);
    if (choice.outcome == keep::DailyOutcome::Start)
        window_.model().startGame(choice.start);
}

void Keeper::resetStatistics()
{
    session_.tally.statistics = {};
    saveStatistics();
}

void Keeper::accountTime()
{
    // The guided puzzle's time is nobody's, nor a review's, which stops the
    // clock from its opening to its close.
    if (playClock_.isValid() && active_ && session_.keeping() && window_.model().state().Running &&
        !window_.model().guideRunning() && !reviewWasOpen_)
        session_.tally.addPlayTime(window_.model().state().Difficulty,
                                   static_cast<std::uint64_t>(playClock_.elapsed()));
    playClock_.restart();
    reviewWasOpen_ = window_.model().reviewOpen();
}

void Keeper::reportWriteErrors()
{
    std::optional<int> code;
    while (const auto next = writer_->takeError())
        code = next;
    if (!code || writeFailed_)
        return;
    writeFailed_ = true;
    OpenOk(MsgKind::Error, fromUtf8(keep::WriteFailedText(*code)), &window_, QString(), [] {});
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
