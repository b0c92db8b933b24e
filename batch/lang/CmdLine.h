#pragma once
// One batch line split into its command word and parameters. A plain value that travels
// in queued signals (registered as "CmdLine").
#include <QMetaType>
#include <QString>
#include <QStringList>

class CmdLine
{
public:
    CmdLine() = default;
    explicit CmdLine(const QString& text);

    // Fills line, cmd, params, isCtrl and valid from text; org is left alone and valid is
    // only ever set, never reset.
    void parse(const QString& text);
    // Empties line, cmd and params and clears isCtrl; org and valid stay.
    void clear();

    QString param0() const;
    QString param(int i) const;     // "" when i is out of range
    QString joinedParams() const;   // the parameters joined by single blanks

    // Writes the word and parameters to the debug stream, then tells whether the word is
    // a control word.
    bool isCtrlCmd() const;
    bool isExCmd() const;

    bool valid = false;
    QString org;        // the text as given to the constructor
    QString line;       // simplified, cut before the first "#"
    bool isCtrl = false;
    QString cmd;        // the command word as written
    QStringList params; // none of them empty
};

Q_DECLARE_METATYPE(CmdLine)
