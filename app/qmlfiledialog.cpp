/*
 * Runs one of three static QFileDialog choosers, picked by two flags. It remembers the folder of
 * each choice, so the next dialog opens there. on_file_selected then publishes the choice by
 * setting both properties and emitting one change signal.
 */
#include "qmlfiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

QMLFileDialog::QMLFileDialog(QObject *parent) : QObject(parent) {}

void QMLFileDialog::open(const QString &caption, const QString &dir, const QString &filter,
                         bool true_save_false_open, bool true_dir_false_file)
{
    const QString start = startingPoint(dir);
    QString chosen;
    if (true_dir_false_file)
        chosen = QFileDialog::getExistingDirectory(
            nullptr, caption, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    else if (true_save_false_open)
        chosen = QFileDialog::getSaveFileName(nullptr, caption, start, filter);
    else
        chosen = QFileDialog::getOpenFileName(nullptr, caption, start, filter);
    // last_dir_ also stays as it was, so the next dialog opens where the previous choice was made.
    if (chosen.isEmpty())
        return;
    last_dir_ = true_dir_false_file ? chosen : QFileInfo(chosen).absolutePath();
    on_file_selected(chosen);
}

QString QMLFileDialog::startingPoint(const QString &dir) const
{
    if (QDir::isAbsolutePath(dir))
        return dir;
    // A relative path would be read against the working folder, which for a program
    // started from a menu is its own installation.
    const QString folder = last_dir_.isEmpty() ? QDir::homePath() : last_dir_;
    // Example: after choosing "/data/a.csv", a dir of "log.txt" gives "/data/log.txt" and an empty
    // dir gives "/data".
    return dir.isEmpty() ? folder : QDir(folder).filePath(dir);
}

void QMLFileDialog::on_file_selected(const QString &file)
{
    file_url_ = file;
    // lastIndexOf gives -1 when there is no slash, so mid starts at 0 and takes the whole string.
    file_name_ = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    emit file_url_changed();
}
