#include "TcpServer.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>

#include "CfgFile.h"
#include "StartUp.h"

namespace {
// "TcpServer_PORT" as a decimal integer; 0 lets the system choose when the text is not a
// port number (a cast would wrap 70000 to 4464).
int portOf(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (ok && n >= 0 && n <= 65535)
        return n;
    qDebug().noquote() << QStringLiteral("TcpServer : port \"%1\" is not a number from 0 to "
                                         "65535; the system chooses one")
                              .arg(text);
    return 0;
}
}

TcpServer::TcpServer(QObject* parent) : QObject(parent)
{
    useServer = readsAsOne(globalCfg.value(QStringLiteral("USE_SERVER"), QStringLiteral("1")));
    port = portOf(globalCfg.value(QStringLiteral("TcpServer_PORT"), QStringLiteral("6078")));
    connect(&server, &QTcpServer::newConnection, this, &TcpServer::newConnection);
    startListening();
}

TcpServer::~TcpServer()
{
    server.close();
    for (TcpSocket* s : sockets)
        if (s->socket)
            s->socket->disconnect(this);
    qDeleteAll(sockets);
    sockets.clear();
    qDeleteAll(leaving);
    leaving.clear();
}

// The port has no login: it stays closed unless switched on, and by default only this
// machine reaches it.
void TcpServer::startListening()
{
    if (!useServer) {
        qDebug() << "TcpServer : USE_SERVER is not 1; not listening";
        return;
    }
    const QString ip = globalCfg.value(QStringLiteral("TcpServer_IP"), QStringLiteral("127.0.0.1"));
    QHostAddress address;
    if (!address.setAddress(ip)) {
        qDebug().noquote() << QStringLiteral("TcpServer : cannot listen on \"%1\" port %2: not an "
                                             "address")
                                  .arg(ip, QString::number(port));
        return;
    }
    if (!server.listen(address, quint16(port))) {
        qDebug().noquote() << QStringLiteral("TcpServer : cannot listen on %1 port %2: %3")
                                  .arg(ip, QString::number(port), server.errorString());
        return;
    }
    qDebug().noquote() << QStringLiteral("TcpServer : listening on %1 port %2")
                              .arg(server.serverAddress().toString(),
                                   QString::number(server.serverPort()));
}

int TcpServer::indexOf(QTcpSocket* s) const
{
    for (int i = 0; i < sockets.size(); i++)
        if (sockets.at(i)->socket == s)
            return i;
    return -1;
}

void TcpServer::newConnection()
{
    // One signal may stand for several connections.
    while (server.hasPendingConnections()) {
        QTcpSocket* sc = server.nextPendingConnection();
        if (!sc)
            return;
        if (sockets.size() >= kMaxConnections) {
            qDebug().noquote() << QStringLiteral("TcpServer : %1 peers connected; closing the "
                                                 "connection from %2")
                                      .arg(QString::number(sockets.size()),
                                           sc->peerAddress().toString());
            sc->abort();
            sc->deleteLater();
            continue;
        }
        auto* rec = new TcpSocket;
        rec->socket = sc;
        rec->id = ++lastId;
        sc->setReadBufferSize(kReadBufferBytes);
        connect(sc, &QTcpSocket::readyRead, this, &TcpServer::readyRead0);
        // Queued: a write that fails closes the socket inside the writer (sendAll, called
        // while a peer's lines are being read), which must not lose its record under it.
        connect(sc, &QTcpSocket::disconnected, this, &TcpServer::disconnected,
                Qt::QueuedConnection);
        emit connectedASocket(sc);
        sockets.append(rec);
    }
}

void TcpServer::readyRead0()
{
    const int i = indexOf(qobject_cast<QTcpSocket*>(sender()));
    // With a turn on its way the new bytes wait for it: the lines stay in order and the
    // peer gets no more than its share of a turn.
    if (i >= 0 && !sockets.at(i)->turnQueued)
        readyRead(sockets.at(i));
}

void TcpServer::takeLines(TcpSocket* qs, const std::function<void(const QByteArray&)>& onLine)
{
    int handled = 0;
    qsizetype from = 0;
    for (;;) {
        if (from >= qs->unsplit.size()) {
            qs->unsplit.clear();
            from = 0;
            // Read in bounded pieces, so that a flood never sits in memory as one block.
            if (!qs->socket || qs->socket->bytesAvailable() <= 0)
                return;
            qs->unsplit = qs->socket->read(kMaxLineBytes);
            if (qs->unsplit.isEmpty())
                return;
        }
        const QByteArray& chunk = qs->unsplit;
        const qsizetype lf = chunk.indexOf('\n', from);
        if (qs->discarding) {
            if (lf < 0) {
                from = chunk.size();
                continue;
            }
            qs->discarding = false;
            from = lf + 1;
            continue;
        }
        if (lf < 0) {
            qs->buffer.append(chunk.constData() + from, chunk.size() - from);
            from = chunk.size();
            if (qs->buffer.size() > kMaxLineBytes) {
                qDebug() << "TcpServer : a line longer than" << kMaxLineBytes
                         << "bytes dropped, from" << qs->name;
                qs->buffer.clear();
                qs->discarding = true;
            }
            continue;
        }
        if (handled == kMaxLinesPerTurn) {
            qs->unsplit.remove(0, from);
            if (!qs->turnQueued) {
                qs->turnQueued = true;
                // By id: the record may be gone when the call arrives.
                QMetaObject::invokeMethod(
                    this, [this, id = qs->id] { continueLines(id); }, Qt::QueuedConnection);
            }
            return;
        }
        ++handled;
        const qsizetype n = lf - from;
        if (qs->buffer.size() + n > kMaxLineBytes) {
            qDebug() << "TcpServer : a line longer than" << kMaxLineBytes
                     << "bytes dropped, from" << qs->name;
            qs->buffer.clear();
            from = lf + 1;
            continue;
        }
        QByteArray line;
        line.swap(qs->buffer);
        line.append(chunk.constData() + from, n);
        from = lf + 1;
        onLine(line);
    }
}

void TcpServer::continueLines(quint64 id)
{
    TcpSocket* rec = nullptr;
    for (TcpSocket* s : sockets)
        if (s->id == id)
            rec = s;
    for (TcpSocket* s : leaving)
        if (s->id == id)
            rec = s;
    if (!rec)
        return;
    rec->turnQueued = false;
    readyRead(rec);
    releaseIfDone(rec);
}

void TcpServer::readyRead(TcpSocket* qs)
{
    takeLines(qs, [](const QByteArray& line) { qDebug() << "TcpServer ::" << line; });
}

void TcpServer::disconnected()
{
    auto* sc = qobject_cast<QTcpSocket*>(sender());
    const int i = indexOf(sc);
    if (i < 0)
        return;
    // Complete lines that arrived with the close still run, in bounded turns after the
    // socket has gone; a piece without its line feed does not. What the socket holds is
    // at most its read buffer.
    TcpSocket* rec = sockets.takeAt(i);
    leaving.append(rec);
    rec->unsplit += sc->readAll();
    rec->socket = nullptr;
    sc->disconnect(this);
    if (!rec->turnQueued)
        readyRead(rec);
    qDebug() << "tcpServer : disconnecting" << rec->name;
    emit disconnectedASocket(sc);
    sc->deleteLater();
    releaseIfDone(rec);
}

void TcpServer::releaseIfDone(TcpSocket* rec)
{
    if (rec->socket || rec->turnQueued)
        return;
    if (!rec->buffer.isEmpty())
        qDebug() << "TcpServer :" << rec->buffer.size()
                 << "bytes without a line feed dropped, from" << rec->name;
    leaving.removeOne(rec);
    delete rec;
}

void TcpServer::sendAll(QString msg)
{
    const QByteArray bytes = msg.toLatin1();
    const QList<TcpSocket*> peers = sockets;
    for (TcpSocket* s : peers) {
        if (s->socket && s->socket->state() == QAbstractSocket::ConnectedState) {
            s->socket->write(bytes);
            // Out at once: a peer that ends its sending right after its line is closed
            // by the socket before the next turn of the event loop would write it.
            s->socket->flush();
        }
    }
}
