// The selection that makes each front end's help from the one source: on
// the real source (what is marked for one front end reaches only its help,
// the rest both) and on small documents (what the script keeps, and that a
// broken marker stops it).

#include "HelpFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tiraluk;
using namespace tiraluk::test;

class HelpSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void eachFrontGetsItsOwnParts();
    void selectionOfAFrontEnd_data();
    void selectionOfAFrontEnd();
};

// Text marked for one front end is in its help and not in the other's; all
// the rest is in both; no marker is left.
void HelpSelectionTest::eachFrontGetsItsOwnParts()
{
    const QString source = QString::fromUtf8(readAll(QStringLiteral(TIRALUK_HELP_SOURCE)));
    QVERIFY(!source.isEmpty());
    QMap<QString, QString> help;
    for (const QString& front : Fronts) {
        help[front] = helpOf(front);
        QVERIFY2(!help[front].isEmpty(), qPrintable(front));
    }
    // The browser's style stands in help.css beside it, linked in its place.
    const QString browserStyle =
        QFileInfo(QStringLiteral(TIRALUK_HELP_BROWSER)).dir().filePath(QStringLiteral("help.css"));
    QVERIFY(help[QStringLiteral("browser")].contains(QStringLiteral("<link rel=\"stylesheet\" href=\"help.css\">")));
    QVERIFY(!help[QStringLiteral("browser")].contains(QStringLiteral("<style")));
    help[QStringLiteral("browser")] += QString::fromUtf8(readAll(browserStyle));
    const QStringList styleTags{QStringLiteral("<style>"), QStringLiteral("</style>")};

    const QRegularExpression anyMarker(QStringLiteral("<!-- /?(desktop|browser) -->"));
    for (const QString& front : Fronts) {
        const QString other = front == QLatin1String("desktop") ? QStringLiteral("browser") : QStringLiteral("desktop");
        const QRegularExpression block("<!-- " + front + " -->(.*?)<!-- /" + front + " -->",
                                       QRegularExpression::DotMatchesEverythingOption);
        int blocks = 0;
        for (const auto& match : block.globalMatch(source)) {
            const QString part = match.captured(1).trimmed();
            QVERIFY(!part.isEmpty());
            QVERIFY2(help[front].contains(part), qPrintable(front + " lacks " + part.left(60)));
            QVERIFY2(!help[other].contains(part), qPrintable(other + " has " + part.left(60)));
            ++blocks;
        }
        QVERIFY2(blocks > 0, qPrintable("nothing marked for " + front));
        QVERIFY(!help[front].contains(anyMarker));
    }
    // Whole lines outside every block, without a marker of their own.
    bool inBlock = false;
    for (const QString& line : source.split(u'\n')) {
        if (line.contains(anyMarker)) {
            if (line.trimmed().contains(QRegularExpression(QStringLiteral("^<!-- (desktop|browser) -->$"))))
                inBlock = true;
            else if (line.trimmed().contains(QRegularExpression(QStringLiteral("^<!-- /(desktop|browser) -->$"))))
                inBlock = false;
            continue;
        }
        if (inBlock)
            continue;
        for (const QString& front : Fronts) {
            if (front == QLatin1String("browser") && styleTags.contains(line.trimmed()))
                continue;
            QVERIFY2(help[front].contains(line), qPrintable(front + " lacks the line " + line));
        }
    }

    // Words of the other front end that must not reach a player.
    for (const char* word : {"Browser", "Touchscreen", "tippen", "exportieren", "Tab oder laden"})
        QVERIFY2(!help[QStringLiteral("desktop")].contains(QString::fromUtf8(word)), word);
    for (const char* word : {"Alt+F4", "Titelleiste", "Terminal", ".local/share"})
        QVERIFY2(!help[QStringLiteral("browser")].contains(QString::fromUtf8(word)), word);
}

void HelpSelectionTest::selectionOfAFrontEnd_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("expected");  // the output; empty: the script must refuse
    QTest::addColumn<QString>("style");     // help.css as written; empty: none

    const QString mixed = QStringLiteral("a<!-- browser --> b<!-- /browser -->c\n"
                                         "<!-- desktop -->\nD\n<!-- /desktop -->\n"
                                         "<!-- browser -->\nB\n<!-- /browser -->\n"
                                         "<!-- a note -->e\n");
    QTest::newRow("desktop: inline and whole lines") << mixed << "desktop"
                                                     << "ac\nD\n<!-- a note -->e\n"
                                                     << QString();
    QTest::newRow("browser: inline and whole lines") << mixed << "browser"
                                                     << "a bc\nB\n<!-- a note -->e\n"
                                                     << QString();
    QTest::newRow("never closed") << "a<!-- desktop -->b\nc\n"
                                  << "browser" << QString() << QString();
    QTest::newRow("nested") << "<!-- desktop --><!-- browser -->x<!-- /browser --><!-- /desktop -->"
                            << "desktop" << QString() << QString();
    QTest::newRow("closes no block") << "x<!-- /browser -->"
                                     << "desktop" << QString() << QString();
    QTest::newRow("closes the other block") << "<!-- desktop -->x<!-- /browser -->"
                                            << "desktop" << QString() << QString();
    QTest::newRow("marker without blanks") << "<!--browser-->x<!--/browser-->"
                                           << "desktop" << QString() << QString();
    // The browser's help under its policy: the style block goes to a file
    // beside the page, the policy follows the character set; the desktop's
    // keeps its style where it was.
    const QString styled =
        QStringLiteral("<head>\n<meta charset=\"utf-8\">\n<style>\nb { color: red; }\n</style>\n</head>\n");
    QTest::newRow("browser: style to a file, policy set")
        << styled << "browser"
        << "<head>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
           "'none'; "
           "style-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'\">\n"
           "<link rel=\"stylesheet\" href=\"help.css\">\n</head>\n"
        << "b { color: red; }\n";
    QTest::newRow("desktop: style kept inline") << styled << "desktop" << styled << QString();
    QTest::newRow("browser: a style attribute") << "<head>\n</head>\n<p style=\"color: red\">x</p>\n"
                                                << "browser" << QString() << QString();
    QTest::newRow("browser: a script") << "<head>\n</head>\n<script>x()</script>\n"
                                       << "browser" << QString() << QString();
}

// The script both builds use, on small documents: what it keeps, and that a
// broken marker stops it instead of dropping the rest of the help.
void HelpSelectionTest::selectionOfAFrontEnd()
{
    QFETCH(QString, input);
    QFETCH(QString, front);
    QFETCH(QString, expected);
    QFETCH(QString, style);

    const QTemporaryDir dir;  // each document its own: an output left over would hide a refusal
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.hlp"));
    const QString out = dir.filePath(QStringLiteral("out.html"));
    const QString css = dir.filePath(QStringLiteral("help.css"));
    QFile::remove(css);
    QVERIFY(writeFile(in, input.toUtf8()));
    QProcess cmake;
    cmake.start(QStringLiteral(TIRALUK_CMAKE_COMMAND),
                {"-DFRONT=" + front, "-DIN=" + in, "-DOUT=" + out, "-P", QStringLiteral(TIRALUK_HELP_SELECT)});
    QVERIFY(cmake.waitForFinished(60000));
    if (expected.isEmpty()) {
        QVERIFY2(cmake.exitCode() != 0, "the script took a broken marker");
        QVERIFY2(cmake.readAllStandardError().contains("SelectHelp"), "no word of what is wrong");
        QVERIFY(!QFile::exists(out));
        return;
    }
    QVERIFY2(cmake.exitCode() == 0, cmake.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(readAll(out)), expected);
    QCOMPARE(QFile::exists(css), !style.isEmpty());
    QCOMPARE(QString::fromUtf8(readAll(css)), style);
}

QTEST_MAIN(HelpSelectionTest)
#include "tst_helpselection.moc"
