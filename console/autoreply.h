#pragma once

#include "replymatcher.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <atomic>
#include <mutex>

// The automatic replies of the open link: the rules panel hands over its rules on the
// GUI thread; the link's I/O thread feeds every received chunk and, on its tick, takes
// the replies whose delay has passed and sends them like any other send.
//
// Matching happens as the bytes arrive, outside the data hub's lock. With no rule on,
// feeding costs one atomic read.
class AutoReply : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int rule_count READ rule_count NOTIFY rules_changed)
    Q_PROPERTY(bool active READ active NOTIFY rules_changed)

public:
    // Replies waiting for their delay; more are dropped, so a flood of matches with a
    // long delay cannot grow without end.
    static constexpr int kMaxWaiting = 256;

    explicit AutoReply(QObject *parent = nullptr);

    // GUI thread. `rules` holds one map per rule (see ReplyRule::fromMap); `encoder`
    // is the console's codec name. Replies still waiting are dropped.
    Q_INVOKABLE void set_rules(const QVariantList &rules, const QString &encoder);
    int rule_count() const;
    bool active() const { return active_.load(std::memory_order_relaxed); }
    // Replies left out by rule `rule`'s rate limit since the rules were set.
    Q_INVOKABLE int suppressed(int rule) const;

    // Link I/O thread: a received chunk.
    void feed(const char *data, int len);
    // Link I/O thread: the replies due now, oldest first.
    QVector<QByteArray> takeDue();
    // Link I/O thread, when a link opens: a new stream, nothing carried or waiting.
    void restart();

signals:
    void rules_changed();

private:
    struct Waiting
    {
        qint64 due_ms;
        QByteArray bytes;
    };

    mutable std::mutex mutex_;
    ReplyMatcher matcher_;
    QVector<Waiting> waiting_;
    QElapsedTimer clock_;
    int rule_count_ = 0;
    std::atomic<bool> active_{false};
};
