#pragma once

#include <QString>

// Whole-file UTF-8 text reading and writing shared by the file helpers and the
// configuration store.
namespace TextFile {

// The whole text of `path`; empty when the file cannot be opened.
QString read(const QString &path);
// Replaces the content of `path` with `text` in one step, creating the missing folders
// first: the file holds either its old or its new text, never a part. False when
// `path` is empty or the text could not be written whole.
bool write(const QString &path, const QString &text);

} // namespace TextFile
