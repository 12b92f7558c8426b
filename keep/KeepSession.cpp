#include "keep/KeepSession.h"

#include "platform/IoError.h"
#include "text/Texts.h"

namespace tiraluk::keep {

namespace {

bool countsDiffer(Statistics a, Statistics b)
{
    for (int level = 1; level <= 3; ++level)
        a[level].msPlayed = b[level].msPlayed = 0;
    return a != b;
}

}  // namespace

void KeepSession::gameRead(const KeptGame& game)
{
    tally.currentRun = game.currentRun;
    game_ = game;
}

void KeepSession::statisticsRead(const Statistics& statistics)
{
    tally.statistics = statistics_ = statistics;
}

void KeepSession::resultsRead(const GameResults& results)
{
    tally.results = results_ = results;
}

void KeepSession::reviewRead(const PuzzleRecord& record)
{
    lastPuzzle_ = review_ = record;
}

KeptGame KeepSession::now(const GameState& state, const StepHistory& history) const
{
    return KeptGame{AsKept(state), tally.currentRun, AsKeptHistory(state, history)};
}

void KeepSession::commandDone(const GameState& state, const std::optional<PuzzleRecord>& lastPuzzle)
{
    if (lastPuzzle != lastPuzzle_)
        lastPuzzle_ = lastPuzzle;
    // The first start of a day's game makes every later one a replay,
    // whether or not the first has ended.
    if (state.Running && state.Kind == GameKind::Daily && !state.Replay)
        tally.results.markDailyStarted(state.DailyDate);
}

PartSet KeepSession::changes(const GameState& state, const StepHistory& history) const
{
    if (!keeping_)
        return 0;
    PartSet changed = 0;
    if (state.Running ? (!game_ || *game_ != now(state, history)) : game_.has_value())
        changed |= PartBit(KeptPart::Game);
    if (countsDiffer(tally.statistics, statistics_))
        changed |= PartBit(KeptPart::Statistics);
    if (tally.results != results_)
        changed |= PartBit(KeptPart::Results);
    if (lastPuzzle_ != review_)
        changed |= PartBit(KeptPart::Review);
    return changed;
}

std::string KeepSession::take(KeptPart part, const GameState& state, const StepHistory& history)
{
    switch (part) {
    case KeptPart::Game:
        if (!state.Running) {
            game_.reset();
            return {};
        }
        game_ = now(state, history);
        return EncodeKeptGame(*game_);
    case KeptPart::Statistics: statistics_ = tally.statistics; return EncodeStatistics(statistics_);
    case KeptPart::Results: results_ = tally.results; return EncodeGameResults(results_);
    case KeptPart::Review: review_ = lastPuzzle_; return review_ ? EncodeReviewRecord(*review_) : std::string();
    }
    return {};
}

DailyChoice KeepSession::dailyGame(Date day, Date today) const
{
    if (day > today)
        return {DailyOutcome::Future, {}};
    const auto number = DailyGameNumber(day);
    if (!number)
        return {DailyOutcome::NoGame, {}};
    const std::int32_t key = DateKey(day);
    const bool replay = !keeping_ || tally.results.dailyStarted(key);
    return {DailyOutcome::Start, GameStart{GameKind::Daily, *number, key, replay}};
}

std::string UnreadableText(KeptPart part, std::string_view aside)
{
    switch (part) {
    case KeptPart::Game:
        return fill(translate("Keep", "Das gesicherte Spiel kann nicht gelesen werden. Es wurde als \"%1\" "
                                      "beiseitegelegt; ein neues Spiel beginnt."),
                    {aside});
    case KeptPart::Statistics:
        return fill(translate("Keep", "Die Statistik kann nicht gelesen werden. Sie wurde als \"%1\" "
                                      "beiseitegelegt und beginnt von vorn."),
                    {aside});
    case KeptPart::Results:
        return fill(translate("Keep", "Die Ergebnisse der gewählten Spiele und Tagesspiele können nicht gelesen "
                                      "werden. Sie wurden als \"%1\" beiseitegelegt und beginnen von vorn."),
                    {aside});
    case KeptPart::Review:
        return fill(translate("Keep", "Der Rückblick auf das letzte Rätsel kann nicht gelesen werden. Er wurde als "
                                      "\"%1\" beiseitegelegt."),
                    {aside});
    }
    return {};
}

// A part of a newer version stays as it is, and nothing is kept.
std::string NewerText(KeptPart part)
{
    switch (part) {
    case KeptPart::Game:
        return translate("Keep", "Das gesicherte Spiel stammt von einer neueren Version von Tiraluk und bleibt "
                                 "unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht "
                                 "fortgesetzt.");
    case KeptPart::Statistics:
        return translate("Keep", "Die Statistik stammt von einer neueren Version von Tiraluk und bleibt "
                                 "unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht "
                                 "fortgesetzt.");
    case KeptPart::Results:
        return translate("Keep", "Die Ergebnisse der gewählten Spiele und Tagesspiele stammen von einer neueren "
                                 "Version von Tiraluk und bleiben unverändert. Dieses Spiel wird nicht gesichert "
                                 "und beim nächsten Start nicht fortgesetzt.");
    case KeptPart::Review:
        return translate("Keep", "Der Rückblick auf das letzte Rätsel stammt von einer neueren Version von Tiraluk "
                                 "und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start "
                                 "nicht fortgesetzt.");
    }
    return {};
}

std::string StepNewerText()
{
    return translate("Keep", "Ein unterbrochener Sicherungsschritt stammt von einer neueren Version von Tiraluk "
                             "und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start "
                             "nicht fortgesetzt.");
}

std::string StepUnreadableText(std::string_view aside)
{
    return fill(translate("Keep", "Ein unterbrochener Sicherungsschritt kann nicht gelesen werden. Er wurde als "
                                  "\"%1\" beiseitegelegt."),
                {aside});
}

std::string StepUnfinishedText(int ioCode)
{
    return fill(translate("Keep", "Ein unterbrochener Sicherungsschritt kann nicht beendet werden: %1. Dieses "
                                  "Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt."),
                {IoErrorText(ioCode)});
}

std::string WriteFailedText(int ioCode)
{
    return fill(translate("Keep", "Das Spiel kann nicht gesichert werden: %1."), {IoErrorText(ioCode)});
}

}  // namespace tiraluk::keep
