// The program as main() runs it, and every window it can open: each carries
// the program icon, and each window the program places is centred on the
// screen with its frame.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "desktop/BoardCanvas.h"
#include "desktop/BoardWindow.h"
#include "desktop/HighscoreWindow.h"
#include "desktop/InfoWindow.h"
#include "desktop/Program.h"
#include "desktop/ProgramIcon.h"
#include "fakes/Fakes.h"
#include "highscore/HighscoreFile.h"
#include "platform/Guard.h"
#include "platform/InputBox.h"
#include "platform/IoError.h"
#include "platform/MessageBoxes.h"
#include "platform/help/Help.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/OffscreenScreen.h"

#include <optional>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// What a window shows of the two things under test.
struct Look {
    bool seen = false;
    QString caption;
    QImage icon;
    QRect frame;
    QRect client;
};

Look lookAt(QWidget* window)
{
    return {true, window->windowTitle(), iconImage(window->windowIcon()), window->frameGeometry(), window->geometry()};
}

BoardWindow* boardWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* board = qobject_cast<BoardWindow*>(widget); board && board->isVisible())
            return board;
    return nullptr;
}

// Opens one kind of window, looks at it once it is shown and closes it.
Look openAndLook(const QString& which)
{
    Look look;
    std::optional<BoxAnswerer> boxes;
    const auto watchModal = [&look, &boxes] {
        boxes.emplace([&look](QWidget* modal) {
            look = lookAt(modal);
            modal->close();
        });
    };
    const auto showAndLook = [&look](QWidget& window) {
        window.show();
        if (QTest::qWaitForWindowExposed(&window))
            look = lookAt(&window);
        window.hide();  // closing the board would ask "Programm beenden?"
    };

    if (which == QLatin1String("board")) {
        fakes::FakeHighscore highscore;
        fakes::FixedRandom random;
        test::RecordingOutput sound;
        BoardWindow form(highscore, random, sound);
        showAndLook(form);
    } else if (which == QLatin1String("info")) {
        InfoWindow info;
        showAndLook(info);
    } else if (which == QLatin1String("highscore")) {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        EnsureHighscoreFile(SharedHighscoreTable());
        HighscoreWindow highscore;
        showAndLook(highscore);
        QDir::setCurrent(previous);
    } else if (which == QLatin1String("help")) {
        HelpViewer viewer;
        showAndLook(viewer);
    } else if (which == QLatin1String("question")) {
        watchModal();
        test::askYesNo(MsgKind::Confirmation, QStringLiteral("Neues Spiel starten?"));
    } else if (which == QLatin1String("ok")) {
        watchModal();
        ShowOk(MsgKind::Information, QStringLiteral("Runde verloren"));
    } else if (which == QLatin1String("error")) {
        watchModal();
        ReportIoError(IoError(5));
    } else if (which == QLatin1String("name")) {
        watchModal();
        test::inputBox(QStringLiteral("Highscoreeintrag"), QStringLiteral("Bitte Name angeben"), QString());
    }
    return look;
}

bool centredOnScreen(const QRect& frame)
{
    return qAbs(frame.x() + frame.width() / 2.0 - kScreenWidth / 2.0) <= 1.0 &&
           qAbs(frame.y() + frame.height() / 2.0 - kScreenHeight / 2.0) <= 1.0;
}

}  // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsAndEndsWithJ();
    void everyWindow_data();
    void everyWindow();
    void iconHasATwiceForm();

private:
    QTemporaryDir settingsDir_;
};

void TestProgram::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(kScreenWidth, kScreenHeight));
    QVERIFY(QApplication::windowIcon().isNull());
    // The program keeps the window's size among the player's settings;
    // here they go to a folder of the test's own.
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
}

// The real start: in an empty directory the table is created, the board
// comes up with the info window, and "Programm beenden?" answered with J
// ends the message loop with code 0.
void TestProgram::startsAndEndsWithJ()
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    Look info, board, question;
    QString lives;
    BoxAnswerer boxes({[&](QWidget* modal) {
                           info = lookAt(modal);
                           if (BoardWindow* form = boardWindow()) {
                               board = lookAt(form);
                               lives = form->canvas()->text(elementIndex("pleben"));
                           }
                           pressKeys(modal, QStringLiteral("Return"));
                           QTimer::singleShot(50, [&] {
                               if (BoardWindow* form = boardWindow())
                                   form->close();
                           });
                       },
                       [&](QWidget* box) {
                           question = lookAt(box);
                           pressKeys(box, QStringLiteral("J"));
                           waitUntilClosed(box);
                       }});
    const int code = RunProgram();
    QDir::setCurrent(previous);

    QCOMPARE(code, 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Highscore.hsf"))));
    const QImage expected = iconImage(ProgramIcon());
    QVERIFY(!expected.isNull());
    QVERIFY(info.seen);
    QCOMPARE(info.caption, QStringLiteral("Programminfo"));
    QVERIFY(board.seen);
    QCOMPARE(board.caption, QStringLiteral("Tiraluk V1.05"));
    QCOMPARE(lives, QStringLiteral("5"));  // the first values, shown before any game
    QVERIFY(question.seen);
    QCOMPARE(question.caption, QStringLiteral("Bestätigung"));
    for (const Look* look : {&info, &board, &question})
        QVERIFY2(look->icon == expected, qPrintable(look->caption));
    // The board is centred with its frame, not with its client area only.
    QVERIFY(board.frame != board.client);
    QVERIFY2(centredOnScreen(board.frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(board.frame.x())
                                                          .arg(board.frame.y())
                                                          .arg(board.frame.width())
                                                          .arg(board.frame.height())));
    // Closed at its first size, the window leaves that size for the next run.
    const QSettings kept(QStringLiteral("tiraluk"), QStringLiteral("tiraluk"));
    QCOMPARE(kept.value(QStringLiteral("window/size")).toSize(), board.client.size());
    QCOMPARE(kept.value(QStringLiteral("window/maximized")).toString(), QStringLiteral("false"));
}

void TestProgram::everyWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("centred");  // the help viewer is placed by the window system
    QTest::newRow("board") << "board" << true;
    QTest::newRow("info") << "info" << true;
    QTest::newRow("highscore") << "highscore" << true;
    QTest::newRow("question box") << "question" << true;
    QTest::newRow("OK box") << "ok" << true;
    QTest::newRow("I/O error box") << "error" << true;
    QTest::newRow("name box") << "name" << true;
    QTest::newRow("help viewer") << "help" << false;
}

void TestProgram::everyWindow()
{
    QFETCH(QString, window);
    QFETCH(bool, centred);
    // As the program does it at its start, before any window exists.
    SetProgramIcon();
    const QImage expected = iconImage(ProgramIcon());

    const Look look = openAndLook(window);
    QVERIFY(look.seen);
    QVERIFY(look.icon == expected);
    if (centred) {
        QVERIFY(look.frame != look.client);
        QVERIFY(centredOnScreen(look.frame));
    }
}

// On a screen of ratio 2 the 32 x 32 icon is drawn from the 64-pixel
// rendering of the same design, with its transparent corners.
void TestProgram::iconHasATwiceForm()
{
    const QPixmap twice = ProgramIcon().pixmap(QSize(32, 32), 2.0);
    QCOMPARE(twice.size(), QSize(64, 64));
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    QImage image = twice.toImage();
    QCOMPARE(qAlpha(image.pixel(0, 63)), 0);
    image.setDevicePixelRatio(1.0);  // compared pixel for pixel
    const QImage expected(QStringLiteral(":/pictures/icon-64.png"));
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}

TIRALUK_TEST_MAIN_WITH_SCREEN(TestProgram, kScreenWidth, kScreenHeight)
#include "tst_program.moc"
