/*
 * Limits the dialog to opening files that already exist, one when single is true and several
 * otherwise, with the image filter listed first.
 */
#include "SelectImgDialog.h"

SelectImgDialog::SelectImgDialog(bool single, const QString& caption, QWidget* parent)
    : _FileDialog(caption, parent)
{
    setFileMode(single ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({QObject::tr("QNVR Files, IMG Files, Tiff Files (*.dat *.img *.his *.tif *.tiff)"),
                    QObject::tr("Any Files (* *.*)")});
}
