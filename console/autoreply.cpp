/*
 * Holds the replies that matcher_ produces from received bytes until their delay has passed. One
 * mutex covers the GUI thread's rule changes and the I/O thread's feed, takeDue and restart.
 * waiting_ is kept sorted by due time, so takeDue only ever takes from the front.
 */
#include "autoreply.h"

#include "consolelog.h"

#include <algorithm>

using Lock = std::lock_guard<std::mutex>;

AutoReply::AutoReply(QObject *parent) : QObject(parent)
{
    // Due times are milliseconds on this clock, counted from construction.
    clock_.start();
}

void AutoReply::set_rules(const QVariantList &rules, const QString &encoder)
{
    QVector<ReplyRule> parsed;
    parsed.reserve(rules.size());
    for (const QVariant &rule : rules)
        parsed.append(ReplyRule::fromMap(rule.toMap()));
    {
        Lock lock(mutex_);
        matcher_.setRules(parsed, encoder);
        waiting_.clear();
        rule_count_ = parsed.size();
        // Stored while still locked; feed reads active_ without the lock to skip chunks when no
        // rule is on.
        active_ = matcher_.active();
    }
    emit rules_changed();
}

int AutoReply::rule_count() const
{
    Lock lock(mutex_);
    return rule_count_;
}

int AutoReply::suppressed(int rule) const
{
    Lock lock(mutex_);
    return matcher_.suppressed(rule);
}

void AutoReply::feed(const char *data, int len)
{
    if (!active())
        return;
    Lock lock(mutex_);
    const qint64 now = clock_.elapsed();
    const QVector<ReplyMatcher::Reply> replies = matcher_.feed(data, len, now);
    for (const ReplyMatcher::Reply &reply : replies) {
        if (waiting_.size() >= kMaxWaiting) {
            qCWarning(lcConsole) << "too many automatic replies waiting; one of rule" << reply.rule
                                 << "dropped";
            continue;
        }
        // Kept in order of due time; equal times keep the order of the matches.
        const Waiting entry{now + reply.delay_ms, reply.bytes};
        // Example: with entries due at 10, 20 and 20, a new 20 goes after both 20s, so matches
        // keep their order.
        const auto at = std::upper_bound(waiting_.begin(), waiting_.end(), entry.due_ms,
                                         [](qint64 due, const Waiting &w) { return due < w.due_ms; });
        waiting_.insert(at, entry);
    }
}

QVector<QByteArray> AutoReply::takeDue()
{
    QVector<QByteArray> due;
    Lock lock(mutex_);
    if (waiting_.isEmpty())
        return due;
    const qint64 now = clock_.elapsed();
    int n = 0;
    while (n < waiting_.size() && waiting_.at(n).due_ms <= now)
        due.append(waiting_.at(n++).bytes);
    waiting_.remove(0, n);
    return due;
}

void AutoReply::restart()
{
    Lock lock(mutex_);
    matcher_.clearStream();
    waiting_.clear();
}
