#pragma once

#include "consolematch.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTimer>

class QTextDocument;

// Find in the console: the matches of a query in what the console's document holds,
// the current one, and their highlighting. In the hex view the query is bytes.
//
// The console re-renders its document as data arrives; each time, the matches are found
// again and the current one is looked up by the text around it, so new data neither
// moves nor loses it. A match whose text has scrolled out of the console goes away.
// GUI thread only.
class ConsoleSearch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE set_document NOTIFY document_changed)
    Q_PROPERTY(bool active READ active WRITE set_active NOTIFY active_changed)
    Q_PROPERTY(QString query READ query WRITE set_query NOTIFY query_changed)
    Q_PROPERTY(bool case_sensitive READ case_sensitive WRITE set_case_sensitive NOTIFY case_sensitive_changed)
    Q_PROPERTY(bool hex READ hex WRITE set_hex NOTIFY hex_changed)
    Q_PROPERTY(int origin READ origin WRITE set_origin)
    Q_PROPERTY(QColor match_color READ match_color WRITE set_match_color NOTIFY colours_changed)
    Q_PROPERTY(QColor current_color READ current_color WRITE set_current_color NOTIFY colours_changed)
    Q_PROPERTY(bool valid READ valid NOTIFY results_changed)
    Q_PROPERTY(int count READ count NOTIFY results_changed)
    Q_PROPERTY(bool capped READ capped NOTIFY results_changed)
    Q_PROPERTY(int current READ current NOTIFY current_changed)
    Q_PROPERTY(int current_start READ current_start NOTIFY current_changed)
    Q_PROPERTY(int current_end READ current_end NOTIFY current_changed)

public:
    // Counting stops here, so a one-character query on a full console stays quick.
    static constexpr int kMaxMatches = 10000;

    explicit ConsoleSearch(QObject *parent = nullptr);
    ~ConsoleSearch() override;

    // Steps to the next or previous match, wrapping round; emits `moved`.
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();

    QQuickTextDocument *document() const { return doc_; }
    void set_document(QQuickTextDocument *doc);
    // For tests and hosts without a text item.
    void setTextDocument(QTextDocument *document);

    bool active() const { return active_; }
    // Inactive, nothing is searched or highlighted.
    void set_active(bool value);
    QString query() const { return query_; }
    void set_query(const QString &value);
    bool case_sensitive() const { return case_sensitive_; }
    void set_case_sensitive(bool value);
    bool hex() const { return hex_; }
    void set_hex(bool value);
    // Where a new query starts looking (a character position, e.g. the top of the view):
    // its first match at or after this becomes the current one.
    int origin() const { return origin_; }
    void set_origin(int value) { origin_ = value; }
    QColor match_color() const { return match_color_; }
    void set_match_color(const QColor &value);
    QColor current_color() const { return current_color_; }
    void set_current_color(const QColor &value);

    bool valid() const { return valid_; }
    int count() const { return matches_.size(); }
    bool capped() const { return matches_.size() >= kMaxMatches; }
    // Index of the current match, -1 for none.
    int current() const { return current_; }
    int current_start() const;
    int current_end() const;

    // Whether the matches describe the document as it is now.
    bool upToDate() const { return !dirty_; }

signals:
    void document_changed();
    void active_changed();
    void query_changed();
    void case_sensitive_changed();
    void hex_changed();
    void colours_changed();
    void results_changed();
    void current_changed();
    // The user stepped to another match: show it.
    void moved();

private:
    enum class Keep
    {
        Current,   // find the current match again in a document that changed
        FromOrigin // a new query: start at the origin
    };

    QTextDocument *textDocument() const;
    void attach();
    void contentsChanged(int from, int removed, int added);
    void research(Keep keep);
    void setCurrent(int index);
    QTextBlock firstBlock() const;
    // Colours the matches in the blocks from `block` to `last` (to the end when `last`
    // is invalid) and takes the colour off blocks that no longer hold one.
    void paint(QTextBlock block, const QTextBlock &last);
    void forgetCurrent();
    // Where the current match starts in the rebuilt `text`, or -1.
    int relocate(const QString &text) const;
    void step(int by);

    QPointer<QQuickTextDocument> doc_;
    QPointer<QTextDocument> document_;
    QTextCharFormat match_format_;
    QTextCharFormat current_format_;
    QTimer refind_;
    bool active_ = false;
    QString query_;
    bool case_sensitive_ = false;
    bool hex_ = false;
    int origin_ = 0;
    QColor match_color_{255, 200, 0, 110};
    QColor current_color_{255, 140, 0, 200};

    bool valid_ = true;
    bool dirty_ = false;
    bool painting_ = false;
    QVector<ConsoleMatch::Span> matches_;
    int current_ = -1;
    // The document's text when the matches were found.
    QString text_;
    // The current match with the text on either side, and where it was: how it is
    // found again after the document is rebuilt.
    QString anchor_before_;
    QString anchor_match_;
    QString anchor_after_;
    int anchor_at_ = -1;
};
