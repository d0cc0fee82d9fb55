#include "commandline.h"
#include "framerate.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // Answered on the terminal before any window system is touched, so they work over
    // ssh and in scripts.
    if (CommandLine::asksForAnswer(argc, argv)) {
        QCoreApplication app(argc, argv);
        const QString text = CommandLine::answer(app.arguments(), QCoreApplication::applicationDirPath());
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pexoplus.pexo"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/content/icons/logo.svg")));

    Startup startup(&app);
    if (!startup.start(QCoreApplication::applicationDirPath()))
        return 1;
    std::unique_ptr<FrameRateLog> frameRate;
    if (CommandLine::logsFrameRate(argc, argv))
        frameRate = std::make_unique<FrameRateLog>();
    return app.exec() == 0 ? 0 : 1;
}
