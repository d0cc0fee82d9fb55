#include "outbuffer.h"
#include "textbuffer.h"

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
