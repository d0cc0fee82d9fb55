#include "textbuffer.h"

#include "ansiparser.h"
#include "hextext.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

const QLatin1String kReset("\x1b[0m");

QString opener(const QString &sgr)
{
    return QLatin1String("\x1b[0;") + sgr + QLatin1Char('m');
}

// Copies the characters instead of sharing the buffer: a shared page buffer would
// carry its reference count out of the lock to another thread.
void appendCopy(QString &out, const QString &from)
{
    out.append(from.constData(), from.size());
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
    : QObject(parent), pages_(20), encoder_(QStringLiteral("UTF-8")), ansi_time_(QStringLiteral("1;43")),
      ansi_rx_(QStringLiteral("0")), ansi_tx_(QStringLiteral("0")), ansi_err_(QStringLiteral("0"))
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

void TextBuffer::appendNewestPages(QString &out) const
{
    const int previous = (page_index_ + pages_.size() - 1) % pages_.size();
    appendCopy(out, pages_.at(previous));
    appendCopy(out, pages_.at(page_index_));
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
        const int count = pages_.size();
        if (pages_shown_ >= count - 1)
            return false;
        updated_ = false;
        ++pages_shown_;
        const int index = ((page_index_ - pages_shown_) % count + count) % count;
        appendCopy(older, rx_opener_);
        appendCopy(older, pages_.at(index));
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
    std::vector<Record>().swap(records_);
    records_head_ = 0;
    decoded_ = 0;
    records_size_ = 0;
    records_from_ = 0;
    decoded_from_ = 0;
    record_bytes_ = QByteArray();
    decode_reset_ = true;
    for (QString &page : pages_)
        page = QString();
    page_index_ = 0;
}

void TextBuffer::set_if_show_hex(bool value)
{
    {
        Guard lock(mutex_);
        if (if_show_hex_ != value) {
            if_show_hex_ = value;
            // The pages held the other view: the kept records are laid out afresh.
            for (QString &page : pages_)
                page = QString();
            page_index_ = 0;
            decoded_ = records_head_;
            decoded_from_ = records_from_;
            decode_reset_ = true;
            updated_ = true;
        }
    }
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
        // Records keep the encoding they came in; the decoder starts afresh where
        // the encoding changes.
        encoder_ = encoder;
        codec_ = codec;
    }
    emit encoder_changed();
}

int TextBuffer::list_size() const
{
    Guard lock(mutex_);
    return pages_.size();
}

void TextBuffer::set_list_size(int size)
{
    const int count = qBound(2, size, kMaxListSize);
    {
        Guard lock(mutex_);
        decodeWaiting();
        const int kept = qMin(pages_.size(), count);
        QVector<QString> ring(count);
        for (int i = 0; i < kept; ++i)
            ring[kept - 1 - i] =
                pages_.at(((page_index_ - i) % pages_.size() + pages_.size()) % pages_.size());
        pages_ = ring;
        page_index_ = kept - 1;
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
        // What came before the change is in the pages, to be recoloured there.
        decodeWaiting();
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
            for (QString &page : pages_)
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
