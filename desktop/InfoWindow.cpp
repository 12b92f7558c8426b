#include "desktop/InfoWindow.h"

#include "assets/pictures/PictureFiles.h"
#include "platform/Look.h"
#include "text/Captions.h"

#include <QCoreApplication>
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
    widget->setAutoFillBackground(true);
}

}  // namespace

InfoWindow::InfoWindow(QWidget* parent)
    : FixedDialog(QCoreApplication::translate("Windows", InfoCaption), QSize(ClientWidth, ClientHeight), parent)
{
    paintBlack(this);

    picture = new pictures::PictureLabel(QStringLiteral("info"), this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(50, 0, 300, 225);

    // Created after picture so that it lies on the picture.
    versionLabel = new QLabel(this);
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setTextFormat(Qt::PlainText);
    versionLabel->setFont(SansSerifFont(11, true));
    QPalette labelPalette = versionLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Aqua);
    versionLabel->setPalette(labelPalette);
    versionLabel->setAutoFillBackground(false);
    versionLabel->setText(QStringLiteral("V") + VersionText());
    versionLabel->move(320, 88);
    versionLabel->adjustSize();

    buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    buttonPanel->setGeometry(0, 320, 400, 41);
    paintBlack(buttonPanel);

    okButton = FlatButton(buttonPanel, QRect(144, 0, 105, 33), QCoreApplication::translate("Box", OkButton), 24, Lime);
    okButton->setObjectName(QStringLiteral("okButton"));
    connect(okButton, &QToolButton::clicked, this, &QDialog::accept);
}

void ShowInfoWindow(QWidget* parent)
{
    InfoWindow window(parent);
    window.exec();
}

void ShowInfoOnFirstActivation(bool& showInfoOnActivate, QWidget* parent)
{
    if (!showInfoOnActivate) {
        return;
    }
    showInfoOnActivate = false;
    ShowInfoWindow(parent);
}

}  // namespace tiraluk
