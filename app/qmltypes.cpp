#include "qmltypes.h"

#include "ansiparser.h"
#include "cframelesswindow.h"
#include "cmd.h"
#include "dataengineloader.h"
#include "datahub.h"
#include "debugdemo.h"
#include "cursor.h"
#include "dyntranslator.h"
#include "fileio.h"
#include "mouse.h"
#include "myapplication.h"
#include "myscreen.h"
#include "mytools.h"
#include "mywindow.h"
#include "outbuffer.h"
#include "qmlclipboardadapter.h"
#include "qmlfiledialog.h"
#include "textbuffer.h"
#include "threetools.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace {

template <typename T>
void registerType(const char *name)
{
    const QByteArray uri = QByteArrayLiteral("mine.qt.") + name;
    qmlRegisterType<T>(uri.constData(), 1, 0, name);
}

} // namespace

void registerQmlTypes()
{
    registerType<TextBuffer>("TextBuffer");
    registerType<OutBuffer>("OutBuffer");
    registerType<Cmd>("Cmd");
    registerType<DebugDemo>("DebugDemo");
    registerType<QMLFileDialog>("QMLFileDialog");
    registerType<FileIO>("FileIO");
    registerType<QmlClipboardAdapter>("Clipboard");
    registerType<DataEngineLoader>("DataEngineLoader");
    registerType<MyTools>("MyTools");
    registerType<DataHub>("DataHub");
    registerType<ThreeTools>("ThreeTools");
    registerType<Cursor>("Cursor");
    registerType<Mouse>("Mouse");
    registerType<DynTranslator>("DynTranslator");
    registerType<AnsiParser>("AnsiParser");
    registerType<MyApplication>("MyApplication");
    registerType<MyScreen>("MyScreen");
    registerType<MyWindow>("MyWindow");
    // Revisioned members of the window base classes (flags, minimum sizes, ...).
    qmlRegisterRevision<QWindow, 1>("mine.qt.MyWindow", 1, 0);
    qmlRegisterRevision<QQuickWindow, 1>("mine.qt.MyWindow", 1, 0);
    qmlRegisterRevision<QQuickWindow, 1>("mine.qt.MyWindow", 1, 0);
}
