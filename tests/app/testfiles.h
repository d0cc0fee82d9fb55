/*
 * writeFile creates missing parent folders and fails the check when it cannot open the file;
 * contentOf yields <missing> for an unreadable file.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Small file fixtures shared by the file-handling tests.
inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

inline QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
