/*
 * Moves batch text between the editor, files and the interpreter, and appends what comes back to
 * the log. A run splits the editor's text into lines and emits them through doDispatchCmds; the
 * interpreter's messages return through Log. Both directions depend on setDispatcher having made
 * the connections. Loading and saving start from two dialogs that live as long as the window and
 * report the chosen name by signal.
 */
#include "BatchCtrl.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextStream>

#include "FitScrollArea.h"
#include "Globals.h"
#include "_FileDialog.h"

namespace {
_FileDialog* newBatchFileDialog(QWidget* parent, QFileDialog::AcceptMode mode)
{
    auto* d = new _FileDialog(QString(), parent);
    // The dialog opens in the data folder; batch files live in their own.
    d->setDirectory(BatchRoot);
    // AnyFile accepts a name that does not exist yet, which saving a new batch needs.
    d->setFileMode(QFileDialog::AnyFile);
    d->setAcceptMode(mode);
    d->setNameFilters({BatchCtrl::tr("Batch File (*.bat)"), BatchCtrl::tr("Any Files (* *.*)")});
    return d;
}
}

BatchCtrl::BatchCtrl(QWidget* parent) : QMainWindow(parent)
{
    setupUi(this);
    FitScrollArea::wrap(this);
    connect(Clear, SIGNAL(clicked()), this, SLOT(clear()));
    connect(ClearLog, SIGNAL(clicked()), this, SLOT(clearLog()));
    connect(Exec, SIGNAL(clicked()), this, SLOT(execCmdsSlot()));

    saveDialog = newBatchFileDialog(this, QFileDialog::AcceptSave);
    connect(Save, SIGNAL(clicked()), saveDialog, SLOT(show()));
    connect(saveDialog, SIGNAL(fileSelected(QString)), this, SLOT(save(QString)));

    loadDialog = newBatchFileDialog(this, QFileDialog::AcceptOpen);
    connect(Load, SIGNAL(clicked()), loadDialog, SLOT(show()));
    connect(loadDialog, SIGNAL(fileSelected(QString)), this, SLOT(load(QString)));
}

// Call once, before the first run: a second call with the same object would double the
// connections, and each batch would be dispatched twice.
void BatchCtrl::setDispatcher(QObject* d)
{
    dispatcher = d;
    connect(Stop, SIGNAL(clicked()), d, SLOT(batchStopSlot()));
    connect(this, SIGNAL(doDispatchCmds(QStringList)), d, SLOT(doDispatchCmds(QStringList)));
    connect(d, SIGNAL(Log(QString)), this, SLOT(Log(QString)));
}

void BatchCtrl::Log(const QString& logMsg)
{
    // One entry adds at most kMaxLogEntry characters: the text layout of a single line of
    // hundreds of millions of characters does not survive.
    QString text = logMsg;
    if (text.size() > kMaxLogEntry) {
        // Noted before the cut removes it, so that the line feed can follow the " ..." and the
        // next entry starts on its own line.
        const bool lineEnd = text.endsWith(QLatin1Char('\n'));
        text.truncate(kMaxLogEntry);
        text += QStringLiteral(" ...");
        if (lineEnd)
            text += QLatin1Char('\n');
    }
    // At the end, whatever the user has selected or where the cursor stands.
    QTextCursor c(BatchLogs->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    BatchLogs->setTextCursor(c);
}

void BatchCtrl::save(QString fname)
{
    if (fname.isEmpty()) {
        qDebug() << "cannot write batch file" << fname;
        return;
    }
    // A failed write leaves the previous file whole.
    QSaveFile f(fname);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug() << "cannot write batch file" << fname;
        return;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(false);
    // CmdLine cuts a line at its first "#", so the interpreter reads the header as empty and skips
    // it.
    out << "## Lumora Batch File" << '\n' << BatchCmds->toPlainText();
    // Hands the buffered text to f before the status is read; after a stream error commit() is not
    // reached.
    out.flush();
    if (out.status() != QTextStream::Ok || !f.commit())
        qDebug() << "cannot write batch file" << fname;
}

void BatchCtrl::load(QString fname)
{
    setBatchFile(fname);
}

void BatchCtrl::setBatchFile(QString fname)
{
    if (fname.isEmpty())
        return;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "cannot read batch file" << fname;
        return;
    }
    // Only after a successful open. The cursor is then at the start and moves on with each
    // insertion, which keeps the lines in file order.
    BatchCmds->clear();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    // insertPlainText, not appendPlainText: appending would add a second line break.
    while (in.readLineInto(&line))
        BatchCmds->insertPlainText(line + QLatin1Char('\n'));
}

void BatchCtrl::clear()
{
    BatchCmds->clear();
}

void BatchCtrl::clearLog()
{
    BatchLogs->clear();
}

void BatchCtrl::execCmdsSlot()
{
    // Empty lines matter after a trailing backslash: in "a \", "", "b" the empty line ends the
    // continuation; dropped, "b" would be joined to "a".
    cmds = BatchCmds->toPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    cmds << QStringLiteral(":end");
    emit doDispatchCmds(cmds);
}

void BatchCtrl::execBatchSlot()
{
    execCmdsSlot();
}

// Adds no ":end" and leaves cmds alone; the interpreter also ends a batch when its lines run out.
void BatchCtrl::dispatchCmds(QStringList cmdLines)
{
    emit doDispatchCmds(cmdLines);
}

void BatchCtrl::showCmdErr(CmdLine cmd)
{
    qDebug() << "cmd" << cmd.line;
    // Uses line, since a command refused for its length arrives with cmd and params emptied.
    Log(QStringLiteral("Err: %1\n").arg(cmd.line));
}
