/*
 * Finds the protocol engine plug-ins in the engine folder and keeps one of them loaded, using a
 * single QPluginLoader. loadEngines loads each file in turn, keeps only those whose root object is
 * a DataEngineInterface, records the file and class name, then unloads it again. selectEngine
 * reloads one file by index and checks that its class still matches. It then wires the optional
 * error signal and source_file property, and only after that publishes the engine pointers.
 * Changes the decoding thread could observe go through guarded.
 */
#include "dataengineloader.h"

#include "datahublog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

namespace {

// A function-local static, created on first call and shared by every loader in the process; it
// stays empty until setRunPath.
QString &storedRunPath()
{
    static QString path;
    return path;
}

} // namespace

DataEngineLoader::DataEngineLoader(QObject *parent) : QObject(parent) {}

DataEngineLoader::~DataEngineLoader()
{
    unLoadEngine();
}

void DataEngineLoader::setRunPath(const QString &path)
{
    storedRunPath() = path;
}

QString DataEngineLoader::runPath()
{
    const QString &path = storedRunPath();
    // The empty check runs on every call, so setting "" restores the executable's folder.
    return path.isEmpty() ? QCoreApplication::applicationDirPath() : path;
}

QString DataEngineLoader::engineDir()
{
    return runPath() + QStringLiteral("/plugins") + QStringLiteral("/dataengines");
}

QObject *DataEngineLoader::loadEngine(const QString &fileName)
{
    // The one loader holds one file at a time, so callers unload before loading another.
    plugin_loader_.setFileName(QDir(engineDir()).absoluteFilePath(fileName));
    QObject *instance = plugin_loader_.instance();
    // Files that do not look like libraries fail silently, so stray files in the folder stay out
    // of the log.
    if (!instance && QLibrary::isLibrary(fileName))
        qCDebug(lcDataHub) << "not an engine plug-in:" << fileName << plugin_loader_.errorString();
    return instance;
}

void DataEngineLoader::guarded(const std::function<void()> &change) const
{
    // An empty std::function tests false, so without a guard the change runs directly.
    if (switch_guard_)
        switch_guard_(change);
    else
        change();
}

void DataEngineLoader::unLoadEngine()
{
    // Unloading destroys the root instance, so the pointer goes first.
    guarded([this] {
        current_engine_ = nullptr;
        current_rows_engine_ = nullptr;
        if (plugin_loader_.isLoaded())
            plugin_loader_.unload();
    });
    // Outside the guard: it only updates a GUI-side flag and its signal.
    setTakesFile(false);
}

void DataEngineLoader::loadEngines()
{
    unLoadEngine();
    file_list_.clear();
    name_list_.clear();
    const QStringList names = QDir(engineDir()).entryList(QDir::Files, QDir::Unsorted);
    for (const QString &name : names) {
        // Other kinds of Qt plug-in load too, but could never be selected.
        QObject *instance = loadEngine(name);
        // qobject_cast of null yields null, so files that failed to load are skipped as well.
        if (qobject_cast<DataEngineInterface *>(instance)) {
            file_list_.append(name);
            name_list_.append(QString::fromLatin1(instance->metaObject()->className()));
        }
        // The class name was already copied into a QString, so unloading here loses nothing.
        unLoadEngine();
    }
}

void DataEngineLoader::selectEngine(int index)
{
    if (index < 0 || index >= file_list_.size())
        return;
    unLoadEngine();
    QObject *instance = loadEngine(file_list_.at(index));
    // The file may have been replaced since the scan; a different class is not the
    // engine the user picked.
    DataEngineInterface *engine = nullptr;
    // Example: a file scanned as class A and since replaced by class B fails this test, and the
    // plug-in is unloaded again.
    if (instance && QString::fromLatin1(instance->metaObject()->className()) == name_list_.at(index))
        engine = qobject_cast<DataEngineInterface *>(instance);
    if (!engine) {
        unLoadEngine();
        return;
    }
    // Prepared in full before the decoding side can reach it.
    const QMetaObject *meta = instance->metaObject();
    // Direct, so the forward runs on the decoding thread; the hub's own connection then queues it
    // to the GUI.
    if (meta->indexOfSignal("engine_error(QString)") >= 0)
        connect(instance, SIGNAL(engine_error(QString)), this, SIGNAL(engine_error(QString)),
                Qt::DirectConnection);
    const bool takesFile = meta->indexOfProperty("source_file") >= 0;
    // The file is set before publishing, so the engine has it before its first decode.
    if (takesFile)
        instance->setProperty("source_file", engine_file_);
    DataEngineRowsInterface *rows = qobject_cast<DataEngineRowsInterface *>(instance);
    guarded([this, engine, rows] {
        current_engine_ = engine;
        current_rows_engine_ = rows;
    });
    setTakesFile(takesFile);
}

void DataEngineLoader::set_engine_file(const QString &path)
{
    if (path == engine_file_)
        return;
    engine_file_ = path;
    if (engine_takes_file_)
        guarded([this] { plugin_loader_.instance()->setProperty("source_file", engine_file_); });
    emit engine_file_changed();
}

void DataEngineLoader::setTakesFile(bool value)
{
    if (value == engine_takes_file_)
        return;
    engine_takes_file_ = value;
    emit engine_takes_file_changed();
}

QString DataEngineLoader::json_for(const QString &name) const
{
    // Only plain names: a separator would reach files outside the engine folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    // Description files are named in lower case; callers that pass the engine's own
    // spelling find them too.
    for (const QString &candidate : {name, name.toLower()}) {
        QFile file(engineDir() + QLatin1Char('/') + candidate + QStringLiteral(".json"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QByteArray bytes = file.readAll();
        // The text is cut at the first NUL byte, for example "{}\0xx" gives "{}".
        const int nul = bytes.indexOf('\0');
        return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    }
    return QString();
}
