#pragma once

#include "wavecursor.h"

#include <QVector>

// A chart's cursor records are kept by position and a cursor's id is its position, so
// ids never change while the cursor exists: removing a cursor frees its slot (id -1)
// unless it is the last one, and adding reuses the lowest free slot before appending.

// The record for `id`, or null when `id` is not a position of the list.
inline WaveCursor *cursorAt(QVector<WaveCursor> &list, int id)
{
    return id >= 0 && id < list.size() ? &list[id] : nullptr;
}

// The record for `id` when it holds a cursor, or null for a free slot or a bad id.
inline WaveCursor *liveCursorAt(QVector<WaveCursor> &list, int id)
{
    WaveCursor *cursor = cursorAt(list, id);
    return cursor && cursor->id != -1 ? cursor : nullptr;
}

// A fresh record (flags false, no crossings) in the lowest free slot or at the end;
// returns its id.
inline int addCursor(QVector<WaveCursor> &list, int point_index, int line_index, double cursor_x)
{
    WaveCursor cursor;
    cursor.point_index = point_index;
    cursor.line_index = line_index;
    cursor.cursor_x = cursor_x;
    for (int id = 0; id < list.size(); ++id) {
        if (list.at(id).id == -1) {
            cursor.id = id;
            list[id] = cursor;
            return id;
        }
    }
    cursor.id = list.size();
    list.append(cursor);
    return cursor.id;
}

// False when `id` is not a position of the list.
inline bool removeCursor(QVector<WaveCursor> &list, int id)
{
    if (!cursorAt(list, id))
        return false;
    if (id == list.size() - 1)
        list.removeLast();
    else
        list[id].id = -1;
    return true;
}
