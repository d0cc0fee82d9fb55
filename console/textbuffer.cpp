#include "textbuffer.h"

#include "ansiparser.h"
#include "hextext.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

const QLatin1String kReset("\x1b[0m");
constexpr int kPageCapacitySlack = 4096;
// Longest partial character worth waiting for: the codecs that hand split bytes back
// (the UTF family) never need more than 4.
constexpr int kMaxPendingBytes = 8;

QString opener(const QString &sgr)
{
    return QLatin1String("\x1b[0;") + sgr + QLatin1Char('m');
}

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

// Copies the characters instead of sharing the buffer: a shared page buffer would
// carry its reference count out of the lock to another thread.
void appendCopy(QString &out, const QString &from)
{
    out.append(from.constData(), from.size());
}

void emptyPage(QString &page, int maxSize)
{
    // Reuse the allocation unless a once-larger max_size left it oversized.
    if (page.capacity() > 2 * maxSize + kPageCapacitySlack)
        page = QString();
    else
        page.resize(0);
}

// Moves a cut that falls inside an SGR escape to just after it, and off the second
// half of a surrogate pair, so the trimmed text shows no fragment of either.
int escapeSafeCut(const QString &text, int cut)
{
    // Escapes are a few dozen characters; nothing further back can straddle the cut.
    constexpr int kLongestEscape = 256;
    const int stop = qMax(0, cut - kLongestEscape);
    for (int from = cut - 1; from >= stop; --from) {
        if (text.at(from).unicode() != 0x1B)
            continue;
        int i = from + 1;
        if (i < text.size() && text.at(i) == QLatin1Char('[')) {
            ++i;
            while (i < text.size() && ((text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') ||
                                       text.at(i) == QLatin1Char(';')))
                ++i;
            if (i < text.size() && text.at(i) == QLatin1Char('m') && i >= cut)
                cut = i + 1;
        }
        break;
    }
    if (cut < text.size() && text.at(cut).isLowSurrogate())
        ++cut;
    return cut;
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

// The last complete SGR escape that ends at or before `cut`, or "": the colour in
// force where a trimmed text starts.
QString escapeBefore(const QString &text, int cut)
{
    for (int from = text.lastIndexOf(QChar(0x1B), cut - 1); from >= 0;
         from = from > 0 ? text.lastIndexOf(QChar(0x1B), from - 1) : -1) {
        int i = from + 1;
        if (i >= text.size() || text.at(i) != QLatin1Char('['))
            continue;
        ++i;
        while (i < text.size() && ((text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') ||
                                   text.at(i) == QLatin1Char(';')))
            ++i;
        if (i < text.size() && text.at(i) == QLatin1Char('m') && i < cut)
            return text.mid(from, i + 1 - from);
    }
    return QString();
}

} // namespace

TextBuffer::TextBuffer(QObject *parent)
    : QObject(parent), text_pages_(20), hex_pages_(20), encoder_(QStringLiteral("UTF-8")),
      ansi_time_(QStringLiteral("1;43")), ansi_rx_(QStringLiteral("0")), ansi_tx_(QStringLiteral("0")),
      ansi_err_(QStringLiteral("0"))
{
    codec_ = HexText::codecOrUtf8(encoder_);
    resetConverter();
    rebuildOpeners();
}

TextBuffer::~TextBuffer() = default;

void TextBuffer::resetConverter()
{
    state_ = std::make_unique<QTextCodec::ConverterState>(QTextCodec::IgnoreHeader);
}

void TextBuffer::rebuildOpeners()
{
    time_opener_ = kReset + QLatin1Char('\n') + opener(ansi_time_) + QLatin1Char('[');
    rx_opener_ = opener(ansi_rx_);
    tx_opener_ = opener(ansi_tx_);
    err_opener_ = opener(ansi_err_);
}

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
    while (!waiting_.empty() && waiting_size_ + record.size > limit) {
        waiting_from_ += waiting_.front().size;
        waiting_size_ -= waiting_.front().size;
        waiting_.pop_front();
        dropped = true;
    }
    if (dropped) {
        // The dropped bytes lie between a split character and its end.
        pending_.clear();
        resetConverter();
    }
    if (waiting_from_ > kMinWaiting && waiting_from_ > waiting_bytes_.size() / 2) {
        waiting_bytes_.remove(0, waiting_from_);
        waiting_from_ = 0;
    }
    waiting_bytes_.append(data);
    waiting_.push_back(record);
    waiting_size_ += record.size;
    updated_ = true;
}

void TextBuffer::decodeWaiting()
{
    const char *bytes = waiting_bytes_.constData() + waiting_from_;
    for (const Received &record : waiting_) {
        appendReceived(bytes, record);
        bytes += record.size;
    }
    waiting_.clear();
    waiting_size_ = 0;
    waiting_from_ = 0;
    // What a flood left behind is given back; a trickle keeps its small buffer.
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

const QVector<QString> &TextBuffer::shownRing() const
{
    return if_show_hex_ ? hex_pages_ : text_pages_;
}

int TextBuffer::shownIndex() const
{
    return if_show_hex_ ? hex_index_ : text_index_;
}

void TextBuffer::appendNewestPages(QString &out) const
{
    const QVector<QString> &ring = shownRing();
    const int current = shownIndex();
    const int previous = (current + ring.size() - 1) % ring.size();
    appendCopy(out, ring.at(previous));
    appendCopy(out, ring.at(current));
}

QString TextBuffer::text()
{
    QString shown;
    {
        Guard lock(mutex_);
        decodeWaiting();
        pages_shown_ = 1;
        updated_ = false;
        QString pages;
        appendNewestPages(pages);
        const int cut = pages.size() > max_size_ ? escapeSafeCut(pages, pages.size() - max_size_) : 0;
        // A cut inside a record keeps that record's colour for the part that stays.
        const QString opening = cut > 0 ? escapeBefore(pages, cut) : QString();
        shown.reserve(rx_opener_.size() + opening.size() + pages.size() - cut);
        appendCopy(shown, rx_opener_);
        appendCopy(shown, opening);
        shown.append(pages.constData() + cut, pages.size() - cut);
    }
    if (QTextDocument *document = this->document()) {
        document->clear();
        render(shown, QTextCursor::NoMove);
    }
    return QString();
}

bool TextBuffer::all_text()
{
    QTextDocument *document = this->document();
    if (!document)
        return false;
    QString older;
    bool rebuild = false;
    {
        Guard lock(mutex_);
        decodeWaiting();
        const QVector<QString> &ring = shownRing();
        const int count = ring.size();
        if (pages_shown_ >= count - 1)
            return false;
        updated_ = false;
        ++pages_shown_;
        const int index = ((shownIndex() - pages_shown_) % count + count) % count;
        appendCopy(older, rx_opener_);
        appendCopy(older, ring.at(index));
        // The document holds the newest pages trimmed to max_size; the first older
        // page rebuilds it from three whole pages so nothing is missing in between.
        if (pages_shown_ == 2) {
            appendNewestPages(older);
            rebuild = true;
        }
    }
    if (rebuild)
        document->clear();
    render(older, QTextCursor::Start);
    return true;
}

void TextBuffer::aysnc_scrollbar_size(float value)
{
    if (!std::isfinite(value))
        return;
    const double ratio = qBound(0.0, double(value), 1.0);
    qint64 shown = 0;
    if (ratio < 1) {
        if (QTextDocument *document = this->document())
            shown = document->characterCount();
    } else {
        shown = max_size();
    }
    const qint64 target = 2 * qint64(ratio * double(shown));
    if (target >= kMaxPageSize - 512) {
        storeMaxSize(kMaxPageSize);
        emit max_size_changed();
    } else if (double(shown) < 0.8 * double(target) || double(shown) > 1.2 * double(target)) {
        storeMaxSize(target);
        emit max_size_changed();
    }
}

void TextBuffer::setTextTermFormatting(QQuickTextDocument *doc, const QString &text)
{
    if (!doc || !doc->textDocument())
        return;
    doc->textDocument()->clear();
    AnsiParser::setTextTermFormatting(doc->textDocument(), text, default_format_, QTextCursor::Start);
}

bool TextBuffer::checkEncoder(const QString &encoder) const
{
    return !encoder.isEmpty() && QTextCodec::codecForName(encoder.toLatin1()) != nullptr;
}

void TextBuffer::clear()
{
    Guard lock(mutex_);
    updated_ = true;
    waiting_.clear();
    waiting_size_ = 0;
    waiting_from_ = 0;
    waiting_bytes_ = QByteArray();
    pending_.clear();
    for (QString &page : text_pages_)
        page = QString();
    for (QString &page : hex_pages_)
        page = QString();
    text_index_ = 0;
    hex_index_ = 0;
}

void TextBuffer::set_if_show_hex(bool value)
{
    if_show_hex_ = value;
    emit if_show_hex_changed();
}

QString TextBuffer::encoder() const
{
    Guard lock(mutex_);
    return encoder_;
}

void TextBuffer::set_encoder(const QString &encoder)
{
    QTextCodec *codec = HexText::codecOrUtf8(encoder);
    {
        Guard lock(mutex_);
        // Bytes received before the switch are shown in the encoding they came in.
        decodeWaiting();
        encoder_ = encoder;
        codec_ = codec;
        resetConverter();
    }
    emit encoder_changed();
}

int TextBuffer::list_size() const
{
    Guard lock(mutex_);
    return text_pages_.size();
}

void TextBuffer::set_list_size(int size)
{
    const int count = qBound(2, size, kMaxListSize);
    {
        Guard lock(mutex_);
        decodeWaiting();
        const int kept = qMin(text_pages_.size(), count);
        const auto relaid = [count, kept](const QVector<QString> &old, int current) {
            QVector<QString> ring(count);
            for (int i = 0; i < kept; ++i)
                ring[kept - 1 - i] = old.at(((current - i) % old.size() + old.size()) % old.size());
            return ring;
        };
        text_pages_ = relaid(text_pages_, text_index_);
        hex_pages_ = relaid(hex_pages_, hex_index_);
        text_index_ = kept - 1;
        hex_index_ = kept - 1;
        pages_shown_ = qMin(pages_shown_, count - 1);
    }
    emit list_size_changed();
}

void TextBuffer::set_doc(QQuickTextDocument *doc)
{
    doc_ = doc;
    QTextDocument *document = this->document();
    default_format_ = document ? QTextCursor(document).charFormat() : QTextCharFormat();
}

QString TextBuffer::colourSetting(Colour which) const
{
    Guard lock(mutex_);
    switch (which) {
    case Colour::Time:
        return ansi_time_;
    case Colour::Rx:
        return ansi_rx_;
    case Colour::Tx:
        return ansi_tx_;
    case Colour::Err:
        return ansi_err_;
    }
    return QString();
}

void TextBuffer::setColourSetting(Colour which, const QString &value)
{
    {
        Guard lock(mutex_);
        QString *const settings[] = {&ansi_time_, &ansi_rx_, &ansi_tx_, &ansi_err_};
        const QString before = opener(*settings[int(which)]);
        *settings[int(which)] = value;
        const QString after = opener(value);
        // Text already in the console takes the new colour as well (a theme switch
        // would otherwise leave, say, dark-theme orange on a white console), unless
        // another kind of record shares the old colour and cannot be told apart.
        bool shared = false;
        for (const QString *other : settings) {
            if (other != settings[int(which)] && opener(*other) == before)
                shared = true;
        }
        if (!shared && before != after) {
            for (QString &page : text_pages_)
                page.replace(before, after);
            for (QString &page : hex_pages_)
                page.replace(before, after);
            updated_ = true;
        }
        rebuildOpeners();
    }
    switch (which) {
    case Colour::Time:
        emit ansi_time_changed();
        break;
    case Colour::Rx:
        emit ansi_rx_changed();
        break;
    case Colour::Tx:
        emit ansi_tx_changed();
        break;
    case Colour::Err:
        emit ansi_err_changed();
        break;
    }
}

QString TextBuffer::ansi_time() const
{
    return colourSetting(Colour::Time);
}

void TextBuffer::set_ansi_time(const QString &value)
{
    setColourSetting(Colour::Time, value);
}

QString TextBuffer::ansi_rx() const
{
    return colourSetting(Colour::Rx);
}

void TextBuffer::set_ansi_rx(const QString &value)
{
    setColourSetting(Colour::Rx, value);
}

QString TextBuffer::ansi_tx() const
{
    return colourSetting(Colour::Tx);
}

void TextBuffer::set_ansi_tx(const QString &value)
{
    setColourSetting(Colour::Tx, value);
}

QString TextBuffer::ansi_err() const
{
    return colourSetting(Colour::Err);
}

void TextBuffer::set_ansi_err(const QString &value)
{
    setColourSetting(Colour::Err, value);
}

int TextBuffer::max_size() const
{
    Guard lock(mutex_);
    return max_size_;
}

void TextBuffer::set_max_size(int size)
{
    storeMaxSize(size);
    emit max_size_changed();
}

void TextBuffer::storeMaxSize(qint64 size)
{
    const qint64 bounded = qBound<qint64>(0, size, kMaxPageSize);
    const int rounded = int(qMin<qint64>(bounded / 512 * 512 + 512, kMaxPageSize));
    Guard lock(mutex_);
    max_size_ = rounded;
}

QTextDocument *TextBuffer::document() const
{
    return doc_ ? doc_->textDocument() : nullptr;
}

void TextBuffer::render(const QString &text, QTextCursor::MoveOperation moveOperation)
{
    AnsiParser::setTextTermFormatting(document(), text, default_format_, moveOperation);
}
