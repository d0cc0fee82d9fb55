#include "consolesearch.h"
#include "outbuffer.h"
#include "textbuffer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTextDocument>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 32 bytes of received UTF-8 text, one of its characters multi-byte, ending a line.
QByteArray receivedLine()
{
    QByteArray line = QStringLiteral("T=23.51 H=45.2 状态 ok").toUtf8();
    while (line.size() < 31)
        line += ' ';
    return line + '\n';
}

// The console as the interface sets it up: theme colours and a real text area.
struct Console
{
    Console()
    {
        component.setData("import QtQuick 2.15\nTextEdit {}\n", QUrl());
        item.reset(component.create());
        buffer.set_doc(item->property("textDocument").value<QQuickTextDocument *>());
        buffer.set_ansi_time("38;2;0;125;255");
        buffer.set_ansi_rx("32");
        buffer.set_ansi_tx("38;2;0;0;255");
        buffer.set_ansi_err("91");
    }

    QQmlEngine engine;
    QQmlComponent component{&engine};
    std::unique_ptr<QObject> item;
    TextBuffer buffer;
};

void BM_AppendText(benchmark::State &state)
{
    TextBuffer buffer;
    buffer.set_if_show_time(state.range(0) != 0);
    const QByteArray line = receivedLine();
    const QDateTime arrival = QDateTime::currentDateTime();
    for (auto _ : state)
        buffer.AppendText(line, arrival, false);
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(BM_AppendText)->ArgName("stamps")->Arg(0)->Arg(1);

// One console refresh: the two newest pages, trimmed to max_size, into the document.
void BM_RenderText(benchmark::State &state)
{
    Console console;
    console.buffer.set_if_show_hex(state.range(0) != 0);
    const QByteArray line = receivedLine();
    for (int i = 0; i < 2000; ++i) {
        console.buffer.AppendText(line, QDateTime::currentDateTime(), false);
        if (i % 10 == 0)
            console.buffer.AppendSentText("AT+READ\r\n", false);
    }
    for (auto _ : state) {
        console.buffer.AppendText(line, QDateTime::currentDateTime(), false);
        benchmark::DoNotOptimize(console.buffer.text());
    }
    state.counters["max_size"] = console.buffer.max_size();
}
BENCHMARK(BM_RenderText)->ArgName("hex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A refresh of the console while a search is open costs the render plus finding the
// matches again and painting them. Two consoles fed alike, one searching, refreshed in
// turn; the counters give each side's mean time per refresh.
void BM_RenderTextWhileSearching(benchmark::State &state)
{
    const bool hex = state.range(0) != 0;
    Console plain;
    Console searched;
    ConsoleSearch search;
    search.set_document(searched.buffer.doc());
    search.set_hex(hex);
    search.set_query(hex ? QStringLiteral("6F 6B") : QStringLiteral("ok"));
    search.set_active(true);
    const QByteArray line = receivedLine();
    for (Console *console : {&plain, &searched}) {
        console->buffer.set_if_show_hex(hex);
        for (int i = 0; i < 2000; ++i)
            console->buffer.AppendText(line, QDateTime::currentDateTime(), false);
    }
    qint64 plainNs = 0;
    qint64 searchedNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        plain.buffer.AppendText(line, QDateTime::currentDateTime(), false);
        plain.buffer.text();
        plainNs += clock.nsecsElapsed();
        clock.start();
        searched.buffer.AppendText(line, QDateTime::currentDateTime(), false);
        searched.buffer.text();
        // What the refind timer does on the next turn of the event loop.
        QCoreApplication::processEvents();
        searchedNs += clock.nsecsElapsed();
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = double(plainNs) / n / 1e6;
    state.counters["search_ms"] = double(searchedNs) / n / 1e6;
    state.counters["matches"] = search.count();
}
BENCHMARK(BM_RenderTextWhileSearching)->ArgName("hex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The worst case: every kept page pulled into the console (20 pages of 50000
// characters) and a query found on every line, so counting stops at its limit.
void BM_SearchFullConsole(benchmark::State &state)
{
    const bool hex = state.range(0) != 0;
    Console console;
    console.buffer.set_if_show_hex(hex);
    console.buffer.set_max_size(50000);
    const QByteArray line = receivedLine();
    for (int i = 0; i < 60000; ++i)
        console.buffer.AppendText(line, QDateTime::currentDateTime(), false);
    console.buffer.text();
    while (console.buffer.all_text()) {
    }
    ConsoleSearch search;
    search.set_document(console.buffer.doc());
    search.set_hex(hex);
    search.set_active(true);
    const QString queries[2] = {hex ? QStringLiteral("6F 6B") : QStringLiteral("ok"),
                                hex ? QStringLiteral("6f6b") : QStringLiteral("OK")};
    int turn = 0;
    for (auto _ : state)
        search.set_query(queries[turn++ % 2]);
    state.counters["characters"] = console.buffer.doc()->textDocument()->characterCount();
    state.counters["matches"] = search.count();
}
BENCHMARK(BM_SearchFullConsole)->ArgName("hex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 64-byte command queued from the interface and taken by the link's tick.
void BM_OutBufferRoundTrip(benchmark::State &state)
{
    OutBuffer buffer;
    const bool hex = state.range(0) != 0;
    const QByteArray text = QByteArray("AT+SET=1,2,3,4\\r\\n").leftJustified(64, 'x');
    const QByteArray hexText = QByteArray(64, '\x5a').toHex(' ');
    qint64 bytes = 0;
    for (auto _ : state) {
        if (hex)
            buffer.appendHex(hexText);
        else
            buffer.appendString(text, QStringLiteral("UTF-8"));
        bytes += buffer.OutDatas().size();
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutBufferRoundTrip)->ArgName("hex")->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
