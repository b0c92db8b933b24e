// The main window logged in to a stand-in STARS server: what it saves reaches the server
// as the exact event lines other beamline programs read.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Body.h"
#include "ConnectStat.h"
#include "ImgDispA.h"
#include "Stars.h"

#include "../network/StarsStub.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// At most 100 * 99 + 7 * 49 = 10243 in the 100 x 50 test image, so the cast to quint16 loses
// nothing.
quint16 gradient(int x, int y) { return quint16(100 * x + 7 * y); }

// The lines the server got, without the login line that opens the connection. Works on a copy, and
// tolerates an empty list because removeFirst needs an element.
QList<QByteArray> afterKey(const StarsStub& stub)
{
    QList<QByteArray> l = stub.lines();
    if (!l.isEmpty())
        l.removeFirst();
    return l;
}
}

class TestBodyStars : public QObject {
    Q_OBJECT
private slots:
    void savedFilesReachTheServer_data()
    {
        QTest::addColumn<QString>("useStars");
        QTest::newRow("USE_STARS 1") << "1";
        QTest::newRow("USE_STARS 0") << "0";
    }
    void savedFilesReachTheServer()
    {
        QFETCH(QString, useStars);
        QTemporaryDir in, out;
        StarsStub stub;
        // The challenge picks the key line counting from 0: with the file "a", "b" below, 1
        // selects "b", so the login must read "Lumora b".
        stub.challenge = "1\n";
        const QString keyFile = out.filePath("site.key");
        {
            QFile f(keyFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a\nb\n");
        }
        // Resets the settings left in the global by an earlier row. The keys have to be in place
        // before Body is built, since it connects in its constructor.
        static_cast<Cfg&>(globalCfg) = Cfg();
        bodytest::setKey("USE_TCP", "0");
        bodytest::setKey("USE_SERVER", "0");
        bodytest::setKey("USE_STARS", useStars);
        bodytest::setKey("STARS_IP", "127.0.0.1");
        bodytest::setKey("STARS_PORT", QString::number(stub.port()));
        bodytest::setKey("KEY_ON_STARS", keyFile);
        auto b = std::make_unique<Body>();

        // It connects at construction, with the configured node name.
        QTRY_COMPARE(stub.lastReceived(), QByteArray("Lumora b\n"));
        stub.send("System>Lumora Ok:\n");
        QTRY_VERIFY(b->stars.isConnected());
        QCOMPARE(b->stars.statusL->text(), QStringLiteral("Connected"));

        TiffData* td = bodytest::addI1Image(*b, in.path(), 100, 50, gradient);
        QVERIFY(td);
        b->resetMax_->setChecked(false);
        b->dispA->resize(400, 400);
        b->dispA->setData(td);
        const QString pic = out.filePath("pic.png");
        b->saveImage(pic);
        Analyzed2DRes map;
        AnalyzeCond ac;
        ac.set(4, 3, 0, 0, QRectF(0, 0, 4, 3));
        map.setAnalyzeCond(ac);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                map.setData(x, y, 0, 0, x + y);
        const QString text = out.filePath("map.dat");
        b->saveDataAsText(QFileInfo(text), &map, true, true, true);
        // Passed without a suffix; the event expected below names screen.png.
        b->saveScreenAs(out.filePath("screen"));
        const QString spectrum = out.filePath("sp.dat");
        {
            // An empty file is enough here: the event carries only the path.
            QFile f(spectrum);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        b->savedXafsData(spectrum);
        b->sendXafsDataToStars("1 2\n");
        // A sentinel sent last on the same connection. TCP keeps the order, so once it has arrived
        // every earlier event has too, and the list can be compared without a fixed wait.
        b->stars.sendEvent(QString(), "End");

        QTRY_VERIFY(!afterKey(stub).isEmpty() && afterKey(stub).last() == "Lumora>System _End");
        QList<QByteArray> want{"Lumora>System _SavedImage " + pic.toLatin1(),
                               "Lumora>System _SavedDataAsText " + text.toLatin1(),
                               "Lumora>System _SavedScreen " + out.filePath("screen.png").toLatin1(),
                               "Lumora>System _SavedXafsData " + spectrum.toLatin1()};
        QList<QByteArray> got = afterKey(stub);
        got.removeLast();
        // Only this setting adds the event with the data itself, making 4 + 1 = 5. Just its start
        // and end are checked; the four path events are expected with either setting.
        if (useStars == "1") {
            QCOMPARE(got.size(), 5);
            QVERIFY(got.last().startsWith("Lumora>System _SendXafsData # "));
            QVERIFY(got.last().endsWith("---|"));
            got.removeLast();
        }
        QCOMPARE(got, want);
        // Destroying the window must drop the connection; the server side notices that only
        // through its event loop, hence the retry.
        b.reset();
        QTRY_COMPARE(stub.last()->state(), QAbstractSocket::UnconnectedState);
    }
};

LUMORA_TEST_MAIN(TestBodyStars)
#include "tst_BodyStars.moc"
