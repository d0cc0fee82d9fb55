// The text console: received and sent bytes in chunks, decoded in any of Qt's
// encodings (the first byte picks it), with time stamps and colour escapes, rendered
// into a real console document page by page; and the ANSI parser on the bytes as text.
#include "ansiparser.h"
#include "fuzzapp.h"
#include "fuzzchunks.h"
#include "textbuffer.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTextCodec>
#include <QTextDocument>

#include <cstdlib>
#include <memory>

namespace {

// QQuickTextDocument only exists inside a TextEdit item.
QQuickTextDocument *consoleDocument()
{
    static QQuickTextDocument *doc = [] {
        ensureGuiApplication();
        auto *engine = new QQmlEngine;
        QQmlComponent component(engine);
        component.setData("import QtQuick 2.15\nTextEdit {}\n", QUrl());
        QObject *item = component.create();
        if (!item)
            std::abort();
        return item->property("textDocument").value<QQuickTextDocument *>();
    }();
    return doc;
}

const QList<QByteArray> &codecs()
{
    static const QList<QByteArray> names = QTextCodec::availableCodecs();
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    QQuickTextDocument *doc = consoleDocument();
    const uint8_t flags = data[1];
    TextBuffer buffer;
    buffer.set_doc(doc);
    buffer.set_encoder(QString::fromLatin1(codecs().at(data[0] % codecs().size())));
    buffer.set_if_show_hex(flags & 1);
    buffer.set_if_show_time(flags & 2);
    buffer.set_if_show_tx(true);
    // Small pages and a short ring, so page turns and trimming happen on small inputs.
    buffer.set_list_size(2 + (flags >> 4) % 3);
    buffer.set_max_size((flags >> 6) * 300);

    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const QDateTime time = QDateTime::currentDateTime();
    int at = 0;
    int n = 0;
    for (int chunk : chunksOf(data + 2, size - 2, 200)) {
        const QByteArray piece(bytes + at, chunk);
        at += chunk;
        switch (((flags >> 2) + n++) & 3) {
        case 0:
        case 1:
            buffer.AppendText(piece, time, false);
            break;
        case 2:
            buffer.AppendSentText(piece, n & 4);
            break;
        default:
            buffer.AppendText(piece, time, true);
        }
    }
    buffer.text();
    for (int pages = 0; pages < 8 && buffer.all_text(); ++pages) {
    }
    doc->textDocument()->clear();

    QTextDocument document;
    AnsiParser::setTextTermFormatting(&document, QString::fromUtf8(bytes, int(size - 2)), QTextCharFormat(),
                                      QTextCursor::End);
    return 0;
}
