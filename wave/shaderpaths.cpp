#include "shaderpaths.h"

#include <QMutex>
#include <QMutexLocker>

#include <mutex>

namespace {

QMutex rootMutex;
QString root = QStringLiteral(":/shaders");

} // namespace

// A static library's resources are only linked in when something refers to them. The
// macro declares its function where it stands, so this stays in the global namespace.
static void initResources()
{
    Q_INIT_RESOURCE(wave);
}

QString shaderRoot()
{
    static std::once_flag once;
    std::call_once(once, initResources);
    QMutexLocker locker(&rootMutex);
    return root;
}

void setShaderRoot(const QString &value)
{
    QMutexLocker locker(&rootMutex);
    root = value;
}
