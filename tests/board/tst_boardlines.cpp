// The board's own lines: the invitation while no game runs (what it says,
// which controls it offers after which game, and that only its controls and
// Return start the next game) and the state in force; both clear of every
// place, panel and the counter, upright and turned.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "support/QuietFront.h"

#include <QTest>

#include <string>
#include <vector>

using namespace tiraluk;

namespace {

struct Front : test::QuietFront {
    std::vector<MenuCommand> chosen;
    int linesTold = 0;
    void linesChanged() override { ++linesTold; }
    void offerChosen(MenuCommand command) override { chosen.push_back(command); }
};

struct Rig {
    fakes::FakeHighscore book;
    fakes::FixedRandom random;
    BoardModel model{book, random};
    Front front;

    Rig()
    {
        random.seed(5);
        model.setListener(&front);
        model.initialValues();
    }
    GameState& game() { return model.game().state; }

    static Point centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    void clickAt(Point p)
    {
        model.press(RouterButton::Left, p);
        model.release(RouterButton::Left, p);
    }
    void clickElement(const char* name)
    {
        clickAt(centre(elementTable()[static_cast<std::size_t>(elementIndex(name))].rect));
    }
    // Plays a game of that kind to its end by giving up its last life; a
    // plain game's score takes `row` of the table (0: none).
    void endGame(GameKind kind, std::int32_t points, int row)
    {
        book.qualify = row > 0;
        book.row = row;
        model.startGame(
            GameStart{kind, kind == GameKind::Chosen ? 4711u : 0u, kind == GameKind::Daily ? 20270104 : 0, false});
        if (model.openBox())  // a game ran: it gives way
            model.answer(true);
        QVERIFY(game().Running && game().Kind == kind);
        game().Lives = 1;
        game().Points = points;
        model.giveUpPuzzle();
        model.answer(true);
        model.acknowledge();
        if (model.openBox() && model.openBox()->request.kind == RequestKind::NameEntry) {
            model.enterName("Ada");
            model.answer(true);
        }
        QVERIFY(!model.openBox());
        QVERIFY(!game().Running);
    }
};

std::vector<MenuCommand> commands(const Invitation& inv)
{
    std::vector<MenuCommand> out;
    for (const Offer& o : inv.offers)
        out.push_back(o.command);
    return out;
}

bool overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What the lines must leave free: every place, the flush button, the panels
// and their captions, the counter and the solved colours around it.
bool mustStayFree(const ElementInfo& e)
{
    switch (e.kind) {
    case ElementKind::TrackStone:
    case ElementKind::PoolSlot:
    case ElementKind::SolvedColour:
    case ElementKind::Switch:
    case ElementKind::Label:
    case ElementKind::Panel: return true;
    default: return false;
    }
}

// A board rectangle as it lies on the board turned a quarter clockwise.
Rect turnedRect(const Rect& r)
{
    return {BoardSize.h - r.y - r.h, r.x, r.h, r.w};
}

// Where the turned page shows the points and lives: the strip below the frame.
constexpr Rect TurnedPanels{44, 598, 437, 72};

void checkClear(const LineRects& r, const char* what)
{
    const Rect board{0, 0, BoardSize.w, BoardSize.h};
    const Rect turnedBoard{0, 0, BoardSize.h, BoardSize.w};
    QVERIFY2(r.upright.w > 0 && r.turned.w > 0, what);
    QVERIFY2(board.contains({r.upright.x, r.upright.y}) &&
                 board.contains({r.upright.x + r.upright.w - 1, r.upright.y + r.upright.h - 1}),
             what);
    QVERIFY2(turnedBoard.contains({r.turned.x, r.turned.y}) &&
                 turnedBoard.contains({r.turned.x + r.turned.w - 1, r.turned.y + r.turned.h - 1}),
             what);
    QVERIFY2(!overlaps(r.turned, TurnedPanels), what);
    for (const ElementInfo& e : elementTable()) {
        if (!mustStayFree(e))
            continue;
        const std::string message = std::string(what) + " over " + std::string(e.name);
        QVERIFY2(!overlaps(r.upright, e.rect), message.c_str());
        // Turned, the captions and panels stand elsewhere (TurnedPanels).
        if (e.kind != ElementKind::Label || e.name == "Label3")
            if (e.kind != ElementKind::Panel)
                QVERIFY2(!overlaps(r.turned, turnedRect(e.rect)), message.c_str());
    }
}

}  // namespace

class BoardLinesTest : public QObject {
    Q_OBJECT

private slots:
    void invitationAfterEachEnd_data();
    void invitationAfterEachEnd();
    void hiddenWhileAGameRunsOrABoxIsOpen();
    void onlyTheControlStartsTheNextGame();
    void returnStartsItUnlessTheFlushButtonActs();
    void turnedViewTakesItsOwnRects();
    void stateLineSaysLevelAndFullPools_data();
    void stateLineSaysLevelAndFullPools();
    void screenReaderEntries();
    void introductionOfferedToANewcomer_data();
    void introductionOfferedToANewcomer();
    void introductionOfferGoesOnceThePuzzleEnds();
};

void BoardLinesTest::invitationAfterEachEnd_data()
{
    QTest::addColumn<int>("kind");  // -1: no game yet
    QTest::addColumn<int>("row");
    QTest::addColumn<std::vector<MenuCommand>>("offers");
    QTest::addColumn<QString>("text");
    using C = MenuCommand;
    QTest::newRow("first start") << -1 << 0 << std::vector<C>{C::NewGame}
                                 << "Kein Spiel läuft. Ein neues Spiel legt die Steine auf die Bahnen.";
    QTest::newRow("plain, row 2") << int(GameKind::Plain) << 2 << std::vector<C>{C::NewGame, C::Highscores, C::Review}
                                  << "Spiel zu Ende: 900 Punkte, Platz 2 in der Highscore.";
    QTest::newRow("plain, no row") << int(GameKind::Plain) << 0 << std::vector<C>{C::NewGame, C::Highscores, C::Review}
                                   << "Spiel zu Ende: 900 Punkte.";
    QTest::newRow("chosen") << int(GameKind::Chosen) << 0 << std::vector<C>{C::NewGame, C::Statistics, C::Review}
                            << "Spiel zu Ende: 900 Punkte.";
    QTest::newRow("daily") << int(GameKind::Daily) << 0 << std::vector<C>{C::NewGame, C::Statistics, C::Review}
                           << "Spiel zu Ende: 900 Punkte.";
    QTest::newRow("practice") << int(GameKind::Practice) << 0 << std::vector<C>{C::NewGame, C::Review}
                              << "Spiel zu Ende: 900 Punkte.";
}

// Each end says what comes next; a plain game offers the table with the row
// it took marked, a chosen or daily game the statistics; no control and no
// box lies over a place, a panel or the counter.
void BoardLinesTest::invitationAfterEachEnd()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(std::vector<MenuCommand>, offers);
    QFETCH(QString, text);
    Rig rig;
    if (kind >= 0)
        rig.endGame(static_cast<GameKind>(kind), 900, row);
    const Invitation& inv = rig.model.invitation();
    QVERIFY(inv.shown);
    QCOMPARE(commands(inv), offers);
    QCOMPARE(QString::fromStdString(inv.text), text);
    QCOMPARE(inv.markedRow, row);
    checkClear(inv.rects, "invitation");
    for (std::size_t i = 0; i < inv.offers.size(); ++i) {
        checkClear(inv.offers[i].rects, inv.offers[i].caption.c_str());
        for (std::size_t j = 0; j < i; ++j) {
            QVERIFY(!overlaps(inv.offers[i].rects.upright, inv.offers[j].rects.upright));
            QVERIFY(!overlaps(inv.offers[i].rects.turned, inv.offers[j].rects.turned));
        }
        const Rect text = InvitationTextRoom(static_cast<int>(inv.offers.size())).turned;
        QVERIFY(!overlaps(inv.offers[i].rects.turned, text));
    }
    // The next game's control lies where it lies alone: a control that
    // joins the line later (the introduction's, once the kept figures are
    // read) never moves it from under a finger on its way.
    const Invitation alone = InvitationFor(GameState{}, false, std::nullopt, false);
    QCOMPARE(alone.offers.size(), std::size_t(1));
    QVERIFY(inv.offers.front().rects == alone.offers.front().rects);
    // As many controls as the invitation may ever hold still fit the box.
    const Rect most = InvitationBox(MostOffers).upright;
    QVERIFY(most.y + most.h <= 404);  // the caption of the points
    checkClear(InvitationBox(MostOffers), "the largest invitation");
}

void BoardLinesTest::hiddenWhileAGameRunsOrABoxIsOpen()
{
    Rig rig;
    rig.model.newGame();
    QVERIFY(!rig.model.invitation().shown);
    rig.game().Lives = 1;
    rig.model.giveUpPuzzle();
    rig.model.answer(true);
    // The last message is open: the board says nothing until it is read.
    QVERIFY(rig.model.openBox());
    QVERIFY(!rig.model.invitation().shown);
    const int told = rig.front.linesTold;
    rig.model.acknowledge();
    QVERIFY(rig.model.invitation().shown);
    QVERIFY(rig.front.linesTold > told);
}

// A click on the control chooses it; a press on it released elsewhere, and
// clicks on stones and slots after a game's end, choose nothing and change
// nothing.
void BoardLinesTest::onlyTheControlStartsTheNextGame()
{
    Rig rig;
    rig.endGame(GameKind::Plain, 500, 1);
    const GameState before = rig.game();
    for (const char* name : {"b1", "b5", "s1", "p11", "p22", "Image1", "ppunkte", "Label3"})
        rig.clickElement(name);
    rig.model.press(RouterButton::Right, {10, 10});
    rig.model.release(RouterButton::Right, {10, 10});
    const Offer& first = rig.model.invitation().offers[0];
    // Pressed on the control, released off it.
    rig.model.press(RouterButton::Left, Rig::centre(first.rects.upright));
    rig.model.release(RouterButton::Left, {5, 5});
    QVERIFY(rig.front.chosen.empty());
    QCOMPARE(rig.game().LongTrack, before.LongTrack);
    QCOMPARE(rig.game().Pools, before.Pools);
    QCOMPARE(rig.game().Running, false);
    // Text of the invitation, outside its controls: open ground.
    const Rect textRoom = InvitationTextRoom(2).upright;
    rig.clickAt({textRoom.x + 2, textRoom.y + 2});
    QVERIFY(rig.front.chosen.empty());

    rig.clickAt(Rig::centre(first.rects.upright));
    QCOMPARE(rig.front.chosen, std::vector<MenuCommand>{MenuCommand::NewGame});
    rig.clickAt(Rig::centre(rig.model.invitation().offers[1].rects.upright));
    QCOMPARE(rig.front.chosen, (std::vector<MenuCommand>{MenuCommand::NewGame, MenuCommand::Highscores}));
}

void BoardLinesTest::returnStartsItUnlessTheFlushButtonActs()
{
    Rig rig;
    rig.model.key(BoardKey::Confirm, true);  // a held key's repeat is no press
    rig.model.key(BoardKey::Click);          // Space keeps its meaning: none here
    QVERIFY(rig.front.chosen.empty());
    rig.model.key(BoardKey::Confirm);
    QCOMPARE(rig.front.chosen, std::vector<MenuCommand>{MenuCommand::NewGame});

    // After an end with the flush button shown: Return on it flushes, on any
    // other place it starts the next game.
    Rig end;
    end.model.newGame();
    for (int n = 1; n <= ShortTrackLength; ++n)
        end.game().ShortTrack[n] = NoStone;
    end.game().ShortTrackTop = 0;
    end.game().Pools[1] = {{NoStone, 1, 2, 3}};
    end.game().Pools[2] = {{NoStone, 4, 5, 6}};
    end.game().FlushButtonShown = true;
    end.game().Lives = 1;
    end.model.redraw();
    end.model.giveUpPuzzle();
    end.model.answer(true);
    end.model.acknowledge();
    QVERIFY(!end.game().Running);
    QVERIFY(end.model.isVisible("switch"));
    end.model.key(BoardKey::Previous);  // Tab backwards from the long track: the flush button
    QCOMPARE(end.model.keyPlace(), KeyPlace::Switch);
    end.model.key(BoardKey::Confirm);
    QVERIFY(end.front.chosen.empty());
    QCOMPARE(end.game().ShortTrackTop, ShortTrackLength);  // flushed
    end.model.key(BoardKey::Pool1);
    end.model.key(BoardKey::Confirm);
    QCOMPARE(end.front.chosen, std::vector<MenuCommand>{MenuCommand::NewGame});
}

// The page's upright phone shows the board turned: a control is hit where
// that view draws it, the board point under it being the board's own.
void BoardLinesTest::turnedViewTakesItsOwnRects()
{
    Rig rig;
    const Offer offer = rig.model.invitation().offers[0];
    rig.model.setTurned(true);
    const Point turned = Rig::centre(offer.rects.turned);
    const Point under{turned.y, BoardSize.h - 1 - turned.x};  // the board point under it
    QVERIFY(!rig.model.onOffer(Rig::centre(offer.rects.upright)));
    QVERIFY(rig.model.onOffer(under));
    rig.clickAt(Rig::centre(offer.rects.upright));
    QVERIFY(rig.front.chosen.empty());
    rig.clickAt(under);
    QCOMPARE(rig.front.chosen, std::vector<MenuCommand>{MenuCommand::NewGame});
}

void BoardLinesTest::stateLineSaysLevelAndFullPools_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("full");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("easy, none full") << int(GameKind::Plain) << LevelEasy << 0
                                     << "Leicht. Verloren bei 3 vollen Kreisen. Voll: 0 von 3.";
    QTest::newRow("medium, one full") << int(GameKind::Plain) << LevelMedium << 1
                                      << "Mittel. Verloren bei 2 vollen Kreisen. Voll: 1 von 3.";
    QTest::newRow("hard") << int(GameKind::Plain) << LevelHard << 0
                          << "Schwer. Verloren bei 1 vollen Kreis. Voll: 0 von 3.";
    QTest::newRow("daily, two full") << int(GameKind::Daily) << LevelMedium << 2
                                     << "Tagesspiel: Mittel. Verloren bei 2 vollen Kreisen. Voll: 2 von 3.";
}

// A pool with one empty slot is not full; the day's game names its level.
void BoardLinesTest::stateLineSaysLevelAndFullPools()
{
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(int, full);
    QFETCH(QString, spoken);
    Rig rig;
    rig.model.newGame();
    rig.game().Kind = static_cast<GameKind>(kind);
    rig.game().Difficulty = level;
    const OneBased<SymbolId, SlotCount> fullPool{{NoStone, 1, 2, 3}};
    const OneBased<SymbolId, SlotCount> almost{{NoStone, 4, NoStone, 5}};
    for (int pool = 1; pool <= 3; ++pool)
        rig.game().Pools[pool] = pool <= full ? fullPool : almost;
    rig.model.redraw();
    const StateLine& line = rig.model.stateLine();
    QCOMPARE(QString::fromStdString(line.spoken()), spoken);
    QCOMPARE(line.fullPools, full);
    QCOMPARE(line.losingPools, level);
    checkClear(line.rects, "state line");
    QVERIFY(!overlaps(line.rects.upright, InvitationBox(MostOffers).upright));
    QVERIFY(!overlaps(line.rects.turned, InvitationBox(MostOffers).turned));
}

// A screen reader finds the lines among the board's entries: the state in
// force always, the invitation and its controls only while it shows, and a
// press on a control's entry chooses it.
void BoardLinesTest::screenReaderEntries()
{
    Rig rig;
    QCOMPARE(rig.model.entryName(StateEntry), std::string("Leicht. Verloren bei 3 vollen Kreisen. Voll: 0 von 3."));
    QCOMPARE(rig.model.entryName(InvitationEntry), rig.model.invitation().text);
    QCOMPARE(rig.model.entryName(FirstOfferEntry), std::string("Neues Spiel"));
    QCOMPARE(rig.model.entryName(FirstOfferEntry + 1), std::string());
    QCOMPARE(rig.model.offerOfEntry(FirstOfferEntry), 0);
    QCOMPARE(rig.model.offerOfEntry(FirstOfferEntry + 1), -1);
    rig.model.newGame();
    QCOMPARE(rig.model.entryName(InvitationEntry), std::string());
    QCOMPARE(rig.model.entryName(FirstOfferEntry), std::string());
    QCOMPARE(rig.model.offerOfEntry(FirstOfferEntry), -1);
    QVERIFY(rig.model.lineEntryRect(FirstOfferEntry) == Rect{});
}

void BoardLinesTest::introductionOfferedToANewcomer_data()
{
    QTest::addColumn<bool>("statisticsRead");
    QTest::addColumn<bool>("keptGameEnded");
    QTest::addColumn<bool>("seen");
    QTest::addColumn<std::vector<int>>("games");  // kinds started in this run, each ended by the next or at the end
    QTest::addColumn<std::vector<MenuCommand>>("offers");
    using C = MenuCommand;
    const int plain = int(GameKind::Plain);
    const int chosen = int(GameKind::Chosen);
    const int practice = int(GameKind::Practice);
    QTest::newRow("fresh") << true << false << false << std::vector<int>{}
                           << std::vector<C>{C::NewGame, C::Introduction};
    QTest::newRow("statistics not read yet")
        << false << false << false << std::vector<int>{} << std::vector<C>{C::NewGame};
    QTest::newRow("mark set") << true << false << true << std::vector<int>{} << std::vector<C>{C::NewGame};
    QTest::newRow("statistics show a game")
        << true << true << false << std::vector<int>{} << std::vector<C>{C::NewGame};
    QTest::newRow("plain game ended") << true << false << false << std::vector<int>{plain}
                                      << std::vector<C>{C::NewGame, C::Highscores, C::Review};
    QTest::newRow("chosen game ended") << true << false << false << std::vector<int>{chosen}
                                       << std::vector<C>{C::NewGame, C::Statistics, C::Review};
    QTest::newRow("practice game ended") << true << false << false << std::vector<int>{practice}
                                         << std::vector<C>{C::NewGame, C::Introduction, C::Review};
    // The plain game ends as practice replaces it, and the statistics count it.
    QTest::newRow("plain replaced by practice")
        << true << false << false << std::vector<int>{plain, practice} << std::vector<C>{C::NewGame, C::Review};
    QTest::newRow("practice, then told of kept games")
        << true << true << false << std::vector<int>{practice} << std::vector<C>{C::NewGame, C::Review};
}

// The invitation offers the guided puzzle second, after the next game, only
// while neither the kept statistics nor this run show a game ended and the
// puzzle was never seen; its control says what its menu item says.
void BoardLinesTest::introductionOfferedToANewcomer()
{
    QFETCH(bool, statisticsRead);
    QFETCH(bool, keptGameEnded);
    QFETCH(bool, seen);
    QFETCH(std::vector<int>, games);
    QFETCH(std::vector<MenuCommand>, offers);
    Rig rig;
    rig.model.setIntroductionSeen(seen);
    if (statisticsRead)
        rig.model.setKeptStatistics(keptGameEnded);
    for (std::size_t i = 0; i + 1 < games.size(); ++i)
        rig.model.startGame(GameStart{static_cast<GameKind>(games[i]), 0, 0, false});
    if (!games.empty())
        rig.endGame(static_cast<GameKind>(games.back()), 300, 0);
    const Invitation& inv = rig.model.invitation();
    QVERIFY(inv.shown);
    QCOMPARE(commands(inv), offers);
    QVERIFY(inv.offers.size() <= std::size_t(MostOffers));
    QCOMPARE(rig.model.introductionSeen(), seen);
    if (offers.size() > 1 && offers[1] == MenuCommand::Introduction) {
        QCOMPARE(QString::fromStdString(inv.offers[1].caption), QStringLiteral("Einführung"));
        checkClear(inv.offers[1].rects, "the introduction's control");
        // Return still means the next game; the second control the puzzle.
        rig.model.key(BoardKey::Confirm);
        rig.model.chooseOffer(1);
        QCOMPARE(rig.front.chosen, (std::vector<MenuCommand>{MenuCommand::NewGame, MenuCommand::Introduction}));
    }
}

// While the puzzle runs the board shows no invitation; once it ends, skipped
// or left for another game, the mark is set and the offer is gone.
void BoardLinesTest::introductionOfferGoesOnceThePuzzleEnds()
{
    for (const bool leftForAGame : {false, true}) {
        Rig rig;
        rig.model.setKeptStatistics(false);
        rig.model.startGuide();
        QVERIFY(rig.model.guideRunning());
        QVERIFY(!rig.model.invitation().shown);
        QVERIFY(!rig.model.introductionSeen());
        if (leftForAGame) {
            rig.model.startGame(GameStart{GameKind::Practice, 0, 0, false});
            QVERIFY(!rig.model.guideRunning());
            rig.endGame(GameKind::Practice, 0, 0);
        } else {
            QVERIFY(rig.model.endGuide());
        }
        QVERIFY(rig.model.introductionSeen());
        // The practice game's last puzzle may be looked back on.
        const std::vector<MenuCommand> after = leftForAGame
                                                   ? std::vector<MenuCommand>{MenuCommand::NewGame, MenuCommand::Review}
                                                   : std::vector<MenuCommand>{MenuCommand::NewGame};
        QCOMPARE(commands(rig.model.invitation()), after);
    }
}

QTEST_APPLESS_MAIN(BoardLinesTest)
#include "tst_boardlines.moc"
