// No score is lost when several games share one folder or a game dies in the
// middle of writing its table. Each game is a real process (highscore_player)
// running the real start-up check, entry and reading routines.
//
// - stress: four games enter scores at random moments, a fifth reads the
//   table all the while, as the highscore window does; in the end the table
//   is the five best of all scores entered.
// - killAtEverySyscall: one entry, traced with ptrace and killed at every
//   system-call entry and exit in turn (so before and after each step of the
//   write: temporary file, its sync, the rename, the directory sync).
// - killAtRandomMoments: a game entering score after score, killed after a
//   random delay, over and over.
// After every kill the folder holds the old or the new table byte for byte
// and at most one leftover temporary file, which the next write or start-up
// removes.
#include "highscore/HighscoreFile.h"
#include "platform/IoError.h"
#include "support/HighscoreFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tiraluk;
using namespace tiraluk::test;
using fixture::Entries;

namespace {

const QString Player = QStringLiteral(HIGHSCORE_PLAYER);

std::uint32_t runSeed()
{
    if (const QByteArray s = qgetenv("TIRALUK_HIGHSCORE_SEED"); !s.isEmpty())
        return s.toUInt();
    return std::random_device{}();
}

// The player's path and arguments as execv/posix_spawn take them; the
// pointers stay valid while the object lives.
class PlayerArgv {
public:
    explicit PlayerArgv(const QStringList& args)
    {
        bytes_ << QFile::encodeName(Player);
        for (const QString& a : args)
            bytes_ << QFile::encodeName(a);
        for (QByteArray& b : bytes_)
            pointers_.push_back(b.data());
        pointers_.push_back(nullptr);
    }
    char* const* data() const { return pointers_.data(); }
    const char* program() const { return pointers_.front(); }

private:
    QList<QByteArray> bytes_;
    std::vector<char*> pointers_;
};

// Starts the player with stdout and stderr in the given files (or nowhere).
pid_t spawnPlayer(const QStringList& args, const QString& out = {}, const QString& err = {})
{
    const PlayerArgv argv(args);
    const QByteArray outName = out.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(out);
    const QByteArray errName = err.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(err);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv.program(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int exitStatus(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Everything in the folder but the table itself.
QStringList leftovers(const QString& dir)
{
    QStringList names = fixture::entryNames(dir);
    names.removeAll(QStringLiteral("Highscore.hsf"));
    return names;
}

// The table after the climbing player has entered scores 1..n into a table
// of five defaults: its last five scores, best first, then defaults.
QByteArray climbedTable(int n)
{
    Entries entries;
    for (int points = n; points > n - HighscorePlaces; --points) {
        if (points > 0)
            entries.append({"K" + QByteArray::number(points), points});
        else
            entries.append({"leer", 0});
    }
    return fixture::file(entries);
}

int topPoints(const QByteArray& table)
{
    if (table.size() < HighscoreRecordSize)
        return -1;
    const auto* p = reinterpret_cast<const unsigned char*>(table.constData()) + 256;
    return int(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
               (std::uint32_t(p[3]) << 24));
}

// A traced child that runs the player and can be stopped at every
// system-call entry and exit.
class TracedPlayer {
public:
    explicit TracedPlayer(const QStringList& args)
    {
        const PlayerArgv argv(args);
        // LeakSanitizer stops the world at exit through ptrace, which fails in
        // a process that is already traced: a sanitizer build of the player
        // would abort there. Leaks are checked in every untraced run instead.
        QList<QByteArray> env;
        for (char** e = environ; *e; ++e)
            if (!QByteArray(*e).startsWith("ASAN_OPTIONS="))
                env << QByteArray(*e);
        env << "ASAN_OPTIONS=" + qgetenv("ASAN_OPTIONS") + ":detect_leaks=0";
        std::vector<char*> envp;
        for (QByteArray& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        pid_ = ::fork();
        if (pid_ == 0) {
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                ::_exit(126);
            ::raise(SIGSTOP);
            ::execve(argv.program(), argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        ok_ = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFSTOPPED(status) &&
              ::ptrace(PTRACE_SETOPTIONS, pid_, nullptr,
                       PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL) == 0;
    }
    ~TracedPlayer()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    TracedPlayer(const TracedPlayer&) = delete;
    TracedPlayer& operator=(const TracedPlayer&) = delete;

    bool ok() const { return ok_; }

    // Runs to the next system-call stop; false once the child has ended.
    // syscallNr is the call being entered or left.
    bool nextStop(std::uint64_t& syscallNr, bool& entry)
    {
        int signal = 0;
        for (;;) {
            if (::ptrace(PTRACE_SYSCALL, pid_, nullptr, reinterpret_cast<void*>(std::intptr_t(signal))) != 0)
                return false;
            int status = 0;
            if (::waitpid(pid_, &status, 0) != pid_)
                return false;
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                reaped_ = true;
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return false;
            }
            signal = 0;
            if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
                __ptrace_syscall_info info{};
                if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid_, reinterpret_cast<void*>(sizeof info), &info) <= 0)
                    return false;
                entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
                if (entry)
                    lastNr_ = info.entry.nr;
                syscallNr = lastNr_;
                return true;
            }
            if (WSTOPSIG(status) != SIGTRAP)
                signal = WSTOPSIG(status);  // a real signal: hand it on
        }
    }

    void kill()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
    }

    int exitStatus() const { return exitStatus_; }

private:
    pid_t pid_ = -1;
    bool ok_ = false;
    bool reaped_ = false;
    int exitStatus_ = -1;
    std::uint64_t lastNr_ = 0;
};

// Best first, one "name points" per record, for readable failures.
QStringList describe(const QByteArray& table)
{
    QStringList rows;
    for (int offset = 0; offset + HighscoreRecordSize <= table.size(); offset += HighscoreRecordSize) {
        const QByteArray record = table.mid(offset, HighscoreRecordSize);
        rows << QString::fromLatin1(record.mid(1, quint8(record[0]))) + ' ' + QString::number(topPoints(record));
    }
    if (table.size() % HighscoreRecordSize != 0)
        rows << QStringLiteral("and %1 bytes more").arg(table.size() % HighscoreRecordSize);
    return rows;
}

const Entries OldEntries{{"Anna", 500}, {"Bert", 400}, {"Cleo", 300}, {"Dora", 200}, {"Emil", 100}};
const Entries NewEntries{{"Anna", 500}, {"Bert", 400}, {"Neu", 350}, {"Cleo", 300}, {"Dora", 200}};

}  // namespace

class TestHighscoreProcesses : public QObject {
    Q_OBJECT

private slots:
    void stress();
    void killAtEverySyscall();
    void killAtRandomMoments();
};

void TestHighscoreProcesses::stress()
{
    constexpr int Players = 4;
    constexpr int EntriesEach = 40;
    const std::uint32_t seed = runSeed();
    qInfo("seed %u (TIRALUK_HIGHSCORE_SEED repeats it)", seed);
    QTemporaryDir game;
    QTemporaryDir logs;
    QVERIFY(game.isValid() && logs.isValid());
    const QString stopFile = logs.filePath(QStringLiteral("stop"));

    // No table yet: the four start-up checks race as well.
    std::vector<pid_t> players;
    for (int id = 0; id < Players; ++id) {
        const QString log = logs.filePath(QStringLiteral("player%1").arg(id));
        players.push_back(spawnPlayer({"stress", game.path(), QString::number(id), QString::number(EntriesEach),
                                       QString::number(seed + std::uint32_t(id))},
                                      log + ".out", log + ".err"));
        QVERIFY(players.back() > 0);
    }
    const pid_t reader =
        spawnPlayer({"read", game.path(), stopFile}, logs.filePath("reader.out"), logs.filePath("reader.err"));
    QVERIFY(reader > 0);

    std::vector<int> status;
    for (pid_t pid : players)
        status.push_back(exitStatus(pid));
    QVERIFY(fixture::writeBytes(stopFile, "stop"));
    const int readerStatus = exitStatus(reader);

    struct Score {
        QByteArray name;
        int points;
        int id;
        int n;
    };
    std::vector<Score> scores;
    for (int id = 0; id < Players; ++id) {
        const QString log = logs.filePath(QStringLiteral("player%1").arg(id));
        QVERIFY2(status[id] == 0, qPrintable(QStringLiteral("player %1 ended with %2: %3")
                                                 .arg(id)
                                                 .arg(status[id])
                                                 .arg(QString::fromLocal8Bit(fixture::readBytes(log + ".err")))));
        const QList<QByteArray> lines = fixture::readBytes(log + ".out").split('\n');
        int n = 0;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts[0] == "entry")
                scores.push_back({parts[1], parts[2].toInt(), id, n++});
        }
        QCOMPARE(n, EntriesEach);
    }
    QVERIFY2(readerStatus == 0, fixture::readBytes(logs.filePath("reader.err")).constData());
    const QByteArray readerOut = fixture::readBytes(logs.filePath("reader.out"));
    QVERIFY2(readerOut.startsWith("reads ") && readerOut.mid(6).trimmed().toLong() > 0, readerOut.constData());

    // Best first; equal points only come from one player, the newer first.
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) {
        return a.points != b.points ? a.points > b.points : a.n > b.n;
    });
    Entries best;
    for (int place = 0; place < HighscorePlaces; ++place)
        best.append({scores[std::size_t(place)].name, scores[std::size_t(place)].points});
    const QByteArray final = fixture::readBytes(fixture::hsf(game.path()));
    QStringList lost;
    for (const QString& row : describe(fixture::file(best))) {
        if (!describe(final).contains(row))
            lost << row;
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("scores lost: ") + lost.join(QStringLiteral(", "))));
    QCOMPARE(describe(final), describe(fixture::file(best)));
    QCOMPARE(final, fixture::file(best));
    QCOMPARE(leftovers(game.path()), QStringList());
    qInfo("%d scores entered by %d games, reader: %s", int(scores.size()), Players, readerOut.trimmed().constData());
}

void TestHighscoreProcesses::killAtEverySyscall()
{
    QTemporaryDir game;
    QVERIFY(game.isValid());
    const std::string dir = QFile::encodeName(game.path()).toStdString();
    const QString path = fixture::hsf(game.path());
    const QByteArray oldTable = fixture::file(OldEntries);
    const QByteArray newTable = fixture::file(NewEntries);
    const QStringList args{"once", game.path(), "Neu", "350"};

    // An untouched run first: how many stops one entry makes.
    QVERIFY(fixture::writeBytes(path, oldTable));
    int stops = 0;
    {
        TracedPlayer player(args);
        QVERIFY2(player.ok(), "cannot trace a child process (ptrace refused)");
        std::uint64_t nr = 0;
        bool entry = false;
        while (player.nextStop(nr, entry))
            ++stops;
        QCOMPARE(player.exitStatus(), 0);
    }
    QCOMPARE(fixture::readBytes(path), newTable);
    QCOMPARE(leftovers(game.path()), QStringList());

    int keptOld = 0;
    int gotNew = 0;
    int withLeftover = 0;
    std::set<std::uint64_t> callsKilledAt;
    for (int target = 0; target < stops; ++target) {
        QVERIFY(fixture::writeBytes(path, oldTable));
        std::uint64_t nr = 0;
        bool entry = false;
        {
            TracedPlayer player(args);
            QVERIFY(player.ok());
            for (int stop = 0; stop <= target; ++stop)
                QVERIFY2(player.nextStop(nr, entry), "the player ended before the stop it ran to before");
            player.kill();
        }
        const QString where = QStringLiteral("killed at stop %1 of %2, %3 of system call %4")
                                  .arg(target)
                                  .arg(stops)
                                  .arg(entry ? QStringLiteral("entry") : QStringLiteral("exit"))
                                  .arg(nr);
        const QByteArray bytes = fixture::readBytes(path);
        QVERIFY2(bytes == oldTable || bytes == newTable, qPrintable(where + ": the table is neither old nor new"));
        const QStringList left = leftovers(game.path());
        QVERIFY2(left.size() <= 1, qPrintable(where + ": " + left.join(' ')));
        keptOld += bytes == oldTable;
        gotNew += bytes == newTable;
        withLeftover += left.size();
        callsKilledAt.insert(nr);

        // Whatever is left over goes with the next start-up or the next
        // write, taking turns.
        HighscoreTable table;
        if (target % 2 == 0)
            EnsureHighscoreFile(table, dir);
        else
            WriteHighscoreFile(fixture::table(OldEntries), dir);
        QVERIFY2(leftovers(game.path()).isEmpty(), qPrintable(where + ": leftover not removed"));
    }

    // The kills did land inside the write: both outcomes and a temporary
    // file caught before its rename were seen, and every step was hit.
    QVERIFY(keptOld > 0 && gotNew > 0 && withLeftover > 0);
    for (long rename : {
#ifdef SYS_rename
             long(SYS_rename),
#endif
             long(SYS_renameat)}) {
        if (callsKilledAt.count(std::uint64_t(rename)))
            callsKilledAt.insert(std::uint64_t(SYS_renameat2));  // any form of rename counts
    }
    for (long step : {SYS_openat, SYS_write, SYS_fsync, SYS_renameat2})
        QVERIFY2(callsKilledAt.count(std::uint64_t(step)),
                 qPrintable(QStringLiteral("never killed at system call %1").arg(step)));
    qInfo("%d kills: %d old table, %d new table, %d with a leftover temporary file", stops, keptOld, gotNew,
          withLeftover);
}

void TestHighscoreProcesses::killAtRandomMoments()
{
    constexpr int Kills = 150;
    const std::uint32_t seed = runSeed();
    qInfo("seed %u (TIRALUK_HIGHSCORE_SEED repeats it)", seed);
    std::mt19937 random(seed);
    QTemporaryDir game;
    QVERIFY(game.isValid());
    const std::string dir = QFile::encodeName(game.path()).toStdString();
    const QString path = fixture::hsf(game.path());
    HighscoreTable table;
    EnsureHighscoreFile(table, dir);

    // Kills spread over a start and a few entries, as long as those take
    // here, so most land in a write rather than the program's start; at most
    // 60 ms, so a slow disk does not make the test slow.
    QElapsedTimer clock;
    clock.start();
    const pid_t probe = spawnPlayer({"once", game.path(), "K1", "1"});
    QCOMPARE(exitStatus(probe), 0);
    const qint64 spanUs = std::clamp<qint64>(4 * clock.nsecsElapsed() / 1000, 2000, 60000);
    QCOMPARE(fixture::readBytes(path), climbedTable(1));

    int previous = 1;
    int withLeftover = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t pid = spawnPlayer({"climb", game.path()});
        QVERIFY(pid > 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % std::uint64_t(spanUs)));
        ::kill(pid, SIGKILL);
        const int status = exitStatus(pid);
        QVERIFY2(status == 128 + SIGKILL, qPrintable(QStringLiteral("the player ended by itself: %1").arg(status)));

        const QByteArray bytes = fixture::readBytes(path);
        const int top = topPoints(bytes);
        QVERIFY2(top >= previous && bytes == climbedTable(top),
                 qPrintable(QStringLiteral("kill %1: not a whole table after %2 entries").arg(kill).arg(previous)));
        previous = top;
        const QStringList left = leftovers(game.path());
        QVERIFY2(left.size() <= 1, qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(left.join(' '))));
        withLeftover += left.size();
    }
    // The kills did land in writes: scores got in, and some writers died
    // between their temporary file and its rename.
    QVERIFY(previous > 1 && withLeftover > 0);
    EnsureHighscoreFile(table, dir);
    QCOMPARE(leftovers(game.path()), QStringList());
    qInfo("%d kills within %lld us of a start, %d scores entered, a temporary file left after %d kills", Kills, spanUs,
          previous, withLeftover);
}

QTEST_GUILESS_MAIN(TestHighscoreProcesses)
#include "tst_highscoreprocesses.moc"
