// The files that hold the kept game and the statistics: one owner per
// folder, whole files only (a kill at any system call of a save leaves the
// old game or the new one), unreadable files moved aside, never deleted.
#include "engine/Game.h"
#include "keep/KeepFolder.h"
#include "keep/KeptGame.h"
#include "platform/IoError.h"
#include "support/NonRegularFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

std::string dirOf(const QTemporaryDir& dir)
{
    return dir.path().toStdString();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A running game's state that the reader accepts, told apart by its points.
std::string gameBytes(std::int32_t points)
{
    GameState s;
    s.Running = true;
    s.Difficulty = LevelEasy;
    s.Lives = 5;
    s.Points = points;
    s.GameNumber = 77;
    s.PuzzleIndex = 1;
    // Colour k at places 3k-2 .. 3k of the deal, all on the tracks.
    for (int d = 1; d <= DealSize; ++d)
        s.Deal[d] = (d - 1) / 3 + 1;
    for (int n = 1; n <= LongTrackLength; ++n)
        s.LongTrack[n] = s.Deal[n];
    for (int n = 1; n <= ShortTrackLength; ++n)
        s.ShortTrack[n] = s.Deal[LongTrackLength + n];
    s.LongTrackTop = LongTrackLength;
    s.ShortTrackTop = ShortTrackLength;
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            s.Pools[i][j] = NoStone;
    return EncodeKeptGame(KeptGame{s, 0, {}});
}

constexpr uid_t Nobody = 65534;
constexpr int ChildCannotDrop = 250;

// Root ignores file permissions, so the folder is tried in a child that
// drops to nobody first: the fault and the error code come back as the exit
// status (fault * 32 + code; codes here are below 32).
int ownershipAsUnprivileged(const std::string& dir)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(ChildCannotDrop);
        KeepFolder folder(dir);
        if (folder.takeOwnership())
            ::_exit(0);
        ::_exit(int(folder.ownershipFault()) * 32 + (folder.ownershipError() & 31));
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class TestKeepFolder : public QObject {
    Q_OBJECT

private slots:
    void oneOwnerPerFolder();
    void unusableLockIsToldApart_data();
    void unusableLockIsToldApart();
    void ownerClearsLeftoversOfKilledWriters();
    void specialFilesAreNotRead_data();
    void specialFilesAreNotRead();
    void writeReadAndRemove();
    void moveAsideNeverOverwrites();
    void backgroundWriterKeepsTheNewest();
    void backgroundWriterReportsFailures();
    void killAtEverySystemCallLeavesAGame();
};

void TestKeepFolder::oneOwnerPerFolder()
{
    QTemporaryDir dir;
    auto first = std::make_unique<KeepFolder>(dirOf(dir));
    QVERIFY(first->takeOwnership());
    KeepFolder second(dirOf(dir));
    QVERIFY(!second.takeOwnership());
    QVERIFY(second.heldElsewhere());
    // The table's short lock on the folder itself is not in the way.
    QVERIFY(!second.owned());
    first.reset();
    QVERIFY(second.takeOwnership());
    QVERIFY(!second.heldElsewhere());

    // A folder without the right to make the lock file keeps nothing, and is
    // not taken for another program's.
    KeepFolder missing(dirOf(dir) + "/not-there");
    QVERIFY(!missing.takeOwnership());
    QVERIFY(!missing.heldElsewhere());
}

// Every way the lock file cannot be had but another program's is told
// apart from that, and the lock's path is left as it was. Tried as nobody,
// as a player would, in a folder open to everyone unless the row closes it.
void TestKeepFolder::unusableLockIsToldApart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("code");
    QTest::newRow("directory") << "directory" << int(OwnershipFault::NotAFile) << 0;
    QTest::newRow("FIFO") << "fifo" << int(OwnershipFault::NotAFile) << 0;
    QTest::newRow("device") << "device" << int(OwnershipFault::NotAFile) << 0;
    QTest::newRow("unreadable") << "unreadable" << int(OwnershipFault::Failed) << 5;
    QTest::newRow("dangling link") << "dangling link" << int(OwnershipFault::LinkToNothing) << 0;
    QTest::newRow("read-only folder, no lock file") << "read-only folder" << int(OwnershipFault::Failed) << 5;
    QTest::newRow("a usable folder") << "usable" << int(OwnershipFault::None) << 0;
}

void TestKeepFolder::unusableLockIsToldApart()
{
    QFETCH(QString, kind);
    QFETCH(int, fault);
    QFETCH(int, code);
    QTemporaryDir dir;
    const QString lock = dir.filePath(QString::fromLatin1(OwnerLockFileName));
    const QByteArray lockPath = QFile::encodeName(lock);
    if (kind == "directory")
        QVERIFY(QDir().mkdir(lock));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(lockPath.constData(), 0666), 0);
    else if (kind == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), lock));
    else if (kind == "unreadable") {
        writeRaw(lock, QByteArray());
        QCOMPARE(::chmod(lockPath.constData(), 0), 0);
    } else if (kind == "dangling link")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/Tiraluk.lock")), lock));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), kind == "read-only folder" ? 0555 : 0777), 0);
    QFileInfo before(lock);

    const int result = ownershipAsUnprivileged(dirOf(dir));

    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    QVERIFY2(result != ChildCannotDrop, "could not switch to uid/gid 65534");
    QCOMPARE(result / 32, fault);
    QCOMPARE(result % 32, code);
    QFileInfo after(lock);
    if (kind != "usable" && kind != "read-only folder") {
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
    }
    if (kind == "read-only folder")
        QVERIFY(!after.exists());
}

void TestKeepFolder::ownerClearsLeftoversOfKilledWriters()
{
    QTemporaryDir dir;
    const QStringList leftovers{QStringLiteral("Spielstand.tlk.tmp-a1B2c3"), QStringLiteral("Statistik.tlk.tmp-zzzzzz"),
                                QStringLiteral("Ergebnisse.tlk.tmp-Q9w8e7")};
    const QStringList kept{QStringLiteral("Highscore.hsf.tmp-abcdef"), QStringLiteral("Spielstand.tlk.tmp-toolong1"),
                           QStringLiteral("Spielstand.tlk")};
    for (const QString& name : leftovers + kept)
        writeRaw(dir.filePath(name), "x");
    KeepFolder folder(dirOf(dir));
    QVERIFY(folder.takeOwnership());
    for (const QString& name : leftovers)
        QVERIFY2(!QFile::exists(dir.filePath(name)), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
}

// A FIFO, a directory or a device where a kept file belongs is refused as
// a file that cannot be read, at once; a file past the cap is read only
// one byte past it.
void TestKeepFolder::specialFilesAreNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("directory") << "directory";
    QTest::newRow("endless device") << "device";
}

void TestKeepFolder::specialFilesAreNotRead()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const KeepFolder folder(dirOf(dir));
    const QString path = dir.filePath(QString::fromLatin1(StatisticsFileName));
    QVERIFY(fixture::makeNonRegularFile(path, kind));
    int code = 0;
    try {
        folder.read(StatisticsFileName);
    } catch (const IoError& e) {
        code = e.code();
    }
    QCOMPARE(code, 5);

    writeRaw(path + QStringLiteral(".big"), QByteArray(int(KeptFileLimit) + 5000, 'x'));
    QCOMPARE(folder.read((StatisticsFileName + std::string(".big")).c_str())->size(), KeptFileLimit + 1);
}

void TestKeepFolder::writeReadAndRemove()
{
    QTemporaryDir dir;
    const KeepFolder folder(dirOf(dir));
    QVERIFY(!folder.read(KeptGameFileName).has_value());
    folder.write(KeptGameFileName, gameBytes(10));
    QCOMPARE(folder.read(KeptGameFileName).value(), gameBytes(10));
    folder.write(KeptGameFileName, gameBytes(20));
    QCOMPARE(folder.read(KeptGameFileName).value(), gameBytes(20));
    folder.write(KeptGameFileName, std::string());
    QVERIFY(!folder.read(KeptGameFileName).has_value());
    folder.write(KeptGameFileName, std::string());  // nothing to remove: no error
    QCOMPARE(entries(dir), QStringList());
}

void TestKeepFolder::moveAsideNeverOverwrites()
{
    QTemporaryDir dir;
    const KeepFolder folder(dirOf(dir));
    for (const char* expected : {"Spielstand.tlk.unlesbar", "Spielstand.tlk.unlesbar-2", "Spielstand.tlk.unlesbar-3"}) {
        writeRaw(dir.filePath(KeptGameFileName), expected);
        QCOMPARE(folder.moveAside(KeptGameFileName), std::string(expected));
        QCOMPARE(readAll(dir.filePath(expected)), QByteArray(expected));
    }
    QVERIFY(!QFile::exists(dir.filePath(KeptGameFileName)));
    QVERIFY_THROWS_EXCEPTION(IoError, folder.moveAside(KeptGameFileName));
}

void TestKeepFolder::backgroundWriterKeepsTheNewest()
{
    QTemporaryDir dir;
    KeepFolder folder(dirOf(dir));
    {
        BackgroundWriter writer(folder);
        for (int points = 1; points <= 50; ++points)
            writer.submit(KeptGameFileName, gameBytes(points));
        writer.submit(StatisticsFileName, "S");
        writer.finish();
        QCOMPARE(folder.read(KeptGameFileName).value(), gameBytes(50));
        QCOMPARE(folder.read(StatisticsFileName).value(), std::string("S"));
        writer.submit(KeptGameFileName, gameBytes(51));
        // Ending the writer finishes what is queued: the last save of a
        // quitting program is never dropped.
    }
    QCOMPARE(folder.read(KeptGameFileName).value(), gameBytes(51));
    QCOMPARE(entries(dir), (QStringList{QStringLiteral("Spielstand.tlk"), QStringLiteral("Statistik.tlk")}));
}

void TestKeepFolder::backgroundWriterReportsFailures()
{
    QTemporaryDir dir;
    KeepFolder gone(dirOf(dir) + "/gone");
    BackgroundWriter writer(gone);
    writer.submit(KeptGameFileName, gameBytes(1));
    writer.finish();
    QCOMPARE(writer.takeError(), std::optional<int>(3));  // path not found
    QCOMPARE(writer.takeError(), std::optional<int>());
}

// The saver is killed at the entry of its n-th call of each system call a
// save makes, for every n until it gets through; that is every instant
// between two system calls. Each time the file holds the old game or the
// new one, whole.
void TestKeepFolder::killAtEverySystemCallLeavesAGame()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's runtime makes hundreds of these calls of its own before
    // the save begins; the plain build's run is the one that shows the save.
    QSKIP("the saver's own system calls are counted in the plain build");
#endif
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace is not installed (scripts/install-deps.sh installs it)");
    const QString saver = QCoreApplication::applicationDirPath() + QStringLiteral("/keep_saver");
    QVERIFY(QFile::exists(saver));

    QTemporaryDir dir;
    const QString file = dir.filePath(KeptGameFileName);
    const QString newBytes = dir.filePath(QStringLiteral("new-game"));
    const std::string oldGame = gameBytes(100);
    const std::string newGame = gameBytes(200);
    writeRaw(newBytes, QByteArray::fromStdString(newGame));

    const QStringList calls{QStringLiteral("openat"),     QStringLiteral("write"),     QStringLiteral("fsync"),
                            QStringLiteral("close"),      QStringLiteral("rename"),    QStringLiteral("fchmod"),
                            QStringLiteral("newfstatat"), QStringLiteral("getrandom"), QStringLiteral("unlink")};
    int kills = 0;
    for (const QString& call : calls) {
        for (int n = 1;; ++n) {
            QVERIFY2(n < 200, qPrintable(call));
            writeRaw(file, QByteArray::fromStdString(oldGame));
            QProcess run;
            run.start(strace, {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                               QStringLiteral("/dev/null"), QStringLiteral("-e"), QStringLiteral("trace=") + call,
                               QStringLiteral("-e"), QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n),
                               saver, dir.path(), QString::fromLatin1(KeptGameFileName), newBytes});
            QVERIFY(run.waitForFinished(20000));
            const bool killed = run.exitStatus() == QProcess::CrashExit || run.exitCode() != 0;
            const std::string now = readAll(file).toStdString();
            QVERIFY2(now == oldGame || now == newGame,
                     qPrintable(QStringLiteral("%1 #%2: %3 bytes").arg(call).arg(n).arg(now.size())));
            QCOMPARE(DecodeKeptGame(now).fault, ReadFault::None);
            if (!killed) {
                QCOMPARE(now, newGame);
                break;
            }
            ++kills;
            // The next owner clears what the killed writer left.
            KeepFolder owner(dir.path().toStdString());
            QVERIFY(owner.takeOwnership());
            QCOMPARE(entries(dir), (QStringList{QString::fromLatin1(KeptGameFileName), QStringLiteral("Tiraluk.lock"),
                                                QStringLiteral("new-game")}));
        }
    }
    // The save's own calls were among those killed: open, write, fsync, rename at least.
    QVERIFY(kills >= 4);
}

QTEST_GUILESS_MAIN(TestKeepFolder)
#include "tst_keepfolder.moc"
