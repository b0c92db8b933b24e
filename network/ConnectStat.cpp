#include "ConnectStat.h"

#include <QAbstractButton>
#include <QLabel>

ConnectStat::ConnectStat(QObject* parent) : QObject(parent) {}

void ConnectStat::setWidgets(QLabel* l, QAbstractButton* b)
{
    label = l;
    button = b;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &ConnectStat::connectBClicked);
}

void ConnectStat::setStatus(int s)
{
    state = s;
    QString labelText, labelStyle, buttonText, buttonStyle;
    switch (s) {
    case 0:
        labelText = tr("Disconnected");
        labelStyle = QStringLiteral("background-color: rgb(176, 192, 192);");
        buttonText = tr("Connect");
        buttonStyle = QStringLiteral("background-color: rgb(96, 255, 181);");
        break;
    case 1:
        labelText = tr("Connecting");
        labelStyle = QStringLiteral("background-color: rgb(255, 243, 162);");
        buttonText = tr("Connecting");
        buttonStyle = QStringLiteral("background-color: rgb(240, 240, 240);");
        break;
    case 2:
        labelText = tr("Connected");
        labelStyle = QStringLiteral("background-color: rgb(211, 255, 241);");
        buttonText = tr("Disconnect");
        buttonStyle = QStringLiteral("background-color: rgb(255, 255, 128);");
        break;
    default:
        return;
    }
    if (label) {
        label->setText(labelText);
        label->setStyleSheet(labelStyle);
    }
    if (button) {
        button->setText(buttonText);
        button->setStyleSheet(buttonStyle);
    }
}

void ConnectStat::connectBClicked()
{
    if (state != 0)
        emit askDisconnect();
    else
        emit askConnect();
}
