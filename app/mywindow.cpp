/*
 * Sets up the frameless Qt Quick window's surface before it is shown. It reads the saved
 * multisampling level into samples_, then requests OpenGL 3.0 or 2.0 with depth, stencil, alpha
 * and that sample count. saveSamples writes samples_ back, and real_samples reads what the
 * platform granted.
 */
#include "mywindow.h"

#include "configstore.h"
#include "glprobe.h"

#include <QSurfaceFormat>

namespace {

const QString kSamplesDir = QStringLiteral("..");
const QString kSamplesFile = QStringLiteral("samples");

} // namespace

MyWindow::MyWindow(QWindow *parent) : CFramelessWindow(parent)
{
    QQuickWindow::setDefaultAlphaBuffer(true);

    bool ok = false;
    // A missing or non-numeric file leaves ok false and samples_ at 1; a saved 0 or negative value
    // is raised to 1 by set_samples.
    const int saved = ConfigStore::readConfig(kSamplesDir, kSamplesFile).trimmed().toInt(&ok);
    if (ok)
        set_samples(saved);

    QSurfaceFormat format = requestedFormat();
    if (support_gl_version3())
        format.setVersion(3, 0);
    else
        format.setVersion(2, 0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // The default alpha buffer only reaches windows constructed after it was switched
    // on, which the first window is not.
    format.setAlphaBufferSize(8);
    // This is read after the saved level was applied, so this surface already asks for it.
    format.setSamples(samples_);
    setFormat(format);
}

void MyWindow::set_samples(int samples)
{
    samples = qMax(1, samples);
    // An equal value emits nothing, so bindings on both properties are not re-evaluated.
    if (samples == samples_)
        return;
    samples_ = samples;
    emit samples_changed();
}

int MyWindow::real_samples() const
{
    return format().samples();
}

void MyWindow::showMaximized()
{
    rememberNormalGeometry();
    CFramelessWindow::showMaximized();
}

bool MyWindow::saveSamples()
{
    return ConfigStore::updateConfig(kSamplesDir, kSamplesFile, QString::number(samples_));
}

void MyWindow::killMySelf() {}
