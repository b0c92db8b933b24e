#pragma once
// The connection state of the STARS client, shown on a status label and a connect button.
// A click becomes a request to connect or to disconnect; the state itself is set by the client.
#include <QObject>

class QAbstractButton;
class QLabel;

class ConnectStat : public QObject
{
    Q_OBJECT
public:
    explicit ConnectStat(QObject* parent = nullptr);

    QLabel* label = nullptr;            // not owned
    QAbstractButton* button = nullptr;  // not owned
    int state = 0;                      // 0 Disconnected, 1 Connecting, 2 Connected

    void setWidgets(QLabel* label, QAbstractButton* button);
    void setStatus(int s);

signals:
    void askConnect();
    void askDisconnect();

private slots:
    void connectBClicked();
};
