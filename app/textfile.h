#pragma once

#include <QString>

// Whole-file UTF-8 text reading and writing shared by the file helpers and the
// configuration store.
namespace TextFile {

// The whole text of `path`; empty when the file cannot be opened.
QString read(const QString &path);
// Replaces the content of `path` with `text`, creating the missing folders first.
// False when `path` is empty or the file cannot be opened for writing.
bool write(const QString &path, const QString &text);

} // namespace TextFile
