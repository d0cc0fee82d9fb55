#pragma once

#include <QGuiApplication>

// The application object Qt's fonts, image plug-ins and documents need, on the
// offscreen platform, made once for the whole run. Qt's warnings about each broken
// picture or escape would bury libFuzzer's own report, so they are dropped.
inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication app(argc, argv);
}
