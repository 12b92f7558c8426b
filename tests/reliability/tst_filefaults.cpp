// No score in the table is ever lost: a game ends while Highscore.hsf cannot
// be read or written, the player sees the right German error once, the old
// file stays byte for byte as it was, and once the fault is gone the next
// game's score is entered normally.
//
// The whole real path runs: the board model with the engine's end of game,
// the table's entry and file code, and the model's guard that turns the
// error into its error box. The player answers every box: Yes, the name
// "Neu", OK.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "highscore/HighscoreFile.h"
#include "platform/IoError.h"
#include "support/HighscoreFixture.h"
#include "support/TinyFilesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tiraluk;
using namespace tiraluk::test;

using fixture::fillUp;
using fixture::readBytes;
using fixture::TinyFilesystem;
using fixture::writeBytes;

namespace {

constexpr uid_t Nobody = 65534;

const QByteArray OldFile = fixture::file({{"Anna", 500}, {"Bert", 400}, {"Cleo", 300}, {"Dora", 200}, {"Emil", 100}});
// 250 points under the name "Neu" take place 4 of the old table.
const QByteArray OldFileWithNewScore =
    fixture::file({{"Anna", 500}, {"Bert", 400}, {"Cleo", 300}, {"Neu", 250}, {"Dora", 200}});
const QByteArray DefaultsWithNewScore =
    fixture::file({{"Neu", 250}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}});

// A player at the board model, the real table in `dir` behind it.
class Player : public BoardListener {
public:
    explicit Player(const QString& dir) : book_(dir.toStdString()), model_(book_, random_)
    {
        random_.seed(7);
        model_.setListener(this);
        model_.initialValues();
    }

    void newGame()
    {
        run([&] { model_.newGame(); });
    }
    // A game that ends with 250 points: five puzzles given up.
    void playGameTo250()
    {
        newGame();
        giveUpFiveTimes();
    }
    void giveUpFiveTimes()
    {
        model_.game().state.Points = 250;
        for (int life = 0; life < 5; ++life)
            run([&] { model_.giveUpPuzzle(); });
    }
    void run(const std::function<void()>& command)
    {
        command();
        // Answered once the command is over: the model takes no call from
        // inside its own.
        while (!boxes_.empty()) {
            const Box box = boxes_.front();
            boxes_.pop_front();
            if (box.errorReport)
                errors << QString::fromStdString(box.request.text);
            switch (box.request.kind) {
            case RequestKind::Question: model_.answer(true); break;
            case RequestKind::Message: model_.acknowledge(); break;
            case RequestKind::NameEntry:
                ++asked;
                model_.enterName("Neu");
                break;
            case RequestKind::None: break;
            }
        }
    }

    const GameState& state() const { return model_.state(); }

    QStringList errors;  // the texts of the error boxes, in order
    int asked = 0;       // name boxes

private:
    void elementChanged(int) override {}
    void boardTouched() override {}
    void keyRingChanged() override {}
    void setBlinkRunning(bool) override {}
    void showBox(const Box& box) override { boxes_.push_back(box); }
    void playSound(const std::string&) override {}
    void levelChecked(int) override {}

    fakes::FixedRandom random_;
    FileHighscoreBook book_;
    BoardModel model_;
    std::deque<Box> boxes_;
};

// File access as uid/gid 65534 for the calling thread only (the rest of the
// process, Qt included, stays as it is). Root passes every permission check;
// nobody does not, which is what the permission faults need.
class AsNobody {
public:
    AsNobody()
    {
        ::setfsgid(Nobody);
        ::setfsuid(Nobody);
        active = int(::setfsuid(uid_t(-1))) == int(Nobody) && int(::setfsgid(gid_t(-1))) == int(Nobody);
    }
    ~AsNobody()
    {
        ::setfsuid(::getuid());
        ::setfsgid(::getgid());
    }
    bool active = false;
};

// Whether a new file of a full record still fits (false on a full disk).
bool roomFor(const QString& dir)
{
    const QString probe = dir + QStringLiteral("/probe");
    const int fd = ::open(QFile::encodeName(probe).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    const QByteArray bytes(HighscoreRecordSize, 'p');
    const bool wrote = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    ::unlink(QFile::encodeName(probe).constData());
    return wrote;
}

// Probes made with the thread's own file credentials (access() would use
// the real uid and answer for root).
bool canOpenForWriting(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

bool canCreateIn(const QString& dir)
{
    const QByteArray probe = QFile::encodeName(dir + QStringLiteral("/probe"));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

}  // namespace

class TestFileFaults : public QObject {
    Q_OBJECT

private slots:
    void faultLosesNothing_data();
    void faultLosesNothing();
    void tenMegabyteFile();
};

void TestFileFaults::faultLosesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");  // what the error box says, once
    QTest::addColumn<bool>("asked");    // the name was asked before the failure

    QTest::newRow("read-only file") << "read-only file"
                                    << "Dateizugriff verweigert." << true;
    QTest::newRow("read-only directory") << "read-only directory"
                                         << "Dateizugriff verweigert." << true;
    QTest::newRow("directory in place of the file") << "directory"
                                                    << "Dateizugriff verweigert." << false;
    QTest::newRow("disk full during the write") << "disk full"
                                                << "Zu wenig Speicherplatz." << true;
    QTest::newRow("file deleted while the game runs") << "deleted"
                                                      << "Datei nicht gefunden." << false;
    QTest::newRow("file truncated mid-record") << "truncated"
                                               << "Versuch hinter dem Dateiende zu lesen." << false;
}

void TestFileFaults::faultLosesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    QFETCH(bool, asked);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // nobody must be able to reach the game directory for the permission
    // cases to fail for the intended reason only.
    QCOMPARE(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    std::unique_ptr<TinyFilesystem> tiny;
    QString dir = tmp.path() + QStringLiteral("/game");
    if (fault == "disk full") {
        tiny = std::make_unique<TinyFilesystem>(dir);
        if (!tiny->mounted)
            QFAIL(qPrintable(QStringLiteral("cannot mount a 16k tmpfs for the full disk (errno %1); "
                                            "run as root with CAP_SYS_ADMIN")
                                 .arg(errno)));
    } else {
        QVERIFY(QDir().mkdir(dir));
    }
    const QString path = dir + QStringLiteral("/Highscore.hsf");
    const QByteArray dirName = QFile::encodeName(dir);
    const QByteArray pathName = QFile::encodeName(path);
    QVERIFY(writeBytes(path, OldFile));
    QCOMPARE(::chown(dirName.constData(), Nobody, Nobody), 0);
    QCOMPARE(::chown(pathName.constData(), Nobody, Nobody), 0);

    Player player(dir);
    // The game is under way when the fault strikes.
    player.newGame();
    QByteArray expectedAfter = OldFile;
    if (fault == "read-only file") {
        QCOMPARE(::chmod(pathName.constData(), 0444), 0);
    } else if (fault == "read-only directory") {
        QCOMPARE(::chmod(dirName.constData(), 0555), 0);
    } else if (fault == "directory") {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    } else if (fault == "disk full") {
        QVERIFY(fillUp(dir));
        if (roomFor(dir))
            QFAIL("the tiny filesystem still has room after filling it up");
    } else if (fault == "deleted") {
        QVERIFY(QFile::remove(path));
    } else if (fault == "truncated") {
        expectedAfter = OldFile.left(2 * HighscoreRecordSize + 130);
        QVERIFY(writeBytes(path, expectedAfter));
    }

    {
        AsNobody nobody;
        if (!nobody.active)
            QFAIL("could not switch file access to uid/gid 65534");
        // Root would pass the permission checks and the test would prove
        // nothing: the fault must be real for the user who writes.
        if ((fault == "read-only file" && canOpenForWriting(pathName)) ||
            (fault == "read-only directory" && canCreateIn(dir)))
            QFAIL("uid 65534 can still write: the read-only fault is not in place");

        player.giveUpFiveTimes();
        QCOMPARE(player.errors, QStringList{text});
    }
    QVERIFY(!player.state().Running);
    QCOMPARE(player.asked > 0, asked);
    if (fault == "directory")
        QVERIFY(QFileInfo(path).isDir());
    else if (fault == "deleted")
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(readBytes(path), expectedAfter);
    // No half-written file is left behind.
    QStringList expectedEntries{QStringLiteral("Highscore.hsf")};
    if (fault == "deleted")
        expectedEntries.clear();
    if (fault == "disk full")
        expectedEntries << QStringLiteral("filler");
    QCOMPARE(fixture::entryNames(dir), expectedEntries);

    // The fault goes away; the next game's score is entered normally.
    QByteArray expectedFile = OldFileWithNewScore;
    if (fault == "read-only file") {
        QCOMPARE(::chmod(pathName.constData(), 0644), 0);
    } else if (fault == "read-only directory") {
        QCOMPARE(::chmod(dirName.constData(), 0755), 0);
    } else if (fault == "directory") {
        QVERIFY(QDir().rmdir(path));
        QVERIFY(writeBytes(path, OldFile));
    } else if (fault == "disk full") {
        QVERIFY(QFile::remove(dir + QStringLiteral("/filler")));
    } else if (fault == "deleted") {
        // What the next start of the program does.
        HighscoreTable table;
        EnsureHighscoreFile(table, dir.toStdString());
        expectedFile = DefaultsWithNewScore;
    } else if (fault == "truncated") {
        QVERIFY(writeBytes(path, OldFile));
    }
    ::chown(pathName.constData(), Nobody, Nobody);

    {
        AsNobody nobody;
        QVERIFY(nobody.active);
        player.errors.clear();
        player.playGameTo250();
        QCOMPARE(player.errors, QStringList());
    }
    QCOMPARE(readBytes(path), expectedFile);
}

// A huge file is no fault: the first five records count, and the entry
// writes a proper five-record file.
void TestFileFaults::tenMegabyteFile()
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + QStringLiteral("/Highscore.hsf");
    QVERIFY(writeBytes(path, OldFile + fixture::file({{"Fritz", 90}, {"Gerd", 80}}) + QByteArray(10 << 20, '\x5A')));

    Player player(tmp.path());
    player.playGameTo250();

    QCOMPARE(player.errors, QStringList());
    QCOMPARE(readBytes(path), OldFileWithNewScore);
    QCOMPARE(fixture::entryNames(tmp.path()), QStringList{"Highscore.hsf"});
}

QTEST_GUILESS_MAIN(TestFileFaults)
#include "tst_filefaults.moc"
