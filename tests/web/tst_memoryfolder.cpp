// The page's folder in memory, which stands in for a disk under the
// highscore file code: its answers must be the ones that code relies on
// from a real system (atomic replacement by rename, a clean-up that removes
// while listing, O_EXCL, and the error codes the table's messages come from).
#include "web/src/MemoryFolder.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>

using tiraluk::page::MemoryFolder;

namespace {

std::string readAll(MemoryFolder& folder, int fd)
{
    std::string bytes;
    char buffer[3];  // small, so a read ends in the middle of the file
    for (long n; (n = folder.read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

long writeText(MemoryFolder& folder, int fd, const std::string& text)
{
    return folder.write(fd, text.data(), text.size());
}

// Every name one folder lists, read in buffers of `perCall` entries.
std::vector<std::string> listed(MemoryFolder& folder, int fd, std::size_t perCall, bool removeWhileListing)
{
    std::vector<std::string> names;
    std::vector<unsigned char> buffer(perCall * sizeof(dirent));
    for (long n; (n = folder.listFolder(fd, buffer.data(), buffer.size())) > 0;) {
        for (long at = 0; at < n;) {
            dirent entry;
            std::memcpy(&entry, buffer.data() + at, sizeof entry);
            names.emplace_back(entry.d_name);
            if (removeWhileListing && names.back().starts_with("t"))
                folder.unlinkAt(fd, entry.d_name, false);
            at += entry.d_reclen;
        }
    }
    return names;
}

}  // namespace

class TestMemoryFolder : public QObject {
    Q_OBJECT

private slots:
    void openRefusals_data();
    void openRefusals();
    void readsAndWritesFollowTheDescriptor();
    void renameReplacesAtomically();
    void listingSurvivesRemoval_data();
    void listingSurvivesRemoval();
    void pathOperations_data();
    void pathOperations();
    void pathsResolve();
};

// The refusals a caller tells apart: an existing file under O_EXCL (the
// temporary name is taken: try another), a missing one, and the wrong kind.
void TestMemoryFolder::openRefusals_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing, not created") << "/a/missing" << O_RDONLY << -ENOENT;
    QTest::newRow("exclusive over a file") << "/a/file" << (O_WRONLY | O_CREAT | O_EXCL) << -EEXIST;
    QTest::newRow("a file as folder") << "/a/file" << (O_RDONLY | O_DIRECTORY) << -ENOTDIR;
    QTest::newRow("a folder for writing") << "/a" << O_WRONLY << -EISDIR;
    QTest::newRow("created in a missing folder") << "/b/new" << (O_WRONLY | O_CREAT) << -ENOENT;
    QTest::newRow("created under a file") << "/a/file/new" << (O_WRONLY | O_CREAT) << -ENOTDIR;
    QTest::newRow("empty path") << "" << O_RDONLY << -ENOENT;
}

void TestMemoryFolder::openRefusals()
{
    QFETCH(QString, path);
    QFETCH(int, flags);
    QFETCH(int, expected);
    MemoryFolder folder;
    QCOMPARE(folder.makeFolder("/a", 0777), 0);
    QVERIFY(folder.put("/a/file", "abc"));
    QCOMPARE(folder.open(path.toStdString(), flags, 0644), expected);
    QCOMPARE(*folder.bytes("/a/file"), std::string("abc"));
}

void TestMemoryFolder::readsAndWritesFollowTheDescriptor()
{
    MemoryFolder folder;
    const int w = folder.open("/tmp/f", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(w >= 3);
    QCOMPARE(writeText(folder, w, "hello world"), 11L);
    char byte = 0;
    QCOMPARE(folder.read(w, &byte, 1), long(-EBADF));  // opened for writing only

    const int r = folder.open("/tmp/f", O_RDONLY, 0);
    QCOMPARE(readAll(folder, r), std::string("hello world"));
    QCOMPARE(writeText(folder, r, "x"), long(-EBADF));  // opened for reading only

    // O_APPEND writes at the end wherever the descriptor stood; O_TRUNC empties.
    const int a = folder.open("/tmp/f", O_WRONLY | O_APPEND, 0);
    QCOMPARE(writeText(folder, a, "!"), 1L);
    QCOMPARE(*folder.bytes("/tmp/f"), std::string("hello world!"));
    QCOMPARE(writeText(folder, w, "HELLO"), 5L);  // w stands at 11: overwrites from there
    QCOMPARE(*folder.bytes("/tmp/f"), std::string("hello worldHELLO"));

    struct stat st {};
    QCOMPARE(folder.statFd(w, &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(st.st_size, off_t(16));

    const int t = folder.open("/tmp/f", O_WRONLY | O_TRUNC, 0);
    QCOMPARE(*folder.bytes("/tmp/f"), std::string());
    for (const int fd : {w, r, a, t})
        QCOMPARE(folder.close(fd), 0);
    QCOMPARE(folder.close(w), -EBADF);
    QCOMPARE(folder.read(w, &byte, 1), long(-EBADF));
}

// How the table is written: a fresh file beside it, then rename over it. A
// reader that opened the old file goes on reading the old bytes.
void TestMemoryFolder::renameReplacesAtomically()
{
    MemoryFolder folder;
    QCOMPARE(folder.makeFolder("/t", 0777), 0);
    QVERIFY(folder.put("/t/table", "old"));
    const int reader = folder.open("/t/table", O_RDONLY, 0);
    const int temp = folder.open("/t/table.tmpXYZ", O_WRONLY | O_CREAT | O_EXCL, 0666);
    QCOMPARE(writeText(folder, temp, "new"), 3L);
    QCOMPARE(folder.sync(temp), 0);
    QCOMPARE(folder.close(temp), 0);
    QCOMPARE(folder.rename("/t/table.tmpXYZ", "/t/table"), 0);

    QCOMPARE(*folder.bytes("/t/table"), std::string("new"));
    QVERIFY(!folder.bytes("/t/table.tmpXYZ"));
    QCOMPARE(readAll(folder, reader), std::string("old"));
    // Removed while open: still there for its descriptor.
    const int again = folder.open("/t/table", O_RDONLY, 0);
    QCOMPARE(folder.unlink("/t/table"), 0);
    QCOMPARE(readAll(folder, again), std::string("new"));
    QVERIFY(!folder.bytes("/t/table"));
}

// The leftover clean-up removes entries while it lists them; the C library
// reads the listing a few entries at a time.
void TestMemoryFolder::listingSurvivesRemoval_data()
{
    QTest::addColumn<int>("perCall");
    QTest::newRow("one entry per call") << 1;
    QTest::newRow("two per call") << 2;
    QTest::newRow("all at once") << 16;
}

void TestMemoryFolder::listingSurvivesRemoval()
{
    QFETCH(int, perCall);
    MemoryFolder folder;
    QCOMPARE(folder.makeFolder("/d", 0777), 0);
    QCOMPARE(folder.makeFolder("/d/sub", 0777), 0);
    for (const char* name : {"/d/keep", "/d/t1", "/d/t2", "/d/t3", "/d/sub/t4"})
        QVERIFY(folder.put(name, "x"));
    const int fd = folder.open("/d", O_RDONLY | O_DIRECTORY, 0);
    const auto names = listed(folder, fd, static_cast<std::size_t>(perCall), true);
    QCOMPARE(names, (std::vector<std::string>{".", "..", "keep", "sub", "t1", "t2", "t3"}));
    QVERIFY(!folder.bytes("/d/t1") && !folder.bytes("/d/t2") && !folder.bytes("/d/t3"));
    QVERIFY(folder.bytes("/d/keep") && folder.bytes("/d/sub/t4"));  // only the folder itself
    QCOMPARE(folder.listFolder(fd, nullptr, 0), 0L);                // at its end
    const int again = folder.open("/d", O_RDONLY | O_DIRECTORY, 0);
    unsigned char small[8];
    QCOMPARE(folder.listFolder(again, small, sizeof small), long(-EINVAL));
    const int file = folder.open("/d/keep", O_RDONLY, 0);
    QCOMPARE(folder.listFolder(file, small, sizeof small), long(-ENOTDIR));
}

// rename, unlink, rmdir and mkdir: what they refuse, and what a refusal
// leaves unchanged.
void TestMemoryFolder::pathOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("expected");
    QTest::newRow("rename missing") << "rename"
                                    << "/d/none"
                                    << "/d/x" << -ENOENT;
    QTest::newRow("rename file over folder") << "rename"
                                             << "/d/file"
                                             << "/d/empty" << -EISDIR;
    QTest::newRow("rename folder over file") << "rename"
                                             << "/d/empty"
                                             << "/d/file" << -ENOTDIR;
    QTest::newRow("rename folder into itself") << "rename"
                                               << "/d"
                                               << "/d/empty/d" << -EINVAL;
    QTest::newRow("rename folder over full folder") << "rename"
                                                    << "/d/empty"
                                                    << "/d" << -ENOTEMPTY;
    QTest::newRow("rename into missing folder") << "rename"
                                                << "/d/file"
                                                << "/none/file" << -ENOENT;
    QTest::newRow("unlink folder") << "unlink"
                                   << "/d/empty"
                                   << "" << -EISDIR;
    QTest::newRow("unlink missing") << "unlink"
                                    << "/d/none"
                                    << "" << -ENOENT;
    QTest::newRow("rmdir full folder") << "rmdir"
                                       << "/d"
                                       << "" << -ENOTEMPTY;
    QTest::newRow("rmdir file") << "rmdir"
                                << "/d/file"
                                << "" << -ENOTDIR;
    QTest::newRow("mkdir existing") << "mkdir"
                                    << "/d/file"
                                    << "" << -EEXIST;
    QTest::newRow("mkdir in missing") << "mkdir"
                                      << "/none/x"
                                      << "" << -ENOENT;
    QTest::newRow("readlink of a file") << "readlink"
                                        << "/d/file"
                                        << "" << -EINVAL;
    QTest::newRow("readlink missing") << "readlink"
                                      << "/d/none"
                                      << "" << -ENOENT;
}

void TestMemoryFolder::pathOperations()
{
    QFETCH(QString, operation);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, expected);
    MemoryFolder folder;
    QCOMPARE(folder.makeFolder("/d", 0777), 0);
    QCOMPARE(folder.makeFolder("/d/empty", 0777), 0);
    QVERIFY(folder.put("/d/file", "bytes"));
    const std::string a = from.toStdString(), b = to.toStdString();
    int result = 0;
    if (operation == "rename")
        result = folder.rename(a, b);
    else if (operation == "unlink")
        result = folder.unlink(a);
    else if (operation == "rmdir")
        result = folder.unlinkAt(AT_FDCWD, a, true);
    else if (operation == "mkdir")
        result = folder.makeFolder(a, 0777);
    else
        result = folder.readLink(a);
    QCOMPARE(result, expected);
    struct stat st {};
    QCOMPARE(folder.statPath("/d/empty", &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(*folder.bytes("/d/file"), std::string("bytes"));
}

// "." and "..", repeated slashes, and paths relative to an open folder; a
// renamed folder takes its contents and its open descriptors along.
void TestMemoryFolder::pathsResolve()
{
    MemoryFolder folder;
    QCOMPARE(folder.makeFolder("/x", 0777), 0);
    QCOMPARE(folder.makeFolder("/x/y", 0777), 0);
    QVERIFY(folder.put("//x/./y/../y//f", "1"));
    QCOMPARE(*folder.bytes("/x/y/f"), std::string("1"));
    QCOMPARE(*folder.bytes("x/y/f"), std::string("1"));  // relative to "/"
    QCOMPARE(*folder.bytes("/../x/y/f"), std::string("1"));

    const int dir = folder.open("/x/y", O_RDONLY | O_DIRECTORY, 0);
    QCOMPARE(folder.rename("/x", "/z"), 0);
    QVERIFY(!folder.bytes("/x/y/f"));
    QCOMPARE(*folder.bytes("/z/y/f"), std::string("1"));
    const int f = folder.openAt(dir, "f", O_RDONLY, 0);  // the folder moved with its descriptor
    QVERIFY(f >= 3);
    QCOMPARE(readAll(folder, f), std::string("1"));
    struct stat st {};
    QCOMPARE(folder.statAt(dir, "../y/f", &st), 0);
    QCOMPARE(st.st_size, off_t(1));
    QCOMPARE(folder.unlinkAt(dir, "f", false), 0);
    QCOMPARE(folder.statPath("/z/y/f", &st), -ENOENT);
    QCOMPARE(folder.openAt(f, "g", O_RDONLY, 0), -ENOTDIR);  // a file is no folder to resolve in
    QCOMPARE(folder.openAt(99, "g", O_RDONLY, 0), -EBADF);
}

QTEST_APPLESS_MAIN(TestMemoryFolder)
#include "tst_memoryfolder.moc"
