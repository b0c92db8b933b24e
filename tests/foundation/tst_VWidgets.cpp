/*
 * Checks that the vertical button and label report the size hints of their plain Qt counterparts
 * with width and height swapped, and that captions are really painted along the expected
 * direction. The painting tests render the widget into an image with grab(), which needs no
 * visible window, and compare the proportions of the dark pixels found there. Sizes are set before
 * grabbing because the image takes the widget's current size.
 */
#include "TestCommon.h"

#include "VLabel.h"
#include "VPushButton.h"

#include <QAbstractButton>
#include <QImage>
#include <QPushButton>

namespace {
// Bounding box of dark (caption) pixels, away from the widget's border.
QRect darkInk(const QImage& img, int border = 3)
{
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = border; y < img.height() - border; y++)
        for (int x = border; x < img.width() - border; x++)
            if (img.pixelColor(x, y).lightness() < 90) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // x1 still at -1 means no dark pixel was found, and the null rectangle reports that. Both
    // corners are inclusive, so ink from x = 5 to x = 9 has width 5.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}
}

class TestVWidgets : public QObject {
    Q_OBJECT
private slots:
    void buttonHintsAreTransposed()
    {
        VPushButton b;
        b.setText(QStringLiteral("B"));
        QPushButton ref(QStringLiteral("B"));
        QCOMPARE(b.sizeHint(), ref.sizeHint().transposed());
        QCOMPARE(b.minimumSizeHint(), ref.minimumSizeHint().transposed());
        QVERIFY(b.sizeHint().height() > b.sizeHint().width());
        QVERIFY(b.text().isEmpty()); // the outer button keeps no caption
    }

    void rotatedCaption()
    {
        VPushButton b;
        b.setText(QStringLiteral("Set All"));
        b.resize(b.sizeHint());
        const QRect ink = darkInk(b.grab().toImage());
        QVERIFY(!ink.isNull());
        QVERIFY2(ink.height() > 2 * ink.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
    }

    void captionThroughBasePointerIsHorizontal()
    {
        VPushButton b;
        // QAbstractButton::setText() is not virtual, so a call through the base pointer bypasses
        // VPushButton's own setText() and fills the outer text instead.
        QAbstractButton* base = &b;
        base->setText(QStringLiteral("Set All"));
        QCOMPARE(b.text(), QStringLiteral("Set All"));
        b.resize(120, 40);
        const QRect ink = darkInk(b.grab().toImage());
        QVERIFY(!ink.isNull());
        QVERIFY(ink.width() > 2 * ink.height());
    }

    void textConstructorGivesTheOuterText()
    {
        VPushButton b(QStringLiteral("B"), nullptr);
        QCOMPARE(b.text(), QStringLiteral("B"));
        // The hint equals that of a button without a caption, so text given to the constructor
        // does not count towards the size.
        QCOMPARE(b.sizeHint(), QPushButton().sizeHint().transposed());
    }

    void label()
    {
        VLabel l(QStringLiteral("Intensity"), nullptr);
        QLabel ref(QStringLiteral("Intensity"));
        QCOMPARE(l.sizeHint(), ref.sizeHint().transposed());
        QCOMPARE(l.minimumSizeHint(), ref.minimumSizeHint().transposed());
        l.resize(l.sizeHint());
        const QRect ink = darkInk(l.grab().toImage(), 0);
        QVERIFY(!ink.isNull());
        QVERIFY(ink.height() > 2 * ink.width());
        VLabel empty;
        QVERIFY(empty.text().isEmpty());
    }
};

LUMORA_TEST_MAIN(TestVWidgets)
#include "tst_VWidgets.moc"
