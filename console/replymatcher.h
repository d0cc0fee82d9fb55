#pragma once

#include "checksum.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <array>

class QTextCodec;

// One automatic reply: what to look for in the received stream and what to answer.
struct ReplyRule
{
    enum class Match
    {
        Text,
        Hex,
        Regex
    };

    static constexpr int kMaxDelayMs = 600000;
    static constexpr int kMaxPerSecond = 1000;

    bool on = true;
    Match match = Match::Text;
    // Text (with the escapes \n \r \t \\), hexadecimal text, or a regular expression
    // over the received text.
    QString pattern;
    bool reply_hex = false;
    // Text with the same escapes, or hexadecimal text; in both, \0 stands for the
    // whole match and \1 ... \9 for a regular expression's captures.
    QString reply;
    Checksum::Kind checksum = Checksum::Kind::None;
    bool checksum_big_endian = false;
    int delay_ms = 0;
    // Replies at most this many times within any second, so a rule that matches its
    // own echo cannot flood the link.
    int per_second = 10;

    // The keys the rules panel writes: on, match ("text", "hex", "regex"), pattern,
    // reply_hex, reply, checksum, checksum_be, delay_ms, per_second. Missing or
    // malformed values take the defaults above; numbers are held to their ranges.
    static ReplyRule fromMap(const QVariantMap &map);
};

// Finds the rules' matches in a received byte stream that arrives in chunks of any
// size, and builds the replies. Plain value type, no locking: one thread feeds it.
//
// The stream is searched once: bytes before a match, or that can no longer start one,
// are dropped. What may still be the start of a match split over two reads is carried
// over, at most kWindow bytes, so memory stays bounded whatever arrives.
class ReplyMatcher
{
public:
    static constexpr int kWindow = 1024;

    struct Reply
    {
        int rule = 0;
        QByteArray bytes;
        int delay_ms = 0;
    };

    ReplyMatcher();

    // Replaces the rules; `encoder` names the codec of the console's text, which text
    // patterns and replies are encoded in and regular expressions search (UTF-8 when
    // unknown). Forgets the carried bytes and the rate counts.
    void setRules(const QVector<ReplyRule> &rules, const QString &encoder);
    // Some rule is on and has something to look for.
    bool active() const { return active_; }
    // The replies to what `data` completes, in stream order. At one position the
    // earlier rule wins; each match is answered once. `now_ms` is a monotonic clock
    // for the rate limit.
    QVector<Reply> feed(const char *data, int len, qint64 now_ms);
    // Forgets the carried bytes (a new connection starts a new stream).
    void clearStream() { window_.clear(); }
    int carried() const { return window_.size(); }
    // Replies a rule left out because of its rate limit.
    int suppressed(int rule) const;

private:
    struct Compiled
    {
        ReplyRule rule;
        QByteArray needle;
        QRegularExpression regex;
        QVector<qint64> sent_at;
        int suppressed = 0;
        // Where the last search saw the start of a match cut off by the end of the
        // received bytes, or -1.
        int partial_start = -1;
    };
    struct Found
    {
        int rule = -1;
        int start = 0;
        int end = 0;
        QRegularExpressionMatch match;
    };

    // The received bytes as text for the regular expressions, with the byte offset of
    // every character and of the end; none are kept when every character is one byte.
    struct TextView
    {
        QString text;
        QVector<int> offsets;
        int byteAt(int index) const { return offsets.isEmpty() ? index : offsets.at(index); }
        int charAt(int byte) const;
    };

    // The first match at or after byte `from`; when there is none, notes each regular
    // expression's partial match for carryFrom().
    Found earliest(int from, int searched, const TextView &view);
    // The first text or hexadecimal match at or after `from`, found with one memchr
    // pass per distinct first byte rather than one search per rule.
    Found earliestLiteral(int from, int searched) const;
    QByteArray replyBytes(const Compiled &compiled, const Found &found) const;
    bool allowed(Compiled &compiled, qint64 now_ms);
    // Where the bytes worth keeping for the next call begin, given that the last
    // search from `from` found no complete match.
    int carryFrom(int from) const;
    TextView textView() const;

    QVector<Compiled> rules_;
    QTextCodec *codec_ = nullptr;
    bool active_ = false;
    bool any_regex_ = false;
    // The codec writes ASCII as ASCII, one byte per character.
    bool ascii_compatible_ = false;
    // The text and hexadecimal rules that are on, by the first byte of their needle,
    // in rule order; the first bytes that occur; and the longest needle.
    std::array<QVector<int>, 256> by_first_byte_;
    QByteArray first_bytes_;
    int longest_needle_ = 0;
    QByteArray window_;
};
