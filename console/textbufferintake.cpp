// The intake side of the console: records arriving from any thread are stamped,
// decoded in the console's encoding and laid into the text and hexadecimal pages.
#include "textbuffer.h"

namespace {

const QLatin1String kReset("\x1b[0m");
constexpr int kPageCapacitySlack = 4096;
// Longest partial character worth waiting for: the codecs that hand split bytes back
// (the UTF family) never need more than 4.
constexpr int kMaxPendingBytes = 8;

void appendClock(QString &out, const QTime &time)
{
    const int ms = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    const int fields[4] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
    char text[12] = {
        char('0' + fields[0] / 10),  char('0' + fields[0] % 10),      ':',
        char('0' + fields[1] / 10),  char('0' + fields[1] % 10),      ':',
        char('0' + fields[2] / 10),  char('0' + fields[2] % 10),      '.',
        char('0' + fields[3] / 100), char('0' + fields[3] / 10 % 10), char('0' + fields[3] % 10)};
    out.append(QLatin1String(text, 12));
}

// Upper-case pairs, each followed by one space.
void appendHexDump(QString &out, const char *bytes, int size)
{
    static const char digits[] = "0123456789ABCDEF";
    const int from = out.size();
    out.resize(from + size * 3);
    QChar *p = out.data() + from;
    for (int i = 0; i < size; ++i) {
        const uchar b = uchar(bytes[i]);
        *p++ = QLatin1Char(digits[b >> 4]);
        *p++ = QLatin1Char(digits[b & 15]);
        *p++ = QLatin1Char(' ');
    }
}

// With stamps, each line of a record gets the prefix (the stamp line); carriage
// returns would open extra paragraphs in the document, so they go in every case.
void lineHandling(QString &text, const QString &prefix, bool stamped)
{
    if (stamped) {
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        if (text.startsWith(QLatin1Char('\n')))
            text.remove(0, 1);
        if (text.contains(QLatin1Char('\n')))
            text.replace(QLatin1Char('\n'), prefix);
    }
    text.remove(QLatin1Char('\r'));
}

void emptyPage(QString &page, int maxSize)
{
    // Reuse the allocation unless a once-larger max_size left it oversized.
    if (page.capacity() > 2 * maxSize + kPageCapacitySlack)
        page = QString();
    else
        page.resize(0);
}

// Whether text appended to `page` starts a line of its own: the page is empty or its
// last character before any trailing colour escapes is a line feed.
bool endsAtLineStart(const QString &page)
{
    int i = page.size() - 1;
    while (i >= 0 && page.at(i) == QLatin1Char('m')) {
        int j = i - 1;
        while (j >= 0 && ((page.at(j).unicode() >= '0' && page.at(j).unicode() <= '9') ||
                          page.at(j) == QLatin1Char(';')))
            --j;
        if (j < 1 || page.at(j) != QLatin1Char('[') || page.at(j - 1).unicode() != 0x1B)
            break;
        i = j - 2;
    }
    return i < 0 || page.at(i) == QLatin1Char('\n');
}

} // namespace

void TextBuffer::turnPages()
{
    const int count = text_pages_.size();
    if (text_pages_.at(text_index_).size() > max_size_) {
        text_index_ = (text_index_ + 1) % count;
        emptyPage(text_pages_[text_index_], max_size_);
    }
    if (hex_pages_.at(hex_index_).size() > max_size_) {
        hex_index_ = (hex_index_ + 1) % count;
        emptyPage(hex_pages_[hex_index_], max_size_);
    }
}

QString TextBuffer::lineOpening(const QVector<QString> &ring, int index)
{
    // A page just turned is empty; the line then ends where the page before did.
    const QString &page =
        ring.at(index).isEmpty() ? ring.at((index + ring.size() - 1) % ring.size()) : ring.at(index);
    return endsAtLineStart(page) ? QString() : QStringLiteral("\n");
}

QString TextBuffer::stampPrefix(const QTime &time, const QString &colourOpener) const
{
    QString prefix;
    prefix.reserve(time_opener_.size() + 20 + colourOpener.size());
    prefix += time_opener_;
    appendClock(prefix, time);
    prefix += QLatin1Char(']');
    prefix += kReset;
    prefix += QLatin1Char(' ');
    prefix += colourOpener;
    return prefix;
}

int TextBuffer::completePending(const char *bytes, int size, QString &page)
{
    QByteArray attempt = pending_;
    const int tries = qMin(4, size);
    bool incomplete = false;
    for (int k = 0; k < tries; ++k) {
        attempt += bytes[k];
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const QString text = codec_->toUnicode(attempt.constData(), attempt.size(), &state);
        if (state.invalidChars == 0 && state.remainingChars == 0) {
            page += text;
            pending_.clear();
            return k + 1;
        }
        incomplete = state.invalidChars == 0;
        if (!incomplete)
            break;
    }
    // A chunk too short to finish the character: keep waiting for the next one
    // rather than give the character up.
    if (incomplete && tries == size && attempt.size() < kMaxPendingBytes) {
        pending_ = attempt;
        return size;
    }
    page += QLatin1String("[?:") + QString::fromLatin1(pending_.toHex(' ')) + QLatin1Char(']');
    pending_.clear();
    return 0;
}

QString TextBuffer::decodeReceived(const char *bytes, int size)
{
    QString text = codec_->toUnicode(bytes, size, state_.get());
    // The UTF codecs hand an incomplete trailing character back; it waits in pending_
    // and the converter starts afresh, so the next chunk can complete it.
    const int held = qMin(state_->remainingChars, size);
    if (held > 0) {
        pending_ = QByteArray(bytes + size - held, held);
        resetConverter();
    }
    return text;
}

void TextBuffer::AppendText(const QByteArray &data, const QDateTime &time, bool is_summary)
{
    if (data.isEmpty() || !if_show_echo_)
        return;
    const bool stamped = if_show_time_;
    const Received record{data.size(), stamped ? time.time() : QTime(), stamped, is_summary};

    // Under a flood this runs pass after pass: the console's reader gets its turn.
    mutex_.lockAfterWaiters();
    Guard lock(mutex_, std::adopt_lock);
    const qint64 limit = qBound<qint64>(kMinWaiting, qint64(text_pages_.size()) * max_size_, kMaxWaiting);
    bool dropped = false;
    while (waiting_head_ < waiting_.size() && waiting_size_ + record.size > limit) {
        waiting_from_ += waiting_[waiting_head_].size;
        waiting_size_ -= waiting_[waiting_head_].size;
        ++waiting_head_;
        dropped = true;
    }
    // The dropped bytes lie between a split character and its end. The decoder is
    // reset when the survivors are decoded, not here: under a flood this runs for
    // every record, and a fresh converter state is an allocation.
    if (dropped)
        waiting_dropped_ = true;
    if (waiting_from_ > kMinWaiting && waiting_from_ > waiting_bytes_.size() / 2) {
        waiting_bytes_.remove(0, waiting_from_);
        waiting_from_ = 0;
    }
    if (waiting_head_ > kMinWaitingRecords && waiting_head_ > waiting_.size() / 2) {
        waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(waiting_head_));
        waiting_head_ = 0;
    }
    waiting_bytes_.append(data);
    waiting_.push_back(record);
    waiting_size_ += record.size;
    updated_ = true;
}

void TextBuffer::decodeWaiting()
{
    if (waiting_dropped_) {
        waiting_dropped_ = false;
        pending_.clear();
        resetConverter();
    }
    const char *bytes = waiting_bytes_.constData() + waiting_from_;
    for (size_t i = waiting_head_; i < waiting_.size(); ++i) {
        appendReceived(bytes, waiting_[i]);
        bytes += waiting_[i].size;
    }
    waiting_head_ = 0;
    waiting_size_ = 0;
    waiting_from_ = 0;
    // What a flood left behind is given back; a trickle keeps its small buffers.
    if (waiting_.capacity() > 2 * kMinWaitingRecords)
        std::vector<Received>().swap(waiting_);
    else
        waiting_.clear();
    if (waiting_bytes_.capacity() > 2 * kMinWaiting)
        waiting_bytes_ = QByteArray();
    else
        waiting_bytes_.resize(0);
}

void TextBuffer::appendReceived(const char *bytes, const Received &record)
{
    const int size = record.size;
    int used = 0;
    if (!pending_.isEmpty())
        used = completePending(bytes, size, text_pages_[text_index_]);
    turnPages();

    const QString prefix = record.stamped ? stampPrefix(record.clock, rx_opener_) : QString();
    if (used < size) {
        QString text = decodeReceived(bytes + used, size - used);
        lineHandling(text, prefix, record.stamped);
        QString &page = text_pages_[text_index_];
        page += prefix;
        page += text;
        if (record.summary) {
            QString &hexPage = hex_pages_[hex_index_];
            hexPage += prefix;
            hexPage += text;
        }
    }
    if (!record.summary) {
        QString &hexPage = hex_pages_[hex_index_];
        hexPage += prefix;
        appendHexDump(hexPage, bytes, size);
    }
}

void TextBuffer::AppendSentText(const QByteArray &data, bool is_message)
{
    if (!if_show_tx_)
        return;
    const bool stamped = if_show_time_;
    const QTime now = stamped ? QTime::currentTime() : QTime();

    Guard lock(mutex_);
    decodeWaiting();
    turnPages();
    QString text = codec_->toUnicode(data);
    // Unstamped, a record fills whole lines: it starts on a fresh line (without
    // leaving an empty one) and ends with a line end, so the next text starts below.
    QString hexPrefix;
    QString prefix;
    if (stamped) {
        prefix = stampPrefix(now, tx_opener_);
        lineHandling(text, prefix, true);
        hexPrefix = prefix;
    } else {
        prefix = lineOpening(text_pages_, text_index_) + tx_opener_;
        hexPrefix = lineOpening(hex_pages_, hex_index_) + tx_opener_;
    }
    const QString suffix = kReset + rx_opener_;

    QString &hexPage = hex_pages_[hex_index_];
    hexPage += hexPrefix;
    if (is_message) {
        hexPage += text;
    } else {
        appendHexDump(hexPage, data.constData(), data.size());
    }
    if (!stamped && !hexPage.endsWith(QLatin1Char('\n')))
        hexPage += QLatin1Char('\n');
    hexPage += suffix;

    text.remove(QLatin1Char('\r'));
    if (!stamped && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    QString &page = text_pages_[text_index_];
    page += prefix;
    page += text;
    page += suffix;
    updated_ = true;
}

void TextBuffer::AppendErrorText(const QByteArray &text)
{
    const bool stamped = if_show_time_;
    const QTime now = stamped ? QTime::currentTime() : QTime();
    QString decoded = QString::fromUtf8(text.constData(), int(qstrnlen(text.constData(), uint(text.size()))));

    Guard lock(mutex_);
    decodeWaiting();
    turnPages();
    const QString suffix = kReset + rx_opener_;
    if (stamped) {
        const QString prefix = stampPrefix(now, err_opener_);
        lineHandling(decoded, prefix, true);
        const QString record = prefix + decoded + suffix;
        text_pages_[text_index_] += record;
        hex_pages_[hex_index_] += record;
    } else {
        // Lines of their own, as sent records have.
        decoded.remove(QLatin1Char('\r'));
        if (!decoded.endsWith(QLatin1Char('\n')))
            decoded += QLatin1Char('\n');
        const QString record = err_opener_ + decoded + suffix;
        text_pages_[text_index_] += lineOpening(text_pages_, text_index_) + record;
        hex_pages_[hex_index_] += lineOpening(hex_pages_, hex_index_) + record;
    }
    updated_ = true;
}
