/*
 * Draws through DrawText onto white images and checks the returned rectangles, the fonts left
 * behind and the pixels touched. canvas supplies the image and inkOf reduces the result to the box
 * of its dark pixels. Glyph sizes depend on the installed fonts, so most text checks use ranges,
 * or compare two results from the same run, rather than fixed sizes. The last slot feeds empty
 * texts and boxes while a message handler collects font warnings.
 */
#include "TestCommon.h"

#include "DrawText.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Bounding box of the non-white pixels.
QRect inkOf(const QImage& img)
{
    // The limits start inside out, so the first dark pixel replaces all four. If none is found x1
    // stays -1 and the result is a null rectangle, which the tests read as a blank image.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (img.pixelColor(x, y).lightness() < 200) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A QRect built from two points includes both, so right() and bottom() are the last column and
    // row with ink.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

QImage canvas(int w = 500, int h = 500)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has undefined contents, so without the fill inkOf could report stray pixels.
    img.fill(Qt::white);
    return img;
}

// A Qt message handler is a plain function and cannot capture anything, so the list and the
// previous handler live at file level.
QStringList fontWarnings;
QtMessageHandler chained = nullptr;
void recordFontWarnings(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtWarningMsg && (msg.contains(QLatin1String("QFont")) || msg.contains(QLatin1String("Point size"))))
        fontWarnings << msg;
    // Every message is passed on, recorded or not, so normal test output continues.
    chained(type, ctx, msg);
}
}

class TestDrawText : public QObject {
    Q_OBJECT
private slots:
    void fittingIsLimitedByTheHeight()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText dt;
        const QRectF r = dt.textInRect(&p, QRectF(10, 10, 400, 20), QFont(), Qt::AlignLeft | Qt::AlignVCenter,
                                       1, QStringLiteral("8984.36"), 0);
        p.end();
        QVERIFY2(std::abs(r.height() - 20) < 3, qPrintable(QString::number(r.height())));
        // The box is 400 wide, so a width below 200 shows that the height of 20 set the font size.
        QVERIFY(r.width() < 200);
        QCOMPARE(r.left(), 10.0); // measured in a 1000 x 1000 box from the corner
        const QRect ink = inkOf(img);
        QVERIFY(ink.top() >= 10 && ink.bottom() <= 30);
        QVERIFY(ink.left() >= 10 && ink.right() < 210);
    }

    void maxSizeCaps()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText dt;
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        const QString t = QStringLiteral("Edge");
        // A last argument of 0 means no cap on the point size.
        const QRectF free = dt.textInRect(&p, QRectF(0, 0, 400, 60), QFont(), flags, 1, t, 0);
        const QRectF capped = dt.textInRect(&p, QRectF(0, 100, 400, 60), QFont(), flags, 1, t, 15);
        const QRectF loose = dt.textInRect(&p, QRectF(0, 200, 400, 60), QFont(), flags, 1, t, 500);
        QVERIFY(capped.height() < free.height() * 0.6);
        QCOMPARE(loose.size(), free.size()); // a cap above the fit changes nothing
        // The capped text is 15 pt: the same as mode 0 with a 15 pt font.
        QFont f15;
        f15.setPointSizeF(15);
        // boundingRect measures with the painter's current font, so the font has to be set before
        // the reference is taken.
        p.setFont(f15);
        const QRectF ref = p.boundingRect(QRectF(0, 100, 1000, 1000), flags, t);
        QCOMPARE(capped.size(), ref.size());
    }

    void painterFontRestored()
    {
        QImage img = canvas();
        QPainter p(&img);
        QFont before;
        before.setPointSize(31);
        p.setFont(before);
        DrawText dt;
        QFont given(QStringLiteral("DejaVu Serif"));
        given.setPointSize(12);
        dt.textInRect(&p, QRectF(0, 0, 300, 40), given, Qt::AlignLeft, 1, QStringLiteral("x"), 0);
        // The painter ends with the font that was passed in, at its own 12 points: neither the
        // fitted size nor the 31 points set before the call.
        QCOMPARE(p.font().pointSize(), 12);
        QCOMPARE(p.font().family(), given.family());
        const QRectF r = dt.textInRect(&p, QRectF(0, 0, 300, 40), before, Qt::AlignLeft, 0,
                                       QStringLiteral("x"), 0);
        QVERIFY(r.isNull()); // other modes measure nothing
        QCOMPARE(p.font().pointSize(), 31);
    }

    void negativeRectDrawsTheSame()
    {
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        DrawText dt;
        QImage a = canvas(300, 100);
        QPainter pa(&a);
        dt.textInRect(&pa, QRectF(20, 10, 200, 40), QFont(), flags, 1, QStringLiteral("Noizy"), 0);
        pa.end();
        QImage b = canvas(300, 100);
        QPainter pb(&b);
        // Starting at (220, 50) with size -200 by -40, this covers the same area as the first
        // rectangle, 20 to 220 by 10 to 50.
        dt.textInRect(&pb, QRectF(220, 50, -200, -40), QFont(), flags, 1, QStringLiteral("Noizy"), 0);
        pb.end();
        // Two blank images would also be equal, so ink is required first.
        QVERIFY(!inkOf(a).isNull());
        QCOMPARE(inkOf(b), inkOf(a));
        QCOMPARE(b, a);
    }

    void rotatedAt90()
    {
        QImage img = canvas(100, 600);
        QPainter p(&img);
        DrawText dt;
        // The position of the rectangle is its centre here. Turned by 90 degrees about (10, 300),
        // the 95 by 20 box covers x 0 to 20 and y 252.5 to 347.5, which gives the limits checked
        // below.
        dt.rotatedTextInRect(&p, 90, QRectF(10, 300, 95, 20), QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1,
                             QStringLiteral("9100.5"), 10, false, QColor());
        const QTransform t = p.transform();
        p.end();
        QVERIFY(t.isIdentity()); // the rotation is undone
        const QRect ink = inkOf(img);
        QVERIFY(!ink.isNull());
        QVERIFY(ink.height() > ink.width());
        QVERIFY2(ink.left() >= 0 && ink.right() <= 20, qPrintable(QString::number(ink.right())));
        QVERIFY(ink.top() >= 252 && ink.bottom() <= 348);
        // Left aligned in the turned box: the text starts at its top end.
        QVERIFY2(ink.top() < 260, qPrintable(QString::number(ink.top())));
    }

    void rotatedFillsItsBox()
    {
        QImage img = canvas(200, 200);
        QPainter p(&img);
        DrawText dt;
        // The text is empty, so only the filled box is painted and its edges can be probed
        // exactly.
        dt.rotatedTextInRect(&p, 90, QRectF(100, 50, 60, 20), QFont(), Qt::AlignCenter, 0,
                             QString(), 0, true, QColor(Qt::blue));
        dt.rotatedTextInRect(&p, 0, QRectF(100, 150, 60, 20), QFont(), Qt::AlignCenter, 0,
                             QString(), 0, true, QColor(Qt::red));
        p.end();
        // 90 degrees: 20 wide and 60 high about (100, 50).
        QCOMPARE(img.pixelColor(100, 22), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(100, 78), QColor(Qt::blue));
        QCOMPARE(img.pixelColor(100, 18), QColor(Qt::white));
        // An unturned box would cover x 70 to 130 at this height, so white here shows that the
        // turn happened.
        QCOMPARE(img.pixelColor(85, 50), QColor(Qt::white));
        // At 0 degrees the box covers x 70 to 130 and y 140 to 160.
        QCOMPARE(img.pixelColor(72, 150), QColor(Qt::red));
        QCOMPARE(img.pixelColor(100, 136), QColor(Qt::white));
    }

    void fitSizeAndCommonSize()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText dt;
        const QRectF rect(0, 0, 300, 30);
        const double wide = dt.fitSize(&p, rect, QFont(), Qt::AlignLeft, QStringLiteral("a much longer label text"));
        const double narrow = dt.fitSize(&p, rect, QFont(), Qt::AlignLeft, QStringLiteral("ab"));
        QVERIFY(wide < narrow);
        QVERIFY(wide > 0);
        QFont f;
        dt.textsInRects(&p, rect, 0, 40, f, Qt::AlignLeft | Qt::AlignVCenter, 0,
                        {QStringLiteral("ab"), QStringLiteral("a much longer label text")}, 0);
        // The common size is the smallest fit in the list times 0.9, cut to whole points: a
        // smallest fit of 14.5 would give 13.05 and so 13.
        QCOMPARE(f.pointSize(), int(0.9 * wide)); // the caller's font gets the common size
        QFont g;
        g.setPointSize(17);
        dt.textsInRects(&p, rect, 0, 40, g, Qt::AlignLeft, 1, {QStringLiteral("ab")}, 0);
        QCOMPARE(g.pointSize(), 17); // mode 1 leaves the caller's font alone
        p.end();
    }

    void textsMoveByStep()
    {
        QImage img = canvas(300, 300);
        QPainter p(&img);
        DrawText dt;
        QFont f;
        f.setPointSize(10);
        // Each entry moves down by 100, including the empty one, which draws nothing but keeps its
        // place. The texts therefore start at y 10 and 210.
        dt.textsInRects(&p, QRectF(10, 10, 100, 20), 0, 100, f, Qt::AlignLeft | Qt::AlignTop, 2,
                        {QStringLiteral("I"), QString(), QStringLiteral("I")}, 0);
        p.end();
        // Two texts, 200 px apart; nothing in between.
        QImage top = img.copy(0, 0, 300, 60);
        QImage mid = img.copy(0, 60, 300, 150);
        QImage low = img.copy(0, 210, 300, 60);
        QVERIFY(!inkOf(top).isNull());
        QVERIFY(inkOf(mid).isNull());
        QVERIFY(!inkOf(low).isNull());
    }

    void keyValueAlignment()
    {
        QImage img = canvas(400, 100);
        QPainter p(&img);
        DrawText dt;
        QFont f;
        dt.keyValueTexts(&p, QRectF(0, 0, 400, 30), 0, 40, f, {QStringLiteral("Key")},
                         {QStringLiteral("1.5")}, 0);
        p.end();
        const QRect ink = inkOf(img);
        QVERIFY(ink.left() < 20);
        QVERIFY(ink.right() > 380); // value on the right edge
        // Key and value share one row from opposite edges, so the strip from 150 to 249 has to
        // stay blank.
        QImage middle = img.copy(150, 0, 100, 30);
        QVERIFY(inkOf(middle).isNull());
    }

    void textBounds()
    {
        QImage img = canvas();
        QPainter p(&img);
        DrawText dt;
        QFont f;
        f.setPointSize(40);
        p.setFont(f);
        const QRectF b = dt.textBoundsInRect(&p, QRectF(0, 0, 100, 20), f, Qt::AlignLeft | Qt::AlignTop, 1,
                                             QStringLiteral("Wide text"));
        QCOMPARE(f.pointSize(), 40); // set back
        // The caller's font comes back unchanged, but the painter keeps the reduced one, so
        // whatever is drawn next uses that size unless the font is set again.
        QVERIFY(p.font().pointSize() < 40);
        QVERIFY(b.width() <= 101 && b.height() <= 21);
        p.end();
        QVERIFY(inkOf(img).isNull()); // measures only
    }

    void toggleBox()
    {
        QImage img = canvas(200, 100);
        QPainter p(&img);
        DrawText dt;
        dt.drawToggleBox(&p, true, QStringLiteral("Use"), 10, 150, 50, 20);
        dt.drawToggleBox(&p, false, QStringLiteral("Off"), 10, 150, 90, 20);
        p.end();
        // The box starts at x 10 and has its bottom edge at y 50. With a side of 20 it covers 10
        // to 30 by 30 to 50, and (20, 40) is its middle.
        QCOMPARE(img.pixelColor(20, 40), dt.boxOn);
        QCOMPARE(img.pixelColor(20, 80), dt.boxOff);
        QCOMPARE(img.pixelColor(10, 40), dt.boxBorder);
        QVERIFY(!inkOf(img.copy(35, 30, 160, 20)).isNull()); // the caption

        auto press = [](double x, double y) {
            return QMouseEvent(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
        };
        QMouseEvent in = press(20, 40);
        QMouseEvent left = press(10, 40);
        QMouseEvent right = press(30, 40);
        QMouseEvent top = press(20, 30);
        QMouseEvent bottom = press(20, 50);
        // Only points strictly inside count; a click exactly on any of the four edges misses.
        QVERIFY(dt.inToggleBox(&in, 10, 50, 20));
        QVERIFY(!dt.inToggleBox(&left, 10, 50, 20));
        QVERIFY(!dt.inToggleBox(&right, 10, 50, 20));
        QVERIFY(!dt.inToggleBox(&top, 10, 50, 20));
        QVERIFY(!dt.inToggleBox(&bottom, 10, 50, 20));
    }

    void occupiedRects()
    {
        DrawText dt;
        // Nothing is occupied in a new DrawText, so even the area claimed on the next line is free
        // before that call.
        QVERIFY(!dt.overlapsOccupied(QRectF(0, 0, 10, 10)));
        dt.occupy(QRectF(0, 0, 10, 10));
        QVERIFY(dt.overlapsOccupied(QRectF(5, 5, 10, 10)));
        QVERIFY(!dt.overlapsOccupied(QRectF(20, 0, 10, 10)));
    }

    void degenerateInputsGiveNoFontWarning()
    {
        // The list is shared at file level, so it is emptied before recording starts.
        fontWarnings.clear();
        // qInstallMessageHandler returns the handler it replaces, which recordFontWarnings needs
        // for passing messages on. The inner block ends the life of the painter and image while
        // recording is still on.
        chained = qInstallMessageHandler(recordFontWarnings);
        {
            QImage img = canvas(100, 100);
            QPainter p(&img);
            DrawText dt;
            const int flags = Qt::AlignLeft | Qt::AlignVCenter;
            dt.textInRect(&p, QRectF(0, 0, 100, 20), QFont(), flags, 1, QString(), 0);
            // An empty box scales the font to nothing and an empty text has no width to divide by.
            // Qt warns about point sizes of zero or less, so such a size would show up in the
            // list.
            dt.textInRect(&p, QRectF(0, 0, 0, 0), QFont(), flags, 1, QStringLiteral("x"), 0);
            dt.textInRect(&p, QRectF(5, 5, 0, 0), QFont(), flags, 1, QString(), 0);
            dt.rotatedTextInRect(&p, 90, QRectF(5, 5, 0, 0), QFont(), flags, 1, QStringLiteral("x"), 10,
                                 false, QColor());
            QVERIFY(dt.fitSize(&p, QRectF(0, 0, 0, 0), QFont(), flags, QString()) > 0);
            QVERIFY(dt.fitSize(&p, QRectF(0, 0, 100, 20), QFont(), flags, QString()) > 0);
            QFont f;
            dt.textsInRects(&p, QRectF(0, 0, 0, 0), 0, 10, f, flags, 0, {QStringLiteral("a")}, 0);
            dt.textsInRects(&p, QRectF(0, 0, 50, 10), 0, 10, f, flags, 0, {}, 0);
            dt.textsInRects(&p, QRectF(0, 0, 50, 10), 0, 10, f, flags, 0, {QString()}, 0);
            // Mode 0 writes a size into the caller's font, so f has to stay usable after an empty
            // box, an empty list and an empty string.
            QVERIFY(f.pointSize() > 0);
            dt.keyValueTexts(&p, QRectF(0, 0, 0, 0), 0, 10, f, {QStringLiteral("k")}, {QStringLiteral("v")}, 0);
            dt.keyValueTexts(&p, QRectF(0, 0, 50, 10), 0, 10, f, {}, {}, 0);
            QFont g;
            dt.textBoundsInRect(&p, QRectF(0, 0, 0, 0), g, flags, 1, QStringLiteral("x"));
            dt.textBoundsInRect(&p, QRectF(0, 0, 50, 10), g, flags, 1, QString());
            // The fit for so small a box is far below one point, so cutting it to whole points
            // would give 0.
            dt.textBoundsInRect(&p, QRectF(0, 0, 0.01, 0.01), g, flags, 1, QStringLiteral("xyz"));
            dt.drawToggleBox(&p, true, QStringLiteral("x"), 0, 0, 0, 0);
            p.end();
        }
        // Puts the earlier handler back, so messages after this slot are no longer recorded.
        qInstallMessageHandler(chained);
        QVERIFY2(fontWarnings.isEmpty(), qPrintable(fontWarnings.join(QLatin1Char('\n'))));
    }
};

LUMORA_TEST_MAIN(TestDrawText)
#include "tst_DrawText.moc"
