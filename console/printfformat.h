#pragma once

#include <QString>
#include <QVector>

// printf-style formatting of a user-typed command text with numeric widget values.
//
// The format is parsed here and never handed to a C printf as a whole, so a text
// typed by the user cannot make the formatter read arguments that do not exist:
// - f F e E g G a A (with flags "-+ #0", width and precision) take the next value and
//   give exactly what printf gives for that one conversion and a double, always with
//   "." as decimal point whatever the process locale;
// - d i u o x X take the next value truncated toward zero; NaN gives 0, values beyond
//   the 64-bit range saturate, u o x X show negative values as 64-bit two's complement;
//   length modifiers (hh h l ll L j z t q) are accepted and ignored;
// - "%%" gives "%";
// - %s %c %p %n, "*" widths, unknown conversions, widths or precisions above
//   kMaxFieldWidth and any conversion beyond the values given are copied as they
//   stand, and take no value.
namespace PrintfFormat {

constexpr int kMaxFieldWidth = 4096;

QString format(const QString &format, const QVector<double> &values);

} // namespace PrintfFormat
