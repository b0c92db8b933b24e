// The sum-up range list: what Add reads from the two fields and what Del removes.
#include "TestCommon.h"

#include "SumUpCtrl.h"

namespace {
QStringList items(const SumUpCtrl& c)
{
    QStringList out;
    for (int i = 0; i < c.SumUps->count(); ++i)
        out << c.SumUps->itemText(i);
    return out;
}

// Puts each range into a QPoint, from as x and to as y, because QCOMPARE can compare and print
// that type.
QList<QPoint> ranges(const SumUpCtrl& c)
{
    QList<QPoint> out;
    for (const SumUpCtrl::Range& r : c.ranges)
        out << QPoint(r.from, r.to);
    return out;
}

// Goes through the fields and the button as a user would, so the text conversion and the signal
// connection are tested as well.
void addRange(SumUpCtrl& c, const QString& from, const QString& to)
{
    c.SumUpFrom->setText(from);
    c.SumUpTo->setText(to);
    c.AddSumUp->click();
}
}

class TestSumUpCtrl : public QObject {
    Q_OBJECT
private slots:
    void form()
    {
        SumUpCtrl c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Sum Up Control"));
        QCOMPARE(c.SumUpFrom->text(), QStringLiteral("0"));
        QCOMPARE(c.SumUpTo->text(), QStringLiteral("1000"));
        QVERIFY(c.SumUpFrom->alignment() & Qt::AlignRight);
        QVERIFY(c.SumUpTo->alignment() & Qt::AlignRight);
        QCOMPARE(c.AddSumUp->maximumWidth(), 60);
        QCOMPARE(c.DelSumUp->maximumWidth(), 60);
        QCOMPARE(c.SumUps->count(), 0);
        QVERIFY(c.ranges.isEmpty());
    }

    void add_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QPoint>("range");
        QTest::newRow("defaults") << "0" << "1000" << "0-1000" << QPoint(0, 1000);
        // Neither sign nor order is checked, so the item text shows the separator followed by a
        // minus.
        QTest::newRow("not checked") << "-5" << "-9" << "-5--9" << QPoint(-5, -9);
        // Text that is not a plain integer reads as 0, as QString::toInt returns on failure; the
        // item shows the number read, not the text typed.
        QTest::newRow("no ints") << "5.0" << "1e3" << "0-0" << QPoint(0, 0);
        QTest::newRow("empty, letters") << "" << "x" << "0-0" << QPoint(0, 0);
        // 3000000000 does not fit an int and becomes 0, while 2147483647 is the largest int and is
        // kept.
        QTest::newRow("beyond int") << "3000000000" << "2147483647" << "0-2147483647"
                                    << QPoint(0, 2147483647);
    }
    void add()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, item);
        QFETCH(QPoint, range);
        SumUpCtrl c;
        // A range added beforehand shows that Add appends and leaves earlier entries alone.
        addRange(c, "1", "2");
        addRange(c, from, to);
        QCOMPARE(items(c), QStringList({"1-2", item}));
        QCOMPARE(ranges(c), QList<QPoint>({QPoint(1, 2), range}));
    }

    void del_data()
    {
        QTest::addColumn<int>("count");    // ranges i-(i+1) added
        QTest::addColumn<int>("current");  // before Del
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("currentAfter");
        // An empty combo box has the current index -1, and Del must do nothing then.
        QTest::newRow("empty") << 0 << -1 << QStringList() << -1;
        QTest::newRow("the only one") << 1 << 0 << QStringList() << -1;
        QTest::newRow("first of three") << 3 << 0 << QStringList({"1-2", "2-3"}) << 0;
        // After removing index 1 the entry before it becomes current; removing the first entry
        // keeps index 0, which is then the former second one.
        QTest::newRow("middle") << 3 << 1 << QStringList({"0-1", "2-3"}) << 0;
        QTest::newRow("last") << 3 << 2 << QStringList({"0-1", "1-2"}) << 1;
    }
    void del()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(QStringList, left);
        QFETCH(int, currentAfter);
        SumUpCtrl c;
        for (int i = 0; i < count; ++i)
            addRange(c, QString::number(i), QString::number(i + 1));
        // Set explicitly, so the result does not depend on which entry is current after adding.
        c.SumUps->setCurrentIndex(current);
        c.DelSumUp->click();
        QCOMPARE(items(c), left);
        QCOMPARE(c.SumUps->currentIndex(), currentAfter);
        // The list follows the combo, item by item.
        QCOMPARE(c.ranges.size(), left.size());
        // Comparing by index catches a range removed at another position than its item, which
        // equal sizes alone would not show.
        for (int i = 0; i < left.size(); ++i)
            QCOMPARE(QStringLiteral("%1-%2").arg(c.ranges[i].from).arg(c.ranges[i].to), left[i]);
    }
};

LUMORA_TEST_MAIN(TestSumUpCtrl)
#include "tst_SumUpCtrl.moc"
