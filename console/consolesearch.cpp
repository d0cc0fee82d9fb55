#include "consolesearch.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

// Characters on each side of the current match that identify it again once the
// document is rebuilt; with time stamps on, they nearly always include a stamp.
constexpr int kContext = 32;

} // namespace

ConsoleSearch::ConsoleSearch(QObject *parent) : QObject(parent)
{
    refind_.setSingleShot(true);
    refind_.setInterval(0);
    connect(&refind_, &QTimer::timeout, this, [this] { research(Keep::Current); });
    match_format_.setBackground(match_color_);
    current_format_.setBackground(current_color_);
    // Dark on the strong colour, whatever the theme's text colour, as find bars do.
    current_format_.setForeground(QColor(20, 20, 20));
}

ConsoleSearch::~ConsoleSearch()
{
    matches_.clear();
    paint(firstBlock(), QTextBlock());
}

void ConsoleSearch::set_document(QQuickTextDocument *doc)
{
    if (doc_ == doc)
        return;
    doc_ = doc;
    setTextDocument(doc ? doc->textDocument() : nullptr);
    emit document_changed();
}

void ConsoleSearch::setTextDocument(QTextDocument *document)
{
    if (document_) {
        disconnect(document_, nullptr, this, nullptr);
        matches_.clear();
        paint(firstBlock(), QTextBlock());
    }
    document_ = document;
    attach();
}

void ConsoleSearch::attach()
{
    if (!document_)
        return;
    disconnect(document_, nullptr, this, nullptr);
    if (active_)
        connect(document_, &QTextDocument::contentsChange, this, &ConsoleSearch::contentsChanged);
    forgetCurrent();
    research(Keep::FromOrigin);
}

void ConsoleSearch::set_active(bool value)
{
    if (active_ == value)
        return;
    active_ = value;
    attach();
    emit active_changed();
}

void ConsoleSearch::set_query(const QString &value)
{
    if (query_ == value)
        return;
    query_ = value;
    forgetCurrent();
    research(Keep::FromOrigin);
    emit query_changed();
}

void ConsoleSearch::set_case_sensitive(bool value)
{
    if (case_sensitive_ == value)
        return;
    case_sensitive_ = value;
    forgetCurrent();
    research(Keep::FromOrigin);
    emit case_sensitive_changed();
}

void ConsoleSearch::set_hex(bool value)
{
    if (hex_ == value)
        return;
    hex_ = value;
    // The other view is another text: no match of this one is in it.
    forgetCurrent();
    research(Keep::Current);
    emit hex_changed();
}

void ConsoleSearch::set_match_color(const QColor &value)
{
    if (match_color_ == value)
        return;
    match_color_ = value;
    match_format_.setBackground(value);
    paint(firstBlock(), QTextBlock());
    emit colours_changed();
}

void ConsoleSearch::set_current_color(const QColor &value)
{
    if (current_color_ == value)
        return;
    current_color_ = value;
    current_format_.setBackground(value);
    paint(firstBlock(), QTextBlock());
    emit colours_changed();
}

int ConsoleSearch::current_start() const
{
    return current_ >= 0 ? matches_.at(current_).start : -1;
}

int ConsoleSearch::current_end() const
{
    return current_ >= 0 ? matches_.at(current_).start + matches_.at(current_).length : -1;
}

void ConsoleSearch::next()
{
    step(1);
}

void ConsoleSearch::previous()
{
    step(-1);
}

void ConsoleSearch::step(int by)
{
    if (dirty_)
        research(Keep::Current);
    const int total = matches_.size();
    if (total == 0)
        return;
    const int before = current_;
    setCurrent(before < 0 ? (by > 0 ? 0 : total - 1) : (before + by + total) % total);
    // Only the blocks of the two matches change colour.
    for (const int index : {before, current_}) {
        if (index >= 0)
            paint(document_->findBlock(matches_.at(index).start),
                  document_->findBlock(matches_.at(index).start + matches_.at(index).length));
    }
    emit moved();
}

void ConsoleSearch::contentsChanged(int, int removed, int added)
{
    // Our own colouring changes nothing in the text.
    if (painting_ || (removed == 0 && added == 0))
        return;
    dirty_ = true;
    refind_.start();
}

void ConsoleSearch::research(Keep keep)
{
    refind_.stop();
    dirty_ = false;
    const QString text = active_ && document_ ? document_->toPlainText() : QString();
    matches_.clear();
    valid_ = true;
    if (!text.isEmpty() && !query_.isEmpty()) {
        if (hex_) {
            QByteArray bytes;
            valid_ = ConsoleMatch::parseHexQuery(query_, &bytes);
            if (valid_)
                matches_ = ConsoleMatch::findBytes(text, bytes, kMaxMatches);
        } else {
            matches_ = ConsoleMatch::findText(
                text, query_, case_sensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive, kMaxMatches);
        }
    }

    int index = -1;
    if (keep == Keep::FromOrigin) {
        auto it = std::lower_bound(matches_.begin(), matches_.end(), origin_,
                                   [](const ConsoleMatch::Span &m, int at) { return m.start < at; });
        index = it != matches_.end() ? int(it - matches_.begin()) : (matches_.isEmpty() ? -1 : 0);
    } else if (!anchor_match_.isEmpty()) {
        const int start = relocate(text);
        auto it = std::lower_bound(matches_.begin(), matches_.end(), start,
                                   [](const ConsoleMatch::Span &m, int at) { return m.start < at; });
        if (start >= 0 && it != matches_.end() && it->start == start)
            index = int(it - matches_.begin());
    }
    text_ = text;
    setCurrent(index);
    paint(firstBlock(), QTextBlock());
    emit results_changed();
    if (keep == Keep::FromOrigin && current_ >= 0)
        emit moved();
}

QTextBlock ConsoleSearch::firstBlock() const
{
    return document_ ? document_->firstBlock() : QTextBlock();
}

void ConsoleSearch::paint(QTextBlock block, const QTextBlock &last)
{
    if (!document_)
        return;
    // The formats go onto the blocks' layouts, where the text item reads its colours
    // (as a syntax highlighter's do); the document is then told once, for the whole
    // stretch: telling it block by block relaid the text out for every block, which on
    // a full console took seconds.
    int dirtyFrom = -1;
    int dirtyTo = -1;
    QVector<QTextLayout::FormatRange> ranges;
    for (; block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        const int from = block.position();
        const int to = from + block.length() - 1;
        ranges.clear();
        if (!dirty_) {
            auto it = std::lower_bound(
                matches_.cbegin(), matches_.cend(), from,
                [](const ConsoleMatch::Span &m, int at) { return m.start + m.length <= at; });
            for (; it != matches_.cend() && it->start < to; ++it) {
                const int start = qMax(it->start, from);
                const int end = qMin(it->start + it->length, to);
                const bool isCurrent = int(it - matches_.cbegin()) == current_;
                ranges.append({start - from, end - start, isCurrent ? current_format_ : match_format_});
            }
        }
        if (layout && (!ranges.isEmpty() || !layout->formats().isEmpty())) {
            layout->setFormats(ranges);
            if (dirtyFrom < 0)
                dirtyFrom = from;
            dirtyTo = to + 1;
        }
        if (block == last)
            break;
    }
    if (dirtyFrom >= 0) {
        // In an edit block the document reports the stretch as changed once it ends,
        // which is what makes the text item draw it again.
        painting_ = true;
        QTextCursor cursor(document_);
        cursor.beginEditBlock();
        document_->markContentsDirty(dirtyFrom, dirtyTo - dirtyFrom);
        cursor.endEditBlock();
        painting_ = false;
    }
}

int ConsoleSearch::relocate(const QString &text) const
{
    // With the context on both sides first; text trimmed off the top may have taken
    // the context before, and text appended to the same line changes the context
    // after, so each side alone comes next.
    const QString variants[3][2] = {
        {anchor_before_, anchor_after_}, {QString(), anchor_after_}, {anchor_before_, QString()}};
    for (const auto &variant : variants) {
        const QString needle = variant[0] + anchor_match_ + variant[1];
        // The match alone is no anchor unless it never had any context.
        if (&variant != &variants[0] && variant[0].isEmpty() && variant[1].isEmpty())
            continue;
        // The occurrence nearest to where the match was: text dropped at the top moves
        // it up, older pages pulled in above move it down.
        const int was = anchor_at_ - variant[0].size();
        int best = -1;
        for (int at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
            if (best < 0 || qAbs(at - was) < qAbs(best - was))
                best = at;
            if (at > was)
                break;
        }
        if (best >= 0)
            return best + variant[0].size();
    }
    return -1;
}

void ConsoleSearch::setCurrent(int index)
{
    current_ = index;
    if (index >= 0) {
        const ConsoleMatch::Span &m = matches_.at(index);
        const int lead = qMin(kContext, m.start);
        anchor_at_ = m.start;
        anchor_before_ = text_.mid(m.start - lead, lead);
        anchor_match_ = text_.mid(m.start, m.length);
        anchor_after_ = text_.mid(m.start + m.length, kContext);
    } else {
        forgetCurrent();
    }
    emit current_changed();
}

void ConsoleSearch::forgetCurrent()
{
    anchor_before_.clear();
    anchor_match_.clear();
    anchor_after_.clear();
}
