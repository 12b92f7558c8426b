// The highscore window: what it shows for a given Highscore.hsf, how it
// reports a file it cannot read, and its fixed layout.

#include "desktop/HighscoreWindow.h"
#include "highscore/HighscoreFile.h"
#include "platform/AppInfo.h"
#include "support/BoxAnswerer.h"
#include "support/FixedDialogChecks.h"
#include "support/HighscoreFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

// Checks the highscore window against files the tests write themselves. Before each test row,
// init() makes a fresh folder the current directory and resets the shared table, because the
// window is given no path and the table outlives it. A test then writes its file, constructs the
// window and compares the labels, which the two helpers here collect into one list per column. The
// file and any box watcher must be in place before the constructor runs, since the texts and any
// error report are checked straight after it.
QStringList shownNames(const HighscoreWindow& form)
{
    QStringList names;
    for (int row = 1; row <= HighscorePlaces; ++row)
        names << form.nameLabel(row)->text();
    return names;
}

QStringList shownPoints(const HighscoreWindow& form)
{
    QStringList points;
    for (int row = 1; row <= HighscorePlaces; ++row)
        points << form.pointsLabel(row)->text();
    return points;
}

// Expected both for the default file and after a failed read, so these lists alone cannot tell the
// two apart; the tests also count the message boxes.
const QStringList FiveLeer{"leer", "leer", "leer", "leer", "leer"};
const QStringList FiveZeros{"0", "0", "0", "0", "0"};

}  // namespace

class HighscoreWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so rows cannot see each other's files.
    void init();
    void cleanup();

    void showsTheFile_data();
    void showsTheFile();
    void longNameIsClippedAtTheLabelEdge();
    void unreadableFileIsReportedOnceAndLeavesInitialTexts_data();
    void unreadableFileIsReportedOnceAndLeavesInitialTexts();
    void eachOpeningReadsTheFileAgain();
    void layout_data();
    void layout();
    void windowFrameAndLook();
    void closeButtonEndsTheModalWindow();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString previousDir_;
};

void HighscoreWindowTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_->path()));
    // Without the reset, names from an earlier row would show through: after "default file", the
    // last two rows of "three records" would read "leer" instead of being empty.
    SharedHighscoreTable() = HighscoreTable{};  // as at program start
}

void HighscoreWindowTest::cleanup()
{
    // Leave the folder before it is removed: some platforms refuse to delete the current
    // directory, and later relative paths would point nowhere.
    QDir::setCurrent(previousDir_);
    dir_.reset();
}

void HighscoreWindowTest::showsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("points");

    QTest::newRow("default file") << fixture::defaults() << FiveLeer << FiveZeros;
    // The table starts empty; rows without a record keep what it held.
    QTest::newRow("three records") << fixture::file({{"Anna", 9150}, {"Bert", 1175}, {"Cleo", 100}})
                                   << QStringList{"Anna", "Bert", "Cleo", "", ""}
                                   << QStringList{"9150", "1175", "100", "0", "0"};
    // The bytes 0x80 and 0x9C are the euro sign and the oe ligature in Windows-1252 but control
    // characters in Latin-1, so decoding as Latin-1 fails here. "Stra\xDF" and "e" are separate
    // literals because a hex escape takes every hex digit that follows and would swallow the "e".
    QTest::newRow("Windows-1252 names") << fixture::file({{"M\xFCller", 5},
                                                          {"\x80uro", 4},
                                                          {"Stra\xDF"
                                                           "e",
                                                           3},
                                                          {"", 2},
                                                          {"\x9Cuvre", 1}})
                                        << QStringList{"Müller", "€uro", "Straße", "", "œuvre"}
                                        << QStringList{"5", "4", "3", "2", "1"};
    QTest::newRow("markup and ampersands shown as typed")
        << fixture::file({{"<b>Anna</b>", 30}, {"A&B", 20}, {"&Neu", 10}, {"leer", 0}, {"leer", 0}})
        << QStringList{"<b>Anna</b>", "A&B", "&Neu", "leer", "leer"} << QStringList{"30", "20", "10", "0", "0"};
    // Both ends of a 32-bit signed int. The smallest is written as -2147483647 - 1 because
    // 2147483648 does not fit an int before the minus is applied.
    QTest::newRow("extreme points")
        << fixture::file({{"a", 2147483647}, {"b", 1000000}, {"c", 0}, {"d", -1}, {"e", -2147483647 - 1}})
        << QStringList{"a", "b", "c", "d", "e"} << QStringList{"2147483647", "1000000", "0", "-1", "-2147483648"};
}

void HighscoreWindowTest::showsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QFETCH(QStringList, points);
    QVERIFY(fixture::writeBytes(fixture::hsf(dir_->path()), file));

    // Installed before the window is constructed, so that a box opened by the constructor is
    // answered and recorded instead of blocking the test.
    BoxAnswerer watcher(byClicking({QStringLiteral("okButton")}));
    const QList<SeenBox>& boxes = watcher.seen();
    HighscoreWindow form;

    QCOMPARE(boxes.size(), 0);
    QCOMPARE(shownNames(form), names);
    QCOMPARE(shownPoints(form), points);
    // text() returns the raw string in either format, so the name comparison alone would pass even
    // if "<b>Anna</b>" were drawn as bold text. Plain text format is what keeps the tags visible.
    for (int row = 1; row <= HighscorePlaces; ++row)
        QCOMPARE(form.nameLabel(row)->textFormat(), Qt::PlainText);
}

void HighscoreWindowTest::longNameIsClippedAtTheLabelEdge()
{
    // Far wider than the 104 pixels of the label, so the drawing has to be cut.
    const QByteArray longName(200, 'W');
    QVERIFY(fixture::writeBytes(fixture::hsf(dir_->path()),
                                fixture::file({{longName, 77}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}})));
    HighscoreWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QLabel* n1 = form.nameLabel(1);
    QCOMPARE(n1->text(), QString::fromLatin1(longName));  // kept whole: cut when drawn, not elided
    // The name label covers x 128 to 231 and the points start at 240, which leaves columns 232 to
    // 239 as the gap examined below. If this geometry changes, the column numbers in the loops
    // must change too.
    QCOMPARE(n1->geometry(), QRect(128, 128, 104, 13));
    QCOMPARE(form.pointsLabel(1)->geometry(), QRect(240, 128, 80, 13));
    QCOMPARE(form.size(), QSize(450, 337));

    // The letters run right up to the label's right edge, and nothing of them
    // shows between the name and the points.
    const QImage window = form.grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    // Any device pixel within logical column x, rows 128 to 140 (the grab is
    // in device pixels at a scale above 1).
    auto aquaIn = [&](int x) {
        // Rounding the start down and the end up includes partly covered device pixels. At a scale
        // of 1.5, column 231 starts at 346.5 and ends at 348, so pixels 346 and 347 are examined,
        // and the rows run from 192 to 211. Neighbouring columns can therefore share a pixel.
        for (int y = int(128 * ratio); y < int(std::ceil(141 * ratio)); ++y)
            for (int dx = int(x * ratio); dx < int(std::ceil((x + 1) * ratio)); ++dx) {
                const QColor c = window.pixelColor(dx, y);
                // The labels are drawn in #00FFFF; the thresholds also accept slightly blended
                // edge pixels. This works only while the picture behind the gap has no such colour
                // itself.
                if (c.red() < 80 && c.green() > 180 && c.blue() > 180)
                    return true;
            }
        return false;
    };
    bool nearRightEdge = false;
    // Four columns instead of just the last one, because a space between strokes may fall exactly
    // on the edge.
    for (int x = 228; x < 232; ++x)
        nearRightEdge = nearRightEdge || aquaIn(x);
    QVERIFY2(nearRightEdge, "the name stops short of the label's edge");
    for (int x = 232; x < 240; ++x)
        QVERIFY2(!aquaIn(x), qPrintable(QStringLiteral("name drawn beyond the label at x=%1").arg(x)));
}

void HighscoreWindowTest::unreadableFileIsReportedOnceAndLeavesInitialTexts_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    // "missing" writes nothing into the fresh folder, whereas "empty" creates a file of zero
    // bytes, which is found but fails on the first read. Hence the two different messages.
    QTest::newRow("missing") << false << QByteArray() << QStringLiteral("Datei nicht gefunden.");
    QTest::newRow("empty") << true << QByteArray() << QStringLiteral("Versuch hinter dem Dateiende zu lesen.");
    // Record 1 is read before the short second one fails: the rows must still
    // show the initial texts, not a half-filled table.
    QTest::newRow("ends inside record 2") << true << fixture::file({{"Anna", 500}}) + QByteArray(100, 'x')
                                          << QStringLiteral("Versuch hinter dem Dateiende zu lesen.");
}

void HighscoreWindowTest::unreadableFileIsReportedOnceAndLeavesInitialTexts()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    if (present)
        QVERIFY(fixture::writeBytes(fixture::hsf(dir_->path()), file));

    BoxAnswerer watcher(byClicking({QStringLiteral("okButton")}));
    const QList<SeenBox>& boxes = watcher.seen();
    HighscoreWindow form;

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].caption, ApplicationTitle());
    QCOMPARE(boxes[0].text, message);
    // In the "ends inside record 2" row, "Anna" and 500 were already read, so this fails if
    // records reach the labels before the whole file has been read.
    QCOMPARE(shownNames(form), FiveLeer);
    QCOMPARE(shownPoints(form), FiveZeros);

    // The window still opens after the report.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Still the one box from construction: showing the window must not report again.
    QCOMPARE(boxes.size(), 1);
}

void HighscoreWindowTest::eachOpeningReadsTheFileAgain()
{
    const QString path = fixture::hsf(dir_->path());
    QVERIFY(fixture::writeBytes(path, fixture::defaults()));

    QList<QStringList> seenNames;
    QList<QStringList> seenPoints;
    int windowsSeen = 0;
    // Called while a modal window is open. The texts are copied before the click, because the
    // click ends the modal loop and the window may be gone afterwards.
    BoxAnswerer watcher([&](QWidget* modal) {
        auto* form = dynamic_cast<HighscoreWindow*>(modal);
        if (!form)
            return;
        ++windowsSeen;
        seenNames << shownNames(*form);
        seenPoints << shownPoints(*form);
        QTest::mouseClick(form->closeButton, Qt::LeftButton);
    });

    ShowHighscoreWindow();
    QVERIFY(
        fixture::writeBytes(path, fixture::file({{"Anna", 1234}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}})));
    ShowHighscoreWindow();

    // Also guards the indexing below: with fewer than two windows the test stops here instead of
    // reading past the end of the lists.
    QCOMPARE(windowsSeen, 2);
    QCOMPARE(seenNames[0], FiveLeer);
    QCOMPARE(seenPoints[0], FiveZeros);
    QCOMPARE(seenNames[1], (QStringList{"Anna", "leer", "leer", "leer", "leer"}));
    QCOMPARE(seenPoints[1], (QStringList{"1234", "0", "0", "0", "0"}));

    // Each window is destroyed once closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window deleted through deleteLater() would still be listed here without the flush of
    // deferred deletions just above.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!dynamic_cast<HighscoreWindow*>(w));
}

void HighscoreWindowTest::layout_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("horizontalAlignment");

    const int tops[] = {128, 158, 188, 218, 248};
    // Three labels per place, 30 pixels apart. For row 3, top is tops[2] = 188, giving "rank3" at
    // (104, 188) with the text "3.", "name3" at x 128 and "points3" at x 240. The element strings
    // must match the labels' object names, by which layout() finds them.
    for (int row = 1; row <= 5; ++row) {
        const int top = tops[row - 1];
        const QString n = QString::number(row);
        QTest::addRow("rank%d", row) << "rank" + n << QRect(104, top, 12, 13) << n + "." << int(Qt::AlignLeft);
        QTest::addRow("name%d", row) << "name" + n << QRect(128, top, 104, 13) << "leer" << int(Qt::AlignLeft);
        QTest::addRow("points%d", row) << "points" + n << QRect(240, top, 80, 13) << "0" << int(Qt::AlignRight);
    }
}

void HighscoreWindowTest::layout()
{
    QFETCH(QString, element);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, horizontalAlignment);
    QVERIFY(fixture::writeBytes(fixture::hsf(dir_->path()), fixture::defaults()));

    HighscoreWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto* label = form.findChild<QLabel*>(element);
    QVERIFY(label);
    QCOMPARE(label->geometry(), geometry);
    // Equal minimum and maximum sizes pin the label, so a longer text or another font cannot
    // resize it.
    QCOMPARE(label->minimumSize(), geometry.size());
    QCOMPARE(label->maximumSize(), geometry.size());
    QCOMPARE(label->text(), text);
    // alignment() also carries the vertical flags, which the mask removes before comparing.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), horizontalAlignment);
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x00, 0xFF, 0xFF));
    // QFontInfo describes the font actually in use, not the one requested, so a silent
    // substitution on the test machine fails here.
    const QFontInfo font(label->font());
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
    QVERIFY(font.bold());
    QCOMPARE(font.pixelSize(), 13);
}

void HighscoreWindowTest::windowFrameAndLook()
{
    QVERIFY(fixture::writeBytes(fixture::hsf(dir_->path()), fixture::defaults()));
    HighscoreWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    verifyFixedDialog(form, QStringLiteral("Highscore"), QSize(450, 337));
    // A failed check inside the helper returns only from the helper, so the test has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(form.picture->geometry(), QRect(0, 0, 450, 337));
    // Measured in logical pixels, because a pixmap for a scaled screen may hold more device pixels
    // than 450 by 337.
    QCOMPARE(form.picture->pixmap().deviceIndependentSize(), QSizeF(450, 337));

    QToolButton* button = form.closeButton;
    QCOMPARE(button->geometry(), QRect(367, 304, 81, 25));
    QCOMPARE(button->text(), QStringLiteral("Schließen"));
    QVERIFY(button->autoRaise());
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::white));
    QVERIFY(button->font().bold());
    QCOMPARE(button->font().pixelSize(), 13);
    // Unlike QFontInfo in layout(), font() gives the requested family, so this passes even where
    // that font is not installed.
    QCOMPARE(button->font().family(), QStringLiteral("MS Sans Serif"));
}

void HighscoreWindowTest::closeButtonEndsTheModalWindow()
{
    QVERIFY(fixture::writeBytes(fixture::hsf(dir_->path()), fixture::defaults()));
    HighscoreWindow form;
    int result = -1;
    // Queued now and run once exec() has started its event loop; a direct click would come before
    // the loop it is meant to end.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.closeButton, Qt::LeftButton); });
    QTimer::singleShot(5000, &form, [&] { form.done(99); });  // a broken button must not hang the test
    result = form.exec();
    // Excludes both the 99 of the timeout and a close that counts as rejected.
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(HighscoreWindowTest)
#include "tst_highscorewindow.moc"
