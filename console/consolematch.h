#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// Where a search query occurs in the console's text: plain functions over the text the
// console shows, so the search object and the tests share one rule.
namespace ConsoleMatch {

// A stretch of the shown text, in characters.
struct Span
{
    int start = 0;
    int length = 0;

    bool operator==(const Span &other) const { return start == other.start && length == other.length; }
};

// Bytes typed as hexadecimal pairs, with or without spaces between them ("AA 55",
// "aa55"); false for an empty query, a stray digit or anything that is not hex.
bool parseHexQuery(const QString &query, QByteArray *bytes);

// Non-overlapping occurrences of `query` in `text`, at most `limit` of them.
QVector<Span> findText(const QString &text, const QString &query, Qt::CaseSensitivity cs, int limit);

// Non-overlapping occurrences of `bytes` in a hexadecimal dump such as the console's hex
// view shows: pairs of hex digits between white space. A sequence runs on across line
// ends and across time stamps ("[12:00:00.000]"), which only mark where a chunk
// arrived; any other word (a status or error line) ends it.
QVector<Span> findBytes(const QString &dump, const QByteArray &bytes, int limit);

} // namespace ConsoleMatch
