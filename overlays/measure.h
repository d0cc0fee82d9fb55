#pragma once

#include <QString>

#include <algorithm>

// The texts of markers and measurements.

// Digits after the point are capped: a channel set to an absurd count would otherwise
// have every repaint build strings of that length under the hub lock.
constexpr int kMaxDecimals = 30;

// Digits a channel shows: its own setting is stored one higher, so 1 or more means
// that many minus one, and 0 or less defers to the hub's global setting.
inline int effectiveDecimals(int channelDecimal, int globalDecimal)
{
    return channelDecimal >= 1 ? channelDecimal - 1 : globalDecimal;
}

inline QString fixedText(double value, int decimals)
{
    return QString::number(value, 'f', std::clamp(decimals, 0, kMaxDecimals));
}

// A 2-D point as "(x,y)".
inline QString pairText(double x, int xDecimals, double y, int yDecimals)
{
    return QLatin1Char('(') + fixedText(x, xDecimals) + QLatin1Char(',') + fixedText(y, yDecimals) +
           QLatin1Char(')');
}

// Six significant digits, no unit: the 2-D differences and distance.
inline QString generalText(double value)
{
    return QString::number(value, 'g', 6);
}

// A time span of `samples` sample indices in the time axis' unit, the unit name
// following directly ("12.5ms").
inline QString spanText(double samples, double unitA, const QString &unitText)
{
    return generalText(samples * unitA) + unitText;
}

// Share of the period spent before the middle point. A zero period gives the text Qt
// writes for an infinite or undefined number.
inline QString dutyText(double high, double period)
{
    return QStringLiteral("duty=") + QString::number(high * 100.0 / period, 'f', 4) + QLatin1Char('%');
}
