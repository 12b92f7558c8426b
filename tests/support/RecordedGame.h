// A game of the real rules over stand-ins whose every move the puzzle's
// recorder hears, as the board model tells it. A test derives its own
// player from it; after a command it settles the recorder, as the board
// model does once a command is done.
#pragma once

#include "engine/Game.h"
#include "engine/PuzzleRecord.h"
#include "engine/Random.h"
#include "fakes/Fakes.h"

namespace tiraluk::test {

struct RecordedGame : MoveListener {
    fakes::FakeSounds sounds;
    fakes::FakeHighscore highscore;
    StreamRandom random;
    Game game{sounds, highscore, random};
    PuzzleRecorder recorder;

    RecordedGame() { game.setMoves(this); }
    RecordedGame(const RecordedGame&) = delete;
    RecordedGame& operator=(const RecordedGame&) = delete;
    void moved(const Move& move) override { recorder.moved(move, game.state); }
};

}  // namespace tiraluk::test
