// The batch file that README.md shows for a first map, run by the program itself as a user
// would run it: headless, from the command line, on a small stack whose edge is known.
#include "TestCommon.h"

#include "SaveTiff.h"
#include "SuggestElm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <vector>

namespace {
// The indented block of README.md that starts with the batch header, unindented.
QString readmeBatch()
{
    QFile f(QStringLiteral(LUMORA_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QStringList out;
    bool in = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!in && line == QLatin1String("    ## Lumora Batch File"))
            in = true;
        if (!in)
            continue;
        if (!line.startsWith(QLatin1String("    ")))
            break;
        out << line.mid(4);
    }
    return out.isEmpty() ? QString() : out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Edge position of column x of the stack: 4 eV above the copper K edge, 0.25 eV further
// for each column.
double edgeAt(int x)
{
    return 8983.0 + 0.25 * x;
}

bool writeImage(const QString& path, int w, int h, const std::function<double(int, int)>& v)
{
    std::vector<quint16> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            px[size_t(y) * size_t(w) + size_t(x)] = quint16(std::lround(v(x, y)));
    return SaveTiff().writeTiff16(path, w, h, px.data(), qint64(px.size()));
}
}

class TestFirstUseBatch : public QObject {
    Q_OBJECT
private slots:
    void readmeBatchMakesAMap()
    {
        const QString batch = readmeBatch();
        QVERIFY2(!batch.isEmpty(), "README.md shows no batch file");

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir d(dir.path());
        for (const char* sub : {"data/i1", "data/i0", "out"})
            QVERIFY(d.mkpath(QString::fromLatin1(sub)));
        const int w = 32, h = 32;
        const double i0 = 20000;
        for (int k = 0; k <= 50; k++) {
            const double e = 8930 + 2 * k;
            // The energy in the name, as the default pattern reads it: 08930_0000.
            const QString name = QStringLiteral("cu_%1_0000.tif").arg(int(e), 5, 10, QLatin1Char('0'));
            QVERIFY(writeImage(d.filePath("data/i0/" + name), w, h, [&](int, int) { return i0; }));
            QVERIFY(writeImage(d.filePath("data/i1/" + name), w, h, [&](int x, int) {
                const double mu = 0.2 + 0.8 / (1 + std::exp(-(e - edgeAt(x)) / 2));
                return i0 * std::exp(-mu);
            }));
        }
        {
            QFile f(d.filePath("first-map.bat"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            f.write(batch.toUtf8());
        }
        // No command port and no push: tests running beside it keep their ports.
        {
            QFile f(d.filePath("quiet.cfg"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            f.write("USE_SERVER 0\nUSE_STARS 0\nUSE_TCP 0\n");
        }

        QProcess p;
        p.setWorkingDirectory(d.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(LUMORA_EXE),
                {"-e", "-c", "quiet.cfg", "-b", "first-map.bat", "-x"});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        const bool ended = p.waitForFinished(300000);
        const QString output = QString::fromLocal8Bit(p.readAll());
        if (!ended)
            p.kill();
        QVERIFY2(ended, qPrintable(output.right(3000)));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(output.right(3000)));

        // The saved map: a header, then one "X,Y,value" line per scan point, a point every
        // 5 pixels from (6, 6), each the edge of its column less the suggested element's.
        QFile map(d.filePath("out/dEdge-0.dat"));
        QVERIFY2(map.open(QIODevice::ReadOnly | QIODevice::Text),
                 qPrintable(d.entryList({"*"}, QDir::AllEntries).join(' ') + "\n" + output.right(3000)));
        const QString text = QString::fromUtf8(map.readAll());
        const double e0 = SuggestElm().E0;
        QList<QPoint> points;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith('#'))
                continue;
            const QStringList f = line.split(',');
            QVERIFY2(f.size() == 3, qPrintable(line));
            const int x = f.at(0).toInt(), y = f.at(1).toInt();
            const double v = f.at(2).toDouble();
            points << QPoint(x, y);
            QVERIFY2(std::abs(v - (edgeAt(x) - e0)) < 0.1, qPrintable(line));
        }
        QList<QPoint> expected;
        for (int y = 6; y <= 26; y += 5)
            for (int x = 6; x <= 26; x += 5)
                expected << QPoint(x, y);
        QCOMPARE(points, expected);
    }
};

LUMORA_TEST_MAIN(TestFirstUseBatch)
#include "tst_FirstUseBatch.moc"
