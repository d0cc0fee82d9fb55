/*
 * Queues outgoing bytes for the link under mutex_. The append methods turn text, hexadecimal text,
 * checksummed frames and printf-style arguments into bytes, and appendLocked() adds them while
 * trimming the queue to kCapacity. The link's I/O thread empties the queue with OutDatas() and
 * walks the repeated command tree with takeRepeatStep(). Once appendFile() sets is_sending_file_,
 * every encoding append and appendRepeatCmd() is refused, so only appendData() chunks reach the
 * queue. Values stored or handed out under the lock are deep-copied; OutDatas() swaps the whole
 * queue out instead.
 */
#include "outbuffer.h"

#include "checksum.h"
#include "consolelog.h"
#include "hextext.h"
#include "printfformat.h"

#include <QFileInfo>
#include <QTextCodec>

namespace {

using Lock = std::lock_guard<std::mutex>;

QString utf8UpToNul(const QByteArray &bytes)
{
    // qstrnlen stops at the first NUL within the array, so "ab\0cd" gives "ab".
    return QString::fromUtf8(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

// Values handed across threads are copied, never shared: a shared buffer's reference
// count would otherwise be changed outside the lock on two threads.
QByteArray deepCopy(const QByteArray &bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

QList<int> deepCopy(const QList<int> &list)
{
    return QList<int>(list.cbegin(), list.cend());
}

QString deepCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}

// Text with the escapes \n \r \t, up to the first NUL, in the codec's bytes; empty
// and false when there is no such codec.
bool encodeText(const QByteArray &datas, const QString &encoder, QByteArray *out)
{
    // Unlike hex_string2string and string2hex_string, an unknown codec name here sends nothing
    // rather than falling back to UTF-8.
    QTextCodec *codec = QTextCodec::codecForName(encoder.toLocal8Bit());
    if (!codec) {
        qCWarning(lcConsole) << "no codec named" << encoder << "- nothing sent";
        return false;
    }
    QByteArray text = datas;
    // The escapes are replaced in the raw bytes before the UTF-8 decoding, so a typed backslash
    // followed by n becomes a line feed.
    text.replace("\\n", "\n");
    text.replace("\\r", "\r");
    text.replace("\\t", "\t");
    *out = codec->fromUnicode(utf8UpToNul(text));
    return true;
}

QByteArray substituted(const QByteArray &format, const QVector<double> &values)
{
    // The result stays UTF-8; appendString() encodes it in the chosen codec afterwards.
    QString text = PrintfFormat::format(QString::fromUtf8(format), values);
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\\r"), QLatin1String("\r"));
    return text.toUtf8();
}

} // namespace

// repeat_cmd_ starts as a fresh Cmd and is only ever replaced by another newly made one, so
// out_cmd() is never called through a null pointer.
OutBuffer::OutBuffer(QObject *parent) : QObject(parent), repeat_cmd_(new Cmd(this)) {}

void OutBuffer::appendLocked(const QByteArray &bytes)
{
    datas_.append(bytes.constData(), bytes.size());
    // The oldest bytes go first: 4000 pending plus 200 appended keeps the newest 4096 and drops
    // 104.
    if (datas_.size() > kCapacity)
        datas_.remove(0, int(datas_.size() - kCapacity));
}

void OutBuffer::appendData(const QByteArray &datas)
{
    Lock lock(mutex_);
    appendLocked(datas);
}

void OutBuffer::appendUnlessSendingFile(const QByteArray &bytes)
{
    Lock lock(mutex_);
    // The flag is tested under the lock, so a file send that started after a caller's unlocked
    // check still refuses the append.
    if (!is_sending_file_)
        appendLocked(bytes);
}

void OutBuffer::appendString(const QByteArray &datas, const QString &encoder)
{
    // This unlocked early exit only saves the encoding work; appendUnlessSendingFile() makes the
    // decision under the lock.
    if (is_sending_file_)
        return;
    QByteArray encoded;
    if (encodeText(datas, encoder, &encoded))
        appendUnlessSendingFile(encoded);
}

void OutBuffer::appendString(const QByteArray &datas, const QString &encoder, float arg)
{
    // Substitutes the value first, then encodes the UTF-8 result like any typed text.
    appendString(applyStrArg(datas, encoder, arg), encoder);
}

void OutBuffer::appendHex(const QByteArray &datas)
{
    if (!is_sending_file_)
        appendUnlessSendingFile(QByteArray::fromHex(datas));
}

void OutBuffer::appendHex(const QByteArray &datas, const QByteArray &arg)
{
    appendHex(applyHexArg(datas, arg));
}

void OutBuffer::appendStringChecked(const QByteArray &datas, const QString &encoder, const QString &checksum,
                                    bool big_endian, const QByteArray &tail)
{
    if (is_sending_file_)
        return;
    QByteArray message;
    QByteArray end;
    // The message and the tail are both encoded before framing; an unknown codec stops at the
    // first call, and nothing is sent.
    if (encodeText(datas, encoder, &message) && encodeText(tail, encoder, &end))
        appendUnlessSendingFile(Checksum::framed(Checksum::fromName(checksum), message, big_endian, end));
}

void OutBuffer::appendHexChecked(const QByteArray &datas, const QString &checksum, bool big_endian,
                                 const QByteArray &tail)
{
    if (is_sending_file_)
        return;
    appendUnlessSendingFile(Checksum::framed(Checksum::fromName(checksum), QByteArray::fromHex(datas),
                                             big_endian, QByteArray::fromHex(tail)));
}

QStringList OutBuffer::checksum_names() const
{
    return Checksum::names();
}

int OutBuffer::checksum_width(const QString &name) const
{
    return Checksum::width(Checksum::fromName(name));
}

QByteArray OutBuffer::applyStrArg(const QByteArray &datas, const QString &, float arg) const
{
    return substituted(datas, {double(arg)});
}

QByteArray OutBuffer::applyStrArgs(const QByteArray &datas, const QString &, const QVector<float> &args) const
{
    if (args.isEmpty() || args.size() > kMaxArgs)
        return QByteArray();
    QVector<double> values;
    values.reserve(args.size());
    for (float arg : args)
        values.append(double(arg));
    return substituted(datas, values);
}

QByteArray OutBuffer::applyHexArg(QByteArray datas, const QByteArray &arg) const
{
    // Only the first marker is replaced: applyHexArg("01 %% 03", "ab") gives "01 AB 03".
    const int marker = datas.indexOf("%%");
    if (marker >= 0)
        datas.replace(marker, 2, arg.toUpper());
    return datas;
}

QByteArray OutBuffer::applyHexArgs(QByteArray datas, const QVector<QByteArray> &args) const
{
    // Each pass fills the leftmost marker still left, so arguments fill markers in order; with two
    // markers and three arguments, the third finds none.
    for (const QByteArray &arg : args)
        datas = applyHexArg(datas, arg);
    return datas;
}

bool OutBuffer::appendFile(const QString &path)
{
    {
        Lock lock(mutex_);
        // Pending bytes are dropped before the path is checked, so even a rejected path empties
        // the queue.
        datas_.clear();
        if (!QFileInfo(path).isFile())
            return false;
        file_path_ = deepCopy(path);
        sending_progress_ = 0;
        // The flag is set under the lock, so an append that checks it under the lock either ran
        // before this point or is refused.
        is_sending_file_ = true;
    }
    emit file_path_changed();
    emit sending_progress_changed();
    emit is_sending_file_changed();
    return true;
}

void OutBuffer::appendRepeatCmd(const QJsonObject &json, const QList<int> &position)
{
    if (is_sending_file_)
        return;
    // The tree is built before the lock is taken: loading emits the nodes' signals,
    // and a slot may read this buffer back.
    std::unique_ptr<Cmd> tree(new Cmd(this));
    tree->apply_json(json, position);
    tree->set_is_current(true);
    {
        Lock lock(mutex_);
        // Checked again, because a file send may have started while the tree was being built.
        if (is_sending_file_)
            return;
        current_cmd_position_ = deepCopy(tree->position());
        repeat_cmd_position_ = deepCopy(tree->position());
        // The new tree is installed and the old one moves into tree, so it is deleted when the
        // function returns, after repeatCmdChanged has been emitted. On the early return above,
        // the new tree is deleted instead.
        Cmd *old = repeat_cmd_;
        repeat_cmd_ = tree.release();
        tree.reset(old);
        repeating_ = true;
        repeating_command_index_ = -1;
    }
    emit current_cmd_position_changed();
    emit repeat_cmd_position_changed();
    emit repeating_changed();
    emit repeatCmdChanged();
    // The old tree goes once the documents follow repeatCmd to the new one.
}

QString OutBuffer::hex_string2string(const QByteArray &hex_string, const QString &encoder) const
{
    if (hex_string.isEmpty())
        return QString();
    return HexText::codecOrUtf8(encoder)->toUnicode(QByteArray::fromHex(hex_string));
}

QString OutBuffer::string2hex_string(const QByteArray &string, const QString &encoder) const
{
    if (string.isEmpty())
        return QString();
    const QByteArray bytes = HexText::codecOrUtf8(encoder)->fromUnicode(utf8UpToNul(string));
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray OutBuffer::OutDatas()
{
    Lock lock(mutex_);
    QByteArray taken;
    // The swap leaves the queue empty and hands its bytes over without copying them inside the
    // lock.
    taken.swap(datas_);
    return taken;
}

Cmd *OutBuffer::OutRepeatCmd()
{
    Lock lock(mutex_);
    return repeat_cmd_->out_cmd();
}

std::optional<OutBuffer::RepeatStep> OutBuffer::takeRepeatStep()
{
    std::optional<RepeatStep> step;
    {
        Lock lock(mutex_);
        // The walk emits the nodes' counter signals under the lock; the nodes live on
        // the GUI thread, so from the link's thread those reach the interface queued.
        if (const Cmd *next = repeat_cmd_->out_cmd()) {
            step = RepeatStep{deepCopy(next->position()), next->loop_ms(), deepCopy(next->data())};
            current_cmd_position_ = deepCopy(step->position);
        }
    }
    if (step)
        emit current_cmd_position_changed();
    else
        set_repeating(false);
    return step;
}

int OutBuffer::pending_size() const
{
    Lock lock(mutex_);
    return datas_.size();
}

QByteArray OutBuffer::datas() const
{
    Lock lock(mutex_);
    // The copy is made inside the lock, so the caller's array shares no reference count with
    // datas_.
    return deepCopy(datas_);
}

void OutBuffer::set_repeating(bool value)
{
    {
        Lock lock(mutex_);
        repeating_ = value;
        // Stopping clears the index list and the current position; starting leaves them as
        // appendRepeatCmd() set them.
        if (!value) {
            repeat_index_list_.clear();
            current_cmd_position_.clear();
        }
        repeating_command_index_ = -1;
    }
    if (!value)
        emit current_cmd_position_changed();
    emit repeating_changed();
}

QString OutBuffer::file_path() const
{
    Lock lock(mutex_);
    return deepCopy(file_path_);
}

void OutBuffer::set_file_path(const QString &path)
{
    {
        Lock lock(mutex_);
        file_path_ = deepCopy(path);
    }
    emit file_path_changed();
}

void OutBuffer::set_is_sending_file(bool value)
{
    if (value) {
        // Progress is reset and announced before the flag changes, so a slot reacting to
        // is_sending_file_changed reads 0.
        sending_progress_ = 0;
        emit sending_progress_changed();
    }
    is_sending_file_ = value;
    emit is_sending_file_changed();
}

void OutBuffer::set_sending_progress(int value)
{
    sending_progress_ = value;
    emit sending_progress_changed();
}

int OutBuffer::repeating_command_index() const
{
    Lock lock(mutex_);
    const int index = repeating_command_index_;
    // Bounds-checked, so an index of -1 or one past the list reads as -1.
    return index >= 0 && index < repeat_index_list_.size() ? repeat_index_list_.at(index) : -1;
}

void OutBuffer::set_file_size(int value)
{
    file_size_ = value;
    emit file_size_changed();
}

void OutBuffer::set_file_sent_size(int value)
{
    file_sent_size_ = value;
    emit file_sent_size_changed();
}

QList<int> OutBuffer::current_cmd_position() const
{
    Lock lock(mutex_);
    return deepCopy(current_cmd_position_);
}

void OutBuffer::set_current_cmd_position(const QList<int> &position)
{
    {
        Lock lock(mutex_);
        if (current_cmd_position_ != position)
            current_cmd_position_ = deepCopy(position);
    }
    emit current_cmd_position_changed();
}

QList<int> OutBuffer::repeat_cmd_position() const
{
    Lock lock(mutex_);
    return deepCopy(repeat_cmd_position_);
}

void OutBuffer::set_repeat_cmd_position(const QList<int> &position)
{
    {
        Lock lock(mutex_);
        if (repeat_cmd_position_ != position)
            repeat_cmd_position_ = deepCopy(position);
    }
    emit repeat_cmd_position_changed();
}
