// The menu launcher: it must start the game in the per-user data directory,
// whatever directory and environment the desktop hands it, and hand over
// the process (exec) so the game's exit status and signals are its own.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Unset = QStringLiteral("<unset>");
constexpr int FakeGameStatus = 7;

// A temporary tree with bin/tiraluk-launcher and a fake bin/tiraluk that
// records its working directory, process id and arguments.
struct Fixture {
    QTemporaryDir tmp;
    QString root = tmp.path();
    QString bin = root + QStringLiteral("/bin");
    QString out = root + QStringLiteral("/out");
    QString report = out + QStringLiteral("/report");

    Fixture()
    {
        QDir().mkpath(bin);
        QFile::copy(QStringLiteral(TIRALUK_LAUNCHER), bin + QStringLiteral("/tiraluk-launcher"));
        QFile game(bin + QStringLiteral("/tiraluk"));
        game.open(QIODevice::WriteOnly);
        game.write("#!/bin/sh\n"
                   "{ pwd; echo $$; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$FAKE_GAME_REPORT\"\n"
                   "exit 7\n");
        game.close();
        for (const QString& f : {QStringLiteral("/tiraluk-launcher"), QStringLiteral("/tiraluk")})
            QFile::setPermissions(bin + f, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QDir().mkpath(root + QStringLiteral("/home"));
        QDir().mkpath(root + QStringLiteral("/elsewhere"));
        QDir().mkpath(out);
    }

    // Paths in the table are relative to the fixture; Unset drops the variable.
    QString resolve(const QString& value) const
    {
        if (value == Unset || value.isEmpty() || !value.startsWith(QLatin1Char('@')))
            return value;
        return root + value.mid(1);
    }

    QProcessEnvironment environment(const QString& home, const QString& dataHome) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("FAKE_GAME_REPORT"), report);
        if (home != Unset)
            env.insert(QStringLiteral("HOME"), resolve(home));
        if (dataHome != Unset)
            env.insert(QStringLiteral("XDG_DATA_HOME"), resolve(dataHome));
        return env;
    }

    QStringList reportLines() const
    {
        QFile f(report);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

struct Run {
    int status = -1;
    qint64 pid = 0;
    QString stderrText;
};

Run run(QProcess& p, const QString& program, const QStringList& args, const QString& workDir)
{
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(workDir);
    p.start();
    Run r;
    if (!p.waitForStarted(5000))
        return r;
    r.pid = p.processId();
    p.waitForFinished(10000);
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stderrText = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

}  // namespace

class TestLauncher : public QObject {
    Q_OBJECT

private slots:
    void startsGameInDataDirectory_data();
    void startsGameInDataDirectory();
    void keepsExistingTable();
    void foundThroughSymlink();
    void refusesUnwritableDirectory_data();
    void refusesUnwritableDirectory();
};

void TestLauncher::startsGameInDataDirectory_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dataHome");
    QTest::addColumn<QString>("expectedDir");  // empty: the game must not start

    QTest::newRow("default under HOME") << "@/home" << Unset << "@/home/.local/share/tiraluk";
    QTest::newRow("XDG_DATA_HOME") << "@/home"
                                   << "@/xdg"
                                   << "@/xdg/tiraluk";
    QTest::newRow("XDG_DATA_HOME without HOME") << Unset << "@/xdg"
                                                << "@/xdg/tiraluk";
    QTest::newRow("empty XDG_DATA_HOME") << "@/home"
                                         << ""
                                         << "@/home/.local/share/tiraluk";
    QTest::newRow("relative XDG_DATA_HOME") << "@/home"
                                            << "xdg"
                                            << "@/home/.local/share/tiraluk";
    QTest::newRow("neither") << Unset << Unset << "";
}

void TestLauncher::startsGameInDataDirectory()
{
    QFETCH(QString, home);
    QFETCH(QString, dataHome);
    QFETCH(QString, expectedDir);
    Fixture fx;
    QVERIFY(fx.tmp.isValid());

    QProcess p;
    p.setProcessEnvironment(fx.environment(home, dataHome));
    // The desktop may start it anywhere; the directory it comes from must not matter.
    const Run r = run(p, fx.bin + QStringLiteral("/tiraluk-launcher"), {}, fx.root + QStringLiteral("/elsewhere"));

    if (expectedDir.isEmpty()) {
        QCOMPARE(r.status, 1);
        QVERIFY2(!r.stderrText.isEmpty(), "no message on stderr");
        QVERIFY(!QFile::exists(fx.report));
        return;
    }
    QCOMPARE(r.status, FakeGameStatus);
    const QStringList lines = fx.reportLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], fx.resolve(expectedDir));
    QVERIFY(QFileInfo(fx.resolve(expectedDir)).isDir());
    // The game replaced the launcher's process instead of running as its child.
    QCOMPARE(lines[1].toLongLong(), r.pid);
    QVERIFY(!QDir(fx.root + QStringLiteral("/elsewhere")).exists(QStringLiteral("tiraluk")));
}

void TestLauncher::keepsExistingTable()
{
    Fixture fx;
    const QString dir = fx.root + QStringLiteral("/xdg/tiraluk");
    QVERIFY(QDir().mkpath(dir));
    QFile table(dir + QStringLiteral("/Highscore.hsf"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(QByteArray(1300, 'x'));
    table.close();

    QProcess p;
    p.setProcessEnvironment(fx.environment(QStringLiteral("@/home"), QStringLiteral("@/xdg")));
    const Run r = run(p, fx.bin + QStringLiteral("/tiraluk-launcher"), {}, fx.root);
    QCOMPARE(r.status, FakeGameStatus);
    QCOMPARE(fx.reportLines().value(0), dir);
    QCOMPARE(QFileInfo(table.fileName()).size(), 1300);
}

void TestLauncher::foundThroughSymlink()
{
    // A desktop may reach the launcher through a link in another directory
    // (e.g. ~/bin); the game is still looked for beside the real file.
    Fixture fx;
    const QString link = fx.root + QStringLiteral("/elsewhere/start-tiraluk");
    QVERIFY(QFile::link(fx.bin + QStringLiteral("/tiraluk-launcher"), link));

    QProcess p;
    p.setProcessEnvironment(fx.environment(QStringLiteral("@/home"), Unset));
    const Run r = run(p, link, {QStringLiteral("two words"), QStringLiteral("*")}, fx.root);
    QCOMPARE(r.status, FakeGameStatus);
    const QStringList lines = fx.reportLines();
    QCOMPARE(lines.value(0), fx.root + QStringLiteral("/home/.local/share/tiraluk"));
    QCOMPARE(lines.mid(2), (QStringList{QStringLiteral("[two words]"), QStringLiteral("[*]")}));
}

void TestLauncher::refusesUnwritableDirectory_data()
{
    QTest::addColumn<bool>("dirExists");
    QTest::newRow("cannot create it") << false;
    QTest::newRow("cannot write into it") << true;
}

void TestLauncher::refusesUnwritableDirectory()
{
    // The player may not write there: the game could not keep its table, so
    // the launcher stops with a message instead of starting it. Root ignores
    // permissions, so the launcher then runs as nobody.
    QFETCH(bool, dirExists);
    Fixture fx;
    const QString dataHome = fx.root + QStringLiteral("/xdg");
    const QString dir = dataHome + QStringLiteral("/tiraluk");
    QVERIFY(QDir().mkpath(dirExists ? dir : dataHome));
    const bool asRoot = geteuid() == 0;
    const mode_t locked = asRoot ? 0755 : 0555;  // as nobody, root's 0755 is locked too
    const auto setMode = [](const QString& path, mode_t mode) {
        return chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    QVERIFY(setMode(fx.root, 0755) && setMode(fx.bin, 0755) && setMode(fx.out, 0777));
    QVERIFY(setMode(dataHome, locked) && (!dirExists || setMode(dir, locked)));

    QProcess p;
    p.setProcessEnvironment(fx.environment(QStringLiteral("@/home"), QStringLiteral("@/xdg")));
    if (asRoot) {
        p.setChildProcessModifier([] {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                _exit(99);
        });
    }
    const Run r = run(p, fx.bin + QStringLiteral("/tiraluk-launcher"), {}, QStringLiteral("/"));
    setMode(dataHome, 0755);
    if (dirExists)
        setMode(dir, 0755);

    QCOMPARE(r.status, 1);
    QVERIFY2(r.stderrText.contains(dir), qPrintable(r.stderrText));
    QVERIFY(!QFile::exists(fx.report));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
