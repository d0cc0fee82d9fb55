#pragma once

#include "cmd.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <mutex>
#include <optional>

// The queue between the interface and the open link: text, hexadecimal text, a file
// or a repeated command tree go in on the GUI thread (a file's chunks on the file
// thread), and the link's tick takes them on its I/O thread.
//
// At most kCapacity bytes wait; older ones are dropped so a stalled link cannot make
// the queue grow. Signals are emitted after the lock is released, so a slot may read
// the properties back.
class OutBuffer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QByteArray datas READ datas)
    Q_PROPERTY(bool repeating READ repeating WRITE set_repeating NOTIFY repeating_changed)
    Q_PROPERTY(QString file_path READ file_path WRITE set_file_path NOTIFY file_path_changed)
    Q_PROPERTY(
        bool is_sending_file READ is_sending_file WRITE set_is_sending_file NOTIFY is_sending_file_changed)
    Q_PROPERTY(
        int sending_progress READ sending_progress WRITE set_sending_progress NOTIFY sending_progress_changed)
    Q_PROPERTY(
        int repeating_command_index READ repeating_command_index NOTIFY repeating_command_index_changed)
    Q_PROPERTY(int file_size READ file_size WRITE set_file_size NOTIFY file_size_changed)
    Q_PROPERTY(int file_sent_size READ file_sent_size WRITE set_file_sent_size NOTIFY file_sent_size_changed)
    Q_PROPERTY(QList<int> current_cmd_position READ current_cmd_position WRITE set_current_cmd_position NOTIFY
                   current_cmd_position_changed)
    Q_PROPERTY(QList<int> repeat_cmd_position READ repeat_cmd_position WRITE set_repeat_cmd_position NOTIFY
                   repeat_cmd_position_changed)
    Q_PROPERTY(Cmd *repeatCmd READ getRepeatCmd NOTIFY repeatCmdChanged)

public:
    static constexpr qint64 kCapacity = 4096;
    static constexpr int kMaxArgs = 10;

    // What the tick needs of one step of a repeated send, copied under the lock so the
    // tree may be replaced while the link writes.
    struct RepeatStep
    {
        QList<int> position;
        int interval_ms = 0;
        QByteArray data;
    };

    explicit OutBuffer(QObject *parent = nullptr);

    // Raw bytes; the file thread's chunks come this way, also during a file send.
    Q_INVOKABLE void appendData(const QByteArray &datas);
    // Text with the escapes \n \r \t, up to the first NUL, encoded with the named
    // codec; nothing when no codec has that name or a file is being sent.
    Q_INVOKABLE void appendString(const QByteArray &datas, const QString &encoder);
    Q_INVOKABLE void appendString(const QByteArray &datas, const QString &encoder, float arg);
    // Hexadecimal text as QByteArray::fromHex reads it; nothing during a file send.
    Q_INVOKABLE void appendHex(const QByteArray &datas);
    Q_INVOKABLE void appendHex(const QByteArray &datas, const QByteArray &arg);
    // As appendString and appendHex, with the checksum named `checksum` (see
    // checksum.h; unknown names add none) computed over the message's bytes and
    // placed before `tail`, the line end in the same form as the message.
    Q_INVOKABLE void appendStringChecked(const QByteArray &datas, const QString &encoder,
                                         const QString &checksum, bool big_endian, const QByteArray &tail);
    Q_INVOKABLE void appendHexChecked(const QByteArray &datas, const QString &checksum, bool big_endian,
                                      const QByteArray &tail);
    // The names the checksum arguments and command documents take, "none" first.
    Q_INVOKABLE QStringList checksum_names() const;
    // Bytes the named checksum takes: 0 for none or an unknown name, 1, 2 or 4.
    Q_INVOKABLE int checksum_width(const QString &name) const;

    // printf-style substitution (see printfformat.h for what each conversion does);
    // the result is UTF-8 with \n and \r turned into line feed and carriage return.
    Q_INVOKABLE QByteArray applyStrArg(const QByteArray &datas, const QString &encoder, float arg) const;
    // 1 to kMaxArgs values; otherwise the result is empty.
    Q_INVOKABLE QByteArray applyStrArgs(const QByteArray &datas, const QString &encoder,
                                        const QVector<float> &args) const;
    // Replaces the first "%%" marker by `arg` in upper case.
    Q_INVOKABLE QByteArray applyHexArg(QByteArray datas, const QByteArray &arg) const;
    // Fills successive markers from the left; surplus arguments change nothing.
    Q_INVOKABLE QByteArray applyHexArgs(QByteArray datas, const QVector<QByteArray> &args) const;

    // Discards pending bytes and starts a file send when `path` is a file.
    Q_INVOKABLE bool appendFile(const QString &path);
    // Loads a command tree at `position` and starts repeating it; ignored while a
    // file is being sent.
    Q_INVOKABLE void appendRepeatCmd(const QJsonObject &json, const QList<int> &position);
    // The tree last loaded; a new one replaces it (repeatCmdChanged). GUI thread.
    Q_INVOKABLE Cmd *getRepeatCmd() const { return repeat_cmd_; }

    // An unknown codec name decodes and encodes as UTF-8.
    Q_INVOKABLE QString hex_string2string(const QByteArray &hex_string, const QString &encoder) const;
    Q_INVOKABLE QString string2hex_string(const QByteArray &string, const QString &encoder) const;

    // Link I/O thread: everything pending, at most kCapacity bytes, emptying the queue.
    QByteArray OutDatas();
    // Link I/O thread: the next command of the tree, or null. The node lives until the
    // next appendRepeatCmd() replaces the tree; takeRepeatStep() gives a copy instead.
    Cmd *OutRepeatCmd();
    // Link I/O thread, while repeating: the next command as a copy, published as
    // current_cmd_position; when the tree is exhausted the repeated send ends (as
    // writing `repeating` false does) and the result is empty.
    std::optional<RepeatStep> takeRepeatStep();
    // Bytes waiting; the file thread offers its next chunk once this is 0.
    int pending_size() const;

    QByteArray datas() const;
    bool repeating() const { return repeating_; }
    void set_repeating(bool value);
    QString file_path() const;
    void set_file_path(const QString &path);
    bool is_sending_file() const { return is_sending_file_; }
    // Writing true resets sending_progress to 0; writing false cancels a file send.
    void set_is_sending_file(bool value);
    int sending_progress() const { return sending_progress_; }
    void set_sending_progress(int value);
    int repeating_command_index() const;
    int file_size() const { return file_size_; }
    void set_file_size(int value);
    int file_sent_size() const { return file_sent_size_; }
    void set_file_sent_size(int value);
    QList<int> current_cmd_position() const;
    void set_current_cmd_position(const QList<int> &position);
    QList<int> repeat_cmd_position() const;
    void set_repeat_cmd_position(const QList<int> &position);

signals:
    void repeating_changed();
    void file_path_changed();
    void is_sending_file_changed();
    void sending_progress_changed();
    void repeating_command_index_changed();
    void file_size_changed();
    void file_sent_size_changed();
    void current_cmd_position_changed();
    void repeat_cmd_position_changed();
    void repeatCmdChanged();

private:
    // Expects mutex_ to be held.
    void appendLocked(const QByteArray &bytes);
    // Queues `bytes` unless a file is being sent.
    void appendUnlessSendingFile(const QByteArray &bytes);

    mutable std::mutex mutex_;
    QByteArray datas_;
    Cmd *repeat_cmd_;
    QList<int> repeat_index_list_;
    int repeating_command_index_ = 0;
    QString file_path_;
    QList<int> current_cmd_position_;
    QList<int> repeat_cmd_position_;
    std::atomic<bool> repeating_{false};
    std::atomic<bool> is_sending_file_{false};
    std::atomic<int> sending_progress_{0};
    std::atomic<int> file_size_{0};
    std::atomic<int> file_sent_size_{0};
};
