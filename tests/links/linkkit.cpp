/*
 * Helpers shared by the link tests. prepareEnvironment has to run before selectEngine, because it
 * points the engine loader at the run tree that selectEngine then loads plug-ins from.
 * newestValues and Console read the hub from the test's thread, and newestValues locks the sample
 * store around its reads. PtyPair keeps socat running as a child process and holds the test's end
 * as a raw non-blocking descriptor until stop or destruction. openCloseCycles drives a link
 * through repeated opens and closes, polling the hub and out buffer through QTest::qWaitFor, which
 * keeps the test thread's event loop turning.
 */
#include "linkkit.h"

#include "dataengineloader.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace LinkKit {

bool prepareEnvironment(const QTemporaryDir &home)
{
    if (!home.isValid())
        return false;
    // Anything the code under test reads or writes under HOME lands in the temporary directory,
    // which goes away with it.
    qputenv("HOME", home.path().toLocal8Bit());
    // Hundreds of openings would bury a failure's own message.
    QLoggingCategory::setFilterRules(QStringLiteral("pexo.links.debug=false"));
    // If PEXO_RUN_DIR is unset the path is empty, and the check below then tests
    // "/plugins/dataengines" from the root.
    const QString runDir = qEnvironmentVariable("PEXO_RUN_DIR");
    DataEngineLoader::setRunPath(runDir);
    // Success means only that the plug-in folder exists; the loader's own result is not checked
    // here.
    return QFileInfo(runDir + QStringLiteral("/plugins/dataengines")).isDir();
}

bool selectEngine(DataHub &hub, const QString &name)
{
    DataEngineLoader *loader = hub.data_engine_loader();
    loader->loadEngines();
    // For an unknown name indexOf gives -1, so success is judged solely by whether the loader has
    // a current engine afterwards.
    loader->selectEngine(loader->name_list().indexOf(name));
    return loader->currentEngine();
}

// Binding port 0 lets the system choose a port, which is read back and released when the socket or
// server leaves scope. If binding fails the result is 0.
quint16 freePort(QAbstractSocket::SocketType type)
{
    if (type == QAbstractSocket::UdpSocket) {
        QUdpSocket socket;
        return socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0) ? socket.localPort() : 0;
    }
    QTcpServer server;
    return server.listen(QHostAddress::Any, 0) ? server.serverPort() : 0;
}

QVector<float> newestValues(DataHub &hub, int line, int count)
{
    QVector<float> values;
    // Holding the lock keeps the store from changing while size, effective_size and the values are
    // read together.
    hub.lockDatas();
    const int size = hub.size();
    // The count is capped by the samples actually stored. With size 10000, three stored samples
    // and count 5, the loop reads indices 9997 to 9999.
    count = qMin(count, hub.effective_size());
    for (int i = size - count; i < size; ++i)
        values.append(hub.data_at(line, i));
    hub.unlockDatas();
    return values;
}

Console::Console(DataHub &hub) : hub_(hub)
{
    // The cap of 1 << 20 (1048576) is set before the buffer is attached to the document.
    hub_.text_buffer()->set_max_size(1 << 20);
    hub_.text_buffer()->set_doc(host_.doc());
}

QString Console::text()
{
    // The buffer's own text is requested and discarded; what is returned is the document's
    // rendering.
    hub_.text_buffer()->text();
    return host_.document()->toPlainText();
}

PtyPair::~PtyPair()
{
    // Ends socat and closes the peer descriptor, so a test that fails midway leaves no child
    // process running.
    stop();
}

bool PtyPair::start()
{
    if (!dir_.isValid())
        return false;
    // Serial ports lock by name in a shared folder; runs side by side must not collide.
    name_ = QStringLiteral("tty%1-").arg(QCoreApplication::applicationPid());
    const QString options = QStringLiteral("pty,raw,echo=0,link=");
    // raw and echo=0 keep socat from translating or echoing bytes, and link= makes it create each
    // pty's symlink at the given path.
    socat_.start(QStringLiteral("socat"), {options + linkEnd(), options + dir_.filePath(name_ + 'B')});
    if (!socat_.waitForStarted())
        return false;
    const QString peer = dir_.filePath(name_ + 'B');
    // waitForStarted only confirms the launch; socat creates the links later, so both paths are
    // polled for up to kLong ms.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(linkEnd()) && QFileInfo::exists(peer); }, kLong))
        return false;
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal, and O_NONBLOCK lets
    // readAll stop when nothing is queued.
    peer_fd_ = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (peer_fd_ < 0)
        return false;
    termios tio;
    if (::tcgetattr(peer_fd_, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    // The peer side is also made raw, so bytes pass unchanged both ways; a failure here leaves
    // peer_fd_ open until stop().
    return ::tcsetattr(peer_fd_, TCSANOW, &tio) == 0;
}

void PtyPair::stop()
{
    if (socat_.state() != QProcess::NotRunning) {
        socat_.terminate();
        // If socat ignores the terminate request for kLong ms it is killed, and the second wait
        // reaps it.
        if (!socat_.waitForFinished(kLong))
            socat_.kill();
        socat_.waitForFinished(kLong);
    }
    if (peer_fd_ >= 0) {
        ::close(peer_fd_);
        // Resetting to -1 makes a second stop(), such as the destructor's, close nothing more.
        peer_fd_ = -1;
    }
}

int PtyPair::write(const QByteArray &bytes)
{
    const ssize_t written = ::write(peer_fd_, bytes.constData(), size_t(bytes.size()));
    // On a full terminal a non-blocking write fails with EAGAIN; that case, like any error, is
    // reported as 0 bytes written.
    return written < 0 ? 0 : int(written);
}

QByteArray PtyPair::readAll()
{
    QByteArray all;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(peer_fd_, chunk, sizeof chunk);
        // read returns 0, or -1 with EAGAIN on this non-blocking descriptor, once nothing more is
        // queued; either ends the loop.
        if (got <= 0)
            return all;
        all.append(chunk, int(got));
    }
}

QString openCloseCycles(DebugWayInterface &link, DataHub &hub, int times, Traffic traffic,
                        const std::function<bool()> &ready)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outgoing.bin"));
    {
        QFile file(path);
        // A file of 256 * 1024 bytes of 'f'; a short write ends the run with a failure message.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(256 * 1024, 'f')) != 256 * 1024)
            return QStringLiteral("cannot write the file to send");
    }
    OutBuffer *out = hub.out_buffer();
    QString failure;
    for (int i = 0; i < times && failure.isEmpty(); ++i) {
        // A new send starts only when neither the out buffer nor the link's file thread has one
        // going, so sends never overlap.
        if (traffic == Traffic::FileSending && !out->is_sending_file() && !link.fileThreadRunning() &&
            !out->appendFile(path))
            return QStringLiteral("cannot start a file send");
        // Emptying the store first means the Flowing check counts only samples that arrived since
        // this opening.
        hub.clear();
        link.open();
        // For FileSending, readiness means the sent count moved from this value or the send ended.
        const int sentBefore = out->file_sent_size();
        const bool ok = QTest::qWaitFor(
            [&] {
                if (!ready())
                    return false;
                if (traffic == Traffic::Flowing)
                    return hub.effective_size() > 0;
                if (traffic == Traffic::FileSending)
                    return out->file_sent_size() != sentBefore || !out->is_sending_file();
                return true;
            },
            kLong);
        // A failure still lets the link close below, and the loop condition then stops any further
        // cycles.
        if (!ok)
            failure = QStringLiteral("opening %1 never became ready").arg(i);
        link.close();
        // Only even cycles (0, 2, 4 ...) wait for the I/O thread; odd ones reopen at once while
        // the earlier close may still be winding down.
        if (i % 2 == 0 && !QTest::qWaitFor([&] { return !link.ioThreadRunning(); }, kLong))
            failure = QStringLiteral("closing %1 never ended the I/O thread").arg(i);
    }
    // As the panel does when a link closes during a file send.
    out->set_is_sending_file(false);
    if (failure.isEmpty() && !QTest::qWaitFor([&] { return !link.ioThreadRunning(); }, kLong))
        failure = QStringLiteral("the last closing never ended the I/O thread");
    return failure;
}

} // namespace LinkKit
