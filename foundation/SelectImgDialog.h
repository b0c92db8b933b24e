#pragma once
#include "_FileDialog.h"

// File dialog for detector images: one or several existing files.
class SelectImgDialog : public _FileDialog {
    Q_OBJECT
public:
    explicit SelectImgDialog(bool single = false, const QString& caption = QString(),
                             QWidget* parent = nullptr);
};
