// What happens before the board window shows, and the highscore entry
// through the board window's real boxes, answered from the keyboard as a
// player would.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "desktop/BoardWindow.h"
#include "desktop/StartUp.h"
#include "fakes/Fakes.h"
#include "highscore/HighscoreFile.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"

using namespace tiraluk;
using namespace tiraluk::test;
using tiraluk::fakes::GameRig;

namespace {

// Runs each test in a fresh working directory, since the highscore file is
// always Highscore.hsf in the working directory.
class InTempDir {
public:
    InTempDir() : old_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~InTempDir() { QDir::setCurrent(old_); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString old_;
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void refusesSmallScreens_data();
    void refusesSmallScreens();
    void unwritableDirectoryStillGivesFirstValues();
    void highscoreEntryThroughRealBoxes();
};

void TestStartUp::refusesSmallScreens_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("800x600") << 800 << 600 << true;
    QTest::newRow("799x600") << 799 << 600 << false;
    QTest::newRow("1024x599") << 1024 << 599 << false;
}

void TestStartUp::refusesSmallScreens()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, accepted);
    InTempDir dir;
    GameRig rig;
    StreamRandom random;

    BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
    QCOMPARE(PrepareStart(rig.game, random, width, height), accepted);
    const SeenBox seen = boxes.seen().value(0);

    if (accepted) {
        // Nothing is asked; the file exists and the game has its first values.
        QVERIFY(boxes.seen().isEmpty());
        QCOMPARE(readFile(dir.path() + "/Highscore.hsf").size(), 1300);
        QCOMPARE(rig.game.state.Lives, 5);
        QCOMPARE(rig.game.state.Difficulty, LevelEasy);
        QVERIFY(rig.game.state.ShowInfoOnActivate);
        QCOMPARE(rig.game.state.Held, NoStone);
    } else {
        QCOMPARE(seen.caption, QStringLiteral("Fehler"));
        QCOMPARE(seen.text, QStringLiteral("Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung "
                                           "von mindestens 800 x 600 Pixel. Bitte ändern Sie zuvor die "
                                           "entsprechenden Einstellungen in der Systemsteuerung."));
        // The program ends before anything else is set up.
        QVERIFY(!QFile::exists(dir.path() + "/Highscore.hsf"));
        QCOMPARE(rig.game.state.Lives, 0);
    }
}

void TestStartUp::unwritableDirectoryStillGivesFirstValues()
{
    // A working directory that no longer exists refuses the new file even
    // for root, which ignores permission bits.
    const QString old = QDir::currentPath();
    {
        QTemporaryDir parent;
        const QString gone = parent.path() + "/gone";
        QVERIFY(QDir().mkdir(gone));
        QVERIFY(QDir::setCurrent(gone));
        QVERIFY(::rmdir(gone.toLocal8Bit().constData()) == 0);

        GameRig rig;
        StreamRandom random;
        BoxAnswerer boxes(byKeys(QStringLiteral("Return")));
        QVERIFY(PrepareStart(rig.game, random, 1024, 768));
        const SeenBox seen = boxes.seen().value(0);
        QCOMPARE(seen.text, QStringLiteral("Datei nicht gefunden."));
        QCOMPARE(seen.caption, QStringLiteral("Tst_startup"));
        // Reported, and the game still gets its first values.
        QCOMPARE(rig.game.state.Difficulty, LevelEasy);
        QCOMPARE(rig.game.state.Lives, 5);
        QCOMPARE(rig.game.state.Points, 0);
        QVERIFY(rig.game.state.ShowInfoOnActivate);
        QDir::setCurrent(old);
    }
}

void TestStartUp::highscoreEntryThroughRealBoxes()
{
    InTempDir dir;
    StreamRandom random;
    FileHighscoreBook book;
    RecordingOutput silence;
    BoardWindow window(book, random, silence);
    QVERIFY(PrepareStart(window.game(), random, 1024, 768));
    window.show();
    // The last life, 4321 points, and the puzzle given up.
    window.model().newGame();
    GameState& state = window.game().state;
    state.Lives = 1;
    state.Points = 4321;

    // First name refused with No (Escape), then the box comes back empty;
    // the second name is taken with Yes (Return).
    QStringList seenEdits;
    auto typeName = [&seenEdits](const QString& name) {
        return [&seenEdits, name](QWidget* box) {
            auto* edit = box->findChild<QLineEdit*>(QStringLiteral("inputEdit"));
            QVERIFY(edit);
            seenEdits << edit->text();
            // keyClicks knows only ASCII; other letters come as key events
            // carrying their text, as a keyboard layout would deliver them.
            for (const QChar ch : name)
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            pressKeys(box, QStringLiteral("Return"));
            waitUntilClosed(box);
        };
    };
    BoxAnswerer boxes({byKeys(QStringLiteral("Return")), byKeys(QStringLiteral("Return")),
                       typeName(QStringLiteral("Jürgen")), byKeys(QStringLiteral("Escape")),
                       typeName(QStringLiteral("Anna")), byKeys(QStringLiteral("Return"))});

    window.newPuzzleAction->trigger();
    // Every box opens once the one before has been answered.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen().size(), 6, 20000);
    QTRY_VERIFY(!state.Running);
    const SeenBox firstQuestion = boxes.seen().value(3);
    const SeenBox secondQuestion = boxes.seen().value(5);
    QCOMPARE(boxes.seen().value(2).caption, QStringLiteral("Highscoreeintrag"));

    QCOMPARE(seenEdits, QStringList({QString(), QString()}));
    QCOMPARE(firstQuestion.text, QStringLiteral("\"Jürgen\" übernehmen?"));
    QCOMPARE(firstQuestion.caption, QStringLiteral("Bestätigung"));
    QCOMPARE(secondQuestion.text, QStringLiteral("\"Anna\" übernehmen?"));

    const QByteArray file = readFile(dir.path() + "/Highscore.hsf");
    QCOMPARE(file.size(), 1300);
    QCOMPARE(int(quint8(file[0])), 4);
    QCOMPARE(file.mid(1, 4), QByteArray("Anna"));
    QCOMPARE(file.mid(256, 4), QByteArray("\xE1\x10\x00\x00", 4));  // 4321 little-endian
    // The old first entry moved down to place 2.
    QCOMPARE(file.mid(261, 4), QByteArray("leer"));
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
