#include "glprobe.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <atomic>

bool support_gl_version3()
{
    // -1 not yet probed, 1 yes, 0 no.
    static std::atomic<int> cached{-1};
    if (cached.load() < 0) {
        QSurfaceFormat format;
        format.setVersion(3, 0);
        format.setProfile(QSurfaceFormat::CoreProfile);
        QOpenGLContext context;
        context.setFormat(format);
        cached.store(context.create() ? 1 : 0);
    }
    return cached.load() == 1;
}
