#pragma once

#include "dataengineinterface.h"

#include <QObject>
#include <QPluginLoader>
#include <QStringList>

#include <functional>

// Lists the protocol engine plug-ins in the engine folder and keeps the selected one
// loaded. Only one plug-in file is loaded at any time. Lives in the GUI thread, while
// a link's I/O thread decodes with currentEngine() under the data hub's lock: the hub
// hands that lock in as the switch guard, and every change the decoding side could
// see (the engine pointer, unloading the plug-in, the engine's source file) is made
// inside it, so an engine may be switched while a link streams.
//
// Two optional members of an engine's root object reach the user: a QString property
// `source_file` (the link panel then offers a file, handed to the engine whenever the
// engine or the file changes) and a signal `engine_error(QString)` (forwarded as
// engine_error, which the data hub writes into the console).
class DataEngineLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString engine_file READ engine_file WRITE set_engine_file NOTIFY engine_file_changed)
    Q_PROPERTY(bool engine_takes_file READ engine_takes_file NOTIFY engine_takes_file_changed)

public:
    explicit DataEngineLoader(QObject *parent = nullptr);
    ~DataEngineLoader() override;

    // The program's folder, from which the engine folder is derived. Start-up sets it
    // once, before any scan; until then the folder of the running executable is used.
    static void setRunPath(const QString &path);
    static QString runPath();
    // runPath() + "/plugins/dataengines".
    static QString engineDir();

    // Runs `change` so that the decoding side never sees it half done.
    using SwitchGuard = std::function<void(const std::function<void()> &change)>;
    // Without a guard (the default, or an empty one) changes run as they are.
    void setSwitchGuard(SwitchGuard guard) { switch_guard_ = std::move(guard); }

    // The selected engine, or null. Read it inside the switch guard's lock.
    DataEngineInterface *currentEngine() const { return current_engine_; }
    // The same engine's rows interface, or null when its plug-in has none.
    DataEngineRowsInterface *currentRowsEngine() const { return current_rows_engine_; }

    // Rescans the engine folder; afterwards no engine is selected.
    Q_INVOKABLE void loadEngines();
    // Selects engine `index` of the lists; an index out of range changes nothing.
    Q_INVOKABLE void selectEngine(int index);
    Q_INVOKABLE QStringList name_list() const { return name_list_; }
    Q_INVOKABLE QStringList file_list() const { return file_list_; }
    // Text of the engine's description file `name`.json, or "" when there is none.
    Q_INVOKABLE QString json_for(const QString &name) const;

    // The file for engines that take one; kept across engine switches.
    QString engine_file() const { return engine_file_; }
    void set_engine_file(const QString &path);
    bool engine_takes_file() const { return engine_takes_file_; }

    // Root object of the plug-in `fileName` in the engine folder, or null.
    QObject *loadEngine(const QString &fileName);
    void unLoadEngine();

signals:
    void engine_file_changed();
    void engine_takes_file_changed();
    // From the selected engine, on whatever thread it decodes on.
    void engine_error(const QString &text);

private:
    void setTakesFile(bool value);
    void guarded(const std::function<void()> &change) const;

    DataEngineInterface *current_engine_ = nullptr;
    DataEngineRowsInterface *current_rows_engine_ = nullptr;
    QString engine_file_;
    bool engine_takes_file_ = false;
    QStringList file_list_;
    QStringList name_list_;
    QPluginLoader plugin_loader_;
    SwitchGuard switch_guard_;
};
