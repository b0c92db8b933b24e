#pragma once
#include <QFileDialog>

// Every file choice of the program: Qt's own dialog, opening in the data root folder.
class _FileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit _FileDialog(const QString& caption = QString(), QWidget* parent = nullptr);
};
