// The help viewer (contents, quit, a missing file, staying inside the file)
// and the help document the program ships.

#include "platform/help/Help.h"
#include "support/BoxAnswerer.h"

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
using namespace tiraluk::test;

namespace {

QByteArray shippedHelp()
{
    QFile file(QStringLiteral(TIRALUK_HELP_SOURCE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The HTML of one topic, from its heading to the next, with every run of
// white space as one blank so that a phrase may wrap anywhere in the file.
QString topicSection(const QString& html, const QString& topic)
{
    const qsizetype start = html.indexOf("<h2 id=\"" + topic + "\"");
    if (start < 0)
        return {};
    qsizetype end = html.indexOf(QStringLiteral("<h2"), start + 1);
    if (end < 0)
        end = html.size();
    return html.mid(start, end - start).simplified();
}

// A menu caption as the help shows it: the access letter, marked with '&' in
// the menu, underlined.
QString underlined(const QString& caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    if (amp < 0 || amp + 1 >= caption.size())
        return caption;
    return caption.left(amp) + "<u>" + caption.mid(amp + 1, 1) + "</u>" + caption.mid(amp + 2);
}

QChar accessLetter(const QString& caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

// Removes a file it was given when the test ends, pass or fail.
struct RemoveLater {
    QString path;
    ~RemoveLater()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

}  // namespace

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
    void documentQuotesTheGamesTexts_data();
    void documentQuotesTheGamesTexts();
    void menuTableShowsEveryItemWithItsKeys_data();
    void menuTableShowsEveryItemWithItsKeys();
    void pointsTableFollowsTheLevelOrder();
    void buildPutsTheDocumentBesideTheProgram();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
};

void HelpTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    SetHelpFile(QStringLiteral("Tiraluk.hlp"));
}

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
    QCOMPARE(HelpSearchDirs(),
             (QStringList{QDir::currentPath(), QDir::cleanPath(program + "/../share/tiraluk"), program}));
}

void HelpTest::contentsFromTheWorkingDirectory()
{
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), shippedHelp()));

    HelpContents();

    HelpViewer* viewer = OpenHelpViewer();
    QVERIFY(viewer);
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
    QVERIFY(browser->toPlainText().contains(QStringLiteral("zurücklegen")));

    // From a later topic, the contents command brings the same window back
    // to the top of the contents.
    emit browser->anchorClicked(QUrl(QStringLiteral("#menue")));
    QCOMPARE(browser->source().fragment(), QStringLiteral("menue"));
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
    RemoveLater installed{dataDir + "/Tiraluk.hlp"};
    QVERIFY(writeFile(installed.path, shippedHelp()));

    HelpContents();  // the working directory holds no help file

    QVERIFY(OpenHelpViewer());
    QCOMPARE(OpenHelpViewer()->filePath(), installed.path);
    QCOMPARE(OpenHelpViewer()->browser()->source().fragment(), QStringLiteral("inhalt"));

    // A help file in the working directory comes first.
    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), shippedHelp()));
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
    QVERIFY(writeFile(dir_->filePath("other.html"), "<h1>Fremd</h1>"));
    HelpContents();
    QTextBrowser* browser = OpenHelpViewer()->browser();
    const QUrl contents = browser->source();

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
    QVERIFY2(FindHelpFile(HelpFile(), HelpSearchDirs()).isEmpty(), "a stray Tiraluk.hlp lies in a search folder");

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

void HelpTest::quitClosesTheViewer()
{
    HelpQuit();  // nothing open: nothing happens
    QVERIFY(!OpenHelpViewer());

    QVERIFY(writeFile(dir_->filePath("Tiraluk.hlp"), shippedHelp()));
    HelpContents();
    QVERIFY(OpenHelpViewer());
    HelpQuit();
    QVERIFY(!OpenHelpViewer());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible() || w->windowTitle() != QStringLiteral("Tiraluk-Hilfe"));

    // Closed by the player, the viewer goes away as well and opens anew.
    HelpContents();
    QPointer<HelpViewer> viewer = OpenHelpViewer();
    QVERIFY(viewer);
    viewer->close();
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
    const QRegularExpression idPattern(QStringLiteral(R"(\bid="([^"]+)\")"));
    for (const auto& match : idPattern.globalMatch(html)) {
        QVERIFY2(!ids.contains(match.captured(1)), qPrintable("id twice: " + match.captured(1)));
        ids.insert(match.captured(1));
    }

    const QRegularExpression hrefPattern(QStringLiteral(R"(\bhref="([^"]*)\")"));
    int links = 0;
    for (const auto& match : hrefPattern.globalMatch(html)) {
        const QString href = match.captured(1);
        QVERIFY2(href.startsWith(u'#'), qPrintable("link leaves the file: " + href));
        QVERIFY2(ids.contains(href.mid(1)), qPrintable("link to no topic: " + href));
        ++links;
    }
    QVERIFY(links > 0);

    // Every topic is listed in the contents, which stand first.
    const QRegularExpression topicPattern(QStringLiteral(R"(<h2 id="([^"]+)\")"));
    const qsizetype firstTopic = html.indexOf(QStringLiteral("<h2"));
    QVERIFY(html.indexOf(QStringLiteral("id=\"inhalt\"")) < firstTopic);
    const QString contents = html.left(firstTopic);
    for (const auto& match : topicPattern.globalMatch(html))
        QVERIFY2(contents.contains("href=\"#" + match.captured(1) + "\""),
                 qPrintable("not in the contents: " + match.captured(1)));
}

void HelpTest::documentCoversTheGame_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("mustMention");

    QTest::newRow("goal") << "ziel" << QStringList{"21 Kugeln", "drei", "Runde"};
    QTest::newRow("picking up") << "aufnehmen" << QStringList{"vorderste", "blinkt"};
    QTest::newRow("dropping") << "ablegen" << QStringList{"freien"};
    QTest::newRow("moving between pools") << "umsetzen" << QStringList{"leer"};
    QTest::newRow("putting back") << "zuruecklegen" << QStringList{"rechte Maustaste", "Zahl im großen Ring"};
    QTest::newRow("flush button") << "rueckholknopf" << QStringList{"sechs", "kurze Bahn"};
    QTest::newRow("stuck puzzle") << "festgefahren"
                                  << QStringList{"beide Bahnen leer", "weniger als sechs", "Neues Rätsel"};
    QTest::newRow("levels") << "stufen" << QStringList{"Leicht", "Mittel", "Schwer"};
    QTest::newRow("points") << "punkte" << QStringList{"100", "5700", "3350", "1175", "50", "25"};
    QTest::newRow("lives") << "leben" << QStringList{"fünf Leben"};
    QTest::newRow("highscores") << "highscore"
                                << QStringList{"fünf", "Highscore.hsf", "~/.local/share/tiraluk", "Abbrechen"};
    QTest::newRow("menu and keys") << "menue" << QStringList{"F1", "F2", "Alt+S", "Soundeffekte"};
}

void HelpTest::documentCoversTheGame()
{
    QFETCH(QString, topic);
    QFETCH(QStringList, mustMention);

    const QString section = topicSection(QString::fromUtf8(shippedHelp()), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    for (const QString& word : mustMention)
        QVERIFY2(section.contains(word), qPrintable(topic + " lacks " + word));
}

void HelpTest::documentQuotesTheGamesTexts_data()
{
    // The texts as the game shows them (a line break in a box reads as a
    // blank here); where a number varies, the help's own example.
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("text");

    QTest::newRow("info window at start") << "start"
                                          << "Programminfo";
    QTest::newRow("new game during a game") << "start"
                                            << "Möchten Sie das aktuelle Spiel wirklich abbrechen?";
    QTest::newRow("round lost") << "verloren"
                                << "Leider haben Sie diese Runde verloren. Aber Sie haben noch 4 Versuche.";
    QTest::newRow("giving up") << "verloren"
                               << "Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben. Fortfahren?";
    QTest::newRow("level during a game")
        << "stufen"
        << "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein neues "
           "begonnen. Fortfahren?";
    QTest::newRow("game over") << "leben"
                               << "Leider haben Sie das Spiel verloren. Sie haben insgesamt 2450 Punkte erspielt.";
    QTest::newRow("name box caption") << "highscore"
                                      << "Highscoreeintrag";
    QTest::newRow("name box prompt") << "highscore"
                                     << "Bitte Name angeben";
    QTest::newRow("name question") << "highscore"
                                   << "\"Anna\" übernehmen?";
    QTest::newRow("highscore window") << "highscore"
                                      << "Highscore";
    QTest::newRow("default entry") << "highscore"
                                   << "leer";
    QTest::newRow("quit") << "menue"
                          << "Programm beenden?";
}

void HelpTest::documentQuotesTheGamesTexts()
{
    QFETCH(QString, topic);
    QFETCH(QString, text);

    const QString section = topicSection(QString::fromUtf8(shippedHelp()), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    const QString quoted = u'„' + text + u'“';
    QVERIFY2(section.contains(quoted), qPrintable(topic + " does not quote " + quoted));
}

void HelpTest::menuTableShowsEveryItemWithItsKeys_data()
{
    // Each item by its path through the menus, captions as the menu bar
    // holds them; the keys follow from the access letters.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("shortcut");

    QTest::newRow("Neu") << QStringList{"&Spiel", "&Neu"} << QString();
    QTest::newRow("Highscore anzeigen") << QStringList{"&Spiel", "&Highscore anzeigen"} << QString();
    QTest::newRow("Neues Rätsel") << QStringList{"&Spiel", "Neues &Rätsel"} << QString();
    QTest::newRow("Beenden") << QStringList{"&Spiel", "&Beenden"} << QString();
    QTest::newRow("Leicht") << QStringList{"&Optionen", "Schwierigkeits&grad", "&Leicht (3 Kreise voll)"} << QString();
    QTest::newRow("Mittel") << QStringList{"&Optionen", "Schwierigkeits&grad", "&Mittel (2 Kreise voll)"} << QString();
    QTest::newRow("Schwer") << QStringList{"&Optionen", "Schwierigkeits&grad", "&Schwer (1 Kreis voll)"} << QString();
    QTest::newRow("Soundeffekte") << QStringList{"&Optionen", "&Soundeffekte"} << QString();
    QTest::newRow("Hilfe") << QStringList{"&Hilfe", "&Hilfe"} << QStringLiteral("F1");
    QTest::newRow("Programminfo") << QStringList{"&Hilfe", "&Programminfo"} << QStringLiteral("F2");
}

void HelpTest::menuTableShowsEveryItemWithItsKeys()
{
    QFETCH(QStringList, path);
    QFETCH(QString, shortcut);

    const QString section = topicSection(QString::fromUtf8(shippedHelp()), QStringLiteral("menue"));
    QVERIFY(!section.isEmpty());

    QString keys = QStringLiteral("Alt+") + accessLetter(path[0]);
    for (qsizetype i = 1; i < path.size(); ++i)
        keys += QStringLiteral(", ") + accessLetter(path[i]);
    if (!shortcut.isEmpty())
        keys = shortcut + QStringLiteral(" oder ") + keys;

    // The menu's own caption heads its group of rows.
    QVERIFY2(section.contains("<td>" + underlined(path[0]) + "</td>"), qPrintable("no menu " + path[0]));

    // One row names the item (a submenu item after its submenu) and its keys.
    QString item = underlined(path.last());
    if (path.size() == 3)
        item = underlined(path[1]) + " → " + item;
    bool found = false;
    for (const QString& row : section.split(QStringLiteral("<tr>")))
        found = found || (row.contains("<td>" + item + "</td>") && row.contains("<td>" + keys + "</td>"));
    QVERIFY2(found, qPrintable("no row with " + item + " and " + keys));
}

void HelpTest::pointsTableFollowsTheLevelOrder()
{
    const QString section = topicSection(QString::fromUtf8(shippedHelp()), QStringLiteral("punkte"));
    QVERIFY(!section.isEmpty());

    // Cells of each row, the header first; the first column names the event.
    QList<QStringList> rows;
    const QRegularExpression cellPattern(QStringLiteral(R"(<t[hd][^>]*>([^<]*)</t[hd]>)"));
    for (const QString& row : section.split(QStringLiteral("<tr>")).mid(1)) {
        QStringList cells;
        for (const auto& match : cellPattern.globalMatch(row))
            cells << match.captured(1).trimmed();
        rows << cells.mid(1);
    }
    const QList<QStringList> expected{
        {"Leicht", "Mittel", "Schwer"},
        {"100", "100", "100"},     // a colour solved
        {"1175", "3350", "5700"},  // the puzzle solved
        {"25", "50", "100"},       // per solved colour on a lost or given-up round
    };
    QCOMPARE(rows, expected);
}

void HelpTest::buildPutsTheDocumentBesideTheProgram()
{
    QFile copy(QStringLiteral(TIRALUK_HELP_BUILD_COPY));
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
    QCOMPARE(copy.readAll(), shippedHelp());
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
