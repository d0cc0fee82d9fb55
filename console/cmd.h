#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <atomic>

// One node of a repeated-send tree: a leaf sends its bytes loop_count times, a group
// runs its children in order loop_count times; a negative count never ends.
//
// The tree is built and cleaned on the GUI thread and walked by out_cmd() on the
// link's I/O thread, both under the send buffer's lock. The counters and is_current
// change on the I/O thread while the interface reads them, hence atomics.
class Cmd : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int loop_current_count READ loop_current_count NOTIFY loop_current_count_changed)
    Q_PROPERTY(int loop_count READ loop_count NOTIFY loop_count_changed)
    Q_PROPERTY(int loop_current_index READ loop_current_index NOTIFY loop_current_index_changed)
    Q_PROPERTY(bool is_current READ is_current WRITE set_is_current NOTIFY is_current_changed)

public:
    // Deeper groups are loaded without children: the interface never nests this far,
    // and every walk of the tree recurses once per level.
    static constexpr int kMaxDepth = 64;

    explicit Cmd(QObject *parent = nullptr);

    // Loads this node and its subtree. Missing keys and values of the wrong type take
    // their defaults; loop_ms is kept at 1 ms or more so a tick never spins. The bytes
    // sent are cmd_hex, its checksum (`checksum`, `checksum_be`) and then tail_hex.
    void apply_json(const QJsonObject &json, const QList<int> &position);
    // The node to send next (a leaf, or a group at the end of a cycle for its pause),
    // or null when this node has nothing more to give.
    Cmd *out_cmd();
    void reset(bool keep_count);
    // Deletes the children and returns to the state after construction, with
    // loop_ms 1000 and loop_count kept.
    void clean();

    Q_INVOKABLE Cmd *getCmdAtRelativePosition(const QList<int> &position);
    Q_INVOKABLE Cmd *getCmdAtPosition(const QList<int> &position);
    Q_INVOKABLE QList<int> position() const { return position_; }

    int loop_current_count() const { return loop_current_count_; }
    int loop_count() const { return loop_count_; }
    int loop_current_index() const { return loop_current_index_; }
    bool is_current() const { return is_current_; }
    void set_is_current(bool value) { is_current_ = value; }

    QByteArray data() const { return data_; }
    int loop_ms() const { return loop_ms_; }
    bool loop_on() const { return loop_on_; }
    bool is_group() const { return is_group_; }
    const QList<Cmd *> &children() const { return children_; }

signals:
    void loop_current_count_changed();
    void loop_count_changed();
    void loop_current_index_changed();
    void is_current_changed();

private:
    void load(const QJsonObject &json, const QList<int> &position, int depth);
    void setCurrent(bool value);

    QList<Cmd *> children_;
    QByteArray data_;
    QList<int> position_;
    bool loop_on_ = true;
    bool is_group_ = false;
    int loop_ms_ = 0;
    int loop_count_ = 0;
    std::atomic<int> loop_current_count_{0};
    std::atomic<int> loop_current_index_{0};
    std::atomic<bool> is_current_{false};
};
