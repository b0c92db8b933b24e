#pragma once
// The global configuration: the command-line options and the configuration files (the
// main file, its includes and the host-specific companion file) read into one Cfg.
#include <QString>
#include <QStringList>

#include "Cfg.h"
#include "WhoWM.h"

class CfgFile : public Cfg
{
public:
    CfgFile();

    // parseArgs, then the file name: defaultFile, replaced by the value of each of fileKeys
    // that is present (the last one wins); loadFile of it when doLoad and not empty.
    void load(int argc, char** argv, bool doLoad, const QString& defaultFile,
              const QStringList& fileKeys);
    // readFile; when the file opened, the store stops being quiet and the companion file
    // of hostFileName() is read too. Returns whether the main file opened.
    bool loadFile(const QString& name);
    // Reads one configuration file with its includes; false when it cannot be opened.
    bool readFile(const QString& name);
    // name's folder / <complete base name>-<reply>-<short host name>.<suffix>
    QString hostFileName(const QString& name);
    // define, then appends the definition as one line to the main file.
    void defineAndSave(const QString& key, const QString& value, const QString& rest,
                       const QString& comment = QString());

    // A reply usable in a file name: letters, digits, "_", "." and "-", 1 to 64 of them,
    // not starting with ".". Anything else from the network counts as no reply.
    static bool isAcceptableTag(const QString& tag);

    static constexpr int maxIncludeDepth = 16;

    QStringList files;   // every file opened, in order of opening
    QString mainFile;    // the first file opened; target of defineAndSave
    WhoWM whoWM;

private:
    QStringList reading;   // canonical paths of the files being read, outermost first
};

// The local host name with every ".local" removed.
QString shortHostName();

// The one configuration of the run, filled at start-up, afterwards only read.
extern CfgFile globalCfg;
