#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);

    Startup startup(&app);
    if (!startup.start(QCoreApplication::applicationDirPath()))
        return 1;
    return app.exec() == 0 ? 0 : 1;
}
