#pragma once

#include <QString>

#include <memory>

class DataHub;
class DynTranslator;
class IdleTrim;
class MyApplication;
class QApplication;
class QQmlApplicationEngine;

// One run of the program inside an existing QApplication: the context objects, the
// splash, the language hand-over and the main document, then the shutdown in reverse.
// main() and the end-to-end tests both go through it, so a test starts, drives and
// closes the real window, with the same idle trimming of memory as the program.
class Startup
{
public:
    // Allocations of at least this many bytes get mappings of their own.
    static constexpr int kMmapThreshold = 1024 * 1024;

    explicit Startup(QApplication *app);
    ~Startup();

    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Sets everything up beside the program found at run_path and loads the main
    // document; false when the document could not be loaded.
    bool start(const QString &run_path);

    QQmlApplicationEngine *engine() const { return engine_.get(); }
    DataHub *datahub() const { return datahub_.get(); }
    MyApplication *application() const { return myapp_.get(); }
    DynTranslator *translator() const { return translator_.get(); }

private:
    QApplication *app_;
    std::unique_ptr<DataHub> datahub_;
    std::unique_ptr<DynTranslator> translator_;
    std::unique_ptr<MyApplication> myapp_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<IdleTrim> idle_trim_;
};
