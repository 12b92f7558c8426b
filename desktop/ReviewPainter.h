// How the desktop draws the review over the board: the panel of dark glass
// in the column of open wood (the step, its chance, the strip, the sentence,
// the brass buttons), the marks on the board (where the step's move went, the
// turning point's, and the solver's move as a stone of light where it would
// have gone), and the board's control after a puzzle. Everything it draws,
// and where, the board model says; this only paints it, in board pixels.
#pragma once

#include "board/BoardModel.h"

#include <QPixmap>

#include <functional>
#include <string>

class QPainter;

namespace tiraluk {

// A stone's picture by its name, as the canvas draws it.
using StonePixmap = std::function<QPixmap(const std::string& picture)>;

void PaintReview(QPainter& painter, const BoardModel& model, const StonePixmap& stone);
void PaintReviewControl(QPainter& painter, const BoardModel& model);

}  // namespace tiraluk
