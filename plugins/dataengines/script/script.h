#pragma once

#include "dataengineinterface.h"
#include "framelist.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class QThread;
class ScriptRunner;
class TimeLimit;

// Decodes with a JavaScript file the user writes: its function decode(bytes) gets the
// waiting bytes as a Uint8Array and returns { frames: [{ start, end, values, image }],
// consumed }. The program hands the file over through the property `source_file`;
// errors of the script leave through engine_error() as console lines and stop the
// script until its file changes. Bytes the script cannot decode, or all bytes while
// it is stopped, are shown as text.
class Script : public QObject, public DataEngineInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "PEXO+.Plugin.DataEngineInterface")
    Q_INTERFACES(DataEngineInterface)
    Q_PROPERTY(QString source_file READ source_file WRITE set_source_file)

public:
    // How long one call of decode() may run before it is stopped.
    static constexpr int kTimeLimitMs = 500;
    // How often the file is looked at for changes while data flows.
    static constexpr int kCheckEveryMs = 250;

    Q_INVOKABLE explicit Script(QObject *parent = nullptr);
    ~Script() override;

    int ProcessData(const char *data, int size) override;

    QString source_file() const;
    void set_source_file(const QString &path);

signals:
    // A line for the console; emitted on the decoding thread, with the data lock held.
    void engine_error(const QString &text);

private:
    struct Source
    {
        QString path;
        QString text;
        qint64 stamp = -1; // modification time and size, folded; -1: not read yet
        unsigned generation = 0;
        bool stopped = false;
    };

    void refreshSource(Source &source);
    ScriptRunner *runnerForThisThread(const Source &source, QString *error);
    void fail(Source &source, const QString &text);
    void showAsText(int size);
    // The frames of decode()'s packed answer for a block of `size` bytes; false, with
    // nothing changed, when the answer does not describe such frames.
    static bool answerIsSound(const std::vector<double> &answer, int size);
    bool unpack(const QByteArray &packed, const char *data, int size);

    mutable std::mutex source_mutex_;
    Source source_;
    QElapsedTimer since_check_;

    // One engine per decoding thread, dropped when its thread ends.
    struct Runner
    {
        std::unique_ptr<ScriptRunner> runner;
        unsigned generation = 0;
    };
    std::mutex runners_mutex_;
    QHash<QThread *, std::shared_ptr<Runner>> runners_;
    std::unique_ptr<TimeLimit> time_limit_;

    std::vector<double> answer_;
    FrameList frame_list_{frames};
    std::vector<std::unique_ptr<EngineImage>> image_pool_;
};
