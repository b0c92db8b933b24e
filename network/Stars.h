#pragma once
// The STARS client panel: node name, key file, host and port of the STARS server, and the
// operations that send answers, events and asks to it.
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>

#include "ui_Stars.h"

class QTcpSocket;

class Stars : public QFrame, public Ui_Stars
{
    Q_OBJECT
public:
    explicit Stars(QWidget* parent = nullptr);
    ~Stars() override;

    QColor sendColor{0, 200, 120};
    QStringList keys;
    QTcpSocket* socket = nullptr;   // owned
    bool isBusy = false;
    bool logSendingMsg = false;

    // "node[.channel]>to body" as sent, or "Stars is not ready (...)" when not logged in.
    QString sendMsg(const QString& node, const QString& channel, const QString& to,
                    const QString& body);
    QString sendMsg(const QString& channel, const QString& to, const QString& body);

signals:
    void starsIsReady();
    void starsIsNotReady();
    void log(QString msg, QColor c);
    void vlog(QString msg, QColor c);
    void sendingAnsToStars(QString ans);
    void sendingEventToStars(QString msg);
    void sendingAskToStars(QString msg);

public slots:
    void connectToStars();
    void sendEvent(QString fromCh, QString event);
    bool isConnected() const;
    void setLogSendingMsg(bool f);
    void setBusy(bool f);
    bool busy() const;
    void closeConnection();
};
