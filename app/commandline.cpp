/*
 * Answers the terminal options --help and --version, and detects --fps. asksForAnswer() and
 * logsFrameRate() scan the raw argv strings from index 1, skipping the program name. answer()
 * works on the Qt argument list and prefers the usage text whenever any help form appears.
 * Otherwise it points the engine loader at the run tree, loads the engines and lists them with the
 * widget folders found there.
 */
#include "commandline.h"

#include "dataengineloader.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <cstring>

namespace {

bool isHelp(const char *arg)
{
    // Exact matches only, so "--help=x" or "-H" do not count.
    return !std::strcmp(arg, "-h") || !std::strcmp(arg, "--help") || !std::strcmp(arg, "-?");
}

bool isVersion(const char *arg)
{
    return !std::strcmp(arg, "-v") || !std::strcmp(arg, "--version");
}

// The same rule the widget catalogue applies: a folder <Name> holding <Name>.qml.
QStringList widgetsIn(const QString &dir)
{
    QStringList names;
    // Only direct subfolders are checked, in name order; a folder "Dial" without "Dial.qml" inside
    // it is skipped.
    for (const QString &name : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + name + QLatin1Char('/') + name +
                              QStringLiteral(".qml")))
            names.append(name);
    }
    return names;
}

QString listOrNone(QStringList names)
{
    // Sorting ignores case, so {"b", "A"} becomes "A, b"; an empty list prints "(none)" rather
    // than an empty field.
    names.sort(Qt::CaseInsensitive);
    return names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", "));
}

QString version(const QString &runPath)
{
    // A loader local to this call, created only to list the engine names.
    DataEngineLoader engines;
    engines.loadEngines();
    return QStringLiteral("pexo+ %1 (Qt %2)\n")
               .arg(QStringLiteral(PEXO_VERSION), QString::fromLatin1(qVersion())) +
           QStringLiteral("Run tree: %1\n").arg(QDir::toNativeSeparators(runPath)) +
           QStringLiteral("Protocol engines: %1\n").arg(listOrNone(engines.name_list())) +
           QStringLiteral("Widgets: %1\n")
               .arg(listOrNone(widgetsIn(runPath + QStringLiteral("/plugins/widgets"))));
}

QString help()
{
    return QStringLiteral("Usage: pexo [--fps] [QT-OPTIONS]\n"
                          "Debug devices over a serial port, TCP or UDP: watch and send bytes, and see the\n"
                          "data decoded by protocol engines as live charts in tabbed dashboards.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     show this help and exit\n"
                          "  -v, --version  show the version, the run tree and the protocol engines and\n"
                          "                 widgets found in it, and exit\n"
                          "      --fps      log the frames per second the window draws to standard\n"
                          "                 error, once a second (\"fps 30\")\n"
                          "\n"
                          "The options of Qt applications (-platform, -style, -reverse, ...) apply too.\n"
                          "Settings, layouts and the last recording are kept in ~/.config/pexo+/.\n"
                          "A serial port needs read and write permission on its device, usually by\n"
                          "membership in the group \"dialout\".\n");
}

} // namespace

bool CommandLine::asksForAnswer(int argc, char *argv[])
{
    // Starts at 1 because argv[0] is the program path; any position counts, so "pexo -platform xcb
    // -v" also asks for an answer.
    for (int i = 1; i < argc; ++i) {
        if (isHelp(argv[i]) || isVersion(argv[i]))
            return true;
    }
    return false;
}

bool CommandLine::logsFrameRate(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--fps"))
            return true;
    }
    return false;
}

QString CommandLine::answer(const QStringList &arguments, const QString &runPath)
{
    // Help wins when both are asked for, as it also says what --version does.
    for (const QString &arg : arguments.mid(1)) {
        // Converted to the local 8-bit encoding so the same C-string matcher serves both argv and
        // the Qt list.
        if (isHelp(arg.toLocal8Bit().constData()))
            return help();
    }
    // Set before version() creates and loads its DataEngineLoader.
    DataEngineLoader::setRunPath(runPath);
    return version(runPath);
}
