#pragma once
// The STARS client panel: node name, key file, host and port of the STARS server. Holds the
// connection, does the key exchange and the login check, answers the built-in asks and
// sends answers, events and asks. GUI thread only.
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

#include "AMsg.h"
#include "StarsCmdList.h"
#include "ui_Stars.h"

class ConnectStat;
class QTcpSocket;

class Stars : public QFrame, public Ui_Stars
{
    Q_OBJECT
public:
    explicit Stars(QWidget* parent = nullptr);
    ~Stars() override;

    // A server line longer than this ends the link instead of growing the buffer.
    static constexpr qint64 maxLineBytes = 1 << 20;
    // More than this waiting to be sent ends the link: the server does not read.
    static constexpr qint64 maxUnsentBytes = 16 << 20;
    // Lines handled in one turn of the event loop; the rest follow in the next turn.
    static constexpr int maxLinesPerTurn = 1000;

    QColor sendColor{0, 200, 120};
    QStringList keys;
    QTcpSocket* socket = nullptr;       // owned
    ConnectStat* connectStat = nullptr; // owned
    bool isBusy = false;
    StarsCmdList cmdTable;
    bool logSendingMsg = false;

    // "node[.channel]>to body" as sent, or "Stars is not ready (...)" when not logged in.
    QString sendMsg(const QString& node, const QString& channel, const QString& to,
                    const QString& body);
    QString sendMsg(const QString& channel, const QString& to, const QString& body);
    void sendKey(const QString& line);
    void loadKeys();
    bool isLoginOk(const QString& line) const;

    void answerHelp(const AMsg& msg);
    bool checkParamCount(const AMsg& msg, int n);
    int checkMaxParams(const AMsg& msg, int n);
    int checkMinParams(const AMsg& msg, int n);

    void fillFromHistory();

signals:
    void starsIsReady();
    void starsIsNotReady();
    void anyAns(AMsg amsg);
    void anyEvent(AMsg amsg);
    void anyAsk(AMsg amsg);
    void log(QString msg, QColor c);
    void vlog(QString msg, QColor c);
    void sendingAnsToStars(QString ans);
    void sendingEventToStars(QString msg);
    void sendingAskToStars(QString msg);

public slots:
    void connectToStars();
    void sendAns(AMsg aMsg, QString ans);
    void sendOk(AMsg aMsg);
    void sendEvent(QString fromCh, QString event);
    void sendCmd(QString fromCh, QString to, QString cmd);
    void sendCmdV(QString fromCh, QString to, QString cmd, QString val);
    bool isConnected() const;
    void setLogSendingMsg(bool f);
    void setBusy(bool f);
    bool busy() const;
    void closeConnection();

private slots:
    void receive();
    void disconnectedFromStars();
    void connectedToStars();
    void newHost();
    void newPort();

private:
    int state() const;
    void dispatch(const QString& line);
    // Drops the link at once and goes the ordinary disconnection way.
    void endLink(const char* why);
    void continueReceive();

    bool receiveQueued = false;
    bool stopReading = false;
};
