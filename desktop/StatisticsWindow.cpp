#include "desktop/StatisticsWindow.h"

#include "platform/Look.h"
#include "platform/MessageBoxes.h"
#include "text/Captions.h"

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

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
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

int columnLeft(int column)
{
    return FirstColumnLeft + column * ColumnWidth;
}

}  // namespace

StatisticsWindow::StatisticsWindow(const keep::Statistics& statistics, std::function<keep::Statistics()> reset,
                                   QWidget* parent)
    : StatisticsWindow(keep::MakeStatisticsView(statistics, {}, Date{}), std::move(reset), parent)
{}

StatisticsWindow::StatisticsWindow(const keep::StatisticsView& view, std::function<keep::Statistics()> reset,
                                   QWidget* parent)
    : FixedDialog(qs(view.title), QSize(ClientWidth, ClientHeight), parent), reset_(std::move(reset)),
      resetQuestion_(qs(view.resetQuestion))
{
    auto* heading =
        textLabel(this, QRect(NameLeft, 12, ClientWidth - 2 * NameLeft, 26), Qt::AlignHCenter, Aqua, qs(view.title));
    heading->setFont(ArialFont(22, true));
    for (int column = 0; column < 3; ++column)
        textLabel(this, QRect(columnLeft(column), FirstRowTop - RowHeight, ColumnWidth, RowHeight), Qt::AlignRight,
                  Lime, qs(view.levels[std::size_t(column)]));
    for (int row = 0; row < RowCount; ++row) {
        const int top = FirstRowTop + row * RowHeight;
        textLabel(this, QRect(NameLeft, top, NameWidth, RowHeight), Qt::AlignLeft, Qt::white,
                  qs(view.rows[std::size_t(row)].name));
        for (int column = 0; column < 3; ++column) {
            const int tag = keep::StatisticsLevels[std::size_t(column)];
            QLabel* label = textLabel(this, QRect(columnLeft(column), top, ColumnWidth, RowHeight), Qt::AlignRight,
                                      Aqua, QString());
            label->setObjectName(QStringLiteral("figure%1_%2").arg(row).arg(tag));
            figures_[std::size_t(row)][std::size_t(tag)] = label;
        }
    }

    const int half = (ClientWidth - 2 * NameLeft - 12) / 2;
    textLabel(this, QRect(NameLeft, ResultsTop, half, 24), Qt::AlignLeft, Lime, qs(view.dailyHeading));
    textLabel(this, QRect(NameLeft + half + 12, ResultsTop, half, 24), Qt::AlignLeft, Lime, qs(view.chosenHeading));
    dailyList = resultList(this, QRect(NameLeft, ListTop, half, ListHeight), "dailyList");
    chosenList = resultList(this, QRect(NameLeft + half + 12, ListTop, half, ListHeight), "chosenList");
    chosenList->setSelectionMode(QAbstractItemView::NoSelection);

    copyButton = FlatButton(this, QRect(136, ButtonTop, 170, 25), qs(view.copyCaption), 13, Qt::white);
    copyButton->setObjectName(QStringLiteral("copyButton"));
    connect(copyButton, &QToolButton::clicked, this, [this] { copyResult(); });

    resetButton = FlatButton(this, QRect(8, ButtonTop, 120, 25), qs(view.resetCaption), 13, Qt::white);
    resetButton->setObjectName(QStringLiteral("resetButton"));
    resetButton->setEnabled(static_cast<bool>(reset_));
    connect(resetButton, &QToolButton::clicked, this, [this] { askReset(); });
    closeButton = FlatButton(this, QRect(ClientWidth - 89, ButtonTop, 81, 25),
                             QCoreApplication::translate("Windows", CloseButton), 13, Qt::white);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QToolButton::clicked, this, &QDialog::accept);

    fillFigures(view.rows);
    showResults(view);
}

QLabel* StatisticsWindow::figure(Row row, int level) const
{
    return figures_.at(std::size_t(row)).at(std::size_t(level));
}

void StatisticsWindow::fillFigures(const std::array<keep::FigureRow, keep::StatisticsRowCount>& rows)
{
    for (int row = 0; row < RowCount; ++row)
        for (std::size_t column = 0; column < keep::StatisticsLevels.size(); ++column)
            figure(Row(row), keep::StatisticsLevels[column])->setText(qs(rows[std::size_t(row)].figures[column]));
}

void StatisticsWindow::fillList(QListWidget* list, const std::vector<keep::ResultLine>& lines)
{
    list->clear();
    for (const keep::ResultLine& line : lines)
        list->addItem(qs(line.text));
}

void StatisticsWindow::showResults(const keep::StatisticsView& view)
{
    daily_ = view.daily;
    fillList(dailyList, view.daily);
    fillList(chosenList, view.chosen);
    // Only a line with something to copy can be picked: not "–", not a replay.
    for (int row = 0; row < dailyList->count(); ++row)
        if (daily_[std::size_t(row)].share.empty())
            dailyList->item(row)->setFlags(Qt::ItemIsEnabled);
    copyButton->setVisible(view.canCopy());
    // A list of "–" alone takes no focus, so "–" shows no focus band.
    auto focus = [](const std::vector<keep::ResultLine>& lines) {
        return lines.empty() || lines.front().none ? Qt::NoFocus : Qt::StrongFocus;
    };
    dailyList->setFocusPolicy(focus(view.daily));
    chosenList->setFocusPolicy(focus(view.chosen));
}

void StatisticsWindow::setResults(const keep::GameResults& results, Date today)
{
    keep::StatisticsView view;
    keep::FillResults(view, results, today);
    showResults(view);
}

// The selected day's result, else the newest one there is to copy.
void StatisticsWindow::copyResult()
{
    const int row = dailyList->currentRow();
    if (row >= 0 && row < int(daily_.size()) && !daily_[std::size_t(row)].share.empty()) {
        QGuiApplication::clipboard()->setText(qs(daily_[std::size_t(row)].share));
        return;
    }
    for (const keep::ResultLine& line : daily_)
        if (!line.share.empty()) {
            QGuiApplication::clipboard()->setText(qs(line.share));
            return;
        }
}

void StatisticsWindow::askReset()
{
    if (!reset_ || question_)
        return;
    question_ = OpenYesNo(MsgKind::Confirmation, resetQuestion_, this, [this](bool yes) {
        question_ = nullptr;
        if (yes)
            fillFigures(keep::StatisticsRows(reset_()));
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
    const QDate now = QDate::currentDate();
    StatisticsWindow window(keep::MakeStatisticsView(statistics, results, Date{now.year(), now.month(), now.day()}),
                            std::move(reset), parent);
    window.exec();
}

}  // namespace tiraluk
