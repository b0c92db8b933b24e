/*
 * Brings the program up in a fixed order, from defaults and options through configuration and
 * translator to the main window and start-up batch, then runs the event loop.
 */
#include <QApplication>
#include <QTranslator>

#include "BatchCtrl.h"
#include "Body.h"
#include "CfgFile.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    initGlobals();
    globalCfg.load(argc, argv, false, QStringLiteral("config.cfg"),
                   {QStringLiteral("-c"), QStringLiteral("-config")});

    auto* app = new QApplication(argc, argv);
    auto* translator = new QTranslator;
    QApplication::setStyle(QStringLiteral("Fusion"));

    // The path is available only once the application object exists.
    const QString appDir = QCoreApplication::applicationDirPath();
    loadStartUpConfig(globalCfg, appDir);
    // Before Body: its windows take their texts through the translator when built.
    installStartUpTranslator(*app, *translator, globalCfg, appDir);

    auto* body = new Body;
    QObject::connect(body, &Body::finishing, app, &QApplication::closeAllWindows);
    body->show();
    startUpBatch(body->batchCtrl, globalCfg);

    const int result = app->exec();
    // The widgets must go while the QApplication still exists, so it is deleted last.
    delete body;
    delete translator;
    delete app;
    return result;
}
