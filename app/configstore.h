#pragma once

#include <QString>

// The per-user configuration store: home/.config/pexo+, with every file kept under
// the versioned root named after the format number ("140").
namespace ConfigStore {

constexpr int kVNumber = 140;
constexpr int kMinimumVNumber = 140;

QString configDirPath();
QString contextDirPath();
QString tempDirPath();
// The versioned root, configDirPath() + "/140".
QString versionedRootPath();

// Path of `fileName` in `relativePath` under the versioned root (the folder itself
// when `fileName` is empty). With `mkfile` the folder is created; the file never is.
QString getConfigFile(const QString &relativePath = QString(), const QString &fileName = QString(),
                      bool mkfile = true);
// Whole text of the file, or empty. Also makes sure the roots exist on a fresh account.
QString readConfig(const QString &relativePath, const QString &fileName);
bool writeConfig(const QString &relativePath, const QString &fileName, const QString &content);
// writeConfig() unless the file already holds exactly `content`: a document saved again
// and again while nothing changes costs a read, not a write.
bool updateConfig(const QString &relativePath, const QString &fileName, const QString &content);
bool removeConfig(const QString &relativePath, const QString &fileName);

} // namespace ConfigStore
