// The data hub's image channels.
#include "datahub.h"

#include "datahublog.h"
#include "imagedecode.h"
#include "imageprovider.h"

QImage DataHub::image(int index)
{
    // A copy shares the engine's bytes; the engine detaches from it when it stores
    // the next picture, so decoding needs no lock.
    EngineImage entry;
    {
        Locker lock(*this);
        const DataEngineInterface *engine = data_engine_loader_.currentEngine();
        if (engine && index >= 0 && index < engine->images.size() && engine->images.at(index))
            entry = *engine->images.at(index);
    }
    QImage result = decodeEngineImage(entry);
    return result.isNull() ? placeholder_image() : result;
}

QImage DataHub::placeholder_image() const
{
    std::call_once(placeholder_once_, [this] {
        if (!placeholder_.load(QStringLiteral(":/content/place_holder_img.png"), "png"))
            qCWarning(lcDataHub) << "the placeholder picture is missing from the resources";
    });
    return placeholder_;
}

ImageProvider *DataHub::takeImageProvider()
{
    return image_provider_.release();
}
