#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QApplication;
class QQmlEngine;
class QTranslator;

// Switches the interface language at run time and remembers the choice in the file
// "language" of the configuration directory.
class DynTranslator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int language_index READ language_index NOTIFY language_index_changed)
    // Also the key under which engine plug-ins give their per-language descriptions.
    Q_PROPERTY(QString language_file_name READ language_file_name NOTIFY language_index_changed)

public:
    // Reads the saved choice; installs nothing until select_language().
    explicit DynTranslator(QObject *parent = nullptr);

    // Start-up hands these over; switching does nothing until both are set.
    void set_application(QApplication *app);
    void set_engine(QQmlEngine *engine);

    int language_index() const { return language_index_; }
    QString language_file_name() const;

    Q_INVOKABLE QStringList language_string_list() const;
    // Replaces the installed translations with those of `language` (none when its
    // files are missing) and re-translates the documents. Reselecting the current
    // language needs `force`.
    Q_INVOKABLE void select_language(int language, bool force = false);
    Q_INVOKABLE void saveLanguage();

signals:
    void language_index_start_change();
    void language_index_changed();

private:
    void readSavedLanguage();
    void install(const QString &qmFile);

    const QStringList display_names_;
    const QStringList file_names_;
    int language_index_ = 1;
    QList<QTranslator *> translators_;
    QPointer<QApplication> application_;
    // The engine goes away before the choice is saved at exit.
    QPointer<QQmlEngine> engine_;
};
