/*
 * Answers modal boxes from a polling timer while the test waits elsewhere, and holds the helpers
 * that read, key, click and open such boxes. On each tick the active modal widget is recorded with
 * look() and then passed to the next answer in the list. Answers and waits both run the event
 * loop, so a tick can arrive in the middle of an answer, and the order of steps in tick() guards
 * against that. askYesNo() and inputBox() return only once their box has reported a result, so
 * something must be set up to answer it beforehand.
 */
#include "support/BoxAnswerer.h"

#include "platform/InputBox.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace tiraluk::test {

namespace {

constexpr int PollMs = 5;
constexpr int ActivationMs = 2000;
constexpr int LeftOpenMs = 5000;

}  // namespace

SeenBox look(QWidget* box)
{
    SeenBox seen;
    seen.objectName = box->objectName();
    seen.modal = box->isModal();
    seen.caption = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("messageText"))) {
        seen.text = label->text();
    } else {
        // Without a label named messageText, the first label with any text stands in for the
        // message.
        for (const QLabel* other : box->findChildren<QLabel*>()) {
            if (!other->text().isEmpty()) {
                seen.text = other->text();
                break;
            }
        }
    }
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("messageIcon")))
        seen.icon = icon->pixmap().toImage();
    QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    // Sorted by x so that the names read left to right as on screen, not in order of creation.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    for (QPushButton* button : buttons) {
        seen.buttons << button->text();
        if (button->isDefault())
            seen.defaultButton = button->text();
        if (box->focusWidget() == button)
            seen.focusButton = button->text();
    }
    seen.frame = box->frameGeometry();
    return seen;
}

void pressKeys(QWidget* window, const QString& keys)
{
    for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        // Looked up afresh for each key, because the key before may have moved the focus: in "Tab
        // Space" the space goes to the widget that Tab reached.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
}

bool waitUntilClosed(QWidget* window, int timeoutMs)
{
    // Held weakly: a window that deletes itself on close may go during the wait.
    const QPointer<QWidget> watched(window);
    QElapsedTimer clock;
    clock.start();
    while (watched && watched->isVisible() && !clock.hasExpired(timeoutMs))
        QTest::qWait(10);
    return !watched || !watched->isVisible();
}

namespace {

// Runs the event loop until the box has answered; a box left open is closed
// by whatever answers it in the test, so no limit of time is set here. The
// box is kept until then (not deleted as it closes), so that an answer may
// still look at it after its key.
template <typename Answer>
Answer waitForAnswer(QDialog* box, std::optional<Answer>& answer)
{
    const QPointer<QDialog> kept(box);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    while (!answer)
        QTest::qWait(5);
    // Deletes nothing if the box has already gone, since the weak pointer is then null.
    delete kept.data();
    return *answer;
}

}  // namespace

bool askYesNo(MsgKind kind, const QString& text)
{
    std::optional<bool> answer;
    // The callback writes to a local by reference, which holds because waitForAnswer() does not
    // return before it is set.
    QDialog* box = OpenYesNo(kind, text, nullptr, [&answer](bool yes) { answer = yes; });
    return waitForAnswer(box, answer);
}

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText, int maxLength)
{
    std::optional<QString> answer;
    QDialog* box = OpenInputBox(caption, prompt, defaultText, maxLength, nullptr,
                                [&answer](const QString& text) { answer = text; });
    return waitForAnswer(box, answer);
}

bool waitUntilNoBox(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    int quiet = 0;
    // Two quiet looks in a row: an answer may open the next box a moment
    // after the last one closed.
    while (quiet < 2) {
        if (clock.hasExpired(timeoutMs))
            return false;
        QTest::qWait(10);
        // A box in sight sets the count back to zero, so the two quiet looks must follow each
        // other.
        quiet = QApplication::activeModalWidget() ? 0 : quiet + 1;
    }
    return true;
}

Answer byKeys(const QString& keys)
{
    return [keys](QWidget* box) {
        pressKeys(box, keys);
        waitUntilClosed(box);
    };
}

// The names are alternatives in order of preference: the first one found is clicked, and if none
// exists the box is closed. Unlike byKeys(), it does not wait for the box to go.
Answer byClicking(const QStringList& buttonNames)
{
    return [buttonNames](QWidget* box) {
        for (const QString& name : buttonNames) {
            if (auto* button = box->findChild<QPushButton*>(name)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        box->close();
    };
}

BoxAnswerer::BoxAnswerer(Answer answer) : BoxAnswerer(QList<Answer>{std::move(answer)})
{}

BoxAnswerer::BoxAnswerer(QList<Answer> answers) : answers_(std::move(answers))
{
    // tick() indexes with size() - 1, which an empty list would turn into -1.
    Q_ASSERT(!answers_.isEmpty());
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    timer_.start(PollMs);
}

BoxAnswerer::~BoxAnswerer() = default;

QStringList BoxAnswerer::texts() const
{
    QStringList result;
    for (const SeenBox& box : seen_)
        result << box.text;
    return result;
}

bool BoxAnswerer::answeredAndOpen(const QWidget* box) const
{
    return std::any_of(open_.begin(), open_.end(), [box](const Answered& a) { return a.box == box; });
}

void BoxAnswerer::tick()
{
    // An answer that waits runs the event loop and so this timer too; a box opened meanwhile gets
    // its turn once that answer has returned.
    if (inAnswer_)
        return;

    for (auto it = open_.begin(); it != open_.end();) {
        if (!it->box || !it->box->isVisible()) {
            it = open_.erase(it);
        } else if (it->since.hasExpired(LeftOpenMs)) {
            // Copied before the erase, which destroys the entry it comes from.
            const QPointer<QWidget> box = it->box;
            it = open_.erase(it);
            qWarning("BoxAnswerer: \"%s\" is still open %d ms after its answer began; closing it",
                     qPrintable(box->windowTitle()), LeftOpenMs);
            box->close();
            return;  // closing ran events; look again on the next tick
        } else {
            ++it;
        }
    }

    QWidget* box = QApplication::activeModalWidget();
    if (!box || !box->isVisible() || answeredAndOpen(box))
        return;
    // An inactive box gets up to ActivationMs to become active and is then answered anyway, so a
    // platform that activates no window cannot stall the test. A different box starts the clock
    // again.
    if (!box->isActiveWindow()) {
        if (waitingForActivation_ != box) {
            waitingForActivation_ = box;
            waitingSince_.start();
        }
        if (!waitingSince_.hasExpired(ActivationMs))
            return;
    }
    waitingForActivation_ = nullptr;

    // The last answer repeats: with two answers, the third box and those after it get index 1
    // again.
    const Answer& answer = answers_[std::min(next_, answers_.size() - 1)];
    ++next_;
    // Recorded before the answer runs, as the box may be gone afterwards.
    seen_ << look(box);
    Answered answered{box, {}};
    answered.since.start();
    // Entered before the answer runs, so that a box left open by it is not answered a second time.
    open_.push_back(answered);
    inAnswer_ = true;
    answer(box);
    inAnswer_ = false;
}

}  // namespace tiraluk::test
