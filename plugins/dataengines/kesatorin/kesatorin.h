#pragma once

#include "dataengineinterface.h"
#include "framelist.h"

#include <QObject>

// Terminal protocol: decodes nothing and shows every byte as text as soon as it
// arrives, for a user who only wants to see the traffic.
class KesaTorin : public QObject, public DataEngineInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "PEXO+.Plugin.DataEngineInterface")
    Q_INTERFACES(DataEngineInterface)

public:
    // Invokable so that a fresh engine can be made from the plug-in's meta-object.
    Q_INVOKABLE explicit KesaTorin(QObject *parent = nullptr) : QObject(parent) {}

    int ProcessData(const char *data, int size) override;

private:
    FrameList frame_list_{frames};
};
