#pragma once

#include "autoreply.h"
#include "channelsetting.h"
#include "consolelogger.h"
#include "dataengineloader.h"
#include "handovermutex.h"
#include "outbuffer.h"
#include "ringstore.h"
#include "textbuffer.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ImageProvider;
class QTimer;

// The one object all received data flows through: links hand it their chunks, it
// batches them, lets the selected protocol engine decode them, keeps the channel
// samples in a ring store, routes the bytes to the text console and paces the
// documents' display updates. It also owns the console, the send buffer and the
// engine loader, the automatic replies, the log file writer, the "data" image provider
// and the record file thread.
//
// Threads: the GUI thread owns the object, its timers and its properties; a link's
// I/O thread calls PutRawData, PutSentData and PutErrorData (and runs the processing
// pass: for every chunk with timeout_ms 0, otherwise whenever a chunk finds the open
// batch's window passed; the GUI thread's buffer timer closes only a batch that no
// later chunk closed); the renderer reads the store. The hub lock guards
// the raw buffer, the store, the channel settings and every engine call. It is
// recursive, so the accessors below may take it whether or not the caller already
// holds it; it always comes before the text console's own lock. The hub emits no
// signal while it holds the lock itself.
class DataHub : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int size READ size WRITE set_size NOTIFY size_changed)
    Q_PROPERTY(int effective_size READ effective_size NOTIFY effective_size_changed)
    Q_PROPERTY(int max_size READ max_size WRITE set_max_size NOTIFY max_size_changed)
    Q_PROPERTY(DataEngineLoader *data_engine_loader READ data_engine_loader CONSTANT)
    Q_PROPERTY(bool is_hide_wave_text READ is_hide_wave_text WRITE set_is_hide_wave_text)
    Q_PROPERTY(bool is_hide_image_text READ is_hide_image_text WRITE set_is_hide_image_text)
    Q_PROPERTY(TextBuffer *text_buffer READ text_buffer NOTIFY text_buffer_changed)
    Q_PROPERTY(OutBuffer *out_buffer READ out_buffer NOTIFY out_buffer_changed)
    Q_PROPERTY(AutoReply *auto_reply READ auto_reply CONSTANT)
    Q_PROPERTY(ConsoleLogger *console_logger READ console_logger CONSTANT)
    Q_PROPERTY(QColor theme_color READ theme_color WRITE set_theme_color NOTIFY theme_color_changed)
    Q_PROPERTY(double head READ head)
    Q_PROPERTY(int num_lines READ num_lines NOTIFY num_lines_changed)
    Q_PROPERTY(
        int highlighted_line READ highlighted_line WRITE set_highlighted_line NOTIFY highlighted_line_changed)
    Q_PROPERTY(int image_count READ image_count NOTIFY image_count_changed)
    Q_PROPERTY(int image_tick READ image_tick NOTIFY image_tick_changed)
    Q_PROPERTY(QStringList names READ names)
    Q_PROPERTY(bool heart_beat READ heart_beat WRITE set_heart_beat NOTIFY heart_beat_changed)
    Q_PROPERTY(int fps READ fps WRITE set_fps NOTIFY fps_changed)
    Q_PROPERTY(int real_fps READ real_fps NOTIFY fps_changed)
    Q_PROPERTY(int global_decimal READ global_decimal WRITE set_global_decimal NOTIFY global_decimal_changed)
    Q_PROPERTY(int timeout_ms READ timeout_ms WRITE set_timeout_ms NOTIFY timeout_ms_changed)
    Q_PROPERTY(bool use_instance READ use_instance NOTIFY use_instance_changed)

public:
    // Raw bytes kept for the engine: allocated at construction, and what the buffer
    // falls back to when more than kRawLimit bytes wait unconsumed (they are dropped).
    static constexpr int kRawInitial = 10240000;
    static constexpr int kRawLimit = 20480000;
    static constexpr int kReceiveScratch = 20480;
    // Frames of one differing channel count, in a row, before the store follows them.
    static constexpr int kMismatchLimit = 20;
    // Frames claiming more channels are dropped: a stream that is not what the engine
    // thinks it is must not make the store allocate for thousands of rings.
    static constexpr int kMaxChannels = 256;
    static constexpr int kMinFps = 10;
    static constexpr int kMaxFps = 62;

    explicit DataHub(QObject *parent = nullptr);
    ~DataHub() override;

    // Start-up hands over the process-wide OpenGL 3 probe before it makes the hub; this
    // library sits below the renderer and cannot call the probe itself. Without one,
    // use_instance is false.
    static void setGl3Probe(bool (*probe)());
    // Two triangles per group of four vertices, for thick lines without instancing;
    // filled by the first hub made without OpenGL 3.
    static const QVector<unsigned short> &indices() { return indices_; }

    // Link I/O thread. `len` bytes received at `time`; the automatic replies see them
    // first, before the hub lock is taken.
    void PutRawData(const char *data, int len, const QDateTime &time);
    Q_INVOKABLE void PutSentData(const QByteArray &data);
    Q_INVOKABLE void PutErrorData(const QByteArray &data);
    // Where the serial, TCP and UDP links read a chunk before PutRawData; only the one
    // open link's I/O thread uses it, and it may grow it.
    QByteArray &rx_buffer() { return rx_buffer_; }
    // Hands the raw buffer to the engine; `time` stamps the decoded frames.
    void ProcessRawData(const QDateTime &time);
    // Unconsumed bytes waiting for the engine.
    int raw_count() const;

    // One sample of every channel; the caller holds the lock. `notify` emits
    // effective_size_changed.
    void PutData(const QVector<float> &values, bool notify);
    // The caller holds the lock.
    void set_num_lines(int n);

    Q_INVOKABLE void lockDatas() { mutex_.lock(); }
    Q_INVOKABLE bool trylockDatas() { return mutex_.try_lock(); }
    Q_INVOKABLE void unlockDatas() { mutex_.unlock(); }

    // The hub lock held for the rest of a scope: how the renderer, the painters and
    // the hub itself hold it.
    class Locker
    {
    public:
        explicit Locker(const DataHub &hub) : mutex_(hub.mutex_) { mutex_.lock(); }
        ~Locker() { mutex_.unlock(); }
        Locker(const Locker &) = delete;
        Locker &operator=(const Locker &) = delete;

    private:
        friend class DataHub;
        struct AfterWaiters
        {};
        // The I/O thread's way in: lets the readers waiting for the lock through first.
        Locker(const DataHub &hub, AfterWaiters) : mutex_(hub.mutex_) { mutex_.lockAfterWaiters(); }

        HandOverMutex<std::recursive_mutex> &mutex_;
    };

    // Whether the update timer runs (between start_paint and stop_paint): its
    // need_update then paces the charts' repaints. GUI thread.
    bool pacesRepaints() const;

    // The store, read under the lock: displayed value of channel `line` at display
    // index `index`, or 0 when closed or out of range.
    float data_at(int line, int index) const;
    // The ring array of `line` (size() floats), or null.
    const float *ring(int line) const { return store_.ring(line); }
    // Floats 0 .. size() - 1 laid out with the rings.
    const float *sample_positions() const { return store_.positions(); }
    // Under the lock: which ring slots changed since an earlier reading (RingStore::writes).
    std::uint64_t ring_writes() const { return store_.writes(); }

    Q_INVOKABLE QList<qreal> rt_values() const;
    Q_INVOKABLE void clear();
    Q_INVOKABLE void close() { closed_ = true; }
    Q_INVOKABLE bool closed() const { return closed_; }
    Q_INVOKABLE void start_paint();
    Q_INVOKABLE void stop_paint();
    Q_INVOKABLE void fps_up();
    Q_INVOKABLE void fps_down();

    // Channel settings. Out of range, setters change nothing and getters give the
    // fallback a missing channel has.
    Q_INVOKABLE void set_name(int pos, const QString &name);
    Q_INVOKABLE void set_color(int pos, const QColor &value);
    Q_INVOKABLE QColor color(int pos) const;
    Q_INVOKABLE void set_scale(int pos, double value);
    Q_INVOKABLE double scale(int pos) const;
    Q_INVOKABLE void set_offset(int pos, double value);
    Q_INVOKABLE double offset(int pos) const;
    Q_INVOKABLE void set_xoffset(int pos, int value);
    // The stored shift reduced modulo size(), keeping its sign.
    Q_INVOKABLE int xoffset(int pos) const;
    Q_INVOKABLE void set_decimal(int pos, int value);
    Q_INVOKABLE int decimal(int pos) const;
    Q_INVOKABLE void set_if_draws(int pos, bool value);
    Q_INVOKABLE bool if_draws(int pos) const;
    // Every channel follows global_decimal again, which becomes 6.
    Q_INVOKABLE void reset_decimals();

    // Record files. Both return true at once and do their work on the record thread,
    // one request at a time: a request made while one runs is dropped. Results come as
    // queued signals; `alert_result` false (the automatic save at exit and load at
    // start) silences alert and alert_single_line. saveTo also names the channels
    // after `names`, which make the header line.
    Q_INVOKABLE bool saveTo(const QString &filename, const QStringList &names, bool alert_result = true);
    Q_INVOKABLE bool loadFrom(const QString &filename, bool alert_result = true);
    // Whether a save or load is still running.
    Q_INVOKABLE bool record_busy() const { return record_busy_.load(std::memory_order_acquire); }

    // The latest picture of the engine's image channel `index`, or the placeholder
    // picture when there is none or it does not decode. GUI thread.
    Q_INVOKABLE QImage image(int index);
    QImage placeholder_image() const;
    // Hands the "data" provider to start-up, which gives it to the QML engine; the
    // engine then owns it (it deletes its providers) and the hub no longer does. Null
    // after the first call.
    ImageProvider *takeImageProvider();

    int size() const { return store_.size(); }
    // Clamped to 0 .. max_size.
    void set_size(int n);
    int effective_size() const { return store_.effectiveSize(); }
    int max_size() const { return max_size_; }
    // 0 or less is ignored.
    void set_max_size(int value);
    DataEngineLoader *data_engine_loader() { return &data_engine_loader_; }
    bool is_hide_wave_text() const { return hide_wave_text_; }
    void set_is_hide_wave_text(bool value) { hide_wave_text_ = value; }
    bool is_hide_image_text() const { return hide_image_text_; }
    void set_is_hide_image_text(bool value) { hide_image_text_ = value; }
    TextBuffer *text_buffer() { return &text_buffer_; }
    OutBuffer *out_buffer() { return &out_buffer_; }
    AutoReply *auto_reply() { return &auto_reply_; }
    ConsoleLogger *console_logger() { return &console_logger_; }
    QColor theme_color() const;
    void set_theme_color(const QColor &value);
    double head() const { return store_.head(); }
    int num_lines() const { return store_.channels(); }
    int highlighted_line() const { return highlighted_line_; }
    void set_highlighted_line(int value);
    int image_count() const;
    int image_tick() const { return image_tick_; }
    QStringList names() const;
    bool heart_beat() const { return heart_beat_; }
    void set_heart_beat(bool value);
    int fps() const { return fps_; }
    void set_fps(int value);
    int real_fps() const;
    int global_decimal() const { return global_decimal_; }
    void set_global_decimal(int value);
    int timeout_ms() const { return timeout_ms_; }
    void set_timeout_ms(int value);
    bool use_instance() const { return use_instance_; }

public slots:
    void timer_update();
    void buffer_timeout();
    void on_start_buffer_timer();
    void on_stop_buffer_timer();
    void update_all();
    void on_size_changed() {}
    void on_scale_offset_changed() {}
    void on_colors_changed() {}

signals:
    void need_update();
    void effective_size_changed();
    void num_lines_changed();
    void size_changed();
    void max_size_changed();
    void heart_beat_changed();
    void image_count_changed();
    void image_tick_changed();
    void text_message_updated();
    void fps_changed();
    void timeout_ms_changed();
    void global_decimal_changed();
    void scales_changed();
    void offsets_changed();
    void xoffsets_changed();
    void decimals_changed();
    void if_draws_changed();
    void need_update_visible_count();
    void name_changed(int index, QString name);
    void color_changed(int index, QColor color);
    void highlighted_line_changed();
    void alert(QString msg);
    void alert_single_line(QString msg);
    void datas_loaded(QList<QString> names);
    void start_buffer_timer();
    void stop_buffer_timer();
    void theme_color_changed();
    void out_buffer_changed();
    void text_buffer_changed();
    void colors_changed();
    void rt_value_changed();
    void use_instance_changed();

private:
    using HubMutex = HandOverMutex<std::recursive_mutex>;

    // Signals a locked stretch owes, emitted once the lock is released.
    enum Pending : unsigned
    {
        NumLinesChanged = 1,
        EffectiveSizeChanged = 2,
        ImageCountChanged = 4,
        ImageTickChanged = 8
    };

    // The following expect the lock to be held.
    void appendRaw(const char *data, int len);
    void processLocked(const QDateTime &time);
    // The values of one engine pass over `count` bytes into the store: its frames
    // and its runs of rows. True when they are all values, back to back from the
    // block's start: no text, no gap, no image.
    bool storeFrames(const QList<EngineFrame *> &frames, const QVector<EngineRows> &runs, int count);
    // The text of one engine pass over `block`, `count` bytes of the raw buffer.
    void showFrames(const QList<EngineFrame *> &frames, const QVector<EngineRows> &runs, const char *block,
                    int count, const QDateTime &time);
    void showImageFrame(const EngineFrame &frame, const char *block, int count, const QDateTime &time);
    void appendReceived(const char *block, int count, int from, int to, const QDateTime &time);
    // One sample of `count` values, or false when the store does not take it (yet).
    bool storeLocked(const float *values, int count);
    void setNumLinesLocked(int n);
    int imageCountLocked() const;
    const ChannelSetting *setting(int pos) const;
    ChannelSetting *setting(int pos);
    unsigned takePending();

    void emitPending(unsigned pending);
    // Take the lock themselves. The setter is false when there is no channel `pos`;
    // the getter then gives `fallback`.
    template <typename T> bool setChannelField(int pos, T ChannelSetting::*field, const T &value);
    template <typename T> T channelField(int pos, T ChannelSetting::*field, const T &fallback) const;

    bool startRecordRoutine(std::function<void()> routine);
    void saveRecord(const QString &filename, const QStringList &names, bool report);
    void loadRecord(const QString &filename, int maxSize, bool report);
    // The store emptied and laid out for `length` samples from head 0.
    void resetStore(int length);
    // Rows parsed outside the lock, stored under it in one go; `widths` holds the
    // value count of every row.
    void putRows(const std::vector<float> &values, const std::vector<int> &widths);

    static bool (*gl3_probe_)();
    static QVector<unsigned short> indices_;

    mutable HubMutex mutex_;
    DataEngineLoader data_engine_loader_;
    TextBuffer text_buffer_;
    OutBuffer out_buffer_;
    AutoReply auto_reply_;
    ConsoleLogger console_logger_;

    // Guarded by mutex_.
    QByteArray raw_;
    int raw_count_ = 0;
    QDateTime batch_time_;
    bool batch_open_ = false;
    RingStore store_;
    std::vector<ChannelSetting> settings_;
    std::vector<double> rt_values_;
    // The latest run of frames of another width than the store's.
    int mismatch_count_ = 0;
    int mismatch_width_ = 0;
    unsigned pending_ = 0;
    QColor theme_color_;
    // The frames of one pass that go into the store together; kept for its storage.
    std::vector<const float *> rows_;
    // A view into raw_ handed to the console, re-pointed for every frame instead of
    // copying the frame's bytes.
    QByteArray frame_view_;

    QByteArray rx_buffer_;
    QTimer *buffer_timer_;
    QTimer *update_timer_;
    int max_size_ = 50000;
    int tick_count_ = 0;
    std::atomic<int> timeout_ms_{0};
    std::atomic<int> fps_{30};
    std::atomic<int> image_tick_{0};
    std::atomic<int> global_decimal_{6};
    std::atomic<int> highlighted_line_{-5};
    std::atomic<bool> hide_wave_text_{false};
    std::atomic<bool> hide_image_text_{false};
    std::atomic<bool> heart_beat_{false};
    std::atomic<bool> closed_{false};
    bool use_instance_ = false;

    std::unique_ptr<ImageProvider> image_provider_;
    mutable std::once_flag placeholder_once_;
    mutable QImage placeholder_;

    // Started and joined only by the hub's own thread; record_busy_ is cleared by the
    // routine as its last step.
    std::thread record_thread_;
    std::atomic<bool> record_busy_{false};
};
