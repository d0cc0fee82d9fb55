// The intake side of the console: records arriving from any thread are kept as they
// came, and laid out, stamped and decoded in their encoding, into the pages of the
// view shown when the console is read.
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
    if (pages_.at(page_index_).size() > max_size_) {
        page_index_ = (page_index_ + 1) % pages_.size();
        emptyPage(pages_[page_index_], max_size_);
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
        const QString text = decoding_codec_->toUnicode(attempt.constData(), attempt.size(), &state);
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
    QString text = decoding_codec_->toUnicode(bytes, size, state_.get());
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
    const QTime clock = stamped ? time.time() : QTime();

    // Under a flood this runs pass after pass: the console's reader gets its turn.
    mutex_.lockAfterWaiters();
    Guard lock(mutex_, std::adopt_lock);
    pushRecord(is_summary ? Kind::Summary : Kind::Received, data.constData(), data.size(), clock, stamped);
}

void TextBuffer::AppendSentText(const QByteArray &data, bool is_message)
{
    if (!if_show_tx_)
        return;
    const bool stamped = if_show_time_;
    const QTime now = stamped ? QTime::currentTime() : QTime();

    Guard lock(mutex_);
    pushRecord(is_message ? Kind::Message : Kind::Sent, data.constData(), data.size(), now, stamped);
}

void TextBuffer::AppendErrorText(const QByteArray &text)
{
    const bool stamped = if_show_time_;
    const QTime now = stamped ? QTime::currentTime() : QTime();
    const int size = int(qstrnlen(text.constData(), uint(text.size())));

    Guard lock(mutex_);
    pushRecord(Kind::Error, text.constData(), size, now, stamped);
}

void TextBuffer::pushRecord(Kind kind, const char *bytes, int size, const QTime &clock, bool stamped)
{
    const qint64 limit = qBound<qint64>(kMinKept, qint64(pages_.size()) * max_size_, kMaxKept);
    while (records_head_ < records_.size() && records_size_ + size > limit) {
        records_from_ += records_[records_head_].size;
        records_size_ -= records_[records_head_].size;
        ++records_head_;
    }
    if (decoded_ < records_head_) {
        // Records went before anyone read them. The decoder is reset when the
        // survivors are decoded, not here: under a flood this runs for every record,
        // and a fresh converter state is an allocation.
        decoded_ = records_head_;
        decoded_from_ = records_from_;
        decode_reset_ = true;
    }
    if (records_from_ > kMinKept && records_from_ > record_bytes_.size() / 2) {
        record_bytes_.remove(0, records_from_);
        decoded_from_ -= records_from_;
        records_from_ = 0;
    }
    if (records_head_ > kMinKeptRecords && records_head_ > records_.size() / 2) {
        records_.erase(records_.begin(), records_.begin() + std::ptrdiff_t(records_head_));
        decoded_ -= records_head_;
        records_head_ = 0;
    }
    record_bytes_.append(bytes, size);
    records_.push_back(Record{size, clock, codec_, kind, stamped});
    records_size_ += size;
    updated_ = true;
}

void TextBuffer::decodeWaiting()
{
    if (decode_reset_) {
        decode_reset_ = false;
        pending_.clear();
        decoding_codec_ = nullptr;
    }
    const char *bytes = record_bytes_.constData() + decoded_from_;
    for (; decoded_ < records_.size(); ++decoded_) {
        const Record &record = records_[decoded_];
        switch (record.kind) {
        case Kind::Received:
        case Kind::Summary:
            appendReceived(bytes, record);
            break;
        case Kind::Sent:
        case Kind::Message:
            appendSent(bytes, record);
            break;
        case Kind::Error:
            appendError(bytes, record);
            break;
        }
        bytes += record.size;
        decoded_from_ += record.size;
    }
}

void TextBuffer::appendReceived(const char *bytes, const Record &record)
{
    const int size = record.size;
    const bool summary = record.kind == Kind::Summary;
    const QString prefix = record.stamped ? stampPrefix(record.clock, rx_opener_) : QString();
    if (if_show_hex_) {
        turnPages();
        QString &page = pages_[page_index_];
        page += prefix;
        if (summary) {
            QString text = record.codec->toUnicode(bytes, size);
            lineHandling(text, prefix, record.stamped);
            page += text;
        } else {
            appendHexDump(page, bytes, size);
        }
        return;
    }
    if (record.codec != decoding_codec_) {
        decoding_codec_ = record.codec;
        resetConverter();
    }
    int used = 0;
    if (!pending_.isEmpty())
        used = completePending(bytes, size, pages_[page_index_]);
    turnPages();
    if (used < size) {
        QString text = decodeReceived(bytes + used, size - used);
        lineHandling(text, prefix, record.stamped);
        QString &page = pages_[page_index_];
        page += prefix;
        page += text;
    }
}

void TextBuffer::appendSent(const char *bytes, const Record &record)
{
    turnPages();
    QString text = record.codec->toUnicode(bytes, record.size);
    // Unstamped, a record fills whole lines: it starts on a fresh line (without
    // leaving an empty one) and ends with a line end, so the next text starts below.
    QString prefix;
    if (record.stamped) {
        prefix = stampPrefix(record.clock, tx_opener_);
        lineHandling(text, prefix, true);
    } else {
        prefix = lineOpening(pages_, page_index_) + tx_opener_;
    }
    QString &page = pages_[page_index_];
    page += prefix;
    if (if_show_hex_) {
        if (record.kind == Kind::Message)
            page += text;
        else
            appendHexDump(page, bytes, record.size);
        if (!record.stamped && !page.endsWith(QLatin1Char('\n')))
            page += QLatin1Char('\n');
    } else {
        text.remove(QLatin1Char('\r'));
        if (!record.stamped && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        page += text;
    }
    page += kReset;
    page += rx_opener_;
}

void TextBuffer::appendError(const char *bytes, const Record &record)
{
    turnPages();
    QString decoded = QString::fromUtf8(bytes, record.size);
    QString prefix;
    if (record.stamped) {
        prefix = stampPrefix(record.clock, err_opener_);
        lineHandling(decoded, prefix, true);
    } else {
        // Lines of their own, as sent records have.
        decoded.remove(QLatin1Char('\r'));
        if (!decoded.endsWith(QLatin1Char('\n')))
            decoded += QLatin1Char('\n');
        prefix = lineOpening(pages_, page_index_) + err_opener_;
    }
    QString &page = pages_[page_index_];
    page += prefix;
    page += decoded;
    page += kReset;
    page += rx_opener_;
}
