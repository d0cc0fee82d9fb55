#pragma once

#include "dataengineinterface.h"

#include <QImage>

// Turns an engine's image record into a QImage that owns its pixels. A null image
// when there is nothing to show: no bytes, bytes that do not decode, an unknown
// format code, raw pixels whose width and height need more bytes than the record
// holds (Qt would read past them), or an encoded file declaring a picture larger
// than kMaxDecodedSide on a side or kMaxDecodedBytes in all (a few hundred bytes of
// SVG or PNG can declare gigabytes).
QImage decodeEngineImage(const EngineImage &image);

constexpr int kMaxDecodedSide = 16 * 1024;
constexpr qint64 kMaxDecodedBytes = 256 * 1024 * 1024;

// Bytes a raw image of this QImage format code needs, rows padded to 32 bits as the
// QImage buffer constructor expects; -1 when the format or the size is not usable.
qint64 rawImageBytes(int format, int width, int height);
