#pragma once

#include <QObject>
#include <QString>

// The platform's file dialogs for the documents. A choice lands in `file_url` and
// `file_name`; cancelling leaves both as they were and emits nothing.
class QMLFileDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString file_url READ file_url NOTIFY file_url_changed)
    Q_PROPERTY(QString file_name READ file_name NOTIFY file_url_changed)

public:
    explicit QMLFileDialog(QObject *parent = nullptr);

    QString file_url() const { return file_url_; }
    QString file_name() const { return file_name_; }

    // Modal and parentless: a folder chooser when `true_dir_false_file`, else a save
    // or an open dialog. `filter` does not apply to folders. It starts at `dir` as
    // startingPoint() completes it.
    Q_INVOKABLE void open(const QString &caption = QString(), const QString &dir = QString(),
                          const QString &filter = QString(), bool true_save_false_open = false,
                          bool true_dir_false_file = false);

    // Where a dialog asked to start at `dir` opens: an absolute `dir` as is; otherwise
    // the folder of the last choice (the user's home before any), with a bare name
    // such as a proposed file name placed in it.
    QString startingPoint(const QString &dir) const;

public slots:
    void on_file_selected(const QString &file);

signals:
    void file_url_changed();
    void closed();

private:
    QString file_url_;
    QString file_name_;
    // The folder of the last choice; a chosen folder is its own.
    QString last_dir_;
};
