/*
 * Matches received bytes against automatic-reply rules and builds the answers. ReplyRule::fromMap
 * turns a settings map into a rule. setRules compiles each rule into a byte needle or a regular
 * expression and indexes the needles by their first byte. feed appends each chunk to window_ and
 * asks earliest for the first match after the previous one. For each match it applies the rule's
 * rate limit in allowed, builds the answer with replyBytes, and finally trims window_ with
 * carryFrom. Rules, window and send times persist between calls, and feed finds nothing until
 * setRules has enabled a rule.
 */
#include "replymatcher.h"

#include "hextext.h"

#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The span of the rate limit: per_second counts the sends within the last 1000 ms.
constexpr qint64 kRateSpanMs = 1000;

// A value that is missing or not numeric gives the fallback; others are clamped and truncated. For
// example, 25000 as per_second becomes 1000, and 0.5 as delay becomes 0.
int intIn(const QVariant &value, int fallback, int low, int high)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !value.isValid() || std::isnan(number))
        return fallback;
    return int(std::clamp(number, double(low), double(high)));
}

// \n \r \t and \\ become their characters; a backslash before anything else stays.
QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the end is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text.at(i + 1);
        if (next == QLatin1Char('n'))
            out.append(QLatin1Char('\n'));
        else if (next == QLatin1Char('r'))
            out.append(QLatin1Char('\r'));
        else if (next == QLatin1Char('t'))
            out.append(QLatin1Char('\t'));
        else if (next == QLatin1Char('\\'))
            out.append(QLatin1Char('\\'));
        else {
            // An unknown escape keeps its backslash and leaves the next character to the next
            // turn, so "\x" stays "\x".
            out.append(c);
            continue;
        }
        ++i;
    }
    return out;
}

bool isCaptureMark(const QString &text, int i)
{
    return text.at(i) == QLatin1Char('\\') && i + 1 < text.size() && text.at(i + 1).isDigit();
}

} // namespace

ReplyRule ReplyRule::fromMap(const QVariantMap &map)
{
    ReplyRule rule;
    const QVariant on = map.value(QStringLiteral("on"));
    // Only a real bool can switch a rule off; a missing or other-typed value keeps the default.
    if (on.type() == QVariant::Bool)
        rule.on = on.toBool();
    const QString match = map.value(QStringLiteral("match")).toString();
    if (match == QLatin1String("hex"))
        rule.match = Match::Hex;
    else if (match == QLatin1String("regex"))
        rule.match = Match::Regex;
    rule.pattern = map.value(QStringLiteral("pattern")).toString();
    rule.reply_hex = map.value(QStringLiteral("reply_hex")).toBool();
    rule.reply = map.value(QStringLiteral("reply")).toString();
    rule.checksum = Checksum::fromName(map.value(QStringLiteral("checksum")).toString());
    rule.checksum_big_endian = map.value(QStringLiteral("checksum_be")).toBool();
    rule.delay_ms = intIn(map.value(QStringLiteral("delay_ms")), 0, 0, kMaxDelayMs);
    // A missing per_second keeps the default of 10, because the fallback is the rule's own value.
    rule.per_second = intIn(map.value(QStringLiteral("per_second")), rule.per_second, 1, kMaxPerSecond);
    return rule;
}

ReplyMatcher::ReplyMatcher() : codec_(HexText::codecOrUtf8(QStringLiteral("UTF-8"))) {}

void ReplyMatcher::setRules(const QVector<ReplyRule> &rules, const QString &encoder)
{
    codec_ = HexText::codecOrUtf8(encoder);
    const QByteArray ascii("\t\r\n 09AZaz~");
    // A sample of whitespace, digits and letters is round-tripped. When it comes back unchanged,
    // textView may skip the offset table for windows of pure ASCII.
    ascii_compatible_ = codec_->fromUnicode(QString::fromLatin1(ascii)) == ascii;
    rules_.clear();
    window_.clear();
    active_ = false;
    any_regex_ = false;
    // All derived state is rebuilt from nothing, so no index into the old rules_ survives.
    for (QVector<int> &list : by_first_byte_)
        list.clear();
    first_bytes_.clear();
    longest_needle_ = 0;
    for (const ReplyRule &rule : rules) {
        Compiled compiled;
        compiled.rule = rule;
        // A rule that is off or has nothing to look for stays in rules_ with `on` cleared. Indices
        // therefore still equal positions in the given list, which Reply::rule and suppressed()
        // use.
        bool usable = rule.on;
        switch (rule.match) {
        case ReplyRule::Match::Text:
            compiled.needle = codec_->fromUnicode(unescaped(rule.pattern));
            usable = usable && !compiled.needle.isEmpty();
            break;
        case ReplyRule::Match::Hex:
            compiled.needle = QByteArray::fromHex(rule.pattern.toLatin1());
            usable = usable && !compiled.needle.isEmpty();
            break;
        case ReplyRule::Match::Regex:
            compiled.regex.setPattern(rule.pattern);
            compiled.regex.optimize();
            // A pattern that matches nothing at all would answer every byte.
            usable = usable && !rule.pattern.isEmpty() && compiled.regex.isValid() &&
                     !compiled.regex.match(QString()).hasMatch();
            any_regex_ = any_regex_ || usable;
            break;
        }
        compiled.rule.on = usable;
        active_ = active_ || usable;
        // Appending in rule order keeps each first-byte list sorted by rule index. earliestLiteral
        // depends on this so that the earlier rule wins at the same position.
        if (usable && rule.match != ReplyRule::Match::Regex) {
            if (!first_bytes_.contains(compiled.needle.at(0)))
                first_bytes_.append(compiled.needle.at(0));
            by_first_byte_[uchar(compiled.needle.at(0))].append(rules_.size());
            longest_needle_ = std::max(longest_needle_, int(compiled.needle.size()));
        }
        rules_.append(compiled);
    }
}

int ReplyMatcher::suppressed(int rule) const
{
    // An index out of range gives 0.
    return rule >= 0 && rule < rules_.size() ? rules_.at(rule).suppressed : 0;
}

int ReplyMatcher::TextView::charAt(int byte) const
{
    if (offsets.isEmpty())
        return byte;
    // lower_bound gives the first character starting at or after `byte`. For UTF-8 "aéb" the
    // offsets are 0,1,3,4, so byte 2, inside "é", maps to character 2.
    return int(std::lower_bound(offsets.cbegin(), offsets.cend(), byte) - offsets.cbegin());
}

ReplyMatcher::TextView ReplyMatcher::textView() const
{
    TextView view;
    // Plain ASCII, the usual case of a text protocol, maps one to one and needs no
    // table; building one per read would cost as much as the search.
    // The bytes are or-ed without an early exit so that the loop vectorises.
    uchar high = 0;
    for (const char c : window_)
        high |= uchar(c);
    const bool ascii = ascii_compatible_ && high < 0x80;
    if (ascii) {
        // Latin-1 decoding maps each byte below 0x80 to the same character, which matches an
        // ASCII-compatible codec.
        view.text = QString::fromLatin1(window_);
        return view;
    }
    view.text = codec_->toUnicode(window_);
    // Each character's bytes as the codec writes them, counted directly for UTF-8; a
    // surrogate pair goes as one. Undecodable bytes may come back longer than they
    // arrived, so offsets stop at the window's end.
    const QString &text = view.text;
    const bool utf8 = codec_->mibEnum() == 106;
    QVector<int> &offsets = view.offsets;
    offsets.reserve(text.size() + 1);
    int at = 0;
    // For example, UTF-8 "aé€" gives the offsets 0,1,3,6.
    for (int i = 0; i < text.size(); ++i) {
        offsets.append(at);
        const ushort unit = text.at(i).unicode();
        // A high surrogate at the very end has no partner and is counted alone.
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size();
        if (utf8)
            at += pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        else
            at += codec_->fromUnicode(text.constData() + i, pair ? 2 : 1).size();
        // The low half of a pair gets the offset after the pair's bytes, so byteAt stays indexed
        // by UTF-16 position.
        if (pair) {
            offsets.append(at);
            ++i;
        }
    }
    offsets.append(at);
    for (int &offset : offsets)
        offset = std::min(offset, int(window_.size()));
    return view;
}

ReplyMatcher::Found ReplyMatcher::earliest(int from, int searched, const TextView &view)
{
    Found best;
    // Character positions are worked out only when some regular expression is on; literal rules
    // work on bytes alone.
    const int fromChar = any_regex_ ? view.charAt(from) : 0;
    // Partial matches matter only where carried bytes may begin.
    const int tailChar = any_regex_ ? std::max(fromChar, view.charAt(window_.size() - kWindow)) : 0;
    for (int i = 0; i < rules_.size(); ++i) {
        Compiled &compiled = rules_[i];
        if (!compiled.rule.on || compiled.rule.match != ReplyRule::Match::Regex)
            continue;
        // The text is a decoder's output, valid UTF-16, so the validity check of every
        // call (a pass of its own) is skipped.
        const QRegularExpressionMatch match =
            compiled.regex.match(view.text, fromChar, QRegularExpression::NormalMatch,
                                 QRegularExpression::DontCheckSubjectStringMatchOption);
        // An empty match counts as none. A partial search from tailChar then records where later
        // bytes could still complete a match, or -1.
        if (!match.hasMatch() || match.capturedLength(0) == 0) {
            const QRegularExpressionMatch partial =
                compiled.regex.match(view.text, tailChar, QRegularExpression::PartialPreferCompleteMatch,
                                     QRegularExpression::DontCheckSubjectStringMatchOption);
            compiled.partial_start = partial.hasPartialMatch() ? view.byteAt(partial.capturedStart(0)) : -1;
            continue;
        }
        Found found;
        found.start = view.byteAt(match.capturedStart(0));
        found.end = view.byteAt(match.capturedEnd(0));
        found.match = match;
        found.rule = i;
        // Among regular expressions, a later rule replaces the best only when it starts strictly
        // earlier, so a tie keeps the lower index.
        if (best.rule < 0 || found.start < best.start)
            best = found;
    }
    const Found literal = earliestLiteral(from, searched);
    // Between the best regular expression and the literal match, the earlier start wins, and at
    // equal starts the lower rule index wins.
    if (literal.rule >= 0 && (best.rule < 0 || literal.start < best.start ||
                              (literal.start == best.start && literal.rule < best.rule)))
        best = literal;
    return best;
}

ReplyMatcher::Found ReplyMatcher::earliestLiteral(int from, int searched) const
{
    Found best;
    // Bytes searched by an earlier call hold no whole needle. memchr passes over the
    // bytes many times faster than a search per needle or a look-up per byte; each
    // pass stops where an earlier match was already found.
    const char *bytes = window_.constData();
    const int size = window_.size();
    // Example: with searched 100 and a longest needle of 4, the search starts at 97, the last
    // place where such a needle still reaches the new byte at 100.
    const int start = std::max(from, searched - longest_needle_ + 1);
    for (const char first : first_bytes_) {
        const QVector<int> &candidates = by_first_byte_[uchar(first)];
        int limit = best.rule < 0 ? size : best.start;
        for (int at = start; at < limit;) {
            const void *hit = std::memchr(bytes + at, first, size_t(limit - at));
            if (!hit)
                break;
            at = int(static_cast<const char *>(hit) - bytes);
            for (int i : candidates) {
                const QByteArray &needle = rules_.at(i).needle;
                // A needle must fit in the window and end past `searched`, so a match lying wholly
                // in bytes already checked is not found again.
                if (needle.size() <= size - at && at + needle.size() > searched &&
                    std::memcmp(bytes + at, needle.constData(), size_t(needle.size())) == 0) {
                    best.rule = i;
                    best.start = at;
                    best.end = at + needle.size();
                    // Any better hit must start before this one, so the remaining memchr passes
                    // stop here.
                    limit = at;
                    break;
                }
            }
            ++at;
        }
    }
    return best;
}

QByteArray ReplyMatcher::replyBytes(const Compiled &compiled, const Found &found) const
{
    const ReplyRule &rule = compiled.rule;
    // \0 is the whole match; a plain text or hexadecimal match has no other captures.
    auto captureText = [&](int n) {
        // A literal match has no regular-expression result, so its \0 is the matched window bytes
        // decoded, and any other capture is empty.
        if (found.match.hasMatch())
            return found.match.captured(n);
        return n == 0 ? codec_->toUnicode(window_.mid(found.start, found.end - found.start)) : QString();
    };
    auto captureBytes = [&](int n) {
        if (found.match.hasMatch())
            return codec_->fromUnicode(found.match.captured(n));
        return n == 0 ? window_.mid(found.start, found.end - found.start) : QByteArray();
    };
    QByteArray bytes;
    if (rule.reply_hex) {
        // Hexadecimal runs between the capture marks; a capture goes in as its bytes.
        QString run;
        for (int i = 0; i < rule.reply.size(); ++i) {
            if (isCaptureMark(rule.reply, i)) {
                // Example: the hex reply "AA\1 0D" gives byte AA, then the bytes of capture 1,
                // then 0D; fromHex drops the space.
                bytes += QByteArray::fromHex(run.toLatin1());
                run.clear();
                bytes += captureBytes(rule.reply.at(++i).digitValue());
            } else {
                run.append(rule.reply.at(i));
            }
        }
        bytes += QByteArray::fromHex(run.toLatin1());
    } else {
        QString text;
        QString run;
        for (int i = 0; i < rule.reply.size(); ++i) {
            if (isCaptureMark(rule.reply, i)) {
                // Escapes are resolved only in the runs between marks, so a capture's backslashes
                // reach the reply unchanged.
                text += unescaped(run);
                run.clear();
                text += captureText(rule.reply.at(++i).digitValue());
            } else {
                run.append(rule.reply.at(i));
            }
        }
        text += unescaped(run);
        bytes = codec_->fromUnicode(text);
    }
    return Checksum::framed(rule.checksum, bytes, rule.checksum_big_endian, QByteArray());
}

bool ReplyMatcher::allowed(Compiled &compiled, qint64 now_ms)
{
    QVector<qint64> &sent = compiled.sent_at;
    // Send times that are a second old or more are dropped from the front, and they stay in order
    // because now_ms is monotonic. Example: with per_second 2 and sends at 0 and 400, a match at
    // 900 is refused and one at 1000 is allowed.
    sent.erase(sent.begin(), std::find_if(sent.begin(), sent.end(),
                                          [now_ms](qint64 at) { return at > now_ms - kRateSpanMs; }));
    if (sent.size() >= compiled.rule.per_second) {
        // The refused match is still consumed by feed, so it is never answered later.
        ++compiled.suppressed;
        return false;
    }
    sent.append(now_ms);
    return true;
}

int ReplyMatcher::carryFrom(int from) const
{
    // Each literal rule needs its last needle-length-minus-one bytes, and each regular expression
    // with a partial match needs the bytes from its start. The result is never before `from` or
    // before window_.size() - kWindow. Example: a window of 10 with 3-byte needles and `from` 4
    // gives max(8, 4, -1014) = 8, so two bytes are carried.
    int keep = window_.size();
    for (const Compiled &compiled : rules_) {
        if (!compiled.rule.on)
            continue;
        if (compiled.rule.match != ReplyRule::Match::Regex)
            keep = std::min(keep, window_.size() - int(compiled.needle.size()) + 1);
        else if (compiled.partial_start >= 0)
            keep = std::min(keep, compiled.partial_start);
    }
    return std::max({keep, from, window_.size() - kWindow});
}

QVector<ReplyMatcher::Reply> ReplyMatcher::feed(const char *data, int len, qint64 now_ms)
{
    QVector<Reply> replies;
    // When no rule is usable nothing is appended, so the window does not grow.
    if (!active_ || len <= 0 || !data)
        return replies;
    // The carried bytes were searched by the previous call; earliestLiteral skips matches that lie
    // wholly inside them.
    const int searched = window_.size();
    window_.append(data, len);
    // The window is decoded once per call, and every search in the loop reuses that view.
    const TextView view = any_regex_ ? textView() : TextView();
    int from = 0;
    for (;;) {
        const Found found = earliest(from, searched, view);
        if (found.rule < 0)
            break;
        // A match squeezed to nothing by undecodable bytes at the end ends the search,
        // and nothing is kept for it.
        if (found.end <= from) {
            from = window_.size();
            break;
        }
        Compiled &compiled = rules_[found.rule];
        if (allowed(compiled, now_ms))
            replies.append(Reply{found.rule, replyBytes(compiled, found), compiled.rule.delay_ms});
        // Searching goes on after the match's end, so overlapping matches are not answered.
        from = found.end;
    }
    // The bytes that remain become `searched` in the next call, and their count is what carried()
    // reports.
    window_.remove(0, carryFrom(from));
    return replies;
}
