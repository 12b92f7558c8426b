// Playing the board window by keyboard: where the cursor goes, and that a key
// leaves the game exactly as the matching mouse gesture does. Real key and
// mouse events on the offscreen platform; the engine behind the window, the
// random source scripted, the boxes answered from a timer.
#include "desktop/BoardWindow.h"
#include "desktop/QtGeometry.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

#include <QAction>
#include <QPaintEvent>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>

using namespace tiraluk;

Q_DECLARE_METATYPE(tiraluk::KeyPlace)

namespace {

using test::PaintRecorder;
using test::RecordingOutput;

// s4..s6 are one colour; b13..b15 are three different ones.
//                           long track 1..15                                short track 1..6
const fakes::DealLayout Deal{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 6, 5, /**/ 2, 3, 4, 1, 1, 1};

// Board positions made with the mouse before the part under test.
// Each word clicks an element's centre.
const char* const Fresh = "";
const char* const FlushReady = "s6 p11 s5 p21 s4 p31 s3 p12 s2 p22 s1 p32";  // six stones, no pool full
const char* const Pool1Full = "b15 p11 b14 p12 b13 p13";

KeyPlace placeOf(const QString& name)
{
    if (name == QLatin1String("switch"))
        return KeyPlace::Switch;
    if (name.startsWith(u'b'))
        return KeyPlace::LongTrack;
    if (name.startsWith(u's'))
        return KeyPlace::ShortTrack;
    const int tag = name.mid(1).toInt();
    return static_cast<KeyPlace>(static_cast<int>(KeyPlace::p11) + 3 * (tag / 10 - 1) + tag % 10 - 1);
}

// The boxes answered OK; with `deal`, a game on Deal.
class Rig : public test::WindowRig<> {
public:
    explicit Rig(int level = LevelEasy, bool deal = true)
        : WindowRig({.answer = test::byClicking({QStringLiteral("okButton")}), .level = level})
    {
        if (deal)
            this->deal(Deal, 7);  // 7: flushes and later deals
    }

    void rightPressOnGround()
    {
        const QPoint ground(620, 300);
        press(ground, Qt::RightButton);
        release(ground, Qt::RightButton);
    }
    // Tabs until the cursor stands on the place; false if it never does.
    bool tabTo(KeyPlace place)
    {
        for (int i = 0; i <= KeyPlaceCount && form->model().keyPlace() != place; ++i)
            key(Qt::Key_Tab);
        return form->model().keyPlace() == place;
    }
};

// Everything a player can see, hear or be told, and the rules' state.
struct Outcome {
    GameState state;
    QStringList sounds;
    QStringList boxes;
    QStringList elements;  // name, visibility, picture, text
    bool blinking = false;

    explicit Outcome(Rig& rig)
    {
        QTest::qWait(30);  // boxes answered, repaints done
        state = rig.state();
        sounds = rig.sound.played;
        for (const test::SeenBox& box : rig.boxes())
            boxes << box.caption + u'|' + box.text;
        blinking = rig.form->blinkTimer->isActive();
        for (const ElementInfo& info : elementTable()) {
            const std::string name(info.name);
            const int e = elementIndex(name);
            // The held stone's phase depends on when the blink timer last
            // ticked, not on the gesture.
            const bool blinks = blinking && info.tag == state.Held &&
                                (info.kind == ElementKind::TrackStone || info.kind == ElementKind::PoolSlot);
            elements << QStringLiteral("%1 %2 %3 %4")
                            .arg(QString::fromStdString(name))
                            .arg(blinks ? QStringLiteral("~")
                                        : QString::number(rig.form->canvas()->isElementVisible(e)))
                            .arg(rig.form->canvas()->picture(e))
                            .arg(rig.form->canvas()->text(e));
        }
    }
};

}  // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void cursorMoves_data();
    void cursorMoves();
    void keyDoesWhatTheMouseDoes_data();
    void keyDoesWhatTheMouseDoes();
    void withoutGameKeysOnlyMove_data();
    void withoutGameKeysOnlyMove();
    void cursorFollowsTheGame();
    void ringShowsAtKeysAndHidesAtMousePress();
    void otherKeysStayWithTheWindow();
};

void TestKeyboard::cursorMoves_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<KeyPlace>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<KeyPlace>("to");
    using P = KeyPlace;
    QTest::newRow("Tab: long to short track") << Fresh << P::LongTrack << int(Qt::Key_Tab) << P::ShortTrack;
    QTest::newRow("Tab: short track to p11") << Fresh << P::ShortTrack << int(Qt::Key_Tab) << P::p11;
    QTest::newRow("Tab wraps past the hidden button") << Fresh << P::p33 << int(Qt::Key_Tab) << P::LongTrack;
    QTest::newRow("Tab reaches the shown button") << FlushReady << P::p33 << int(Qt::Key_Tab) << P::Switch;
    QTest::newRow("Tab wraps from the button") << FlushReady << P::Switch << int(Qt::Key_Tab) << P::LongTrack;
    QTest::newRow("Shift+Tab wraps past the hidden button") << Fresh << P::LongTrack << int(Qt::Key_Backtab) << P::p33;
    QTest::newRow("Shift+Tab wraps to the button") << FlushReady << P::LongTrack << int(Qt::Key_Backtab) << P::Switch;
    QTest::newRow("Shift+Tab: p21 to p13") << Fresh << P::p21 << int(Qt::Key_Backtab) << P::p13;
    QTest::newRow("Right from the long track") << Fresh << P::LongTrack << int(Qt::Key_Right) << P::p13;
    QTest::newRow("Down from the long track") << Fresh << P::LongTrack << int(Qt::Key_Down) << P::ShortTrack;
    QTest::newRow("Up from the long track: none") << Fresh << P::LongTrack << int(Qt::Key_Up) << P::LongTrack;
    QTest::newRow("Left from the long track: none") << Fresh << P::LongTrack << int(Qt::Key_Left) << P::LongTrack;
    QTest::newRow("Up from the short track") << Fresh << P::ShortTrack << int(Qt::Key_Up) << P::LongTrack;
    QTest::newRow("Right from the short track") << Fresh << P::ShortTrack << int(Qt::Key_Right) << P::p33;
    // The empty short track keeps its place on s1, at the bottom.
    QTest::newRow("Right from the empty short track") << FlushReady << P::ShortTrack << int(Qt::Key_Right) << P::p32;
    QTest::newRow("Down from p11") << Fresh << P::p11 << int(Qt::Key_Down) << P::p12;
    QTest::newRow("Left from p11") << Fresh << P::p11 << int(Qt::Key_Left) << P::p13;
    QTest::newRow("Up from p11: none") << Fresh << P::p11 << int(Qt::Key_Up) << P::p11;
    QTest::newRow("Down from p22, button hidden") << Fresh << P::p22 << int(Qt::Key_Down) << P::p22;
    QTest::newRow("Down from p22, button shown") << FlushReady << P::p22 << int(Qt::Key_Down) << P::Switch;
    QTest::newRow("Left from the button") << FlushReady << P::Switch << int(Qt::Key_Left) << P::p32;
    QTest::newRow("Up from the button") << FlushReady << P::Switch << int(Qt::Key_Up) << P::p22;
    QTest::newRow("1, pool empty") << Fresh << P::p33 << int(Qt::Key_1) << P::p11;
    QTest::newRow("1, two stones in it") << FlushReady << P::LongTrack << int(Qt::Key_1) << P::p13;
    QTest::newRow("2, two stones in it") << FlushReady << P::LongTrack << int(Qt::Key_2) << P::p23;
    QTest::newRow("3, from the button") << FlushReady << P::Switch << int(Qt::Key_3) << P::p33;
    QTest::newRow("1, pool full") << Pool1Full << P::p33 << int(Qt::Key_1) << P::p11;
    QTest::newRow("2, pool empty, beside a full one") << Pool1Full << P::p11 << int(Qt::Key_2) << P::p21;
}

void TestKeyboard::cursorMoves()
{
    QFETCH(QString, board);
    QFETCH(KeyPlace, from);
    QFETCH(int, key);
    QFETCH(KeyPlace, to);
    Rig rig;
    QVERIFY(rig.ready());
    rig.clicks(board);
    QVERIFY(rig.tabTo(from));
    const GameState before = rig.state();
    rig.sound.played.clear();

    rig.key(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(rig.form->model().keyPlace(), to);
    QCOMPARE(rig.form->canvas()->keyRing(), toQRect(placeRect(to, [&] {
                 PlaceView v;
                 v.longTop = before.LongTrackTop;
                 v.shortTop = before.ShortTrackTop;
                 v.switchShown = rig.form->model().isVisible("switch");
                 return v;
             }())));
    QVERIFY(rig.form->canvas()->isKeyRingShown());
    QVERIFY(rig.state() == before);
    QCOMPARE(rig.sound.played, QStringList{});
}

void TestKeyboard::keyDoesWhatTheMouseDoes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("before");  // clicks made with the mouse in both runs
    QTest::addColumn<QString>("target");  // element acted on; "ground" is a right press on open ground
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("pick the long track's top") << LevelEasy << ""
                                               << "b15" << QStringList{"AUFNEHMEN"};
    QTest::newRow("pick the short track's top") << LevelEasy << ""
                                                << "s6" << QStringList{"AUFNEHMEN"};
    QTest::newRow("pick from a pool") << LevelEasy << "b15 p11"
                                      << "p11" << QStringList{"AUFNEHMEN"};
    QTest::newRow("empty slot, nothing held") << LevelEasy << ""
                                              << "p21" << QStringList{};
    QTest::newRow("refused: a track while holding") << LevelEasy << "b15"
                                                    << "s6" << QStringList{"FEHLER"};
    QTest::newRow("refused: occupied slot") << LevelEasy << "b15 p21 b14"
                                            << "p21" << QStringList{"FEHLER"};
    QTest::newRow("refused: pool move into a used pool") << LevelEasy << "b15 p11 b14 p21 p11"
                                                         << "p22" << QStringList{"FEHLER"};
    QTest::newRow("drop") << LevelEasy << "b15"
                          << "p21" << QStringList{"ABLEGEN"};
    QTest::newRow("move into an empty pool") << LevelEasy << "b15 p11 p11"
                                             << "p31" << QStringList{"ABLEGEN"};
    QTest::newRow("drop completes a triple") << LevelEasy << "s6 p11 s5 p12 s4"
                                             << "p13" << QStringList{"ABLEGEN"};
    QTest::newRow("drop loses the round") << LevelHard << "b15 p11 b14 p12 b13"
                                          << "p13" << QStringList{"ABLEGEN", "VERLOREN"};
    QTest::newRow("flush") << LevelEasy << FlushReady << "switch" << QStringList{"FLUSH"};
    QTest::newRow("empty short track") << LevelEasy << FlushReady << "s6" << QStringList{};
    QTest::newRow("cancel") << LevelEasy << "b15"
                            << "ground" << QStringList{"UNDO"};
    QTest::newRow("cancel a pool pick") << LevelEasy << "b15 p11 p11"
                                        << "ground" << QStringList{"UNDO"};
    QTest::newRow("cancel, nothing held") << LevelEasy << ""
                                          << "ground" << QStringList{};
}

void TestKeyboard::keyDoesWhatTheMouseDoes()
{
    QFETCH(int, level);
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QStringList, sounds);

    std::optional<Outcome> byMouse;
    {
        Rig mouse(level);  // gone, with its box watcher, before the keys play
        QVERIFY(mouse.ready());
        mouse.clicks(before);
        mouse.sound.played.clear();
        if (target == QLatin1String("ground"))
            mouse.rightPressOnGround();
        else
            mouse.click(target);
        byMouse.emplace(mouse);
    }

    for (const int actionKey : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Backspace)}) {
        const bool cancelKey = actionKey == Qt::Key_Escape || actionKey == Qt::Key_Backspace;
        if (cancelKey != (target == QLatin1String("ground")))
            continue;
        Rig keys(level);
        QVERIFY(keys.ready());
        keys.clicks(before);
        if (!cancelKey)
            QVERIFY(keys.tabTo(placeOf(target)));
        keys.sound.played.clear();
        keys.key(actionKey);
        const Outcome byKey(keys);

        QCOMPARE(byKey.sounds, sounds);
        QCOMPARE(byKey.boxes.size(), sounds.contains(QStringLiteral("VERLOREN")) ? 1 : 0);
        QCOMPARE(byKey.sounds, byMouse->sounds);
        QCOMPARE(byKey.boxes, byMouse->boxes);
        QCOMPARE(byKey.elements, byMouse->elements);
        QCOMPARE(byKey.blinking, byMouse->blinking);
        QVERIFY(byKey.state == byMouse->state);
    }
}

void TestKeyboard::withoutGameKeysOnlyMove_data()
{
    QTest::addColumn<bool>("everDealt");
    QTest::newRow("before the first game") << false;
    QTest::newRow("after the last life") << true;
}

// With no game running a click on a pool slot would still refresh the
// counter; keys do nothing at all but move (Return, which starts the next
// game then, is the board invitation's: tst_invitation).
void TestKeyboard::withoutGameKeysOnlyMove()
{
    QFETCH(bool, everDealt);
    Rig rig(LevelEasy, everDealt);
    QVERIFY(rig.ready());
    if (everDealt)
        rig.state().Running = false;
    const GameState before = rig.state();
    const Outcome was(rig);
    rig.key(Qt::Key_Space);
    rig.key(Qt::Key_2);
    rig.key(Qt::Key_Escape);
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::p21);
    const Outcome now(rig);
    QCOMPARE(now.elements, was.elements);
    QCOMPARE(now.sounds, QStringList{});
    QVERIFY(rig.state() == before);
}

void TestKeyboard::cursorFollowsTheGame()
{
    Rig rig;
    QVERIFY(rig.ready());
    BoardCanvas& canvas = *rig.form->canvas();

    // The long track's place moves with its top, also when the mouse drops.
    rig.key(Qt::Key_Space);
    QCOMPARE(rig.state().Held, 115);
    rig.click(QStringLiteral("p21"));
    QCOMPARE(rig.state().LongTrackTop, 14);
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::LongTrack);
    QCOMPARE(canvas.keyRing(), test::elementRect("b14"));

    // The flush button hides under the cursor: it goes to the short track,
    // which the flush has just filled.
    rig.clicks("s6 p11 s5 p22 s4 p31 s3 p12 s2 p23 s1 p32");
    QVERIFY(rig.form->model().isVisible("switch"));
    QVERIFY(rig.tabTo(KeyPlace::Switch));
    QCOMPARE(canvas.keyRing(), test::elementRect("switch"));
    rig.key(Qt::Key_Space);
    QCOMPARE(rig.sound.played.last(), QStringLiteral("FLUSH"));
    QVERIFY(!rig.form->model().isVisible("switch"));
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::ShortTrack);
    QCOMPARE(canvas.keyRing(), test::elementRect("s6"));

    // A new deal puts it back on the long track's top, still shown.
    rig.key(Qt::Key_3);
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::p31);
    rig.state().Running = false;  // ends the game the short way, so "Neu" asks nothing
    rig.form->newGameAction->trigger();
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::LongTrack);
    QCOMPARE(canvas.keyRing(), test::elementRect("b15"));
    QVERIFY(canvas.isKeyRingShown());
}

void TestKeyboard::ringShowsAtKeysAndHidesAtMousePress()
{
    Rig rig;
    QVERIFY(rig.ready());
    BoardCanvas& canvas = *rig.form->canvas();
    QVERIFY(!canvas.isKeyRingShown());
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::LongTrack);
    QTest::qWait(50);

    PaintRecorder recorder;
    canvas.installEventFilter(&recorder);
    rig.key(Qt::Key_Tab);
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QTest::qWait(30);
    // Only the ring's own square is painted again, where it appears.
    QCOMPARE(recorder.painted, QRegion(BoardCanvas::keyRingBounds(test::elementRect("s6"))));
    QVERIFY(canvas.isKeyRingShown());

    // It moves and repaints where it was and where it is.
    recorder.painted = {};
    rig.key(Qt::Key_Up);
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QTest::qWait(30);
    QCOMPARE(recorder.painted, QRegion(BoardCanvas::keyRingBounds(test::elementRect("s6"))) +
                                   BoardCanvas::keyRingBounds(test::elementRect("b15")));

    // The ring is drawn: the middle of its band is light where the board is
    // dark wood.
    const QImage shot = canvas.grab().toImage();
    const QColor band = shot.pixelColor(test::elementRect("b15").center().x(), test::elementRect("b15").top() - 3);
    QVERIFY2(qGray(band.rgb()) > 180, qPrintable(band.name()));

    // A mouse press on the board hides it; the next key shows it again.
    rig.rightPressOnGround();
    QVERIFY(!canvas.isKeyRingShown());
    rig.key(Qt::Key_Down);
    QVERIFY(canvas.isKeyRingShown());
    rig.click(QStringLiteral("p21"));
    QVERIFY(!canvas.isKeyRingShown());
}

// Keys that are not game keys (here Alt+S) still reach the menu, and the
// game keys never open or change it.
void TestKeyboard::otherKeysStayWithTheWindow()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.key(Qt::Key_F2);  // no hook set: nothing happens, and it is not a game key
    QVERIFY(!rig.form->canvas()->isKeyRingShown());
    rig.key(Qt::Key_A);
    QVERIFY(!rig.form->canvas()->isKeyRingShown());
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::LongTrack);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
