/*
 * Checks how a program path is turned into a title and what size is reported for the primary
 * screen. The table rows pass paths straight to the path function. The other two tests ask about
 * the running process, so their results rest on the test executable's name and the screen set up
 * by the main macro.
 */
#include "platform/AppInfo.h"

#include "support/OffscreenScreen.h"

#include <QTest>

using namespace tiraluk;

class TestAppInfo : public QObject {
    Q_OBJECT

private slots:
    void titleFromPath_data();
    void titleFromPath();
    void titleOfThisProgram();
    void primaryScreenSize();
};

void TestAppInfo::titleFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("bare name") << "tiraluk"
                               << "Tiraluk";
    QTest::newRow("upper case with extension") << "/x/TIRALUK.exe"
                                               << "Tiraluk";
    QTest::newRow("mixed case") << "/usr/games/tIrAlUk"
                                << "Tiraluk";
    // Only the last extension goes: "Tiraluk.V2.EXE" loses ".EXE", and the rest is lowered after
    // its first letter.
    QTest::newRow("only the last extension") << "/opt/Tiraluk.V2.EXE"
                                             << "Tiraluk.v2";
    QTest::newRow("umlaut first") << QStringLiteral("/spiele/ärger.bin") << QStringLiteral("Ärger");
    QTest::newRow("umlaut inside") << QStringLiteral("/spiele/GRÜN") << QStringLiteral("Grün");
    QTest::newRow("dot in directory") << "/home/a.b/tiraluk"
                                      << "Tiraluk";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAppInfo::titleFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromPath(path), title);
}

void TestAppInfo::titleOfThisProgram()
{
    QCOMPARE(ApplicationTitle(), QStringLiteral("Tst_appinfo"));
}

void TestAppInfo::primaryScreenSize()
{
    // Must match the width and height given to the main macro below.
    QCOMPARE(PrimaryScreenSize(), QSize(1024, 700));
}

TIRALUK_TEST_MAIN_WITH_SCREEN(TestAppInfo, 1024, 700)
#include "tst_appinfo.moc"
