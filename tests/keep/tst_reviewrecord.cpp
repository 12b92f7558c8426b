// The last finished puzzle's record: what the recorder writes down from the
// rules' reports (drops, a flush's actual draw, undo and redo, how the
// puzzle ended), that a replay shows each position as it was, and the kept
// bytes: read back whole, refused when damaged or unplayable, left alone
// when newer.
#include "engine/PuzzleRecord.h"
#include "keep/ReviewRecord.h"

#include "fakes/Fakes.h"
#include "support/RecordedGame.h"

#include <QTest>

using namespace tiraluk;
using namespace tiraluk::keep;

namespace {

// A game whose every move and command the recorder hears, as the board
// model tells it.
struct Played : test::RecordedGame {
    template <typename Command>
    void run(Command command)
    {
        command();
        recorder.settle(game.state);
    }
    void drop(int from, int to)
    {
        run([&] {
            if (from > 100)
                game.trackStoneClicked(from);
            else
                game.poolSlotClicked(from);
            game.poolSlotClicked(to);
        });
    }
    // A deal of its own: the short track holds colours 1..6 from place 1.
    void fixedDeal(int difficulty)
    {
        GameState& s = game.state;
        s = GameState{};
        s.Running = true;
        s.Lives = 5;
        s.Held = NoStone;
        s.Difficulty = difficulty;
        s.GameNumber = 4711;
        s.PuzzleIndex = 1;
        const int longTrack[] = {7, 7, 7, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6};
        for (int i = 1; i <= LongTrackLength; ++i)
            s.LongTrack[i] = longTrack[i - 1];
        for (int i = 1; i <= ShortTrackLength; ++i)
            s.ShortTrack[i] = i;
        for (int p = 1; p <= PoolCount; ++p)
            for (int q = 1; q <= SlotCount; ++q)
                s.Pools[p][q] = NoStone;
        s.LongTrackTop = LongTrackLength;
        s.ShortTrackTop = ShortTrackLength;
        recorder.moved(Move{MoveKind::Dealt, 0, 0, NoStone}, s);
    }
    // The short track's six stones into pools 1 and 2: the flush button shows.
    void emptyShortTrack()
    {
        const int to[] = {11, 12, 13, 21, 22, 23};
        for (int i = 0; i < ShortTrackLength; ++i)
            drop(200 + ShortTrackLength - i, to[i]);
    }
};

bool SameBoard(const GameState& a, const GameState& b)
{
    return a.LongTrack == b.LongTrack && a.ShortTrack == b.ShortTrack && a.Pools == b.Pools &&
           a.LongTrackTop == b.LongTrackTop && a.ShortTrackTop == b.ShortTrackTop && a.ColourSolved == b.ColourSolved;
}

std::string withCrc(std::string bytes)
{
    const std::uint32_t crc = Crc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    return bytes;
}

}  // namespace

class TestReviewRecord : public QObject {
    Q_OBJECT

private slots:
    // A real deal on the hard level, every stone dropped into the first
    // pool until the round is lost: the record ends lost, and its replay
    // shows the board after each step as the game showed it.
    void lostPuzzleReplaysAsPlayed()
    {
        Played p;
        p.game.state.Difficulty = LevelHard;
        p.game.state.Lives = 5;
        p.game.state.GameNumber = 321;
        p.game.state.Running = true;
        p.game.state.Held = NoStone;
        p.game.deal();
        std::vector<GameState> seen{p.game.state};
        int slot = 1;
        while (p.game.state.Pending == PendingStep::None) {
            p.drop(100 + p.game.state.LongTrackTop, 10 + slot);
            seen.push_back(p.game.state);
            slot = p.game.state.Pools[1][1] == NoStone ? 1 : slot + 1;
        }
        QCOMPARE(p.game.state.Pending, PendingStep::LostRound);
        QVERIFY(p.recorder.last().has_value());
        const PuzzleRecord& record = *p.recorder.last();
        QCOMPARE(record.end, PuzzleEnd::Lost);
        QCOMPARE(record.steps.size(), seen.size() - 1);
        const std::vector<GameState> replayed = ReplayRecord(record);
        QCOMPARE(replayed.size(), seen.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            QVERIFY2(SameBoard(replayed[i], seen[i]), qPrintable(QString("position %1").arg(i)));
        // The next deal starts a record of its own; the lost one stays last.
        p.run([&] { p.game.acknowledge(); });
        QCOMPARE(p.recorder.last()->end, PuzzleEnd::Lost);
        QCOMPARE(p.recorder.last()->steps.size(), record.steps.size());
    }

    // A flush's draw comes from the game's stream: the record holds the
    // slots it actually took, and the replay lays the same stones.
    void flushKeepsItsActualDraw()
    {
        Played p;
        p.fixedDeal(LevelEasy);
        p.emptyShortTrack();
        QVERIFY(p.game.state.FlushButtonShown);
        p.run([&] { p.game.flushPressed(); });
        const GameState afterFlush = p.game.state;
        p.run([&] {
            p.game.giveUpPuzzle();
            p.game.answer(true);
        });
        QVERIFY(p.recorder.last().has_value());
        const PuzzleRecord& record = *p.recorder.last();
        QCOMPARE(record.end, PuzzleEnd::GivenUp);
        QCOMPARE(record.steps.size(), std::size_t(7));
        QCOMPARE(record.steps.back().kind, RecordedStep::Kind::Flush);
        const std::vector<GameState> replayed = ReplayRecord(record);
        QCOMPARE(replayed.size(), std::size_t(8));
        QVERIFY(SameBoard(replayed.back(), afterFlush));
    }

    // Undo takes the step out of the record, redo puts it back, and a new
    // step after an undo forgets the undone one.
    void undoAndRedoFollowTheBoard()
    {
        Played p;
        p.fixedDeal(LevelEasy);
        p.drop(206, 11);
        p.drop(205, 12);
        p.recorder.undone();
        p.recorder.redone();
        p.recorder.undone();
        p.game.state.ShortTrack[5] = 5;  // the board as the undo left it
        p.game.state.ShortTrackTop = 5;
        p.game.state.Pools[1][2] = NoStone;
        p.drop(205, 21);
        p.recorder.redone();  // nothing left to redo
        p.run([&] {
            p.game.giveUpPuzzle();
            p.game.answer(true);
        });
        const PuzzleRecord& record = *p.recorder.last();
        QCOMPARE(record.steps.size(), std::size_t(2));
        QCOMPARE(record.steps[1].to, 21);
        QVERIFY(IsPlayableRecord(record));
    }

    // Records the rules cannot play are refused, whichever step is wrong.
    void unplayableRecordsAreRefused_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("a colour dealt four times") << 0;
        QTest::newRow("a stone that is not its track's top") << 1;
        QTest::newRow("a draw from an empty slot") << 2;
        QTest::newRow("a draw taking one slot twice") << 3;
        QTest::newRow("an end the board does not show") << 4;
        QTest::newRow("a step after the round was lost") << 5;
        QTest::newRow("a drop onto a full slot") << 6;
    }
    void unplayableRecordsAreRefused()
    {
        QFETCH(int, fault);
        Played p;
        p.fixedDeal(LevelEasy);
        p.emptyShortTrack();
        p.run([&] { p.game.flushPressed(); });
        p.run([&] {
            p.game.giveUpPuzzle();
            p.game.answer(true);
        });
        PuzzleRecord record = *p.recorder.last();
        QVERIFY(IsPlayableRecord(record));
        switch (fault) {
        case 0: record.longTrack[1] = 1; break;
        case 1: record.steps[0].from = 205; break;
        case 2: record.steps.back().draw[0] = 31; break;
        case 3: record.steps.back().draw[1] = record.steps.back().draw[0]; break;
        case 4: record.end = PuzzleEnd::Lost; break;
        case 5: {
            Played hard;
            hard.fixedDeal(LevelHard);
            hard.drop(206, 11);
            hard.drop(205, 12);
            hard.drop(204, 13);
            record = *hard.recorder.last();
            QCOMPARE(record.end, PuzzleEnd::Lost);
            QVERIFY(IsPlayableRecord(record));
            record.steps.push_back(RecordedStep{RecordedStep::Kind::Drop, 203, 21, {}});
            break;
        }
        case 6: record.steps[1].to = 11; break;
        }
        QVERIFY(!IsPlayableRecord(record));
        QCOMPARE(DecodeReviewRecord(EncodeReviewRecord(record)).fault, ReadFault::Damaged);
    }

    void bytesReadBackWhole()
    {
        Played p;
        p.fixedDeal(LevelMedium);
        p.emptyShortTrack();
        p.run([&] { p.game.flushPressed(); });
        p.run([&] {
            p.game.giveUpPuzzle();
            p.game.answer(true);
        });
        const PuzzleRecord record = *p.recorder.last();
        const std::string bytes = EncodeReviewRecord(record);
        const ReviewRecordRead read = DecodeReviewRecord(bytes);
        QCOMPARE(read.fault, ReadFault::None);
        QVERIFY(read.record == record);
        // Cut short, a wrong checksum, or another file's mark: damaged.
        QCOMPARE(DecodeReviewRecord(bytes.substr(0, bytes.size() - 5)).fault, ReadFault::Damaged);
        std::string flipped = bytes;
        flipped[10] = static_cast<char>(flipped[10] ^ 1);
        QCOMPARE(DecodeReviewRecord(flipped).fault, ReadFault::Damaged);
        std::string other = bytes.substr(0, bytes.size() - 4);
        other[3] = 'X';
        QCOMPARE(DecodeReviewRecord(withCrc(other)).fault, ReadFault::Damaged);
        // A newer version is that version's to read.
        std::string newer = bytes.substr(0, bytes.size() - 4);
        newer[4] = 2;
        QCOMPARE(DecodeReviewRecord(withCrc(newer)).fault, ReadFault::Newer);
    }

    // A game continued from an earlier run records nothing until its next
    // deal: the start of its puzzle is not known.
    void continuedPuzzleIsNotRecorded()
    {
        Played p;
        p.fixedDeal(LevelEasy);
        p.recorder.forgetOpen();
        p.drop(206, 11);
        p.run([&] {
            p.game.giveUpPuzzle();
            p.game.answer(true);
        });
        QVERIFY(!p.recorder.last().has_value());
    }
};

QTEST_GUILESS_MAIN(TestReviewRecord)
#include "tst_reviewrecord.moc"
