/*
 * File operations for scripts, mostly around one remembered path, source_, set by setSource() or
 * setHomeSource(). The calls without a path argument act on that path, and the overloads that take
 * a path act on any file. Text goes through TextFile and raw bytes through QFile. Listing and
 * removing folders share one sorted listing helper that includes hidden and system entries.
 */
#include "fileio.h"

#include "textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace {

QStringList entryNames(const QString &path, QDir::Filters filters)
{
    // QDir("") would be the working directory: an empty path lists nothing.
    if (path.isEmpty())
        return QStringList();
    // Hidden and system entries are included so removeDir() can empty a folder completely; names
    // come back sorted without regard to case.
    return QDir(path).entryList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name | QDir::IgnoreCase);
}

} // namespace

FileIO::FileIO(QObject *parent) : QObject(parent) {}

// Reports through the error signal why the source cannot be read; the probe file closes when it
// leaves scope, so callers open the file again.
bool FileIO::readableSource()
{
    if (source_.isEmpty()) {
        emit error(QStringLiteral("source is empty"));
        return false;
    }
    QFile file(source_);
    if (!file.open(QIODevice::ReadOnly)) {
        emit error(QStringLiteral("Unable to open the file"));
        return false;
    }
    return true;
}

QString FileIO::read()
{
    return readableSource() ? TextFile::read(source_) : QString();
}

QString FileIO::read(const QString &path)
{
    return TextFile::read(path);
}

QByteArray FileIO::read_raw()
{
    if (!readableSource())
        return QByteArray();
    QFile file(source_);
    // Opened a second time because readableSource() only probes and then closes its own handle.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool FileIO::write(const QString &data)
{
    return write(source_, data);
}

bool FileIO::write(const QString &path, const QString &data)
{
    return TextFile::write(path, data);
}

bool FileIO::append(const QString &data)
{
    if (source_.isEmpty())
        return false;
    QFile file(source_);
    // Text mode converts line endings on platforms that use "\r\n", and the file is created if it
    // is missing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream << data;
    stream.flush();
    // Both the stream and the file must report no error, so a failed flush counts as a failure.
    return stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

bool FileIO::write_raw(const QByteArray &data)
{
    if (source_.isEmpty())
        return false;
    QFile file(source_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Truncate discards the old content first; success needs every byte written, so writing 3 of
    // 10 bytes gives false.
    return file.write(data) == data.size();
}

bool FileIO::copyTo(const QString &path)
{
    return copyTo(source_, path);
}

bool FileIO::copyTo(const QString &source, const QString &target)
{
    if (source.isEmpty() || target.isEmpty() || !QFileInfo::exists(source))
        return false;
    const QString targetDir = QFileInfo(target).absolutePath();
    // Missing parent folders of the target are created first.
    if (!QFileInfo::exists(targetDir))
        QDir().mkpath(targetDir);
    // QFile::copy refuses to overwrite an existing target, which is why cutTo() removes it
    // beforehand.
    return QFile::copy(source, target);
}

bool FileIO::cutTo(const QString &path)
{
    // Check before removing anything at `path`: a missing source must not cost the
    // target its content, and moving a file onto itself must not delete it.
    const QFileInfo from(source_);
    if (source_.isEmpty() || path.isEmpty() || !from.isFile())
        return false;
    // The source exists here, so its canonical path is not empty and a missing target never
    // matches it.
    if (from.canonicalFilePath() == QFileInfo(path).canonicalFilePath())
        return true;
    // A failed removal because there is no target yet is fine; a target that could not be removed
    // makes the copy fail and leaves the source untouched.
    QFile::remove(path);
    if (!copyTo(source_, path))
        return false;
    // The copy stays at the target even if removing the source fails.
    return QFile::remove(source_);
}

bool FileIO::exist(const QString &path)
{
    // An empty argument means the source; if both are empty the result is false.
    const QString target = path.isEmpty() ? source_ : path;
    return !target.isEmpty() && QFileInfo::exists(target);
}

bool FileIO::exist()
{
    return exist(QString());
}

bool FileIO::remove(const QString &path)
{
    // An empty path counts as success, so remove() with no source returns true.
    return path.isEmpty() || QFile::remove(path);
}

bool FileIO::remove()
{
    return remove(source_);
}

bool FileIO::rename(const QString &path)
{
    if (source_.isEmpty() || path.isEmpty())
        return false;
    return QFile::rename(source_, path);
}

bool FileIO::mkdir(const QString &path)
{
    return !path.isEmpty() && QDir().mkpath(path);
}

QStringList FileIO::filesInDirectory(const QString &path)
{
    return entryNames(path, QDir::AllEntries);
}

QStringList FileIO::dirsInDirectory(const QString &path)
{
    return entryNames(path, QDir::Dirs);
}

QString FileIO::applicationDirPath()
{
    return QCoreApplication::applicationDirPath();
}

bool FileIO::removeDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    bool ok = true;
    // A link to a folder is removed as a link: following it would empty a folder
    // outside the tree.
    const QStringList dirs = entryNames(path, QDir::Dirs | QDir::NoSymLinks);
    for (const QString &dir : dirs)
        ok = removeDir(path + QLatin1Char('/') + dir) && ok;
    const QStringList rest = filesInDirectory(path);
    for (const QString &name : rest)
        ok = QFile::remove(path + QLatin1Char('/') + name) && ok;
    // rmdir needs an empty folder, so this fails whenever anything inside could not be removed.
    return QDir().rmdir(QDir::toNativeSeparators(path)) && ok;
}

bool FileIO::copyDirto(const QString &)
{
    return true;
}

void FileIO::setSource(const QString &source)
{
    source_ = source;
}

void FileIO::setHomeSource(const QString &source)
{
    source_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
              QStringLiteral("/zelk+/") + source;
}
