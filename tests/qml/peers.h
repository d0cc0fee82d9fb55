#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

class QTcpServer;
class QTcpSocket;

// The far ends the documents' tests talk to: a pseudo-terminal pair from socat and
// loopback TCP clients, plus a look at the colours the console rendered. Bytes cross
// as hexadecimal text ("41 42"), which the tests compare as strings.
class Peers : public QObject
{
    Q_OBJECT

public:
    explicit Peers(QObject *parent = nullptr);
    ~Peers() override;

    // Starts socat and gives the path a link opens, or "" when it cannot.
    Q_INVOKABLE QString start_pty();
    Q_INVOKABLE void stop_pty();
    // Everything that reached the other end of the pair since the last call.
    Q_INVOKABLE QString pty_read();
    Q_INVOKABLE bool pty_write(const QString &text);

    // A loopback TCP port nothing listens on just now.
    Q_INVOKABLE int free_port() const;

    // A new loopback client of `port`; its number for the calls below, -1 on failure.
    Q_INVOKABLE int tcp_connect(int port);
    Q_INVOKABLE bool tcp_send(int client, const QString &text);
    Q_INVOKABLE QString tcp_read(int client);
    Q_INVOKABLE void tcp_close(int client);
    Q_INVOKABLE void tcp_close_all();

    // A loopback server on `port` that a link connects to; stopping it drops its
    // connections too, as a server that goes away does.
    Q_INVOKABLE bool server_listen(int port);
    Q_INVOKABLE void server_stop();
    // Sends to every connection the server has accepted; false when it has none.
    Q_INVOKABLE bool server_send(const QString &text);

    // The text colour of the console document at the first character of the last
    // occurrence of `needle`, as "#rrggbb", or "" when it is not there (or is drawn in
    // the document's default colour).
    Q_INVOKABLE QString colour_of(QObject *quickTextDocument, const QString &needle) const;

private:
    QTemporaryDir dir_;
    QProcess socat_;
    int pty_fd_ = -1;
    QVector<QTcpSocket *> clients_;
    QTcpServer *server_ = nullptr;
    QVector<QTcpSocket *> accepted_;
};
