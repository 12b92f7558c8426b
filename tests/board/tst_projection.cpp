// The board drawn from the game's state and the board's display state: one
// table of positions and what chosen elements show in them, and the blink
// that follows the held stone.
#include "board/BoardProjection.h"
#include "board/ElementTable.h"

#include <QTest>

#include <array>
#include <functional>

using namespace tiraluk;

namespace {

// A dealt puzzle: long track 7 7 7 6 6 6 5 5 5 4 4 4 3 3 3 (b15 holds 3),
// short track 2 2 2 1 1 1 (s6 holds 1), pools empty, 5 lives, 0 points.
GameState dealt()
{
    // Starts from the default state, so a field not set below keeps its default in each row built
    // on this one.
    GameState s;
    const std::array<SymbolId, DealSize> deal{7, 7, 7, 6, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1, 1};
    // Places count from 1, the deal from 0: b15 takes deal[14] = 3, and s6 takes deal[15 + 6 - 1]
    // = deal[20] = 1.
    for (int n = 1; n <= LongTrackLength; ++n)
        s.LongTrack[n] = deal[std::size_t(n - 1)];
    for (int n = 1; n <= ShortTrackLength; ++n)
        s.ShortTrack[n] = deal[std::size_t(LongTrackLength + n - 1)];
    // An empty slot needs NoStone written out: a default state holds zeros, which the "no deal
    // yet" rows treat as a case of their own.
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            s.Pools[i][j] = NoStone;
    s.LongTrackTop = LongTrackLength;
    s.ShortTrackTop = ShortTrackLength;
    s.Running = true;
    s.Lives = 5;
    s.Difficulty = LevelEasy;
    s.Held = NoStone;
    return s;
}

// b15 dropped into p21: the long track's top is 14.
GameState afterDrop()
{
    // The three writes belong together: the place is emptied, the top steps down and the same
    // stone, a 3, turns up in the slot, so the board still holds all its stones.
    GameState s = dealt();
    s.LongTrack[15] = NoStone;
    s.LongTrackTop = 14;
    s.Pools[2][1] = 3;
    return s;
}

// One case: setUp changes the state and display in place, or replaces them outright, before the
// board is drawn; then only the named element is compared.
struct Row {
    const char* name;
    std::function<void(GameState&, BoardDisplay&)> setUp;  // on the dealt puzzle
    const char* element;
    ElementState shown;
};

const Row Rows[] = {
    // Before the first deal of a run the places hold zeros: nothing shows,
    // yet the track places still take clicks.
    {"no deal yet: track place", [](GameState& s, BoardDisplay&) { s = GameState{}; }, "b15", {true, "", ""}},
    {"no deal yet: pool slot", [](GameState& s, BoardDisplay&) { s = GameState{}; }, "p11", {true, "", ""}},
    {"no deal yet: lives", [](GameState& s, BoardDisplay&) { s = GameState{}; }, "pleben", {true, "", "0"}},
    {"no deal yet: counter", [](GameState& s, BoardDisplay&) { s = GameState{}; }, "Label3", {true, "", "0"}},
    {"dealt: long track top", [](GameState&, BoardDisplay&) {}, "b15", {true, "z3", ""}},
    {"dealt: short track top", [](GameState&, BoardDisplay&) {}, "s6", {true, "z1", ""}},
    {"dealt: button hidden", [](GameState&, BoardDisplay&) {}, "switch", {false, "up", ""}},
    {"dealt: solved colour hidden", [](GameState&, BoardDisplay&) {}, "z3", {false, "z3", ""}},
    {"emptied track place", [](GameState& s, BoardDisplay&) { s = afterDrop(); }, "b15", {false, "", ""}},
    {"stone in a slot", [](GameState& s, BoardDisplay&) { s = afterDrop(); }, "p21", {true, "z3", ""}},
    {"empty slot", [](GameState& s, BoardDisplay&) { s = afterDrop(); }, "p22", {true, "", ""}},
    {"solved colour", [](GameState& s, BoardDisplay&) { s.ColourSolved[4] = true; }, "z4", {true, "z4", ""}},
    {"counter counts solved colours",
     [](GameState& s, BoardDisplay&) { s.ColourSolved[2] = s.ColourSolved[5] = true; },
     "Label3",
     {true, "", "2"}},
    {"points", [](GameState& s, BoardDisplay&) { s.Points = 1175; }, "ppunkte", {true, "", "1175"}},
    {"lives", [](GameState& s, BoardDisplay&) { s.Lives = 3; }, "pleben", {true, "", "3"}},
    {"caption", [](GameState&, BoardDisplay&) {}, "Label1", {true, "", "Punkte:"}},
    {"button shown", [](GameState& s, BoardDisplay&) { s.FlushButtonShown = true; }, "switch", {true, "up", ""}},
    {"button pressed",
     [](GameState& s, BoardDisplay& d) {
         // Both flags are needed: the state makes the button visible, the display alone turns its
         // picture from "up" to "down".
         s.FlushButtonShown = true;
         d.switchPressed = true;
     },
     "switch",
     {true, "down", ""}},
    {"held track stone, blink hides it",
     [](GameState& s, BoardDisplay& d) {
         // Track tags are 100 + place, so 115 is b15. The blink only clears visibility; the
         // picture stays z3.
         s.Held = 115;
         d = {115, false, false};
     },
     "b15",
     {false, "z3", ""}},
    {"held track stone, blink shows it",
     [](GameState& s, BoardDisplay& d) {
         s.Held = 115;
         d = {115, true, false};
     },
     "b15",
     {true, "z3", ""}},
    {"held pool stone, blink hides it",
     [](GameState& s, BoardDisplay& d) {
         // p21 is empty in the dealt puzzle, so the drop comes first. Its tag is 10 * 2 + 1 = 21,
         // and the held stone stays in its slot.
         s = afterDrop();
         s.Held = 21;
         s.HeldFromPool = true;
         d = {21, false, false};
     },
     "p21",
     {false, "z3", ""}},
    // Tags repeat across kinds (the button's is 21, ileer's 5): only the
    // held place's own element blinks.
    {"held p21 leaves the button",
     [](GameState& s, BoardDisplay& d) {
         s = afterDrop();
         s.Held = 21;
         s.HeldFromPool = true;
         // Without this the button would be hidden anyway, and the row could not tell a wrong
         // blink from a right one.
         s.FlushButtonShown = true;
         d = {21, false, false};
     },
     "switch",
     {true, "up", ""}},
    {"held p21 leaves the other stones",
     [](GameState& s, BoardDisplay& d) {
         // b14 holds a 3 just like the held p21, so a blink matched by colour instead of place
         // would fail here.
         s = afterDrop();
         s.Held = 21;
         s.HeldFromPool = true;
         d = {21, false, false};
     },
     "b14",
     {true, "z3", ""}},
    {"a blink left behind by a drop shows nothing",
     [](GameState& s, BoardDisplay& d) {
         // Held is NoStone here, so the display's stale 115 with its phase on must not bring the
         // emptied b15 back.
         s = afterDrop();
         d = {115, true, false};
     },
     "b15",
     {false, "", ""}},
};

}  // namespace

class ProjectionTest : public QObject {
    Q_OBJECT

private slots:
    void elementShows_data();
    void elementShows();
    void blinkFollowsTheHeldStone_data();
    void blinkFollowsTheHeldStone();
};

void ProjectionTest::elementShows_data()
{
    // The column carries an index, so Row, with its std::function, need not be known to Qt's
    // meta-type system.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(Rows)); ++i)
        QTest::newRow(Rows[i].name) << i;
}

void ProjectionTest::elementShows()
{
    QFETCH(int, row);
    const Row& r = Rows[row];
    // State and display are built afresh for each row, so no setUp can leak into the next.
    GameState state = dealt();
    BoardDisplay display;
    r.setUp(state, display);

    const std::vector<ElementState> board = ProjectBoard(state, display);
    // The projection runs parallel to the element table, which is why an index from elementIndex
    // also finds the element in the board.
    QCOMPARE(board.size(), elementTable().size());
    const ElementState& e = board.at(std::size_t(elementIndex(r.element)));
    QCOMPARE(e.visible, r.shown.visible);
    // Compared as QString so that a mismatch prints both texts.
    QCOMPARE(QString::fromStdString(e.picture), QString::fromLatin1(r.shown.picture.c_str()));
    QCOMPARE(QString::fromStdString(e.text), QString::fromUtf8(r.shown.text.c_str()));
}

void ProjectionTest::blinkFollowsTheHeldStone_data()
{
    QTest::addColumn<int>("heldBefore");  // what the blink followed
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<int>("held");   // GameState::Held now
    QTest::addColumn<bool>("told");  // the blink started or stopped
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("shown");  // the phase after FollowHeldStone
    QTest::addColumn<bool>("shownAfterTick");
    // This row and the next differ only in the held tag: 115 starts hidden, 21 starts shown. The
    // phase before the pick is false in both, so the pool pick has to set it.
    QTest::newRow("track pick: hidden at once") << int(NoStone) << false << 115 << true << true << false << true;
    QTest::newRow("pool pick: shown until the first tick")
        << int(NoStone) << false << 21 << true << true << true << false;
    QTest::newRow("still held: the phase runs on") << 115 << true << 115 << false << true << true << false;
    // Stopping leaves the phase at shown, and a tick with nothing held must not flip it.
    QTest::newRow("dropped: stops") << 115 << true << int(NoStone) << true << false << true << true;
    QTest::newRow("nothing held: nothing to tell")
        << int(NoStone) << true << int(NoStone) << false << false << true << true;
}

void ProjectionTest::blinkFollowsTheHeldStone()
{
    QFETCH(int, heldBefore);
    QFETCH(bool, shownBefore);
    QFETCH(int, held);
    QFETCH(bool, told);
    QFETCH(bool, running);
    QFETCH(bool, shown);
    QFETCH(bool, shownAfterTick);
    GameState state = dealt();
    // Only Held is set, also for the pool pick; HeldFromPool keeps its default, so the tag has to
    // tell track from pool.
    state.Held = held;
    BoardDisplay display{heldBefore, shownBefore, false};

    // This call also updates the display, so it must come before the checks on blinkRunning and
    // heldShown.
    QCOMPARE(FollowHeldStone(display, state), told);
    QCOMPARE(display.blinkRunning(), running);
    QCOMPARE(display.heldShown, shown);
    BlinkTick(display);
    QCOMPARE(display.heldShown, shownAfterTick);
}

// No application object is created: the tests call plain functions and need no event loop.
QTEST_APPLESS_MAIN(ProjectionTest)
#include "tst_projection.moc"
