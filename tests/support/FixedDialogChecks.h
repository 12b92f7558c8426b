// The frame every small picture window of the game shares: a dialog with a
// title bar but no system menu and no buttons, a fixed client size, centred
// on the primary screen. Call from a test, then check
// QTest::currentTestFailed().
#pragma once

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace tiraluk::test {

inline void verifyFixedDialog(const QDialog& form, const QString& caption, QSize clientSize)
{
    QCOMPARE(form.windowTitle(), caption);
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!flags.testFlag(hint), qPrintable(QString::number(int(hint), 16)));
    QCOMPARE(form.size(), clientSize);
    QCOMPARE(form.minimumSize(), clientSize);
    QCOMPARE(form.maximumSize(), clientSize);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    QVERIFY((form.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
}

}  // namespace tiraluk::test
