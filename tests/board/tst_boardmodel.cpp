// The board model as every front end drives it: boxes that are asked for and
// answered later, what a box holds back while it is open, the order of the
// end of a game with its name entry, errors of the table as error boxes,
// and what the front end is told.
#include "board/BoardModel.h"
#include "fakes/Fakes.h"
#include "platform/IoError.h"
#include "support/QuietFront.h"

#include <QTest>

#include <deque>
#include <string>
#include <vector>

using namespace tiraluk;

namespace {

// A front end that records what it is told and keeps the boxes to answer.
struct Front : test::QuietFront {
    std::vector<std::string> told;     // "blink on", "blink off", "sound X", "level 2"
    std::deque<Box> boxes;             // every box asked for, oldest first
    std::vector<std::string> changed;  // names of the elements told to redraw

    void elementChanged(int element) override
    {
        changed.emplace_back(elementTable()[static_cast<std::size_t>(element)].name);
    }
    void setBlinkRunning(bool running) override { told.push_back(running ? "blink on" : "blink off"); }
    void showBox(const Box& box) override { boxes.push_back(box); }
    void playSound(const std::string& name) override { told.push_back("sound " + name); }
    void levelChecked(int tag) override { told.push_back("level " + std::to_string(tag)); }
    void titleChanged() override { told.push_back("title"); }
};

struct Rig {
    fakes::FakeHighscore book;
    fakes::FixedRandom random;
    BoardModel model{book, random};
    Front front;

    Rig()
    {
        random.seed(11);
        model.setListener(&front);
        // Today's frames: the board shows each state as it comes.
        model.setAnimationSpeed(AnimationSpeed::Off);
        model.initialValues();
    }
    const GameState& state() const { return model.state(); }
    GameState& game() { return model.game().state; }

    Point centre(const char* name) const
    {
        const Rect r = elementTable()[static_cast<std::size_t>(elementIndex(name))].rect;
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void click(const char* name)
    {
        model.press(RouterButton::Left, centre(name));
        model.release(RouterButton::Left, centre(name));
    }
    // The box asked for last, which must be the one open now.
    const Request& open() const
    {
        static const Request none;
        return model.openBox() ? model.openBox()->request : none;
    }
    // A running game on its last life with `points`, nothing held.
    void lastLife(std::int32_t points)
    {
        model.newGame();
        game().Lives = 1;
        game().Points = points;
    }
    std::vector<BoardModel::ElementState> display() const
    {
        std::vector<BoardModel::ElementState> out;
        for (int i = 0; i < static_cast<int>(elementTable().size()); ++i)
            out.push_back(model.element(i));
        return out;
    }
};

const char* const GiveUpText = "Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben.\nFortfahren?";

}  // namespace

class BoardModelTest : public QObject {
    Q_OBJECT

private slots:
    void openBoxHoldsInputBack_data();
    void openBoxHoldsInputBack();
    void lostRoundDealsOnlyAfterTheMessage();
    void endOfGameWithNameEntry();
    void tableErrorBecomesErrorBox_data();
    void tableErrorBecomesErrorBox();
    void answersOfAnotherKindAreIgnored();
    void blinkTimerToldOnChangesOnly();
    void onlyChangedElementsAreTold_data();
    void onlyChangedElementsAreTold();
    void dropAttemptRaisesTheButton();
    void titleNamesTheGame_data();
    void titleNamesTheGame();
};

void BoardModelTest::openBoxHoldsInputBack_data()
{
    QTest::addColumn<QString>("input");
    for (const char* input : {"click b15", "right press", "key click", "key tab", "new game", "give up", "level",
                              "flush", "answer name", "acknowledge"})
        QTest::newRow(input) << QString::fromLatin1(input);
}

// While "Neues Rätsel" asks, nothing but its answer reaches the game: no
// click, key or menu command, and no answer of another kind; the blink of a
// held stone ticks on.
void BoardModelTest::openBoxHoldsInputBack()
{
    QFETCH(QString, input);
    Rig rig;
    rig.model.newGame();
    rig.click("b15");
    QCOMPARE(rig.state().Held, 115);
    rig.game().Pools[1] = {{NoStone, 1, 2, 3}};
    rig.game().Pools[2] = {{NoStone, 4, 5, 6}};
    for (int n = 1; n <= ShortTrackLength; ++n)
        rig.game().ShortTrack[n] = NoStone;
    rig.game().ShortTrackTop = 0;
    rig.game().FlushButtonShown = true;
    rig.model.redraw();
    rig.model.giveUpPuzzle();
    QCOMPARE(rig.front.boxes.size(), std::size_t(1));
    const GameState before = rig.state();
    const auto displayBefore = rig.display();
    const KeyPlace placeBefore = rig.model.keyPlace();

    if (input == "click b15")
        rig.click("p21");
    else if (input == "right press")
        rig.model.press(RouterButton::Right, {620, 300});
    else if (input == "key click")
        rig.model.key(BoardKey::Click);
    else if (input == "key tab")
        rig.model.key(BoardKey::Next);
    else if (input == "new game")
        rig.model.newGame();
    else if (input == "give up")
        rig.model.giveUpPuzzle();
    else if (input == "level")
        rig.model.chooseLevel(LevelHard);
    else if (input == "flush")
        rig.click("switch");
    else if (input == "answer name")
        rig.model.enterName("Eva");
    else if (input == "acknowledge")
        rig.model.acknowledge();

    QVERIFY(rig.state() == before);
    QVERIFY(rig.display() == displayBefore);
    QCOMPARE(rig.model.keyPlace(), placeBefore);
    QCOMPARE(rig.front.boxes.size(), std::size_t(1));
    QCOMPARE(rig.open().text, std::string(GiveUpText));

    rig.model.blinkTick();
    QVERIFY(rig.model.isVisible("b15"));
    rig.model.answer(false);
    QVERIFY(!rig.model.openBox());
    QCOMPARE(rig.state().Held, 115);  // No: play goes on as it was
}

// A drop that loses the round opens the message; the board keeps the lost
// position, and the next deal comes only with the OK.
void BoardModelTest::lostRoundDealsOnlyAfterTheMessage()
{
    Rig rig;
    rig.model.chooseLevel(LevelHard);
    rig.model.newGame();
    const SymbolId top = rig.state().LongTrack[15];
    const SymbolId other = top == 1 ? 2 : 1;
    rig.game().Pools[1] = {{NoStone, top, other, NoStone}};
    rig.click("b15");
    rig.click("p13");

    QCOMPARE(rig.open().kind, RequestKind::Message);
    QCOMPARE(rig.open().text, std::string("Leider haben Sie diese Runde verloren. Aber Sie haben noch 4 Versuche."));
    QCOMPARE(rig.state().Lives, 4);
    QCOMPARE(rig.state().PuzzleIndex, 1u);
    QCOMPARE(rig.state().Pools[1][3], top);
    QVERIFY(!rig.model.isVisible("b15"));
    QCOMPARE(rig.front.told.back(), std::string("sound Verloren"));

    rig.model.acknowledge();
    QVERIFY(!rig.model.openBox());
    QCOMPARE(rig.state().PuzzleIndex, 2u);
    QCOMPARE(rig.state().Pools[1][3], NoStone);
    QVERIFY(rig.model.isVisible("b15"));
    QCOMPARE(rig.model.element(elementIndex("Label3")).text, std::string("0"));
}

// The last life given up: the question, the message, then the name box;
// No to the name asks for it again, empty; Yes enters it, and only then is
// the game over.
void BoardModelTest::endOfGameWithNameEntry()
{
    Rig rig;
    rig.book.qualify = true;
    rig.lastLife(4321);

    rig.model.giveUpPuzzle();
    QCOMPARE(rig.open().kind, RequestKind::Question);
    QCOMPARE(rig.open().box, BoxKind::Warning);
    rig.model.answer(true);
    QCOMPARE(rig.open().kind, RequestKind::Message);
    QCOMPARE(rig.open().text,
             std::string("Leider haben Sie das Spiel verloren. Sie haben insgesamt 4321 Punkte erspielt."));
    QVERIFY(rig.book.calls.empty());  // the table waits for the OK
    rig.model.acknowledge();

    const Request nameBox{
        RequestKind::NameEntry, BoxKind::Information, "Bitte Name angeben", "Highscoreeintrag", "", 255};
    QCOMPARE(rig.open(), nameBox);
    QVERIFY(rig.state().Running);
    rig.model.enterName("Tom");
    QCOMPARE(rig.open().kind, RequestKind::Question);
    QCOMPARE(rig.open().box, BoxKind::Confirmation);
    QCOMPARE(rig.open().text, std::string("\"Tom\" übernehmen?"));
    rig.model.answer(false);
    QCOMPARE(rig.open(), nameBox);
    rig.model.enterName("Tim");
    QCOMPARE(rig.open().text, std::string("\"Tim\" übernehmen?"));
    QVERIFY(rig.book.entered.empty());
    rig.model.answer(true);

    QVERIFY(!rig.model.openBox());
    QVERIFY(!rig.state().Running);
    QCOMPARE(rig.book.entered, (std::vector<std::pair<std::int32_t, std::string>>{{4321, "Tim"}}));
    QCOMPARE(rig.book.calls, std::vector<std::int32_t>{4321});
    QCOMPARE(rig.front.boxes.size(), std::size_t(6));
}

void BoardModelTest::tableErrorBecomesErrorBox_data()
{
    QTest::addColumn<bool>("whenEntering");  // else when reading the table
    QTest::newRow("reading the table") << false;
    QTest::newRow("writing the entry") << true;
}

// An error of the table ends the game and shows the error box, captioned
// with the program's title; after its OK nothing more is asked.
void BoardModelTest::tableErrorBecomesErrorBox()
{
    QFETCH(bool, whenEntering);
    Rig rig;
    rig.book.qualify = true;
    if (whenEntering)
        rig.book.toThrowOnEnter = std::make_exception_ptr(IoError(101));
    else
        rig.book.toThrow = std::make_exception_ptr(IoError(5));
    rig.lastLife(300);
    rig.model.giveUpPuzzle();
    rig.model.answer(true);
    rig.model.acknowledge();
    if (whenEntering) {
        rig.model.enterName("Ute");
        rig.model.answer(true);
    }

    QVERIFY(rig.model.openBox());
    QVERIFY(rig.model.openBox()->errorReport);
    QCOMPARE(rig.open().kind, RequestKind::Message);
    QCOMPARE(rig.open().box, BoxKind::Error);
    QCOMPARE(rig.open().text, std::string(whenEntering ? "Zu wenig Speicherplatz." : "Dateizugriff verweigert."));
    QVERIFY(!rig.state().Running);
    rig.model.acknowledge();
    QVERIFY(!rig.model.openBox());
    // The board takes commands again.
    rig.model.newGame();
    QVERIFY(rig.state().Running);
}

// Each answer fits one kind of box; another kind's answer leaves the box open.
void BoardModelTest::answersOfAnotherKindAreIgnored()
{
    Rig rig;
    rig.lastLife(0);
    rig.model.giveUpPuzzle();
    rig.model.acknowledge();
    rig.model.enterName("x");
    QCOMPARE(rig.open().text, std::string(GiveUpText));
    rig.model.answer(true);
    QCOMPARE(rig.open().kind, RequestKind::Message);
    rig.model.answer(false);
    rig.model.enterName("x");
    QCOMPARE(rig.open().kind, RequestKind::Message);
    QVERIFY(rig.state().Running);
    rig.model.acknowledge();
    QVERIFY(!rig.model.openBox());
    QVERIFY(!rig.state().Running);  // 0 points: no name asked
}

// The front end runs a timer only while a stone is held, and hears of it
// only when that changes; sounds follow the switch.
void BoardModelTest::blinkTimerToldOnChangesOnly()
{
    Rig rig;
    rig.model.newGame();
    rig.front.told.clear();
    rig.click("b15");
    rig.click("b14");  // refused while b15 is held
    rig.model.press(RouterButton::Right, {620, 300});
    rig.model.setSoundOn(false);
    rig.click("b15");
    QCOMPARE(rig.front.told, (std::vector<std::string>{"blink on", "sound Aufnehmen", "sound Fehler", "blink off",
                                                       "sound Undo", "blink on"}));
    QVERIFY(rig.model.blinkRunning());
}

void BoardModelTest::onlyChangedElementsAreTold_data()
{
    QTest::addColumn<QString>("before");  // clicks, then ticks ("tick")
    QTest::addColumn<QString>("act");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("pick") << ""
                          << "b15" << QStringList{"b15"};
    QTest::newRow("refused pick") << "b15"
                                  << "b14" << QStringList{};
    QTest::newRow("tick") << "b15"
                          << "tick" << QStringList{"b15"};
    // b15 stays hidden and loses its picture; the button stays hidden.
    QTest::newRow("drop") << "b15"
                          << "p21" << QStringList{"b15", "p21"};
    QTest::newRow("click on an empty slot") << ""
                                            << "p22" << QStringList{};
}

// The front end redraws what looks different and nothing else.
void BoardModelTest::onlyChangedElementsAreTold()
{
    QFETCH(QString, before);
    QFETCH(QString, act);
    QFETCH(QStringList, changed);
    Rig rig;
    rig.model.newGame();
    auto run = [&](const QString& step) {
        if (step == QLatin1String("tick"))
            rig.model.blinkTick();
        else
            rig.click(step.toLatin1().constData());
    };
    for (const QString& step : before.split(u' ', Qt::SkipEmptyParts))
        run(step);
    rig.front.changed.clear();
    run(act);
    QStringList told;
    for (const std::string& name : rig.front.changed)
        told << QString::fromStdString(name);
    QCOMPARE(told, changed);
}

// A drop attempt sets the flush button anew, raised, even while a mouse
// button still holds it down.
void BoardModelTest::dropAttemptRaisesTheButton()
{
    Rig rig;
    rig.model.newGame();
    rig.click("b15");
    rig.game().FlushButtonShown = true;
    rig.model.redraw();
    const int button = elementIndex("switch");
    rig.model.press(RouterButton::Left, rig.centre("switch"));
    QCOMPARE(rig.model.element(button).picture, std::string("down"));
    rig.model.pressPlace(KeyPlace::p21);
    QVERIFY(rig.state().Pools[2][1] != NoStone);
    QCOMPARE(rig.model.element(button).picture, std::string("up"));
    QVERIFY(!rig.model.element(button).visible);  // the short track still holds stones
}

void BoardModelTest::titleNamesTheGame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("replay");
    QTest::addColumn<QString>("title");
    QTest::newRow("chosen") << int(GameKind::Chosen) << false << "Spiel 123456";
    QTest::newRow("daily") << int(GameKind::Daily) << false << "Tagesspiel 2026-12-15";
    QTest::newRow("daily replay") << int(GameKind::Daily) << true << "Tagesspiel 2026-12-15 (Wiederholung)";
    QTest::newRow("practice") << int(GameKind::Practice) << false << "Übung";
}

// The title follows the game in play, through the question before it, and
// "Neu" gives today's title back.
void BoardModelTest::titleNamesTheGame()
{
    QFETCH(int, kind);
    QFETCH(bool, replay);
    QFETCH(QString, title);
    Rig rig;
    rig.model.newGame();
    QCOMPARE(rig.model.gameTitle(), std::string());
    rig.front.told.clear();

    const auto k = static_cast<GameKind>(kind);
    const std::uint64_t number = k == GameKind::Daily ? *DailyGameNumber(Date{2026, 12, 15}) : 123456;
    rig.model.startGame({k, number, 20261215, replay});
    QCOMPARE(rig.model.gameTitle(), std::string());  // still asking
    rig.model.answer(true);
    QCOMPARE(QString::fromStdString(rig.model.gameTitle()), title);
    QCOMPARE(std::count(rig.front.told.begin(), rig.front.told.end(), "title"), 1);

    rig.model.newGame();
    rig.model.answer(true);
    QCOMPARE(rig.model.gameTitle(), std::string());
    QCOMPARE(std::count(rig.front.told.begin(), rig.front.told.end(), "title"), 2);
}

QTEST_APPLESS_MAIN(BoardModelTest)
#include "tst_boardmodel.moc"
