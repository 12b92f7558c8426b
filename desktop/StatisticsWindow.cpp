#include "desktop/StatisticsWindow.h"

#include "platform/Look.h"
#include "platform/MessageBoxes.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>

namespace tiraluk {
namespace {

constexpr int ClientWidth = 560;
constexpr int ClientHeight = 537;
constexpr int RowHeight = 26;
constexpr int FirstRowTop = 62;
constexpr int NameLeft = 18;
constexpr int NameWidth = 278;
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

constexpr int ResultsTop = 304;  // the headings of the two lists
constexpr int ListTop = ResultsTop + 26;
constexpr int ListHeight = 162;
constexpr int ButtonTop = ClientHeight - 33;

QListWidget* resultList(QWidget* parent, const QRect& geometry, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(ArialFont(11, true));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(0x06, 0x10, 0x38));
    palette.setColor(QPalette::Text, Aqua);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x60, 0x70));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    list->setPalette(palette);
    return list;
}

QString levelText(int tag)
{
    return statText(levelName(tag));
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

    const int half = (ClientWidth - 2 * NameLeft - 12) / 2;
    textLabel(this, QRect(NameLeft, ResultsTop, half, 24), Qt::AlignLeft, Lime,
              statText(QT_TRANSLATE_NOOP("Statistics", "Tagesspiele (30 Tage)")));
    textLabel(this, QRect(NameLeft + half + 12, ResultsTop, half, 24), Qt::AlignLeft, Lime,
              statText(QT_TRANSLATE_NOOP("Statistics", "Beste gewählte Spiele")));
    dailyList = resultList(this, QRect(NameLeft, ListTop, half, ListHeight), "dailyList");
    chosenList = resultList(this, QRect(NameLeft + half + 12, ListTop, half, ListHeight), "chosenList");
    chosenList->setSelectionMode(QAbstractItemView::NoSelection);

    copyButton = FlatButton(this, QRect(136, ButtonTop, 170, 25),
                            statText(QT_TRANSLATE_NOOP("Statistics", "Ergebnis kopieren")), 13, Qt::white);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    copyButton->setEnabled(false);
    connect(copyButton, &QToolButton::clicked, this, [this] { copyResult(); });

    resetButton = FlatButton(this, QRect(8, ButtonTop, 120, 25),
                             statText(QT_TRANSLATE_NOOP("Statistics", "Zurücksetzen")), 13, Qt::white);
    resetButton->setObjectName(QStringLiteral("resetButton"));
    resetButton->setEnabled(static_cast<bool>(reset_));
    connect(resetButton, &QToolButton::clicked, this, [this] { askReset(); });
    closeButton = FlatButton(this, QRect(ClientWidth - 89, ButtonTop, 81, 25),
                             QCoreApplication::translate("Windows", "Schließen"), 13, Qt::white);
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

void StatisticsWindow::setResults(const keep::GameResults& results, Date today)
{
    daily_ = results.recentDaily(today);
    dailyList->clear();
    for (const keep::GameResult& r : daily_) {
        const auto date = DateOfKey(r.date);
        const QString day = date ? QString::fromStdString(FormatDate(*date)) : QString();
        const QString line =
            statText(r.replay ? QT_TRANSLATE_NOOP("Statistics", "%1  %2 Punkte, %3 Rätsel (Wiederholung)")
                              : QT_TRANSLATE_NOOP("Statistics", "%1  %2 Punkte, %3 Rätsel"))
                .arg(day)
                .arg(r.points)
                .arg(r.puzzles);
        dailyList->addItem(line);
    }
    chosenList->clear();
    for (const keep::GameResult& r : results.bestChosen())
        chosenList->addItem(statText(QT_TRANSLATE_NOOP("Statistics", "Spiel %1  %2  %3 Punkte, %4 Rätsel"))
                                .arg(r.number)
                                .arg(levelText(r.level))
                                .arg(r.points)
                                .arg(r.puzzles));
    copyButton->setEnabled(!daily_.empty());
}

// The selected day's result, else the newest; a replay shares as its day's
// game too, since the line says nothing that spoils the deal.
void StatisticsWindow::copyResult()
{
    if (daily_.empty())
        return;
    const int row = dailyList->currentRow();
    const keep::GameResult& r = daily_[row >= 0 && row < int(daily_.size()) ? std::size_t(row) : 0];
    QGuiApplication::clipboard()->setText(QString::fromStdString(keep::ShareLine(r)));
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
    painter.drawLine(NameLeft, ButtonTop - 8, width() - NameLeft, ButtonTop - 8);
}

void ShowStatisticsWindow(const keep::Statistics& statistics, const keep::GameResults& results,
                          std::function<keep::Statistics()> reset, QWidget* parent)
{
    StatisticsWindow window(statistics, std::move(reset), parent);
    const QDate now = QDate::currentDate();
    window.setResults(results, Date{now.year(), now.month(), now.day()});
    window.exec();
}

}  // namespace tiraluk
