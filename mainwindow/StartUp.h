#pragma once
// The start-up steps of main(), one function per step, so that each can be tried without
// running the program.
#include <QString>

class BatchCtrl;
class Cfg;
class CfgFile;
class QCoreApplication;
class QTranslator;

// BatchRoot, DataRoot and the second-analyzer switch to their defaults, then the colour
// tables and the keyword tables of the batch language.
void initGlobals();

// True when text reads as the base-10 integer 1 ("1", "01", "+1").
bool readsAsOne(const QString& text);

// The configuration file: appDir/config.cfg when it exists (else ""), replaced by "-c",
// then by "-config" when those options are present.
QString startUpConfigName(const Cfg& cfg, const QString& appDir);

// DataRoot, BatchRoot and showAnalyzer2Button from the keys "DataRoot", "BatchRoot" and
// "ShowAnalyzer2Button" as written, each overridden by "-d", "-br" and "-showA2B".
void applyStartUpSettings(const Cfg& cfg);

// Names the configuration file, reads it (with its companion file) and applies the
// settings. Returns the name that was read.
QString loadStartUpConfig(CfgFile& cfg, const QString& appDir);

// Unless "-e" is present, loads the embedded Japanese catalogue and installs it when it
// loaded. Returns whether it was installed.
bool installStartUpTranslator(QCoreApplication& app, QTranslator& translator, const Cfg& cfg,
                              const QString& appDir);

// The value of "-b", empty when the option is absent.
QString startUpBatchFile(const Cfg& cfg);

// Loads the "-b" file into the editor when one is named, then runs the editor's text
// when "-x" is present.
void startUpBatch(BatchCtrl* batchCtrl, const Cfg& cfg);
