#include "BatchCtrl.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextStream>
#include <QVBoxLayout>

BatchCtrl::BatchCtrl(QWidget* parent) : QFrame(parent)
{
    setWindowTitle(tr("BatchCtrl"));
    BatchCmds = new QPlainTextEdit(this);
    BatchCmds->setObjectName(QStringLiteral("BatchCmds"));
    BatchLogs = new QPlainTextEdit(this);
    BatchLogs->setObjectName(QStringLiteral("BatchLogs"));
    Stop = new QPushButton(tr("Stop"), this);
    Stop->setObjectName(QStringLiteral("Stop"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(BatchCmds, 3);
    layout->addWidget(BatchLogs, 1);
    layout->addWidget(Stop, 0, Qt::AlignRight);
}

void BatchCtrl::setDispatcher(QObject* d)
{
    dispatcher = d;
    connect(Stop, SIGNAL(clicked()), d, SLOT(batchStopSlot()));
    connect(this, SIGNAL(doDispatchCmds(QStringList)), d, SLOT(doDispatchCmds(QStringList)));
    connect(d, SIGNAL(Log(QString)), this, SLOT(Log(QString)));
}

void BatchCtrl::Log(const QString& logMsg)
{
    QTextCursor c = BatchLogs->textCursor();
    c.insertText(logMsg);
    c.movePosition(QTextCursor::End);
    BatchLogs->setTextCursor(c);
}

void BatchCtrl::setBatchFile(QString fname)
{
    QFile f(fname);
    if (fname.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    BatchCmds->clear();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    // insertPlainText, not appendPlainText: appending would add a second line break.
    while (in.readLineInto(&line))
        BatchCmds->insertPlainText(line + QLatin1Char('\n'));
}

void BatchCtrl::execCmdsSlot()
{
    cmds = BatchCmds->toPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    cmds << QStringLiteral(":end");
    emit doDispatchCmds(cmds);
}

void BatchCtrl::dispatchCmds(QStringList cmdLines)
{
    emit doDispatchCmds(cmdLines);
}
