#pragma once

#include <QString>

class QTextCodec;

// Conversions between the text view and the hexadecimal view of the send box.
// A "%%" pair marks an argument position and survives both directions.
namespace HexText {

// Line feed followed by the visible marker "[\n]".
QString newLineSymbol();
// Regular expression matching exactly newLineSymbol().
QString newLineSymbolReg();

// The codec called `name`; UTF-8 when no codec of that name exists, so a stale or
// mistyped encoder name still gives readable text instead of nothing.
QTextCodec *codecOrUtf8(const QString &name);

QString hexToString(const QString &hex, const QString &encoder);
QString stringToHex(const QString &text, const QString &encoder);

// The characters of `text` that `encoder` has no bytes for, each once, in order of
// appearance; empty when the whole text can be written in it.
QString unencodable(const QString &text, const QString &encoder);

} // namespace HexText
