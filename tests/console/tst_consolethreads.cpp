#include "outbuffer.h"
#include "textbuffer.h"
#include "textedithost.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

// Links, the file sender and the interface all use the console and the send buffer at
// once; this is meant to run under ThreadSanitizer as much as to check the outcome.
class tst_ConsoleThreads : public QObject
{
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toLocal8Bit());
    }

    void appendsRenderAndTicksAtOnce()
    {
        TextEditHost host;
        QVERIFY(host.isValid());
        TextBuffer text;
        OutBuffer out;
        text.set_doc(host.doc());
        text.set_max_size(2000);

        constexpr int kRounds = 2000;
        std::atomic<bool> ticking{true};
        std::atomic<qint64> taken{0};
        std::atomic<int> steps{0};
        std::atomic<bool> oversized{false};
        std::vector<std::thread> threads;
        std::atomic<int> writing{3};

        // Two receiving links, each splitting a multi-byte character across chunks.
        for (int link = 0; link < 2; ++link) {
            threads.emplace_back([&text, &writing, link] {
                const QByteArray line = QStringLiteral("link%1 你好\n").arg(link).toUtf8();
                for (int i = 0; i < kRounds; ++i) {
                    const QDateTime now = QDateTime::currentDateTime();
                    text.AppendText(line.left(7), now, false);
                    text.AppendText(line.mid(7), now, false);
                    text.AppendSentText("ping", false);
                }
                --writing;
            });
        }
        // The file sender: raw chunks into the queue and a summary into the console.
        threads.emplace_back([&text, &out, &writing] {
            for (int i = 0; i < kRounds; ++i) {
                out.appendData(QByteArray(1000, char('a' + i % 26)));
                out.set_file_sent_size(i);
                text.AppendSentText("[chunk]", true);
            }
            --writing;
        });
        // The link's tick: drains the queue and walks the command tree.
        threads.emplace_back([&] {
            while (ticking) {
                const QByteArray bytes = out.OutDatas();
                if (bytes.size() > OutBuffer::kCapacity)
                    oversized = true;
                taken += bytes.size();
                if (out.repeating() && out.takeRepeatStep())
                    ++steps;
                text.AppendErrorText("tick");
            }
        });

        // The interface: renders, scrolls back, changes settings and queues commands.
        const QJsonObject tree{{"loop_count", -1}, {"loop_ms", 1}, {"cmd_hex", "01"}};
        int refreshes = 0;
        do {
            text.text();
            text.all_text();
            text.set_list_size(refreshes % 2 ? 4 : 20);
            text.set_ansi_rx(refreshes % 2 ? "32" : "0");
            text.set_encoder(refreshes % 3 ? "UTF-8" : "GBK");
            text.aysnc_scrollbar_size(0.5f);
            out.appendString("cmd\\n", "UTF-8");
            out.appendRepeatCmd(tree, {refreshes});
            (void)out.current_cmd_position();
            if (refreshes % 5 == 0)
                text.clear();
            ++refreshes;
            QCoreApplication::processEvents();
        } while (writing > 0);
        QTRY_VERIFY_WITH_TIMEOUT(steps > 0, 30000);
        ticking = false;
        for (std::thread &thread : threads)
            thread.join();

        QVERIFY(!oversized);
        QVERIFY(taken > 0);
        text.set_encoder("UTF-8");
        text.AppendText("last line", QDateTime::currentDateTime(), false);
        text.text();
        QVERIFY(host.document()->toPlainText().endsWith("last line"));
    }
};

QTEST_MAIN(tst_ConsoleThreads)
#include "tst_consolethreads.moc"
