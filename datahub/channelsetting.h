#pragma once

#include <QColor>
#include <QString>

// Display settings of one channel of the data hub; a new channel gets these defaults.
struct ChannelSetting
{
    QString name = QStringLiteral("I");
    QColor color = QColor(QStringLiteral("#FFFFFF"));
    double scale = 1.0;
    double offset = 0.0;
    // Horizontal shift in samples.
    int xoffset = 0;
    // d > 0 shows d - 1 digits; 0 or less follows the hub's global_decimal.
    int decimal = -7;
    bool if_draws = true;
};
