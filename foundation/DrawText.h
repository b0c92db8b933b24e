/*
 * Offers text drawing in which mode 1 fits the point size to the rectangle and other modes take
 * the font's own size. The painter stays the caller's, and its font is changed by the calls. Where
 * font is a non-const reference, the list functions may hand a new size back through it, while
 * textBoundsInRect() restores the size it found.
 */
#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>

class QPainter;
class QMouseEvent;

// Draws text into rectangles, optionally fitting the point size to the rectangle and
// rotating the box about its centre; also labelled on/off boxes and label bookkeeping.
class DrawText : public QObject {
    Q_OBJECT
public:
    DrawText();
    ~DrawText() override;

    // Grows with each occupy() and is emptied by this class only on destruction, so a caller
    // starting a new layout clears it.
    QList<QRectF> occupied;
    QColor boxBorder = QColor(0, 220, 220);
    QColor boxOn = QColor(170, 255, 170);
    QColor boxOff = QColor(140, 180, 140);
    QColor textColor = QColor(0, 0, 0);

    QRectF textInRect(QPainter* p, QRectF rect, QFont font, int flags, int mode,
                      QString text, double maxSize);
    // The x and y of rect are the centre of the box here, not its corner.
    QRectF rotatedTextInRect(QPainter* p, double angle, QRectF rect, QFont font, int flags,
                             int mode, QString text, double maxSize, bool fill,
                             QColor fillColor);
    double fitSize(QPainter* p, QRectF rect, QFont font, int flags, QString text);
    void textsInRects(QPainter* p, QRectF rect, double dx, double dy, QFont& font, int flags,
                      int mode, QStringList texts, double maxSize);
    void keyValueTexts(QPainter* p, QRectF rect, double dx, double dy, QFont& font,
                       QStringList keys, QStringList values, double maxSize);
    QRectF textBoundsInRect(QPainter* p, QRectF rect, QFont& font, int flags, int mode,
                            QString text);
    void drawToggleBox(QPainter* p, bool on, QString text, int x, int width, int bottom,
                       int size);
    // Needs the same x, bottom and size as drawToggleBox() to match the drawn square.
    bool inToggleBox(QMouseEvent* e, int x, int bottom, int size);
    bool overlapsOccupied(QRectF rect);
    void occupy(QRectF rect);

    // Point sizes outside this range are clamped before they reach QFont.
    static constexpr double minPointSize = 0.1;
    static constexpr double maxPointSize = 4096;

private:
    QRectF applyFittedFont(QPainter* p, const QRectF& box, const QFont& font, int flags,
                           int mode, const QString& text, double maxSize);
};
