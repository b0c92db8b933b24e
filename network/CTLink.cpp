#include "CTLink.h"

#include <QDebug>
#include <QTcpSocket>

#include "CmdLine.h"

CTLink::CTLink(QObject* parent) : TcpServer(parent)
{
}

void CTLink::sendIsBusy(bool busy)
{
    sendAll(QStringLiteral("IsBusy %1\n").arg(busy ? 1 : 0));
}

void CTLink::readyRead(TcpSocket* s)
{
    while (!s->socket->atEnd()) {
        const QString text = QString::fromUtf8(s->socket->readLine().simplified());
        CmdLine cl(text);
        if (cl.isCtrlCmd())
            continue;
        if (!cl.isExCmd()) {
            if (cl.cmd == QLatin1String("myName"))
                s->name = cl.param(0);
            continue;
        }
        // A comment leaves a blank before its "#" in line; the peer gets its command as written.
        const QString fwd = cl.line.trimmed();
        QStringList cmds;
        QString title;
        switch (exCmdIdOf(cl)) {
        case EX_LOAD_I1_FILES:
            cmds << QStringLiteral("select_disp_image 0") << fwd;
            title = QStringLiteral("load i1 files");
            break;
        case EX_LOAD_I1_FILES_OF_PATTERN:
            cmds << QStringLiteral("select_disp_image 0") << fwd;
            title = QStringLiteral("load i1 files of pattern");
            break;
        case EX_ANALYZER_EXEC_2DA:
            cmds << fwd << QStringLiteral("select_disp_image 3");
            title = QStringLiteral("analyze exec");
            break;
        default:
            continue;
        }
        lastCmd = cl.cmd;
        pending += int(cmds.size());
        qDebug() << title << "CMD LINE:" << cl.cmd << cl.params;
        sendIsBusy(true);
        emit askBatchExecRaw(cmds);
    }
}

void CTLink::finishBatchExecSlot(int)
{
    if (pending <= 0)
        return;
    pending--;
    if (pending == 0)
        sendAll(QStringLiteral("IsBusy 0 %1\n").arg(lastCmd));
}
