#include "CfgFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QRegularExpression>
#include <QTextStream>

#include "TextUtils.h"

CfgFile globalCfg;

CfgFile::CfgFile() : whoWM(6059, QStringLiteral("WhoWithMe"))
{
}

void CfgFile::load(int argc, char** argv, bool doLoad, const QString& defaultFile,
                   const QStringList& fileKeys)
{
    parseArgs(argc, argv);
    mainFile.clear();
    QString name = defaultFile;
    for (const QString& k : fileKeys)
        name = value(k, name);
    if (doLoad && !name.isEmpty())
        loadFile(name);
}

bool CfgFile::loadFile(const QString& name)
{
    const bool opened = readFile(name);
    if (opened) {
        quiet = false;
        readFile(hostFileName(name));
    }
    return opened;
}

bool CfgFile::readFile(const QString& name)
{
    // A missing file has no canonical path and goes on to the open failure below.
    const QString canonical = QFileInfo(name).canonicalFilePath();
    if (!canonical.isEmpty() && reading.contains(canonical)) {
        qDebug() << "Config: not reading a file that is already being read :" << name;
        return false;
    }
    if (reading.size() > maxIncludeDepth) {
        qDebug() << "Config: includes nested deeper than" << maxIncludeDepth
                 << ", not reading :" << name;
        return false;
    }

    QFile f(name);
    // An empty name is not handed to QFile, which would add a warning of its own.
    if (name.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Config: Can't open config file : " << name;
        return false;
    }
    files << name;
    if (files.size() == 1)
        mainFile = name;

    reading << canonical;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool inCommentBlock = false;
    QString line;
    while (in.readLineInto(&line)) {
        const QString text = withoutComment(line);
        if (text.simplified().isEmpty())
            continue;
        QString key, value;
        const QString rest = nextItem(text, key);
        nextItem(rest, value);
        const QString upper = key.toUpper();
        if (upper == QLatin1String("%COMMENT")) {
            bool ok = false;
            if (value.toInt(&ok, 10) == 1 && ok) {
                inCommentBlock = true;
                continue;
            }
            inCommentBlock = false;
        } else if (inCommentBlock) {
            continue;
        }
        if (upper == QLatin1String("INCLUDE"))
            readFile(value);
        else
            define(key, value, rest, QString());
    }
    reading.removeLast();
    return true;
}

bool CfgFile::isAcceptableTag(const QString& tag)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.-]{1,64}")));
    return !tag.startsWith(QLatin1Char('.')) && re.match(tag).hasMatch();
}

QString CfgFile::hostFileName(const QString& name)
{
    whoWM.ask();
    QString replyTag = QString::fromUtf8(whoWM.reply);
    if (!whoWM.reply.isEmpty() && !isAcceptableTag(replyTag)) {
        qDebug() << "WhoWM :: reply refused as a file-name tag" << whoWM.reply;
        replyTag.clear();
    }
    const QString tag = QStringLiteral("%1-%2").arg(replyTag, shortHostName());
    qDebug() << "WhoWM :: tag" << tag;
    const QFileInfo fi(name);
    return QDir(fi.absolutePath())
        .absoluteFilePath(fi.completeBaseName() + QLatin1Char('-') + tag + QLatin1Char('.')
                          + fi.suffix());
}

void CfgFile::defineAndSave(const QString& key, const QString& value, const QString& rest,
                            const QString& comment)
{
    define(key, value, rest, comment);
    if (mainFile.isEmpty())
        return;
    QFile f(mainFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out << key << '\t' << value << ' ' << rest << "\t # " << comment << '\n';
}

QString shortHostName()
{
    return QHostInfo::localHostName().remove(QStringLiteral(".local"), Qt::CaseSensitive);
}
