#include "board/PuzzleReview.h"

#include "board/BoardNames.h"
#include "text/Texts.h"

#include <bit>
#include <cmath>

namespace tiraluk {

namespace {

std::string percent(double chance)
{
    return std::to_string(static_cast<int>(std::lround(chance * 100)));
}

int solvedColours(const GameState& s)
{
    int n = 0;
    for (int c = 1; c <= ColourCount; ++c)
        n += s.ColourSolved[c] ? 1 : 0;
    return n;
}

std::optional<double> chanceOf(const Solver& solver, const GameState& s)
{
    if (solvedColours(s) == ColourCount)
        return 1.0;
    if (FullPools(s) >= s.Difficulty)
        return 0.0;
    const auto bounds = solver.chance(Position::fromState(s));
    if (!bounds)
        return std::nullopt;
    return bounds->lower;
}

// The flush's chance over every draw it could make: each short-track place
// in turn takes a stone from a pool slot still holding one, all equally
// likely, so every ordered choice of six of the pools' stones is as likely
// as any other.
std::optional<double> flushChance(const Solver& solver, const GameState& before)
{
    std::vector<int> slots;
    for (int p = 1; p <= PoolCount; ++p)
        for (int q = 1; q <= SlotCount; ++q)
            if (before.Pools[p][q] != NoStone)
                slots.push_back(10 * p + q);
    Position base = Position::fromState(before);
    base.switchVisible = false;
    base.shortTrackTop = ShortTrackLength;
    double sum = 0;
    long count = 0;
    bool known = true;
    std::vector<bool> taken(slots.size(), false);
    auto place = [&](auto&& self, int n, Position& p) -> void {
        if (!known)
            return;
        if (n > ShortTrackLength) {
            const auto bounds = solver.chance(p);
            if (!bounds) {
                known = false;
                return;
            }
            sum += bounds->lower;
            ++count;
            return;
        }
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (taken[i])
                continue;
            const int pool = slots[i] / 10;
            const int slot = slots[i] % 10;
            taken[i] = true;
            p.shortTrack[n] = p.pools[pool][slot];
            p.pools[pool][slot] = NoStone;
            self(self, n + 1, p);
            p.pools[pool][slot] = p.shortTrack[n];
            p.shortTrack[n] = NoStone;
            taken[i] = false;
        }
    };
    place(place, 1, base);
    if (!known || count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count);
}

std::string colourWord(SymbolId colour)
{
    std::string name = ColourName(colour);
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

std::string stoneText(int from, SymbolId colour)
{
    const std::string c = colourWord(colour);
    if (from > 200)
        return fill(translate("Review", "der oberste Stein der kurzen Bahn (%1)"), {c});
    if (from > 100)
        return fill(translate("Review", "der oberste Stein der langen Bahn (%1)"), {c});
    return fill(translate("Review", "der Stein aus Kreis %1 (%2)"), {std::to_string(from / 10), c});
}

std::string capitalised(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

SymbolId StoneAtPlace(const GameState& s, int tag)
{
    if (tag > 200)
        return s.ShortTrack[tag - 200];
    if (tag > 100)
        return s.LongTrack[tag - 100];
    return s.Pools[tag / 10][tag % 10];
}

std::optional<PuzzleReview> ReviewPuzzle(const PuzzleRecord& record, Solver& solver, const std::atomic<bool>* cancel)
{
    PuzzleReview review;
    review.end = record.end;
    review.positions = ReplayRecord(record);
    if (review.positions.empty())
        return std::nullopt;
    const Position deal = Position::fromState(review.positions.front());
    if (solver.solve(deal, cancel) != Solver::Outcome::Solved)
        return std::nullopt;
    const auto dealChance = chanceOf(solver, review.positions.front());
    if (!dealChance)
        return std::nullopt;
    review.dealChance = *dealChance;
    for (std::size_t i = 0; i < record.steps.size(); ++i) {
        const GameState& before = review.positions[i];
        const GameState& after = review.positions[i + 1];
        ReviewedMove move;
        move.step = record.steps[i];
        const auto b = chanceOf(solver, before);
        const auto a = chanceOf(solver, after);
        std::optional<double> c = a;
        if (move.step.kind == RecordedStep::Kind::Flush)
            c = flushChance(solver, before);
        else
            move.colour = StoneAtPlace(before, move.step.from);
        if (!b || !a || !c)
            return std::nullopt;
        move.before = *b;
        move.after = *a;
        move.chosen = *c;
        review.moves.push_back(move);
    }
    MarkTurningPoint(review);
    if (review.turningPoint) {
        const GameState& at = review.positions[*review.turningPoint];
        const Position p = Position::fromState(at);
        const auto first = solver.hint(p, NoStone, false);
        if (first && first->kind == HintKind::Flush) {
            review.better = BetterMove{true, 0, 0, NoStone};
        } else if (first && (first->kind == HintKind::PickStone || first->kind == HintKind::ClickSlot)) {
            const auto second = solver.hint(p, first->tag, first->kind == HintKind::ClickSlot);
            if (second && second->kind == HintKind::ClickSlot)
                review.better = BetterMove{false, first->tag, second->tag, StoneAtPlace(at, first->tag)};
        }
    }
    return review;
}

void MarkTurningPoint(PuzzleReview& review)
{
    review.turningPoint.reset();
    review.narrowest.reset();
    double worst = ReviewEpsilon;
    for (std::size_t i = 0; i < review.moves.size(); ++i) {
        if (review.moves[i].cost() > worst) {
            worst = review.moves[i].cost();
            review.turningPoint = i;
        }
    }
    if (review.end == PuzzleEnd::Cleared) {
        double lowest = 1 - ReviewEpsilon;
        for (std::size_t i = 0; i < review.moves.size(); ++i) {
            if (review.moves[i].after < lowest) {
                lowest = review.moves[i].after;
                review.narrowest = i;
            }
        }
    }
}

std::string MoveText(const RecordedStep& step, SymbolId colour)
{
    if (step.kind == RecordedStep::Kind::Flush)
        return translate("Review", "der Rückholknopf");
    return fill(translate("Review", "%1 in Kreis %2"), {stoneText(step.from, colour), std::to_string(step.to / 10)});
}

std::string ReviewSentence(const PuzzleReview& review)
{
    if (review.dealChance <= ReviewEpsilon)
        return translate("Review", "Dieses Rätsel war von seinem Anfang an nicht zu lösen: kein Zug war falsch.");
    if (review.turningPoint) {
        const std::size_t i = *review.turningPoint;
        const ReviewedMove& m = review.moves[i];
        std::string s = fill(translate("Review", "Zug %1: %2"), {std::to_string(i + 1), MoveText(m.step, m.colour)});
        if (m.chosen <= ReviewEpsilon)
            s += " " + translate("Review", "— danach war das Rätsel nicht mehr zu lösen.");
        else
            s += " " + fill(translate("Review", "— danach sank die Chance von %1 % auf %2 %."),
                            {percent(m.before), percent(m.chosen)});
        if (review.better) {
            const BetterMove& b = *review.better;
            std::string other;
            if (b.flush)
                other = translate("Review", "der Rückholknopf");
            else if (m.step.kind != RecordedStep::Kind::Flush && b.from == m.step.from)
                other = fill(translate("Review", "Kreis %1"), {std::to_string(b.to / 10)});
            else
                other = fill(translate("Review", "%1 in Kreis %2"),
                             {stoneText(b.from, b.colour), std::to_string(b.to / 10)});
            s += " " + fill(translate("Review", "%1 hätte es offen gehalten."), {capitalised(other)});
        }
        return s;
    }
    if (review.end == PuzzleEnd::Cleared) {
        if (review.narrowest) {
            const std::size_t i = *review.narrowest;
            return fill(translate("Review", "Gelöst. Am knappsten war es nach Zug %1: die Chance stand bei %2 %."),
                        {std::to_string(i + 1), percent(review.moves[i].after)});
        }
        return translate("Review", "Gelöst, und zu keinem Zeitpunkt in Gefahr.");
    }
    return translate("Review", "Kein Zug hat die Chance verringert.");
}

std::string LuckText(const PuzzleReview& review, std::size_t move)
{
    if (move >= review.moves.size())
        return {};
    const ReviewedMove& m = review.moves[move];
    if (m.step.kind != RecordedStep::Kind::Flush || std::abs(m.luck()) <= ReviewEpsilon)
        return {};
    return fill(m.luck() > 0 ? translate("Review", "Glück beim Rückholen: die Chance stieg von %1 % auf %2 %.")
                             : translate("Review", "Pech beim Rückholen: die Chance fiel von %1 % auf %2 %."),
                {percent(m.chosen), percent(m.after)});
}

namespace {

constexpr std::uint8_t ReviewBytesVersion = 1;

struct Writer {
    std::vector<std::uint8_t> out;
    void u8(std::uint8_t v) { out.push_back(v); }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void f64(double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
};

struct Reader {
    std::span<const std::uint8_t> in;
    std::size_t at = 0;
    bool ok = true;
    std::uint64_t take(int bytes)
    {
        if (!ok || in.size() - at < static_cast<std::size_t>(bytes)) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<std::uint64_t>(in[at++]) << (8 * i);
        return v;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::int8_t i8() { return static_cast<std::int8_t>(u8()); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    double chance()
    {
        const double v = std::bit_cast<double>(take(8));
        if (!(v >= 0 && v <= 1))
            ok = false;
        return v;
    }
};

bool isColourOrNone(int c)
{
    return c == NoStone || (c >= 1 && c <= ColourCount);
}

bool isPlace(int tag)
{
    const int pool = tag / 10;
    const int slot = tag % 10;
    return (tag > 100 && tag <= 100 + LongTrackLength) || (tag > 200 && tag <= 200 + ShortTrackLength) ||
           (tag < 100 && pool >= 1 && pool <= PoolCount && slot >= 1 && slot <= SlotCount);
}

}  // namespace

std::vector<std::uint8_t> EncodeReview(const PuzzleReview& review)
{
    Writer w;
    for (const char c : {'T', 'L', 'R', 'A'})
        w.u8(static_cast<std::uint8_t>(c));
    w.u8(ReviewBytesVersion);
    w.u8(static_cast<std::uint8_t>(review.end));
    w.f64(review.dealChance);
    w.u32(static_cast<std::uint32_t>(review.moves.size()));
    for (const ReviewedMove& m : review.moves) {
        w.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(m.colour)));
        w.f64(m.before);
        w.f64(m.chosen);
        w.f64(m.after);
    }
    w.u32(review.turningPoint ? static_cast<std::uint32_t>(*review.turningPoint + 1) : 0);
    const std::optional<BetterMove>& b = review.better;
    w.u8(!b ? 0 : b->flush ? 2 : 1);
    w.u8(b && !b->flush ? static_cast<std::uint8_t>(b->from) : 0);
    w.u8(b && !b->flush ? static_cast<std::uint8_t>(b->to) : 0);
    w.u8(static_cast<std::uint8_t>(static_cast<std::int8_t>(b && !b->flush ? b->colour : NoStone)));
    w.u32(review.narrowest ? static_cast<std::uint32_t>(*review.narrowest + 1) : 0);
    return w.out;
}

std::optional<PuzzleReview> DecodeReview(std::span<const std::uint8_t> bytes, const PuzzleRecord& record)
{
    Reader r{bytes};
    for (const char c : {'T', 'L', 'R', 'A'})
        if (r.u8() != static_cast<std::uint8_t>(c))
            return std::nullopt;
    if (r.u8() != ReviewBytesVersion)
        return std::nullopt;
    PuzzleReview review;
    const std::uint8_t end = r.u8();
    if (end != static_cast<std::uint8_t>(record.end))
        return std::nullopt;
    review.end = record.end;
    review.dealChance = r.chance();
    const std::uint32_t count = r.u32();
    if (!r.ok || count != record.steps.size())
        return std::nullopt;
    for (const RecordedStep& step : record.steps) {
        ReviewedMove m;
        m.step = step;
        m.colour = r.i8();
        m.before = r.chance();
        m.chosen = r.chance();
        m.after = r.chance();
        if (!r.ok || !isColourOrNone(m.colour))
            return std::nullopt;
        review.moves.push_back(m);
    }
    const std::uint32_t turning = r.u32();
    const std::uint8_t better = r.u8();
    const int from = r.u8();
    const int to = r.u8();
    const int colour = r.i8();
    const std::uint32_t narrowest = r.u32();
    if (!r.ok || r.at != bytes.size() || turning > count || narrowest > count || better > 2)
        return std::nullopt;
    if (turning > 0)
        review.turningPoint = turning - 1;
    if (narrowest > 0)
        review.narrowest = narrowest - 1;
    if (better == 2) {
        review.better = BetterMove{true, 0, 0, NoStone};
    } else if (better == 1) {
        if (!isPlace(from) || !isPlace(to) || to > 100 || !isColourOrNone(colour))
            return std::nullopt;
        review.better = BetterMove{false, from, to, colour};
    }
    review.positions = ReplayRecord(record);
    if (review.positions.empty())
        return std::nullopt;
    return review;
}

}  // namespace tiraluk
