#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

class QFileDialog;

// Keeps several file dialogs in one folder: when the user moves in one, the others follow.
class FDGroup : public QObject {
    Q_OBJECT
public:
    explicit FDGroup(QObject* parent = nullptr);

    // Not owned; a dialog deleted elsewhere drops out as a null entry.
    QList<QPointer<QFileDialog>> dialogs;

    void addDialog(QFileDialog* d);

public slots:
    void currentChanged(const QString& path);
    void directoryEntered(const QString& dir);

private:
    void moveOthersTo(const QString& target);
};
