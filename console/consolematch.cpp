/*
 * Applies the search rules to the console's shown text. findText scans with indexOf for
 * non-overlapping hits. findBytes splits the hex dump on white space and collects each two-digit
 * hex word into a Run, together with its character offset. Time stamps pass without breaking a
 * Run, and any other word searches the Run and empties it. A byte match spans from its first
 * pair's first digit to its last pair's second digit, including the spaces and stamps in between.
 */
#include "consolematch.h"

namespace {

// Returns -1 for anything that is not an ASCII hex digit.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// "[hh:mm:ss.zzz]", the stamp the console puts before a record.
bool isStamp(const QString &text, int from, int to)
{
    // A '9' in the shape accepts any digit, and every other character must match exactly, so only
    // 14-character words can qualify.
    static const char shape[] = "[99:99:99.999]";
    if (to - from != int(sizeof(shape)) - 1)
        return false;
    for (int i = 0; i < to - from; ++i) {
        const ushort u = text.at(from + i).unicode();
        const bool ok = shape[i] == '9' ? (u >= '0' && u <= '9') : u == ushort(shape[i]);
        if (!ok)
            return false;
    }
    return true;
}

// Bytes of one unbroken run of the dump, each with where its pair starts.
struct Run
{
    QByteArray bytes;
    QVector<int> starts;
};

void searchRun(Run &run, const QByteArray &bytes, int limit, QVector<ConsoleMatch::Span> &found)
{
    // The next search starts after the whole hit. For the bytes AA AA in a run of three AA bytes,
    // there is one hit.
    for (int at = run.bytes.indexOf(bytes); at >= 0 && found.size() < limit;
         at = run.bytes.indexOf(bytes, at + bytes.size())) {
        const int start = run.starts.at(at);
        // Pairs at offsets 0 and 3 of "AA 55" give start 0 and length 3 + 2 - 0 = 5.
        found.append({start, run.starts.at(at + bytes.size() - 1) + 2 - start});
    }
    run.bytes.resize(0);
    run.starts.resize(0);
}

} // namespace

namespace ConsoleMatch {

bool parseHexQuery(const QString &query, QByteArray *bytes)
{
    QByteArray parsed;
    int digits = 0;
    int high = 0;
    for (const QChar c : query) {
        if (c.isSpace()) {
            // A pair never straddles a space: "A A" is not a byte.
            if (digits % 2)
                return false;
            continue;
        }
        const int value = hexValue(c);
        if (value < 0)
            return false;
        // The second digit of each pair completes the byte: "A5" gives high 10 and value 5, which
        // is 0xA5.
        if (digits++ % 2)
            parsed.append(char(high << 4 | value));
        else
            high = value;
    }
    // A trailing digit is rejected: "AA5" gives false.
    if (parsed.isEmpty() || digits % 2)
        return false;
    *bytes = parsed;
    return true;
}

QVector<Span> findText(const QString &text, const QString &query, Qt::CaseSensitivity cs, int limit)
{
    QVector<Span> found;
    if (query.isEmpty())
        return found;
    for (int at = text.indexOf(query, 0, cs); at >= 0 && found.size() < limit;
         at = text.indexOf(query, at + query.size(), cs))
        found.append({at, query.size()});
    return found;
}

QVector<Span> findBytes(const QString &dump, const QByteArray &bytes, int limit)
{
    QVector<Span> found;
    if (bytes.isEmpty())
        return found;
    Run run;
    const int size = dump.size();
    int i = 0;
    while (i < size && found.size() < limit) {
        if (dump.at(i).isSpace()) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < size && !dump.at(end).isSpace())
            ++end;
        // Only a word of exactly two hex digits counts as a byte. "ABC" or "0x" ends the run.
        if (end - i == 2 && hexValue(dump.at(i)) >= 0 && hexValue(dump.at(i + 1)) >= 0) {
            run.bytes.append(char(hexValue(dump.at(i)) << 4 | hexValue(dump.at(i + 1))));
            run.starts.append(i);
        } else if (!isStamp(dump, i, end)) {
            searchRun(run, bytes, limit, found);
        }
        i = end;
    }
    // The last run is searched here, unless the limit has already stopped the loop.
    searchRun(run, bytes, limit, found);
    return found;
}

} // namespace ConsoleMatch
