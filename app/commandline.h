#pragma once

#include <QString>
#include <QStringList>

// The options the program answers on the terminal without opening a window. Every
// other argument is left to the Qt application object, as before.
namespace CommandLine {

// Whether the arguments ask for --help or --version (or -h, -v), which are answered
// before any window system is needed.
bool asksForAnswer(int argc, char *argv[]);

// Whether the arguments ask for --fps: the main window's drawn frames per second
// logged to standard error once a second.
bool logsFrameRate(int argc, char *argv[]);

// The answer for `arguments`, for the program whose run tree is at `runPath`: the
// usage text, or the version with the protocol engines and widgets found there.
QString answer(const QStringList &arguments, const QString &runPath);

} // namespace CommandLine
