// A practice game's hints on the board: which keyboard place a hint of the
// solver names, how the chance reads, and that the model's ring goes there
// so that Space or Return carries the hint out, in practice games only.
#include "board/BoardModel.h"
#include "board/PracticeHints.h"
#include "fakes/Fakes.h"

#include <QTest>

#include <optional>

using namespace tiraluk;

// Checks hints in two layers: tables of values for the free functions that turn a hint into a
// keyboard place and a chance into text, then key presses on a real BoardModel after showHint has
// moved its ring. The hints are built by hand, so no solver runs and each test fixes the kind and
// tag itself. In the ring test the steps build on each other, because each starts with the stone
// held or put back by the one before. HintKind is declared as a metatype so that it can travel
// through a QTest data column.
Q_DECLARE_METATYPE(tiraluk::HintKind)

namespace {

// Stands in the int column for an empty result, so it must differ from the value of each KeyPlace
// that a row expects.
constexpr int NoPlace = -1;

// book and random are declared before model because members are built in declaration order and the
// model's constructor takes both.
struct Rig {
    fakes::FakeHighscore book;
    fakes::FixedRandom random;
    BoardModel model{book, random};

    // The generator is seeded before the start, so the deal is repeatable. On this fresh model
    // startGame asks nothing first: the ring test can pick up a stone straight afterwards.
    explicit Rig(GameKind kind)
    {
        random.seed(5);
        model.initialValues();
        model.startGame(GameStart{kind, kind == GameKind::Plain ? 0 : std::uint64_t(77), 0, false});
    }
    const GameState& state() const { return model.state(); }
};

// The tag can stay 0 for Flush, PutBack and None, whose place does not come from it. The chance is
// a filler; these tests look at the place and at what a click does.
Hint hintOf(HintKind kind, int tag = 0)
{
    return Hint{kind, tag, ChanceBounds{1, 1}};
}

}  // namespace

class TestPracticeHints : public QObject {
    Q_OBJECT

private slots:
    // Tags are 100+n on the long track, 200+n on the short one and 10i+j for slot j of pool i;
    // held uses the same scheme. The rows take both ends of each track, 101 and 115, 201 and 206,
    // and then values just outside the ranges.
    void placeOfHint_data()
    {
        QTest::addColumn<HintKind>("kind");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("held");
        QTest::addColumn<int>("place");  // KeyPlace, or NoPlace
        QTest::addColumn<bool>("putBack");
        // A plain int, because a row's values must have exactly the type of their column; the
        // int(...) around each KeyPlace is there for the same reason.
        const int none = NoStone;
        QTest::newRow("long top 15") << HintKind::PickStone << 115 << none << int(KeyPlace::LongTrack) << false;
        QTest::newRow("long top 1") << HintKind::PickStone << 101 << none << int(KeyPlace::LongTrack) << false;
        QTest::newRow("short top 6") << HintKind::PickStone << 206 << none << int(KeyPlace::ShortTrack) << false;
        QTest::newRow("short top 1") << HintKind::PickStone << 201 << none << int(KeyPlace::ShortTrack) << false;
        QTest::newRow("slot 11") << HintKind::ClickSlot << 11 << none << int(KeyPlace::p11) << false;
        // With a stone from elsewhere in hand the place still follows the tag: 23 leads to p23
        // although 115 is held.
        QTest::newRow("slot 23") << HintKind::ClickSlot << 23 << 115 << int(KeyPlace::p23) << false;
        QTest::newRow("slot 31") << HintKind::ClickSlot << 31 << 12 << int(KeyPlace::p31) << false;
        QTest::newRow("slot 33") << HintKind::ClickSlot << 33 << none << int(KeyPlace::p33) << false;
        QTest::newRow("flush") << HintKind::Flush << 0 << none << int(KeyPlace::Switch) << false;
        // For PutBack the place comes from held, not from the tag: 109 is on the long track, 204
        // on the short one, 32 is slot 2 of pool 3. With nothing held there is no place to go back
        // to.
        QTest::newRow("back to long") << HintKind::PutBack << 0 << 109 << int(KeyPlace::LongTrack) << true;
        QTest::newRow("back to short") << HintKind::PutBack << 0 << 204 << int(KeyPlace::ShortTrack) << true;
        QTest::newRow("back to pool") << HintKind::PutBack << 0 << 32 << int(KeyPlace::p32) << true;
        QTest::newRow("back, nothing held") << HintKind::PutBack << 0 << none << NoPlace << false;
        QTest::newRow("stuck") << HintKind::None << 0 << none << NoPlace << false;
        QTest::newRow("below long") << HintKind::PickStone << 100 << none << NoPlace << false;
        QTest::newRow("above long") << HintKind::PickStone << 116 << none << NoPlace << false;
        QTest::newRow("above short") << HintKind::PickStone << 207 << none << NoPlace << false;
        QTest::newRow("slot 0") << HintKind::ClickSlot << 10 << none << NoPlace << false;
        QTest::newRow("slot 4") << HintKind::ClickSlot << 34 << none << NoPlace << false;
        QTest::newRow("pool 4") << HintKind::ClickSlot << 41 << none << NoPlace << false;
    }
    void placeOfHint()
    {
        QFETCH(HintKind, kind);
        QFETCH(int, tag);
        QFETCH(int, held);
        QFETCH(int, place);
        QFETCH(bool, putBack);
        const auto found = PlaceOfHint(hintOf(kind, tag), held);
        if (place == NoPlace) {
            QVERIFY(!found);
            return;
        }
        // A failed check leaves the function here, so the empty optional is not dereferenced
        // below.
        QVERIFY(found);
        QCOMPARE(int(found->place), place);
        QCOMPARE(found->putBack, putBack);
    }

    // The percentage is the rounded midpoint of the bounds, but 0 and 100 are kept for proven
    // results: 0.004 would round to 0 and gives 1, 0.996 would round to 100 and gives 99. In the
    // midpoint row the lower bound alone would round to 72 and the upper to 74, while their
    // middle, 0.73, gives 73.
    void chancePercent_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("percent");
        QTest::newRow("proven zero") << 0.0 << 1e-7 << 0;
        QTest::newRow("proven one") << 1 - 1e-7 << 1.0 << 100;
        QTest::newRow("tiny but possible") << 0.004 << 0.004 << 1;
        QTest::newRow("almost sure") << 0.996 << 0.996 << 99;
        QTest::newRow("73") << 0.73 << 0.73 << 73;
        QTest::newRow("midpoint of the bounds") << 0.7249995 << 0.7350005 << 73;
        QTest::newRow("half rounds up") << 0.505 << 0.505 << 51;
    }
    void chancePercent()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, percent);
        QCOMPARE(ChancePercent(ChanceBounds{lower, upper}), percent);
    }

    // A missing value means the chance is still being worked out; bounds of 0 and 0 are a real
    // result and must not be taken for missing.
    void chanceText()
    {
        QCOMPARE(ChanceText(ChanceBounds{0.73, 0.73}), std::string("Chance 73 %"));
        QCOMPARE(ChanceText(ChanceBounds{0, 0}), std::string("Chance 0 %"));
        QCOMPARE(ChanceText(std::nullopt), std::string("Chance wird berechnet ..."));
    }

    // The ring goes where the hint points and Space or Return (Click) does
    // what the hint says; a put-back hint makes Click put back only while
    // the ring stays on the held stone.
    void ringCarriesTheHintOut()
    {
        Rig rig(GameKind::Practice);
        QVERIFY(!rig.model.keyRingShown());
        QVERIFY(rig.model.showHint(hintOf(HintKind::PickStone, 100 + rig.state().LongTrackTop)));
        QVERIFY(rig.model.keyRingShown());
        QCOMPARE(rig.model.keyPlace(), KeyPlace::LongTrack);
        // Read before the click, so that the checks after the put-back compare with the position
        // from before the stone was taken.
        const int top = 100 + rig.state().LongTrackTop;
        rig.model.key(BoardKey::Click);
        QCOMPARE(rig.state().Held, top);

        // The ring is already on the long track, so its place shows no change; the next click
        // does, by putting the stone back instead of being refused.
        QVERIFY(rig.model.showHint(hintOf(HintKind::PutBack)));
        QCOMPARE(rig.model.keyPlace(), KeyPlace::LongTrack);
        rig.model.key(BoardKey::Click);
        QCOMPARE(rig.state().Held, NoStone);
        QCOMPARE(rig.state().LongTrackTop, top - 100);

        // Held again; the put-back hint, then the ring walks away and back:
        // a click on the held stone's place is refused as always.
        rig.model.key(BoardKey::Click);
        QCOMPARE(rig.state().Held, top);
        QVERIFY(rig.model.showHint(hintOf(HintKind::PutBack)));
        // Next and Previous cancel out, so the ring stands where the hint left it and the refusal
        // can come only from the dropped put-back.
        rig.model.key(BoardKey::Next);
        rig.model.key(BoardKey::Previous);
        rig.model.key(BoardKey::Click);
        QCOMPARE(rig.state().Held, top);

        // The refused click left the stone in hand, and this hint drops it: tag 22 is pool 2, slot
        // 2, hence Pools[2][2].
        QVERIFY(rig.model.showHint(hintOf(HintKind::ClickSlot, 22)));
        QCOMPARE(rig.model.keyPlace(), KeyPlace::p22);
        rig.model.key(BoardKey::Click);
        QCOMPARE(rig.state().Held, NoStone);
        QVERIFY(rig.state().Pools[2][2] != NoStone);
    }

    // Hints move nothing outside a running practice game, with a box open,
    // or towards a place that is not there.
    void hintsThatMoveNothing()
    {
        // Slot 33 has a place, as the table above shows, so the refusal here comes from the kind
        // of game.
        Rig plain(GameKind::Plain);
        QVERIFY(!plain.model.showHint(hintOf(HintKind::ClickSlot, 33)));
        QVERIFY(!plain.model.keyRingShown());

        Rig chosen(GameKind::Chosen);
        QVERIFY(!chosen.model.showHint(hintOf(HintKind::ClickSlot, 33)));

        // The kind of game is right this time. Flush does name a place, but its switch is hidden;
        // None names no place at all.
        Rig practice(GameKind::Practice);
        QVERIFY(!practice.model.isVisible("switch"));
        QVERIFY(!practice.model.showHint(hintOf(HintKind::Flush)));
        QVERIFY(!practice.model.showHint(hintOf(HintKind::None)));
        QVERIFY(!practice.model.keyRingShown());

        // The practice game is still in play behind the question, so the open box is what refuses
        // a slot hint that has a place.
        practice.model.newGame();  // asks first: a box is open
        QVERIFY(practice.model.openBox());
        QVERIFY(!practice.model.showHint(hintOf(HintKind::ClickSlot, 33)));
        QVERIFY(!practice.model.keyRingShown());
    }
};

QTEST_GUILESS_MAIN(TestPracticeHints)
#include "tst_practicehints.moc"
