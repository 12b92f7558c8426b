// The help viewer: which file it finds in which folder, the contents it
// opens at, quit and Escape, a missing file, and links that stay inside the
// help file.

#include "HelpFiles.h"
#include "platform/help/Help.h"
#include "support/BoxAnswerer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

// Removes a file it was given when the test ends, pass or fail.
struct RemoveLater {
    // An empty path leaves the destructor with nothing to do.
    QString path;
    ~RemoveLater()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

}  // namespace

// Qt Test runs init() before each test function and each data row, and cleanup() after it. So a
// test starts in an empty working directory of its own with no help viewer left over, and the
// tests don't depend on their order.
class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findsTheFirstFileInSearchOrder_data();
    void findsTheFirstFileInSearchOrder();
    void searchesWorkingDirThenDataDirThenProgramDir();
    void contentsFromTheWorkingDirectory();
    void contentsFromTheInstalledDataFolder();
    void linksStayInsideTheHelpFile();
    void missingFileIsReportedByTheViewer();
    void quitClosesTheViewer();
    void escapeClosesTheViewerWithTheFocus();

private:
    // Held by pointer so that init() can make a new folder per test and cleanup() can delete it at
    // a chosen moment.
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
};

// Makes the working directory, which comes first in the help search, a new empty folder. A test
// that wants a help file there has to write it itself.
void HelpViewerTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Has to be read before the next line changes the directory, or cleanup() would have no place
    // to go back to.
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    SetHelpFile(QStringLiteral("Tiraluk.hlp"));
}

// Runs after a failed test too. The viewer is closed first, then the process leaves the temporary
// folder, and the folder is deleted last, when it is no longer the working directory.
void HelpViewerTest::cleanup()
{
    HelpQuit();
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

void HelpViewerTest::findsTheFirstFileInSearchOrder_data()
{
    QTest::addColumn<QList<int>>("dirsHoldingIt");  // indexes into three search dirs
    QTest::addColumn<int>("expected");              // -1: not found

    QTest::newRow("nowhere") << QList<int>{} << -1;
    QTest::newRow("only the first") << QList<int>{0} << 0;
    QTest::newRow("only the last") << QList<int>{2} << 2;
    QTest::newRow("all three: the first wins") << QList<int>{0, 1, 2} << 0;
    QTest::newRow("second and third") << QList<int>{1, 2} << 1;
}

// Each of the three folders gets an entry named Tiraluk.hlp, a file where the row lists its index
// and a directory elsewhere. For the row {1, 2}, folder 0 holds the directory, so the search must
// pass over it and return the path in folder 1.
void HelpViewerTest::findsTheFirstFileInSearchOrder()
{
    QFETCH(QList<int>, dirsHoldingIt);
    QFETCH(int, expected);

    QStringList dirs;
    for (int i = 0; i < 3; ++i) {
        const QString dir = dir_->filePath(QString::number(i));
        QVERIFY(QDir().mkpath(dir));
        dirs << dir;
    }
    for (int i = 0; i < 3; ++i) {
        const QString path = dirs[i] + "/Tiraluk.hlp";
        if (dirsHoldingIt.contains(i))
            QVERIFY(writeFile(path, "<h1 id=inhalt>x</h1>"));
        else
            QVERIFY(QDir().mkpath(path));  // a folder of that name is no help file
    }

    const QString found = FindHelpFile(QStringLiteral("Tiraluk.hlp"), dirs);
    // QString compares null and empty as equal, so either one passes as "not found".
    QCOMPARE(found, expected < 0 ? QString() : QDir(dirs[expected]).absoluteFilePath(QStringLiteral("Tiraluk.hlp")));
}

void HelpViewerTest::searchesWorkingDirThenDataDirThenProgramDir()
{
    const QString program = QCoreApplication::applicationDirPath();
    // List comparison goes by position, so this pins the order as well as the folders. cleanPath
    // folds the "..": a program in /opt/bin gives /opt/share/tiraluk.
    QCOMPARE(HelpSearchDirs(),
             (QStringList{QDir::currentPath(), QDir::cleanPath(program + "/../share/tiraluk"), program}));
}

void HelpViewerTest::contentsFromTheWorkingDirectory()
{
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), desktopHelp()));

    HelpContents();

    HelpViewer* viewer = OpenHelpViewer();
    QVERIFY(viewer);
    // The scroll bar is read further down, so the window has to be on screen with its layout done
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Tiraluk-Hilfe"));
    QVERIFY(!viewer->isModal());
    QCOMPARE(viewer->filePath(), QDir(dir_->path()).absoluteFilePath("Tiraluk.hlp"));
    QTextBrowser* browser = viewer->browser();
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    // Kept for the end of the test, where the contents command must come back to exactly this
    // position.
    const int contentsTop = browser->verticalScrollBar()->value();
    QVERIFY(contentsTop < 10);  // the contents stand at the top of the document
    // Read as UTF-8: the umlauts arrive whole.
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Tiraluk – Inhalt")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("zurücklegen")));

    // From a later topic, the contents command brings the same window back
    // to the top of the contents.
    emit browser->anchorClicked(QUrl(QStringLiteral("#menue")));
    // The signal is emitted directly instead of clicking, so the test needs no pixel position of a
    // link.
    QCOMPARE(browser->source().fragment(), QStringLiteral("menue"));
    // Shows that the view really moved away; without it the return to contentsTop below would
    // prove nothing.
    QVERIFY(browser->verticalScrollBar()->value() > 100);
    HelpContents();
    QCOMPARE(OpenHelpViewer(), viewer);
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    QCOMPARE(browser->verticalScrollBar()->value(), contentsTop);
}

// Escape closes the help window it is pressed in, and only that: pressed
// in another window it leaves the help open.
void HelpViewerTest::escapeClosesTheViewerWithTheFocus()
{
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), desktopHelp()));
    // A second top-level window, so that Escape can be pressed while the help is open but not
    // active.
    QWidget other;
    other.resize(200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    HelpContents();
    // QPointer turns null when the viewer is deleted, so the checks below can still test it after
    // closing.
    QPointer<HelpViewer> viewer = OpenHelpViewer();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_Escape);
    QVERIFY(viewer && viewer->isVisible());

    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    // The key goes to the text browser, a child of the viewer, so Escape has to work from there
    // and not just on the window itself.
    viewer->browser()->setFocus();
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    // Hidden or already deleted both count as closed, and the retry gives the event loop time for
    // either.
    QTRY_VERIFY(!viewer || !viewer->isVisible());
}

void HelpViewerTest::contentsFromTheInstalledDataFolder()
{
    const QString dataDir = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tiraluk");
    QVERIFY(QDir().mkpath(dataDir));
    // Set up before the file is written, because a failing QVERIFY returns from the function at
    // once. A file left here would be found by later tests, such as the one for a missing file.
    RemoveLater installed{dataDir + "/Tiraluk.hlp"};
    QVERIFY(writeFile(installed.path, desktopHelp()));

    HelpContents();  // the working directory holds no help file

    QVERIFY(OpenHelpViewer());
    QCOMPARE(OpenHelpViewer()->filePath(), installed.path);
    QCOMPARE(OpenHelpViewer()->browser()->source().fragment(), QStringLiteral("inhalt"));

    // A help file in the working directory comes first.
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), desktopHelp()));
    // Called while the viewer still shows the installed file, so this also covers switching files
    // in an open viewer.
    HelpContents();
    QCOMPARE(OpenHelpViewer()->filePath(), QDir(dir_->path()).absoluteFilePath("Tiraluk.hlp"));
    QVERIFY(!OpenHelpViewer()->browser()->isBackwardAvailable());  // a new file starts a new history
}

void HelpViewerTest::linksStayInsideTheHelpFile()
{
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"),
                      "<html><body><h1 id=\"inhalt\">Inhalt</h1>"
                      "<p><a href=\"#b\">B</a> <a href=\"https://example.org/\">web</a> "
                      "<a href=\"other.html\">other</a></p><h2 id=\"b\">Thema B</h2></body></html>"));
    // This file exists beside the help file, so a refused link to it can't be explained by a
    // missing target.
    QVERIFY(writeFile(dir_->filePath("other.html"), "<h1>Fremd</h1>"));
    HelpContents();
    QTextBrowser* browser = OpenHelpViewer()->browser();
    const QUrl contents = browser->source();

    // A web address, a relative link to a file that exists, and an absolute file URL; after each
    // one the source must be unchanged.
    for (const char* outside : {"https://example.org/", "other.html", "file:///etc/hostname"}) {
        emit browser->anchorClicked(QUrl(QString::fromLatin1(outside)));
        QCOMPARE(browser->source(), contents);
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("Fremd")));
    }

    emit browser->anchorClicked(QUrl(QStringLiteral("#b")));
    // A link within the file is followed and adds a history step, so a single step back reaches
    // the contents again.
    QCOMPARE(browser->source().fragment(), QStringLiteral("b"));
    QVERIFY(browser->isBackwardAvailable());
    browser->backward();
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
}

void HelpViewerTest::missingFileIsReportedByTheViewer()
{
    // The data and program folders lie outside the temporary folder, so a file left there would
    // spoil the test; this names the cause.
    QVERIFY2(FindHelpFile(HelpFile(), HelpSearchDirs()).isEmpty(), "a stray Tiraluk.hlp lies in a search folder");

    // Must exist before HelpContents() is called, so that it is there to click the button of the
    // box that call opens.
    BoxAnswerer watcher(byClicking({QStringLiteral("okButton")}));
    const QList<SeenBox>& boxes = watcher.seen();
    HelpContents();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Tiraluk-Hilfe"));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Die Hilfedatei „Tiraluk.hlp“ wurde nicht gefunden.")),
             qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.contains(QDir::currentPath()));
    QVERIFY(!OpenHelpViewer());
}

void HelpViewerTest::quitClosesTheViewer()
{
    HelpQuit();  // nothing open: nothing happens
    QVERIFY(!OpenHelpViewer());

    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), desktopHelp()));
    HelpContents();
    QVERIFY(OpenHelpViewer());
    HelpQuit();
    QVERIFY(!OpenHelpViewer());
    // A cleared OpenHelpViewer() alone would not show that the window has gone from the screen, so
    // the top-level windows are searched by title too.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible() || w->windowTitle() != QStringLiteral("Tiraluk-Hilfe"));

    // Closed by the player, the viewer goes away as well and opens anew.
    HelpContents();
    QPointer<HelpViewer> viewer = OpenHelpViewer();
    QVERIFY(viewer);
    viewer->close();
    // Waits for the deletion itself, not just for the window to be hidden.
    QTRY_VERIFY(!viewer);
    QVERIFY(!OpenHelpViewer());
    HelpContents();
    QVERIFY(OpenHelpViewer());
    QVERIFY(OpenHelpViewer()->isVisible());
}

QTEST_MAIN(HelpViewerTest)
#include "tst_helpviewer.moc"
