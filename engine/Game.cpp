#include "engine/Game.h"

#include "text/Texts.h"

namespace tiraluk {

namespace {

constexpr std::int32_t StartLives = 5;

// The boxes' texts, German as the catalogue's source (text/Texts.h); a
// request is made afresh each time it is asked for, so it speaks the
// language of that moment.
constexpr const char* TextContext = "Game";
constexpr const char* AbortGameQuestion = TL_TEXT("Game", "Möchten Sie das aktuelle Spiel wirklich abbrechen?");
constexpr const char* GiveUpQuestion =
    TL_TEXT("Game", "Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben.\nFortfahren?");
constexpr const char* NameCaption = TL_TEXT("Game", "Highscoreeintrag");
constexpr const char* NamePrompt = TL_TEXT("Game", "Bitte Name angeben");
constexpr int NameMaxLength = 255;  // characters = bytes in the table's Windows-1252
constexpr const char* LevelQuestion =
    TL_TEXT("Game", "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel "
                    "abgebrochen und ein neues begonnen.\nFortfahren?");
// %1 is the lives left, the points of the whole game, the name as stored.
constexpr const char* LostRoundMessage =
    TL_TEXT("Game", "Leider haben Sie diese Runde verloren. Aber Sie haben noch %1 Versuche.");
constexpr const char* LostGameMessage =
    TL_TEXT("Game", "Leider haben Sie das Spiel verloren. Sie haben insgesamt %1 Punkte erspielt.");
constexpr const char* NameQuestion = TL_TEXT("Game", "\"%1\" übernehmen?");
constexpr const char* AssistedScoreMessage =
    TL_TEXT("Game", "Mit Rückgängig gespielt: dieses Ergebnis kommt nicht in die Highscore-Liste.");

std::string shown(const char* source)
{
    return translate(TextContext, source);
}

// Track tags are 100 * track + place; pool tags are 10 * pool + slot.
constexpr int LongTrackId = 1;
constexpr int ShortTrackId = 2;

struct TrackPlace {
    int track;  // LongTrackId or ShortTrackId
    int place;
};
constexpr TrackPlace TrackPlaceOfTag(int tag)
{
    return {tag / 100, tag % 100};
}

struct PoolSlot {
    int pool;
    int slot;
};
constexpr PoolSlot PoolSlotOfTag(int tag)
{
    return {tag / 10, tag % 10};
}

constexpr int TrackTag(int track, int place)
{
    return 100 * track + place;
}

constexpr int SlotTag(int pool, int slot)
{
    return 10 * pool + slot;
}

}  // namespace

const char* SoundName(Sound sound)
{
    switch (sound) {
    case Sound::Pick: return "Aufnehmen";
    case Sound::Drop: return "Ablegen";
    case Sound::Refused: return "Fehler";
    case Sound::PutBack: return "Undo";
    case Sound::Flush: return "Flush";
    case Sound::PuzzleCleared: return "Sieg";
    case Sound::RoundLost: return "Verloren";
    }
    return "";
}

bool ContinuedFlushButtonShown(const GameState& kept)
{
    if (!kept.Running)
        return false;
    switch (kept.Pending) {
    case PendingStep::LostRound:
    case PendingStep::LostGame:
    case PendingStep::HighscoreName:
    case PendingStep::HighscoreConfirm:
    case PendingStep::AssistedScore: return false;
    default: break;
    }
    for (int n = 1; n <= ShortTrackLength; ++n)
        if (kept.ShortTrack[n] != NoStone)
            return false;
    return true;
}

std::string AssistedText(std::uint32_t undoCount)
{
    if (undoCount == 0)
        return {};
    return fill(translate("Game", "%1 × rückgängig"), {std::to_string(undoCount)});
}

Game::Game(Sounds& sounds, HighscoreBook& highscore, Random& random)
    : sounds_(sounds), highscore_(highscore), random_(random)
{}

void Game::report(MoveKind kind, int from, int to, SymbolId colour)
{
    if (moves_)
        moves_->moved(Move{kind, from, to, colour});
}

std::int32_t Game::puzzleBonus(int difficulty)
{
    switch (difficulty) {
    case LevelHard: return 5700;
    case LevelMedium: return 3350;
    case LevelEasy: return 1175;
    default: return 0;
    }
}

std::int32_t Game::perColourOnLoss(int difficulty)
{
    switch (difficulty) {
    case LevelHard: return 100;
    case LevelMedium: return 50;
    case LevelEasy: return 25;
    default: return 0;
    }
}

void Game::initialValues()
{
    state.Held = NoStone;
    state.ShowInfoOnActivate = true;
    state.Difficulty = LevelEasy;
    state.Points = 0;
    state.Lives = StartLives;
}

void Game::continueGame(const GameState& kept)
{
    const bool showInfo = state.ShowInfoOnActivate;
    state = kept;
    state.ShowInfoOnActivate = showInfo;
    state.Held = NoStone;
    state.HeldFromPool = false;
    state.FlushButtonShown = ContinuedFlushButtonShown(state);
}

// --- Small questions about the board -------------------------------------------

void Game::addPoints(std::int32_t points)
{
    state.Points += points;
}

int Game::stonesInPool(int pool) const
{
    int count = 0;
    for (int j = 1; j <= SlotCount; ++j)
        if (state.Pools[pool][j] != NoStone)
            ++count;
    return count;
}

bool Game::poolEmpty(int pool) const
{
    return stonesInPool(pool) == 0;
}

bool Game::shortTrackEmpty() const
{
    for (int n = 1; n <= ShortTrackLength; ++n)
        if (state.ShortTrack[n] != NoStone)
            return false;
    return true;
}

bool Game::isTrackTop(int track, int place) const
{
    return (track == LongTrackId && place == state.LongTrackTop) ||
           (track == ShortTrackId && place == state.ShortTrackTop);
}

int Game::solvedCount() const
{
    int count = 0;
    for (SymbolId k = 1; k <= ColourCount; ++k)
        if (state.ColourSolved[k])
            ++count;
    return count;
}

void Game::emptyPool(int pool)
{
    for (int j = 1; j <= SlotCount; ++j)
        state.Pools[pool][j] = NoStone;
}

// --- Dealing, counting, new game ---------------------------------------------

void Game::deal()
{
    state.FlushButtonShown = false;
    state.LongTrackTop = LongTrackLength;
    state.ShortTrackTop = ShortTrackLength;

    for (int i = 1; i <= PoolCount; ++i)
        emptyPool(i);
    for (SymbolId k = 1; k <= ColourCount; ++k)
        state.ColourSolved[k] = false;

    // Rejection sampling: a draw that hits a taken entry is simply repeated,
    // so the sequence of draws is part of what a fixed random source sees.
    // Every deal opens a stream of its own, so the k-th deal of a game is the
    // same whatever was played before it.
    state.PuzzleIndex += 1;
    state.FlushIndex = 0;
    random_.startStream(state.GameNumber, state.PuzzleIndex, 0);
    for (int d = 1; d <= DealSize; ++d)
        state.Deal[d] = NoStone;
    for (SymbolId k = 1; k <= ColourCount; ++k) {
        int placed = 0;
        while (placed < StonesPerColour) {
            const int d = random_.next(DealSize) + 1;
            if (state.Deal[d] == NoStone) {
                state.Deal[d] = k;
                ++placed;
            }
        }
    }

    for (int n = 1; n <= LongTrackLength; ++n)
        state.LongTrack[n] = state.Deal[n];
    for (int n = 1; n <= ShortTrackLength; ++n)
        state.ShortTrack[n] = state.Deal[LongTrackLength + n];
    report(MoveKind::Dealt, 0, 0, NoStone);
}

int Game::stonesInPools() const
{
    int count = 0;
    for (int i = 1; i <= PoolCount; ++i)
        count += stonesInPool(i);
    return count;
}

int FullPools(const GameState& state)
{
    int full = 0;
    for (int pool = 1; pool <= PoolCount; ++pool) {
        bool all = true;
        for (int slot = 1; slot <= SlotCount; ++slot)
            all = all && state.Pools[pool][slot] >= 1;
        full += all ? 1 : 0;
    }
    return full;
}

bool Game::roundIsLost() const
{
    return FullPools(state) >= state.Difficulty;
}

void Game::endSelection()
{
    state.Held = NoStone;
}

void Game::newGame()
{
    startGame(GameStart{});
}

void Game::startGame(const GameStart& start)
{
    if (waiting())
        return;
    if (state.Running) {
        state.Pending = PendingStep::ConfirmNewGame;
        state.PendingStart = start;
        return;
    }
    startNewGame(start);
}

// Practice games count for nothing: no statistics, no results.
bool Game::counted() const
{
    return events_ && state.Kind != GameKind::Practice;
}

// A game still running when a new one replaces it ends with the points it has.
void Game::endReplacedGame()
{
    if (!state.Running)
        return;
    if (state.Kind != GameKind::Practice)
        ++endedGames_;
    if (counted())
        events_->gameEnded(state);
}

void Game::startNewGame(const GameStart& start)
{
    endSelection();
    state.Running = true;
    state.Kind = start.kind;
    state.DailyDate = start.kind == GameKind::Daily ? start.date : 0;
    state.Replay = start.kind == GameKind::Daily && start.replay;
    // Plain and practice games without a number draw one when they begin,
    // each in its own space.
    state.GameNumber = start.number;
    if (start.number == 0 && start.kind == GameKind::Plain)
        state.GameNumber = random_.newGameNumber();
    else if (start.number == 0 && start.kind == GameKind::Practice)
        state.GameNumber = PracticeGameNumber(random_.newGameNumber());
    if (start.kind == GameKind::Daily)
        setLevel(LevelMedium);
    state.PuzzleIndex = 0;
    state.PuzzlesSolved = 0;
    state.UndoCount = 0;
    state.Lives = StartLives;
    state.Points = 0;
    deal();
}

// --- Pools, rounds, scoring -------------------------------------------------

void Game::checkPools()
{
    for (int i = 1; i <= PoolCount; ++i) {
        const SymbolId v = state.Pools[i][1];
        if (v == NoStone || state.Pools[i][2] != v || state.Pools[i][3] != v)
            continue;
        state.ColourSolved[v] = true;
        addPoints(PoolPoints);
        emptyPool(i);
        report(MoveKind::Solved, i, 0, v);
        checkPuzzleSolved();
    }
}

void Game::checkPuzzleSolved()
{
    if (solvedCount() < ColourCount)
        return;
    sounds_.play(Sound::PuzzleCleared);
    addPoints(puzzleBonus(state.Difficulty));
    state.PuzzlesSolved += 1;
    if (counted())
        events_->puzzleSolved(state.Difficulty);
    report(MoveKind::PuzzleCleared, puzzleBonus(state.Difficulty), 0, NoStone);
    deal();
}

// The colours solved in the puzzle being left still earn their bonus, then one
// life goes. Returns whether lives remain; after the last one the game has
// ended here, with its box and highscore entry.
bool Game::loseLife()
{
    addPoints(perColourOnLoss(state.Difficulty) * solvedCount());
    state.Lives -= 1;
    if (counted())
        events_->roundLost(state.Difficulty);
    if (state.Lives > 0)
        return true;
    if (state.Kind != GameKind::Practice)
        ++endedGames_;
    if (counted())
        events_->gameEnded(state);
    endGame();
    return false;
}

// The last life is gone: the message, then (once it is read) the highscore
// entry. The game runs until the entry is over, so a kept game would still
// hold the score to enter.
void Game::endGame()
{
    state.Pending = PendingStep::LostGame;
}

void Game::afterLostGameMessage()
{
    // The game is over whatever the table does: a failing file must not
    // leave a finished game running with no lives.
    if (state.Kind != GameKind::Plain) {
        state.Running = false;  // chosen, daily and practice games keep their results elsewhere
        return;
    }
    bool qualifies = false;
    try {
        qualifies = highscore_.qualifies(state.Points);
    } catch (...) {
        state.Running = false;
        throw;
    }
    // A game helped by undo keeps its score out of the table; the player
    // hears so only when it would have taken a place.
    if (qualifies && state.UndoCount > 0)
        state.Pending = PendingStep::AssistedScore;
    else if (qualifies)
        state.Pending = PendingStep::HighscoreName;
    else
        state.Running = false;
}

void Game::afterNameConfirmed()
{
    const std::string name = state.PendingName;
    state.PendingName.clear();
    try {
        highscore_.enter(state.Points, name);
    } catch (...) {
        state.Running = false;
        throw;
    }
    state.Running = false;
}

void Game::loseRound()
{
    sounds_.play(Sound::RoundLost);
    if (!loseLife())
        return;
    state.Pending = PendingStep::LostRound;
}

void Game::giveUpPuzzle()
{
    if (waiting() || !state.Running)
        return;
    state.Pending = PendingStep::ConfirmGiveUp;
}

void Game::giveUp()
{
    endSelection();
    if (!loseLife())
        return;
    deal();
}

void Game::chooseLevel(int tag)
{
    if (waiting())
        return;
    if (state.Running) {
        state.Pending = PendingStep::ConfirmLevel;
        state.PendingLevel = tag;
        return;
    }
    setLevel(tag);
}

void Game::setLevel(int tag)
{
    state.Difficulty = tag;
}

// --- Requests and answers -----------------------------------------------------

// Which answer a pending step takes.
RequestKind Game::requestKind() const
{
    switch (state.Pending) {
    case PendingStep::None: return RequestKind::None;
    case PendingStep::ConfirmNewGame:
    case PendingStep::ConfirmGiveUp:
    case PendingStep::ConfirmLevel:
    case PendingStep::HighscoreConfirm: return RequestKind::Question;
    case PendingStep::LostRound:
    case PendingStep::LostGame:
    case PendingStep::AssistedScore: return RequestKind::Message;
    case PendingStep::HighscoreName: return RequestKind::NameEntry;
    }
    return RequestKind::None;
}

Request Game::request() const
{
    auto question = [](BoxKind kind, std::string text) {
        return Request{RequestKind::Question, kind, std::move(text), {}, {}, 0};
    };
    auto message = [](std::string text) {
        return Request{RequestKind::Message, BoxKind::Information, std::move(text), {}, {}, 0};
    };
    switch (state.Pending) {
    case PendingStep::None: return {};
    case PendingStep::ConfirmNewGame: return question(BoxKind::Confirmation, shown(AbortGameQuestion));
    case PendingStep::ConfirmGiveUp: return question(BoxKind::Warning, shown(GiveUpQuestion));
    case PendingStep::ConfirmLevel: return question(BoxKind::Warning, shown(LevelQuestion));
    case PendingStep::LostRound: return message(fill(shown(LostRoundMessage), {std::to_string(state.Lives)}));
    case PendingStep::LostGame: return message(fill(shown(LostGameMessage), {std::to_string(state.Points)}));
    case PendingStep::HighscoreName:
        return Request{RequestKind::NameEntry, BoxKind::Information, shown(NamePrompt), shown(NameCaption), {},
                       NameMaxLength};
    case PendingStep::HighscoreConfirm:
        return question(BoxKind::Confirmation, fill(shown(NameQuestion), {state.PendingName}));
    case PendingStep::AssistedScore: return message(shown(AssistedScoreMessage));
    }
    return {};
}

void Game::answer(bool yes)
{
    const PendingStep step = state.Pending;
    if (requestKind() != RequestKind::Question)
        return;
    state.Pending = PendingStep::None;
    switch (step) {
    case PendingStep::ConfirmNewGame: {
        const GameStart start = state.PendingStart;
        state.PendingStart = {};
        if (yes) {
            endReplacedGame();
            startNewGame(start);
        }
        return;
    }
    case PendingStep::ConfirmGiveUp:
        if (yes)
            giveUp();
        return;
    case PendingStep::ConfirmLevel:
        if (yes) {
            endReplacedGame();
            setLevel(state.PendingLevel);
            state.Running = false;
            // Practice goes on as practice, with a fresh number, on the new level.
            startNewGame(GameStart{state.Kind == GameKind::Practice ? GameKind::Practice : GameKind::Plain});
        }
        state.PendingLevel = 0;
        return;
    case PendingStep::HighscoreConfirm:
        if (yes) {
            afterNameConfirmed();
        } else {
            // No: the name box again, empty as at first.
            state.PendingName.clear();
            state.Pending = PendingStep::HighscoreName;
        }
        return;
    default: return;
    }
}

void Game::acknowledge()
{
    const PendingStep step = state.Pending;
    if (requestKind() != RequestKind::Message)
        return;
    state.Pending = PendingStep::None;
    if (step == PendingStep::LostRound) {
        deal();
    } else if (step == PendingStep::LostGame) {
        afterLostGameMessage();
    } else if (step == PendingStep::AssistedScore) {
        state.Running = false;
    }
}

void Game::enterName(const std::string& nameUtf8)
{
    if (state.Pending != PendingStep::HighscoreName)
        return;
    state.PendingName = highscore_.nameAsStored(nameUtf8);
    state.Pending = PendingStep::HighscoreConfirm;
}

// --- Moves and the flush button ---------------------------------------------

void Game::trackStoneClicked(int tag)
{
    if (!state.Running || waiting())
        return;
    if (state.Held != NoStone) {
        sounds_.play(Sound::Refused);
        return;
    }
    state.HeldFromPool = false;
    const auto [track, place] = TrackPlaceOfTag(tag);
    if (!isTrackTop(track, place)) {
        sounds_.play(Sound::Refused);
        return;
    }
    state.Held = tag;
    report(MoveKind::Pick, tag, 0, track == LongTrackId ? state.LongTrack[place] : state.ShortTrack[place]);
    sounds_.play(Sound::Pick);
}

void Game::poolSlotClicked(int tag)
{
    if (waiting())
        return;
    if (state.Running) {
        if (state.Held == NoStone) {
            pickFromPool(tag);
        } else {
            const auto [pool, slot] = PoolSlotOfTag(tag);
            if (state.HeldFromPool)
                moveBetweenPools(pool, slot);
            else
                dropTrackStone(pool, slot);
            // Every drop attempt, refused or not, is followed by the checks.
            checkAfterDrop();
        }
    }
}

// A click on an empty slot with nothing held is no error: it plays nothing.
void Game::pickFromPool(int tag)
{
    const auto [pool, slot] = PoolSlotOfTag(tag);
    if (state.Pools[pool][slot] == NoStone)
        return;
    state.Held = tag;
    state.HeldFromPool = true;
    report(MoveKind::Pick, tag, 0, state.Pools[pool][slot]);
    sounds_.play(Sound::Pick);
}

// A pool stone may only go into a pool that is empty, so such a move can
// neither complete a pool nor fill one.
void Game::moveBetweenPools(int pool, int slot)
{
    if (!poolEmpty(pool)) {
        sounds_.play(Sound::Refused);
        return;
    }
    const auto [fromPool, fromSlot] = PoolSlotOfTag(state.Held);
    const SymbolId colour = state.Pools[fromPool][fromSlot];
    state.Pools[pool][slot] = colour;
    state.Pools[fromPool][fromSlot] = NoStone;
    state.Held = NoStone;
    report(MoveKind::Drop, SlotTag(fromPool, fromSlot), SlotTag(pool, slot), colour);
    sounds_.play(Sound::Drop);
}

// The held stone is always its track's top, so taking it lowers that top by one.
void Game::dropTrackStone(int pool, int slot)
{
    if (state.Pools[pool][slot] != NoStone) {
        sounds_.play(Sound::Refused);
        return;
    }
    const auto [track, place] = TrackPlaceOfTag(state.Held);
    const bool longTrack = track == LongTrackId;
    SymbolId& stone = longTrack ? state.LongTrack[place] : state.ShortTrack[place];
    std::int32_t& top = longTrack ? state.LongTrackTop : state.ShortTrackTop;
    const SymbolId colour = stone;
    stone = NoStone;
    top -= 1;
    state.Pools[pool][slot] = colour;
    state.Held = NoStone;
    report(MoveKind::Drop, TrackTag(track, place), SlotTag(pool, slot), colour);
    sounds_.play(Sound::Drop);
}

void Game::checkAfterDrop()
{
    checkPools();
    if (roundIsLost()) {
        loseRound();
        return;
    }
    state.FlushButtonShown = shortTrackEmpty();
}

bool Game::mayPick(int tag) const
{
    if (!state.Running || waiting() || state.Held != NoStone)
        return false;
    if (tag > 100) {
        const auto [track, place] = TrackPlaceOfTag(tag);
        return isTrackTop(track, place);
    }
    const auto [pool, slot] = PoolSlotOfTag(tag);
    return pool >= 1 && pool <= PoolCount && slot >= 1 && slot <= SlotCount && state.Pools[pool][slot] != NoStone;
}

bool Game::acceptsDrop(int tag) const
{
    if (!state.Running || waiting() || state.Held == NoStone || tag > 100)
        return false;
    const auto [pool, slot] = PoolSlotOfTag(tag);
    if (pool < 1 || pool > PoolCount || slot < 1 || slot > SlotCount)
        return false;
    return state.HeldFromPool ? poolEmpty(pool) : state.Pools[pool][slot] == NoStone;
}

void Game::returnLifted(bool heldFromPoolBefore)
{
    if (!state.Running || waiting() || state.Held == NoStone)
        return;
    const int held = state.Held;
    state.Held = NoStone;
    state.HeldFromPool = heldFromPoolBefore;
    report(MoveKind::PutBack, held, 0, NoStone);
}

void Game::boardPressed(MouseButton button)
{
    if (!state.Running || waiting() || button != MouseButton::Right || state.Held == NoStone)
        return;
    const int held = state.Held;
    state.Held = NoStone;
    report(MoveKind::PutBack, held, 0, NoStone);
    sounds_.play(Sound::PutBack);
}

void Game::flushPressed()
{
    // A flush refills every short-track place, so it needs that many stones,
    // and a track still holding stones would lose them.
    if (waiting() || !state.FlushButtonShown || !shortTrackEmpty() || state.Held != NoStone ||
        stonesInPools() < ShortTrackLength)
        return;
    sounds_.play(Sound::Flush);
    state.FlushIndex += 1;
    random_.startStream(state.GameNumber, state.PuzzleIndex, state.FlushIndex);
    for (int n = 1; n <= ShortTrackLength; ++n) {
        int i = 0;
        int j = 0;
        do {
            i = random_.next(PoolCount) + 1;
            j = random_.next(SlotCount) + 1;
        } while (state.Pools[i][j] == NoStone);
        state.ShortTrack[n] = state.Pools[i][j];
        state.Pools[i][j] = NoStone;
        report(MoveKind::Flushed, SlotTag(i, j), TrackTag(ShortTrackId, n), state.ShortTrack[n]);
    }
    state.ShortTrackTop = ShortTrackLength;
    state.FlushButtonShown = false;
}

// --- The game's own random source ----------------------------------------------

StreamRandom::StreamRandom(std::uint64_t numberSeed)
{
    seedNumbers(numberSeed);
}

void StreamRandom::seedNumbers(std::uint64_t seed)
{
    // The numbers get a stream no game stream uses (puzzle and flush all ones).
    numbers_ = Pcg32(SplitMix64(seed), ~std::uint64_t(0));
}

std::uint64_t StreamRandom::newGameNumber()
{
    return 1 + numbers_.below(static_cast<std::uint32_t>(MaxGameNumber));
}

void StreamRandom::startStream(std::uint64_t game, std::uint32_t puzzle, std::uint32_t flush)
{
    stream_ = GameStream(game, puzzle, flush);
}

int StreamRandom::next(int n)
{
    return n <= 1 ? 0 : static_cast<int>(stream_.below(static_cast<std::uint32_t>(n)));
}

}  // namespace tiraluk
