#pragma once
// The range list of the image sum-up: ranges of image numbers, one per Add.
#include <QFrame>
#include <QList>

#include "ui_SumUpCtrl.h"

class SumUpCtrl : public QFrame, public Ui_SumUpCtrl
{
    Q_OBJECT
public:
    explicit SumUpCtrl(QWidget* parent = nullptr);

    struct Range {
        int from = 0;
        int to = 0;  // not included
    };
    QList<Range> ranges;  // parallel to the items of SumUps

public slots:
    void add();
    void del();
};
