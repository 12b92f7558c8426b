// The statistics window: per level (Leicht, Mittel, Schwer) the games
// played, puzzles solved, rounds lost, the best and the average final
// score, the longest run of puzzles solved in a row and the time played. A
// small modal window in the look of the highscore window, made afresh at
// every opening. "Zurücksetzen" asks first. Below, the results of the last
// 30 days' daily games and the best chosen games; "Ergebnis kopieren", shown
// only while a day's result can be copied, puts the selected (or the newest)
// one on the clipboard as one line. What it says is keep::StatisticsView.
#pragma once

#include "keep/GameResults.h"
#include "keep/Statistics.h"
#include "keep/StatisticsView.h"
#include "platform/FixedDialog.h"

#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QToolButton;

namespace tiraluk {

class StatisticsWindow : public FixedDialog {
public:
    enum Row { GamesPlayed, PuzzlesSolved, RoundsLost, BestScore, AverageScore, LongestRun, TimePlayed, RowCount };
    static_assert(RowCount == keep::StatisticsRowCount);

    // reset: empties the statistics and returns them; empty when this
    // program may not change them (another program owns the folder).
    StatisticsWindow(const keep::StatisticsView& view, std::function<keep::Statistics()> reset,
                     QWidget* parent = nullptr);
    // With no results listed yet (setResults lists them).
    StatisticsWindow(const keep::Statistics& statistics, std::function<keep::Statistics()> reset,
                     QWidget* parent = nullptr);

    // The figure of a row at a level (tag 3 Leicht, 2 Mittel, 1 Schwer).
    QLabel* figure(Row row, int level) const;
    // The results of numbered games as of `today`.
    void setResults(const keep::GameResults& results, Date today);
    QListWidget* dailyList = nullptr;   // newest first
    QListWidget* chosenList = nullptr;  // best first
    QToolButton* copyButton = nullptr;
    QToolButton* resetButton = nullptr;
    QToolButton* closeButton = nullptr;
    // The question before a reset, while it is open.
    QDialog* question() const { return question_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fillFigures(const std::array<keep::FigureRow, keep::StatisticsRowCount>& rows);
    void showResults(const keep::StatisticsView& view);
    static void fillList(QListWidget* list, const std::vector<keep::ResultLine>& lines);
    void askReset();
    void copyResult();

    std::function<keep::Statistics()> reset_;
    std::array<std::array<QLabel*, 4>, RowCount> figures_{};  // [row][level tag]
    QString resetQuestion_;
    QPointer<QDialog> question_;
    std::vector<keep::ResultLine> daily_;  // parallel to dailyList's rows
};

// The menu command: a fresh window, shown modally, destroyed when closed.
void ShowStatisticsWindow(const keep::Statistics& statistics, const keep::GameResults& results,
                          std::function<keep::Statistics()> reset, QWidget* parent = nullptr);

}  // namespace tiraluk
