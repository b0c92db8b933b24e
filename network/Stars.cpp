#include "Stars.h"

#include "ConnectStat.h"
#include "StarsHistory.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTextStream>

Stars::Stars(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    logSendingMsg = false;
    qRegisterMetaType<AMsg>("AMsg");

    cmdTable.add(0, QStringLiteral("Hello"), QStringLiteral("Answer greeting message"));
    cmdTable.add(1, QStringLiteral("Help"), QStringLiteral("Show help message"));
    cmdTable.add(2, QStringLiteral("IsBusy"), QStringLiteral("Answer if Tiberon is busy"));

    connectStat = new ConnectStat;
    connectStat->setWidgets(statusL, connectB);
    connectStat->setStatus(0);
    connect(connectStat, &ConnectStat::askConnect, this, &Stars::connectToStars);
    connect(connectStat, &ConnectStat::askDisconnect, this, &Stars::connectToStars);

    socket = new QTcpSocket;
    socket->setReadBufferSize(maxLineBytes);
    connect(socket, &QTcpSocket::connected, this, &Stars::connectedToStars);
    connect(socket, &QTcpSocket::disconnected, this, &Stars::disconnectedFromStars);
    connect(socket, &QTcpSocket::readyRead, this, &Stars::receive);

    connect(hostLE, &QLineEdit::editingFinished, this, &Stars::newHost);
    connect(portLE, &QLineEdit::editingFinished, this, &Stars::newPort);
    isBusy = false;
}

Stars::~Stars()
{
    // The panel dies with the main window, after the event loop: nothing deferred would
    // run, and no socket signal may reach a half-destroyed panel.
    socket->disconnect(this);
    if (state() == 2) {
        socket->flush();   // does not block: hands what it can to the system
        socket->close();
    }
    delete socket;
    delete connectStat;
}

int Stars::state() const
{
    return connectStat->state;
}

void Stars::connectToStars()
{
    if (state() == 2) {
        socket->disconnectFromHost();
        return;
    }
    socket->abort();
    bool ok = false;
    int port = portLE->text().toInt(&ok);
    // A number beyond 16 bits would silently wrap to some other port.
    if (!ok || port < 0 || port > 65535)
        port = 0;
    socket->connectToHost(hostLE->text(), quint16(port), QIODevice::ReadWrite,
                          QAbstractSocket::AnyIPProtocol);
}

void Stars::connectedToStars() {}

void Stars::disconnectedFromStars()
{
    socket->close();
    connectStat->setStatus(0);
    emit starsIsNotReady();
}

void Stars::endLink(const char* why)
{
    qDebug() << "Stars: link ended:" << why;
    socket->abort();
    if (state() != 0)   // abort() reports the loss itself only for a connected socket
        disconnectedFromStars();
}

void Stars::continueReceive()
{
    receiveQueued = false;
    receive();
}

void Stars::receive()
{
    stopReading = false;
    int handled = 0;
    while (socket->state() == QAbstractSocket::ConnectedState && socket->canReadLine()) {
        if (handled == maxLinesPerTurn) {
            // readyRead does not come again for lines already buffered.
            if (!receiveQueued) {
                receiveQueued = true;
                QMetaObject::invokeMethod(this, &Stars::continueReceive, Qt::QueuedConnection);
            }
            return;
        }
        ++handled;
        const QString line = QString::fromUtf8(socket->readLine());
        emit vlog(QStringLiteral("msg from stars[%1]").arg(line.simplified()), Qt::black);
        switch (state()) {
        case 0:
            sendKey(line);
            connectStat->setStatus(1);
            break;
        case 1:
            if (isLoginOk(line)) {
                connectStat->setStatus(2);
                emit starsIsReady();
                emit log(QStringLiteral("Connected To Stars"), Qt::black);
            } else {
                socket->disconnectFromHost();
                stopReading = true;   // a later "Ok:" of this read must not log in
            }
            break;
        default:
            dispatch(line);
            break;
        }
        if (stopReading)
            return;
    }
    // A full buffer without a line feed: no further readyRead would come.
    if (socket->state() == QAbstractSocket::ConnectedState && !socket->canReadLine()
        && socket->bytesAvailable() >= maxLineBytes)
        endLink("a line longer than the read buffer");
}

void Stars::loadKeys()
{
    keys.clear();
    const QString path = QFileInfo(keyFileLE->text()).absoluteFilePath();
    emit log(QStringLiteral("opening key file [%1]").arg(path), Qt::black);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        emit log(QStringLiteral("Can't open key file [%1]").arg(path), Qt::black);
        return;
    }
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line))
        keys << line.simplified();
}

void Stars::sendKey(const QString& line)
{
    loadKeys();
    if (keys.isEmpty()) {
        emit log(QStringLiteral("I have no key to exchange with Stars."), Qt::black);
        return;
    }
    bool ok = false;
    qint64 n = line.trimmed().toLongLong(&ok);
    if (!ok)
        n = 0;
    const qint64 count = keys.size();
    const qint64 index = ((n % count) + count) % count;
    const QString node = nameOnStarsLE->text();
    emit log(QStringLiteral("sending the key of node [%1]").arg(node), Qt::black);
    // Straight to the socket: the key must never pass through a logged path.
    socket->write(QStringLiteral("%1 %2\n").arg(node, keys.at(index)).toLatin1());
}

bool Stars::isLoginOk(const QString& line) const
{
    return line.startsWith(QStringLiteral("System>") + nameOnStarsLE->text() + QStringLiteral(" Ok:"));
}

bool Stars::isConnected() const
{
    return state() == 2;
}

QString Stars::sendMsg(const QString& node, const QString& channel, const QString& to,
                       const QString& body)
{
    const QString from = channel.isEmpty() ? node : node + QLatin1Char('.') + channel;
    // One multi-argument arg(): a "%n" inside a field stays as written.
    const QString line = QStringLiteral("%1>%2 %3").arg(from, to, body);
    if (state() != 2 || socket->state() != QAbstractSocket::ConnectedState)
        return QStringLiteral("Stars is not ready (") + line + QLatin1Char(')');
    socket->write(line.toLatin1() + '\n');
    if (logSendingMsg)
        emit log(QStringLiteral("---- Snd %1").arg(line), sendColor);
    if (socket->bytesToWrite() > maxUnsentBytes)
        endLink("the server does not read what is sent");
    return line;
}

QString Stars::sendMsg(const QString& channel, const QString& to, const QString& body)
{
    return sendMsg(nameOnStarsLE->text(), channel, to, body);
}

void Stars::sendAns(AMsg aMsg, QString ans)
{
    // Signed with the own node: an ask for another node is never answered.
    const QString body = QStringLiteral("@%1 %2").arg(aMsg.command, ans);
    emit sendingAnsToStars(sendMsg(nameOnStarsLE->text(), aMsg.toSub, aMsg.from, body));
}

void Stars::sendOk(AMsg aMsg)
{
    sendAns(aMsg, QStringLiteral("Ok:"));
}

void Stars::sendEvent(QString fromCh, QString event)
{
    emit sendingEventToStars(sendMsg(fromCh, QStringLiteral("System"),
                                     QStringLiteral("_%1").arg(event)));
}

void Stars::sendCmd(QString fromCh, QString to, QString cmd)
{
    sendCmdV(fromCh, to, cmd, QString());
}

void Stars::sendCmdV(QString fromCh, QString to, QString cmd, QString val)
{
    const QString body = val.isEmpty() ? cmd : cmd + QLatin1Char(' ') + val;
    emit sendingAskToStars(sendMsg(fromCh, to, body));
}

void Stars::dispatch(const QString& line)
{
    AMsg msg;
    if (!msg.parse(line))
        return;
    if (msg.type == 0) {
        emit anyAns(msg);
        return;
    }
    if (msg.type == 1) {
        emit anyEvent(msg);
        return;
    }
    const QString node = nameOnStarsLE->text();
    if (msg.toNode != node) {
        qDebug() << "Stars: an ask for node" << msg.toNode.left(100) << "is not for"
                 << node << "and is ignored";
        return;
    }
    switch (cmdTable.idOf(msg.command)) {
    case 0:
        sendAns(msg, QStringLiteral("Hello! I am %1. Nice to meet you!").arg(node));
        break;
    case 1:
        answerHelp(msg);
        break;
    case 2:
        sendAns(msg, QString::number(isBusy ? 1 : 0));
        break;
    default:
        emit anyAsk(msg);
        break;
    }
}

void Stars::answerHelp(const AMsg& msg)
{
    if (msg.params.isEmpty())
        sendAns(msg, QStringLiteral("Commands : ") + cmdTable.cmdNames());
    else if (cmdTable.idOf(msg.param0) == StarsCmdList::unknownId)
        sendAns(msg, QStringLiteral("Er: Command [%1] not found.").arg(msg.param0));
    else
        sendAns(msg, QStringLiteral(": ") + cmdTable.helpOf(msg.param0));
}

bool Stars::checkParamCount(const AMsg& msg, int n)
{
    if (msg.params.size() == n)
        return true;
    sendAns(msg, QStringLiteral("Er: Number of Params shuld be %1").arg(n));
    return false;
}

int Stars::checkMaxParams(const AMsg& msg, int n)
{
    if (msg.params.size() <= n)
        return int(msg.params.size());
    sendAns(msg, QStringLiteral("Er: Number of Params shuld be %1").arg(n));
    return -1;
}

int Stars::checkMinParams(const AMsg& msg, int n)
{
    if (msg.params.size() >= n)
        return int(msg.params.size());
    sendAns(msg, QStringLiteral("Er: Number of Params shuld be %1").arg(n));
    return -1;
}

void Stars::setLogSendingMsg(bool f)
{
    logSendingMsg = f;
}

void Stars::setBusy(bool f)
{
    if (f != isBusy)
        sendEvent(QString(), QStringLiteral("ChangedIsBusy %1").arg(f ? 1 : 0));
    isBusy = f;
}

bool Stars::busy() const
{
    return isBusy;
}

void Stars::closeConnection()
{
    socket->disconnectFromHost();
}

void Stars::newHost()
{
    QString host, port;
    readHistory(host, port);
    if (hostLE->text() != host)
        appendHistory(QStringLiteral("A: %1\n").arg(hostLE->text()));
}

void Stars::newPort()
{
    QString host, port;
    readHistory(host, port);
    if (portLE->text() != port)
        appendHistory(QStringLiteral("P: %1\n").arg(portLE->text()));
}

void Stars::fillFromHistory()
{
    QString host, port;
    readHistory(host, port);
    hostLE->setText(host);
    portLE->setText(port);
}
