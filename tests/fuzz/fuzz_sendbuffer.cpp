// The send box: a typed format with printf conversions and argument values, hex text
// with "%%" argument markers, and the conversions between the text and hex views in
// any encoding. The first byte picks the encoding and how the rest is split.
#include "hextext.h"
#include "outbuffer.h"
#include "printfformat.h"

#include <QCoreApplication>
#include <QTextCodec>

#include <cstring>

namespace {

const QList<QByteArray> &codecs()
{
    static const QList<QByteArray> names = QTextCodec::availableCodecs();
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QString encoder = QString::fromLatin1(codecs().at(data[0] % codecs().size()));
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    // The text before the first NUL is the format or hex text; what follows it gives
    // the argument values, as floats and as hex words.
    const int split = rest.indexOf('\0');
    const QByteArray text = split < 0 ? rest : rest.left(split);
    const QByteArray tail = split < 0 ? QByteArray() : rest.mid(split + 1);
    QVector<float> values;
    QVector<double> doubles;
    QVector<QByteArray> hexArgs;
    for (int i = 0; i + 4 <= tail.size() && values.size() < 16; i += 4) {
        float value;
        std::memcpy(&value, tail.constData() + i, 4);
        values.append(value);
        doubles.append(double(value));
        hexArgs.append(tail.mid(i, 4).toHex());
    }

    PrintfFormat::format(QString::fromUtf8(text), doubles);
    OutBuffer out;
    out.applyStrArgs(text, encoder, values);
    out.applyHexArgs(text, hexArgs);
    const QString shown = out.hex_string2string(text, encoder);
    out.string2hex_string(text, encoder);
    HexText::stringToHex(shown, encoder);
    return 0;
}
