#include "desktop/StatisticsWindow.h"

#include "platform/Look.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace tiraluk {
namespace {

constexpr int ClientWidth = 450;
constexpr int ClientHeight = 337;
constexpr int RowHeight = 26;
constexpr int FirstRowTop = 62;
constexpr int NameLeft = 18;
constexpr int NameWidth = 168;
constexpr int ColumnWidth = 80;
constexpr int FirstColumnLeft = NameLeft + NameWidth;
constexpr std::array<int, 3> Levels{LevelEasy, LevelMedium, LevelHard};

constexpr std::array<const char*, StatisticsWindow::RowCount> RowNames{
    QT_TRANSLATE_NOOP("Statistics", "Gespielte Spiele"), QT_TRANSLATE_NOOP("Statistics", "Gelöste Rätsel"),
    QT_TRANSLATE_NOOP("Statistics", "Verlorene Runden"), QT_TRANSLATE_NOOP("Statistics", "Beste Punktzahl"),
    QT_TRANSLATE_NOOP("Statistics", "Durchschnitt"),     QT_TRANSLATE_NOOP("Statistics", "Längste Serie"),
    QT_TRANSLATE_NOOP("Statistics", "Spielzeit"),
};

const char* levelName(int tag)
{
    switch (tag) {
    case LevelEasy: return QT_TRANSLATE_NOOP("Statistics", "Leicht");
    case LevelMedium: return QT_TRANSLATE_NOOP("Statistics", "Mittel");
    default: return QT_TRANSLATE_NOOP("Statistics", "Schwer");
    }
}

QString statText(const char* source)
{
    return QCoreApplication::translate("Statistics", source);
}

QLabel* textLabel(QWidget* parent, const QRect& geometry, Qt::Alignment horizontal, const QColor& colour,
                  const QString& text)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setFont(ArialFont(13, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setGeometry(geometry);
    label->setText(text);
    return label;
}

int columnLeft(int column)
{
    return FirstColumnLeft + column * ColumnWidth;
}

}  // namespace

StatisticsWindow::StatisticsWindow(const keep::Statistics& statistics, std::function<keep::Statistics()> reset,
                                   QWidget* parent)
    : FixedDialog(statText(QT_TRANSLATE_NOOP("Statistics", "Statistik")), QSize(ClientWidth, ClientHeight), parent),
      reset_(std::move(reset))
{
    auto* heading = textLabel(this, QRect(NameLeft, 12, ClientWidth - 2 * NameLeft, 26), Qt::AlignHCenter, Aqua,
                              statText(QT_TRANSLATE_NOOP("Statistics", "Statistik")));
    heading->setFont(ArialFont(22, true));
    for (int column = 0; column < 3; ++column)
        textLabel(this, QRect(columnLeft(column), FirstRowTop - RowHeight, ColumnWidth, RowHeight), Qt::AlignRight,
                  Lime, statText(levelName(Levels[std::size_t(column)])));
    for (int row = 0; row < RowCount; ++row) {
        const int top = FirstRowTop + row * RowHeight;
        textLabel(this, QRect(NameLeft, top, NameWidth, RowHeight), Qt::AlignLeft, Qt::white,
                  statText(RowNames[std::size_t(row)]));
        for (int column = 0; column < 3; ++column) {
            const int tag = Levels[std::size_t(column)];
            QLabel* label = textLabel(this, QRect(columnLeft(column), top, ColumnWidth, RowHeight), Qt::AlignRight,
                                      Aqua, QString());
            label->setObjectName(QStringLiteral("figure%1_%2").arg(row).arg(tag));
            figures_[std::size_t(row)][std::size_t(tag)] = label;
        }
    }

    resetButton = FlatButton(this, QRect(8, 304, 120, 25), statText(QT_TRANSLATE_NOOP("Statistics", "Zurücksetzen")),
                             13, Qt::white);
    resetButton->setObjectName(QStringLiteral("resetButton"));
    resetButton->setEnabled(static_cast<bool>(reset_));
    connect(resetButton, &QToolButton::clicked, this, [this] { askReset(); });
    closeButton =
        FlatButton(this, QRect(367, 304, 81, 25), QCoreApplication::translate("Windows", "Schließen"), 13, Qt::white);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);

    fill(statistics);
}

QLabel* StatisticsWindow::figure(Row row, int level) const
{
    return figures_.at(std::size_t(row)).at(std::size_t(level));
}

QString StatisticsWindow::playTime(std::uint64_t ms)
{
    const std::uint64_t seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void StatisticsWindow::fill(const keep::Statistics& statistics)
{
    for (const int tag : Levels) {
        const keep::LevelStatistics& l = statistics[tag];
        figure(GamesPlayed, tag)->setText(QString::number(l.gamesPlayed));
        figure(PuzzlesSolved, tag)->setText(QString::number(l.puzzlesSolved));
        figure(RoundsLost, tag)->setText(QString::number(l.roundsLost));
        figure(BestScore, tag)->setText(QString::number(l.bestScore));
        figure(AverageScore, tag)->setText(QString::number(l.averageScore()));
        figure(LongestRun, tag)->setText(QString::number(l.longestRun));
        figure(TimePlayed, tag)->setText(playTime(l.msPlayed));
    }
}

void StatisticsWindow::askReset()
{
    if (!reset_ || question_)
        return;
    question_ = OpenYesNo(MsgKind::Confirmation,
                          statText(QT_TRANSLATE_NOOP("Statistics", "Möchten Sie die Statistik wirklich zurücksetzen?")),
                          this, [this](bool yes) {
                              question_ = nullptr;
                              if (yes)
                                  fill(reset_());
                          });
}

// The night-blue of the game's windows, darker towards the foot, with a
// thin aqua rule under the heading.
void StatisticsWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x10, 0x20, 0x58));
    sky.setColorAt(1, QColor(0x02, 0x06, 0x1c));
    painter.fillRect(rect(), sky);
    painter.setPen(QPen(QColor(0x00, 0xb0, 0xb8), 1));
    painter.drawLine(NameLeft, 42, width() - NameLeft, 42);
    painter.drawLine(NameLeft, 296, width() - NameLeft, 296);
}

void ShowStatisticsWindow(const keep::Statistics& statistics, std::function<keep::Statistics()> reset, QWidget* parent)
{
    StatisticsWindow window(statistics, std::move(reset), parent);
    window.exec();
}

}  // namespace tiraluk
