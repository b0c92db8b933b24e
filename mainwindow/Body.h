#pragma once
// The main window: the owner of one measurement and of every tool window of the program.
#include <QMainWindow>

class BatchCtrl;
class QCloseEvent;

class Body : public QMainWindow
{
    Q_OBJECT
public:
    explicit Body(QWidget* parent = nullptr);
    ~Body() override;

    BatchCtrl* batchCtrl = nullptr;

signals:
    // Closing the main window (or the batch command "quit") closes every window.
    void finishing();

protected:
    void closeEvent(QCloseEvent* event) override;
};
