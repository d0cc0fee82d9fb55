/*
 * Shows each chunk whole as one text frame, decoding nothing.
 */
#include "kesatorin.h"

int KesaTorin::ProcessData(const char *, int size)
{
    frame_list_.reset();
    if (size > 0)
        frame_list_.addText(0, size - 1);
    return frames.size();
}
