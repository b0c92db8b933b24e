#pragma once
// File names of the analysis auto-save: one path component per name, every file inside the
// base folder.
#include <QDir>
#include <QString>

// "/", "\", the other characters Windows names cannot hold (: * ? " < > |) and control
// characters become "_".
QString autoSaveCleanPart(const QString& part);
// The base name with "-tag" appended, or the tag alone; both parts cleaned.
QString autoSaveName(const QString& baseName, const QString& tag);
// Absolute, cleaned path of "<subDir>/<name>.<ext>" in dir; empty (with a debug line) when
// that path would not lie inside dir.
QString autoSavePath(const QDir& dir, const QString& subDir, const QString& name,
                     const QString& ext);
