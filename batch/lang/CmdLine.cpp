#include "CmdLine.h"

#include <QDebug>

#include "BatchKeywords.h"
#include "TextUtils.h"

CmdLine::CmdLine(const QString& text)
    : org(text)
{
    parse(text);
}

void CmdLine::parse(const QString& text)
{
    clear();
    line = text.simplified();
    const int hash = line.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        line.truncate(hash);
    if (line.isEmpty())
        return;

    // Items come from the whole text: only a leading "#" starts a comment here.
    // By position: a long line costs time linear in its length, and names its remainder
    // in an "ended by quote" debug line at most once.
    QString item;
    qsizetype pos = 0;
    bool warned = false;
    nextItemAt(text, pos, item, &warned);
    if (item.isEmpty())
        return;
    cmd = item;
    while (pos < text.size()) {
        nextItemAt(text, pos, item, &warned);
        if (!item.isEmpty())
            params.append(item);
    }
    isCtrl = cmd.startsWith(QLatin1Char(':'));
    valid = true;
}

void CmdLine::clear()
{
    isCtrl = false;
    line.clear();
    cmd.clear();
    params.clear();
}

QString CmdLine::param0() const
{
    return param(0);
}

QString CmdLine::param(int i) const
{
    return (i >= 0 && i < params.size()) ? params.at(i) : QString();
}

QString CmdLine::joinedParams() const
{
    return params.join(QLatin1Char(' '));
}

bool CmdLine::isCtrlCmd() const
{
    qDebug() << cmd << params;
    return ctrlIdOf(*this) != CTRL_NOT_CTRL;
}

bool CmdLine::isExCmd() const
{
    return exCmdIdOf(*this) != EX_NOT_EX_CMD;
}
