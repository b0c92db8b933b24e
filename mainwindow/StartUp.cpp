/*
 * Carries the program from built-in defaults to its configured state. The globals get defaults
 * first, then the configuration file is named from the options and read into the same Cfg, and its
 * settings overwrite the globals, with command-line options winning over file keys. The translator
 * and the start-up batch consult that Cfg afterwards.
 */
#include "StartUp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>

#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "CfgFile.h"
#include "ColorTables.h"
#include "Globals.h"

void initGlobals()
{
    BatchRoot = QStringLiteral("C:/Data");
    DataRoot = QStringLiteral("C:/Data");
    showAnalyzer2Button = false;
    initColorTables();
    fillBatchKeywordTables();
}

bool readsAsOne(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok && n == 1;
}

QString startUpConfigName(const Cfg& cfg, const QString& appDir)
{
    // canonicalFilePath() gives an empty string for a file that does not exist.
    QString name = QFileInfo(QDir(appDir).filePath(QStringLiteral("config.cfg")))
                       .canonicalFilePath();
    if (cfg.keys.contains(QStringLiteral("-c")))
        name = cfg.valueExact(QStringLiteral("-c"));
    // Tested last, so "-config" wins when both options are given.
    if (cfg.keys.contains(QStringLiteral("-config")))
        name = cfg.valueExact(QStringLiteral("-config"));
    return name;
}

void applyStartUpSettings(const Cfg& cfg)
{
    // The current value is the fallback, so a missing key leaves the default from initGlobals() in
    // place.
    DataRoot = cfg.valueExact(QStringLiteral("DataRoot"), DataRoot);
    if (cfg.keys.contains(QStringLiteral("-d")))
        DataRoot = cfg.valueExact(QStringLiteral("-d"));

    BatchRoot = cfg.valueExact(QStringLiteral("BatchRoot"), BatchRoot);
    if (cfg.keys.contains(QStringLiteral("-br")))
        BatchRoot = cfg.valueExact(QStringLiteral("-br"));

    showAnalyzer2Button =
        readsAsOne(cfg.valueExact(QStringLiteral("ShowAnalyzer2Button"), QStringLiteral("0")));
    // Any value other than 1 hides the button here, even when the file's key says 1.
    if (cfg.keys.contains(QStringLiteral("-showA2B")))
        showAnalyzer2Button = readsAsOne(cfg.valueExact(QStringLiteral("-showA2B")));
}

QString loadStartUpConfig(CfgFile& cfg, const QString& appDir)
{
    const QString name = startUpConfigName(cfg, appDir);
    // The file is read before the settings are applied, because its keys are looked up in cfg.
    cfg.loadFile(name);
    applyStartUpSettings(cfg);
    return name;
}

bool installStartUpTranslator(QCoreApplication& app, QTranslator& translator, const Cfg& cfg,
                              const QString& appDir)
{
    if (cfg.keys.contains(QStringLiteral("-e")))
        return false;
    if (!translator.load(QStringLiteral(":Lumora_ja_JP"), appDir))
        return false;
    // The application keeps only the pointer, so translator must outlive its use.
    return app.installTranslator(&translator);
}

QString startUpBatchFile(const Cfg& cfg)
{
    return cfg.keys.contains(QStringLiteral("-b")) ? cfg.valueExact(QStringLiteral("-b"))
                                                   : QString();
}

void startUpBatch(BatchCtrl* batchCtrl, const Cfg& cfg)
{
    const QString batchFile = startUpBatchFile(cfg);
    if (!batchFile.isEmpty())
        batchCtrl->setBatchFile(batchFile);
    // Comes after the file is set, so that "-x" runs that file's commands; "-x" without "-b" still
    // runs the editor's text.
    if (cfg.keys.contains(QStringLiteral("-x")))
        batchCtrl->execCmdsSlot();
}
