#pragma once

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <QtTest>

// Fails the running test on every warning the QML engine raises against one of our
// own documents: the resources' qrc:/ files and the widget plug-ins' files. A
// TypeError in a handler, a "Value is null" or a binding loop otherwise only prints a
// line and the test passes. What the documents log on purpose with console.warn or
// console.error (categories "qml" and "js") is left to the tests that expect it.
namespace DocumentWarnings {

inline bool isOurDocument(const QString &where)
{
    return where.startsWith(QLatin1String("qrc:/")) || where.contains(QLatin1String("/plugins/widgets/"));
}

inline bool isDocumentWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return false;
    const QLatin1String category(context.category ? context.category : "");
    if (category == QLatin1String("qml") || category == QLatin1String("js"))
        return false;
    return isOurDocument(QString::fromUtf8(context.file)) || isOurDocument(message);
}

inline QtMessageHandler &previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler())
        previousHandler()(type, context, message);
    // A failure is recorded for the test running on the GUI thread, where the
    // documents run; warnings of other threads come from elsewhere.
    if (!isDocumentWarning(type, context, message) || QThread::currentThread() != qApp->thread())
        return;
    const QByteArray text = "Warning from a document: " + message.toUtf8();
    QTest::qFail(text.constData(), context.file ? context.file : "", context.line);
}

// Call once the test framework has installed its own handler, which this one
// passes every message on to.
inline void install()
{
    const QtMessageHandler old = qInstallMessageHandler(handle);
    if (old != handle)
        previousHandler() = old;
}

} // namespace DocumentWarnings
