#pragma once

#include <QByteArray>
#include <QJSEngine>
#include <QJSValue>
#include <QString>

class TimeLimit;

// One JavaScript engine running the user's decoder. A QJSEngine measures its stack on
// the thread that made it, so a runner is made, used and deleted on one thread only.
// The engine has the language's own objects and nothing else: no network, file or
// process access.
class ScriptRunner
{
public:
    // Doubles per frame in the packed answer before the frame's values: start, end
    // (exclusive), value count, image channel (-1: none), image size, format, width,
    // height. The answer starts with the bytes consumed and the frame count.
    static constexpr int kFrameHeader = 8;

    // Evaluates `source` and finds its decode function; once per runner, so nothing of
    // an older script lingers. False with `error` set (file name and line first) when
    // the script cannot run.
    bool load(const QString &source, const QString &fileName, TimeLimit &limit, QString *error);

    // Calls decode() on `size` bytes and packs its checked answer as doubles. False
    // with `error` set when the script throws, runs past the time limit or returns
    // something other than frames.
    bool decode(const char *data, int size, TimeLimit &limit, QByteArray *packed, QString *error);

private:
    QString errorText(const QJSValue &error, bool interrupted, const TimeLimit &limit) const;

    QJSEngine engine_;
    QJSValue call_;
    QString file_name_;
};
