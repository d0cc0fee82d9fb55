#pragma once

#include "cframelesswindow.h"

// Every top-level window of the documents. It picks the OpenGL surface format,
// including the multisampling level saved in the configuration directory.
class MyWindow : public CFramelessWindow
{
    Q_OBJECT
    Q_PROPERTY(int samples READ samples WRITE set_samples NOTIFY samples_changed)
    Q_PROPERTY(int real_samples READ real_samples NOTIFY samples_changed)

public:
    explicit MyWindow(QWindow *parent = nullptr);

    int samples() const { return samples_; }
    // At least 1. Takes effect for windows created afterwards, not for this surface.
    void set_samples(int samples);
    // Multisampling of the surface the platform actually gave this window.
    int real_samples() const;

    // Maximising always remembers the geometry it leaves.
    Q_INVOKABLE void showMaximized() override;

    // Writes `samples` as the level for later windows and runs; false when the file
    // could not be written.
    Q_INVOKABLE bool saveSamples();
    Q_INVOKABLE void killMySelf();

signals:
    void samples_changed();

private:
    int samples_ = 1;
};
