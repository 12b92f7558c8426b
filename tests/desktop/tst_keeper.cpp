// What the desktop game keeps across restarts, through the real board
// window, Keeper and files in a fresh folder: the game comes back as it was
// (level, board, open box), a finished game leaves nothing, a second
// program in the folder is told and keeps nothing, unreadable files are
// moved aside with a German message and the table stays untouched, the
// settings survive and bad ones fall back silently, the guided puzzle is
// offered to a newcomer until it was seen, and the statistics
// window shows what was counted.
#include "board/WindowTitle.h"
#include "desktop/BoardCanvas.h"
#include "desktop/BoardWindow.h"
#include "desktop/Keeper.h"
#include "desktop/KeptSettings.h"
#include "desktop/QtGeometry.h"
#include "desktop/StatisticsWindow.h"
#include "fakes/Fakes.h"
#include "keep/GameResults.h"
#include "keep/KeepFolder.h"
#include "keep/KeptGame.h"
#include "platform/Language.h"
#include "platform/Look.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"
#include "support/NonRegularFiles.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

// One run of the program in `dir`: the board window, its keeper and the
// settings file beside the folder.
struct Run : StandIns<StreamRandom> {
    std::unique_ptr<BoardWindow> form;
    std::unique_ptr<Keeper> keeper;

    // settings: the settings file; by default settings.ini in the folder,
    // "user" for the player's own (as the program has them).
    Run(const QTemporaryDir& dir, std::uint64_t seed, const QString& settings = {})
    {
        random.seedNumbers(seed);
        form = std::make_unique<BoardWindow>(highscore, random, sound);
        form->model().initialValues();
        const QString file = settings.isEmpty()                  ? dir.filePath(QStringLiteral("settings.ini"))
                             : settings == QLatin1String("user") ? QString()
                                                                 : settings;
        keeper = std::make_unique<Keeper>(*form, dir.path().toStdString(), file);
        keeper->start();
        form->game().state.ShowInfoOnActivate = false;
    }
    ~Run()
    {
        keeper.reset();
        form.reset();
    }
    // The info window has closed.
    void afterInfo() { keeper->afterInfo(); }
    BoardModel& model() { return form->model(); }
    const GameState& state() { return form->model().state(); }

    // A left click on the element, where it is the topmost one.
    void click(const char* name)
    {
        const int index = elementIndex(name);
        const Rect r = elementTable()[std::size_t(index)].rect;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (model().elementAt({x, y}) == index) {
                    model().press(RouterButton::Left, {x, y});
                    model().release(RouterButton::Left, {x, y});
                    return;
                }
        QFAIL(name);
    }
    // Picks the long track's top and drops it into the slot.
    void move(const char* slot)
    {
        click(LongTrackName(state().LongTrackTop).c_str());
        click(slot);
    }
    QStringList board() const
    {
        QStringList seen;
        for (int i = 0; i < int(elementTable().size()); ++i) {
            const BoardModel::ElementState& e = form->model().element(i);
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(QString::fromUtf8(elementTable()[std::size_t(i)].name))
                        .arg(e.visible)
                        .arg(QString::fromStdString(e.picture), QString::fromStdString(e.text));
        }
        return seen;
    }
};

// Which element held a stone no longer held is nobody's business.
GameState comparable(const GameState& s)
{
    return keep::AsKept(s);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString keptGame(const QTemporaryDir& dir)
{
    return dir.filePath(QString::fromLatin1(keep::KeptGameFileName));
}

// Makes a folder read-only for the rest of its test: a read-only bind mount
// for root (which ignores permissions), the permissions for anyone else.
struct ReadOnlyFolder {
    QByteArray path;
    bool mounted = false;
    bool done = false;
    explicit ReadOnlyFolder(const QString& dir) : path(QFile::encodeName(dir))
    {
        if (::geteuid() == 0) {
            mounted = ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0;
            done =
                mounted && ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else {
            done = ::chmod(path.constData(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
        else
            ::chmod(path.constData(), 0700);
    }
};

// Should a FIFO block whoever opens it for reading, this opens it for
// writing after a while and closes it again, which ends the wait: the
// test then fails instead of hanging.
class FifoRescue {
public:
    explicit FifoRescue(QString path) : path_(QFile::encodeName(path))
    {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, std::chrono::seconds(5), [this] { return stop_; }))
                return;
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    rescued_ = true;
                    ::close(fd);
                }
                done_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
            }
        });
    }
    ~FifoRescue() { stop(); }
    // True when something had to be rescued.
    bool stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        done_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return rescued_;
    }

private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool stop_ = false;
    std::atomic<bool> rescued_ = false;
    std::thread thread_;
};

}  // namespace

class TestKeeper : public QObject {
    Q_OBJECT

private slots:
    void gameComesBackAsItWas();
    void lastPuzzleComesBack();
    void boxComesBackAfterAKill();
    void finishedGameLeavesNothing();
    void secondProgramKeepsNothing();
    void unusableFolderIsTold_data();
    void unusableFolderIsTold();
    void specialKeptFileNeverBlocks_data();
    void specialKeptFileNeverBlocks();
    void settingsFileThatIsNoFile_data();
    void settingsFileThatIsNoFile();
    void newerFileStaysUntouched_data();
    void newerFileStaysUntouched();
    void interruptedStepIsFinished();
    void unreadableFileMovedAside_data();
    void unreadableFileMovedAside();
    void settingsSurvive();
    void introductionOfferedUntilSeen_data();
    void introductionOfferedUntilSeen();
    void badSettingsFallBack_data();
    void badSettingsFallBack();
    void statisticsWindowShowsAndResets();
    void daysGameCountsOnceAndItsResultIsKept();
    void statisticsListsShowWhatThereIs_data();
    void statisticsListsShowWhatThereIs();
};

// The last finished puzzle is there at the next start, also when the game
// it belonged to has ended; a puzzle still being played is not one.
void TestKeeper::lastPuzzleComesBack()
{
    QTemporaryDir dir;
    std::optional<PuzzleRecord> before;
    {
        Run first(dir, 12);
        first.afterInfo();
        first.model().newGame();
        first.move("p11");
        first.model().giveUpPuzzle();
        first.model().answer(true);
        first.move("p21");  // the next puzzle, not finished
        before = first.model().lastPuzzle();
        QVERIFY(before.has_value());
        QCOMPARE(before->end, PuzzleEnd::GivenUp);
        QCOMPARE(before->steps.size(), std::size_t(1));
        first.keeper->saveAll();
    }
    QVERIFY(QFile::exists(dir.filePath(QString::fromLatin1(keep::ReviewFileName))));
    Run second(dir, 13);
    second.afterInfo();
    QVERIFY(second.model().lastPuzzle() == before);
}

// Closed after a few moves on Schwer, with a stone held: the next start
// shows the board as it was, the stone back in its place, Schwer checked
// although the setting says Leicht, and play goes on.
void TestKeeper::gameComesBackAsItWas()
{
    QTemporaryDir dir;
    GameState before;
    QStringList boardBefore;
    {
        Run first(dir, 1);
        first.afterInfo();
        first.model().chooseLevel(LevelHard);
        first.model().newGame();
        first.move("p11");
        first.move("p21");
        first.click(LongTrackName(first.state().LongTrackTop).c_str());  // held when the program ends
        QVERIFY(first.state().Held != NoStone);
        first.keeper->saveAll();
        // What the player would see had the stone been put back.
        first.model().game().boardPressed(MouseButton::Right);
        before = first.state();
        boardBefore = first.board();
    }
    QVERIFY(QFile::exists(keptGame(dir)));
    {
        QSettings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("settings/level"), LevelEasy);
    }
    Run second(dir, 2);
    QCOMPARE(second.model().checkedLevel(), LevelEasy);
    second.afterInfo();
    QCOMPARE(comparable(second.state()), comparable(before));
    QCOMPARE(second.board(), boardBefore);
    QVERIFY(second.form->hardAction->isChecked());
    // Play goes on from there.
    const int top = second.state().LongTrackTop;
    second.move("p31");
    QCOMPARE(second.state().LongTrackTop, top - 1);
}

// Killed while "Neues Rätsel"'s question waits: the question is on disk,
// and the next start asks it again.
void TestKeeper::boxComesBackAfterAKill()
{
    QTemporaryDir dir;
    Request asked;
    {
        Run first(dir, 3);
        first.afterInfo();
        first.model().newGame();
        first.move("p11");
        first.model().giveUpPuzzle();
        QVERIFY(first.model().openBox().has_value());
        asked = first.model().openBox()->request;
        // No saveAll: the program dies here; only what each command saved is there.
    }
    Run second(dir, 4);
    second.afterInfo();
    QVERIFY(second.model().openBox().has_value());
    QCOMPARE(second.model().openBox()->request, asked);
    const int lives = second.state().Lives;
    second.model().answer(true);
    QCOMPARE(second.state().Lives, lives - 1);
}

// The kept game stays through the lost game's message, the name box and
// its question, and goes once the score is in the table; its statistics are
// counted once.
void TestKeeper::finishedGameLeavesNothing()
{
    QTemporaryDir dir;
    Run run(dir, 5);
    run.highscore.qualify = true;
    run.afterInfo();
    run.model().newGame();
    run.model().game().state.Lives = 1;
    run.model().game().state.Points = 800;  // enough for the table
    run.model().giveUpPuzzle();
    run.model().answer(true);
    auto keptAfterSave = [&] {
        run.keeper->saveAll();
        return QFile::exists(keptGame(dir));
    };
    QCOMPARE(run.state().Pending, PendingStep::LostGame);
    QVERIFY(keptAfterSave());
    run.model().acknowledge();
    QCOMPARE(run.state().Pending, PendingStep::HighscoreName);
    QVERIFY(keptAfterSave());
    run.model().enterName("Anna");
    QVERIFY(keptAfterSave());
    run.model().answer(true);
    QCOMPARE(run.highscore.entered.size(), std::size_t(1));
    QVERIFY(!keptAfterSave());

    const auto stats =
        keep::DecodeStatistics(fileBytes(dir.filePath(QString::fromLatin1(keep::StatisticsFileName))).toStdString());
    QCOMPARE(stats.fault, keep::ReadFault::None);
    QCOMPARE(stats.statistics[LevelEasy].gamesPlayed, 1u);
    QCOMPARE(stats.statistics[LevelEasy].roundsLost, 1u);
}

void TestKeeper::secondProgramKeepsNothing()
{
    QTemporaryDir dir;
    Run first(dir, 6);
    first.afterInfo();
    first.model().newGame();
    first.move("p11");
    first.keeper->saveAll();
    const QByteArray saved = fileBytes(keptGame(dir));
    QVERIFY(!saved.isEmpty());

    Run second(dir, 7);
    {
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        second.afterInfo();
        QCOMPARE(boxes.texts(),
                 QStringList{QStringLiteral("Tiraluk läuft in diesem Ordner bereits. Dieses Spiel wird "
                                            "nicht gesichert und beim nächsten Start nicht fortgesetzt.")});
    }
    QVERIFY(!second.keeper->ownsFolder());
    QVERIFY(!second.state().Running);  // no kept game for the second program
    second.model().newGame();
    second.move("p21");
    second.keeper->saveAll();
    QCOMPARE(fileBytes(keptGame(dir)), saved);
}

// A folder whose lock file cannot be had is told as a second program is,
// naming the folder and the cause; the game plays on and keeps nothing, and
// the game kept there is left as it is.
void TestKeeper::unusableFolderIsTold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("directory") << "directory"
                               << "\"Tiraluk.lock\" ist keine Datei";
    QTest::newRow("FIFO") << "fifo"
                          << "\"Tiraluk.lock\" ist keine Datei";
    QTest::newRow("dangling link") << "dangling link"
                                   << "\"Tiraluk.lock\" verweist auf nichts";
    QTest::newRow("read-only folder") << "read-only"
                                      << "\"Tiraluk.lock\": Dateizugriff verweigert";
}

void TestKeeper::unusableFolderIsTold()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    {
        Run first(dir, 21);
        first.afterInfo();
        first.model().newGame();
        first.move("p11");
        first.keeper->saveAll();
    }
    const QByteArray saved = fileBytes(keptGame(dir));
    QVERIFY(!saved.isEmpty());
    const QString lock = dir.filePath(QString::fromLatin1(keep::OwnerLockFileName));
    QVERIFY(QFile::remove(lock));
    if (kind == "directory")
        QVERIFY(QDir().mkdir(lock));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0666), 0);
    else if (kind == "dangling link")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/Tiraluk.lock")), lock));
    std::optional<ReadOnlyFolder> readOnly;
    if (kind == "read-only") {
        readOnly.emplace(dir.path());
        QVERIFY2(readOnly->done, "cannot make the folder read-only");
    }

    Run second(dir, 22);
    {
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        second.afterInfo();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Im Ordner \"%1\" kann Tiraluk nicht sichern: %2. Dieses "
                                                           "Spiel wird nicht gesichert und beim nächsten Start nicht "
                                                           "fortgesetzt.")
                                                .arg(QDir(dir.path()).absolutePath(), cause)});
        QCOMPARE(boxes.seen().value(0).caption, QStringLiteral("Warnung"));
    }
    QVERIFY(!second.keeper->ownsFolder());
    QVERIFY(!second.state().Running);
    second.model().newGame();
    second.move("p21");
    QVERIFY(second.state().Running);
    second.keeper->saveAll();
    QCOMPARE(fileBytes(keptGame(dir)), saved);
}

// A FIFO, a directory or an endless device where a kept file belongs never
// holds up the start: it is put aside as a file that cannot be read, and
// the game plays and keeps on.
void TestKeeper::specialKeptFileNeverBlocks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString game = QStringLiteral("Das gesicherte Spiel kann nicht gelesen werden. Es wurde als "
                                        "\"Spielstand.tlk.unlesbar\" beiseitegelegt; ein neues Spiel beginnt.");
    const QString statistics = QStringLiteral("Die Statistik kann nicht gelesen werden. Sie wurde als "
                                              "\"Statistik.tlk.unlesbar\" beiseitegelegt und beginnt von vorn.");
    const QString results =
        QStringLiteral("Die Ergebnisse der gewählten Spiele und Tagesspiele können nicht gelesen werden. Sie wurden "
                       "als \"Ergebnisse.tlk.unlesbar\" beiseitegelegt und beginnen von vorn.");
    for (const QString& kind : {QStringLiteral("fifo"), QStringLiteral("directory"), QStringLiteral("device")}) {
        QTest::addRow("game, %s", qPrintable(kind)) << QString::fromLatin1(keep::KeptGameFileName) << kind << game;
        QTest::addRow("statistics, %s", qPrintable(kind))
            << QString::fromLatin1(keep::StatisticsFileName) << kind << statistics;
        QTest::addRow("results, %s", qPrintable(kind)) << QString::fromLatin1(keep::ResultsFileName) << kind << results;
    }
}

void TestKeeper::specialKeptFileNeverBlocks()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QVERIFY(fixture::makeNonRegularFile(path, kind));
    FifoRescue rescue(path);
    Run run(dir, 23);
    {
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        run.afterInfo();
        QCOMPARE(boxes.texts(), QStringList{message});
    }
    QVERIFY(!rescue.stop());
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".unlesbar")) ||
            QFileInfo(path + QStringLiteral(".unlesbar")).isSymLink());
    run.model().newGame();
    run.move("p11");
    run.keeper->saveAll();
    QCOMPARE(keep::DecodeKeptGame(fileBytes(keptGame(dir)).toStdString()).fault, keep::ReadFault::None);
    QVERIFY(QFileInfo(dir.filePath(QString::fromLatin1(keep::StatisticsFileName))).isFile());
}

// A settings file that is no file (a FIFO nobody writes into, a directory)
// never holds up the start and is left alone: the settings are the
// defaults and hold for this run.
void TestKeeper::settingsFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("where");  // "user": the player's ~/.config/tiraluk/tiraluk.conf
    QTest::addColumn<QString>("kind");
    QTest::newRow("the player's settings, FIFO") << "user"
                                                 << "fifo";
    QTest::newRow("the player's settings, directory") << "user"
                                                      << "directory";
    QTest::newRow("a settings file, FIFO") << "file"
                                           << "fifo";
}

void TestKeeper::settingsFileThatIsNoFile()
{
    QFETCH(QString, where);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    struct RestoreConfig {
        bool set = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        QByteArray value = qgetenv("XDG_CONFIG_HOME");
        ~RestoreConfig() { set ? qputenv("XDG_CONFIG_HOME", value) : qunsetenv("XDG_CONFIG_HOME"); }
    } restoreConfig;
    const QString config = dir.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/tiraluk")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const QString path = where == "user" ? config + QStringLiteral("/tiraluk/tiraluk.conf")
                                         : dir.filePath(QStringLiteral("settings.conf"));
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    else
        QVERIFY(QDir().mkdir(path));
    {
        FifoRescue rescue(path);
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        Run run(dir, 24, where == "user" ? QStringLiteral("user") : path);
        run.afterInfo();
        QVERIFY2(!rescue.stop(), "the settings file blocked the start");
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(run.model().checkedLevel(), LevelEasy);
        run.model().chooseLevel(LevelHard);
        QCOMPARE(run.model().checkedLevel(), LevelHard);
        run.model().newGame();
        run.move("p11");
        QVERIFY(run.state().Running);
    }
    QFileInfo after(path);
    QVERIFY(kind == "fifo" ? !after.isFile() && !after.isDir() && after.exists() : after.isDir());
}

// The bytes as a newer version would write them: the version raised, the
// checksum right.
QByteArray asNewerVersion(std::string b)
{
    b[4] = 9;
    b.resize(b.size() - 4);
    const std::uint32_t crc = keep::Crc32(b);
    for (int i = 0; i < 4; ++i)
        b.push_back(char((crc >> (8 * i)) & 0xFF));
    return QByteArray::fromStdString(b);
}

// A file of a newer version is left as it is, and so is everything beside
// it (a newer program's game goes with its statistics): the player is told,
// nothing is continued and nothing kept. Whatever the next version changes
// in a format, this one never sets its files aside.
void TestKeeper::newerFileStaysUntouched_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    const QString notKept =
        QStringLiteral(" Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.");
    QTest::newRow("game")
        << QString::fromLatin1(keep::KeptGameFileName)
        << "Das gesicherte Spiel stammt von einer neueren Version von Tiraluk und bleibt unverändert." + notKept;
    QTest::newRow("statistics")
        << QString::fromLatin1(keep::StatisticsFileName)
        << "Die Statistik stammt von einer neueren Version von Tiraluk und bleibt unverändert." + notKept;
    QTest::newRow("results") << QString::fromLatin1(keep::ResultsFileName)
                             << "Die Ergebnisse der gewählten Spiele und Tagesspiele stammen von einer neueren Version "
                                "von Tiraluk und bleiben unverändert." +
                                    notKept;
    QTest::newRow("review") << QString::fromLatin1(keep::ReviewFileName)
                            << "Der Rückblick auf das letzte Rätsel stammt von einer neueren Version von Tiraluk und "
                               "bleibt unverändert." +
                                   notKept;
    QTest::newRow("interrupted step") << QString::fromLatin1(keep::StepFileName)
                                      << "Ein unterbrochener Sicherungsschritt stammt von einer neueren Version von "
                                         "Tiraluk und bleibt unverändert." +
                                             notKept;
}

void TestKeeper::newerFileStaysUntouched()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir dir;
    {
        Run first(dir, 31);
        first.afterInfo();
        first.model().newGame();
        first.model().giveUpPuzzle();
        first.model().answer(true);
        if (first.model().openBox())
            first.model().acknowledge();
        first.move("p11");
        first.keeper->saveAll();
    }
    const QString path = dir.filePath(file);
    if (file == QLatin1String(keep::StepFileName)) {
        keep::ByteWriter step("TLSS", 2);
        writeFile(path, QByteArray::fromStdString(step.finish()));
    } else if (file == QLatin1String(keep::ResultsFileName)) {
        writeFile(path, asNewerVersion(keep::EncodeGameResults({})));  // a plain game leaves no results
    } else {
        writeFile(path, asNewerVersion(fileBytes(path).toStdString()));
    }
    auto snapshot = [&dir] {
        QStringList seen;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
            if (name != QLatin1String("settings.ini"))
                seen << name + QLatin1Char(' ') + QString::fromLatin1(fileBytes(dir.filePath(name)).toHex());
        return seen;
    };
    const QStringList before = snapshot();

    Run second(dir, 32);
    {
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        second.afterInfo();
        QCOMPARE(boxes.texts(), QStringList{message});
    }
    QVERIFY(!second.state().Running);
    second.model().newGame();
    second.model().giveUpPuzzle();
    second.model().answer(true);
    if (second.model().openBox())
        second.model().acknowledge();
    second.keeper->saveAll();
    QCOMPARE(snapshot(), before);
}

// A step a killed program left half written is finished before anything is
// read: the game and the statistics it carries are the ones that go on.
void TestKeeper::interruptedStepIsFinished()
{
    QTemporaryDir dir;
    {
        Run first(dir, 33);
        first.afterInfo();
        first.model().newGame();
        first.keeper->saveAll();
    }
    // The step of a lost round, as a save killed before its files leaves it.
    keep::KeepFolder folder(dir.path().toStdString());
    keep::KeptGameRead game = keep::DecodeKeptGame(fileBytes(keptGame(dir)).toStdString());
    QCOMPARE(game.fault, keep::ReadFault::None);
    game.game.state.Lives = 4;
    keep::Statistics counted;
    counted[LevelEasy].roundsLost = 1;
    keep::ByteWriter step("TLSS", 1);
    step.u8(2);
    step.u8(0);
    step.u8(1);
    step.text(keep::EncodeKeptGame(game.game));
    step.u8(1);
    step.u8(1);
    step.text(keep::EncodeStatistics(counted));
    writeFile(dir.filePath(QString::fromLatin1(keep::StepFileName)), QByteArray::fromStdString(step.finish()));

    Run second(dir, 34);
    BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
    second.afterInfo();
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(second.state().Lives, 4);
    QCOMPARE(second.keeper->statistics()[LevelEasy].roundsLost, 1u);
    QVERIFY(!QFile::exists(dir.filePath(QString::fromLatin1(keep::StepFileName))));
}

void TestKeeper::unreadableFileMovedAside_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged game") << QString::fromLatin1(keep::KeptGameFileName) << QByteArray("TLKG\1\0garbage")
                                  << "Das gesicherte Spiel kann nicht gelesen werden. Es wurde als "
                                     "\"Spielstand.tlk.unlesbar\" beiseitegelegt; ein neues Spiel beginnt.";
    QTest::newRow("damaged review") << QString::fromLatin1(keep::ReviewFileName) << QByteArray("TLRV\1\0garbage")
                                    << "Der Rückblick auf das letzte Rätsel kann nicht gelesen werden. Er wurde als "
                                       "\"Rueckblick.tlk.unlesbar\" beiseitegelegt.";
}

void TestKeeper::unreadableFileMovedAside()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QByteArray table(1300, 'T');
    writeFile(dir.filePath(QStringLiteral("Highscore.hsf")), table);
    writeFile(dir.filePath(file), bytes);
    Run run(dir, 8);
    {
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        run.afterInfo();
        QCOMPARE(boxes.texts(), QStringList{message});
    }
    QVERIFY(!QFile::exists(dir.filePath(file)));
    QCOMPARE(fileBytes(dir.filePath(file + QStringLiteral(".unlesbar"))), bytes);
    QCOMPARE(fileBytes(dir.filePath(QStringLiteral("Highscore.hsf"))), table);
    QVERIFY(!run.state().Running);
    // The start goes on as without the file.
    run.model().newGame();
    QVERIFY(run.state().Running);
}

void TestKeeper::settingsSurvive()
{
    QTemporaryDir dir;
    {
        Run first(dir, 9);
        first.afterInfo();
        first.model().chooseLevel(LevelMedium);
        first.form->soundAction->setChecked(false);
        first.form->symbolsAction->setChecked(true);
        first.form->animationActions[static_cast<std::size_t>(AnimationSpeed::Off)]->trigger();
    }
    Run second(dir, 10);
    QCOMPARE(second.model().checkedLevel(), LevelMedium);
    QCOMPARE(second.state().Difficulty, LevelMedium);
    QVERIFY(second.form->mediumAction->isChecked());
    QVERIFY(!second.model().soundOn());
    QVERIFY(second.model().symbols());
    QCOMPARE(second.model().animationSpeed(), AnimationSpeed::Off);
    QVERIFY(second.form->animationActions[static_cast<std::size_t>(AnimationSpeed::Off)]->isChecked());
}

void TestKeeper::introductionOfferedUntilSeen_data()
{
    QTest::addColumn<QString>("how");
    for (const char* how : {"skipped", "played to its end", "statistics show a game"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// A newcomer's board offers the guided puzzle once the statistics are read;
// its control starts it with the mouse, and once it is skipped or played
// through the settings keep the mark: the next start offers only the game.
// Kept statistics that show a game ended never offer it.
void TestKeeper::introductionOfferedUntilSeen()
{
    QFETCH(QString, how);
    const auto offered = [](BoardModel& model) {
        std::vector<MenuCommand> commands;
        for (const Offer& offer : model.invitation().offers)
            commands.push_back(offer.command);
        return commands;
    };
    const std::vector<MenuCommand> gameOnly{MenuCommand::NewGame};
    const std::vector<MenuCommand> withPuzzle{MenuCommand::NewGame, MenuCommand::Introduction};
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    if (how == QLatin1String("statistics show a game")) {
        keep::Statistics played;
        played[LevelMedium].gamesPlayed = 1;
        writeFile(dir.filePath(QString::fromLatin1(keep::StatisticsFileName)),
                  QByteArray::fromStdString(keep::EncodeStatistics(played)));
    }
    {
        Run first(dir, 21);
        first.form->show();
        QVERIFY(QTest::qWaitForWindowActive(first.form.get()));
        BoardCanvas& canvas = *first.form->canvas();
        const auto clickCanvas = [&](QPoint at) {
            QTest::mouseClick(first.form->windowHandle(), Qt::LeftButton, {}, canvas.mapTo(first.form.get(), at));
            QCoreApplication::processEvents();  // a control's command runs queued
        };
        // Before the statistics are read nothing says this player is new.
        QCOMPARE(offered(first.model()), gameOnly);
        first.afterInfo();
        if (how == QLatin1String("statistics show a game")) {
            QCOMPARE(offered(first.model()), gameOnly);
            return;
        }
        QCOMPARE(offered(first.model()), withPuzzle);
        QCOMPARE(QString::fromStdString(first.model().invitation().offers[1].caption), QStringLiteral("Einführung"));
        clickCanvas(canvas.toCanvas(toQRect(first.model().invitation().offers[1].rects.upright)).center());
        QVERIFY(first.model().guideRunning());
        QVERIFY(!first.model().invitation().shown);
        QVERIFY(!QSettings(settings, QSettings::IniFormat).contains(QLatin1String(IntroductionSettingKey)));
        if (how == QLatin1String("skipped")) {
            canvas.setFocus();
            QTest::keyClick(first.form->windowHandle(), Qt::Key_Escape);
        } else {
            while (first.model().guideRunning() && !first.model().guide()->done()) {
                const GameState before = first.state();
                const int target = first.model().guide()->expectedElement();
                clickCanvas(canvas.toCanvas(toQRect(elementTable()[std::size_t(target)].rect)).center());
                QVERIFY(!(first.state() == before));
            }
            canvas.grab();  // lays the last callout out, as it is drawn
            clickCanvas(canvas.calloutButton().center());
        }
        QVERIFY(!first.model().guideRunning());
        QCOMPARE(offered(first.model()), gameOnly);
        QCOMPARE(QSettings(settings, QSettings::IniFormat).value(QLatin1String(IntroductionSettingKey)).toBool(), true);
    }
    Run second(dir, 22);
    second.afterInfo();
    QCOMPARE(offered(second.model()), gameOnly);
}

void TestKeeper::badSettingsFallBack_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<int>("expectedLevel");
    QTest::addColumn<bool>("expectedSound");
    QTest::addColumn<bool>("expectedSymbols");
    QTest::newRow("all kept") << "1"
                              << "false"
                              << "true" << LevelHard << false << true;
    QTest::newRow("level out of range") << "7"
                                        << "false"
                                        << "false" << LevelEasy << false << false;
    QTest::newRow("words nobody wrote") << "schwer"
                                        << "ja"
                                        << "1x" << LevelEasy << true << false;
    QTest::newRow("empty") << ""
                           << ""
                           << "" << LevelEasy << true << false;
}

void TestKeeper::badSettingsFallBack()
{
    QFETCH(QString, level);
    QFETCH(QString, sound);
    QFETCH(QString, symbols);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("settings.ini")),
              QStringLiteral("[settings]\nlevel=%1\nsound=%2\nsymbols=%3\nanimations=%1%2\nlanguage=xx\n")
                  .arg(level, sound, symbols)
                  .toUtf8());
    QFETCH(int, expectedLevel);
    QFETCH(bool, expectedSound);
    QFETCH(bool, expectedSymbols);
    BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
    Run run(dir, 11);
    run.afterInfo();
    QCOMPARE(run.model().checkedLevel(), expectedLevel);
    QCOMPARE(run.state().Difficulty, expectedLevel);
    QCOMPARE(run.model().soundOn(), expectedSound);
    QCOMPARE(run.model().symbols(), expectedSymbols);
    // No kept speed reads as one (level and sound side by side: "1false", "7false", ...).
    QCOMPARE(run.model().animationSpeed(), AnimationSpeed::Normal);
    QCOMPARE(CurrentLanguage(), QStringLiteral("de"));
    QCOMPARE(boxes.texts(), QStringList());  // without a word
}

// The window shows each level's figures in its column; "Zurücksetzen"
// asks first and empties them only after a Yes.
void TestKeeper::statisticsWindowShowsAndResets()
{
    keep::Statistics stats;
    stats[LevelMedium] = {3, 7, 11, 5200, 9001, 4, 3'725'000};
    int resets = 0;
    StatisticsWindow window(stats, [&] {
        ++resets;
        return keep::Statistics{};
    });
    window.show();
    using R = StatisticsWindow;
    const QList<std::pair<R::Row, QString>> medium{
        {R::GamesPlayed, "3"},     {R::PuzzlesSolved, "7"}, {R::RoundsLost, "11"},     {R::BestScore, "5200"},
        {R::AverageScore, "3000"}, {R::LongestRun, "4"},    {R::TimePlayed, "1:02:05"}};
    for (const auto& [row, text] : medium) {
        QCOMPARE(window.figure(row, LevelMedium)->text(), text);
        QCOMPARE(window.figure(row, LevelEasy)->text(), row == R::TimePlayed ? QStringLiteral("0:00:00") : "0");
    }
    {
        BoxAnswerer no(byKeys(QStringLiteral("N")));
        window.resetButton->click();
        QVERIFY(waitUntilNoBox());
        QCOMPARE(no.texts(), QStringList{QStringLiteral("Möchten Sie die Statistik wirklich zurücksetzen?")});
    }
    QCOMPARE(resets, 0);
    QCOMPARE(window.figure(R::GamesPlayed, LevelMedium)->text(), QStringLiteral("3"));
    {
        BoxAnswerer yes(byKeys(QStringLiteral("J")));
        window.resetButton->click();
        QVERIFY(waitUntilNoBox());
    }
    QCOMPARE(resets, 1);
    QCOMPARE(window.figure(R::GamesPlayed, LevelMedium)->text(), QStringLiteral("0"));

    // Another program's statistics can be looked at, not reset.
    StatisticsWindow foreign(stats, {});
    QVERIFY(!foreign.resetButton->isEnabled());
}

// The day's first game counts, also after a restart; a later one is a
// replay. Its end lands in the results file with its figures, and the
// statistics window lists it and copies its line.
void TestKeeper::daysGameCountsOnceAndItsResultIsKept()
{
    QTemporaryDir dir;
    const Date today{2026, 12, 15};
    {
        Run first(dir, 1);
        first.afterInfo();
        first.keeper->startDailyGame(today);
        QCOMPARE(first.state().Kind, GameKind::Daily);
        QVERIFY(!first.state().Replay);
        QCOMPARE(first.state().Difficulty, LevelMedium);
        QCOMPARE(first.form->windowTitle(),
                 QString::fromStdString(ProgramTitle()) + QStringLiteral(" - Tagesspiel 2026-12-15"));
        first.keeper->saveAll();
    }
    Run second(dir, 2);
    second.afterInfo();
    QCOMPARE(second.state().Kind, GameKind::Daily);  // the kept day's game goes on, still counting
    QVERIFY(!second.state().Replay);
    second.keeper->startDailyGame(today);
    second.model().answer(true);  // "abort the running game?"
    QVERIFY(second.state().Replay);
    QCOMPARE(second.form->windowTitle(),
             QString::fromStdString(ProgramTitle()) + QStringLiteral(" - Tagesspiel 2026-12-15 (Wiederholung)"));

    // The replay ends: its result is kept, marked.
    second.form->game().state.Points = 700;
    second.form->game().state.Lives = 1;
    second.form->game().loseRound();
    second.model().acknowledge();  // the lost game's message; no table for a day's game
    second.keeper->saveAll();
    const auto read =
        keep::DecodeGameResults(fileBytes(dir.filePath(QString::fromLatin1(keep::ResultsFileName))).toStdString());
    QCOMPARE(read.fault, keep::ReadFault::None);
    QCOMPARE(read.results.dailyStarted(DateKey(today)), true);
    QCOMPARE(read.results.results.size(), std::size_t(2));  // the first, replaced, and the replay
    QCOMPARE(read.results.results[1].replay, true);
    QCOMPARE(read.results.results[1].points, 700);

    StatisticsWindow window(second.keeper->statistics(), {});
    window.setResults(second.keeper->results(), today);
    QCOMPARE(window.dailyList->count(), 2);
    QVERIFY(window.dailyList->item(0)->text().contains(QStringLiteral("Wiederholung")) ||
            window.dailyList->item(1)->text().contains(QStringLiteral("Wiederholung")));
    window.copyButton->click();
    QVERIFY(
        QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Tiraluk Tagesspiel 2026-12-15 - Mittel - ")));
}

void TestKeeper::statisticsListsShowWhatThereIs_data()
{
    QTest::addColumn<bool>("replay");  // the day's result is a replay
    QTest::addColumn<bool>("anyDaily");
    QTest::addColumn<QStringList>("daily");
    QTest::addColumn<bool>("copyShown");
    QTest::newRow("no results") << false << false << QStringList{QStringLiteral("–")} << false;
    QTest::newRow("a replay only") << true << true
                                   << QStringList{QStringLiteral("2026-12-15  300 Punkte, 0 Rätsel (Wiederholung)")}
                                   << false;
    QTest::newRow("the day's first game")
        << false << true << QStringList{QStringLiteral("2026-12-15  300 Punkte, 0 Rätsel")} << true;
}

// An empty list shows "–", as the page's does; "Ergebnis kopieren" is there
// only while a day's result can be copied, and "–" cannot be picked.
void TestKeeper::statisticsListsShowWhatThereIs()
{
    QFETCH(bool, replay);
    QFETCH(bool, anyDaily);
    QFETCH(QStringList, daily);
    QFETCH(bool, copyShown);
    const Date today{2026, 12, 15};
    keep::GameResults results;
    if (anyDaily)
        results.add({GameKind::Daily, *DailyGameNumber(today), DateKey(today), LevelMedium, 300, 0, replay});
    StatisticsWindow window(keep::MakeStatisticsView({}, results, today), {});
    window.show();
    QStringList shown;
    for (int row = 0; row < window.dailyList->count(); ++row)
        shown << window.dailyList->item(row)->text();
    QCOMPARE(shown, daily);
    QCOMPARE(window.chosenList->count(), 1);
    QCOMPARE(window.chosenList->item(0)->text(), QStringLiteral("–"));
    QCOMPARE(window.copyButton->isVisible(), copyShown);
    QCOMPARE(bool(window.dailyList->item(0)->flags() & Qt::ItemIsSelectable), copyShown);
    if (copyShown) {
        QGuiApplication::clipboard()->clear();
        window.copyButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Tiraluk Tagesspiel 2026-12-15 - Mittel - 300 Punkte - 0 Rätsel"));
    }
}

QTEST_MAIN(TestKeeper)
#include "tst_keeper.moc"
