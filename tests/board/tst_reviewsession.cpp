// The review of the last finished puzzle as a player meets it through the
// board model: opened from the menu, the board's control after a puzzle or
// the line after a game; stepped to either end and no further; the board
// showing each step's position; the chances handed in from a solve
// elsewhere (and their bytes); a flush's bad luck told as luck; and while it
// is open, no game input, no undo, no assisted mark, and the game as it was
// once it closes.
#include "board/BoardModel.h"
#include "board/BoardNames.h"
#include "fakes/Fakes.h"
#include "keep/ReviewRecord.h"
#include "support/QuietFront.h"

#include <QTest>

#include <bit>
#include <limits>
#include <string>
#include <vector>

using namespace tiraluk;

namespace {

struct Front : test::QuietFront {
    int reviewTold = 0;
    std::vector<MenuCommand> chosen;
    void offerChosen(MenuCommand command) override { chosen.push_back(command); }
    void reviewChanged() override { ++reviewTold; }
};

Point centre(const Rect& r)
{
    return {r.x + r.w / 2, r.y + r.h / 2};
}

struct Rig {
    fakes::FakeHighscore book;
    StreamRandom random{7};
    BoardModel model{book, random};
    Front front;

    Rig()
    {
        model.setListener(&front);
        model.initialValues();
    }
    GameState& game() { return model.game().state; }
    void clickAt(Point p)
    {
        model.press(RouterButton::Left, p);
        model.release(RouterButton::Left, p);
    }
    void click(const std::string& name)
    {
        clickAt(centre(elementTable()[static_cast<std::size_t>(elementIndex(name))].rect));
    }
    // The long track's top into the first empty slot, until the round is
    // lost; the lost round's message read.
    void loseRound()
    {
        for (int n = 0; n < 30 && !model.openBox(); ++n) {
            std::string to;
            for (int p = 1; p <= PoolCount && to.empty(); ++p)
                for (int q = 1; q <= SlotCount && to.empty(); ++q)
                    if (game().Pools[p][q] == NoStone)
                        to = "p" + std::to_string(10 * p + q);
            click("b" + std::to_string(game().LongTrackTop));
            click(to);
        }
        QVERIFY(model.openBox());
        model.acknowledge();
    }
    // A plain game whose first puzzle was lost: the next one lies dealt.
    void playLostPuzzle()
    {
        model.newGame();
        loseRound();
        QVERIFY(game().Running);
        QVERIFY(model.lastPuzzle().has_value());
        QCOMPARE(model.lastPuzzle()->end, PuzzleEnd::Lost);
    }
    void pressButton(ReviewCommand c)
    {
        clickAt(centre(ReviewLayoutOf().buttons[static_cast<std::size_t>(c)].upright));
    }
};

// A deal and its moves, by hand: three drops and one flush.
PuzzleRecord handRecord()
{
    PuzzleRecord r;
    r.gameNumber = 4711;
    r.puzzleIndex = 2;
    r.difficulty = LevelEasy;
    const SymbolId longTrack[LongTrackLength] = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1};
    const SymbolId shortTrack[ShortTrackLength] = {2, 3, 4, 5, 6, 7};
    for (int n = 1; n <= LongTrackLength; ++n)
        r.longTrack[n] = longTrack[n - 1];
    for (int n = 1; n <= ShortTrackLength; ++n)
        r.shortTrack[n] = shortTrack[n - 1];
    r.end = PuzzleEnd::GivenUp;
    using K = RecordedStep::Kind;
    r.steps = {{K::Drop, 115, 11, {}}, {K::Drop, 114, 21, {}}, {K::Drop, 206, 31, {}}};
    return r;
}

// A review of a record with chances chosen by hand: each move's chosen
// and after; before is the chance the last move left. The turning point and
// the narrowest escape are found from them, as a solve finds them.
PuzzleReview reviewByHand(const PuzzleRecord& record, const std::vector<double>& chosen,
                          const std::vector<double>& after)
{
    PuzzleReview review;
    review.end = record.end;
    review.positions = ReplayRecord(record);
    review.dealChance = 1;
    double before = 1;
    for (std::size_t i = 0; i < record.steps.size(); ++i) {
        ReviewedMove m;
        m.step = record.steps[i];
        m.before = before;
        m.chosen = chosen[i];
        m.after = after[i];
        m.colour = m.step.kind == RecordedStep::Kind::Drop ? StoneAtPlace(review.positions[i], m.step.from) : NoStone;
        before = m.after;
        review.moves.push_back(m);
    }
    MarkTurningPoint(review);
    return review;
}

// The hand record's second drop loses half the chance; the solver would
// have put that stone into pool 1's second slot.
PuzzleReview handReview(const PuzzleRecord& record)
{
    PuzzleReview review = reviewByHand(record, {1, 0.5, 0.5}, {1, 0.5, 0.5});
    review.better = BetterMove{false, 114, 12, 7};
    return review;
}

// Every stone of the short track into the pools, two to a pool, then the
// flush with its draw; then the long track's top into the third slot of
// pool 1.
PuzzleRecord flushRecord()
{
    PuzzleRecord r = handRecord();
    using K = RecordedStep::Kind;
    r.steps = {{K::Drop, 206, 11, {}},
               {K::Drop, 205, 12, {}},
               {K::Drop, 204, 21, {}},
               {K::Drop, 203, 22, {}},
               {K::Drop, 202, 31, {}},
               {K::Drop, 201, 32, {}},
               {K::Flush, 0, 0, {32, 31, 22, 21, 12, 11}},
               {K::Drop, 115, 13, {}}};
    return r;
}

// The fourth drop costs a little (1 -> 0.9); the flush costs nothing (its
// chance over all its draws is the 0.9 it stood at) but its draw takes the
// chance to 0.3; the last drop keeps what is left.
PuzzleReview flushReview(const PuzzleRecord& record)
{
    return reviewByHand(record, {1, 1, 1, 0.9, 0.9, 0.9, 0.9, 0.3}, {1, 1, 1, 0.9, 0.9, 0.9, 0.3, 0.3});
}

}  // namespace

class TestReviewSession : public QObject {
    Q_OBJECT

private slots:
    // Stepping stops at either end, by keys and buttons alike: the deal is
    // step 0, the last move the last step.
    void steppingBoundaries_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("to");
        using C = ReviewCommand;
        QTest::newRow("back at the deal") << 0 << int(C::Back) << 0;
        QTest::newRow("first at the deal") << 0 << int(C::First) << 0;
        QTest::newRow("forward from the deal") << 0 << int(C::Forward) << 1;
        QTest::newRow("last from the deal") << 0 << int(C::Last) << 3;
        QTest::newRow("forward at the end") << 3 << int(C::Forward) << 3;
        QTest::newRow("last at the end") << 3 << int(C::Last) << 3;
        QTest::newRow("back from the end") << 3 << int(C::Back) << 2;
        QTest::newRow("first from the middle") << 2 << int(C::First) << 0;
    }
    void steppingBoundaries()
    {
        QFETCH(int, from);
        QFETCH(int, command);
        QFETCH(int, to);
        for (const bool byButton : {false, true}) {
            Rig rig;
            rig.model.keptLastPuzzle(handRecord());
            rig.model.openReview();
            QVERIFY(rig.model.reviewOpen());
            for (int i = 0; i < from; ++i)
                rig.model.reviewCommand(ReviewCommand::Forward);
            QCOMPARE(int(rig.model.review()->step()), from);
            const int told = rig.front.reviewTold;
            if (byButton)
                rig.pressButton(ReviewCommand(command));
            else
                rig.model.reviewCommand(ReviewCommand(command));
            QCOMPARE(int(rig.model.review()->step()), to);
            QCOMPARE(rig.front.reviewTold, told + (to != from ? 1 : 0));
            const auto strip = rig.model.review()->strip();
            QCOMPARE(int(strip.size()), 4);
            for (int s = 0; s < 4; ++s)
                QCOMPARE(strip[std::size_t(s)].current, s == to);
        }
    }

    // Each step shows its position on the board, the panels the game's
    // points and lives; closing shows the game exactly as it was.
    void boardShowsEachStep()
    {
        Rig rig;
        rig.model.newGame();
        rig.game().Points = 1234;
        rig.model.redraw();
        rig.model.keptLastPuzzle(handRecord());
        const GameState before = rig.game();
        std::vector<ElementState> shown;
        for (int i = 0; i < int(elementTable().size()); ++i)
            shown.push_back(rig.model.element(i));
        rig.model.openReview();
        const std::vector<GameState> positions = ReplayRecord(handRecord());
        for (std::size_t s = 0; s < positions.size(); ++s) {
            QCOMPARE(rig.model.review()->step(), s);
            GameState p = positions[s];
            p.Points = 1234;
            p.Lives = before.Lives;
            p.Kind = before.Kind;
            const std::vector<ElementState> expected = ProjectBoard(p, BoardDisplay{});
            for (int i = 0; i < int(expected.size()); ++i)
                QVERIFY2(rig.model.element(i) == expected[std::size_t(i)],
                         std::string(elementTable()[std::size_t(i)].name).c_str());
            QCOMPARE(rig.model.element(elementIndex("ppunkte")).text, std::string("1234"));
            QCOMPARE(rig.model.entryName(ReviewStepEntry), rig.model.review()->spokenStep());
            rig.model.reviewCommand(ReviewCommand::Forward);
        }
        rig.model.reviewCommand(ReviewCommand::Close);
        QVERIFY(!rig.model.reviewOpen());
        QVERIFY(rig.game() == before);
        for (int i = 0; i < int(elementTable().size()); ++i)
            QVERIFY2(rig.model.element(i) == shown[std::size_t(i)],
                     std::string(elementTable()[std::size_t(i)].name).c_str());
        QCOMPARE(rig.model.entryName(ReviewStepEntry), std::string());
    }

    // While the review is open nothing a player does reaches the game, and
    // undo and redo have nothing to do; the review stays where it was.
    void gameInputRefusedWhileOpen_data()
    {
        QTest::addColumn<QString>("input");
        for (const char* input : {"click a stone", "click a slot", "right press", "drag", "touch drag", "key", "place",
                                  "undo", "redo", "hint"})
            QTest::newRow(input) << QString(input);
    }
    void gameInputRefusedWhileOpen()
    {
        QFETCH(QString, input);
        Rig rig;
        rig.model.newGame();
        rig.click("b15");
        rig.click("p11");  // one step to take back
        rig.click("b14");
        rig.click("p21");
        rig.model.undo();  // and one to redo
        rig.model.keptLastPuzzle(handRecord());
        QVERIFY(rig.model.canUndo() && rig.model.canRedo());
        rig.model.openReview();
        rig.model.reviewCommand(ReviewCommand::Forward);
        QVERIFY(!rig.model.canUndo() && !rig.model.canRedo());
        const GameState before = rig.game();
        const Rect b14 = elementTable()[std::size_t(elementIndex("b14"))].rect;
        if (input == "click a stone")
            rig.click("b14");
        else if (input == "click a slot")
            rig.click("p22");
        else if (input == "right press")
            rig.model.press(RouterButton::Right, {5, 5});
        else if (input == "drag") {
            rig.model.press(RouterButton::Left, centre(b14));
            rig.model.move({centre(b14).x + 40, centre(b14).y});
            rig.model.release(RouterButton::Left, centre(elementTable()[std::size_t(elementIndex("p22"))].rect));
        } else if (input == "touch drag") {
            rig.model.touchDrag(centre(b14), {centre(b14).x + 40, centre(b14).y});
            rig.model.touchLift(centre(elementTable()[std::size_t(elementIndex("p22"))].rect));
        } else if (input == "key") {
            rig.model.key(BoardKey::Click);
            rig.model.key(BoardKey::Pool2);
        } else if (input == "place")
            rig.model.pressPlace(KeyPlace::LongTrack);
        else if (input == "undo")
            rig.model.undo();
        else if (input == "redo")
            rig.model.redo();
        else if (input == "hint")
            QVERIFY(!rig.model.showHint(Hint{HintKind::PickStone, 114}));
        QVERIFY(rig.game() == before);
        QVERIFY(rig.model.reviewOpen());
        QCOMPARE(rig.model.review()->step(), std::size_t(1));
        QVERIFY(!rig.model.drag().lifted());
        rig.model.closeReview();
        QVERIFY(rig.model.canUndo() && rig.model.canRedo());
    }

    // A held stone, clicked or lifted by a drag, goes back to its place
    // before the review opens; the game is not marked assisted, its title
    // unchanged, and the steps to take back are those it had.
    void heldStoneGoesBackAndNothingIsAssisted_data()
    {
        QTest::addColumn<bool>("dragged");
        QTest::newRow("clicked") << false;
        QTest::newRow("lifted by a drag") << true;
    }
    void heldStoneGoesBackAndNothingIsAssisted()
    {
        QFETCH(bool, dragged);
        Rig rig;
        rig.model.newGame();
        rig.click("b15");
        rig.click("p11");
        rig.model.keptLastPuzzle(handRecord());
        const StepHistory steps = rig.model.steps();
        const std::string title = rig.model.gameTitle();
        const Rect b14 = elementTable()[std::size_t(elementIndex("b14"))].rect;
        if (dragged) {
            rig.model.press(RouterButton::Left, centre(b14));
            rig.model.move({centre(b14).x + 40, centre(b14).y});
            QVERIFY(rig.model.drag().lifted());
        } else {
            rig.click("b14");
        }
        QCOMPARE(rig.game().Held, 114);
        rig.model.openReview();
        QVERIFY(rig.model.reviewOpen());
        QCOMPARE(rig.game().Held, NoStone);
        QCOMPARE(rig.game().LongTrackTop, 14);
        QVERIFY(!rig.model.drag().lifted());
        QVERIFY(!rig.model.blinkRunning());
        rig.model.release(RouterButton::Left, centre(b14));  // the drag's release finds the review
        rig.model.closeReview();
        QCOMPARE(rig.game().UndoCount, 0);
        QCOMPARE(rig.model.gameTitle(), title);
        QVERIFY(rig.model.steps() == steps);
        QCOMPARE(rig.model.lastPuzzle(), std::optional<PuzzleRecord>(handRecord()));
    }

    // "Rückblick" may be chosen whenever a finished puzzle is kept and
    // nothing else holds the board.
    void menuItemGreyed_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("no record") << "none" << false;
        QTest::newRow("a kept record, no game") << "kept" << true;
        QTest::newRow("a kept record, a game running") << "running" << true;
        QTest::newRow("a box open") << "box" << false;
        QTest::newRow("the guided puzzle") << "guide" << false;
        QTest::newRow("already open") << "open" << false;
    }
    void menuItemGreyed()
    {
        QFETCH(QString, situation);
        QFETCH(bool, enabled);
        Rig rig;
        if (situation != "none")
            rig.model.keptLastPuzzle(handRecord());
        if (situation == "running" || situation == "box")
            rig.model.newGame();
        if (situation == "box")
            rig.model.giveUpPuzzle();  // asks
        if (situation == "guide")
            rig.model.startGuide();
        if (situation == "open")
            rig.model.openReview();
        QCOMPARE(rig.model.canOpenReview(), enabled);
        const bool wasOpen = rig.model.reviewOpen();
        rig.model.openReview();
        QCOMPARE(rig.model.reviewOpen(), enabled || wasOpen);
    }

    // The board's control: shown once a puzzle has ended while the game goes
    // on, until the next puzzle's first move; never over a place, panel or
    // counter; a click on it opens the review of that puzzle.
    void controlAfterAPuzzle()
    {
        Rig rig;
        QVERIFY(!rig.model.reviewControlShown());
        rig.model.newGame();
        QVERIFY(!rig.model.reviewControlShown());
        rig.loseRound();
        QVERIFY(rig.model.reviewControlShown());
        QCOMPARE(rig.model.entryName(ReviewControlEntry), std::string("Rückblick"));
        // Neither the control nor the open review's panel lies over a place,
        // a panel, the counter or the flush button of the upright board.
        for (const Rect c : {ReviewControlRects().upright, ReviewLayoutOf().panel.upright})
            for (const ElementInfo& e : elementTable()) {
                const bool mustStayFree = e.kind == ElementKind::TrackStone || e.kind == ElementKind::PoolSlot ||
                                          e.kind == ElementKind::SolvedColour || e.kind == ElementKind::Switch ||
                                          e.kind == ElementKind::Label || e.kind == ElementKind::Panel;
                const bool free = !mustStayFree || c.x >= e.rect.x + e.rect.w || e.rect.x >= c.x + c.w ||
                                  c.y >= e.rect.y + e.rect.h || e.rect.y >= c.y + c.h;
                QVERIFY2(free, std::string(e.name).c_str());
            }
        const Rect state = rig.model.stateLine().rects.upright;
        QVERIFY(ReviewControlRects().upright.y >= state.y + state.h);

        // Its click opens the review; closing it brings the control back.
        const GameState before = rig.game();
        rig.clickAt(centre(ReviewControlRects().upright));
        QVERIFY(rig.model.reviewOpen());
        QVERIFY(!rig.model.reviewControlShown());
        QCOMPARE(rig.model.review()->record(), *rig.model.lastPuzzle());
        rig.model.reviewCommand(ReviewCommand::Close);
        QVERIFY(rig.game() == before);
        QVERIFY(rig.model.reviewControlShown());

        // The next puzzle's first pick ends it.
        rig.click("b15");
        QVERIFY(!rig.model.reviewControlShown());
        rig.click("p11");
        QVERIFY(!rig.model.reviewControlShown());

        // A new game does not offer the last game's puzzle.
        Rig fresh;
        fresh.playLostPuzzle();
        fresh.model.newGame();
        fresh.model.answer(true);
        QVERIFY(fresh.game().Running);
        QVERIFY(!fresh.model.reviewControlShown());
    }

    // After a game's end the board's line offers the review beside its
    // other controls, and the offer chooses the same command as the menu.
    void lineOffersReviewAfterTheGame()
    {
        Rig rig;
        rig.model.newGame();
        rig.game().Lives = 1;
        rig.loseRound();
        if (rig.model.openBox() && rig.model.openBox()->request.kind == RequestKind::NameEntry) {
            rig.model.enterName("Ada");
            rig.model.answer(true);
        }
        QVERIFY(!rig.game().Running);
        QVERIFY(!rig.model.reviewControlShown());
        const Invitation& inv = rig.model.invitation();
        QVERIFY(inv.shown);
        QCOMPARE(inv.offers.back().command, MenuCommand::Review);
        QCOMPARE(inv.offers.back().caption, std::string("Rückblick"));
        rig.model.chooseOffer(int(inv.offers.size()) - 1);
        QCOMPARE(rig.front.chosen, std::vector<MenuCommand>{MenuCommand::Review});
        // Open, the line gives way to the review; closed, it is back.
        rig.model.openReview();
        QVERIFY(!rig.model.invitation().shown);
        QCOMPARE(rig.model.stateLine().spoken(), std::string());
        rig.model.closeReview();
        QVERIFY(rig.model.invitation().shown);
    }

    // A menu command that starts a game closes the review first.
    void newGameClosesTheReview()
    {
        Rig rig;
        rig.model.keptLastPuzzle(handRecord());
        rig.model.openReview();
        rig.model.newGame();
        QVERIFY(!rig.model.reviewOpen());
        QVERIFY(rig.game().Running);
    }

    // The record kept across a restart opens the same review.
    void recordSurvivesRestart()
    {
        Rig first;
        first.playLostPuzzle();
        const std::string bytes = keep::EncodeReviewRecord(*first.model.lastPuzzle());
        Rig second;
        const keep::ReviewRecordRead read = keep::DecodeReviewRecord(bytes);
        QCOMPARE(read.fault, keep::ReadFault::None);
        second.model.keptLastPuzzle(read.record);
        QVERIFY(second.model.canOpenReview());
        second.model.openReview();
        QVERIFY(second.model.review()->positions() == ReplayRecord(*first.model.lastPuzzle()));
    }

    // The chances come from elsewhere: the strip is unknown until then, a
    // review of another record is refused, and the bytes that carry one
    // between threads come back whole or not at all.
    void chancesHandedIn()
    {
        Rig rig;
        rig.model.keptLastPuzzle(handRecord());
        rig.model.openReview();
        for (const StripMark& m : rig.model.review()->strip())
            QVERIFY(!m.known);
        QCOMPARE(rig.model.review()->sentence(), std::string("Die Chance jedes Zuges wird berechnet …"));

        PuzzleRecord other = handRecord();
        other.steps.pop_back();
        QVERIFY(!rig.model.acceptReview(handReview(other)));
        QVERIFY(!rig.model.review()->analysed());

        const auto carried = DecodeReview(EncodeReview(handReview(handRecord())), handRecord());
        QVERIFY(carried.has_value());
        const int told = rig.front.reviewTold;
        QVERIFY(rig.model.acceptReview(*carried));
        QCOMPARE(rig.front.reviewTold, told + 1);
        const auto strip = rig.model.review()->strip();
        QVERIFY(strip[0].known && strip[0].chance == 1.0);
        QCOMPARE(strip[2].chance, 0.5);
        QVERIFY(strip[2].turningPoint);
        QCOMPARE(rig.model.review()->turningStep(), std::optional<std::size_t>(2));
        // The better move is shown in the position it was to be made in.
        rig.model.reviewCommand(ReviewCommand::Forward);
        QCOMPARE(rig.model.review()->betterShown()->to, 12);
        QVERIFY(rig.model.review()->spokenStep().find("hätte es offen gehalten") != std::string::npos);
        rig.model.reviewCommand(ReviewCommand::Forward);
        QVERIFY(!rig.model.review()->betterShown());
        QCOMPARE(rig.model.review()->shownMoveTo(), 21);
        QCOMPARE(rig.model.review()->chanceText(), std::string("Chance 50 %"));
    }

    // A flush whose draw took the chance from 90 % to 30 % is bad luck, told
    // apart: the turning point is the drop that cost a tenth, the sentence
    // names it, and the flush's step says what its draw took.
    void badLuckIsNoMistake()
    {
        const PuzzleRecord record = flushRecord();
        QCOMPARE(ReplayRecord(record).size(), record.steps.size() + 1);
        const PuzzleReview review = flushReview(record);
        QCOMPARE(review.turningPoint, std::optional<std::size_t>(3));
        QVERIFY(review.moves[6].luck() < 0);

        Rig rig;
        rig.model.keptLastPuzzle(record);
        rig.model.openReview();
        QVERIFY(rig.model.acceptReview(review));
        const std::vector<StripMark> strip = rig.model.review()->strip();
        for (std::size_t s = 0; s < strip.size(); ++s) {
            QCOMPARE(strip[s].luck, s == 7 ? -1 : 0);
            QCOMPARE(strip[s].turningPoint, s == 4);
        }
        QCOMPARE(strip[7].chosen, 0.9);
        QCOMPARE(strip[7].chance, 0.3);
        const std::string sentence = rig.model.review()->sentence();
        QVERIFY2(sentence.rfind("Zug 4: ", 0) == 0, sentence.c_str());
        QVERIFY(sentence.find("Rückholknopf") == std::string::npos);
        for (int s = 0; s < 7; ++s)
            rig.model.reviewCommand(ReviewCommand::Forward);
        QCOMPARE(rig.model.review()->luckText(),
                 std::string("Pech beim Rückholen: die Chance fiel von 90 % auf 30 %."));
        const std::string spoken = rig.model.review()->spokenStep();
        QVERIFY2(spoken.find("Zug 7 von 8. Der Rückholknopf. Chance 30 %. Pech beim Rückholen") == 0, spoken.c_str());
        QVERIFY(spoken.find("hätte") == std::string::npos);
        rig.model.reviewCommand(ReviewCommand::Forward);
        QCOMPARE(rig.model.review()->luckText(), std::string());
    }

    void reviewBytesRefused_data()
    {
        QTest::addColumn<QString>("fault");
        for (const char* f : {"empty", "truncated", "longer", "magic", "version", "move count", "chance above 1",
                              "chance NaN", "turning point", "narrowest", "better kind", "other end"})
            QTest::newRow(f) << QString(f);
    }
    void reviewBytesRefused()
    {
        QFETCH(QString, fault);
        const PuzzleRecord record = handRecord();
        std::vector<std::uint8_t> b = EncodeReview(handReview(record));
        PuzzleRecord against = record;
        // Offsets: magic 0..3, version 4, end 5, deal chance 6..13, count
        // 14..17, moves of 25 bytes from 18, then the tail.
        const std::size_t tail = 18 + 25 * record.steps.size();
        auto putDouble = [&](std::size_t at, double v) {
            const auto bits = std::bit_cast<std::uint64_t>(v);
            for (int i = 0; i < 8; ++i)
                b[at + std::size_t(i)] = std::uint8_t(bits >> (8 * i));
        };
        if (fault == "empty")
            b.clear();
        else if (fault == "truncated")
            b.pop_back();
        else if (fault == "longer")
            b.push_back(0);
        else if (fault == "magic")
            b[0] = 'X';
        else if (fault == "version")
            b[4] = 2;
        else if (fault == "move count")
            b[14] = 2;
        else if (fault == "chance above 1")
            putDouble(18 + 1, 1.5);
        else if (fault == "chance NaN")
            putDouble(6, std::numeric_limits<double>::quiet_NaN());
        else if (fault == "turning point")
            b[tail] = 9;
        else if (fault == "narrowest")
            b[tail + 8] = 9;
        else if (fault == "better kind")
            b[tail + 4] = 3;
        else if (fault == "other end")
            against.end = PuzzleEnd::Lost;
        QVERIFY(!DecodeReview(b, against).has_value());
    }
};

QTEST_GUILESS_MAIN(TestReviewSession)
#include "tst_reviewsession.moc"
