#include "highscore/Highscore.h"

#include "assets/pictures/PictureFiles.h"
#include "platform/Cp1252.h"
#include "platform/Guard.h"
#include "platform/Look.h"
#include "util/MyUtils.h"

#include <QLabel>
#include <QToolButton>

#include <array>

namespace tiraluk {
namespace {

constexpr int ClientWidth = 450;
constexpr int ClientHeight = 337;
constexpr std::array<int, HighscorePlaces + 1> RowTop{0, 128, 158, 188, 218, 248};
constexpr int RowHeight = 13;

// A fixed-size, transparent text label. Plain text only, so a name such as
// "<b>x</b>" or "A&B" shows exactly as typed; text wider than the label is
// cut at its edge (QLabel neither grows outside a layout nor elides).
QLabel* tableLabel(QWidget* parent, int left, int top, int width, Qt::Alignment horizontal, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setFont(ArialFont(13, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Aqua);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->setGeometry(left, top, width, RowHeight);
    label->setFixedSize(width, RowHeight);
    label->setText(text);
    return label;
}

}  // namespace

TForm5::TForm5(QWidget* parent) : FixedDialog(QStringLiteral("Highscore"), QSize(ClientWidth, ClientHeight), parent)
{
    Image1 = new pictures::PictureLabel(QStringLiteral("highscore"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, ClientWidth, ClientHeight);

    std::array<QLabel**, HighscorePlaces + 1> rowLabels{nullptr, &Label1, &Label2, &Label3, &Label4, &Label5};
    std::array<QLabel**, HighscorePlaces + 1> names{nullptr, &n1, &n2, &n3, &n4, &n5};
    std::array<QLabel**, HighscorePlaces + 1> points{nullptr, &p1, &p2, &p3, &p4, &p5};
    for (int row = 1; row <= HighscorePlaces; ++row) {
        const QString number = QString::number(row);
        *rowLabels[row] = tableLabel(this, 104, RowTop[row], 12, Qt::AlignLeft, number + u'.');
        (*rowLabels[row])->setObjectName(QStringLiteral("Label") + number);
        *names[row] = tableLabel(this, 128, RowTop[row], 104, Qt::AlignLeft, QStringLiteral("leer"));
        (*names[row])->setObjectName(QStringLiteral("n") + number);
        *points[row] = tableLabel(this, 240, RowTop[row], 80, Qt::AlignRight, QStringLiteral("0"));
        (*points[row])->setObjectName(QStringLiteral("p") + number);
    }

    SpeedButton1 = FlatButton(this, QRect(367, 304, 81, 25), QStringLiteral("Schließen"), 13, Qt::white);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm5::SpeedButton1Click);

    // A failed read is reported by the guard and leaves "leer"/"0" showing;
    // the window opens all the same.
    Guarded([this] { FormCreate(); });
}

QLabel* TForm5::nameLabel(int row) const
{
    const std::array<QLabel*, HighscorePlaces + 1> labels{nullptr, n1, n2, n3, n4, n5};
    return labels.at(static_cast<std::size_t>(row));
}

QLabel* TForm5::pointsLabel(int row) const
{
    const std::array<QLabel*, HighscorePlaces + 1> labels{nullptr, p1, p2, p3, p4, p5};
    return labels.at(static_cast<std::size_t>(row));
}

void TForm5::FormCreate()
{
    HighscoreTable& table = SharedHighscoreTable();
    ReadHighscoreFile(table);
    for (int row = 1; row <= HighscorePlaces; ++row) {
        nameLabel(row)->setText(QString::fromStdString(Cp1252ToUtf8(table[row].name)));
    }
    for (int row = 1; row <= HighscorePlaces; ++row) {
        pointsLabel(row)->setText(QString::number(table[row].points));
    }
}

void TForm5::SpeedButton1Click()
{
    accept();
}

void Highscoreanzeigen1Click(QWidget* parent)
{
    TForm5 form(parent);
    form.exec();
}

}  // namespace tiraluk
