#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QTextCharFormat>
#include <QTextCodec>
#include <QTextCursor>
#include <QVector>

#include "handovermutex.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Everything the console shows: received, sent and error records, kept as they came
// and laid out, each optionally behind a coloured time stamp, into a ring of pages
// for the view shown (decoded text or hexadecimal) with ANSI colour escapes, and
// rendered into the console's document.
//
// Appends are safe from any thread (link I/O, file sender, GUI); reading `text`,
// all_text() and the document operations belong to the GUI thread. The page lock is
// never held while the document is touched, and callers holding the data hub lock
// may append: the hub lock always comes first.
class TextBuffer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool updated READ updated)
    Q_PROPERTY(QString text READ text)
    Q_PROPERTY(bool if_show_hex READ if_show_hex WRITE set_if_show_hex NOTIFY if_show_hex_changed)
    Q_PROPERTY(bool if_show_echo READ if_show_echo WRITE set_if_show_echo)
    Q_PROPERTY(bool if_show_tx READ if_show_tx WRITE set_if_show_tx)
    Q_PROPERTY(bool if_show_time READ if_show_time WRITE set_if_show_time)
    Q_PROPERTY(QString encoder READ encoder WRITE set_encoder NOTIFY encoder_changed)
    Q_PROPERTY(int list_size READ list_size WRITE set_list_size NOTIFY list_size_changed)
    Q_PROPERTY(QQuickTextDocument *doc READ doc WRITE set_doc)
    Q_PROPERTY(QString ansi_time READ ansi_time WRITE set_ansi_time NOTIFY ansi_time_changed)
    Q_PROPERTY(QString ansi_rx READ ansi_rx WRITE set_ansi_rx NOTIFY ansi_rx_changed)
    Q_PROPERTY(QString ansi_tx READ ansi_tx WRITE set_ansi_tx NOTIFY ansi_tx_changed)
    Q_PROPERTY(QString ansi_err READ ansi_err WRITE set_ansi_err NOTIFY ansi_err_changed)
    Q_PROPERTY(int max_size READ max_size WRITE set_max_size NOTIFY max_size_changed)

public:
    // Page lengths never exceed this, whatever is written or measured.
    static constexpr int kMaxPageSize = 200000512;
    // Pages per ring are kept between 2 and this.
    static constexpr int kMaxListSize = 10000;

    explicit TextBuffer(QObject *parent = nullptr);
    ~TextBuffer() override;

    // Received bytes with their arrival time; `is_summary` marks a summary line that
    // replaces a binary payload and is shown as text in the hex view too.
    void AppendText(const QByteArray &data, const QDateTime &time, bool is_summary);
    // Bytes written to the link; `is_message` marks a status line shown as text in the
    // hex view too.
    void AppendSentText(const QByteArray &data, bool is_message);
    // UTF-8 text up to the first NUL, always recorded, in the error colour.
    Q_INVOKABLE void AppendErrorText(const QByteArray &text);

    Q_INVOKABLE void clear();
    // Renders one more, older page above the document; false when there is none.
    Q_INVOKABLE bool all_text();
    // Adapts max_size to about twice what the view shows; `value` is the visible
    // fraction of the document (0 to 1).
    Q_INVOKABLE void aysnc_scrollbar_size(float value);
    Q_INVOKABLE void setTextTermFormatting(QQuickTextDocument *doc, const QString &text);
    Q_INVOKABLE bool checkEncoder(const QString &encoder) const;

    bool updated() const { return updated_; }
    // Renders the two newest pages (at most max_size characters) into `doc`; gives "".
    QString text();

    bool if_show_hex() const { return if_show_hex_; }
    void set_if_show_hex(bool value);
    bool if_show_echo() const { return if_show_echo_; }
    void set_if_show_echo(bool value) { if_show_echo_ = value; }
    bool if_show_tx() const { return if_show_tx_; }
    void set_if_show_tx(bool value) { if_show_tx_ = value; }
    bool if_show_time() const { return if_show_time_; }
    void set_if_show_time(bool value) { if_show_time_ = value; }

    QString encoder() const;
    // An unknown codec name is kept but decodes as UTF-8.
    void set_encoder(const QString &encoder);

    int list_size() const;
    void set_list_size(int size);

    QQuickTextDocument *doc() const { return doc_; }
    void set_doc(QQuickTextDocument *doc);

    QString ansi_time() const;
    void set_ansi_time(const QString &value);
    QString ansi_rx() const;
    void set_ansi_rx(const QString &value);
    QString ansi_tx() const;
    void set_ansi_tx(const QString &value);
    QString ansi_err() const;
    void set_ansi_err(const QString &value);

    int max_size() const;
    // Stores the value rounded down to a multiple of 512, plus 512 (negative values
    // count as 0, large ones stop at kMaxPageSize).
    void set_max_size(int size);

signals:
    void if_show_hex_changed();
    void encoder_changed();
    void list_size_changed();
    void ansi_time_changed();
    void ansi_rx_changed();
    void ansi_tx_changed();
    void ansi_err_changed();
    void max_size_changed();

private:
    enum class Colour
    {
        Time,
        Rx,
        Tx,
        Err
    };

    QString colourSetting(Colour which) const;
    void setColourSetting(Colour which, const QString &value);
    void rebuildOpeners();
    void resetConverter();
    void storeMaxSize(qint64 size);

    // A record as it arrived: its bytes wait in record_bytes_, undecoded.
    enum class Kind : quint8
    {
        Received,
        // A summary line standing for a binary payload, shown as text in both views.
        Summary,
        Sent,
        // A status line about sending, shown as text in both views.
        Message,
        Error
    };
    struct Record
    {
        int size;
        QTime clock;
        // The encoding the console was set to when the record came.
        QTextCodec *codec;
        Kind kind;
        bool stamped;
    };

    // The following expect mutex_ to be held.
    void pushRecord(Kind kind, const char *bytes, int size, const QTime &clock, bool stamped);
    // Lays every record not yet in the pages into them, in arrival order.
    void decodeWaiting();
    void appendReceived(const char *bytes, const Record &record);
    void appendSent(const char *bytes, const Record &record);
    void appendError(const char *bytes, const Record &record);
    void turnPages();
    // "\n" when text appended to page `index` of `ring` would continue a line, else "".
    static QString lineOpening(const QVector<QString> &ring, int index);
    QString stampPrefix(const QTime &time, const QString &opener) const;
    int completePending(const char *bytes, int size, QString &page);
    QString decodeReceived(const char *bytes, int size);
    void appendNewestPages(QString &out) const;

    QTextDocument *document() const;
    void render(const QString &text, QTextCursor::MoveOperation moveOperation);

    using Guard = std::lock_guard<HandOverMutex<std::mutex>>;
    mutable HandOverMutex<std::mutex> mutex_;
    // The pages of the view shown (text or hexadecimal), the newest at page_index_.
    // Only the shown view is built; switching lays the kept records out again.
    QVector<QString> pages_;
    int page_index_ = 0;
    int pages_shown_ = 1;
    int max_size_ = 5120;
    QByteArray pending_;
    // Records wait here, undecoded, until the console is read, and stay to lay out the
    // other view when the user switches. Under a flood most of them would scroll out
    // of the pages before anyone saw them, and decoding each on arrival kept the
    // link's thread (and the hub lock it holds) busy with text nobody would read.
    // About what the pages hold is kept; older records are dropped, as they would
    // have scrolled out.
    static constexpr qint64 kMinKept = 64 * 1024;
    static constexpr qint64 kMaxKept = 8 * 1024 * 1024;
    static constexpr size_t kMinKeptRecords = 4096;
    // Records from records_head_ on are kept; the ones before it were dropped, and are
    // erased in bulk, so that a flood appending one and dropping one per frame
    // allocates nothing. Those before decoded_ are in the pages.
    std::vector<Record> records_;
    size_t records_head_ = 0;
    size_t decoded_ = 0;
    QByteArray record_bytes_;
    // Offsets into record_bytes_ of the records at records_head_ and at decoded_.
    int records_from_ = 0;
    int decoded_from_ = 0;
    qint64 records_size_ = 0;
    // Records were dropped before they were decoded, or the pages start afresh:
    // whatever character the decoder holds the start of will never be completed.
    bool decode_reset_ = false;
    // The encoding the decoder's state belongs to.
    QTextCodec *decoding_codec_ = nullptr;
    QTextCodec *codec_ = nullptr;
    // Kept across chunks: codecs that hold a split character inside their own
    // converter (the ICU-backed ones such as GBK) need the same state next time.
    std::unique_ptr<QTextCodec::ConverterState> state_;
    QString encoder_;
    QString ansi_time_;
    QString ansi_rx_;
    QString ansi_tx_;
    QString ansi_err_;
    QString time_opener_;
    QString rx_opener_;
    QString tx_opener_;
    QString err_opener_;

    std::atomic<bool> updated_{false};
    std::atomic<bool> if_show_hex_{false};
    std::atomic<bool> if_show_echo_{true};
    std::atomic<bool> if_show_tx_{true};
    std::atomic<bool> if_show_time_{true};

    // GUI thread only.
    QPointer<QQuickTextDocument> doc_;
    QTextCharFormat default_format_;
};
