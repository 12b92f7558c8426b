// Answers real modal dialogs from inside their nested event loop, the way a
// user would: by keys sent to whatever has the keyboard focus.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tiraluk::test {

// One key press and release delivered to the focus widget inside `window`
// (the window itself when nothing has focus).
inline void pressKey(QWidget* window, QKeyCombination key)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

// Keys written as in a QKeySequence, separated by spaces: "Tab Return".
inline void pressKeys(QWidget* window, const QString& keys)
{
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        pressKey(window, QKeySequence::fromString(key)[0]);
}

// A button's mnemonic (Alt+J) clicks it only after a short animation, so
// a box may stay open for a moment after the key that answers it.
inline bool waitUntilClosed(QWidget* window, int timeoutMs = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (window->isVisible() && !clock.hasExpired(timeoutMs))
        QTest::qWait(10);
    return !window->isVisible();
}

// Runs `act` on the next modal widget to open, once it is the active window
// and so receives keys as a user's would (polled every 5 ms for up to 10 s).
// `act` should close it; if it is still open afterwards it is closed so that
// a failing test ends instead of hanging.
inline void onNextModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((!modal || !modal->isActiveWindow()) && !clock->hasExpired(10000))
            return;
        timer->stop();
        timer->deleteLater();
        if (!modal)
            return;
        act(modal);
        if (modal->isVisible())
            modal->close();
    });
    timer->start(5);
}

}  // namespace tiraluk::test
