#include "board/ReviewSession.h"

#include "board/MenuTable.h"
#include "text/Texts.h"

#include <cmath>

namespace tiraluk {

namespace {

// Upright the review fills the column of open wood right of the frame, from
// its top to above the points' caption (Label1 at y 404); turned, the strip
// of open wood below the frame, over the points and lives, which a review
// does not change.
constexpr Rect PanelUpright{586, 8, 110, 390};
constexpr Rect PanelTurned{4, 537, 517, 161};
constexpr int Inset = 6;
constexpr int StepButtonGap = 2;

ReviewLayout makeLayout()
{
    ReviewLayout l;
    const Rect& u = PanelUpright;
    const int ux = u.x + Inset;
    const int uw = u.w - 2 * Inset;
    const Rect& t = PanelTurned;
    const int tx = t.x + Inset;
    const int tw = t.w - 2 * Inset;
    l.panel = {u, t};
    l.heading = {Rect{ux, u.y + 4, uw, 20}, Rect{tx, t.y + 3, 150, 18}};
    l.stepLine = {Rect{ux, u.y + 26, uw, 34}, Rect{tx + 150, t.y + 3, tw - 150, 18}};
    l.strip = {Rect{ux, u.y + 64, uw, 64}, Rect{tx, t.y + 24, tw, 34}};
    l.sentence = {Rect{ux, u.y + 134, uw, 180}, Rect{tx, t.y + 61, tw, 58}};
    // Four step buttons in a row, then the close button below them
    // (upright) or beside them (turned).
    const int uButton = (uw - 3 * StepButtonGap) / 4;
    const int tButton = 64;
    for (int i = 0; i < 4; ++i) {
        l.buttons[static_cast<std::size_t>(i)] = {
            Rect{ux + i * (uButton + StepButtonGap), u.y + u.h - 66, uButton, 26},
            Rect{tx + i * (tButton + StepButtonGap), t.y + t.h - 36, tButton, 30}};
    }
    l.buttons[static_cast<std::size_t>(ReviewCommand::Close)] = {
        Rect{ux, u.y + u.h - 34, uw, 28}, Rect{t.x + t.w - Inset - 160, t.y + t.h - 36, 160, 30}};
    return l;
}

std::string percent(double chance)
{
    return std::to_string(static_cast<int>(std::lround(chance * 100)));
}

}  // namespace

const ReviewLayout& ReviewLayoutOf()
{
    static const ReviewLayout layout = makeLayout();
    return layout;
}

LineRects ReviewControlRects()
{
    // Upright below the state line (which ends at y 124); turned at the
    // right end of the strip the invitation takes once no game runs.
    return {Rect{598, 132, 90, 28}, Rect{413, 552, 104, 32}};
}

std::optional<ReviewCommand> ReviewCommandAt(Point at, bool turned)
{
    const ReviewLayout& l = ReviewLayoutOf();
    for (int i = 0; i < ReviewCommandCount; ++i) {
        const LineRects& r = l.buttons[static_cast<std::size_t>(i)];
        if ((turned ? r.turned : r.upright).contains(at))
            return static_cast<ReviewCommand>(i);
    }
    return std::nullopt;
}

std::string ReviewButtonCaption(ReviewCommand command)
{
    switch (command) {
    case ReviewCommand::First: return "|◀";
    case ReviewCommand::Back: return "◀";
    case ReviewCommand::Forward: return "▶";
    case ReviewCommand::Last: return "▶|";
    case ReviewCommand::Close: return translate("Review", "Schließen");
    }
    return {};
}

std::string ReviewButtonName(ReviewCommand command)
{
    switch (command) {
    case ReviewCommand::First: return translate("Review", "Zum Anfang");
    case ReviewCommand::Back: return translate("Review", "Ein Zug zurück");
    case ReviewCommand::Forward: return translate("Review", "Ein Zug weiter");
    case ReviewCommand::Last: return translate("Review", "Zum letzten Zug");
    case ReviewCommand::Close: return translate("Review", "Rückblick schließen");
    }
    return {};
}

std::string ReviewTitle()
{
    return ItemCaption(MenuCommand::Review);
}

std::optional<ReviewSession> ReviewSession::Open(const PuzzleRecord& record)
{
    std::vector<GameState> positions = ReplayRecord(record);
    if (positions.empty())
        return std::nullopt;
    return ReviewSession(record, std::move(positions));
}

ReviewSession::ReviewSession(PuzzleRecord record, std::vector<GameState> positions)
    : record_(std::move(record)), positions_(std::move(positions))
{
    for (std::size_t i = 0; i < record_.steps.size(); ++i) {
        const RecordedStep& s = record_.steps[i];
        colours_.push_back(s.kind == RecordedStep::Kind::Drop ? StoneAtPlace(positions_[i], s.from) : NoStone);
    }
}

bool ReviewSession::canGo(ReviewCommand command) const
{
    switch (command) {
    case ReviewCommand::First:
    case ReviewCommand::Back: return step_ > 0;
    case ReviewCommand::Forward:
    case ReviewCommand::Last: return step_ < lastStep();
    case ReviewCommand::Close: return false;
    }
    return false;
}

bool ReviewSession::go(ReviewCommand command)
{
    if (!canGo(command))
        return false;
    switch (command) {
    case ReviewCommand::First: step_ = 0; break;
    case ReviewCommand::Back: --step_; break;
    case ReviewCommand::Forward: ++step_; break;
    case ReviewCommand::Last: step_ = lastStep(); break;
    case ReviewCommand::Close: break;
    }
    return true;
}

bool ReviewSession::accept(PuzzleReview review)
{
    if (review.moves.size() != record_.steps.size() || review.positions.size() != positions_.size())
        return false;
    for (std::size_t i = 0; i < review.moves.size(); ++i)
        if (!(review.moves[i].step == record_.steps[i]))
            return false;
    if (review.positions.front() != positions_.front())
        return false;
    review_ = std::move(review);
    return true;
}

std::vector<StripMark> ReviewSession::strip() const
{
    std::vector<StripMark> marks(positions_.size());
    for (std::size_t s = 0; s < marks.size(); ++s) {
        StripMark& m = marks[s];
        m.current = s == step_;
        if (!review_)
            continue;
        m.known = true;
        if (s == 0) {
            m.chance = m.chosen = review_->dealChance;
            continue;
        }
        const ReviewedMove& move = review_->moves[s - 1];
        m.chance = move.after;
        m.chosen = move.chosen;
        if (move.step.kind == RecordedStep::Kind::Flush && std::abs(move.luck()) > ReviewEpsilon)
            m.luck = move.luck() > 0 ? 1 : -1;
        m.turningPoint = review_->turningPoint && *review_->turningPoint == s - 1;
        m.narrowest = review_->narrowest && *review_->narrowest == s - 1;
    }
    return marks;
}

std::optional<std::size_t> ReviewSession::turningStep() const
{
    if (!review_ || !review_->turningPoint)
        return std::nullopt;
    return *review_->turningPoint + 1;
}

std::optional<std::size_t> ReviewSession::betterStep() const
{
    if (!review_ || !review_->turningPoint || !review_->better)
        return std::nullopt;
    return *review_->turningPoint;
}

std::optional<BetterMove> ReviewSession::betterShown() const
{
    const auto at = betterStep();
    if (!at || *at != step_)
        return std::nullopt;
    return review_->better;
}

int ReviewSession::shownMoveFrom() const
{
    if (step_ == 0)
        return 0;
    const RecordedStep& s = record_.steps[step_ - 1];
    return s.kind == RecordedStep::Kind::Drop ? s.from : 0;
}

int ReviewSession::shownMoveTo() const
{
    if (step_ == 0)
        return 0;
    const RecordedStep& s = record_.steps[step_ - 1];
    return s.kind == RecordedStep::Kind::Drop ? s.to : 0;
}

std::string ReviewSession::moveText(std::size_t move) const
{
    return MoveText(record_.steps[move], colours_[move]);
}

std::string ReviewSession::stepText() const
{
    if (step_ == 0)
        return translate("Review", "Anfang");
    return fill(translate("Review", "Zug %1 von %2"), {std::to_string(step_), std::to_string(lastStep())});
}

std::string ReviewSession::chanceText() const
{
    if (!review_)
        return translate("Review", "Chance: wird berechnet …");
    const double chance = step_ == 0 ? review_->dealChance : review_->moves[step_ - 1].after;
    return fill(translate("Review", "Chance %1 %"), {percent(chance)});
}

std::string ReviewSession::luckText() const
{
    return review_ && step_ > 0 ? LuckText(*review_, step_ - 1) : std::string();
}

std::string ReviewSession::sentence() const
{
    if (!review_)
        return translate("Review", "Die Chance jedes Zuges wird berechnet …");
    return ReviewSentence(*review_);
}

std::string ReviewSession::spokenStep() const
{
    std::string s = stepText() + ". ";
    if (step_ > 0) {
        std::string move = moveText(step_ - 1);
        // A sentence of its own: "der Stein ..." begins it as "Der Stein ...".
        if (!move.empty() && move[0] >= 'a' && move[0] <= 'z')
            move[0] = static_cast<char>(move[0] - 'a' + 'A');
        s += move + ". ";
    }
    s += chanceText() + ".";
    if (const std::string luck = luckText(); !luck.empty())
        s += " " + luck;
    if (turningStep() == step_ || betterStep() == step_)
        s += " " + ReviewSentence(*review_);
    return s;
}

std::string ReviewSession::spokenTurningPoint() const
{
    return review_ ? ReviewSentence(*review_) : std::string();
}

}  // namespace tiraluk
