// Answers real modal windows (message boxes, the input box, the game's fixed
// dialogs) while the code under test sits in their nested event loop, and
// records what each looked like.
//
//     BoxAnswerer boxes(byKeys("Escape"));
//     QVERIFY(!askYesNo(MsgKind::Confirmation, "Programm beenden?"));
//     QCOMPARE(boxes.texts(), QStringList{"Programm beenden?"});
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

#include "platform/MessageBoxes.h"

namespace tiraluk::test {

// What a player sees of a box while it is open.
struct SeenBox {
    QString objectName;
    bool modal = false;
    QString caption;
    QString text;         // the "messageText" label; without one, the first label that has a text
    QImage icon;          // the "messageIcon" label's picture
    QStringList buttons;  // push buttons, left to right
    QString defaultButton;
    QString focusButton;
    QRect frame;
};

SeenBox look(QWidget* box);

// Keys written as in a QKeySequence and separated by spaces ("Tab Return",
// "Alt+J"), each pressed and released on whatever has the keyboard focus in
// `window` (the window itself when nothing has), as a user's keyboard would.
void pressKeys(QWidget* window, const QString& keys);

// A button's mnemonic (Alt+J) clicks it only after a short animation, so a
// box may stay open for a moment after the key that answers it. True once
// the window is hidden or gone.
bool waitUntilClosed(QWidget* window, int timeoutMs = 2000);

// The game's boxes, opened as the game opens them and then waited for, for
// tests of the boxes themselves: the answer, once the box has closed (No,
// or the default text, when it was closed otherwise).
bool askYesNo(MsgKind kind, const QString& text);
QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength = 255);

// Boxes the game opens without waiting are answered once the event loop
// runs. This runs it until no modal window is open any more, also none that
// an answer opened in turn. True if that happened within the time.
bool waitUntilNoBox(int timeoutMs = 5000);

// What to do with one box; it should close the box.
using Answer = std::function<void(QWidget* box)>;

// Presses `keys` (see pressKeys) and waits for the box to close.
Answer byKeys(const QString& keys);
// Clicks, with the mouse, the first of these buttons (by object name) that
// the box has; a box with none of them is closed through its title bar.
Answer byClicking(const QStringList& buttonNames);

// While it lives, hands every modal window that opens to an answer: the first
// box to the first answer, the second to the second, and every box after the
// list is used up to the last. A box is handed over once it is the active
// window, so that keys reach it as a user's would (or after 2 s open without
// becoming active); each box is handed over once for as long as it stays
// open. A box still open 5 s after its answer began is closed with a warning,
// so a broken answer fails its test instead of hanging it.
//
// Works only while an event loop runs: the box's own, or QTest::qWait.
class BoxAnswerer {
public:
    explicit BoxAnswerer(Answer answer);
    explicit BoxAnswerer(QList<Answer> answers);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // Every box handed to an answer, as it looked just before.
    const QList<SeenBox>& seen() const { return seen_; }
    // The text of each of them.
    QStringList texts() const;

private:
    struct Answered {
        QPointer<QWidget> box;
        QElapsedTimer since;
    };

    void tick();
    bool answeredAndOpen(const QWidget* box) const;

    QList<Answer> answers_;
    qsizetype next_ = 0;
    QList<SeenBox> seen_;
    std::vector<Answered> open_;  // answered, not yet seen closed
    QPointer<QWidget> waitingForActivation_;
    QElapsedTimer waitingSince_;
    bool inAnswer_ = false;  // an answer's own waiting must not start another answer
    QTimer timer_;
};

}  // namespace tiraluk::test
