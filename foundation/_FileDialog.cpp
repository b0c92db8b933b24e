/*
 * Passes empty strings to QFileDialog, then applies the option, caption and folder itself.
 */
#include "_FileDialog.h"

#include "Globals.h"

_FileDialog::_FileDialog(const QString& caption, QWidget* parent)
    : QFileDialog(parent, QString(), QString(), QString())
{
    setOptions(options() | QFileDialog::DontUseNativeDialog);
    setWindowTitle(caption);
    setDirectory(DataRoot);
}
