// Program entry: the application object, then the board window as main
// window and the message loop until it is closed.
#include <QApplication>

#include "desktop/Program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return tiraluk::RunProgram();
}
