/*
 * Tests the free functions of Helpers.h: linear interpolation, debug lines with a time stamp,
 * picking a value out of raw bytes, and saving and restoring window settings. The settings tests
 * work on one QSettings store, which initTestCase moves to the test location and empties before
 * they run and cleanupTestCase empties again. Debug output is caught by a message handler that is
 * installed just for the one call.
 */
#include "TestCommon.h"

#include "Helpers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Kept at file level because a Qt message handler is a plain function and can carry no state; the
// test clears it before use.
QStringList captured;
void captureHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    // Other message types are dropped, so a stray warning cannot change the count the test
    // compares.
    if (type == QtDebugMsg)
        captured << msg;
}
} // namespace

class TestHelpers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must come before the first QSettings, whose file path is settled when it is constructed.
        QStandardPaths::setTestModeEnabled(true);
        QSettings s(QStringLiteral("Corvane Lab"), QStringLiteral("Lumora"));
        // A failed QVERIFY2 leaves the function, so the clear() below is reached only for a store
        // under .qttest.
        QVERIFY2(s.fileName().contains(QLatin1String(".qttest")), qPrintable(s.fileName()));
        s.clear();
    }
    void cleanupTestCase()
    {
        QSettings(QStringLiteral("Corvane Lab"), QStringLiteral("Lumora")).clear();
    }

    void interpolate_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("y0");
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("y1");
        QTest::addColumn<double>("y");
        QTest::newRow("inside") << 1.5 << 1.0 << 10.0 << 2.0 << 20.0 << 15.0;
        QTest::newRow("extrapolates") << 3.0 << 1.0 << 10.0 << 2.0 << 20.0 << 30.0;
        // The ends may come in either order: (1.25 - 2) * ((10 - 20) / (1 - 2)) + 20 = 12.5.
        QTest::newRow("reversed ends") << 1.25 << 2.0 << 20.0 << 1.0 << 10.0 << 12.5;
        // With x0 == x1 the slope would divide by zero; the result is (1 + 3) / 2 = 2 whatever x
        // is.
        QTest::newRow("equal x: mean") << 7.0 << 2.0 << 1.0 << 2.0 << 3.0 << 2.0;
        QTest::newRow("equal x, x far away") << -1e9 << 2.0 << 1.0 << 2.0 << 3.0 << 2.0;
        // NaN equals nothing, so this is not the equal-x case: the result must be NaN and not the
        // mean of 2.
        QTest::newRow("NaN x0 takes the formula") << 1.0 << kNaN << 1.0 << 2.0 << 3.0 << kNaN;
    }
    void interpolate()
    {
        QFETCH(double, x);
        QFETCH(double, x0);
        QFETCH(double, y0);
        QFETCH(double, x1);
        QFETCH(double, y1);
        QFETCH(double, y);
        const double got = ::interpolate(x, x0, y0, x1, y1);
        if (std::isnan(y))
            QVERIFY(std::isnan(got));
        else
            QCOMPARE(got, y);
    }

    void interpolateKeepsTheOrderOfOperations()
    {
        // (x - x0) * ((y1 - y0) / (x1 - x0)) + y0, bit for bit.
        const double x = 0.7, x0 = 0.1, y0 = 0.3, x1 = 0.9, y1 = 1.7;
        const double expected = (x - x0) * ((y1 - y0) / (x1 - x0)) + y0;
        // Compared with == because QCOMPARE on doubles allows a small difference and would accept
        // a reordered formula.
        QVERIFY(::interpolate(x, x0, y0, x1, y1) == expected);
    }

    void debugWithTime()
    {
        const QDateTime before = QDateTime::currentDateTime();
        captured.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
        ::debugWithTime(QStringLiteral("2da FA 1:"));
        // Put back before the first check, since a failing check returns at once and would leave
        // the capturing handler installed.
        qInstallMessageHandler(previous);
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(captured.size(), 1);
        // qDebug() puts quotes around a QString and a space between items, hence the quoted text
        // and the quoted stamp.
        const QRegularExpression re(QStringLiteral(
            "^\"2da FA 1:\" \"(\\d{6} \\d{2}:\\d{2}:\\d{2}\\.\\d{3})\"$"));
        const QRegularExpressionMatch m = re.match(captured.first());
        QVERIFY2(m.hasMatch(), qPrintable(captured.first()));
        QDateTime stamp = QDateTime::fromString(m.captured(1), QStringLiteral("yyMMdd hh:mm:ss.zzz"));
        stamp = stamp.addYears(100);   // "yy" reads as 19yy
        QVERIFY(stamp.isValid());
        // The stamp must lie between the times read before and after the call, with a millisecond
        // of slack on each side.
        QVERIFY(stamp >= before.addMSecs(-1));
        QVERIFY(stamp <= after.addMSecs(1));
    }

    void valueAfterKey_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("delimiter");
        QTest::addColumn<QString>("value");
        const QString et = QStringLiteral("ExposureTime=");
        QTest::newRow("found") << QByteArray("a=1,ExposureTime=0.25,b=2") << et << QByteArray(",") << "0.25";
        QTest::newRow("absent") << QByteArray("a=1,b=2") << et << QByteArray(",") << "0.1";
        // A key that is present with nothing after it gives an empty value, not the default of 0.1
        // that the absent key above gets.
        QTest::newRow("key at the end") << QByteArray("x ExposureTime=") << et << QByteArray(",") << "";
        QTest::newRow("no delimiter after") << QByteArray("ExposureTime=7 ms") << et << QByteArray(",") << "7 ms";
        // Only the comma, the first character of ",;", ends the value, so the semicolon stays in
        // it.
        QTest::newRow("first delimiter character") << QByteArray("K=1;2,3") << "K=" << QByteArray(",;") << "1;2";
        QTest::newRow("empty delimiter") << QByteArray("K=1,2") << "K=" << QByteArray("") << "1,2";
        QTest::newRow("first occurrence") << QByteArray("K=1,K=2") << "K=" << QByteArray(",") << "1";
        QTest::newRow("value as UTF-8") << QByteArray("K=5 \xc2\xb5s,") << "K=" << QByteArray(",")
                                        << QString::fromUtf8("5 \u00b5s");
        // The key's é must match the single byte E9, while the row above reads the value's two
        // bytes C2 B5 as one UTF-8 character.
        QTest::newRow("key as Latin-1") << QByteArray("\xe9=5,") << QString::fromUtf8("\u00e9=")
                                        << QByteArray(",") << "5";
        // The explicit length is needed because the data starts with zero bytes, where a plain C
        // string would end.
        QTest::newRow("binary header") << QByteArray("\0\0ExposureTime=3,\0", 19) << et << QByteArray(",") << "3";
    }
    void valueAfterKey()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        QFETCH(QByteArray, delimiter);
        QFETCH(QString, value);
        QCOMPARE(::valueAfterKey(bytes, key, delimiter.constData(), QStringLiteral("0.1")), value);
    }

    void valueAfterKeyWithoutDelimiter()
    {
        // A null delimiter acts like the empty one: the value runs to the end of the bytes.
        QCOMPARE(::valueAfterKey(QByteArray("K=1,2"), QStringLiteral("K="), nullptr, QString()),
                 QStringLiteral("1,2"));
    }

    void restoreDefaults()
    {
        QWidget w;
        // Starts as the opposite of the expected default, so the check shows that the call wrote
        // it.
        bool popUp = false;
        ::restoreWindowSettings(&w, QStringLiteral("NeverSaved"), popUp);
        QCOMPARE(w.size(), QSize(400, 400));
        QCOMPARE(w.pos(), QPoint(200, 200));
        QVERIFY(w.isVisible());
        QVERIFY(popUp);
    }

    void saveAndRestore_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("popUp");
        QTest::newRow("hidden, no pop-up") << false << false;
        QTest::newRow("shown, pop-up") << true << true;
    }
    void saveAndRestore()
    {
        QFETCH(bool, visible);
        QFETCH(bool, popUp);
        // Gives "Win00" and "Win11", so one row cannot read what the other stored.
        const QString group = QStringLiteral("Win%1%2").arg(visible).arg(popUp);
        {
            // The block destroys the saved window first, so what follows can come only from the
            // store.
            QWidget w;
            w.resize(321, 123);
            w.move(40, 50);
            w.setVisible(visible);
            ::saveWindowSettings(&w, group, popUp);
        }
        QSettings s(QStringLiteral("Corvane Lab"), QStringLiteral("Lumora"));
        QCOMPARE(s.value(group + "/size").toSize(), QSize(321, 123));
        QCOMPARE(s.value(group + "/pos").toPoint(), QPoint(40, 50));
        QCOMPARE(s.value(group + "/visible").toBool(), visible);
        QCOMPARE(s.value(group + "/popUp").toBool(), popUp);

        QWidget w2;
        // Visibility and pop-up flag start as the opposite of what was saved; a restore that did
        // nothing would fail in both rows.
        w2.setVisible(!visible);
        bool got = !popUp;
        ::restoreWindowSettings(&w2, group, got);
        QCOMPARE(w2.size(), QSize(321, 123));
        QCOMPARE(w2.pos(), s.value(group + "/pos").toPoint());
        QCOMPARE(w2.isVisible(), visible);
        QCOMPARE(got, popUp);
    }
};

LUMORA_TEST_MAIN(TestHelpers)
#include "tst_Helpers.moc"
