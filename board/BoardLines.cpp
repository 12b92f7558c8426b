#include "board/BoardLines.h"

#include "text/Texts.h"

namespace tiraluk {

namespace {

// Upright, the column of open ground right of the frame holds both lines:
// the state above, the invitation below it, down to the caption of the
// points (Label1 at y 404). Turned, the invitation lies across the frame's
// right leg, above the points and lives (which stand at y 598 there), and
// the state in the strip below them.
constexpr Rect StateUpright{592, 12, 102, 112};
constexpr Rect StateTurned{8, 673, 509, 25};
// The upright box grows downwards with its controls, at most to y 396.
constexpr Rect InvitationUpright{592, 132, 102, 264};
constexpr int UprightTextHeight = 150;
constexpr Rect InvitationTurned{8, 541, 509, 54};

// Controls: upright stacked at the box's foot in their order, turned side by
// side from the box's right end leftwards, so the first (the next game)
// keeps its place when a later one joins the line, as the introduction's
// does once the kept figures are read: a tap aimed at it never meets
// another control.
constexpr int OfferHeight = 28;
constexpr int OfferGap = 6;
constexpr int OfferInset = 6;
constexpr int TurnedOfferWidth = 104;

LineRects offerRects(int index)
{
    const Rect& u = InvitationUpright;
    const Rect upright{u.x + OfferInset, u.y + OfferInset + UprightTextHeight + index * (OfferHeight + OfferGap),
                       u.w - 2 * OfferInset, OfferHeight};
    const Rect& t = InvitationTurned;
    const int fromEnd = index + 1;
    const Rect turned{t.x + t.w - OfferInset - fromEnd * TurnedOfferWidth - (fromEnd - 1) * OfferGap,
                      t.y + (t.h - OfferHeight - 4) / 2 + 2, TurnedOfferWidth, OfferHeight + 4};
    return {upright, turned};
}

Offer offer(MenuCommand command, const char* caption)
{
    return Offer{command, translate("Board", caption), {}};
}

// A control that opens what a menu item opens says what the item says.
Offer menuOffer(MenuCommand command)
{
    return Offer{command, ItemCaption(command), {}};
}

std::string levelName(int level)
{
    switch (level) {
    case LevelEasy: return translate("Board", "Leicht");
    case LevelMedium: return translate("Board", "Mittel");
    case LevelHard: return translate("Board", "Schwer");
    }
    return {};
}

}  // namespace

LineRects InvitationBox(int offers)
{
    Rect upright = InvitationUpright;
    upright.h = OfferInset + UprightTextHeight + offers * (OfferHeight + OfferGap);
    return {upright, InvitationTurned};
}

LineRects InvitationTextRoom(int offers)
{
    const Rect& u = InvitationUpright;
    const Rect& t = InvitationTurned;
    const int turnedEnd = offers * (TurnedOfferWidth + OfferGap) + OfferInset;
    return {Rect{u.x + OfferInset, u.y + OfferInset, u.w - 2 * OfferInset, UprightTextHeight - OfferGap},
            Rect{t.x + OfferInset, t.y + 2, t.w - OfferInset - turnedEnd, t.h - 4}};
}

bool OffersIntroduction(const IntroductionFacts& facts)
{
    return facts.statisticsRead && !facts.keptGameEnded && !facts.endedThisRun && !facts.introductionSeen;
}

Invitation InvitationFor(const GameState& state, bool boxOpen, const std::optional<EndedGame>& ended, bool introduction,
                         bool review)
{
    Invitation inv;
    if (state.Running || boxOpen)
        return inv;
    inv.shown = true;

    inv.offers.push_back(offer(MenuCommand::NewGame, TL_TEXT("Board", "Neues Spiel")));
    if (introduction)
        inv.offers.push_back(menuOffer(MenuCommand::Introduction));
    if (!ended) {
        inv.text = translate("Board", "Kein Spiel läuft. Ein neues Spiel legt die Steine auf die Bahnen.");
    } else {
        const std::string points = std::to_string(ended->points);
        if (ended->kind == GameKind::Plain && ended->row > 0)
            inv.text = fill(translate("Board", "Spiel zu Ende: %1 Punkte, Platz %2 in der Highscore."),
                            {points, std::to_string(ended->row)});
        else
            inv.text = fill(translate("Board", "Spiel zu Ende: %1 Punkte."), {points});
        if (ended->kind == GameKind::Plain) {
            inv.offers.push_back(offer(MenuCommand::Highscores, TL_TEXT("Board", "Highscore")));
            inv.markedRow = ended->row;
        } else if (ended->kind == GameKind::Chosen || ended->kind == GameKind::Daily) {
            inv.offers.push_back(offer(MenuCommand::Statistics, TL_TEXT("Board", "Statistik")));
        }
        if (review && static_cast<int>(inv.offers.size()) < MostOffers)
            inv.offers.push_back(menuOffer(MenuCommand::Review));
    }
    const int count = static_cast<int>(inv.offers.size());
    inv.rects = InvitationBox(count);
    for (int i = 0; i < count; ++i)
        inv.offers[static_cast<std::size_t>(i)].rects = offerRects(i);
    return inv;
}

int OfferAt(const Invitation& invitation, Point at, bool turned)
{
    if (!invitation.shown)
        return -1;
    for (std::size_t i = 0; i < invitation.offers.size(); ++i) {
        const LineRects& r = invitation.offers[i].rects;
        if ((turned ? r.turned : r.upright).contains(at))
            return static_cast<int>(i);
    }
    return -1;
}

StateLine StateLineFor(const GameState& state)
{
    StateLine line;
    line.rects = {StateUpright, StateTurned};
    const int level = state.Difficulty;
    if (level < LevelHard || level > LevelEasy)
        return line;
    line.fullPools = FullPools(state);
    line.losingPools = level;
    line.level = state.Kind == GameKind::Daily ? fill(translate("Board", "Tagesspiel: %1"), {levelName(level)})
                                               : levelName(level);
    line.loses = level == 1 ? translate("Board", "Verloren bei 1 vollen Kreis")
                            : fill(translate("Board", "Verloren bei %1 vollen Kreisen"), {std::to_string(level)});
    line.full = fill(translate("Board", "Voll: %1 von 3"), {std::to_string(line.fullPools)});
    return line;
}

std::string StateLine::spoken() const
{
    if (level.empty())
        return {};
    return level + ". " + loses + ". " + full + ".";
}

}  // namespace tiraluk
