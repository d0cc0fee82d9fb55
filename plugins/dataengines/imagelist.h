#pragma once

#include "dataengineinterface.h"

#include <cstring>
#include <memory>
#include <vector>

// Keeps an engine's `images`: one record per image channel, created on the channel's
// first image and reused for every later one.
class ImageList
{
public:
    // Bounds of an image announcement. An engine waits for the whole payload, so a
    // corrupt size must not make it hold (and the hub buffer) much more than this.
    static constexpr int kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxChannels = 16;
    static constexpr int kMaxSide = 65535;
    static constexpr int kMaxFormat = 34; // 1..24 raw QImage formats, 25..34 BMP .. SVG files

    // Whether the header fields describe an image we accept.
    static bool plausible(quint32 channel, quint32 size, quint32 width, quint32 height, quint32 format)
    {
        return channel < quint32(kMaxChannels) && size >= 1 && size <= quint32(kMaxBytes) &&
               width <= quint32(kMaxSide) && height <= quint32(kMaxSide) && format >= 1 &&
               format <= quint32(kMaxFormat);
    }

    explicit ImageList(QList<EngineImage *> &images) : images_(images) {}

    // Makes `bytes` the latest image of `channel`; the fields must be plausible().
    void store(int channel, const char *bytes, int size, int format, int width, int height)
    {
        while (images_.size() <= channel) {
            pool_.push_back(std::make_unique<EngineImage>());
            images_.append(pool_.back().get());
        }
        EngineImage *image = images_.at(channel);
        image->data.resize(size);
        std::memcpy(image->data.data(), bytes, size_t(size));
        image->format = format;
        image->size = size;
        image->width = width;
        image->height = height;
    }

private:
    QList<EngineImage *> &images_;
    std::vector<std::unique_ptr<EngineImage>> pool_;
};
