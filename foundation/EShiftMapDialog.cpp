/*
 * Presets an open dialog for one existing file, with the map filter ahead of the catch-all.
 */
#include "EShiftMapDialog.h"

EShiftMapDialog::EShiftMapDialog(const QString& caption, QWidget* parent)
    : _FileDialog(caption, parent)
{
    setNameFilters({QObject::tr("Energy Shift Map File (*.emp)"), QObject::tr("Any Files (* *.*)")});
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}
