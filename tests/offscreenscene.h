#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

// A Qt Quick scene rendered on demand into an off-screen frame buffer, all on the
// calling thread: no render loop, so a frame's time is exactly the work it caused and
// the only threads are the caller's (what ThreadSanitizer then sees is ours).
class OffscreenScene
{
public:
    OffscreenScene(QSize size, bool gl3)
    {
        QSurfaceFormat format;
        if (gl3) {
            format.setVersion(3, 0);
            format.setProfile(QSurfaceFormat::CoreProfile);
        }
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        context_.setFormat(format);
        ok_ = context_.create();
        surface_.setFormat(context_.format());
        surface_.create();
        ok_ = ok_ && context_.makeCurrent(&surface_);
        if (!ok_)
            return;
        fbo_ =
            std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
        window_ = std::make_unique<QQuickWindow>(&control_);
        window_->setRenderTarget(fbo_.get());
        window_->setColor(Qt::black);
        window_->setGeometry(QRect(QPoint(), size));
        window_->contentItem()->setSize(size);
        control_.initialize(&context_);
    }

    ~OffscreenScene()
    {
        if (!ok_)
            return;
        context_.makeCurrent(&surface_);
        window_.reset();
        fbo_.reset();
    }

    bool ok() const { return ok_; }
    QQuickItem *root() const { return window_->contentItem(); }
    // Scenes of one run take turns on this thread, each with its own context.
    void makeCurrent() { context_.makeCurrent(&surface_); }

    // Whether the last frame drew anything in colour down the middle of the target:
    // a guard against timing a chart that draws nothing.
    bool drewColour()
    {
        makeCurrent();
        const QImage image = fbo_->toImage();
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(image.width() / 2, y);
            const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
            if (high - low > 60)
                return true;
        }
        return false;
    }

    // One frame; `prepare` runs first, inside the timed span. Returns milliseconds.
    double frame(const std::function<void()> &prepare = {})
    {
        makeCurrent();
        const auto start = std::chrono::steady_clock::now();
        if (prepare)
            prepare();
        control_.polishItems();
        control_.sync();
        control_.render();
        context_.functions()->glFinish();
        const auto stop = std::chrono::steady_clock::now();
        // Deliver what the frame reported (the item's ranges and signals) untimed.
        QCoreApplication::processEvents();
        return std::chrono::duration<double, std::milli>(stop - start).count();
    }

private:
    bool ok_ = false;
    QOpenGLContext context_;
    QOffscreenSurface surface_;
    QQuickRenderControl control_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    std::unique_ptr<QQuickWindow> window_;
};
