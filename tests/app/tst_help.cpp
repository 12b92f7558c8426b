// The help viewer (contents, quit, a missing file, staying inside the file)
// and the help document the program ships.

#include "app/ModalWatcher.h"
#include "platform/help/Help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

using namespace tiraluk;
using testing::ModalWatcher;
using testing::SeenBox;

namespace {

// Yields an empty array when the file can't be opened, so documentLinksAllResolve checks for
// emptiness before it searches the text.
QByteArray shippedHelp()
{
    QFile file(QStringLiteral(TIRALUK_HELP_SOURCE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces existing content and needs the parent folder to exist. A failed open or a short write
// gives false, and the file is closed on return, so a reader that follows sees all the bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Removes a file it was given when the test ends, pass or fail.
struct RemoveLater {
    QString path;
    // A failing QVERIFY or QCOMPARE returns from the test function at once and skips the
    // statements after it. A destructor still runs then, so the removal sits here. An empty path
    // removes nothing.
    ~RemoveLater()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function and again for each data row, so no
// row sees the files or the viewer of the one before. A slot ending in _data fills the table for
// the slot of the same name.
class HelpTest : public QObject {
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

    void documentLinksAllResolve();
    void documentCoversTheGame_data();
    void documentCoversTheGame();
    void buildPutsTheDocumentBesideTheProgram();

private:
    // Replaced for each test. Destroying it deletes the folder with everything the test wrote
    // there.
    std::unique_ptr<QTemporaryDir> dir_;
    // The working directory to return to, since setCurrent() changes it for the whole process.
    QString previousDir_;
};

void HelpTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    previousDir_ = QDir::currentPath();
    // The working directory is the first place searched, so an empty folder here means that a test
    // starts with no help file there until it writes one.
    QVERIFY(QDir::setCurrent(dir_->path()));
    SetHelpFile(QStringLiteral("Tiraluk.hlp"));
}

// The order matters: the viewer goes first, while its file still exists, and the process leaves
// the folder before it is deleted, because some platforms refuse to remove a current directory.
void HelpTest::cleanup()
{
    HelpQuit();
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

void HelpTest::findsTheFirstFileInSearchOrder_data()
{
    QTest::addColumn<QList<int>>("dirsHoldingIt");  // indexes into three search dirs
    QTest::addColumn<int>("expected");              // -1: not found

    QTest::newRow("nowhere") << QList<int>{} << -1;
    QTest::newRow("only the first") << QList<int>{0} << 0;
    QTest::newRow("only the last") << QList<int>{2} << 2;
    QTest::newRow("all three: the first wins") << QList<int>{0, 1, 2} << 0;
    QTest::newRow("second and third") << QList<int>{1, 2} << 1;
}

void HelpTest::findsTheFirstFileInSearchOrder()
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
        // Folders take the place of the missing files, so a search that only asks whether the name
        // exists would fail. In the row "second and third", directory 0 has a folder called
        // Tiraluk.hlp and 1 and 2 have files, so the result must be the path in directory 1.
        if (dirsHoldingIt.contains(i))
            QVERIFY(writeFile(path, "<h1 id=inhalt>x</h1>"));
        else
            QVERIFY(QDir().mkpath(path));  // a folder of that name is no help file
    }

    const QString found = FindHelpFile(QStringLiteral("Tiraluk.hlp"), dirs);
    QCOMPARE(found, expected < 0 ? QString() : QDir(dirs[expected]).absoluteFilePath(QStringLiteral("Tiraluk.hlp")));
}

void HelpTest::searchesWorkingDirThenDataDirThenProgramDir()
{
    const QString program = QCoreApplication::applicationDirPath();
    // The list is compared whole, so order and spelling both count. With the program in /opt/x/bin
    // the second entry must read /opt/x/share/tiraluk, without the "..".
    QCOMPARE(HelpSearchDirs(),
             (QStringList{QDir::currentPath(), QDir::cleanPath(program + "/../share/tiraluk"), program}));
}

void HelpTest::contentsFromTheWorkingDirectory()
{
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), shippedHelp()));

    HelpContents();

    HelpViewer* viewer = OpenHelpViewer();
    QVERIFY(viewer);
    // Scroll positions depend on the laid-out window, so they are read only after it has been
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Tiraluk-Hilfe"));
    QVERIFY(!viewer->isModal());
    QCOMPARE(viewer->filePath(), QDir(dir_->path()).absoluteFilePath("Tiraluk.hlp"));
    QTextBrowser* browser = viewer->browser();
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    const int contentsTop = browser->verticalScrollBar()->value();
    QVERIFY(contentsTop < 10);  // the contents stand at the top of the document
    // Read as UTF-8: the umlauts arrive whole.
    QVERIFY(browser->toPlainText().startsWith(QStringLiteral("Tiraluk – Inhalt")));
    // In UTF-8 the ü is two bytes. Read as Latin-1 it would become two characters and this word
    // would not be found.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("zurücknehmen")));

    // From a later topic, the contents command brings the same window back
    // to the top of the contents.
    emit browser->anchorClicked(QUrl(QStringLiteral("#menue")));
    QCOMPARE(browser->source().fragment(), QStringLiteral("menue"));
    // Proves that the view really moved, without which the return to contentsTop below would show
    // nothing.
    QVERIFY(browser->verticalScrollBar()->value() > 100);
    HelpContents();
    QCOMPARE(OpenHelpViewer(), viewer);
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
    QCOMPARE(browser->verticalScrollBar()->value(), contentsTop);
}

void HelpTest::contentsFromTheInstalledDataFolder()
{
    const QString dataDir = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/tiraluk");
    QVERIFY(QDir().mkpath(dataDir));
    // This folder lies outside the temporary directory, so cleanup() does not empty it. A file
    // left here would be found by later tests, among them missingFileIsReportedByTheViewer. The
    // guard stands before the write so that a partly written file is removed too.
    RemoveLater installed{dataDir + "/Tiraluk.hlp"};
    QVERIFY(writeFile(installed.path, shippedHelp()));

    HelpContents();  // the working directory holds no help file

    QVERIFY(OpenHelpViewer());
    QCOMPARE(OpenHelpViewer()->filePath(), installed.path);
    QCOMPARE(OpenHelpViewer()->browser()->source().fragment(), QStringLiteral("inhalt"));

    // A help file in the working directory comes first.
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), shippedHelp()));
    // The viewer is still open on the installed file, so this call has to search again and change
    // files, not just scroll to the top.
    HelpContents();
    QCOMPARE(OpenHelpViewer()->filePath(), QDir(dir_->path()).absoluteFilePath("Tiraluk.hlp"));
    QVERIFY(!OpenHelpViewer()->browser()->isBackwardAvailable());  // a new file starts a new history
}

void HelpTest::linksStayInsideTheHelpFile()
{
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"),
                      "<html><body><h1 id=\"inhalt\">Inhalt</h1>"
                      "<p><a href=\"#b\">B</a> <a href=\"https://example.org/\">web</a> "
                      "<a href=\"other.html\">other</a></p><h2 id=\"b\">Thema B</h2></body></html>"));
    // The neighbour file really exists, so the link to it must be refused for leaving the help
    // file and not because loading failed.
    QVERIFY(writeFile(dir_->filePath("other.html"), "<h1>Fremd</h1>"));
    HelpContents();
    QTextBrowser* browser = OpenHelpViewer()->browser();
    const QUrl contents = browser->source();

    // One link of each kind: a web address, a relative path to a neighbour and an absolute file
    // URL. Source and text are both checked, as either could change without the other.
    for (const char* outside : {"https://example.org/", "other.html", "file:///etc/hostname"}) {
        emit browser->anchorClicked(QUrl(QString::fromLatin1(outside)));
        QCOMPARE(browser->source(), contents);
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("Fremd")));
    }

    emit browser->anchorClicked(QUrl(QStringLiteral("#b")));
    QCOMPARE(browser->source().fragment(), QStringLiteral("b"));
    QVERIFY(browser->isBackwardAvailable());
    browser->backward();
    QCOMPARE(browser->source().fragment(), QStringLiteral("inhalt"));
}

void HelpTest::missingFileIsReportedByTheViewer()
{
    // Two of the search folders are outside the temporary directory. A file there would open the
    // viewer instead of the message box, so this stops early with a clear reason.
    QVERIFY2(FindHelpFile(HelpFile(), HelpSearchDirs()).isEmpty(), "a stray Tiraluk.hlp lies in a search folder");

    QList<SeenBox> boxes;
    // Must exist before HelpContents(), which does not return until the message box is closed; the
    // timer fires inside the box's own event loop and presses the button. The handler keeps a
    // reference to boxes, so boxes is declared first and outlives it.
    ModalWatcher watcher(ModalWatcher::answerBoxes(boxes));
    HelpContents();

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, QStringLiteral("Tiraluk-Hilfe"));
    QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Die Hilfedatei „Tiraluk.hlp“ wurde nicht gefunden.")),
             qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.contains(QDir::currentPath()));
    QVERIFY(!OpenHelpViewer());
}

void HelpTest::quitClosesTheViewer()
{
    HelpQuit();  // nothing open: nothing happens
    QVERIFY(!OpenHelpViewer());

    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), shippedHelp()));
    HelpContents();
    QVERIFY(OpenHelpViewer());
    HelpQuit();
    QVERIFY(!OpenHelpViewer());
    // Hidden windows pass, because a closed widget may stay in this list until it is deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible() || w->windowTitle() != QStringLiteral("Tiraluk-Hilfe"));

    // Closed by the player, the viewer goes away as well and opens anew.
    HelpContents();
    QPointer<HelpViewer> viewer = OpenHelpViewer();
    QVERIFY(viewer);
    viewer->close();
    // Deletion may wait for the event loop, so this keeps processing events until the QPointer
    // turns null or the time runs out.
    QTRY_VERIFY(!viewer);
    QVERIFY(!OpenHelpViewer());
    HelpContents();
    QVERIFY(OpenHelpViewer());
    QVERIFY(OpenHelpViewer()->isVisible());
}

void HelpTest::documentLinksAllResolve()
{
    const QString html = QString::fromUtf8(shippedHelp());
    QVERIFY(!html.isEmpty());

    QSet<QString> ids;
    // The backslash before the last quote means nothing to the regular expression. It keeps the
    // bracket and the quote apart, which together would end the raw string early.
    const QRegularExpression idPattern(QStringLiteral(R"(\bid="([^"]+)\")"));
    for (const auto& match : idPattern.globalMatch(html)) {
        QVERIFY2(!ids.contains(match.captured(1)), qPrintable("id twice: " + match.captured(1)));
        ids.insert(match.captured(1));
    }

    // The star also matches an empty href, which then fails the test for '#'. A bare "#" fails as
    // well, since no id is empty.
    const QRegularExpression hrefPattern(QStringLiteral(R"(\bhref="([^"]*)\")"));
    int links = 0;
    for (const auto& match : hrefPattern.globalMatch(html)) {
        const QString href = match.captured(1);
        QVERIFY2(href.startsWith(u'#'), qPrintable("link leaves the file: " + href));
        QVERIFY2(ids.contains(href.mid(1)), qPrintable("link to no topic: " + href));
        ++links;
    }
    // Guards against a pattern that matches nothing, which would let the loop pass without
    // checking a link.
    QVERIFY(links > 0);

    // Every topic is listed in the contents, which stand first.
    const QRegularExpression topicPattern(QStringLiteral(R"(<h2 id="([^"]+)\")"));
    // With no <h2 in the document this is -1, and the comparison below fails because no index is
    // smaller.
    const qsizetype firstTopic = html.indexOf(QStringLiteral("<h2"));
    QVERIFY(html.indexOf(QStringLiteral("id=\"inhalt\"")) < firstTopic);
    const QString contents = html.left(firstTopic);
    for (const auto& match : topicPattern.globalMatch(html))
        QVERIFY2(contents.contains("href=\"#" + match.captured(1) + "\""),
                 qPrintable("not in the contents: " + match.captured(1)));
}

void HelpTest::documentCoversTheGame_data()
{
    // The topic is the id of an <h2>, and the words are looked for in that section alone.
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("mustMention");

    QTest::newRow("goal") << "ziel" << QStringList{"21 Kugeln", "drei"};
    QTest::newRow("picking up") << "aufnehmen" << QStringList{"vorderste", "blinkt"};
    QTest::newRow("dropping") << "ablegen" << QStringList{"freien"};
    QTest::newRow("moving between pools") << "umsetzen" << QStringList{"leer"};
    QTest::newRow("cancelling") << "zuruecknehmen" << QStringList{"rechten Maustaste"};
    QTest::newRow("flush button") << "rueckholknopf" << QStringList{"sechs", "kurze Bahn"};
    QTest::newRow("levels") << "stufen" << QStringList{"Leicht", "Mittel", "Schwer"};
    QTest::newRow("points") << "punkte" << QStringList{"100", "5700", "3350", "1175", "50", "25"};
    QTest::newRow("lives") << "leben" << QStringList{"5 Leben"};
    QTest::newRow("highscores") << "highscore" << QStringList{"fünf", "Highscore.hsf"};
    QTest::newRow("menu and keys") << "menue" << QStringList{"F1", "F2", "Alt+S", "Neues Rätsel", "Soundeffekte"};
}

void HelpTest::documentCoversTheGame()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, mustMention);

    const QString html = QString::fromUtf8(shippedHelp());
    const qsizetype start = html.indexOf("<h2 id=\"" + topic + "\"");
    QVERIFY2(start >= 0, qPrintable("no topic " + topic));
    // Starting one character further on skips the topic's own heading. With headings at 400 and
    // 900 the section is the 500 characters from 400; the last topic runs to the end of the
    // document.
    qsizetype end = html.indexOf(QStringLiteral("<h2"), start + 1);
    if (end < 0)
        end = html.size();
    // This is HTML source, not displayed text, and the search is case-sensitive. A phrase such as
    // "21 Kugeln" must therefore stand there without a tag or line break inside it.
    const QString section = html.mid(start, end - start);
    for (const QString& word : mustMention)
        QVERIFY2(section.contains(word), qPrintable(topic + " lacks " + word));
}

void HelpTest::buildPutsTheDocumentBesideTheProgram()
{
    QFile copy(QStringLiteral(TIRALUK_HELP_BUILD_COPY));
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
    // Compared byte for byte, so a copy left over from an earlier state of the document fails.
    QCOMPARE(copy.readAll(), shippedHelp());
}

// The viewer and the message box are widgets and need the QApplication this macro creates. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
