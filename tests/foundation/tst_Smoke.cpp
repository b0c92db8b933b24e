/*
 * Confirms quickly that the three embedded data files are linked into the test binary, without
 * reading their contents.
 */
#include "TestCommon.h"

#include <QFile>

class TestSmoke : public QObject {
    Q_OBJECT
private slots:
    void resourcesRegistered()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/Victoreen1.txt")));
        QVERIFY(QFile::exists(QStringLiteral(":/xray-KLIII.txt")));
        QVERIFY(QFile::exists(QStringLiteral(":/Lumora_ja_JP.qm")));
    }
};

LUMORA_TEST_MAIN(TestSmoke)
#include "tst_Smoke.moc"
