// The shell connected to the real board window: the info window at the first
// activation only, F2 at any time, F1 with and without a game and a help file.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/InfoWindow.h"
#include "desktop/Shell.h"
#include "platform/help/Help.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

using namespace tiraluk;

namespace {

// Counts the info windows that open and closes each with Return.
struct InfoWindowCounter {
    int opened = 0;
    test::BoxAnswerer boxes{[this](QWidget* box) {
        if (dynamic_cast<InfoWindow*>(box)) {
            ++opened;
            test::pressKeys(box, QStringLiteral("Return"));
        }
    }};
};

// The window with its shell; without `infoWindow` the first activation
// shows no info window.
struct Board : test::WindowRig<> {
    explicit Board(bool infoWindow = true)
        : WindowRig({.beforeShow =
                         [infoWindow](BoardWindow& form) {
                             ConnectShell(form);
                             if (!infoWindow)
                                 form.game().state.ShowInfoOnActivate = false;
                         }},
                    test::seededRandom(7))
    {}
    bool showAndActivate()
    {
        form->activateWindow();
        return shown();
    }
};

}  // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void infoWindowAtFirstActivationOnly();
    void f2ShowsInfoAtAnyTime();
    void f1OpensHelp_data();
    void f1OpensHelp();
};

void TestShell::infoWindowAtFirstActivationOnly()
{
    InfoWindowCounter counter;
    Board board;
    QVERIFY(board.showAndActivate());
    QTRY_COMPARE(counter.opened, 1);
    QVERIFY(!board.form->game().state.ShowInfoOnActivate);

    // Later activations (after any box or window) show nothing.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    board.form->activateWindow();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(board.form.get(), &activate);
    QTest::qWait(100);
    QCOMPARE(counter.opened, 1);
}

void TestShell::f2ShowsInfoAtAnyTime()
{
    Board board(false);
    QVERIFY(board.showAndActivate());
    InfoWindowCounter counter;
    board.form->newGameAction->trigger();  // also while a game runs
    QTest::keyClick(board.form.get(), Qt::Key_F2);
    QTRY_COMPARE(counter.opened, 1);
    // The offscreen platform does not hand activation back to the board
    // when a modal window closes, as a window manager would.
    board.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(board.form.get()));
    QTest::keyClick(board.form.get(), Qt::Key_F2);
    QTRY_COMPARE(counter.opened, 2);
}

void TestShell::f1OpensHelp_data()
{
    QTest::addColumn<bool>("gameRunning");
    QTest::addColumn<bool>("helpFileThere");
    QTest::newRow("no game, file") << false << true;
    QTest::newRow("game, file") << true << true;
    QTest::newRow("no game, no file") << false << false;
    QTest::newRow("game, no file") << true << false;
}

void TestShell::f1OpensHelp()
{
    QFETCH(bool, gameRunning);
    QFETCH(bool, helpFileThere);
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    SetHelpFile(QStringLiteral("Tiraluk.hlp"));
    QVERIFY2(FindHelpFile(HelpFile(), HelpSearchDirs()).isEmpty(), "a stray Tiraluk.hlp lies in a search folder");
    if (helpFileThere) {
        QFile file(QStringLiteral("Tiraluk.hlp"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h2 id=\"inhalt\">Inhalt</h2><p>Hilfe</p></body></html>");
    }

    Board board(false);
    QVERIFY(board.showAndActivate());
    if (gameRunning)
        board.form->newGameAction->trigger();
    QCOMPARE(board.form->game().state.Running, gameRunning);

    QString missingText;
    test::BoxAnswerer answer([&](QWidget* box) {
        missingText = test::look(box).text;
        test::pressKeys(box, QStringLiteral("Return"));
    });

    QTest::keyClick(board.form.get(), Qt::Key_F1);
    if (helpFileThere) {
        QTRY_VERIFY(OpenHelpViewer() && OpenHelpViewer()->isVisible());
        QCOMPARE(OpenHelpViewer()->filePath(), QDir(dir.path()).absoluteFilePath(QStringLiteral("Tiraluk.hlp")));
        QVERIFY(missingText.isEmpty());
    } else {
        QTRY_VERIFY(!missingText.isEmpty());
        QVERIFY(missingText.contains(QStringLiteral("Tiraluk.hlp")));
    }
    // The game is not touched by help.
    QCOMPARE(board.form->game().state.Running, gameRunning);

    HelpQuit();
    QVERIFY(!OpenHelpViewer() || !OpenHelpViewer()->isVisible());
    QDir::setCurrent(old);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
