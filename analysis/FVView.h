#pragma once
// The feature-value window "Show FV": the series of the last scan as a point map and a
// density map.
#include <QFrame>
#include <QImage>

#include "FVData.h"
#include "ui_FVView.h"

#include <QPainter>

class FVView : public QFrame, public Ui_FVView
{
    Q_OBJECT
public:
    explicit FVView(QWidget* parent = nullptr);

    FVData* fvData = nullptr;  // not owned
    int vMapSize = 512;
    int vhMapSize = 512;
    QImage vMap;
    QImage vhMap;

private slots:
    void draw(QPainter* p);

public slots:
    void updateMap();
    void updateVMap();
    void updateVHMap();
};
