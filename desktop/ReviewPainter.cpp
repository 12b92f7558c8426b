/*
 * Paints the review over the board: first the marks on the board itself, then a glass panel with
 * the step's texts, the strip of chances, the sentence and the buttons. Everything is taken afresh
 * from the model and its ReviewSession at each call, and nothing is kept between calls. The
 * drawing helpers leave their pen and brush, and in one case the opacity, changed on the shared
 * painter, so callers set their own before drawing. The two public functions save and restore the
 * painter around all they do.
 */
#include "desktop/ReviewPainter.h"

#include "desktop/QtGeometry.h"
#include "platform/Look.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace tiraluk {

namespace {

// The lines' own colours (BoardCanvas::paintLines), so the review reads as
// a part of the same board: dark glass, brass, cream.
const QColor GlassFill(24, 10, 6, 215);
const QColor BrassEdge(214, 168, 96, 210);
const QColor BrassLight(250, 214, 120);
const QColor BrassDeep(196, 138, 50);
const QColor SoftCream(236, 214, 170);
const QColor TurningRed(236, 96, 56);
const QColor BadLuckBlue(126, 178, 255);
const QColor GoodLuckGreen(150, 222, 120);
const QColor BetterGreen(130, 230, 150);

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Half a pixel in from each side, so a one-pixel pen centred on the outline fills whole pixels
// instead of smearing over two. A rect from x 10 with width 20 gives 10.5 to 29.5, and the pen
// then covers exactly 10 to 30.
QRectF inner(const QRect& r)
{
    return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
}

void glassPlate(QPainter& p, const QRect& r)
{
    const QRectF f = inner(r);
    QLinearGradient glass(f.topLeft(), f.bottomLeft());
    glass.setColorAt(0, QColor(40, 18, 10, 225));
    glass.setColorAt(1, GlassFill);
    p.setPen(QPen(BrassEdge, 1.0));
    p.setBrush(glass);
    p.drawRoundedRect(f, 7, 7);
    // A hairline of light inside the brass, as a bevel catches it.
    p.setPen(QPen(QColor(255, 236, 190, 45), 1.0));
    // The glass is translucent, so filling the inner outline too would lay it on twice and make
    // the middle denser than the rim.
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(f.adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

// Leaves the opacity at 0.4 for a disabled button, on purpose usable by the caller: a sign drawn
// next is dimmed along with the brass. The caller must therefore wrap the button and its sign in
// save() and restore().
void brassButton(QPainter& p, const QRectF& r, bool enabled, bool primary)
{
    QLinearGradient brass(r.topLeft(), r.bottomLeft());
    brass.setColorAt(0, primary ? BrassLight : QColor(226, 196, 142));
    brass.setColorAt(1, primary ? BrassDeep : QColor(170, 130, 80));
    p.setOpacity(enabled ? 1.0 : 0.4);
    p.setPen(QPen(QColor(60, 30, 10), 1.0));
    p.setBrush(brass);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QColor(255, 244, 214, 110), 1.0));
    p.drawLine(QPointF(r.left() + 4, r.top() + 1.5), QPointF(r.right() - 4, r.top() + 1.5));
}

// The step buttons' signs, drawn, so no font need hold them.
void stepSign(QPainter& p, const QRectF& r, ReviewCommand c)
{
    // The triangle is placed by x and reaches 0.9 h to its tip but only 0.6 h to its base. With h
    // = 5.5, First has its bar from 8 to 6 pixels left of the centre and its tip 3.95 left, a gap
    // of about 2; Last is the mirror image.
    const QPointF m = r.center();
    const qreal h = 5.5;
    auto triangle = [&](qreal x, bool left) {
        QPainterPath t;
        if (left) {
            t.moveTo(x - h * 0.9, m.y());
            t.lineTo(x + h * 0.6, m.y() - h);
            t.lineTo(x + h * 0.6, m.y() + h);
        } else {
            t.moveTo(x + h * 0.9, m.y());
            t.lineTo(x - h * 0.6, m.y() - h);
            t.lineTo(x - h * 0.6, m.y() + h);
        }
        t.closeSubpath();
        p.drawPath(t);
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 16, 6));
    switch (c) {
    case ReviewCommand::First:
        p.drawRect(QRectF(m.x() - h - 2.5, m.y() - h, 2, 2 * h));
        triangle(m.x() + 1, true);
        break;
    case ReviewCommand::Back: triangle(m.x(), true); break;
    case ReviewCommand::Forward: triangle(m.x(), false); break;
    case ReviewCommand::Last:
        triangle(m.x() - 1, false);
        p.drawRect(QRectF(m.x() + h + 0.5, m.y() - h, 2, 2 * h));
        break;
    case ReviewCommand::Close: break;
    }
}

// The largest of the sizes at which the text fits the room, wrapped.
QFont fittingFont(const QString& text, const QRect& room, int largest, int smallest, bool bold)
{
    // Tries each size from the largest down and takes the first whose wrapped height fits. The
    // smallest is never measured, it is simply what remains: with 12 and 9, the sizes 12, 11 and
    // 10 are tested and 9 is returned if all are too tall.
    for (int px = largest; px > smallest; --px) {
        const QFont f = ArialFont(px, bold);
        const QRect need = QFontMetrics(f).boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        if (need.height() <= room.height())
            return f;
    }
    return ArialFont(smallest, bold);
}

void paintStrip(QPainter& p, const ReviewSession& review, const QRect& r)
{
    const QRectF box = inner(r);
    // A groove cut into the glass: darker at its top edge, where its shadow
    // falls, a brass rim around it.
    QLinearGradient groove(box.topLeft(), box.bottomLeft());
    groove.setColorAt(0, QColor(0, 0, 0, 200));
    groove.setColorAt(0.25, QColor(14, 5, 2, 170));
    groove.setColorAt(1, QColor(40, 18, 8, 160));
    p.setPen(QPen(QColor(214, 168, 96, 150), 1.0));
    p.setBrush(groove);
    p.drawRoundedRect(box, 3, 3);
    // The foot gets the widest margin, 8 pixels, because the move notches drawn later reach up to
    // 5.5 pixels above the box's bottom and must stay clear of the curve.
    const QRectF plot = box.adjusted(4, 6, -4, -8);
    const std::vector<StripMark> marks = review.strip();
    const std::size_t n = marks.size();
    // Spreads the steps evenly from edge to edge: with 5 marks on a width of 200, step 2 lies 100
    // from the left. A single mark goes to the centre, since n - 1 would be a division by zero.
    auto xOf = [&](std::size_t s) {
        return n <= 1 ? plot.center().x() : plot.left() + plot.width() * double(s) / double(n - 1);
    };
    // Expects a chance from 0 to 1. Screen y grows downwards, so the height is taken off the
    // bottom: 0 lies on the foot of the plot and 1 on its top.
    auto yOf = [&](double chance) { return plot.bottom() - plot.height() * chance; };

    // The half-way line, faint, for the eye to read the chance against.
    p.setPen(QPen(QColor(255, 236, 190, 40), 1.0, Qt::DotLine));
    p.drawLine(QPointF(plot.left(), yOf(0.5)), QPointF(plot.right(), yOf(0.5)));

    // The first mark answers for the whole strip. An empty strip counts as not known, which also
    // keeps n - 1 in the area's last corner from wrapping around at n = 0.
    const bool known = !marks.empty() && marks.front().known;
    if (known) {
        QPainterPath line;
        QPainterPath area;
        // The area starts and ends on the foot of the plot, so closing it fills everything under
        // the curve; the line is a separate path because it must stay open.
        area.moveTo(xOf(0), plot.bottom());
        for (std::size_t s = 0; s < n; ++s) {
            const QPointF at(xOf(s), yOf(marks[s].chance));
            if (s == 0)
                line.moveTo(at);
            else
                line.lineTo(at);
            area.lineTo(at);
        }
        area.lineTo(xOf(n - 1), plot.bottom());
        area.closeSubpath();
        QLinearGradient fill(plot.topLeft(), plot.bottomLeft());
        fill.setColorAt(0, QColor(255, 226, 150, 200));
        fill.setColorAt(0.45, QColor(214, 160, 70, 160));
        fill.setColorAt(1, QColor(120, 70, 24, 90));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(area);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 240, 200, 60), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(line);
        p.setPen(QPen(Cream, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(line);
        // The move into the turning point, in its colour.
        for (std::size_t s = 1; s < n; ++s)
            if (marks[s].turningPoint) {
                // The segment comes from the step before, which is why the loop starts at 1. A
                // turning point at step 0 has no segment and shows only the flag painted further
                // down.
                p.setPen(QPen(TurningRed, 2.0, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(xOf(s - 1), yOf(marks[s - 1].chance)), QPointF(xOf(s), yOf(marks[s].chance)));
            }
    } else {
        // Still being solved: the steps as beads on a thread, no chance yet.
        p.setPen(QPen(QColor(255, 236, 190, 70), 1.0, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), plot.center().y()), QPointF(plot.right(), plot.center().y()));
    }

    // A notch for every move along the groove's foot, a longer one each
    // fifth, so the strip reads as the moves it counts.
    for (std::size_t s = 0; s < n; ++s) {
        const qreal x = xOf(s);
        const bool fifth = s % 5 == 0;
        p.setPen(QPen(QColor(255, 236, 190, fifth ? 130 : 70), 1.0));
        p.drawLine(QPointF(x, box.bottom() - 1.5), QPointF(x, box.bottom() - (fifth ? 5.5 : 3.5)));
    }

    for (std::size_t s = 0; s < n; ++s) {
        const StripMark& m = marks[s];
        const qreal x = xOf(s);
        if (m.turningPoint) {
            p.setPen(QPen(TurningRed, 2.0));
            p.drawLine(QPointF(x, box.top() + 1), QPointF(x, box.bottom() - 1));
            QPainterPath flag;
            // The flag begins 3 pixels above the box, so the layout has to leave that much room
            // over the strip.
            flag.moveTo(x - 4, box.top() - 3);
            flag.lineTo(x + 4, box.top() - 3);
            flag.lineTo(x, box.top() + 3);
            flag.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(TurningRed);
            p.drawPath(flag);
        }
        if (m.luck != 0) {
            // What the draw did, apart from the line: from the flush's chance
            // over all its draws to the chance of the draw it made.
            const QColor c = m.luck < 0 ? BadLuckBlue : GoodLuckGreen;
            // Set 2.5 pixels right of the step so the bar does not hide the curve or the turning
            // point's line. The dot sits at the chosen end and gives the bar its direction: chosen
            // 0.6 and chance 0.4 make it drop from the dot by a fifth of the plot's height.
            p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x + 2.5, yOf(m.chosen)), QPointF(x + 2.5, yOf(m.chance)));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(x + 2.5, yOf(m.chosen)), 1.8, 1.8);
        }
        if (m.narrowest) {
            p.setPen(QPen(QColor(255, 190, 90), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(x, yOf(m.chance)), 3.5, 3.5);
        }
        if (!known) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 236, 190, 90));
            p.drawEllipse(QPointF(x, plot.center().y()), 1.2, 1.2);
        }
    }
    // A loop of its own after all other marks, so the current step's line and bead lie on top even
    // where a neighbour's flag, bar or ring comes close.
    for (std::size_t s = 0; s < n; ++s) {
        if (!marks[s].current)
            continue;
        const qreal x = xOf(s);
        p.setPen(QPen(QColor(255, 248, 230, 170), 1.0));
        p.drawLine(QPointF(x, box.top() + 2), QPointF(x, box.bottom() - 2));
        const qreal y = known ? yOf(marks[s].chance) : plot.center().y();
        p.setPen(QPen(QColor(40, 16, 6), 1.0));
        p.setBrush(Cream);
        p.drawEllipse(QPointF(x, y), 3.2, 3.2);
    }
}

// Turns a tag into an index in the element table, and the tests must run from the highest range
// down, as 203 is also above 100. So 203 becomes "s3", 105 becomes "b5" and 7 becomes "p7"; zero
// or less gives -1, which the callers treat as nothing to mark.
int elementOfTag(int tag)
{
    if (tag > 200)
        return elementIndex("s" + std::to_string(tag - 200));
    if (tag > 100)
        return elementIndex("b" + std::to_string(tag - 100));
    return tag > 0 ? elementIndex("p" + std::to_string(tag)) : -1;
}

void ringAround(QPainter& p, int element, const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    // Lets callers pass elementOfTag's result straight in, -1 included.
    if (element < 0)
        return;
    const QRectF r = QRectF(toQRect(elementTable()[static_cast<std::size_t>(element)].rect)).adjusted(-2, -2, 2, 2);
    QColor shade(0, 0, 0, 110);
    p.setBrush(Qt::NoBrush);
    // The dark ellipse is 2 wider than the coloured one and lies beneath it, leaving a rim of 1
    // pixel on either side that sets the ring off from the board. It stays solid under a dashed
    // ring.
    p.setPen(QPen(shade, width + 2));
    p.drawEllipse(r);
    p.setPen(QPen(colour, width, style, Qt::RoundCap));
    p.drawEllipse(r);
}

// Draws the ring for the move shown, then the better move if the session offers one. A better
// flush has no stone to move, so it rings the switch and stops there; any other better move needs
// both its places, and if either is missing none of it is drawn.
void paintBoardMarks(QPainter& p, const BoardModel& model, const ReviewSession& review, const StonePixmap& stone)
{
    const bool turning = review.turningStep() == review.step();
    ringAround(p, elementOfTag(review.shownMoveTo()), turning ? TurningRed : QColor(255, 242, 216, 220),
               turning ? 3.0 : 2.0);
    const auto better = review.betterShown();
    if (!better)
        return;
    if (better->flush) {
        ringAround(p, elementIndex("switch"), BetterGreen, 3.0);
        return;
    }
    const int to = elementOfTag(better->to);
    const int from = elementOfTag(better->from);
    if (to < 0 || from < 0)
        return;
    const QRectF target = QRectF(toQRect(elementTable()[static_cast<std::size_t>(to)].rect));
    const QRectF source = QRectF(toQRect(elementTable()[static_cast<std::size_t>(from)].rect));
    // The stone of light where the solver would have put it.
    QRadialGradient glow(target.center(), target.width() * 0.75);
    glow.setColorAt(0, QColor(170, 255, 190, 120));
    glow.setColorAt(1, QColor(170, 255, 190, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(target.center(), target.width() * 0.75, target.height() * 0.75);
    const QPixmap ghost = stone(SolvedName(better->colour) + (model.symbols() ? "sym" : ""));
    // With a null pixmap the glow, the rings and the bow still show the better place.
    if (!ghost.isNull()) {
        p.setOpacity(0.6);
        p.drawPixmap(target.topLeft(), ghost);
        // Put back by hand, as nothing here saves the painter; the rings and the bow would
        // otherwise come out at 0.6 as well.
        p.setOpacity(1.0);
    }
    ringAround(p, to, BetterGreen, 2.5);
    ringAround(p, from, BetterGreen, 2.0, Qt::DashLine);
    // A bow from the stone to its better place.
    const QPointF a = source.center();
    const QPointF b = target.center();
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    // Source and target in the same place give no direction, and the division below would be by
    // zero.
    if (len < 1)
        return;
    const QPointF unit = d / len;
    // Both ends stop 4 pixels outside the stones' edges, clear of the rings. The control point
    // lies off the middle by 18% of the distance, at right angles to the way: from (0,0) to
    // (100,0) with stones 20 wide, the bow runs from x 14 to 86 with its control point at (50,18).
    // The curve itself swings out by half of that, 9 pixels.
    const QPointF start = a + unit * (source.width() / 2 + 4);
    const QPointF end = b - unit * (target.width() / 2 + 4);
    const QPointF bend = (start + end) / 2 + QPointF(-unit.y(), unit.x()) * (len * 0.18);
    QPainterPath bow(start);
    bow.quadTo(bend, end);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 110), 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow);
    p.setPen(QPen(BetterGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(bow);
    // A quadratic curve arrives at its end along the line from its control point, so the head is
    // turned that way and not along the straight line between the stones.
    const QPointF tangent = end - bend;
    const qreal tl = std::hypot(tangent.x(), tangent.y());
    if (tl < 1)
        return;
    const QPointF t = tangent / tl;
    const QPointF n(-t.y(), t.x());
    // The tip goes 2 pixels past the bow's end to cover its round cap; the base lies 7 behind the
    // end and 4.5 to each side.
    QPainterPath head(end + t * 2);
    head.lineTo(end - t * 7 + n * 4.5);
    head.lineTo(end - t * 7 - n * 4.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(BetterGreen);
    p.drawPath(head);
}

}  // namespace

// Paints nothing unless the model has a review. The board marks come before the panel, so where
// the two meet the panel covers them and its text stays readable.
void PaintReview(QPainter& painter, const BoardModel& model, const StonePixmap& stone)
{
    const std::optional<ReviewSession>& review = model.review();
    if (!review)
        return;
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintBoardMarks(p, model, *review, stone);

    const ReviewLayout& l = ReviewLayoutOf();
    glassPlate(p, toQRect(l.panel.upright));

    const QRect heading = toQRect(l.heading.upright);
    p.setPen(Cream);
    p.setFont(ArialFont(15, true));
    p.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter, qs(ReviewTitle()));
    p.setPen(QPen(QColor(214, 168, 96, 150), 1.0));
    p.drawLine(QPointF(heading.left(), heading.bottom() + 1.5), QPointF(heading.right(), heading.bottom() + 1.5));

    const QRect stepLine = toQRect(l.stepLine.upright);
    p.setPen(Cream);
    p.setFont(ArialFont(12, true));
    p.drawText(QRect(stepLine.x(), stepLine.y(), stepLine.width(), 16), Qt::AlignLeft | Qt::AlignTop,
               qs(review->stepText()));
    p.setPen(SoftCream);
    p.setFont(ArialFont(12, false));
    p.drawText(QRect(stepLine.x(), stepLine.y() + 17, stepLine.width(), 16), Qt::AlignLeft | Qt::AlignTop,
               qs(review->chanceText()));

    paintStrip(p, *review, toQRect(l.strip.upright));

    // The sentence, and above it what the step's flush drew, told apart.
    QRect sentence = toQRect(l.sentence.upright);
    const std::string luck = review->luckText();
    if (!luck.empty()) {
        const QFont f = ArialFont(11, true);
        const QRect need =
            QFontMetrics(f).boundingRect(sentence, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qs(luck));
        p.setFont(f);
        // The step serves as an index into the strip, so the session must have a mark for the step
        // it stands on whenever it has a luck text.
        p.setPen(review->strip()[review->step()].luck < 0 ? BadLuckBlue : GoodLuckGreen);
        p.drawText(sentence, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, qs(luck));
        // Moves only the top edge, so the sentence keeps its bottom and gets what is left. If it
        // spans rows 100 to 159 and the luck text ends at 113, it now starts at 119 with 41 rows,
        // and fittingFont below chooses its size for those.
        sentence.setTop(need.bottom() + 6);
    }
    const QString text = qs(review->sentence());
    p.setFont(fittingFont(text, sentence, 12, 9, false));
    p.setPen(review->analysed() ? Cream : SoftCream);
    p.drawText(sentence, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);

    for (int i = 0; i < ReviewCommandCount; ++i) {
        // The loop number is both the command and the place in the layout's buttons, so the order
        // of ReviewCommand and that of the button rects must stay the same.
        const auto c = static_cast<ReviewCommand>(i);
        const QRectF r = inner(toQRect(l.buttons[static_cast<std::size_t>(i)].upright));
        const bool close = c == ReviewCommand::Close;
        // A pair for each button, since a disabled one would otherwise pass its faded opacity on
        // to the next.
        p.save();
        // Close works at every step and is the one button in the bright brass; the others fade
        // when canGo refuses their command.
        brassButton(p, r, close || review->canGo(c), close);
        if (close) {
            p.setPen(QColor(40, 16, 6));
            p.setFont(ArialFont(12, true));
            p.drawText(r, Qt::AlignCenter, qs(ReviewButtonCaption(c)));
        } else {
            stepSign(p, r, c);
        }
        p.restore();
    }
    p.restore();
}

// The button that stands on the board by itself, painted only while the model says it is shown. It
// uses the plain brass, always enabled, and the same caption as the panel's heading.
void PaintReviewControl(QPainter& painter, const BoardModel& model)
{
    if (!model.reviewControlShown())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = inner(toQRect(ReviewControlRects().upright));
    brassButton(painter, r, true, false);
    painter.setPen(QColor(40, 16, 6));
    painter.setFont(ArialFont(12, true));
    painter.drawText(r, Qt::AlignCenter, qs(ReviewTitle()));
    painter.restore();
}

}  // namespace tiraluk
