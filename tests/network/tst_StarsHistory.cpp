#include "TestCommon.h"

#include "Stars.h"
#include "StarsHistory.h"

#include "DebugLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Each case in a temporary working folder, restored afterwards.
struct InTempFolder {
    InTempFolder() : old(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
    ~InTempFolder() { QDir::setCurrent(old); }
    QTemporaryDir dir;
    QString old;
};

QString fileText()
{
    QFile f(QStringLiteral("SSVHistory.dat"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<none>");
    return QString::fromUtf8(f.readAll());
}

void enter(QLineEdit* le, const QString& text)
{
    le->setText(text);
    QTest::keyClick(le, Qt::Key_Return);
}
}

class TestStarsHistory : public QObject {
    Q_OBJECT
private slots:
    // Steps "h:text" or "p:text" are Return in hostLE or portLE with that text.
    void edits_data()
    {
        QTest::addColumn<QString>("before");   // file contents first; "<none>" for no file
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("after");
        QTest::newRow("no file, empty host") << "<none>" << QStringList{"h:"} << "<none>";
        QTest::newRow("same host twice") << "<none>" << QStringList{"h:host1", "h:host1"} << "A: host1\n";
        QTest::newRow("back to the first")
            << "<none>" << QStringList{"h:host1", "h:host2", "h:host1"} << "A: host1\nA: host2\nA: host1\n";
        QTest::newRow("lower-case record counts") << "a: h\n" << QStringList{"h:h"} << "a: h\n";
        QTest::newRow("record without value ignored") << "A:\n" << QStringList{"h:h"} << "A:\nA: h\n";
        QTest::newRow("no blank after the mark") << "A:h\n" << QStringList{"h:h"} << "A:h\nA: h\n";
        QTest::newRow("extra items ignored") << "A: h extra\n" << QStringList{"h:h"} << "A: h extra\n";
        QTest::newRow("blank inside is written whole")
            << "<none>" << QStringList{"h:h x", "h:h x"} << "A: h x\nA: h x\n";
        QTest::newRow("port") << "<none>" << QStringList{"p:7000", "p:7000"} << "P: 7000\n";
        QTest::newRow("host and port apart")
            << "A: h\nP: 1\n" << QStringList{"p:1", "h:h", "p:2", "h:h"} << "A: h\nP: 1\nP: 2\n";
    }
    void edits()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, steps);
        QFETCH(QString, after);
        InTempFolder tmp;
        if (before != QLatin1String("<none>")) {
            QFile f(QStringLiteral("SSVHistory.dat"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before.toUtf8());
        }
        Stars s;
        s.hostLE->setText(QStringLiteral("unrecorded"));   // set by code: not recorded
        for (const QString& st : steps)
            enter(st.startsWith('h') ? s.hostLE : s.portLE, st.mid(2));
        QCOMPARE(fileText(), after);
    }

    void readBack()
    {
        InTempFolder tmp;
        appendHistory(QStringLiteral("A: one\nP: 1\nA: \"two\" x\nzzz\nP:\n"));
        QString host = QStringLiteral("x"), port = QStringLiteral("y");
        readHistory(host, port);
        QCOMPARE(host, QStringLiteral("\"two\""));
        QCOMPARE(port, QStringLiteral("1"));

        Stars s;
        s.fillFromHistory();
        QCOMPARE(s.hostLE->text(), QStringLiteral("\"two\""));
        QCOMPARE(s.portLE->text(), QStringLiteral("1"));
    }

    void unreadableFile()
    {
        InTempFolder tmp;
        QVERIFY(QDir().mkdir(QStringLiteral("SSVHistory.dat")));
        QString host = QStringLiteral("x"), port = QStringLiteral("y");
        DebugLines cap;
        readHistory(host, port);
        QCOMPARE(host, QStringLiteral("x"));
        QCOMPARE(port, QStringLiteral("y"));
        Stars s;
        s.hostLE->setText(QStringLiteral("h"));
        s.portLE->setText(QStringLiteral("6057"));
        enter(s.hostLE, QStringLiteral("h"));
        QCOMPARE(DebugLines::count("Can't open SSV_HISTORY file to get records \"SSVHistory.dat\""), 2);
        QCOMPARE(DebugLines::count("Can't open SSV_HISTORY file to record \"SSVHistory.dat\""), 1);
        QCOMPARE(s.hostLE->text(), QStringLiteral("h"));
        QCOMPARE(s.portLE->text(), QStringLiteral("6057"));
        QVERIFY(QFileInfo(QStringLiteral("SSVHistory.dat")).isDir());
    }
};

LUMORA_TEST_MAIN(TestStarsHistory)
#include "tst_StarsHistory.moc"
