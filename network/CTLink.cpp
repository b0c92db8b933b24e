#include "CTLink.h"

#include <QDebug>
#include <QDir>
#include <QTcpSocket>

#include "CfgFile.h"
#include "Globals.h"
#include "TextUtils.h"

namespace {
#ifdef Q_OS_WIN
const Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
const Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

QString absoluteClean(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

// A control character, NUL included, lets a path pass the root check as a name of its
// own (".." followed by NUL is not ".."), and in a tag it cannot name a file.
bool hasControl(const QString& s)
{
    for (const QChar c : s)
        if (isControl(c))
            return true;
    return false;
}

// s for the debug stream: each control character as its code.
QString visible(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (isControl(c))
            out += QStringLiteral("<U+%1>").arg(QString::number(c.unicode(), 16).toUpper()
                                                     .rightJustified(4, QLatin1Char('0')));
        else
            out += c;
    }
    return out;
}

// A tag becomes part of saved file names: nothing that names a folder, climbs out of one
// or a file name cannot hold (control characters are refused in every parameter).
bool tagIsSafe(const QString& tag)
{
    if (tag.contains(QLatin1String("..")))
        return false;
    for (const QChar c : tag) {
        if (QStringLiteral("/\\:*?\"<>|$").contains(c))
            return false;
    }
    return true;
}

bool hasSpace(const QString& s)
{
    for (const QChar c : s)
        if (c.isSpace())
            return true;
    return false;
}

// One item as the interpreter's parser reads it back: quoted when it holds white space or
// would end the line in a continuation backslash. False when no form reads back.
bool quoteForLine(QString& item)
{
    if (!hasSpace(item) && !item.endsWith(QLatin1Char('\\')))
        return true;
    if (item.contains(QLatin1Char('"')))
        return false;
    item = QLatin1Char('"') + item + QLatin1Char('"');
    return true;
}
}

CTLink::CTLink(QObject* parent) : TcpServer(parent)
{
    const QStringList given = Cfg::valuesOf(QStringLiteral("TCPSERVER_ROOT"),
                                            globalCfg.historyUpperKeys, globalCfg.historyValues);
    for (const QString& r : given)
        if (!r.isEmpty())
            roots << absoluteClean(r);
    if (roots.isEmpty())
        roots << absoluteClean(DataRoot);
}

void CTLink::sendIsBusy(bool busy)
{
    sendAll(QStringLiteral("IsBusy %1\n").arg(busy ? 1 : 0));
}

bool CTLink::insideRoots(const QString& absPath) const
{
    for (const QString& root : roots) {
        if (absPath.compare(root, kPathCase) == 0)
            return true;
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (absPath.startsWith(prefix, kPathCase))
            return true;
    }
    return false;
}

bool CTLink::checkedLine(const CmdLine& cl, QString& line, QString& reason) const
{
    const EX_CMD_ID id = exCmdIdOf(cl);
    QStringList params;
    for (const QString& p : cl.params) {
        if (p.startsWith(QLatin1Char('#')))
            break;
        params << p;
    }
    for (const QString& p : params) {
        if (hasControl(p)) {
            reason = QStringLiteral("a parameter holds a control character: ") + visible(p);
            return false;
        }
    }
    // The interpreter substitutes its variables after this check, and any batch may have
    // redefined them.
    for (const QString& p : params) {
        if (p.contains(QLatin1Char('$'))) {
            reason = QStringLiteral("a parameter holds \"$\": ") + p;
            return false;
        }
    }
    auto checkPath = [this, &reason](QString& p) {
        const QString abs = absoluteClean(p);
        if (!insideRoots(abs)) {
            reason = QStringLiteral("outside the data folders: ") + abs;
            return false;
        }
        p = abs;
        return true;
    };
    switch (id) {
    case EX_LOAD_I1_FILES:
        for (int i = 1; i < params.size(); i++)
            if (!checkPath(params[i]))
                return false;
        break;
    case EX_LOAD_I1_FILES_OF_PATTERN:
        if (params.size() < 2) {
            reason = QStringLiteral("no folder given");
            return false;
        }
        if (!checkPath(params[1]))
            return false;
        if (!params[1].endsWith(QLatin1Char('/')))
            params[1] += QLatin1Char('/');
        break;
    case EX_ANALYZER_EXEC_2DA:
        params = params.mid(0, 1);
        if (!params.isEmpty() && !tagIsSafe(params[0])) {
            reason = QStringLiteral("the tag cannot name a file: ") + params[0];
            return false;
        }
        break;
    default:
        reason = QStringLiteral("not a command of the link");
        return false;
    }
    QStringList items{cl.cmd};
    for (QString p : params) {
        if (!quoteForLine(p)) {
            reason = QStringLiteral("a parameter cannot be passed on: ") + p;
            return false;
        }
        items << p;
    }
    line = items.join(QLatin1Char(' '));
    return true;
}

void CTLink::readyRead(TcpSocket* s)
{
    takeLines(s, [this, s](const QByteArray& bytes) { handleLine(s, bytes); });
}

void CTLink::handleLine(TcpSocket* s, const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes.simplified());
    // A continuation would join the forwarded line with the one after it.
    stripContinuation(text);
    const CmdLine cl(text);
    if (cl.isCtrlCmd())
        return;
    const EX_CMD_ID id = exCmdIdOf(cl);
    if (id == EX_NOT_EX_CMD) {
        if (cl.cmd == QLatin1String("myName"))
            s->name = cl.param(0);
        return;
    }
    QString title;
    switch (id) {
    case EX_LOAD_I1_FILES:
        title = QStringLiteral("load i1 files");
        break;
    case EX_LOAD_I1_FILES_OF_PATTERN:
        title = QStringLiteral("load i1 files of pattern");
        break;
    case EX_ANALYZER_EXEC_2DA:
        title = QStringLiteral("analyze exec");
        break;
    default:
        return;
    }
    QString fwd, reason;
    if (!checkedLine(cl, fwd, reason)) {
        qDebug().noquote() << QStringLiteral("CTLink : refused ") + cl.cmd + QStringLiteral(": ")
                                  + reason;
        return;
    }
    QStringList cmds;
    if (id == EX_ANALYZER_EXEC_2DA)
        cmds << fwd << QStringLiteral("select_disp_image 3");
    else
        cmds << QStringLiteral("select_disp_image 0") << fwd;
    if (pending + int(cmds.size()) > kMaxPending) {
        qDebug().noquote() << QStringLiteral("CTLink : refused ") + cl.cmd
                                  + QStringLiteral(": %1 completions already awaited").arg(pending);
        return;
    }
    lastCmd = cl.cmd;
    pending += int(cmds.size());
    qDebug().noquote() << title << "CMD LINE:" << fwd;
    sendIsBusy(true);
    emit askBatchExecRaw(cmds);
}

void CTLink::finishBatchExecSlot(int)
{
    if (pending <= 0)
        return;
    pending--;
    if (pending == 0)
        sendAll(QStringLiteral("IsBusy 0 ") + lastCmd + QLatin1Char('\n'));
}
