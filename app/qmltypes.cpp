/*
 * Registers each native class with the QML engine under an import module of its own. A document
 * writes, for example, "import mine.qt.Cursor 1.0" and then creates Cursor. registerType builds
 * the module URI from the same string that becomes the element name. The clipboard adapter is the
 * one type whose element name differs from its class name. The MyWindow module also receives
 * revisions of the window base classes.
 */
#include "qmltypes.h"

#include "ansiparser.h"
#include "autoreply.h"
#include "axispainter.h"
#include "cframelesswindow.h"
#include "cmd.h"
#include "consolelogger.h"
#include "consolesearch.h"
#include "cursor.h"
#include "dataengineloader.h"
#include "datahub.h"
#include "debugclient.h"
#include "debugdemo.h"
#include "debugserial.h"
#include "debugserver.h"
#include "debugudp.h"
#include "dottedline.h"
#include "dyntranslator.h"
#include "fileio.h"
#include "gridpainter.h"
#include "markerpainter.h"
#include "mouse.h"
#include "myapplication.h"
#include "myscreen.h"
#include "mytools.h"
#include "mywindow.h"
#include "outbuffer.h"
#include "qmlclipboardadapter.h"
#include "qmlfiledialog.h"
#include "ringbufferwave.h"
#include "rulerpainter.h"
#include "textbuffer.h"
#include "threetools.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace {

template <typename T> void registerType(const char *name)
{
    // Example: "Cursor" gives the URI "mine.qt.Cursor", at version 1.0, with "Cursor" as the
    // element name.
    const QByteArray uri = QByteArrayLiteral("mine.qt.") + name;
    qmlRegisterType<T>(uri.constData(), 1, 0, name);
}

} // namespace

// This must run before any document that imports these modules is compiled, or that import fails.
void registerQmlTypes()
{
    registerType<TextBuffer>("TextBuffer");
    registerType<OutBuffer>("OutBuffer");
    registerType<AutoReply>("AutoReply");
    registerType<ConsoleLogger>("ConsoleLogger");
    registerType<ConsoleSearch>("ConsoleSearch");
    registerType<Cmd>("Cmd");
    registerType<RingBufferWave>("RingBufferWave");
    registerType<MarkerPainter>("MarkerPainter");
    registerType<DottedLine>("DottedLine");
    registerType<GridPainter>("GridPainter");
    registerType<RulerPainter>("RulerPainter");
    registerType<AxisPainter>("AxisPainter");
    registerType<DebugDemo>("DebugDemo");
    registerType<DebugServer>("DebugServer");
    registerType<DebugClient>("DebugClient");
    registerType<DebugUDP>("DebugUDP");
    registerType<DebugSerial>("DebugSerial");
    registerType<QMLFileDialog>("QMLFileDialog");
    registerType<FileIO>("FileIO");
    // Documents write Clipboard, imported from mine.qt.Clipboard, not the C++ class name.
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
    // The base-class revisions below go into this module, so documents that import it can use
    // revisioned window members.
    registerType<MyWindow>("MyWindow");
    // Revisioned members of the window base classes (flags, minimum sizes, ...).
    qmlRegisterRevision<QWindow, 1>("mine.qt.MyWindow", 1, 0);
    qmlRegisterRevision<QQuickWindow, 1>("mine.qt.MyWindow", 1, 0);
    qmlRegisterRevision<QQuickWindow, 1>("mine.qt.MyWindow", 1, 0);
}
