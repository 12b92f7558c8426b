// The board window as the desktop tests drive it: the real window and the
// rules behind it, stand-ins for the highscore book, the random source and
// the sound device, real mouse and key events on the offscreen platform.
//
//     test::WindowRig<> rig;           // opened as start-up opens it
//     QVERIFY(rig.shown());
//     rig.deal(layout, 7);             // a game on a known deal
//     rig.clicks("b15 p11");           // clicks at the elements' centres
//     QCOMPARE(rig.state().Held, int(NoStone));
//
// A test derives its own Rig from WindowRig for what only it needs. Points
// are board pixels (the board picture's own, BoardSize: 0..699 x 0..524)
// unless a name says otherwise; at() turns them into window points at any
// window size.
// Link tiraluk_boardwindow and tiraluk_fakes beside tiraluk_test_support.
#pragma once

#include "desktop/BoardWindow.h"
#include "desktop/QtGeometry.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"

#include <QAction>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace tiraluk::test {

// An element's rectangle on the board, by its name ("b15", "p21", "switch").
inline QRect elementRect(const std::string& name)
{
    return toQRect(elementTable()[static_cast<std::size_t>(elementIndex(name))].rect);
}

// A scripted random source that, past its script, draws from this seed.
inline fakes::FixedRandom seededRandom(std::uint32_t seed)
{
    fakes::FixedRandom random;
    random.seed(seed);
    return random;
}

// What every board test stands on instead of the real book, the dice and the
// sound device. `Random` is scripted by default: unseeded, a draw beyond
// its script fails the test.
template <typename Random = fakes::FixedRandom>
struct StandIns {
    fakes::FakeHighscore highscore;
    Random random;
    RecordingOutput sound;
};

// How the window is opened; each step in this order.
struct WindowStart {
    // "Animationen: Aus": each state shows as it comes (the flights have
    // tests of their own). Otherwise the kept default.
    bool framesOff = false;
    // initialValues(), what start-up does after creating the window.
    bool startUp = true;
    // Run before the window shows (e.g. KeepWindowSize).
    std::function<void(BoardWindow&)> beforeShow = {};
    // Off: the window is built as start-up builds it but left hidden, for
    // checks of what it holds before it appears; the test shows it.
    bool show = true;
    // If set, answers every box from the moment the window shows (or is
    // built, when left hidden); see BoxAnswerer for when and how.
    Answer answer = {};
    // Chosen through its menu item once the window shows.
    int level = LevelEasy;
};

template <typename Random = fakes::FixedRandom>
class WindowRig : public StandIns<Random> {
public:
    std::unique_ptr<BoardWindow> form;

    explicit WindowRig(const WindowStart& start = {}, Random random = Random())
    {
        this->random = std::move(random);
        form = std::make_unique<BoardWindow>(this->highscore, this->random, this->sound);
        if (start.framesOff)
            form->animationActions[static_cast<std::size_t>(AnimationSpeed::Off)]->trigger();
        if (start.startUp)
            form->model().initialValues();
        if (start.beforeShow)
            start.beforeShow(*form);
        if (start.show)
            form->show();
        if (start.answer)
            boxes_ = std::make_unique<BoxAnswerer>(start.answer);
        if (start.level == LevelMedium)
            form->mediumAction->trigger();
        else if (start.level == LevelHard)
            form->hardAction->trigger();
    }
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;

    // Waits until the window is on screen, or until it has the focus.
    bool shown() { return QTest::qWaitForWindowExposed(form.get()); }
    bool ready() { return QTest::qWaitForWindowActive(form.get()); }

    QWindow* window() const { return form->windowHandle(); }
    BoardCanvas& canvas() const { return *form->canvas(); }
    BoardModel& model() const { return form->model(); }
    GameState& state() { return form->game().state; }
    // Every box answered so far (none without WindowStart::answer).
    const QList<SeenBox>& boxes() const { return boxes_ ? boxes_->seen() : noBoxes_; }

    // Starts a game on this deal through "Neu"; `seed` then drives flushes
    // and later deals. For the scripted random source.
    void deal(const fakes::DealLayout& layout, std::uint32_t seed)
    {
        fakes::scriptDeal(this->random, layout);
        this->random.seed(seed);
        form->newGameAction->trigger();
    }

    // Where the centre of the board pixel shows in the window, at the size
    // the window has now.
    QPoint at(QPoint boardPixel) const
    {
        const QPointF centre =
            canvas().boardOrigin() + (QPointF(boardPixel) + QPointF(0.5, 0.5)) * canvas().boardScale();
        return canvas().mapTo(form.get(), QPoint(int(std::floor(centre.x())), int(std::floor(centre.y()))));
    }
    void click(QPoint boardPixel, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(window(), b, {}, at(boardPixel));
    }
    void press(QPoint boardPixel, Qt::MouseButton b) { QTest::mousePress(window(), b, {}, at(boardPixel)); }
    void release(QPoint boardPixel, Qt::MouseButton b) { QTest::mouseRelease(window(), b, {}, at(boardPixel)); }
    // A left click at the centre of the element's rectangle.
    void click(const std::string& name) { click(elementRect(name).center()); }
    void click(const char* name) { click(std::string(name)); }
    void click(const QString& name) { click(name.toStdString()); }
    // Clicks on the elements named, separated by blanks ("b15 p11").
    void clicks(const QString& names)
    {
        for (const QString& name : names.split(u' ', Qt::SkipEmptyParts))
            click(name);
    }
    void key(int key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window(), Qt::Key(key), mods); }

    // Paints the board now and returns it as the player sees it; the
    // callout and the invitation are laid out by this paint.
    QImage painted() const { return canvas().grab().toImage(); }
    // What the canvas shows of an element.
    int picture(const std::string& name) const { return canvas().picture(elementIndex(name)); }
    QString text(const std::string& name) const { return canvas().text(elementIndex(name)); }
    bool visible(const std::string& name) const { return form->model().isVisible(name); }

private:
    std::unique_ptr<BoxAnswerer> boxes_;
    QList<SeenBox> noBoxes_;
};

}  // namespace tiraluk::test
