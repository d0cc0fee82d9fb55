// The hub's intake: any stream, in chunks, through a real engine plug-in of this
// build, then every picture the engine kept decoded as the image widget asks for it.
// The first byte picks the engine.
#include "datahub.h"
#include "fuzzapp.h"
#include "fuzzchunks.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>

namespace {

DataHub *hub()
{
    static DataHub *instance = [] {
        ensureGuiApplication();
        DataEngineLoader::setRunPath(QStringLiteral(PEXO_RUN_DIR));
        auto *made = new DataHub;
        // Every chunk is decoded at once instead of in timer-driven batches.
        made->set_timeout_ms(0);
        made->data_engine_loader()->loadEngines();
        const QStringList names = made->data_engine_loader()->name_list();
        if (!names.contains("DureRidiv") || !names.contains("KesaTorin") || !names.contains("VuraDadiz")) {
            std::fprintf(stderr, "engine plug-ins missing under %s\n", PEXO_RUN_DIR);
            std::abort();
        }
        return made;
    }();
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    DataHub *h = hub();
    DataEngineLoader *loader = h->data_engine_loader();
    // A fresh engine instance, so nothing carries over from the previous input.
    static const QStringList engines{"DureRidiv", "KesaTorin", "VuraDadiz"};
    loader->selectEngine(loader->name_list().indexOf(engines.at(data[0] % engines.size())));
    h->clear();
    const QDateTime time = QDateTime::currentDateTime();
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    int at = 0;
    for (int chunk : chunksOf(data + 1, size - 1, 512)) {
        h->PutRawData(bytes + at, chunk, time);
        at += chunk;
    }
    if (h->raw_count() > DataHub::kRawLimit || h->num_lines() > DataHub::kMaxChannels)
        std::abort();
    QCoreApplication::processEvents();
    for (int i = 0; i < h->image_count(); ++i) {
        const QImage image = h->image(i);
        if (image.isNull())
            std::abort(); // at least the placeholder
    }
    return 0;
}
