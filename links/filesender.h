#pragma once

#include <atomic>

class OutBuffer;
class TextBuffer;

// The work of a link's file thread: feeds the file named by the send buffer's
// file_path into the buffer one chunk at a time, each chunk only after the link's tick
// has taken the one before, so the file never runs more than a chunk ahead of the
// device.
namespace FileSender {

// Milliseconds between two looks at the send buffer.
constexpr int kPaceMs = 10;

// Runs until the end of the file, until `buffer`'s is_sending_file is written false,
// or until `abort` is set (the link is going away). Then adds the summary line to
// `console` as sent text, and leaves sending_progress at 100 for a complete send and
// at 50 for a cancelled, empty or unreadable file.
void send(OutBuffer &buffer, TextBuffer &console, const std::atomic<bool> &abort);

// Percentage of `total` that `sent` bytes make, truncated; 100 for an empty total.
int progress(long long sent, long long total);

} // namespace FileSender
