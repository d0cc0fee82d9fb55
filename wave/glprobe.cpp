/*
 * Probes once for a 3.0 core context and caches the answer in an atomic, which the override also
 * writes.
 */
#include "glprobe.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <atomic>

namespace {

// -1 not yet probed, 1 yes, 0 no.
std::atomic<int> cached{-1};

} // namespace

bool support_gl_version3()
{
    if (cached.load() < 0) {
        QSurfaceFormat format;
        format.setVersion(3, 0);
        format.setProfile(QSurfaceFormat::CoreProfile);
        QOpenGLContext context;
        context.setFormat(format);
        // The probe context is destroyed on return; only whether it could be created is kept.
        cached.store(context.create() ? 1 : 0);
    }
    return cached.load() == 1;
}

void override_gl_version3(bool supported)
{
    cached.store(supported ? 1 : 0);
}
