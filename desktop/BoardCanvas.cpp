#include "desktop/BoardCanvas.h"

#include "assets/pictures/PictureFiles.h"
#include "desktop/QtGeometry.h"
#include "desktop/ReviewPainter.h"
#include "platform/Look.h"

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tiraluk {

namespace {

std::optional<RouterButton> routerButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return RouterButton::Left;
    case Qt::RightButton: return RouterButton::Right;
    case Qt::MiddleButton: return RouterButton::Middle;
    default: return std::nullopt;
    }
}

const ElementInfo& infoAt(int element)
{
    return elementTable()[static_cast<std::size_t>(element)];
}

// A bevel `width` pixels wide along the inside of `rect`: top and left edges
// in `topLeft`, bottom and right edges in `bottomRight`; the bottom-right
// colour owns the top-right and bottom-left corner pixels.
void frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width)
{
    for (int i = 0; i < width; ++i) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        painter.fillRect(QRect(QPoint(l, t), QPoint(r - 1, t)), topLeft);
        painter.fillRect(QRect(QPoint(l, t), QPoint(l, b - 1)), topLeft);
        painter.fillRect(QRect(QPoint(r, t), QPoint(r, b)), bottomRight);
        painter.fillRect(QRect(QPoint(l, b), QPoint(r, b)), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

constexpr int PanelBevelWidth = 2;

// The keyboard ring: a light band with a dark edge on both sides, so it reads
// on the dark wood, on the light wood and on every stone colour alike. It
// lies RingGap pixels outside the place's rectangle.
constexpr int RingGap = 3;
constexpr qreal RingBand = 3.0;
constexpr qreal RingEdge = 1.5;
const QColor RingLight(255, 236, 96);
const QColor RingDark(20, 12, 8);
// The guided puzzle's callout.
const QColor CalloutPaper(255, 249, 230);
const QColor CalloutInk(32, 22, 14);
const QColor CalloutRefused(200, 30, 20);
constexpr int CalloutWidth = 250;  // board pixels
constexpr int CalloutPad = 9;
constexpr int CalloutTextPx = 14;

// A slot the lifted stone may go to: a warm glow that brightens towards a
// light rim, so an empty slot reads as open on every wood; the lifted stone
// casts a soft shadow below and right of it, so it reads as above the board.
const QColor LitCentre(255, 240, 190, 36);
const QColor LitEdge(255, 240, 190, 130);
const QColor LitRim(255, 246, 214, 220);
constexpr qreal LitRimWidth = 1.5;
constexpr int ShadowOffset = 4;
constexpr int ShadowSpread = 3;  // beyond the stone's own radius
const QColor ShadowCore(0, 0, 0, 150);

}  // namespace

BoardCanvas::BoardCanvas(BoardModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setMinimumSize(toQSize(BoardSize));
    resize(toQSize(BoardSize));
    // The board and its margin cover every pixel, so nothing behind the
    // canvas needs painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    loadPictures();
    const auto table = elementTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        shown_.push_back(isElementVisible(static_cast<int>(i)));
    ring_ = toQRect(model_.keyRingRect());
}

void BoardCanvas::loadPictures()
{
    auto add = [this](const std::string& name) {
        if (idByName_.count(name) == 0) {
            pictures_.push_back(Picture{QString::fromStdString(name), {}});
            idByName_.emplace(name, static_cast<int>(pictures_.size()) - 1);
        }
    };
    for (const ElementInfo& info : elementTable()) {
        if (info.picture.empty())
            continue;
        add(std::string(info.picture));
        if (info.kind == ElementKind::SolvedColour)
            add(std::string(info.picture) + "sym");
    }
}

QSize BoardCanvas::sizeHint() const
{
    return toQSize(BoardSize);
}

qreal BoardCanvas::boardScale() const
{
    return std::max(1.0, std::min(width() / qreal(BoardSize.w), height() / qreal(BoardSize.h)));
}

QPointF BoardCanvas::boardOrigin() const
{
    const qreal scale = boardScale();
    const qreal ratio = devicePixelRatioF();
    // Centred, rounded to a whole device pixel so that at scale 1 every
    // picture still lands pixel for pixel.
    auto centred = [ratio](int room, qreal used) {
        return std::max(0.0, std::round((room - used) / 2 * ratio) / ratio);
    };
    return {centred(width(), BoardSize.w * scale), centred(height(), BoardSize.h * scale)};
}

QRect BoardCanvas::toCanvas(const QRect& boardRect) const
{
    const qreal scale = boardScale();
    return QRectF(boardOrigin() + QPointF(boardRect.topLeft()) * scale, QSizeF(boardRect.size()) * scale)
        .toAlignedRect();
}

QPoint BoardCanvas::toBoard(QPointF canvasPoint) const
{
    // The pointer stands on a device pixel, reported at that pixel's top-left
    // corner; the board pixel under the device pixel's centre is the one hit.
    // At scale 1 on whole-numbered positions this is the position itself.
    const QPointF centre = canvasPoint + QPointF(0.5, 0.5) / devicePixelRatioF();
    const QPointF board = (centre - boardOrigin()) / boardScale();
    return {static_cast<int>(std::floor(board.x())), static_cast<int>(std::floor(board.y()))};
}

QColor BoardCanvas::marginColour() const
{
    if (margin_.isValid())
        return margin_;
    // The board picture's outermost ring of pixels is its dark frame; their
    // mean continues it into the margin without a seam.
    const QImage board = pictures::loadPicture(u"board", false).convertToFormat(QImage::Format_RGB32);
    if (board.isNull())
        return margin_ = palette().color(QPalette::Button);
    qint64 sum[3] = {0, 0, 0};
    qint64 count = 0;
    auto add = [&](int x, int y) {
        const QRgb p = board.pixel(x, y);
        sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
        ++count;
    };
    for (int x = 0; x < board.width(); ++x)
        add(x, 0), add(x, board.height() - 1);
    for (int y = 1; y < board.height() - 1; ++y)
        add(0, y), add(board.width() - 1, y);
    return margin_ = QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count));
}

int BoardCanvas::pictureId(const std::string& name) const
{
    const auto found = idByName_.find(name);
    return found == idByName_.end() ? NoPicture : found->second;
}

bool BoardCanvas::isElementVisible(int element) const
{
    return model_.element(element).visible;
}

int BoardCanvas::picture(int element) const
{
    return pictureId(model_.element(element).picture);
}

QString BoardCanvas::text(int element) const
{
    return QString::fromStdString(model_.element(element).text);
}

void BoardCanvas::elementChanged(int element)
{
    const bool visible = isElementVisible(element);
    const bool wasShown = shown_[static_cast<std::size_t>(element)];
    shown_[static_cast<std::size_t>(element)] = visible;
    // A hidden element's picture or text may change unseen.
    if (visible || wasShown)
        update(toCanvas(toQRect(infoAt(element).rect)));
    if (visible != wasShown)
        updateCursorUnderPointer();
}

QPixmap BoardCanvas::pixmapFor(int element, qreal devicePixelRatio) const
{
    return pixmapOf(model_.drawnPicture(element), infoAt(element).transparent, devicePixelRatio);
}

QPixmap BoardCanvas::pixmapOf(const std::string& name, bool keyed, qreal devicePixelRatio) const
{
    const int id = pictureId(name);
    if (id == NoPicture)
        return {};
    const Picture& picture = pictures_[static_cast<std::size_t>(id)];
    const bool twice = pictures::wantsTwice(devicePixelRatio);
    Form& form = picture.forms[twice][keyed];
    if (!form.built) {
        form.built = true;
        QImage image = pictures::loadPicture(picture.name, twice);
        if (keyed)
            image = KeyedOnBottomLeft(image);
        else if (image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_RGB32);  // an opaque element shows no alpha
        // Moved in, so the pixmap takes over the decoded pixels instead of
        // holding a converted copy beside them.
        if (!image.isNull())
            form.pixmap = QPixmap::fromImage(std::move(image));
    }
    return form.pixmap;
}

void BoardCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Wherever a board pixel covers other than one or two device pixels the
    // pictures are drawn scaled: smoothing keeps every row and column of
    // them in play, above 2 it keeps them from turning into blocks. At 1
    // and 2 nothing is scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal scale = boardScale();
    const qreal ratio = devicePixelRatioF() * scale;
    const QRegion dirty = event->region();
    const QRect boardRect(QPoint(0, 0), toQSize(BoardSize));
    if (toCanvas(boardRect) != rect())
        painter.fillRect(event->rect(), marginColour());
    painter.translate(boardOrigin());
    painter.scale(scale, scale);
    painter.fillRect(boardRect, palette().color(QPalette::Button));
    const auto table = elementTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ElementInfo& info = table[i];
        const BoardModel::ElementState& state = model_.element(static_cast<int>(i));
        const QRect rect = toQRect(info.rect);
        if (!state.visible || !dirty.intersects(toCanvas(rect)))
            continue;
        painter.save();
        painter.setClipRect(rect);
        const QPixmap pixmap = pixmapFor(static_cast<int>(i), ratio);
        if (!pixmap.isNull())
            painter.drawPixmap(rect.topLeft(), pixmap);
        if (info.textStyle != TextStyle::None)
            paintText(painter, info.textStyle, rect, QString::fromStdString(state.text));
        painter.restore();
    }
    paintLines(painter);
    PaintReviewControl(painter, model_);
    PaintReview(painter, model_, [&](const std::string& picture) { return pixmapOf(picture, true, ratio); });
    if (ringShown_ && dirty.intersects(toCanvas(keyRingBounds(ring_))))
        paintKeyRing(painter);
    paintFlights(painter, dirty, ratio);
    paintDrag(painter, dirty, ratio);
    paintCallout(painter);
}

void BoardCanvas::animationChanged()
{
    const QRect now = model_.animating() ? toQRect(model_.animationBounds()) : QRect();
    if (!flights_.isNull())
        update(toCanvas(flights_));
    if (!now.isNull() && now != flights_)
        update(toCanvas(now));
    flights_ = now;
}

void BoardCanvas::paintFlights(QPainter& painter, const QRegion& dirty, qreal ratio)
{
    if (flights_.isNull() || !dirty.intersects(toCanvas(flights_)))
        return;
    painter.save();
    for (const StoneInFlight& stone : model_.stonesInFlight()) {
        const QPixmap pixmap = pixmapOf(stone.picture, true, ratio);
        if (pixmap.isNull())
            continue;
        painter.setOpacity(stone.opacity);
        painter.drawPixmap(QPointF(stone.x, stone.y), pixmap);
    }
    painter.restore();
}

QRect BoardCanvas::liftedStoneBounds(const QRect& stone)
{
    const int reach = ShadowOffset + ShadowSpread + 1;
    return stone.adjusted(0, 0, reach, reach);
}

void BoardCanvas::dragChanged()
{
    const DragGesture& drag = model_.drag();
    const QRect now = drag.lifted() ? toQRect(drag.stoneRect()) : QRect();
    if (now != lifted_) {
        if (!lifted_.isNull())
            update(toCanvas(liftedStoneBounds(lifted_)));
        lifted_ = now;
        if (!lifted_.isNull())
            update(toCanvas(liftedStoneBounds(lifted_)));
    }
    const std::vector<int> lit = drag.lifted() ? drag.targets() : std::vector<int>();
    if (lit != lit_) {
        for (const std::vector<int>* group : {&std::as_const(lit_), &lit})
            for (int i : *group)
                update(toCanvas(toQRect(infoAt(i).rect)));
        lit_ = lit;
    }
    if (lifted_.isNull())
        updateCursorUnderPointer();
    else
        setCursor(Qt::ClosedHandCursor);
}

void BoardCanvas::paintDrag(QPainter& painter, const QRegion& dirty, qreal ratio)
{
    if (lit_.empty() && lifted_.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i : lit_) {
        const QRectF slot = toQRect(infoAt(i).rect);
        if (!dirty.intersects(toCanvas(slot.toAlignedRect())))
            continue;
        const QRectF disc = slot.adjusted(LitRimWidth, LitRimWidth, -LitRimWidth, -LitRimWidth);
        QRadialGradient glow(disc.center(), disc.width() / 2);
        glow.setColorAt(0, LitCentre);
        glow.setColorAt(0.7, LitCentre);
        glow.setColorAt(1, LitEdge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(disc);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(LitRim, LitRimWidth));
        painter.drawEllipse(disc);
    }
    if (!lifted_.isNull() && dirty.intersects(toCanvas(liftedStoneBounds(lifted_)))) {
        const QRectF shadow = QRectF(lifted_.translated(ShadowOffset, ShadowOffset))
                                  .adjusted(-ShadowSpread, -ShadowSpread, ShadowSpread, ShadowSpread);
        QRadialGradient soft(shadow.center(), shadow.width() / 2);
        soft.setColorAt(0, ShadowCore);
        soft.setColorAt(0.55, ShadowCore);
        soft.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(soft);
        painter.drawEllipse(shadow);
        const QPixmap pixmap = pixmapFor(model_.drag().element(), ratio);
        if (!pixmap.isNull())
            painter.drawPixmap(lifted_.topLeft(), pixmap);
    }
    painter.restore();
}

void BoardCanvas::guideChanged()
{
    update();
}

// The callout: a light card with the step's text and its button, an arrow
// from the card to the place and a ring around it, in the key ring's
// colours, which read on every wood and stone. The model lays the card out
// for the size its text needs here.
void BoardCanvas::paintCallout(QPainter& painter)
{
    const auto callout = model_.guideCallout();
    if (!callout) {
        calloutBox_ = calloutButton_ = {};
        return;
    }
    const QFont textFont = ArialFont(CalloutTextPx, false);
    const QFont buttonFont = ArialFont(CalloutTextPx, true);
    const QString text = QString::fromStdString(callout->text);
    const QString button = QString::fromStdString(callout->button);
    const QRect textBounds = QFontMetrics(textFont).boundingRect(QRect(0, 0, CalloutWidth - 2 * CalloutPad, 1000),
                                                                 Qt::TextWordWrap | Qt::AlignLeft, text);
    const QFontMetrics buttonMetrics(buttonFont);
    const Size buttonSize{buttonMetrics.horizontalAdvance(button) + 20, buttonMetrics.height() + 8};
    const Size boxSize{CalloutWidth, CalloutPad + textBounds.height() + 6 + buttonSize.h + CalloutPad};
    const CalloutPlacement p = model_.placeCallout(false, boxSize, buttonSize);
    calloutBox_ = toQRect(p.box);
    calloutButton_ = toQRect(p.button);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (callout->target >= 0) {
        const QRectF band = QRectF(toQRect(p.target)).adjusted(-RingGap, -RingGap, RingGap, RingGap);
        const qreal radius = p.target.w == StoneSize ? band.width() / 2 : 8.0;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(RingDark, RingBand + 2 * RingEdge));
        painter.drawRoundedRect(band, radius, radius);
        painter.setPen(QPen(RingLight, RingBand));
        painter.drawRoundedRect(band, radius, radius);
        // The arrow, its head at the place.
        const QPointF from(p.from.x, p.from.y);
        const QPointF to(p.to.x, p.to.y);
        const QLineF line(to, from);
        QLineF side = line;
        side.setLength(12);
        QLineF left = side;
        left.setAngle(side.angle() + 28);
        QLineF right = side;
        right.setAngle(side.angle() - 28);
        const QPolygonF head{to, left.p2(), right.p2()};
        for (const auto& [colour, width] : {std::pair{RingDark, 6.0}, std::pair{RingLight, 3.0}}) {
            painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(colour);
            painter.drawLine(from, to);
            painter.drawPolygon(head);
        }
    }
    const QRectF box = QRectF(calloutBox_).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawRoundedRect(box.translated(3, 3), 8, 8);
    // A callout shown again after a refused move has a red edge.
    painter.setPen(QPen(callout->refusals > 0 ? CalloutRefused : RingDark, 2));
    painter.setBrush(CalloutPaper);
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(CalloutInk);
    painter.setFont(textFont);
    painter.drawText(QRect(calloutBox_.x() + CalloutPad, calloutBox_.y() + CalloutPad, CalloutWidth - 2 * CalloutPad,
                           textBounds.height()),
                     Qt::TextWordWrap | Qt::AlignLeft, text);
    painter.setPen(QPen(RingDark, 1.5));
    painter.setBrush(RingLight);
    painter.drawRoundedRect(QRectF(calloutButton_).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setPen(CalloutInk);
    painter.setFont(buttonFont);
    painter.drawText(calloutButton_, Qt::AlignCenter, button);
    painter.restore();
}

void BoardCanvas::linesChanged()
{
    // Both boxes always: the invitation's leaving must clear it too.
    update(toCanvas(toQRect(InvitationBox().upright)));
    update(toCanvas(toQRect(model_.stateLine().rects.upright)));
    update(toCanvas(toQRect(ReviewControlRects().upright)));
}

// A plate of dark glass over the open ground, so the lines read on any wood;
// cream text; the controls as brass buttons.
void BoardCanvas::paintLines(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    auto plate = [&painter](const QRect& r) {
        painter.setPen(QPen(QColor(214, 168, 96, 200), 1.0));
        painter.setBrush(QColor(24, 10, 6, 205));
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    };
    const StateLine& line = model_.stateLine();
    if (!line.level.empty()) {
        const QRect r = toQRect(line.rects.upright);
        plate(r);
        const QRect in = r.adjusted(7, 5, -7, -5);
        painter.setPen(Cream);
        painter.setFont(ArialFont(15, true));
        const QRect levelRect(in.x(), in.y(), in.width(), 40);
        QRect used;
        painter.drawText(levelRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(line.level),
                         &used);
        painter.setFont(ArialFont(12, true));
        painter.setPen(QColor(236, 214, 170));
        QRect losesUsed;
        painter.drawText(QRect(in.x(), used.bottom() + 4, in.width(), 40),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(line.loses),
                         &losesUsed);
        // The full pools, as a number and as three rings filled in.
        const int y = losesUsed.bottom() + 6;
        painter.setPen(line.fullPools >= line.losingPools - 1 && line.fullPools > 0 ? QColor(255, 190, 90) : Cream);
        painter.drawText(QRect(in.x(), y, in.width(), 16), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(line.full));
        for (int i = 0; i < 3; ++i) {
            const QRectF ring(in.x() + 1 + i * 18, y + 19, 13, 13);
            const bool full = i < line.fullPools;
            const bool loses = i == line.losingPools - 1;
            painter.setPen(QPen(loses ? QColor(255, 120, 80) : QColor(214, 168, 96), loses ? 2.0 : 1.5));
            painter.setBrush(full ? QBrush(QColor(214, 168, 96)) : Qt::NoBrush);
            painter.drawEllipse(ring);
        }
    }
    const Invitation& inv = model_.invitation();
    if (inv.shown) {
        plate(toQRect(inv.rects.upright));
        painter.setPen(Cream);
        painter.setFont(ArialFont(13, true));
        painter.drawText(toQRect(InvitationTextRoom(static_cast<int>(inv.offers.size())).upright),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(inv.text));
        for (std::size_t i = 0; i < inv.offers.size(); ++i) {
            const QRectF r = QRectF(toQRect(inv.offers[i].rects.upright)).adjusted(0.5, 0.5, -0.5, -0.5);
            QLinearGradient brass(r.topLeft(), r.bottomLeft());
            brass.setColorAt(0, i == 0 ? QColor(250, 214, 120) : QColor(226, 196, 142));
            brass.setColorAt(1, i == 0 ? QColor(196, 138, 50) : QColor(170, 130, 80));
            painter.setPen(QPen(QColor(60, 30, 10), 1.0));
            painter.setBrush(brass);
            painter.drawRoundedRect(r, 5, 5);
            painter.setPen(QColor(40, 16, 6));
            painter.setFont(ArialFont(12, true));
            painter.drawText(r, Qt::AlignCenter, QString::fromStdString(inv.offers[i].caption));
        }
    }
    painter.restore();
}

QRect BoardCanvas::keyRingBounds(const QRect& rect)
{
    const int reach = RingGap + static_cast<int>(RingBand / 2 + RingEdge + 1.5);
    return rect.adjusted(-reach, -reach, reach, reach);
}

void BoardCanvas::keyRingChanged()
{
    const QRect rect = toQRect(model_.keyRingRect());
    const bool shown = model_.keyRingShown();
    if (rect == ring_ && shown == ringShown_)
        return;
    if (ringShown_)
        update(toCanvas(keyRingBounds(ring_)));
    ring_ = rect;
    ringShown_ = shown;
    if (ringShown_)
        update(toCanvas(keyRingBounds(ring_)));
}

void BoardCanvas::paintKeyRing(QPainter& painter) const
{
    const QRectF band = QRectF(ring_).adjusted(-RingGap, -RingGap, RingGap, RingGap);
    // Stones are round, the flush button is a square plate.
    const qreal radius = ring_.width() == StoneSize ? band.width() / 2 : 8.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(RingDark, RingBand + 2 * RingEdge));
    painter.drawRoundedRect(band, radius, radius);
    painter.setPen(QPen(RingLight, RingBand));
    painter.drawRoundedRect(band, radius, radius);
    painter.restore();
}

void BoardCanvas::paintText(QPainter& painter, TextStyle style, const QRect& rect, const QString& text)
{
    switch (style) {
    case TextStyle::None: return;
    case TextStyle::Caption:
        painter.setPen(Qt::white);
        painter.setFont(ArialFont(13, true));
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, text);
        return;
    case TextStyle::Counter:
        painter.setPen(Qt::white);
        painter.setFont(ArialFont(64, true));
        painter.drawText(rect, Qt::AlignCenter, text);
        return;
    case TextStyle::Panel: {
        QRect inside = rect;
        const QColor light = palette().color(QPalette::Light);
        const QColor shadow = palette().color(QPalette::Dark);
        frame3D(painter, inside, light, shadow, PanelBevelWidth);  // raised outer bevel
        frame3D(painter, inside, shadow, light, PanelBevelWidth);  // lowered inner bevel
        painter.fillRect(inside, Qt::black);
        painter.setPen(Lime);
        painter.setFont(ArialFont(19, true));
        painter.drawText(inside, Qt::AlignCenter, text);
        return;
    }
    }
}

void BoardCanvas::mousePressEvent(QMouseEvent* event)
{
    if (const auto button = routerButton(event->button()))
        model_.press(*button, toPoint(toBoard(event->position())), false);
    else
        model_.hideKeyRing();
}

void BoardCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double-click, release: the double-click event
    // is the second press.
    if (const auto button = routerButton(event->button()))
        model_.press(*button, toPoint(toBoard(event->position())), true);
    else
        model_.hideKeyRing();
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (const auto button = routerButton(event->button()))
        model_.release(*button, toPoint(toBoard(event->position())));
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        model_.move(toPoint(toBoard(event->position())));
    if (!model_.drag().lifted())
        updateCursor(event->position());
}

void BoardCanvas::updateCursor(QPointF point)
{
    const Point at = toPoint(toBoard(point));
    const int element = model_.elementAt(at);
    const bool hand = (element >= 0 && infoAt(element).handCursor) || model_.onOffer(at);
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void BoardCanvas::updateCursorUnderPointer()
{
    // A slot or the button may appear or vanish under a pointer at rest.
    if (underMouse())
        updateCursor(mapFromGlobal(QPointF(QCursor::pos())));
}

}  // namespace tiraluk
