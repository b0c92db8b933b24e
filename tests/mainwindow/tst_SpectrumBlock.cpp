/*
 * Checks the text block that spectrumBlock builds around a spectrum and the one-line message that
 * spectrumBlockEvent makes of it. The tests create small TiffData objects with just a file name,
 * pass them as bare pointers and compare the resulting bytes. A block is ten header lines, the
 * data as given and a closing "---" line; the event puts a bar in place of each line end.
 */
#include "TestCommon.h"

#include "SpectrumBlock.h"
#include "TiffData.h"

#include <memory>

namespace {
std::unique_ptr<TiffData> named(const QString& name)
{
    auto t = std::make_unique<TiffData>();
    t->fileName = name;
    return t;
}
}

class TestSpectrumBlock : public QObject
{
    Q_OBJECT
private slots:
    void block();
    void noImages();
    void dataPassesUnchanged_data();
    void dataPassesUnchanged();
    void event();
    void namesArriveIntact();
};

void TestSpectrumBlock::block()
{
    auto a = named(QStringLiteral("/d/a_001.tif"));
    auto b = named(QStringLiteral("/d/a_002.tif"));
    // Two I1 images go in, but just the first is named. The first bin pair, 3 and 4, appears
    // twice, as Bin and as View Bin, while 5 and 6 fill the Analyze lines.
    const QByteArray got = spectrumBlock({a.get(), b.get()}, {}, 12, 34, 3, 4, 5, 6, "X\n");
    const QByteArray expected = "# I1      : /d/a_001.tif\n"
                                "# I0      : --\n"
                                "# Point x : 12\n"
                                "# Point y : 34\n"
                                "# Bin W   : 3\n"
                                "# Bin H   : 4\n"
                                "# View Bin W      : 3\n"
                                "# View Bin H      : 4\n"
                                "# Analyze Bin W   : 5\n"
                                "# Analyze Bin H   : 6\n"
                                "X\n"
                                "---\n";
    QCOMPARE(got, expected);

    auto i0 = named(QStringLiteral("/d/i0_001.tif"));
    const QByteArray both = spectrumBlock({a.get()}, {i0.get()}, -1, 0, 0, 0, 0, 0, "");
    QVERIFY(both.startsWith("# I1      : /d/a_001.tif\n# I0      : /d/i0_001.tif\n"
                            "# Point x : -1\n"));
}

void TestSpectrumBlock::noImages()
{
    const QByteArray got = spectrumBlock({}, {}, 0, 0, 1, 1, 2, 2, "1 2\n");
    QVERIFY(got.startsWith("# I1      : --\n# I0      : --\n"));
    QVERIFY(got.endsWith("\n1 2\n---\n"));
    // Ten header lines, one data line and the closing line give 12 line ends.
    QCOMPARE(got.count('\n'), 12);
}

void TestSpectrumBlock::dataPassesUnchanged_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no final line end") << QByteArray("8979 0.5");
    QTest::newRow("carriage returns") << QByteArray("a\r\nb\r\n");
    // The explicit length 5 keeps the zero byte; without it the array would end after two bytes.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe\x00z\n", 5);
}

void TestSpectrumBlock::dataPassesUnchanged()
{
    QFETCH(QByteArray, data);
    const QByteArray got = spectrumBlock({}, {}, 1, 2, 3, 4, 5, 6, data);
    // With empty data the block is the header plus "---\n", so chopping 4 bytes leaves the bare
    // header. Data without a final line end must then run straight into the dashes, as in "8979
    // 0.5---".
    const QByteArray header = spectrumBlock({}, {}, 1, 2, 3, 4, 5, 6, QByteArray()).chopped(4);
    QCOMPARE(got, header + data + "---\n");
}

void TestSpectrumBlock::event()
{
    auto a = named(QStringLiteral("/d/a_001.tif"));
    const QByteArray block =
        spectrumBlock({a.get()}, {}, 12, 34, 3, 4, 5, 6, "# spectrum\n8979 0.1\n8980 0.2\n8981 0.3\n");
    const QString ev = spectrumBlockEvent(block);
    QVERIFY(ev.startsWith(QStringLiteral("SendXafsData # I1      : /d/a_001.tif|# I0      : --|")));
    QVERIFY(ev.endsWith(QStringLiteral("8981 0.3|---|")));
    QVERIFY(!ev.contains(QLatin1Char('\n')));
    // Ten header lines, four data lines and the closing one make 15 line ends, hence 15 bars.
    QCOMPARE(ev.count(QLatin1Char('|')), block.count('\n'));
}

void TestSpectrumBlock::namesArriveIntact()
{
    // A chained QString::arg would fill in %1 and %2, and a conversion other than UTF-8 could lose
    // the Japanese letters.
    const QString name = QStringLiteral("/d/%1 %2 データ_001.tif");
    auto a = named(name);
    const QByteArray block = spectrumBlock({a.get()}, {a.get()}, 0, 0, 0, 0, 0, 0, "%1\n");
    QVERIFY(block.startsWith(QByteArray("# I1      : ") + name.toUtf8() + "\n"));
    const QString ev = spectrumBlockEvent(block);
    QVERIFY(ev.startsWith(QStringLiteral("SendXafsData # I1      : ") + name + "|# I0      : " + name + "|"));
    QVERIFY(ev.endsWith(QStringLiteral("|%1|---|")));
}

LUMORA_TEST_MAIN(TestSpectrumBlock)
#include "tst_SpectrumBlock.moc"
