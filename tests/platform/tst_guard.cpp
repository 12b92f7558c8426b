/*
 * Checks that an exception raised inside Guarded ends only that piece of work and reaches the user
 * as one message box. Each data row carries a callable that throws and the sentence the box must
 * show. The test throws it from one timer and lets a second timer prove that the event loop goes
 * on. The watcher has to exist before anything throws, because it closes the modal box that would
 * otherwise hold up the test.
 */
#include "platform/Guard.h"

#include "platform/IoError.h"
#include "support/BoxAnswerer.h"

#include <QApplication>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace tiraluk;
using namespace tiraluk::test;

using Handler = std::function<void()>;
// The test data table can store a std::function only once its type is registered with Qt, and the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Handler)

namespace {

// Records and closes (with Enter) every modal box that opens while it lives.
struct BoxWatcher : BoxAnswerer {
    BoxWatcher() : BoxAnswerer(byKeys(QStringLiteral("Return"))) {}
    // Bound before any box has opened and read after the last one closed, so it relies on seen()
    // giving the live list.
    const QList<SeenBox>& boxes = seen();
};

QImage errorIcon()
{
    QStyle* style = QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    // Rendered at the style's message box size, so that the comparison with the box's icon can be
    // pixel by pixel.
    return style->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size).toImage();
}

}  // namespace

class TestGuard : public QObject {
    Q_OBJECT

private slots:
    void reportsOnceAndGoesOn_data();
    void reportsOnceAndGoesOn();
    void reportIoError();
};

void TestGuard::reportsOnceAndGoesOn_data()
{
    QTest::addColumn<Handler>("raise");
    QTest::addColumn<QString>("text");
    QTest::newRow("file not found") << Handler([] { throw IoError(2); }) << "Datei nicht gefunden.";
    QTest::newRow("access denied") << Handler([] { throw IoError(5); }) << "Dateizugriff verweigert.";
    QTest::newRow("read past end") << Handler([] { throw IoError(100); }) << "Versuch hinter dem Dateiende zu lesen.";
    QTest::newRow("disk full") << Handler([] { throw IoError(101); }) << "Zu wenig Speicherplatz.";
    QTest::newRow("other code") << Handler([] { throw IoError(1234); }) << "E/A-Fehler 1234.";
    // Thrown without a full stop and expected with one, so the sentence is ended on the reporting
    // side.
    QTest::newRow("std::exception") << Handler([] { throw std::logic_error("Zustand kaputt"); }) << "Zustand kaputt.";
    // An int is neither an IoError nor a std::exception, so it can only get the general text.
    QTest::newRow("anything else") << Handler([] { throw 42; }) << "Unbekannter Fehler.";
}

// Both handlers run from the event loop, as timer and click handlers do.
void TestGuard::reportsOnceAndGoesOn()
{
    QFETCH(Handler, raise);
    QFETCH(QString, text);
    BoxWatcher watcher;
    bool failingRanOn = false;
    bool nextRan = false;
    QTimer::singleShot(0, [&] {
        Guarded([&] {
            raise();
            failingRanOn = true;
        });
    });
    QTimer::singleShot(20, [&] { Guarded([&] { nextRan = true; }); });

    QTRY_VERIFY(nextRan);
    // Without this wait the count of one below would also hold if a second box were merely late.
    QTest::qWait(100);  // time for a second box, should one follow
    QVERIFY(!failingRanOn);
    QCOMPARE(watcher.boxes.size(), 1);
    const SeenBox& box = watcher.boxes.first();
    QCOMPARE(box.caption, QStringLiteral("Tst_guard"));  // from the program file's name
    QCOMPARE(box.text, text);
    QVERIFY(box.icon == errorIcon());
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
}

void TestGuard::reportIoError()
{
    BoxWatcher watcher;
    ReportIoError(IoError(3));
    QCOMPARE(watcher.boxes.size(), 1);
    QCOMPARE(watcher.boxes.first().caption, QStringLiteral("Tst_guard"));
    QCOMPARE(watcher.boxes.first().text, QStringLiteral("Ungültiger Dateiname."));
}

QTEST_MAIN(TestGuard)
#include "tst_guard.moc"
