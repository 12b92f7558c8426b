// The info window: its layout, its closing, and that the first activation
// of the board window shows it exactly once.

#include "desktop/InfoWindow.h"
#include "support/BoxAnswerer.h"
#include "support/FixedDialogChecks.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace tiraluk;
using namespace tiraluk::test;

// Checks the info window in three ways: its fixed look, each way of closing it, and how often it
// appears. Look tests show a window without blocking, whereas closing tests queue the input first
// and then enter exec(). Tests that open the window through ShowInfoWindow() or
// ShowInfoOnFirstActivation() rely on a BoxAnswerer callback to close it from inside the modal
// loop, so the watcher must exist before the call. The activation test shares one flag between the
// caller and the open window to show that it is cleared early enough.
class InfoWindowTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void windowFrameAndLook();
    void closes_data();
    void closes();
    void programminfoShowsAFreshWindowEachTime();
    void activationShowsTheWindowOnce_data();
    void activationShowsTheWindowOnce();
};

void InfoWindowTest::layout_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QRect>("geometry");

    // An empty parentName stands for the window itself. The picture is centred in the 400 pixel
    // width: (400 - 300) / 2 = 50.
    QTest::newRow("picture") << "picture"
                             << "" << QRect(50, 0, 300, 225);
    QTest::newRow("buttonPanel") << "buttonPanel"
                                 << "" << QRect(0, 320, 400, 41);
    // Relative to the panel, which starts at y 320 and ends at the window's lower edge (320 + 41 =
    // 361), so in the window the button sits at (144, 320).
    QTest::newRow("okButton") << "okButton"
                              << "buttonPanel" << QRect(144, 0, 105, 33);
}

void InfoWindowTest::layout()
{
    QFETCH(QString, element);
    QFETCH(QString, parentName);
    QFETCH(QRect, geometry);

    InfoWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The search goes through nested children as well, which is how okButton is found inside
    // buttonPanel. Since geometry() is relative to the parent, the parent is checked too.
    const auto* widget = form.findChild<QWidget*>(element);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    if (parentName.isEmpty())
        QCOMPARE(widget->parentWidget(), &form);
    else
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
}

void InfoWindowTest::windowFrameAndLook()
{
    InfoWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    verifyFixedDialog(form, QStringLiteral("Programminfo"), QSize(400, 361));
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(form.picture->pixmap().deviceIndependentSize(), QSizeF(300, 225));

    // "V1.05" lies on the picture, above it, and lets it show through.
    QLabel* version = form.versionLabel;
    QCOMPARE(version->text(), QStringLiteral("V1.05"));
    // Only the position is fixed; the width depends on the font found on the machine.
    QCOMPARE(version->pos(), QPoint(320, 88));
    // The picture ends at x 349, so a label starting at 320 may run past it. Only its top left
    // corner must lie on the picture, while the whole label must stay within the window.
    QVERIFY2(form.picture->geometry().contains(version->geometry().topLeft()),
             qPrintable(QString::number(version->width())));
    QVERIFY(form.rect().contains(version->geometry()));
    QVERIFY(!version->autoFillBackground());
    // Sibling widgets are stacked in the order of the child list, later ones on top. Were the
    // picture later, it would cover the version.
    QVERIFY(form.children().indexOf(version) > form.children().indexOf(form.picture));
    QCOMPARE(version->palette().color(QPalette::WindowText), QColor(0x00, 0xFF, 0xFF));
    QCOMPARE(version->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(version->font().pixelSize(), 11);
    QVERIFY(version->font().bold());

    QToolButton* ok = form.okButton;
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->autoRaise());
    QCOMPARE(ok->palette().color(QPalette::ButtonText), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(ok->font().pixelSize(), 24);
    QVERIFY(ok->font().bold());

    // Black wherever the picture and the button leave room.
    const QImage shot = form.grab().toImage();
    // The points lie left and right of the picture, between picture and panel, and on the panel on
    // both sides of the button. They are logical positions, scaled to device pixels for the grab.
    for (const QPoint& p : {QPoint(10, 10), QPoint(390, 200), QPoint(200, 300), QPoint(5, 355), QPoint(395, 355)})
        QCOMPARE(shot.pixelColor(p * shot.devicePixelRatio()), QColor(Qt::black));
}

void InfoWindowTest::closes_data()
{
    QTest::addColumn<int>("key");  // 0: a click on the OK button
    QTest::newRow("OK button") << 0;
    // Return is the main key and Enter the one on the keypad; Qt gives them different codes, so
    // each needs its own row.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void InfoWindowTest::closes()
{
    QFETCH(int, key);
    InfoWindow form;
    QTimer::singleShot(0, &form, [&] {
        if (key == 0)
            QTest::mouseClick(form.okButton, Qt::LeftButton);
        else
            QTest::keyClick(&form, Qt::Key(key));
    });
    QTimer::singleShot(5000, &form, [&] { form.done(99); });  // a broken close must not hang the test
    const int result = form.exec();
    // Escape normally rejects a dialog while a button may accept it, so the result is not compared
    // with one value; only the timeout's 99 is ruled out.
    QVERIFY(result != 99);
    QVERIFY(!form.isVisible());
}

void InfoWindowTest::programminfoShowsAFreshWindowEachTime()
{
    // The pointers are only counted, never followed: the windows may already be destroyed when the
    // list is examined.
    QList<InfoWindow*> seen;
    BoxAnswerer watcher([&](QWidget* modal) {
        if (auto* form = dynamic_cast<InfoWindow*>(modal)) {
            seen << form;
            QVERIFY(form->isModal());
            QTest::mouseClick(form->okButton, Qt::LeftButton);
        }
    });

    ShowInfoWindow();
    ShowInfoWindow();

    QCOMPARE(seen.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!dynamic_cast<InfoWindow*>(w));
}

void InfoWindowTest::activationShowsTheWindowOnce_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("windowsAfterFirstActivation");

    QTest::newRow("first activation after start-up") << true << 1;
    QTest::newRow("flag already cleared") << false << 0;
}

void InfoWindowTest::activationShowsTheWindowOnce()
{
    QFETCH(bool, flag);
    QFETCH(int, windowsAfterFirstActivation);

    bool showInfoOnActivate = flag;
    int windows = 0;
    // Starts as true, so it becomes false only if the callback really saw a cleared flag.
    bool flagWhileOpen = true;
    BoxAnswerer watcher([&](QWidget* modal) {
        auto* form = dynamic_cast<InfoWindow*>(modal);
        if (!form)
            return;
        ++windows;
        flagWhileOpen = showInfoOnActivate;
        // The board window is activated again while the info window is open
        // (a box, the window manager): that must not stack a second one.
        if (windows == 1)
            QTimer::singleShot(0, [&] { ShowInfoOnFirstActivation(showInfoOnActivate); });
        // Queued behind the repeated activation, so that one runs while the window is still open.
        // The QPointer turns null if the window is destroyed first, and the click is then skipped.
        QTimer::singleShot(0, [window = QPointer<InfoWindow>(form)] {
            if (window)
                window->okButton->click();
        });
    });

    // Returns only after the window has closed, so the count below already includes a second
    // window stacked by the repeated activation.
    ShowInfoOnFirstActivation(showInfoOnActivate);
    QCOMPARE(windows, windowsAfterFirstActivation);
    QVERIFY(!showInfoOnActivate);
    // In the "flag already cleared" row no window opens and flagWhileOpen keeps its initial true,
    // so there is nothing to check.
    if (windows > 0)
        QVERIFY(!flagWhileOpen);

    // Later activations, e.g. after any message box, show nothing.
    ShowInfoOnFirstActivation(showInfoOnActivate);
    ShowInfoOnFirstActivation(showInfoOnActivate);
    QCOMPARE(windows, windowsAfterFirstActivation);
}

QTEST_MAIN(InfoWindowTest)
#include "tst_infowindow.moc"
