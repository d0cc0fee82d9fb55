#include "qmlfiledialog.h"

#include <QFileDialog>

QMLFileDialog::QMLFileDialog(QObject *parent) : QObject(parent) {}

void QMLFileDialog::open(const QString &caption, const QString &dir, const QString &filter,
                         bool true_save_false_open, bool true_dir_false_file)
{
    QString chosen;
    if (true_dir_false_file)
        chosen = QFileDialog::getExistingDirectory(
            nullptr, caption, dir, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    else if (true_save_false_open)
        chosen = QFileDialog::getSaveFileName(nullptr, caption, dir, filter);
    else
        chosen = QFileDialog::getOpenFileName(nullptr, caption, dir, filter);
    if (!chosen.isEmpty())
        on_file_selected(chosen);
}

void QMLFileDialog::on_file_selected(const QString &file)
{
    file_url_ = file;
    file_name_ = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    emit file_url_changed();
}
