#pragma once
#include "_FileDialog.h"

// File dialog for energy-shift map files (".emp"): one existing file by default.
class EShiftMapDialog : public _FileDialog {
    Q_OBJECT
public:
    explicit EShiftMapDialog(const QString& caption = QString(), QWidget* parent = nullptr);
};
