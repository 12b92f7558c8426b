/*
 * Builds the info window from fixed pixel positions: picture and version text on black, with a
 * strip at the bottom holding the OK button. FormActivate and the menu command both end in
 * Programminfo1Click, whose exec call blocks until the dialog is closed, for instance by the
 * button's accept.
 */
#include "app/InfoWindow.h"

#include "assets/pictures/PictureFiles.h"
#include "platform/Look.h"

#include <QLabel>
#include <QPalette>
#include <QToolButton>

namespace tiraluk {
namespace {

constexpr int ClientWidth = 400;
constexpr int ClientHeight = 361;

void paintBlack(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    // Without this a child widget such as Panel1 would not paint its Window colour itself.
    widget->setAutoFillBackground(true);
}

}  // namespace

TForm2::TForm2(QWidget* parent) : FixedDialog(QStringLiteral("Programminfo"), QSize(ClientWidth, ClientHeight), parent)
{
    paintBlack(this);

    Image1 = new pictures::PictureLabel(QStringLiteral("info"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(50, 0, 300, 225);

    // Created after Image1 so that it lies on the picture.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setFont(SansSerifFont(11, true));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Aqua);
    Label1->setPalette(labelPalette);
    Label1->setAutoFillBackground(false);
    Label1->setText(QStringLiteral("V") + VersionText());
    Label1->move(320, 88);
    // Sized last, since text and font decide how large the label must be.
    Label1->adjustSize();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The strip ends flush with the window: 320 + 41 = ClientHeight.
    Panel1->setGeometry(0, 320, 400, 41);
    paintBlack(Panel1);

    // The position is relative to Panel1, so the button's top lies at y 320 of the window.
    SpeedButton1 = FlatButton(Panel1, QRect(144, 0, 105, 33), QStringLiteral("OK"), 24, Lime);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm2::SpeedButton1Click);
}

void TForm2::SpeedButton1Click()
{
    accept();
}

void Programminfo1Click(QWidget* parent)
{
    TForm2 form(parent);
    form.exec();
}

void FormActivate(bool& showInfoOnActivate, QWidget* parent)
{
    if (!showInfoOnActivate) {
        return;
    }
    showInfoOnActivate = false;
    Programminfo1Click(parent);
}

}  // namespace tiraluk
