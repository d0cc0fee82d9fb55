// The repeated-send command document: any JSON loaded as a command tree, then walked
// as the link walks it, for a bounded number of steps.
#include "cmd.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!document.isObject())
        return 0;
    Cmd root;
    root.apply_json(document.object(), {0});
    for (int step = 0; step < 1000; ++step) {
        const Cmd *next = root.out_cmd();
        if (!next)
            break;
        if (next->position().size() > Cmd::kMaxDepth + 1 || next->loop_ms() < 1)
            std::abort();
    }
    root.reset(true);
    root.out_cmd();
    root.clean();
    return 0;
}
