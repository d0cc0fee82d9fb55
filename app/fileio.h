#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// File access for the documents. Operations without a path act on `source`. Text is
// UTF-8 unless said otherwise; no file stays open between calls.
class FileIO : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit FileIO(QObject *parent = nullptr);

    QString source() const { return source_; }

    // Reports an empty source or an unreadable file through error().
    Q_INVOKABLE QString read();
    // Empty when `path` is empty or unreadable; reports nothing.
    Q_INVOKABLE QString read(const QString &path);
    Q_INVOKABLE QByteArray read_raw();

    Q_INVOKABLE bool write(const QString &data);
    // Creates the missing folders of `path`, then replaces its whole content.
    Q_INVOKABLE bool write(const QString &path, const QString &data);
    // Appends in the locale's text encoding.
    Q_INVOKABLE bool append(const QString &data);
    Q_INVOKABLE bool write_raw(const QByteArray &data);

    Q_INVOKABLE bool copyTo(const QString &path);
    // Never overwrites: an existing `target` makes the copy fail.
    Q_INVOKABLE bool copyTo(const QString &source, const QString &target);
    // Moves source to `path`, replacing whatever file is there.
    Q_INVOKABLE bool cutTo(const QString &path);

    // An empty `path` asks about source.
    Q_INVOKABLE bool exist(const QString &path);
    Q_INVOKABLE bool exist();
    // An empty `path` is nothing to remove, so it succeeds.
    Q_INVOKABLE bool remove(const QString &path);
    Q_INVOKABLE bool remove();
    // Renames the file source; source itself keeps its old value.
    Q_INVOKABLE bool rename(const QString &path);
    Q_INVOKABLE bool mkdir(const QString &path);

    // Entry names (hidden ones included) sorted by name, ignoring case.
    Q_INVOKABLE QStringList filesInDirectory(const QString &path);
    Q_INVOKABLE QStringList dirsInDirectory(const QString &path);
    Q_INVOKABLE QString applicationDirPath();
    // Removes the whole tree; true only when every entry and the folder went.
    Q_INVOKABLE bool removeDir(const QString &path);
    Q_INVOKABLE bool copyDirto(const QString &path);

public slots:
    void setSource(const QString &source);
    // Source below the user's documents folder: documents + "/zelk+/" + `source`.
    void setHomeSource(const QString &source);

signals:
    void error(const QString &msg);
    void sourceChanged(const QString &source);

private:
    bool readableSource();

    QString source_;
};
