#include "TestCommon.h"

#include "ColorBar.h"
#include "ImgProc.h"

#include <QSignalSpy>

class TestImgProc : public QObject {
    Q_OBJECT
private slots:
    void formDefaults()
    {
        ImgProc p;
        QCOMPARE(p.windowTitle(), QStringLiteral("Image Processor"));
        QCOMPARE(p.size(), QSize(807, 781));
        QVERIFY(!p.EdgeDetect->isChecked());
        QVERIFY(p.BinaryImage->isChecked());
        QVERIFY(p.Compare->isChecked());
        QVERIFY(p.AAutoShift->isChecked());
        QVERIFY(p.ASetShift->isChecked());
        QCOMPARE(p.BinThVSlider->minimum(), 0);
        QCOMPARE(p.BinThVSlider->maximum(), 999);
        QCOMPARE(p.BinThVSlider->pageStep(), 100);
        QCOMPARE(p.BinThVSlider->value(), 100);
        QVERIFY(p.MinEdgeV->isReadOnly() && p.MaxEdgeV->isReadOnly() && p.NormScolarP->isReadOnly());
        QCOMPARE(p.MaxEdgeV->text(), QStringLiteral("1"));
        QCOMPARE(p.CBar->colorFormat, 13);
        QCOMPARE(p.score, 0.0);
        QVERIFY(p.displayImage == nullptr && p.image == nullptr);
        QCOMPARE(p.width, 0);
        p.giveData(nullptr);
    }

    void shiftsByHandAndAsked()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        QSignalSpy clearAll(&p, &ImgProc::askClearAllShifts);
        QSignalSpy give(&p, &ImgProc::askGiveData);

        QTest::mouseClick(p.ShiftL, Qt::LeftButton);
        QTest::mouseClick(p.ShiftL, Qt::LeftButton);
        QTest::mouseClick(p.ShiftR, Qt::LeftButton);
        QTest::mouseClick(p.ShiftD, Qt::LeftButton);
        QTest::mouseClick(p.ShiftD, Qt::LeftButton);
        QTest::mouseClick(p.ShiftU, Qt::LeftButton);
        QCOMPARE(p.ShiftX->text(), QStringLiteral("-1"));
        QCOMPARE(p.ShiftY->text(), QStringLiteral("1"));
        QTest::mouseClick(p.SetShift, Qt::LeftButton);
        p.ShiftX->setText(QStringLiteral("3"));
        p.ShiftY->setText(QStringLiteral("abc"));
        QTest::mouseClick(p.SetShift, Qt::LeftButton);
        QCOMPARE(shift.count(), 2);
        QCOMPARE(shift.at(0), (QList<QVariant>{-1, 1}));
        QCOMPARE(shift.at(1), (QList<QVariant>{3, 0}));

        QTest::mouseClick(p.ClearAllShifts, Qt::LeftButton);
        QCOMPARE(clearAll.count(), 1);
        p.EdgeDetect->setChecked(true);
        p.Compare->setChecked(false);
        QCOMPARE(give.count(), 2);
    }
};

LUMORA_TEST_MAIN(TestImgProc)
#include "tst_ImgProc.moc"
