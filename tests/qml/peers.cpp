/*
 * Provides the far ends the test documents talk to: a socat-made pseudo-terminal pair, a loopback
 * TCP server and loopback TCP clients. A link opens one end of the pty pair, and this object reads
 * and writes the other end through a raw, non-blocking descriptor. The server keeps every
 * connection it accepts. The clients are addressed by their index in clients_. Received bytes come
 * back as upper-case hex text separated by spaces. start_pty must succeed before pty_read or
 * pty_write do anything, tcp_connect hands out the numbers the other tcp_ calls take, and the
 * destructor stops the server, the clients and socat, in that order.
 */
#include "peers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QQuickTextDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Upper bound, in milliseconds, on each wait here: the links appearing, socat exiting, and sockets
// connecting or disconnecting.
constexpr int kWaitMs = 10000;

QString hexOf(const QByteArray &bytes)
{
    // Bytes 0x41 0x42 give "41 42"; an empty array gives an empty string.
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

Peers::Peers(QObject *parent) : QObject(parent) {}

Peers::~Peers()
{
    server_stop();
    tcp_close_all();
    stop_pty();
}

QString Peers::start_pty()
{
    // Restarting tears down any earlier socat and descriptor first, so repeated calls do not pile
    // up processes.
    stop_pty();
    // Without the temporary directory there is nowhere for socat to put its links.
    if (!dir_.isValid())
        return QString();
    const QString link = dir_.filePath(QStringLiteral("ttyA"));
    const QString peer = dir_.filePath(QStringLiteral("ttyB"));
    // Both ends are raw with no echo; link= makes socat create a symlink at the given path to each
    // pty it allocates.
    const QString options = QStringLiteral("pty,raw,echo=0,link=");
    socat_.start(QStringLiteral("socat"), {options + link, options + peer});
    if (!socat_.waitForStarted())
        return QString();
    // socat creates the links only after it has started, so this polls every 20 ms for up to
    // kWaitMs until both exist; on timeout the open below fails instead.
    QDeadlineTimer deadline(kWaitMs);
    while (!(QFileInfo::exists(link) && QFileInfo::exists(peer)) && !deadline.hasExpired())
        QThread::msleep(20);
    // This object keeps the ttyB end and returns ttyA for the link under test; O_NONBLOCK lets
    // pty_read drain without blocking, and O_NOCTTY keeps the pty from becoming a controlling
    // terminal.
    pty_fd_ = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (pty_fd_ < 0)
        return QString();
    // Puts this end in raw mode too, so bytes pass unchanged in both directions.
    termios tio;
    if (::tcgetattr(pty_fd_, &tio) != 0)
        return QString();
    ::cfmakeraw(&tio);
    ::tcsetattr(pty_fd_, TCSANOW, &tio);
    return link;
}

void Peers::stop_pty()
{
    // Each part is torn down only if present, so the call does nothing when nothing was started.
    if (pty_fd_ >= 0) {
        ::close(pty_fd_);
        pty_fd_ = -1;
    }
    // Asks socat to end, forces it after kWaitMs, then waits again so the process has finished
    // before a restart.
    if (socat_.state() != QProcess::NotRunning) {
        socat_.terminate();
        if (!socat_.waitForFinished(kWaitMs))
            socat_.kill();
        socat_.waitForFinished(kWaitMs);
    }
}

QString Peers::pty_read()
{
    QByteArray all;
    char chunk[4096];
    // Reads until the non-blocking descriptor has nothing left or reports end of file, so one call
    // returns everything that arrived since the last; with no pty open it returns an empty string.
    while (pty_fd_ >= 0) {
        const ssize_t got = ::read(pty_fd_, chunk, sizeof chunk);
        if (got <= 0)
            break;
        all.append(chunk, int(got));
    }
    return hexOf(all);
}

bool Peers::pty_write(const QString &text)
{
    // The text goes out as UTF-8; a short or failed write, or no open pty, logs a warning and
    // returns false.
    const QByteArray bytes = text.toUtf8();
    const ssize_t written = pty_fd_ >= 0 ? ::write(pty_fd_, bytes.constData(), size_t(bytes.size())) : -1;
    if (written != bytes.size())
        qWarning("pty_write: fd %d wrote %zd of %d: %s", pty_fd_, written, bytes.size(), strerror(errno));
    return written == bytes.size();
}

int Peers::free_port() const
{
    // Listening on no fixed port lets the system pick a free one; the probe closes on return, so
    // the number is free only until someone takes it, and 0 means no listener could be made.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

bool Peers::server_listen(int port)
{
    server_stop();
    server_ = new QTcpServer(this);
    // One signal can stand for several pending connections, so all of them are drained and kept
    // until server_stop.
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_->nextPendingConnection())
            accepted_.append(socket);
    });
    return server_->listen(QHostAddress::LocalHost, quint16(port));
}

void Peers::server_stop()
{
    // abort drops each connection at once, without flushing, as a server that vanished would.
    for (QTcpSocket *socket : qAsConst(accepted_)) {
        socket->abort();
        socket->deleteLater();
    }
    accepted_.clear();
    delete server_;
    server_ = nullptr;
}

bool Peers::server_send(const QString &text)
{
    if (accepted_.isEmpty())
        return false;
    // Every accepted connection gets the same bytes; flush pushes them out without waiting for the
    // event loop.
    for (QTcpSocket *socket : qAsConst(accepted_)) {
        socket->write(text.toUtf8());
        socket->flush();
    }
    return true;
}

int Peers::tcp_connect(int port)
{
    // Parented to this object; the connect blocks for up to kWaitMs.
    auto *client = new QTcpSocket(this);
    client->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!client->waitForConnected(kWaitMs)) {
        delete client;
        return -1;
    }
    clients_.append(client);
    // The client's number is its index, which stays valid because closed entries become null
    // instead of being removed.
    return clients_.size() - 1;
}

bool Peers::tcp_send(int client, const QString &text)
{
    // value() gives null for an index out of range or already closed, so a stale number just
    // fails.
    QTcpSocket *socket = clients_.value(client);
    if (!socket)
        return false;
    const QByteArray bytes = text.toUtf8();
    // True only if every byte was queued and flush wrote something.
    return socket->write(bytes) == bytes.size() && socket->flush();
}

QString Peers::tcp_read(int client)
{
    QTcpSocket *socket = clients_.value(client);
    // readAll takes only what the event loop has already delivered.
    return socket ? hexOf(socket->readAll()) : QString();
}

void Peers::tcp_close(int client)
{
    QTcpSocket *socket = clients_.value(client);
    if (!socket)
        return;
    // Waits for the disconnect only when it did not complete at once.
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->waitForDisconnected(kWaitMs);
    // The slot stays, set to null, so the other clients keep their numbers.
    clients_[client] = nullptr;
    socket->deleteLater();
}

void Peers::tcp_close_all()
{
    for (int i = 0; i < clients_.size(); ++i)
        tcp_close(i);
    // Once all are closed the list is emptied, so numbering starts again at 0.
    clients_.clear();
}

QString Peers::colour_of(QObject *quickTextDocument, const QString &needle) const
{
    // Anything other than a QQuickTextDocument gives an empty string.
    auto *quick = qobject_cast<QQuickTextDocument *>(quickTextDocument);
    QTextDocument *document = quick ? quick->textDocument() : nullptr;
    if (!document)
        return QString();
    // Searching backward from the end finds the last occurrence.
    const QTextCursor found =
        document->find(needle, document->characterCount() - 1, QTextDocument::FindBackward);
    if (found.isNull())
        return QString();
    QTextCursor at(document);
    // charFormat reports the character before the cursor, so the cursor goes one past the match's
    // start to read its first character.
    at.setPosition(found.selectionStart() + 1);
    const QBrush brush = at.charFormat().foreground();
    // No brush means the document's default colour, reported as empty; otherwise name() gives
    // "#rrggbb".
    return brush.style() == Qt::NoBrush ? QString() : brush.color().name();
}
