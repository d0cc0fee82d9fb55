/*
 * Backs the documents' application object. It keeps a wrapper for each screen, picks the general
 * and monospace font families once at construction, and forwards path, configuration and
 * hexadecimal text requests to ConfigStore and HexText. Screen wrappers are children of their
 * screens, so the list holds guards that turn null when a screen goes. screenAdded and
 * screenRemoved keep the list in step when an application object is present. Directory copies run
 * through a recursive helper that keeps the target from being copied into itself.
 */
#include "myapplication.h"

#include "configstore.h"
#include "hextext.h"
#include "myscreen.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScreen>

namespace {

Q_LOGGING_CATEGORY(lcApp, "pexo.app")

// `skipPath` is the canonical path of the outermost target: when the target lies
// inside the source, the growing copy must not be copied into itself again.
bool copyTree(const QString &fromDir, const QString &toDir, bool cover, const QString &skipPath)
{
    // Only one folder level is created, so the parent of toDir must exist; failing to make it is
    // the only failure reported, while single-file copies that fail are ignored.
    QDir target(toDir);
    if (!target.exists() && !QDir().mkdir(toDir))
        return false;
    const QFileInfoList entries =
        QDir(fromDir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString targetPath = target.filePath(entry.fileName());
        if (entry.isDir()) {
            // Copying /a into /a/b passes the canonical path of /a/b, so b is left out when /a is
            // listed and the copy cannot recurse into itself.
            if (entry.canonicalFilePath() == skipPath)
                continue;
            if (!copyTree(entry.filePath(), targetPath, cover, skipPath))
                return false;
            continue;
        }
        if (!cover && QFileInfo::exists(targetPath))
            continue;
        // QFile::copy does not overwrite, so an existing target is removed first when covering.
        QFile::remove(targetPath);
        QFile::copy(entry.filePath(), targetPath);
    }
    return true;
}

MyScreen *newScreenWrapper(QScreen *screen)
{
    // Parented to the screen, the wrapper is deleted with it, which nulls its guard in screens_.
    auto *wrapper = new MyScreen(screen, screen);
    // Handed to the documents by getScreen(); the screen owns it, never the JS heap.
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::CppOwnership);
    return wrapper;
}

} // namespace

// Empty until start-up sets it; with "/opt/p", plugin_path() gives "/opt/p/plugins" and
// widgets_path() gives "/opt/p/plugins/widgets".
QString MyApplication::RUN_PATH_;

MyApplication::MyApplication(QApplication *application, QObject *parent)
    : QObject(parent),
      application_(application ? application : qobject_cast<QApplication *>(QCoreApplication::instance()))
{
    const QList<QScreen *> connected = QGuiApplication::screens();
    for (QScreen *screen : connected)
        screens_.append(newScreenWrapper(screen));

    // The general family is the first whose name matches the preferred pattern, else the system's
    // general font. The monospace one is the first family containing "mono" in any case, and stays
    // empty when none does.
    const QStringList families = QFontDatabase().families();
    const QRegularExpression preferredGeneral(QStringLiteral("^(Microsoft YaHei)(.*)$"));
    for (const QString &family : families) {
        if (preferredGeneral.match(family).hasMatch()) {
            general_font_ = family;
            break;
        }
    }
    if (general_font_.isEmpty())
        general_font_ = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const QString &family : families) {
        if (family.contains(QLatin1String("mono"), Qt::CaseInsensitive)) {
            mono_font_ = family;
            break;
        }
    }
    emit general_font_changed();
    emit mono_font_changed();

    // Without an application object the screen list stays fixed at the screens present now.
    if (application_) {
        connect(application_, &QGuiApplication::screenAdded, this, &MyApplication::handleScreenAdded);
        connect(application_, &QGuiApplication::screenRemoved, this, &MyApplication::handleScreenRemoved);
    }
}

MyApplication::~MyApplication()
{
    qCDebug(lcApp) << "MyApplication:destroy";
}

void MyApplication::set_mono_font(const QString &family)
{
    mono_font_ = family;
    emit mono_font_changed();
}

void MyApplication::set_general_font(const QString &family)
{
    general_font_ = family;
    emit general_font_changed();
}

void MyApplication::set_initialized(bool initialized)
{
    initialized_ = initialized;
    emit initialized_changed();
}

QList<MyScreen *> MyApplication::screens() const
{
    QList<MyScreen *> alive;
    // Guards of wrappers whose screens were deleted are null and are left out.
    for (const QPointer<MyScreen> &wrapper : screens_) {
        if (wrapper)
            alive.append(wrapper);
    }
    return alive;
}

QString MyApplication::platform() const
{
    return QStringLiteral("linux");
}

QString MyApplication::version() const
{
    return QStringLiteral("1.4.5");
}

int MyApplication::vnumber() const
{
    return ConfigStore::kVNumber;
}

int MyApplication::minimum_vnumber() const
{
    return ConfigStore::kMinimumVNumber;
}

QString MyApplication::qtVersionStr() const
{
    return QStringLiteral("5.15.16");
}

QString MyApplication::qt_runtime_version() const
{
    return QString::fromLatin1(qVersion());
}

QString MyApplication::config_dir_path() const
{
    return ConfigStore::configDirPath();
}

QString MyApplication::context_dir_path() const
{
    return ConfigStore::contextDirPath();
}

QString MyApplication::data_dir_path() const
{
    return ConfigStore::configDirPath();
}

QString MyApplication::temp_dir_path() const
{
    return ConfigStore::tempDirPath();
}

QString MyApplication::run_path() const
{
    return RUN_PATH_;
}

QString MyApplication::plugin_path() const
{
    return RUN_PATH_ + QStringLiteral("/plugins");
}

QString MyApplication::widgets_path() const
{
    const QString path = plugin_path() + QStringLiteral("/widgets");
    qCDebug(lcApp) << "widgets_path:" << path;
    return path;
}

QString MyApplication::dataengines_path() const
{
    return plugin_path() + QStringLiteral("/dataengines");
}

QString MyApplication::themes_path() const
{
    return plugin_path() + QStringLiteral("/themes");
}

QString MyApplication::get_config_file(const QString &relative_path, const QString &filename, bool mkfile)
{
    return ConfigStore::getConfigFile(relative_path, filename, mkfile);
}

QString MyApplication::read_config(const QString &relative_path, const QString &filename)
{
    return ConfigStore::readConfig(relative_path, filename);
}

bool MyApplication::write_config(const QString &relative_path, const QString &filename,
                                 const QString &content)
{
    return ConfigStore::writeConfig(relative_path, filename, content);
}

bool MyApplication::update_config(const QString &relative_path, const QString &filename,
                                  const QString &content)
{
    return ConfigStore::updateConfig(relative_path, filename, content);
}

bool MyApplication::remove_config(const QString &relative_path, const QString &filename)
{
    return ConfigStore::removeConfig(relative_path, filename);
}

bool MyApplication::copyDirectory(const QString &fromDir, const QString &toDir, bool bCoverIfFileExists)
{
    if (fromDir.isEmpty() || toDir.isEmpty())
        return false;
    // toDir is made before its canonical path is taken, because a path that does not exist has an
    // empty canonical path and would match no entry.
    if (!QFileInfo::exists(toDir) && !QDir().mkdir(toDir))
        return false;
    return copyTree(fromDir, toDir, bCoverIfFileExists, QFileInfo(toDir).canonicalFilePath());
}

QString MyApplication::hexToString(const QString &data, const QString &encoder)
{
    return HexText::hexToString(data, encoder);
}

QString MyApplication::stringToHex(const QString &data, const QString &encoder)
{
    return HexText::stringToHex(data, encoder);
}

QString MyApplication::unencodable(const QString &data, const QString &encoder)
{
    return HexText::unencodable(data, encoder);
}

QString MyApplication::newLineSymbol()
{
    return HexText::newLineSymbol();
}

QString MyApplication::newLineSymbolReg()
{
    return HexText::newLineSymbolReg();
}

MyScreen *MyApplication::getScreen(const QPoint &point)
{
    for (const QPointer<MyScreen> &wrapper : qAsConst(screens_)) {
        // The full geometry is tested, not the available area the wrapper reports; with
        // overlapping screens the first in list order wins.
        if (wrapper && wrapper->screen() && wrapper->screen()->geometry().contains(point))
            return wrapper;
    }
    return nullptr;
}

MyScreen *MyApplication::getScreen()
{
    // QCursor::pos() is in global coordinates, as the screen geometries are.
    return getScreen(QCursor::pos());
}

void MyApplication::handleScreenAdded(QScreen *screen)
{
    if (screen)
        screens_.append(newScreenWrapper(screen));
}

void MyApplication::handleScreenRemoved(QScreen *screen)
{
    // Null guards are purged first, then only the first wrapper of the removed screen is taken
    // out; the wrapper object itself stays a child of the screen.
    screens_.removeAll(QPointer<MyScreen>());
    for (int i = 0; i < screens_.size(); ++i) {
        if (screens_.at(i) && screens_.at(i)->screen() == screen) {
            screens_.removeAt(i);
            return;
        }
    }
}
