/*
 * Checks the high-score file functions against a real file system: the byte layout, the IoError
 * codes of failures, and what lies in the folder afterwards. A test prepares a folder, calls the
 * function, then compares bytes, file identity or directory entries, so stray temporary files show
 * up as well. Tables start from sentinelTable() where it matters which entries were read. Cases
 * that depend on permissions run the write in a forked child without root rights, whose exit
 * status carries the error code back. Others need a small mounted file system or symbolic links.
 */
#include "highscore/HighscoreFile.h"
#include "platform/IoError.h"
#include "support/HighscoreFixture.h"
#include "support/TinyFilesystem.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tiraluk;
using namespace tiraluk::test;
using fixture::Entries;

using fixture::fillUp;
using fixture::TinyFilesystem;

namespace {

// Used as user id and as group id. It has to own none of the test's files, so that the permission
// bits for others apply to the child.
constexpr uid_t Nobody = 65534;

// What the child reports when it could not run the write as intended; an
// IoError code never takes these values.
constexpr int ChildCannotDrop = 201;
constexpr int ChildCannotReach = 202;
constexpr int ChildOtherError = 203;

// Places count from 1 in a HighscoreTable but from 0 in Entries: place 1 becomes e[0]. Rows that
// use old[3] for place 4 rely on that shift.
Entries entriesOf(const HighscoreTable& t)
{
    Entries e;
    for (int place = 1; place <= HighscorePlaces; ++place)
        e.append({QByteArray::fromStdString(t[place].name), t[place].points});
    return e;
}

// A table whose every entry differs from anything a fixture file holds, so
// an entry that was not read is easy to tell.
HighscoreTable sentinelTable()
{
    return fixture::table({{"alt1", -1}, {"alt2", -2}, {"alt3", -3}, {"alt4", -4}, {"alt5", -5}});
}

// Returns 0 when the call throws nothing, so a row with code 0 demands success. An exception of
// another type passes through instead of being taken for a code.
int ioErrorCode(const std::function<void()>& call)
{
    try {
        call();
    } catch (const IoError& e) {
        return e.code();
    }
    return 0;
}

// Root ignores file permissions, so the write runs in a child that drops to
// nobody first; its IoError code comes back as the exit status.
int writeAsUnprivileged(const HighscoreTable& table, const QString& dir)
{
    const std::string dirPath = QFile::encodeName(dir).toStdString();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: groups and group id can be changed only while the process is still
        // root, so setuid comes last. Without setgroups the child would keep root's supplementary
        // groups and might get in through them. A test not started as root skips all this and
        // writes as the current user.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(ChildCannotDrop);
        // A parent directory closed to nobody would also give "access
        // denied" and make every case pass for the wrong reason.
        if (::access(dirPath.c_str(), X_OK) != 0)
            ::_exit(ChildCannotReach);
        // The child leaves through _exit on each path: returning would run the rest of the tests a
        // second time, and exit() would flush output buffers copied by the fork. An exit status
        // has 8 bits, so codes such as 5 and 101 come through unchanged.
        try {
            WriteHighscoreFile(table, dirPath);
            ::_exit(0);
        } catch (const IoError& e) {
            ::_exit(e.code() & 0xFF);
        } catch (...) {
            ::_exit(ChildOtherError);
        }
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child killed by a signal. WEXITSTATUS lies
    // between 0 and 255, so no expected code can equal it.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

const HighscoreTable NewTable = fixture::table({{"neu1", 9}, {"neu2", 8}, {"neu3", 7}, {"neu4", 6}, {"neu5", 5}});

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the slot of
// the same name without that ending.
class TestHighscoreFile : public QObject {
    Q_OBJECT

private slots:
    void ensureCreatesDefaultFile();
    void ensureLeavesExistingPathAlone_data();
    void ensureLeavesExistingPathAlone();
    void writeLayout();
    void roundTrip_data();
    void roundTrip();
    void readFailures_data();
    void readFailures();
    void writeRefused_data();
    void writeRefused();
    void writeKeepsPermissions();
    void fullDisk_data();
    void fullDisk();
    void linkedTableKeepsItsLink_data();
    void linkedTableKeepsItsLink();
    void linkToNowhere_data();
    void linkToNowhere();
    void leftoverTemporaryFileRemoved_data();
    void leftoverTemporaryFileRemoved();
    void writeInFolderThatCannotBeListed();
};

void TestHighscoreFile::ensureCreatesDefaultFile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    HighscoreTable table = sentinelTable();

    EnsureHighscoreFile(table, tmp.path().toStdString());

    QByteArray expected;
    // One record: the length byte 4 and the name make 5 bytes, 251 zero bytes fill up to 256, and
    // 4 bytes of points make 260. Five of them give the 1300 bytes checked below.
    for (int i = 0; i < 5; ++i)
        expected += QByteArray("\x04leer", 5) + QByteArray(251, '\0') + QByteArray(4, '\0');
    const QByteArray bytes = fixture::readBytes(fixture::hsf(tmp.path()));
    QCOMPARE(bytes.size(), 1300);
    QCOMPARE(bytes, expected);
    QCOMPARE(entriesOf(table), (Entries{{"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}}));
    QCOMPARE(fixture::entryNames(tmp.path()), QStringList{"Highscore.hsf"});
}

void TestHighscoreFile::ensureLeavesExistingPathAlone_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QByteArray>("contents");

    // Neither an empty file nor 7 bytes is a readable table, yet both stay: what counts at
    // start-up is that the path exists, not what it holds. Otherwise the defaults would replace a
    // player's damaged file.
    QTest::newRow("empty file") << false << QByteArray();
    QTest::newRow("7 bytes") << false << QByteArray("abcdefg");
    QTest::newRow("1300 bytes") << false << fixture::file({{"Ida", 7}, {"", 0}, {"x", -1}, {"y", 2}, {"z", 3}});
    QTest::newRow("directory") << true << QByteArray();
}

void TestHighscoreFile::ensureLeavesExistingPathAlone()
{
    QFETCH(bool, directory);
    QFETCH(QByteArray, contents);
    QTemporaryDir tmp;
    const QString path = fixture::hsf(tmp.path());
    if (directory)
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(fixture::writeBytes(path, contents));
    const fixture::Identity before = fixture::identity(path);
    HighscoreTable table = sentinelTable();

    EnsureHighscoreFile(table, tmp.path().toStdString());

    QCOMPARE(fixture::identity(path), before);
    if (directory)
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(fixture::readBytes(path), contents);
    QCOMPARE(entriesOf(table), entriesOf(sentinelTable()));
    QCOMPARE(fixture::entryNames(tmp.path()), QStringList{"Highscore.hsf"});
}

void TestHighscoreFile::writeLayout()
{
    QTemporaryDir tmp;
    const HighscoreTable table =
        fixture::table({{"Ab", 0x01020304}, {"", -2}, {"\xC4", 256}, {"z", INT_MIN}, {"leer", INT_MAX}});

    WriteHighscoreFile(table, tmp.path().toStdString());

    // Spelled out by hand: length byte, name, zero bytes up to offset 256,
    // points lowest byte first.
    QByteArray expected;
    // The literal is split because A and b are hex digits and would be drawn into the escape \x02.
    // 1 + 2 + 253 bytes reach offset 256, then 0x01020304 follows as 04 03 02 01.
    expected += QByteArray("\x02"
                           "Ab",
                           3) +
                QByteArray(253, '\0') + QByteArray("\x04\x03\x02\x01", 4);
    // -2 is stored in two's complement as FE FF FF FF. The literals are passed with their lengths,
    // because one such as 00 01 00 00 would otherwise end at its first zero byte.
    expected += QByteArray(1, '\0') + QByteArray(255, '\0') + QByteArray("\xFE\xFF\xFF\xFF", 4);
    expected += QByteArray("\x01\xC4", 2) + QByteArray(254, '\0') + QByteArray("\x00\x01\x00\x00", 4);
    expected += QByteArray("\x01z", 2) + QByteArray(254, '\0') + QByteArray("\x00\x00\x00\x80", 4);
    expected += QByteArray("\x04leer", 5) + QByteArray(251, '\0') + QByteArray("\xFF\xFF\xFF\x7F", 4);
    QCOMPARE(fixture::readBytes(fixture::hsf(tmp.path())), expected);
    QCOMPARE(QByteArray::fromStdString(EncodeHighscoreTable(table)), expected);
}

void TestHighscoreFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<qint32>("points");

    QByteArray highBytes;
    for (int c = 0x80; c <= 0xFF; ++c)
        highBytes.append(char(c));

    // 255 is the most a length byte can state; this name leaves no padding, and the points follow
    // directly at offset 256.
    QTest::newRow("255-byte name") << QByteArray(255, 'N') << 1234;
    QTest::newRow("bytes 0x80..0xFF") << highBytes << 42;
    QTest::newRow("empty name") << QByteArray() << 1;
    QTest::newRow("negative points") << QByteArray("Minus") << -987654;
    QTest::newRow("smallest points") << QByteArray("Min") << qint32(INT_MIN);
    QTest::newRow("largest points") << QByteArray("Max") << qint32(INT_MAX);
}

void TestHighscoreFile::roundTrip()
{
    QFETCH(QByteArray, name);
    QFETCH(qint32, points);
    QTemporaryDir tmp;
    // The row's entry stands at places 2 and 4 between known neighbours, so a name or number that
    // spills over its record changes an entry next to it.
    const Entries entries{{"erst", 500}, {name, points}, {"mitte", 300}, {name, points}, {"", 0}};

    WriteHighscoreFile(fixture::table(entries), tmp.path().toStdString());
    HighscoreTable read = sentinelTable();
    ReadHighscoreFile(read, tmp.path().toStdString());

    QCOMPARE(entriesOf(read), entries);
    QCOMPARE(fixture::readBytes(fixture::hsf(tmp.path())), fixture::file(entries));
}

void TestHighscoreFile::readFailures_data()
{
    // "file", "missing", "directory", "fifo", "device" (a link to /dev/zero), "no folder"
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("code");
    QTest::addColumn<Entries>("expected");
    QTest::addColumn<int>("records");  // of a file: the whole records read

    const Entries old = entriesOf(sentinelTable());
    const Entries seven{{"a", 7}, {"b", 6}, {"c", 5}, {"d", 4}, {"e", 3}, {"f", 2}, {"g", 1}};
    // The second record carries junk after its name: only the length counts.
    const QByteArray three =
        fixture::record("Uwe", 30) + fixture::record("Vi", 20, '\xAA') + fixture::record("Wim", 10);

    QTest::newRow("missing") << "missing" << QByteArray() << 2 << old << 0;
    QTest::newRow("folder missing") << "no folder" << QByteArray() << 3 << old << 0;
    QTest::newRow("directory") << "directory" << QByteArray() << 5 << old << 0;
    // Special files are files that cannot be opened: a FIFO neither waits
    // for a writer nor reads as an empty file, a device is not read at all.
    QTest::newRow("FIFO") << "fifo" << QByteArray() << 5 << old << 0;
    QTest::newRow("device") << "device" << QByteArray() << 5 << old << 0;
    QTest::newRow("empty") << "file" << QByteArray() << 100 << old << 0;
    // Half of a 260-byte record: not one entry is complete, so the table stays as it was and the
    // code is that of the empty file.
    QTest::newRow("half a record") << "file" << fixture::record("Uwe", 30).left(130) << 100 << old << 0;
    // 390 bytes: the first record is taken over before the short second one ends the read with
    // 100, so an error does not mean an unchanged table. Three whole records, by contrast, are no
    // error, and places 4 and 5 keep what they held.
    QTest::newRow("1.5 records") << "file" << fixture::record("Uwe", 30) + fixture::record("Vi", 20).left(130) << 100
                                 << Entries{{"Uwe", 30}, old[1], old[2], old[3], old[4]} << 1;
    QTest::newRow("three records") << "file" << three << 0
                                   << Entries{{"Uwe", 30}, {"Vi", 20}, {"Wim", 10}, old[3], old[4]} << 3;
    QTest::newRow("five records") << "file" << fixture::file(seven.mid(0, 5)) << 0 << seven.mid(0, 5) << 5;
    QTest::newRow("seven records and a stray byte")
        << "file" << fixture::file(seven) + "x" << 0 << seven.mid(0, 5) << 5;
    QTest::newRow("10 MB") << "file" << fixture::file(seven) + QByteArray(10 << 20, '\x07') << 0 << seven.mid(0, 5)
                           << 5;
}

void TestHighscoreFile::readFailures()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, contents);
    QFETCH(int, code);
    QFETCH(Entries, expected);
    QTemporaryDir tmp;
    QString dir = tmp.path();
    // "missing" needs no preparation: the folder is there and empty. "no folder" creates nothing
    // either but points dir to a subfolder that does not exist, which gives 3 instead of 2.
    if (kind == "file")
        QVERIFY(fixture::writeBytes(fixture::hsf(dir), contents));
    else if (kind == "directory")
        QVERIFY(QDir().mkdir(fixture::hsf(dir)));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(fixture::hsf(dir)).constData(), 0666), 0);
    else if (kind == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), fixture::hsf(dir)));
    else if (kind == "no folder")
        dir += QStringLiteral("/gibt-es-nicht");
    HighscoreTable table = sentinelTable();

    QCOMPARE(ioErrorCode([&] { ReadHighscoreFile(table, dir.toStdString()); }), code);
    QCOMPARE(entriesOf(table), expected);

    // The same bytes in memory, as the web page keeps them, read alike.
    if (kind == "file") {
        QFETCH(int, records);
        HighscoreTable fromBytes = sentinelTable();
        // The decoder reports the code in its result instead of throwing. bytesRead() counts whole
        // records: for the 390 bytes of the 1.5-record row it gives 260.
        const HighscoreDecoded decoded = DecodeHighscoreTable(contents.toStdString(), fromBytes);
        QCOMPARE(decoded.error, code);
        QCOMPARE(entriesOf(fromBytes), expected);
        QCOMPARE(decoded.records, records);
        QCOMPARE(decoded.bytesRead(), std::size_t(records) * HighscoreRecordSize);
    }
}

void TestHighscoreFile::writeRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");

    // The file itself is writable at 0666 in this row, yet the write is refused: the folder has to
    // accept new entries too.
    QTest::newRow("read-only directory") << "read-only directory" << 5;
    // The folder is 0777 here, so the system would allow another file to be renamed over the
    // read-only one. Code 5 demands that the file's own permission is respected.
    QTest::newRow("read-only file") << "read-only file" << 5;
    QTest::newRow("directory in place of the file") << "directory" << 5;
    // Opening a FIFO for writing would wait for a reader, or fail with a
    // code no table has.
    QTest::newRow("FIFO in place of the file") << "fifo" << 5;
}

void TestHighscoreFile::writeRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QTemporaryDir tmp;
    // QTemporaryDir makes its folder for the owner alone; the unprivileged child has to be able to
    // pass through it to reach "game".
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                  QFile::ExeGroup));
    const QString dir = tmp.path() + QStringLiteral("/game");
    QVERIFY(QDir().mkdir(dir));
    const QString path = fixture::hsf(dir);
    const QByteArray old = fixture::file({{"Alt", 3}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", -1}});
    if (kind == "directory")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
    else
        QVERIFY(fixture::writeBytes(path, old));
    // Only the one thing named by the row is closed to the unprivileged
    // writer; everything else is open to it.
    const bool readOnlyDir = kind == "read-only directory";
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), readOnlyDir ? 0555 : 0777), 0);
    if (kind != "directory")
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), kind == "read-only file" ? 0444 : 0666), 0);
    const fixture::Identity before = fixture::identity(path);

    // The folder is opened again right after the call, before the first check: a failing check
    // returns from the function at once, and an ordinary user's QTemporaryDir could not clear a
    // read-only folder.
    const int result = writeAsUnprivileged(NewTable, dir);

    ::chmod(QFile::encodeName(dir).constData(), 0777);
    QVERIFY2(result != ChildCannotDrop, "could not switch to uid/gid 65534");
    QVERIFY2(result != ChildCannotReach, "uid 65534 cannot reach the temporary directory");
    QCOMPARE(result, code);
    QCOMPARE(fixture::identity(path), before);
    if (kind == "directory")
        QVERIFY(QFileInfo(path).isDir());
    else if (kind == "fifo")
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile() && !QFileInfo(path).isDir());
    else
        QCOMPARE(fixture::readBytes(path), old);
    QCOMPARE(fixture::entryNames(dir), QStringList{"Highscore.hsf"});
}

void TestHighscoreFile::writeKeepsPermissions()
{
    QTemporaryDir tmp;
    const QString path = fixture::hsf(tmp.path());
    // With umask 022 a file asked for with 0666 ends up as 0644. The 0640 set between the two
    // writes differs from that, so the second write has to carry the old file's mode over.
    const mode_t oldMask = ::umask(022);

    WriteHighscoreFile(NewTable, tmp.path().toStdString());
    struct stat created {};
    const bool createdOk = ::stat(QFile::encodeName(path).constData(), &created) == 0;
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    WriteHighscoreFile(NewTable, tmp.path().toStdString());
    struct stat replaced {};
    const bool replacedOk = ::stat(QFile::encodeName(path).constData(), &replaced) == 0;
    ::umask(oldMask);

    QVERIFY(createdOk && replacedOk);
    QCOMPARE(created.st_mode & 07777, mode_t(0644));
    QCOMPARE(replaced.st_mode & 07777, mode_t(0640));
}

void TestHighscoreFile::fullDisk_data()
{
    QTest::addColumn<bool>("oldFile");

    QTest::newRow("replacing a file") << true;
    QTest::newRow("creating the file") << false;
}

void TestHighscoreFile::fullDisk()
{
    QFETCH(bool, oldFile);
    QTemporaryDir tmp;
    // fs is declared after tmp and so is destroyed before it, while the folder it lies in still
    // exists.
    TinyFilesystem fs(tmp.path() + QStringLiteral("/tiny"));
    if (!fs.mounted)
        QSKIP("cannot mount a 16k tmpfs (needs root with CAP_SYS_ADMIN): full-disk case not run");
    const std::string dir = fs.path.toStdString();
    const QString path = fixture::hsf(fs.path);
    const QByteArray old = fixture::file({{"Alt", 3}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", -1}});
    if (oldFile)
        QVERIFY(fixture::writeBytes(path, old));
    // The old table has to be written before the disk is filled, as there is no room for it
    // afterwards.
    QVERIFY(fillUp(fs.path));

    int code = 0;
    if (oldFile) {
        code = ioErrorCode([&] { WriteHighscoreFile(NewTable, dir); });
    } else {
        HighscoreTable table;
        code = ioErrorCode([&] { EnsureHighscoreFile(table, dir); });
    }

    QCOMPARE(code, 101);
    if (oldFile) {
        // The old table survives byte for byte, so the new contents must not go over it before
        // they are known to fit; no half-written file may remain beside it either.
        QCOMPARE(fixture::readBytes(path), old);
        QCOMPARE(fixture::entryNames(fs.path), (QStringList{"Highscore.hsf", "filler"}));
    } else {
        // No file at all is better than a short one: the next start creates it.
        QCOMPARE(fixture::entryNames(fs.path), QStringList{"filler"});
    }
}

namespace {

// The target text is stored as given. A relative target counts from the link's own folder, not
// from the working directory, so ../sync in "game" leads to the "sync" folder beside it.
bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

}  // namespace

void TestHighscoreFile::linkedTableKeepsItsLink_data()
{
    QTest::addColumn<QString>("linkTarget");  // %1 stands for the test's folder
    QTest::addColumn<QString>("hop");         // a link sync/hop -> scores.hsf on the way, or none

    QTest::newRow("relative link into another folder") << "../sync/scores.hsf" << QString();
    QTest::newRow("absolute link") << "%1/sync/scores.hsf" << QString();
    QTest::newRow("link to a link") << "../sync/hop"
                                    << "scores.hsf";
}

void TestHighscoreFile::linkedTableKeepsItsLink()
{
    QFETCH(QString, linkTarget);
    QFETCH(QString, hop);
    QTemporaryDir tmp;
    const QString game = tmp.filePath(QStringLiteral("game"));
    const QString sync = tmp.filePath(QStringLiteral("sync"));
    QVERIFY(QDir().mkdir(game) && QDir().mkdir(sync));
    const QString target = sync + QStringLiteral("/scores.hsf");
    const QByteArray old = fixture::file({{"Alt", 3}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", -1}});
    QVERIFY(fixture::writeBytes(target, old));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    if (!hop.isEmpty())
        QVERIFY(makeLink(hop, sync + QStringLiteral("/hop")));
    const QString link = fixture::hsf(game);
    QVERIFY(makeLink(linkTarget.contains("%1") ? linkTarget.arg(tmp.path()) : linkTarget, link));
    const QString linkBefore = QFileInfo(link).symLinkTarget();
    const QStringList syncBefore = fixture::entryNames(sync);

    WriteHighscoreFile(NewTable, game.toStdString());
    HighscoreTable read = sentinelTable();
    ReadHighscoreFile(read, game.toStdString());
    HighscoreTable ensured = sentinelTable();
    EnsureHighscoreFile(ensured, game.toStdString());

    // A file renamed over the link's own path would turn the link into a plain file. The new bytes
    // have to arrive at the target instead, with the target's mode 0640 kept.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), linkBefore);
    QCOMPARE(fixture::readBytes(target), fixture::file(entriesOf(NewTable)));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(entriesOf(read), entriesOf(NewTable));
    QCOMPARE(entriesOf(ensured), entriesOf(sentinelTable()));  // a table is there: start-up leaves it
    QCOMPARE(fixture::entryNames(game), QStringList{"Highscore.hsf"});
    QCOMPARE(fixture::entryNames(sync), syncBefore);
}

void TestHighscoreFile::linkToNowhere_data()
{
    QTest::addColumn<QString>("linkTarget");
    QTest::addColumn<bool>("created");  // start-up creates the table at the target
    QTest::addColumn<int>("readCode");  // reading afterwards

    QTest::newRow("target's folder exists") << "../sync/scores.hsf" << true << 0;
    // A missing folder behind the link reads as 2, unlike a missing game folder, which reads as 3.
    // The link to itself can never be resolved and gives 3.
    QTest::newRow("target's folder missing") << "../nirgends/scores.hsf" << false << 2;
    QTest::newRow("link to itself") << "Highscore.hsf" << false << 3;
}

void TestHighscoreFile::linkToNowhere()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, created);
    QFETCH(int, readCode);
    QTemporaryDir tmp;
    const QString game = tmp.filePath(QStringLiteral("game"));
    const QString sync = tmp.filePath(QStringLiteral("sync"));
    QVERIFY(QDir().mkdir(game) && QDir().mkdir(sync));
    const QString link = fixture::hsf(game);
    QVERIFY(makeLink(linkTarget, link));
    HighscoreTable table = sentinelTable();

    // Start-up throws in none of the rows, not even where no table can be created; there the
    // failure shows in the read that follows.
    QCOMPARE(ioErrorCode([&] { EnsureHighscoreFile(table, game.toStdString()); }), 0);
    HighscoreTable read = sentinelTable();
    const int code = ioErrorCode([&] { ReadHighscoreFile(read, game.toStdString()); });

    QVERIFY(QFileInfo(link).isSymLink());
    // symLinkTarget() returns an absolute path, so the expected one is joined and cleaned first:
    // game/../sync/scores.hsf becomes sync/scores.hsf under the temporary folder.
    QCOMPARE(QFileInfo(link).symLinkTarget(), QDir::cleanPath(game + '/' + linkTarget));
    QCOMPARE(fixture::entryNames(game), QStringList{"Highscore.hsf"});
    QCOMPARE(code, readCode);
    if (created) {
        QCOMPARE(fixture::readBytes(sync + QStringLiteral("/scores.hsf")), fixture::defaults());
        QCOMPARE(fixture::entryNames(sync), QStringList{"scores.hsf"});
        QCOMPARE(entriesOf(read),
                 entriesOf(fixture::table({{"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}})));
    } else {
        QCOMPARE(fixture::entryNames(sync), QStringList());
        // Where no file was created, the table in memory is not reset to the defaults either.
        QCOMPARE(entriesOf(table), entriesOf(sentinelTable()));
    }
}

void TestHighscoreFile::leftoverTemporaryFileRemoved_data()
{
    QTest::addColumn<bool>("byWrite");  // else by the start-up check
    QTest::addColumn<bool>("linked");   // the table is a link into sync/

    QTest::newRow("start-up") << false << false;
    QTest::newRow("write") << true << false;
    QTest::newRow("start-up, linked table") << false << true;
    QTest::newRow("write, linked table") << true << true;
}

// A game killed mid-write leaves its temporary file "<table>.tmp-XXXXXX"
// beside the table; anything else of a similar name is the player's.
void TestHighscoreFile::leftoverTemporaryFileRemoved()
{
    QFETCH(bool, byWrite);
    QFETCH(bool, linked);
    QTemporaryDir tmp;
    const QString game = tmp.filePath(QStringLiteral("game"));
    const QString sync = tmp.filePath(QStringLiteral("sync"));
    QVERIFY(QDir().mkdir(game) && QDir().mkdir(sync));
    // For a linked table the leftover lies beside the target, not beside the link, and has to be
    // looked for there.
    const QString folder = linked ? sync : game;
    const QString table = folder + (linked ? QStringLiteral("/scores.hsf") : QStringLiteral("/Highscore.hsf"));
    const QString base = QFileInfo(table).fileName();
    const QByteArray old = fixture::file({{"Alt", 3}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", -1}});
    QVERIFY(fixture::writeBytes(table, old));
    if (linked)
        QVERIFY(makeLink(QStringLiteral("../sync/scores.hsf"), fixture::hsf(game)));
    // A leftover has exactly six characters after the table's name and ".tmp-". These names miss
    // that narrowly: five characters, seven, another ending, another table's name, none at all.
    const QStringList players{base + ".tmp-notes", base + ".tmp-Ab3xY9z", base + ".bak", "Other.hsf.tmp-Ab3xY9",
                              base + ".tmp-"};
    for (const QString& name : players)
        QVERIFY(fixture::writeBytes(folder + '/' + name, "mine"));
    // 700 bytes are two records and 180 bytes of a third, as a write broken off midway would
    // leave.
    QVERIFY(fixture::writeBytes(folder + '/' + base + ".tmp-Ab3xY9", old.left(700)));
    QStringList expected = players;
    expected << base;
    if (linked)
        expected << QStringLiteral("scores.hsf");
    expected.removeDuplicates();
    std::sort(expected.begin(), expected.end());

    HighscoreTable t = sentinelTable();
    if (byWrite)
        WriteHighscoreFile(NewTable, game.toStdString());
    else
        EnsureHighscoreFile(t, game.toStdString());

    QCOMPARE(fixture::entryNames(folder), expected);
    // Start-up clears the leftover even though the table exists and keeps its old bytes.
    QCOMPARE(fixture::readBytes(table), byWrite ? fixture::file(entriesOf(NewTable)) : old);
}

// A folder the player may write but not list: the write works as before.
void TestHighscoreFile::writeInFolderThatCannotBeListed()
{
    QTemporaryDir tmp;
    QCOMPARE(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString dir = tmp.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkdir(dir));
    QVERIFY(fixture::writeBytes(fixture::hsf(dir), fixture::defaults()));
    QCOMPARE(::chmod(QFile::encodeName(fixture::hsf(dir)).constData(), 0666), 0);
    // 0733 gives others write and search but not read permission: files can be created and opened
    // by name, but the folder cannot be listed. Looking for leftovers needs a listing, and its
    // failure must not fail the write.
    QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0733), 0);

    const int result = writeAsUnprivileged(NewTable, dir);

    ::chmod(QFile::encodeName(dir).constData(), 0755);
    QVERIFY2(result != ChildCannotDrop, "could not switch to uid/gid 65534");
    QCOMPARE(result, 0);
    QCOMPARE(fixture::readBytes(fixture::hsf(dir)), fixture::file(entriesOf(NewTable)));
}

QTEST_GUILESS_MAIN(TestHighscoreFile)
#include "tst_highscorefile.moc"
