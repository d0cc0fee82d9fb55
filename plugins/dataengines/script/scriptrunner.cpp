/*
 * Runs the user's decoder in a QJSEngine. load() evaluates the script under the time limit, finds
 * its global decode and wraps it in kWrapper's closure, which it keeps in call_. decode() hands
 * each block to that closure and gets back one packed buffer of doubles. Both steps arm the
 * TimeLimit just before the engine runs and disarm it just after. Each failure becomes one line
 * through errorText(), which tells a timeout, a wrong-shaped answer and the script's own exception
 * apart.
 */
#include "scriptrunner.h"

#include "framelist.h"
#include "timelimit.h"

#include <QFileInfo>

namespace {

// Wraps the user's decode(): hands it the bytes as a Uint8Array, checks what comes
// back and packs it into one Float64Array, so the C++ side reads a single buffer
// instead of asking the engine for every number. A wrong answer is thrown as an
// object with `wrong_shape`, told apart from the script's own errors.
const char kWrapper[] = R"JS(
(function (decode, maxFrames, maxValues) {
    "use strict";
    var formats = { bmp: 25, gif: 26, jpg: 27, jpeg: 27, png: 28, pbm: 29, pgm: 30, ppm: 31,
                    xbm: 32, xpm: 33, svg: 34 };
    // Kept from call to call and grown when an answer needs more; each call returns a
    // copy of the part it filled.
    var out = new Float64Array(4096);
    function wrong(text) { return { wrong_shape: "decode() returned " + text }; }
    function whole(v, low, high) { return typeof v === "number" && Math.floor(v) === v && v >= low && v <= high; }
    function room(used, more) {
        if (used + more <= out.length)
            return;
        var grown = new Float64Array(Math.max(out.length * 2, used + more));
        grown.set(out);
        out = grown;
    }
    return function (buffer) {
        var bytes = new Uint8Array(buffer);
        var n = bytes.length;
        var r = decode(bytes);
        if (r === null || typeof r !== "object")
            throw wrong(String(r) + ", not an object { frames: [...], consumed: n }");
        var frames = r.frames === undefined ? [] : r.frames;
        if (!Array.isArray(frames))
            throw wrong("frames that are not an array");
        if (frames.length > maxFrames)
            throw wrong(frames.length + " frames in one call, more than " + maxFrames);
        var used = 2;
        var last = 0;
        for (var i = 0; i < frames.length; ++i) {
            var f = frames[i];
            if (f === null || typeof f !== "object")
                throw wrong("frame " + i + " that is not an object { start, end, values }");
            var start = f.start, end = f.end;
            if (!whole(start, last, n) || !whole(end, start + 1, n))
                throw wrong("frame " + i + " with start " + start + " and end " + end +
                            ": frames lie in order inside 0.." + n + ", start < end");
            var values = f.values === undefined ? [] : f.values;
            if (!Array.isArray(values) || values.length > maxValues)
                throw wrong("frame " + i + " whose values are not an array of at most " + maxValues + " numbers");
            var count = values.length;
            room(used, 8 + count);
            out[used] = start;
            out[used + 1] = end;
            out[used + 2] = count;
            out[used + 3] = -1;
            out[used + 4] = out[used + 5] = out[used + 6] = out[used + 7] = 0;
            var img = f.image;
            if (img !== undefined && img !== null) {
                var format = typeof img.format === "string" ? formats[img.format.toLowerCase()] : img.format;
                var width = img.width === undefined ? 0 : img.width;
                var height = img.height === undefined ? 0 : img.height;
                if (!whole(img.channel, 0, 255) || !whole(img.size, 1, end - start) || !whole(format, 0, 34) ||
                    !whole(width, 0, 65535) || !whole(height, 0, 65535))
                    throw wrong("frame " + i + " with an image other than { channel: 0..255, " +
                                "size: 1..frame length, format, width, height }");
                out[used + 3] = img.channel;
                out[used + 4] = img.size;
                out[used + 5] = format;
                out[used + 6] = width;
                out[used + 7] = height;
            }
            used += 8;
            for (var v = 0; v < count; ++v) {
                var value = values[v];
                if (typeof value !== "number")
                    throw wrong("frame " + i + " with the value " + JSON.stringify(value) + ", not a number");
                out[used++] = value;
            }
            last = end;
        }
        var consumed = r.consumed === undefined ? last : r.consumed;
        if (!whole(consumed, last, n))
            throw wrong("consumed " + consumed + ", outside " + last + ".." + n + " (the last frame's end .. the bytes given)");
        out[0] = consumed;
        out[1] = frames.length;
        return out.buffer.slice(0, used * 8);
    };
})
)JS";

} // namespace

bool ScriptRunner::load(const QString &source, const QString &fileName, TimeLimit &limit, QString *error)
{
    // Cleared first, so after a failed load no closure from an earlier script is left to call.
    call_ = QJSValue();
    // Only the last path component, e.g. decoder.js for /a/b/decoder.js, starts every error line.
    file_name_ = QFileInfo(fileName).fileName();
    // The script's top-level code runs under the limit too, so an endless loop outside decode() is
    // stopped as well.
    limit.arm(&engine_);
    // Starting at 1 makes an error's lineNumber count from the file's first line.
    const QJSValue result = engine_.evaluate(source, fileName, 1);
    const bool interrupted = limit.disarm();
    if (result.isError() || interrupted) {
        *error = errorText(result, interrupted, limit);
        return false;
    }
    // Only a property of the global object counts, which a top-level function declaration creates;
    // anything not callable there is rejected.
    const QJSValue decode = engine_.globalObject().property(QStringLiteral("decode"));
    if (!decode.isCallable()) {
        *error = file_name_ + QStringLiteral(": no function decode(bytes)");
        return false;
    }
    // The wrapper source is one parenthesized function expression, so evaluating it yields that
    // function without adding a global name.
    QJSValue wrapper = engine_.evaluate(QString::fromLatin1(kWrapper), QStringLiteral("decoder wrapper"));
    // The call binds decode and the two limits into the returned closure, so frames and values
    // beyond FrameList's limits are refused inside the engine before anything is packed.
    call_ = wrapper.call({decode, FrameList::kMaxFrames, FrameList::kMaxChannels});
    return true;
}

bool ScriptRunner::decode(const char *data, int size, TimeLimit &limit, QByteArray *packed, QString *error)
{
    // A copy: the script may keep the bytes or write to them.
    const QJSValue buffer = engine_.toScriptValue(QByteArray(data, size));
    limit.arm(&engine_);
    const QJSValue result = call_.call({buffer});
    const bool interrupted = limit.disarm();
    // After an interruption the result is ignored and the error path is taken. The wrapper's
    // ArrayBuffer converts to a QByteArray, while a thrown value converts to something else, and
    // that difference is how failure is detected.
    const QVariant answer = interrupted ? QVariant() : result.toVariant();
    // Example: one frame {start 0, end 12, values [1, 2]} with consumed left out packs into 12
    // doubles, 96 bytes: 12, 1, then 0, 12, 2, -1, 0, 0, 0, 0, then 1, 2.
    if (answer.userType() == QMetaType::QByteArray) {
        *packed = answer.toByteArray();
        return true;
    }
    *error = errorText(result, interrupted, limit);
    return false;
}

QString ScriptRunner::errorText(const QJSValue &error, bool interrupted, const TimeLimit &limit) const
{
    // Checked first, because after an interruption the result says nothing about the script. The
    // number is the limit the TimeLimit was built with.
    if (interrupted)
        return file_name_ + QStringLiteral(": stopped after %1 ms; decode() must return sooner")
                                .arg(qint64(limit.limit().count()));
    // Answers the wrapper rejected carry their own message and get no line.
    const QJSValue shape = error.property(QStringLiteral("wrong_shape"));
    if (shape.isString())
        return file_name_ + QStringLiteral(": ") + shape.toString();
    const QJSValue line = error.property(QStringLiteral("lineNumber"));
    const QString where = line.isNumber() ? QStringLiteral(":%1").arg(line.toInt()) : QString();
    return file_name_ + where + QStringLiteral(": ") + error.toString();
}
