// Undo and redo as a player meets them through the board model: every kind
// of step taken back and done again, with the game's own random streams so
// a flush after an undo or a redo lays the same stones; where the history
// ends (the deal, a solved or lost puzzle, a new game); what undo does with
// a held stone, an open box or no game; the assisted mark it leaves in the
// title and at the highscore table; and the history across a restart
// through the kept game's bytes.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "keep/KeepSession.h"
#include "keep/KeptGame.h"
#include "support/QuietFront.h"

#include <QTest>

#include <string>
#include <vector>

using namespace tiraluk;

namespace {

struct Front : test::QuietFront {
    std::vector<std::string> sounds;
    std::vector<Box> boxes;
    void showBox(const Box& box) override { boxes.push_back(box); }
    void playSound(const std::string& name) override { sounds.push_back(name); }
};

// A position given as text: the long and the short track bottom to top,
// the pools as "abc|def|ghi" with '.' for an empty slot; the colours not
// on the board count as solved.
GameState position(const std::string& longTrack, const std::string& shortTrack, const std::string& pools,
                   int difficulty = LevelEasy)
{
    GameState s;
    s.Running = true;
    s.Held = NoStone;
    s.Lives = 5;
    s.Difficulty = difficulty;
    s.GameNumber = 4711;
    s.PuzzleIndex = 1;
    s.Kind = GameKind::Plain;
    auto stone = [](char c) { return c == '.' ? NoStone : SymbolId(c - '0'); };
    OneBased<bool, ColourCount> present;
    for (int n = 1; n <= LongTrackLength; ++n)
        s.LongTrack[n] = n <= int(longTrack.size()) ? stone(longTrack[std::size_t(n - 1)]) : NoStone;
    s.LongTrackTop = std::int32_t(longTrack.size());
    for (int n = 1; n <= ShortTrackLength; ++n)
        s.ShortTrack[n] = n <= int(shortTrack.size()) ? stone(shortTrack[std::size_t(n - 1)]) : NoStone;
    s.ShortTrackTop = std::int32_t(shortTrack.size());
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            s.Pools[i][j] = stone(pools[std::size_t(4 * (i - 1) + (j - 1))]);
    for (const char c : longTrack + shortTrack + pools)
        if (c >= '1' && c <= '7')
            present[c - '0'] = true;
    for (SymbolId k = 1; k <= ColourCount; ++k)
        s.ColourSolved[k] = !present[k];
    for (int d = 1; d <= DealSize; ++d)
        s.Deal[d] = 1 + (d - 1) % ColourCount;
    s.FlushButtonShown = ContinuedFlushButtonShown(s);
    return s;
}

// Pool 1 holds two of colour 7, the long track's top is the third.
const GameState TriplePosition = position("1234561234567", "123456", "77.|...|...");
// The short track empty, eight stones in the pools: the flush can be pressed.
const GameState FlushPosition = position("1234563456777", "", "123|456|12.");

struct Rig {
    fakes::FakeHighscore book;
    StreamRandom random{5};
    BoardModel model{book, random};
    Front front;

    Rig()
    {
        model.setListener(&front);
        model.initialValues();
    }
    explicit Rig(const GameState& start) : Rig() { model.continueGame(start); }
    const GameState& state() const { return model.state(); }

    void click(const std::string& name)
    {
        const Rect r = elementTable()[std::size_t(elementIndex(name))].rect;
        const Point centre{r.x + r.w / 2, r.y + r.h / 2};
        model.press(RouterButton::Left, centre);
        model.release(RouterButton::Left, centre);
    }
    void rightPress()
    {
        model.press(RouterButton::Right, {5, 5});
        model.release(RouterButton::Right, {5, 5});
    }
    // The long track's top into a pool slot.
    void drop(const std::string& slot)
    {
        click("b" + std::to_string(state().LongTrackTop));
        click(slot);
    }
    void step(const QString& kind)
    {
        if (kind == "drop")
            drop("p21");
        else if (kind == "drop+triple")
            drop("p13");
        else if (kind == "pool move") {
            click("p11");
            click("p21");
        } else if (kind == "flush")
            click("switch");
    }
    // The first empty pool slot's element name.
    std::string emptySlot() const
    {
        for (int i = 1; i <= PoolCount; ++i)
            for (int j = 1; j <= SlotCount; ++j)
                if (state().Pools[i][j] == NoStone)
                    return "p" + std::to_string(i) + std::to_string(j);
        return {};
    }
    std::vector<std::string> soundsOf(auto action)
    {
        front.sounds.clear();
        action();
        return front.sounds;
    }
};

bool sameBoard(const GameState& a, const GameState& b)
{
    return UndoHistory::sameStep(a, b) && a.Held == b.Held && a.FlushButtonShown == b.FlushButtonShown;
}

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfStep_data();
    void everyKindOfStep();
    void aFlushAfterUndoDrawsTheSameStones();
    void undoReachesBackToTheDeal();
    void historyEnds_data();
    void historyEnds();
    void nothingToDo_data();
    void nothingToDo();
    void heldStoneGoesBackFirst();
    void aNewStepClearsRedo();
    void pickPutBackAndRefusalAreNoSteps();
    void assistedGameIsNamedAndCounted();
    void assistedScoreStaysOutOfTheTable_data();
    void assistedScoreStaysOutOfTheTable();
    void historyAcrossARestart();
    void guideLeavesTheStepsAlone();
};

void UndoTest::everyKindOfStep_data()
{
    QTest::addColumn<GameState>("start");
    QTest::addColumn<QString>("kind");
    QTest::newRow("drop") << TriplePosition << "drop";
    QTest::newRow("drop and its triple") << TriplePosition << "drop+triple";
    QTest::newRow("move between pools") << TriplePosition << "pool move";
    QTest::newRow("flush") << FlushPosition << "flush";
}

// One undo takes back the whole step (a triple with the drop that made it,
// its points included) with the "Undo" sound; one redo does it again.
void UndoTest::everyKindOfStep()
{
    QFETCH(GameState, start);
    QFETCH(QString, kind);
    Rig rig(start);
    const GameState before = rig.state();
    QVERIFY(!rig.model.canUndo());
    rig.step(kind);
    const GameState after = rig.state();
    QVERIFY(!UndoHistory::sameStep(before, after));
    if (kind == "drop+triple")
        QCOMPARE(after.Points, before.Points + Game::PoolPoints);
    QVERIFY(rig.model.canUndo());
    QVERIFY(!rig.model.canRedo());

    QCOMPARE(rig.soundsOf([&] { rig.model.undo(); }), std::vector<std::string>{"Undo"});
    QVERIFY(sameBoard(rig.state(), before));
    QCOMPARE(rig.state().UndoCount, 1u);
    QVERIFY(!rig.model.canUndo());
    QVERIFY(rig.model.canRedo());

    rig.model.redo();
    QVERIFY(sameBoard(rig.state(), after));
    QCOMPARE(rig.state().UndoCount, 1u);
    QVERIFY(rig.model.canUndo());
    QVERIFY(!rig.model.canRedo());
}

// Undo is no re-roll: the flush pressed again after an undo, or redone,
// lays the stones the undone flush laid.
void UndoTest::aFlushAfterUndoDrawsTheSameStones()
{
    Rig rig(FlushPosition);
    rig.click("switch");
    const GameState flushed = rig.state();
    QCOMPARE(flushed.FlushIndex, 1u);
    for (int round = 0; round < 3; ++round) {
        rig.model.undo();
        QVERIFY(sameBoard(rig.state(), FlushPosition));
        rig.click("switch");
        QVERIFY(sameBoard(rig.state(), flushed));
    }
    rig.model.undo();
    rig.model.redo();
    QVERIFY(sameBoard(rig.state(), flushed));
}

// Three steps are taken back one by one to the deal and no further.
void UndoTest::undoReachesBackToTheDeal()
{
    Rig rig;
    rig.model.newGame();
    const GameState dealt = rig.state();
    QVERIFY(!rig.model.canUndo());
    std::vector<GameState> states{dealt};
    for (const char* slot : {"p11", "p21", "p31"}) {
        rig.drop(slot);
        states.push_back(rig.state());
    }
    for (int n = 3; n >= 1; --n) {
        QVERIFY(rig.model.canUndo());
        rig.model.undo();
        QVERIFY(sameBoard(rig.state(), states[std::size_t(n - 1)]));
    }
    QVERIFY(!rig.model.canUndo());
    const auto sounds = rig.soundsOf([&] { rig.model.undo(); });
    QVERIFY(sounds.empty());
    QVERIFY(sameBoard(rig.state(), dealt));
    QCOMPARE(rig.state().UndoCount, 3u);
    for (int n = 1; n <= 3; ++n) {
        rig.model.redo();
        QVERIFY(sameBoard(rig.state(), states[std::size_t(n)]));
    }
    QVERIFY(!rig.model.canRedo());
}

void UndoTest::historyEnds_data()
{
    QTest::addColumn<QString>("end");
    for (const char* end : {"solved puzzle", "lost round", "given-up puzzle", "new game", "change of level"})
        QTest::newRow(end) << end;
}

// After a step and an undo (so both lists hold one), whatever starts a
// puzzle afresh leaves nothing to take back or redo; a lost round's drop
// is gone with its round.
void UndoTest::historyEnds()
{
    QFETCH(QString, end);
    // Two colours left: long track 6 6 7, pool 1 holds 7 7, pool 2 a 6.
    const int level = end == "lost round" ? LevelHard : LevelEasy;
    Rig rig(position("667", "", "77.|6..|...", level));
    rig.click("p21");
    rig.click("p31");  // a move between pools
    rig.drop("p32");   // the 7 beside the 6, taken back
    rig.model.undo();
    QVERIFY(rig.model.canUndo());
    QVERIFY(rig.model.canRedo());
    const std::uint32_t puzzle = rig.state().PuzzleIndex;

    if (end == "solved puzzle") {
        rig.drop("p13");  // 7 7 7
        rig.drop("p32");
        QVERIFY(rig.model.canUndo());
        rig.drop("p33");  // 6 6 6: the last colour
        QCOMPARE(rig.state().PuzzleIndex, puzzle + 1);
    } else if (end == "lost round") {
        rig.drop("p32");  // 6 7
        rig.drop("p33");  // 6 7 6: pool 3 full, which loses on the hard level
        QCOMPARE(rig.state().Pending, PendingStep::LostRound);
        QVERIFY(!rig.model.canUndo());
        QVERIFY(!rig.model.canRedo());
        rig.model.acknowledge();
    } else if (end == "given-up puzzle") {
        rig.model.giveUpPuzzle();
        rig.model.answer(true);
    } else if (end == "new game") {
        rig.model.newGame();
        rig.model.answer(true);
    } else {
        rig.model.chooseLevel(LevelMedium);
        rig.model.answer(true);
    }
    QVERIFY(rig.state().Running);
    QCOMPARE(rig.state().Pending, PendingStep::None);
    QVERIFY(rig.state().PuzzleIndex != puzzle || rig.state().GameNumber != 4711);
    QVERIFY(!rig.model.canUndo());
    QVERIFY(!rig.model.canRedo());
    QVERIFY(rig.model.steps().empty());
    const GameState dealt = rig.state();
    rig.model.undo();
    rig.model.redo();
    QVERIFY(sameBoard(rig.state(), dealt));
}

void UndoTest::nothingToDo_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("no game") << "no game";
    QTest::newRow("question open") << "question open";
    QTest::newRow("game over") << "game over";
}

// Undo and redo do nothing, and say so, while no game runs or a box is
// open, even with steps in the history.
void UndoTest::nothingToDo()
{
    QFETCH(QString, when);
    Rig rig;
    if (when != "no game") {
        rig.model.continueGame(TriplePosition);
        rig.drop("p21");
        rig.drop("p22");
        rig.model.undo();
        QVERIFY(rig.model.canUndo() && rig.model.canRedo());
    }
    if (when == "question open")
        rig.model.giveUpPuzzle();
    if (when == "game over") {
        rig.model.game().state.Lives = 1;
        rig.model.giveUpPuzzle();
        rig.model.answer(true);
        QCOMPARE(rig.state().Pending, PendingStep::LostGame);
    }
    const GameState before = rig.state();
    QVERIFY(!rig.model.canUndo());
    QVERIFY(!rig.model.canRedo());
    const auto sounds = rig.soundsOf([&] {
        rig.model.undo();
        rig.model.redo();
    });
    QVERIFY(sounds.empty());
    QCOMPARE(rig.state(), before);
    if (when == "question open") {
        rig.model.answer(false);
        QVERIFY(rig.model.canUndo() && rig.model.canRedo());
    }
}

// With a stone held, undo first puts it back as a right press does, then
// takes the last step back, with one "Undo". With no step before it, only
// the stone goes back, and the game is not assisted by that.
void UndoTest::heldStoneGoesBackFirst()
{
    Rig rig(TriplePosition);
    rig.click("b13");
    QVERIFY(rig.model.canUndo());
    QCOMPARE(rig.soundsOf([&] { rig.model.undo(); }), std::vector<std::string>{"Undo"});
    QCOMPARE(rig.state().Held, NoStone);
    QCOMPARE(rig.state().UndoCount, 0u);
    QVERIFY(rig.model.steps().empty());
    QVERIFY(!rig.model.canUndo());

    rig.drop("p21");
    const GameState dropped = rig.state();
    rig.click("b12");
    QCOMPARE(rig.state().Held, 112);
    QCOMPARE(rig.soundsOf([&] { rig.model.undo(); }), std::vector<std::string>{"Undo"});
    QVERIFY(sameBoard(rig.state(), TriplePosition));
    QCOMPARE(rig.state().UndoCount, 1u);
    rig.model.redo();
    QVERIFY(sameBoard(rig.state(), dropped));
}

void UndoTest::aNewStepClearsRedo()
{
    Rig rig(TriplePosition);
    rig.drop("p21");
    rig.drop("p22");
    rig.model.undo();
    rig.model.undo();
    QCOMPARE(rig.model.steps().redo.size(), std::size_t(2));
    rig.drop("p31");
    QVERIFY(!rig.model.canRedo());
    QCOMPARE(rig.model.steps().undo.size(), std::size_t(1));
    rig.model.undo();
    QVERIFY(sameBoard(rig.state(), TriplePosition));
}

// Nothing that leaves the board as it was is a step to take back.
void UndoTest::pickPutBackAndRefusalAreNoSteps()
{
    Rig rig(TriplePosition);
    rig.click("b13");
    rig.rightPress();
    rig.click("b12");  // not the top: refused
    rig.click("p11");
    rig.click("p12");  // a pool stone into a pool that is not empty: refused
    rig.rightPress();
    QVERIFY(sameBoard(rig.state(), TriplePosition));
    QVERIFY(!rig.model.canUndo());
}

// The title says how often a step was taken back; a new game is clean.
void UndoTest::assistedGameIsNamedAndCounted()
{
    Rig rig;
    rig.model.startGame(GameStart{GameKind::Chosen, 123456, 0, false});
    QCOMPARE(rig.model.gameTitle(), std::string("Spiel 123456"));
    rig.drop("p11");
    rig.model.undo();
    rig.model.redo();
    rig.model.undo();
    QCOMPARE(rig.state().UndoCount, 2u);
    QCOMPARE(rig.model.gameTitle(), std::string("Spiel 123456 - 2 × rückgängig"));
    rig.model.newGame();
    rig.model.answer(true);
    QCOMPARE(rig.state().UndoCount, 0u);
    QCOMPARE(rig.model.gameTitle(), std::string());
    rig.drop("p11");
    rig.model.undo();
    QCOMPARE(rig.model.gameTitle(), std::string("1 × rückgängig"));
}

void UndoTest::assistedScoreStaysOutOfTheTable_data()
{
    QTest::addColumn<bool>("assisted");
    QTest::addColumn<bool>("qualifies");
    QTest::addColumn<QStringList>("boxes");
    const QString over = "Leider haben Sie das Spiel verloren. Sie haben insgesamt 5000 Punkte erspielt.";
    const QString out = "Mit Rückgängig gespielt: dieses Ergebnis kommt nicht in die Highscore-Liste.";
    QTest::newRow("assisted, would take a place") << true << true << QStringList{over, out};
    QTest::newRow("assisted, would take none") << true << false << QStringList{over};
    QTest::newRow("clean, takes a place") << false << true << QStringList{over, "Bitte Name angeben"};
}

// The game-over message stays as it is; an assisted score is never
// entered, and a second message says so only where it would have counted.
void UndoTest::assistedScoreStaysOutOfTheTable()
{
    QFETCH(bool, assisted);
    QFETCH(bool, qualifies);
    QFETCH(QStringList, boxes);
    Rig rig(TriplePosition);
    rig.book.qualify = qualifies;
    rig.drop("p21");
    if (assisted)
        rig.model.undo();
    rig.model.game().state.Lives = 1;
    rig.model.game().state.Points = 5000;
    rig.front.boxes.clear();
    rig.model.giveUpPuzzle();
    rig.model.answer(true);
    QStringList shown;
    while (rig.model.openBox() && rig.model.openBox()->request.kind == RequestKind::Message) {
        shown << QString::fromStdString(rig.model.openBox()->request.text);
        rig.model.acknowledge();
    }
    if (rig.model.openBox())
        shown << QString::fromStdString(rig.model.openBox()->request.text);
    QCOMPARE(shown, boxes);
    if (assisted) {
        QVERIFY(!rig.state().Running);
        QVERIFY(rig.book.entered.empty());
    }
}

// The history goes with the kept game: after a restart the same steps can
// be taken back and redone, and the redone flush lays the same stones.
void UndoTest::historyAcrossARestart()
{
    keep::KeepSession session;
    session.begin();
    std::string bytes;
    GameState flushed;
    GameState dropped;
    {
        Rig rig(FlushPosition);
        rig.click("switch");
        flushed = rig.state();
        rig.drop(rig.emptySlot());
        dropped = rig.state();
        rig.model.undo();
        session.tally.currentRun = 0;
        QVERIFY(session.changes(rig.state(), rig.model.steps()) & keep::PartBit(keep::KeptPart::Game));
        bytes = session.take(keep::KeptPart::Game, rig.state(), rig.model.steps());
        QCOMPARE(session.changes(rig.state(), rig.model.steps()) & keep::PartBit(keep::KeptPart::Game), 0u);
    }
    const keep::KeptGameRead read = keep::DecodeKeptGame(bytes);
    QCOMPARE(read.fault, keep::ReadFault::None);
    QCOMPARE(read.game.history.undo.size(), std::size_t(1));
    QCOMPARE(read.game.history.redo.size(), std::size_t(1));
    QCOMPARE(read.game.state.UndoCount, 1u);

    Rig later;
    later.model.continueGame(read.game.state, read.game.history);
    QVERIFY(later.model.canUndo());
    QVERIFY(later.model.canRedo());
    later.model.redo();
    QVERIFY(sameBoard(later.state(), dropped));
    later.model.undo();
    later.model.undo();
    QVERIFY(sameBoard(later.state(), FlushPosition));
    QCOMPARE(later.state().UndoCount, 3u);
    later.click("switch");
    QVERIFY(sameBoard(later.state(), flushed));
}

// The guided puzzle takes nothing back, and the game it put aside comes
// back with the steps it had, which are also what is kept meanwhile.
void UndoTest::guideLeavesTheStepsAlone()
{
    Rig rig(TriplePosition);
    rig.drop("p21");
    rig.drop("p22");
    rig.model.undo();
    const StepHistory steps = rig.model.steps();
    const GameState game = rig.state();
    rig.model.startGuide();
    QVERIFY(rig.model.guideRunning());
    QVERIFY(!rig.model.canUndo());
    QVERIFY(!rig.model.canRedo());
    const GameState guided = rig.state();
    rig.model.undo();
    rig.model.redo();
    QCOMPARE(rig.state(), guided);
    QVERIFY(rig.model.steps() == steps);
    QVERIFY(rig.model.endGuide());
    QVERIFY(sameBoard(rig.state(), game));
    QVERIFY(rig.model.steps() == steps);
    rig.model.redo();
    QCOMPARE(rig.state().Pools[2][2], 6);  // the long track's second stone from the top
    rig.model.undo();
    rig.model.undo();
    QVERIFY(sameBoard(rig.state(), TriplePosition));
}

QTEST_APPLESS_MAIN(UndoTest)
#include "tst_undo.moc"
