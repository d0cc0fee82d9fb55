#pragma once

#include <QVector>

#include <array>
#include <utility>

// The points a user picked for measuring: up to three in time mode, kept in ascending
// sample index order as they are inserted, and up to two in 2-D mode, kept in
// ascending x. Each slot remembers the cursor it came from (-1 for a picked point),
// so moving or removing that cursor reaches the selection.

struct TimeSlot
{
    bool is_cursor = false;
    int line_index = -1;  // hub channel of the curve; negative: no curve
    int point_index = -1; // sample index; -1 marks an empty slot
    int cursor_id = -1;
};

class TimeSelection
{
public:
    static constexpr int kSlots = 3;

    void clear() { *this = TimeSelection(); }
    int count() const { return count_; }
    const TimeSlot &at(int slot) const { return slots_[slot]; }

    // Fills the next slot while there is room, else replaces the outer slot on the new
    // point's side or the middle one between them. Returns the slot the point ends in,
    // whose cursor id is then -1.
    int insert(int point_index, int line_index, bool is_cursor)
    {
        const TimeSlot point{is_cursor, line_index, point_index, -1};
        int result;
        if (count_ < kSlots) {
            result = count_++;
            slots_[result] = point;
            // From the last pair down, so the new point can travel to slot 0.
            for (int upper = count_ - 1; upper > 0; --upper) {
                if (slots_[upper].point_index < slots_[upper - 1].point_index) {
                    std::swap(slots_[upper], slots_[upper - 1]);
                    if (result == upper)
                        result = upper - 1;
                    else if (result == upper - 1)
                        result = upper;
                }
            }
        } else {
            if (point_index < slots_[0].point_index)
                result = 0;
            else if (point_index > slots_[2].point_index)
                result = 2;
            else
                result = 1;
            slots_[result] = point;
        }
        return result;
    }

    void setCursorId(int slot, int id) { slots_[slot].cursor_id = id; }
    bool holdsCursor(int id) const
    {
        for (const TimeSlot &slot : slots_) {
            if (slot.cursor_id == id)
                return true;
        }
        return false;
    }
    // A moved cursor keeps its slot; the order is not restored.
    void moveCursor(int id, int point_index)
    {
        for (TimeSlot &slot : slots_) {
            if (slot.cursor_id == id)
                slot.point_index = point_index;
        }
    }
    void rebindCursor(int id, int line_index)
    {
        for (TimeSlot &slot : slots_) {
            if (slot.cursor_id == id)
                slot.line_index = line_index;
        }
    }
    QVector<int> cursorIds() const { return {slots_[0].cursor_id, slots_[1].cursor_id, slots_[2].cursor_id}; }

private:
    std::array<TimeSlot, kSlots> slots_;
    int count_ = 0;
};

struct PlaneSlot
{
    bool valid = false;
    bool is_cursor = false;
    int line_index = -1; // hub channel of the curve; negative: no curve
    double x = -1.0;     // data values, not pixels
    double y = 0.0;
    int cursor_id = -1;
};

class PlaneSelection
{
public:
    static constexpr int kSlots = 2;

    void clear() { *this = PlaneSelection(); }
    int count() const { return count_; }
    const PlaneSlot &at(int slot) const { return slots_[slot]; }

    // Fills the next slot while there is room, else replaces the slot whose x is
    // nearer (the second on a tie). Returns the slot the point ends in, whose cursor
    // id is then -1.
    int insert(int line_index, double x, double y, bool is_cursor)
    {
        const PlaneSlot point{true, is_cursor, line_index, x, y, -1};
        int result;
        if (count_ < kSlots)
            result = count_++;
        else
            result = qAbs(x - slots_[0].x) < qAbs(x - slots_[1].x) ? 0 : 1;
        slots_[result] = point;
        if (count_ == kSlots && slots_[1].x < slots_[0].x) {
            std::swap(slots_[0], slots_[1]);
            result = 1 - result;
        }
        return result;
    }

    void setCursorId(int slot, int id) { slots_[slot].cursor_id = id; }
    bool holdsCursor(int id) const { return slots_[0].cursor_id == id || slots_[1].cursor_id == id; }
    void moveCursor(int id, double x)
    {
        for (PlaneSlot &slot : slots_) {
            if (slot.cursor_id == id)
                slot.x = x;
        }
    }
    void rebindCursor(int id, int line_index)
    {
        for (PlaneSlot &slot : slots_) {
            if (slot.cursor_id == id)
                slot.line_index = line_index;
        }
    }
    QVector<int> cursorIds() const { return {slots_[0].cursor_id, slots_[1].cursor_id}; }

private:
    std::array<PlaneSlot, kSlots> slots_;
    int count_ = 0;
};
