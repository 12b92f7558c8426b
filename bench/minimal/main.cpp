// The yardstick for the start-up benchmark: the least a Qt Widgets program
// with a menu bar and a fixed 700 x 525 client area does before its window is
// mapped. Whatever the game needs beyond this is its own start-up cost.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Spiel"));
    menu->addAction(QStringLiteral("&Neu"));
    menu->addAction(QStringLiteral("&Beenden"), &app, &QApplication::quit);
    auto* client = new QWidget;
    client->setFixedSize(700, 525);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
