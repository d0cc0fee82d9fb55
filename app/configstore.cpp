/*
 * Maps configuration names to files under home/.config/pexo+, keeping each file below the
 * versioned root. getConfigFile() builds the path and optionally creates its folders. readConfig()
 * reads without creating the file and prepares the roots on a fresh account. The write, update and
 * remove calls all go through getConfigFile() with folder creation on, and hand text reads and
 * writes to TextFile.
 */
#include "configstore.h"

#include "textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ConfigStore {

QString configDirPath()
{
    // Uses the home location rather than a platform config location, so the relative path is
    // "~/.config/pexo+" on each platform.
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QStringLiteral("/.config/pexo+");
}

QString contextDirPath()
{
    return configDirPath() + QStringLiteral("/context");
}

QString tempDirPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/pexo+");
}

QString versionedRootPath()
{
    // For example, "/home/u/.config/pexo+" becomes "/home/u/.config/pexo+/140".
    return configDirPath() + QLatin1Char('/') + QString::number(kVNumber);
}

QString getConfigFile(const QString &relativePath, const QString &fileName, bool mkfile)
{
    const QString dirPath = versionedRootPath() + QLatin1Char('/') + relativePath;
    QDir dir(dirPath);
    // mkpath(".") creates the whole chain, the versioned root included.
    if (mkfile && !dir.exists())
        dir.mkpath(QStringLiteral("."));
    const QString absolute = QDir::cleanPath(dir.absolutePath());
    // Cleaned so a relative path such as ".." resolves: relativePath ".." with fileName "language"
    // yields configDirPath() + "/language".
    return fileName.isEmpty() ? absolute : absolute + QLatin1Char('/') + fileName;
}

QString readConfig(const QString &relativePath, const QString &fileName)
{
    QDir root(configDirPath());
    // A missing root means a first run: the root is created and, with no file yet, the read
    // returns empty.
    if (!root.exists()) {
        root.mkpath(QStringLiteral("."));
        return QString();
    }
    QDir versioned(versionedRootPath());
    if (!versioned.exists() || versioned.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
        // An account used only by older format versions: start the versioned root
        // beside them. Nothing is carried over.
        const bool hasOlderRoots = !root.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
        // Only when other folders exist and the versioned root is absent; an existing but empty
        // versioned root is left as it is.
        if (hasOlderRoots && !versioned.exists())
            root.mkpath(QString::number(kVNumber));
    }
    // Cleaned so that ".." reaches the configuration folder even before the
    // versioned root exists.
    const QString dirPath = QDir::cleanPath(versionedRootPath() + QLatin1Char('/') + relativePath);
    const QString filePath = dirPath + QLatin1Char('/') + fileName;
    // A missing folder, a missing file or a folder in place of the file all return empty, the same
    // as an empty file.
    if (!QFileInfo(dirPath).isDir() || !QFileInfo(filePath).isFile())
        return QString();
    return TextFile::read(filePath);
}

bool writeConfig(const QString &relativePath, const QString &fileName, const QString &content)
{
    return TextFile::write(getConfigFile(relativePath, fileName, true), content);
}

bool updateConfig(const QString &relativePath, const QString &fileName, const QString &content)
{
    const QString path = getConfigFile(relativePath, fileName, true);
    // A missing file falls through to the write.
    if (QFileInfo(path).isFile() && TextFile::read(path) == content)
        return true;
    return TextFile::write(path, content);
}

bool removeConfig(const QString &relativePath, const QString &fileName)
{
    // The folder is created even for a removal; a file that does not exist makes QFile::remove
    // return false.
    return QFile::remove(getConfigFile(relativePath, fileName, true));
}

} // namespace ConfigStore
