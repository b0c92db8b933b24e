#include "Stars.h"

#include <QTcpSocket>

Stars::Stars(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    connect(connectB, &QPushButton::clicked, this, &Stars::connectToStars);
}

Stars::~Stars()
{
    delete socket;
}

void Stars::connectToStars()
{
    // The STARS session (key exchange, login, dispatch) is not part of this version: the
    // client stays disconnected and every send reports that it is not ready.
}

bool Stars::isConnected() const
{
    return false;
}

QString Stars::sendMsg(const QString& node, const QString& channel, const QString& to,
                       const QString& body)
{
    const QString from = channel.isEmpty() ? node : node + QLatin1Char('.') + channel;
    // One multi-argument arg(): a "%n" inside a field stays as written.
    const QString line = QStringLiteral("%1>%2 %3").arg(from, to, body);
    if (!isConnected() || !socket)
        return QStringLiteral("Stars is not ready (") + line + QLatin1Char(')');
    socket->write(line.toLatin1() + '\n');
    if (logSendingMsg)
        emit log(QStringLiteral("---- Snd %1").arg(line), sendColor);
    return line;
}

QString Stars::sendMsg(const QString& channel, const QString& to, const QString& body)
{
    return sendMsg(nameOnStarsLE->text(), channel, to, body);
}

void Stars::sendEvent(QString fromCh, QString event)
{
    emit sendingEventToStars(sendMsg(fromCh, QStringLiteral("System"),
                                     QStringLiteral("_%1").arg(event)));
}

void Stars::setLogSendingMsg(bool f)
{
    logSendingMsg = f;
}

void Stars::setBusy(bool f)
{
    isBusy = f;
}

bool Stars::busy() const
{
    return isBusy;
}

void Stars::closeConnection()
{
    if (socket)
        socket->disconnectFromHost();
}
