#include "consolesearch.h"

#include <QSyntaxHighlighter>
#include <QTextDocument>

#include <algorithm>

namespace {

// Characters on each side of the current match that identify it again once the
// document is rebuilt; with time stamps on, they nearly always include a stamp.
constexpr int kContext = 32;

} // namespace

// Paints the matches through the document's layout formats, so the console's own
// colours underneath stay as they are and closing the search restores them.
class MatchHighlighter : public QSyntaxHighlighter
{
public:
    explicit MatchHighlighter(ConsoleSearch *search) : QSyntaxHighlighter(search), search_(search) {}

    QTextCharFormat match;
    QTextCharFormat current;

protected:
    void highlightBlock(const QString &text) override
    {
        // Text is being rendered and the matches describe the old document; they are
        // found again and painted once it is complete.
        if (!search_->upToDate())
            return;
        const QVector<ConsoleMatch::Span> &matches = search_->matches();
        const int from = currentBlock().position();
        const int to = from + text.size();
        auto it =
            std::lower_bound(matches.begin(), matches.end(), from,
                             [](const ConsoleMatch::Span &m, int at) { return m.start + m.length <= at; });
        for (; it != matches.end() && it->start < to; ++it) {
            const int start = qMax(it->start, from);
            const int end = qMin(it->start + it->length, to);
            const bool isCurrent = int(it - matches.begin()) == search_->current();
            setFormat(start - from, end - start, isCurrent ? current : match);
        }
    }

private:
    ConsoleSearch *search_;
};

ConsoleSearch::ConsoleSearch(QObject *parent) : QObject(parent), highlighter_(new MatchHighlighter(this))
{
    refind_.setSingleShot(true);
    refind_.setInterval(0);
    connect(&refind_, &QTimer::timeout, this, [this] { research(Keep::Current); });
    highlighter_->match.setBackground(match_color_);
    highlighter_->current.setBackground(current_color_);
    // Dark on the strong colour, whatever the theme's text colour, as find bars do.
    highlighter_->current.setForeground(QColor(20, 20, 20));
}

ConsoleSearch::~ConsoleSearch()
{
    highlighter_->setDocument(nullptr);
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
    if (document_)
        disconnect(document_, nullptr, this, nullptr);
    highlighter_->setDocument(nullptr);
    document_ = document;
    attach();
}

void ConsoleSearch::attach()
{
    if (!document_)
        return;
    disconnect(document_, nullptr, this, nullptr);
    highlighter_->setDocument(nullptr);
    if (active_) {
        // Connected before the highlighter connects its own, so that it already knows
        // the matches are stale when it is asked to paint new text.
        connect(document_, &QTextDocument::contentsChange, this, &ConsoleSearch::contentsChanged);
        highlighter_->setDocument(document_);
    }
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
    highlighter_->match.setBackground(value);
    highlighter_->rehighlight();
    emit colours_changed();
}

void ConsoleSearch::set_current_color(const QColor &value)
{
    if (current_color_ == value)
        return;
    current_color_ = value;
    highlighter_->current.setBackground(value);
    highlighter_->rehighlight();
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
    if (current_ < 0)
        setCurrent(by > 0 ? 0 : total - 1);
    else
        setCurrent((current_ + by + total) % total);
    highlighter_->rehighlight();
    emit moved();
}

void ConsoleSearch::contentsChanged(int, int removed, int added)
{
    // Layout formats (ours included) change nothing in the text.
    if (removed == 0 && added == 0)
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
    highlighter_->rehighlight();
    emit results_changed();
    if (keep == Keep::FromOrigin && current_ >= 0)
        emit moved();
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
