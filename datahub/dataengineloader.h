#pragma once

#include "dataengineinterface.h"

#include <QObject>
#include <QPluginLoader>
#include <QStringList>

// Lists the protocol engine plug-ins in the engine folder and keeps the selected one
// loaded. Only one plug-in file is loaded at any time. Lives in the GUI thread; the
// data hub reads currentEngine() under its lock, and engines are switched only while
// no link is open.
class DataEngineLoader : public QObject
{
    Q_OBJECT

public:
    explicit DataEngineLoader(QObject *parent = nullptr);
    ~DataEngineLoader() override;

    // The program's folder, from which the engine folder is derived. Start-up sets it
    // once, before any scan; until then the folder of the running executable is used.
    static void setRunPath(const QString &path);
    static QString runPath();
    // runPath() + "/plugins/dataengines".
    static QString engineDir();

    // The selected engine, or null.
    DataEngineInterface *currentEngine() const { return current_engine_; }

    // Rescans the engine folder; afterwards no engine is selected.
    Q_INVOKABLE void loadEngines();
    // Selects engine `index` of the lists; an index out of range changes nothing.
    Q_INVOKABLE void selectEngine(int index);
    Q_INVOKABLE QStringList name_list() const { return name_list_; }
    Q_INVOKABLE QStringList file_list() const { return file_list_; }
    // Text of the engine's description file `name`.json, or "" when there is none.
    Q_INVOKABLE QString json_for(const QString &name) const;

    // Root object of the plug-in `fileName` in the engine folder, or null.
    QObject *loadEngine(const QString &fileName);
    void unLoadEngine();

private:
    DataEngineInterface *current_engine_ = nullptr;
    QStringList file_list_;
    QStringList name_list_;
    QPluginLoader plugin_loader_;
};
