/*
 * Builds a tree of send commands from JSON and walks it to choose what to send next. load fills a
 * node's flags, pause and framed bytes, then, for a group, creates one child per `subCmds` entry,
 * each with its parent's position plus its own index, stopping at kMaxDepth levels. out_cmd
 * descends depth first: a leaf counts its sends up to loop_count, and a group asks its children in
 * order from loop_current_index. Once every child is exhausted, the group counts a cycle, resets
 * its children and returns itself. getCmdAtPosition strips this node's own position prefix and
 * then indexes down through the children.
 */
#include "cmd.h"

#include "checksum.h"
#include "consolelog.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A missing key or a value of another type gives `fallback`, so the string "true" does not count
// as true.
bool boolOf(const QJsonObject &json, const QString &key, bool fallback)
{
    const QJsonValue value = json.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

// Numbers are truncated toward zero and held to the int range.
int intOf(const QJsonObject &json, const QString &key, int fallback)
{
    const QJsonValue value = json.value(key);
    if (!value.isDouble())
        return fallback;
    const double number = std::trunc(value.toDouble());
    if (std::isnan(number))
        return fallback;
    // Worked values: 3.9 gives 3, -2.5 gives -2, and 1e12 or infinity gives INT_MAX.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

} // namespace

Cmd::Cmd(QObject *parent) : QObject(parent) {}

void Cmd::apply_json(const QJsonObject &json, const QList<int> &position)
{
    load(json, position, 0);
}

void Cmd::load(const QJsonObject &json, const QList<int> &position, int depth)
{
    if (position_ != position)
        position_ = position;
    loop_on_ = boolOf(json, QStringLiteral("loop_on"), true);
    is_group_ = boolOf(json, QStringLiteral("is_group"), false);
    // A missing or zero loop_ms reads as 0 and is raised to 1.
    loop_ms_ = qMax(1, intOf(json, QStringLiteral("loop_ms"), 0));
    // The default of 0 makes out_cmd return null on its first call, because 0 >= 0 already meets
    // the count.
    loop_count_ = intOf(json, QStringLiteral("loop_count"), 0);
    const QJsonValue hex = json.value(QStringLiteral("cmd_hex"));
    const QJsonValue tail = json.value(QStringLiteral("tail_hex"));
    // The checksum is computed once here for the bytes every send of this node repeats.
    data_ =
        Checksum::framed(Checksum::fromName(json.value(QStringLiteral("checksum")).toString()),
                         hex.isString() ? QByteArray::fromHex(hex.toString().toLatin1()) : QByteArray(),
                         boolOf(json, QStringLiteral("checksum_be"), false),
                         tail.isString() ? QByteArray::fromHex(tail.toString().toLatin1()) : QByteArray());
    emit loop_count_changed();

    if (!is_group_)
        return;
    // The root is loaded at depth 0, so a node at depth kMaxDepth keeps its own bytes and settings
    // but gets no children.
    if (depth >= kMaxDepth) {
        qCWarning(lcConsole) << "command tree deeper than" << kMaxDepth << "levels; the rest is left out";
        return;
    }
    const QJsonArray subCmds = json.value(QStringLiteral("subCmds")).toArray();
    for (int i = 0; i < subCmds.size(); ++i) {
        auto *child = new Cmd(this);
        // A parent at position [2] gives its first child [2, 0].
        child->load(subCmds.at(i).toObject(), QList<int>(position) << i, depth + 1);
        children_.append(child);
    }
}

void Cmd::setCurrent(bool value)
{
    is_current_ = value;
    emit is_current_changed();
}

Cmd *Cmd::out_cmd()
{
    // A negative loop_count skips the count test, so only loop_on can end it. With loop_count 3,
    // the fourth call returns null and clears is_current.
    if (!loop_on_ || (loop_count_ >= 0 && loop_current_count_ >= loop_count_)) {
        setCurrent(false);
        return nullptr;
    }
    if (!is_group_) {
        is_current_ = true;
        ++loop_current_count_;
        emit loop_current_count_changed();
        emit is_current_changed();
        return this;
    }
    // A child that returns null is exhausted for this cycle, so the index moves past it for good
    // until reset.
    while (loop_current_index_ < children_.size()) {
        if (Cmd *next = children_.at(loop_current_index_)->out_cmd()) {
            setCurrent(true);
            return next;
        }
        ++loop_current_index_;
        emit loop_current_index_changed();
    }
    // End of a cycle: the group itself is sent (its bytes, if any, and its pause).
    ++loop_current_count_;
    emit loop_current_count_changed();
    // The children's counts and the index are cleared, so the next call starts a new cycle. Trace
    // for a group with count 2 holding a leaf with count 1: the calls return the leaf, the group,
    // the leaf, the group, and then null.
    reset(true);
    return this;
}

void Cmd::reset(bool keep_count)
{
    setCurrent(false);
    loop_current_index_ = 0;
    emit loop_current_index_changed();
    if (!keep_count) {
        loop_current_count_ = 0;
        emit loop_current_count_changed();
    }
    // Children always lose their counts, even when this node keeps its own.
    if (is_group_) {
        for (Cmd *child : qAsConst(children_))
            child->reset(false);
    }
}

// loop_count_ and position_ are left as they are.
void Cmd::clean()
{
    qDeleteAll(children_);
    children_.clear();
    data_.clear();
    loop_on_ = true;
    is_group_ = false;
    loop_ms_ = 1000;
    loop_current_count_ = 0;
    loop_current_index_ = 0;
    is_current_ = false;
    emit loop_current_count_changed();
    emit loop_current_index_changed();
    emit is_current_changed();
}

Cmd *Cmd::getCmdAtRelativePosition(const QList<int> &position)
{
    // An empty path names this node. A leaf, or an index outside the children, gives null.
    if (position.isEmpty())
        return this;
    const int index = position.first();
    if (!is_group_ || index < 0 || index >= children_.size())
        return nullptr;
    return children_.at(index)->getCmdAtRelativePosition(position.mid(1));
}

Cmd *Cmd::getCmdAtPosition(const QList<int> &position)
{
    // The path must begin with this node's own position. With own [1], the path [1, 0, 2] looks up
    // [0, 2], while [2, 0] gives null.
    if (position_.size() > position.size() || position.mid(0, position_.size()) != position_)
        return nullptr;
    return getCmdAtRelativePosition(position.mid(position_.size()));
}
