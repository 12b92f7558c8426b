// The guided first puzzle as a player meets it through the board model: it
// plays to its end click by click, refuses every other click without
// touching the game, counts for nothing, and gives the game it put aside
// back unchanged; its callouts never cover the place they point at.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "support/QuietFront.h"

#include <QTest>

#include <string>
#include <vector>

using namespace tiraluk;

namespace {

struct Front : test::QuietFront {
    int guideChanges = 0;
    int titles = 0;
    std::vector<std::string> sounds;
    std::vector<int> levels;
    void playSound(const std::string& name) override { sounds.push_back(name); }
    void levelChecked(int tag) override { levels.push_back(tag); }
    void titleChanged() override { ++titles; }
    void guideChanged() override { ++guideChanges; }
};

// Counts every event of a game: the guided puzzle must cause none.
struct Events : GameEvents {
    int count = 0;
    void puzzleSolved(int) override { ++count; }
    void roundLost(int) override { ++count; }
    void gameEnded(const GameState&) override { ++count; }
};

struct Rig {
    fakes::FakeHighscore book;
    StreamRandom random{7};
    BoardModel model{book, random};
    Front front;
    Events events;

    Rig()
    {
        model.setListener(&front);
        model.game().setEvents(&events);
        model.initialValues();
    }
    static Point centre(int element)
    {
        const Rect r = elementTable()[static_cast<std::size_t>(element)].rect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void click(Point p)
    {
        model.press(RouterButton::Left, p);
        model.release(RouterButton::Left, p);
    }
    void pressButton()
    {
        const CalloutPlacement p = model.placeCallout(false, {240, 90}, {90, 24});
        click({p.button.x + p.button.w / 2, p.button.y + p.button.h / 2});
    }
};

bool acts(const ElementInfo& e)
{
    return e.handler == ElementHandler::TrackStone || e.handler == ElementHandler::PoolSlot ||
           e.handler == ElementHandler::Switch;
}

long long overlap(Rect a, Rect b)
{
    const int w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const int h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

}  // namespace

class GuidedPuzzleTest : public QObject {
    Q_OBJECT

private slots:
    void playsToItsEndRefusingEveryOtherClick();
    void skipGivesTheGameBack_data();
    void skipGivesTheGameBack();
    void menuCommandLeavesThePuzzleFirst();
    void calloutNeverCoversItsTarget_data();
    void calloutNeverCoversItsTarget();
};

// Each click of the script is the only one taken: every other place's click
// and a right press (a put-back) leave the game as it was and show the
// callout again. The deal, the steps and the flush are those of the pinned
// number, and nothing is counted.
void GuidedPuzzleTest::playsToItsEndRefusingEveryOtherClick()
{
    Rig rig;
    rig.model.startGuide();
    QVERIFY(rig.model.guideRunning());
    const GameState& s = rig.model.state();
    QCOMPARE(s.Difficulty, LevelEasy);
    QCOMPARE(rig.model.gameTitle(), std::string("Einführung"));
    // The deal the script is written for.
    const std::vector<SymbolId> tops{s.LongTrack[15], s.LongTrack[14], s.LongTrack[13]};
    QCOMPARE(tops, (std::vector<SymbolId>{3, 3, 3}));
    std::vector<SymbolId> shortTrack;
    for (int n = ShortTrackLength; n >= 1; --n)
        shortTrack.push_back(s.ShortTrack[n]);
    QCOMPARE(shortTrack, (std::vector<SymbolId>{2, 4, 7, 2, 7, 6}));

    std::vector<GuideStep> steps;
    int lastFull = -1;
    while (!rig.model.guide()->done()) {
        const GuideStep step = rig.model.guide()->step();
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
        const int expected = rig.model.guide()->expectedElement();
        const GameState before = rig.model.state();
        for (int i = 0; i < static_cast<int>(elementTable().size()); ++i) {
            if (i == expected || !acts(elementTable()[static_cast<std::size_t>(i)]))
                continue;
            const int refusals = rig.model.guide()->refusals();
            const int told = rig.front.guideChanges;
            rig.click(Rig::centre(i));
            QVERIFY2(rig.model.state() == before, elementTable()[static_cast<std::size_t>(i)].name.data());
            QCOMPARE(rig.model.guide()->refusals(), refusals + 1);
            QVERIFY(rig.front.guideChanges > told);
        }
        rig.model.press(RouterButton::Right, {20, 20});
        rig.model.release(RouterButton::Right, {20, 20});
        QVERIFY(rig.model.state() == before);
        QCOMPARE(rig.model.guideCallout()->target, expected);

        QCOMPARE(rig.model.elementAt(Rig::centre(expected)), expected);
        rig.click(Rig::centre(expected));
        QVERIFY(!(rig.model.state() == before));
        QCOMPARE(rig.model.guide()->refusals(), 0);
        if (step == GuideStep::Triple && rig.model.guide()->step() != step)
            QVERIFY(s.ColourSolved[3]);  // the three of colour 3 cleared their pool
        int full = 0;
        for (int i = 1; i <= PoolCount; ++i)
            full += s.Pools[i][1] != NoStone && s.Pools[i][2] != NoStone && s.Pools[i][3] != NoStone;
        if (rig.model.guide()->step() == GuideStep::FullPools) {
            const std::string text = rig.model.guideCallout()->text;
            QVERIFY2(text.find("Volle Kreise: " + std::to_string(full) + " von 3") == 0, text.c_str());
        }
        if (rig.model.guide()->step() == GuideStep::Flush)
            lastFull = full;
    }
    QCOMPARE(steps, (std::vector<GuideStep>{GuideStep::Take, GuideStep::Drop, GuideStep::Triple, GuideStep::PoolMove,
                                            GuideStep::FullPools, GuideStep::Flush}));
    // The last drop left two full pools, one short of what loses on this level.
    QCOMPARE(lastFull, 2);
    // The flush took all six pool stones back onto the short track.
    QCOMPARE(s.ShortTrackTop, ShortTrackLength);
    for (int i = 1; i <= PoolCount; ++i)
        for (int j = 1; j <= SlotCount; ++j)
            QCOMPARE(s.Pools[i][j], NoStone);
    QCOMPARE(s.Lives, 5);
    QVERIFY(s.Running);
    QCOMPARE(rig.model.guideCallout()->button, std::string("Fertig"));
    // At the end too, a click on the board is refused; the button closes.
    const GameState end = rig.model.state();
    rig.click(Rig::centre(elementIndex("s6")));
    QVERIFY(rig.model.state() == end);
    QVERIFY(rig.model.guideRunning());
    rig.pressButton();
    QVERIFY(!rig.model.guideRunning());
    QCOMPARE(rig.events.count, 0);
    QVERIFY(!rig.model.state().Running);
    QVERIFY(rig.front.levels.empty());
}

void GuidedPuzzleTest::skipGivesTheGameBack_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("clicks");
    QTest::newRow("escape at once") << false << 0;
    QTest::newRow("escape while a stone is held") << false << 1;
    QTest::newRow("button halfway") << true << 9;
}

// A game on the hard level with a stone held is put aside whole and comes
// back as it was, with its level still checked; the kept state is that game
// all the while.
void GuidedPuzzleTest::skipGivesTheGameBack()
{
    QFETCH(bool, byButton);
    QFETCH(int, clicks);
    Rig rig;
    rig.model.chooseLevel(LevelHard);
    rig.model.newGame();
    rig.click(Rig::centre(elementIndex("b15")));
    const GameState game = rig.model.state();
    QCOMPARE(game.Held, 115);
    rig.front.levels.clear();

    rig.model.startGuide();
    QVERIFY(rig.model.keptState() == game);
    for (int k = 0; k < clicks; ++k)
        rig.click(Rig::centre(rig.model.guide()->expectedElement()));
    QCOMPARE(rig.model.guide()->position(), std::size_t(clicks));
    QCOMPARE(rig.model.checkedLevel(), LevelHard);
    if (byButton)
        rig.pressButton();
    else
        QVERIFY(rig.model.endGuide());
    QVERIFY(!rig.model.guideRunning());
    QVERIFY(rig.model.state() == game);
    QVERIFY(rig.model.blinkRunning());
    QVERIFY(rig.front.levels.empty());
    QCOMPARE(rig.model.gameTitle(), std::string());
    QCOMPARE(rig.events.count, 0);
    QVERIFY(!rig.model.endGuide());
}

// "Neu" during the puzzle ends it first: the game put aside is the one the
// question is about, and the puzzle never reaches the statistics.
void GuidedPuzzleTest::menuCommandLeavesThePuzzleFirst()
{
    Rig rig;
    rig.model.startGuide();
    rig.click(Rig::centre(elementIndex("b15")));
    rig.model.newGame();
    QVERIFY(!rig.model.guideRunning());
    QVERIFY(rig.model.state().Running);
    QCOMPARE(rig.model.state().Kind, GameKind::Plain);
    QVERIFY(rig.model.state().GameNumber < PracticeSpace);
    QCOMPARE(rig.events.count, 0);
}

void GuidedPuzzleTest::calloutNeverCoversItsTarget_data()
{
    QTest::addColumn<bool>("turned");
    QTest::addColumn<int>("boxW");
    QTest::addColumn<int>("boxH");
    // The desktop's box, and the phone's larger one in the turned board.
    QTest::newRow("desktop") << false << 250 << 96;
    QTest::newRow("phone turned") << true << 320 << 170;
    QTest::newRow("phone flat") << false << 330 << 150;
}

void GuidedPuzzleTest::calloutNeverCoversItsTarget()
{
    QFETCH(bool, turned);
    QFETCH(int, boxW);
    QFETCH(int, boxH);
    Rig rig;
    rig.model.startGuide();
    const Size view = turned ? Size{BoardSize.h, BoardSize.w} : BoardSize;
    while (true) {
        const CalloutPlacement p = rig.model.placeCallout(turned, {boxW, boxH}, {100, 30});
        const int target = rig.model.guideCallout()->target;
        const std::string where = std::to_string(rig.model.guide()->position());
        if (target >= 0)
            QVERIFY2(overlap(p.box, ToView(elementTable()[static_cast<std::size_t>(target)].rect, turned)) == 0,
                     where.c_str());
        QVERIFY(p.box.x >= 0 && p.box.y >= 0 && p.box.x + p.box.w <= view.w && p.box.y + p.box.h <= view.h);
        QVERIFY(overlap(p.button, p.box) == static_cast<long long>(p.button.w) * p.button.h);
        // The arrow leaves the box and ends outside the target.
        QVERIFY(!p.target.contains(p.to));
        if (target < 0)
            break;
        rig.click(Rig::centre(target));
    }
}

QTEST_GUILESS_MAIN(GuidedPuzzleTest)
#include "tst_guidedpuzzle.moc"
