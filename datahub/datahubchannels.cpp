// The data hub's per-channel display settings.
#include "datahub.h"

// Null for a negative pos or one at or past settings_.size(); the caller holds the lock.
const ChannelSetting *DataHub::setting(int pos) const
{
    return pos >= 0 && size_t(pos) < settings_.size() ? &settings_[size_t(pos)] : nullptr;
}

ChannelSetting *DataHub::setting(int pos)
{
    return pos >= 0 && size_t(pos) < settings_.size() ? &settings_[size_t(pos)] : nullptr;
}

// Takes the lock, so callers must emit their change signal only after this returns, once the lock
// is released; a missing channel writes nothing and returns false, so no signal follows.
template <typename T> bool DataHub::setChannelField(int pos, T ChannelSetting::*field, const T &value)
{
    Locker lock(*this);
    ChannelSetting *channel = setting(pos);
    if (!channel)
        return false;
    channel->*field = value;
    return true;
}

template <typename T> T DataHub::channelField(int pos, T ChannelSetting::*field, const T &fallback) const
{
    Locker lock(*this);
    const ChannelSetting *channel = setting(pos);
    return channel ? channel->*field : fallback;
}

void DataHub::set_name(int pos, const QString &name)
{
    if (setChannelField(pos, &ChannelSetting::name, name))
        emit name_changed(pos, name);
}

void DataHub::set_color(int pos, const QColor &value)
{
    if (setChannelField(pos, &ChannelSetting::color, value))
        emit color_changed(pos, value);
}

// The outer lock also covers reading theme_color_, the fallback for a missing channel; the lock is
// recursive, so channelField can take it again.
QColor DataHub::color(int pos) const
{
    Locker lock(*this);
    return channelField(pos, &ChannelSetting::color, theme_color_);
}

void DataHub::set_scale(int pos, double value)
{
    if (setChannelField(pos, &ChannelSetting::scale, value))
        emit scales_changed();
}

double DataHub::scale(int pos) const
{
    return channelField(pos, &ChannelSetting::scale, 1.0);
}

void DataHub::set_offset(int pos, double value)
{
    if (setChannelField(pos, &ChannelSetting::offset, value))
        emit offsets_changed();
}

double DataHub::offset(int pos) const
{
    return channelField(pos, &ChannelSetting::offset, 0.0);
}

void DataHub::set_xoffset(int pos, int value)
{
    if (setChannelField(pos, &ChannelSetting::xoffset, value))
        emit xoffsets_changed();
}

// Both locks hold so the shift and the store length are read together; length 0 returns the shift
// as is, avoiding division by zero, and C++ % keeps the sign, e.g. shift -7 with size 5 gives -2.
int DataHub::xoffset(int pos) const
{
    Locker lock(*this);
    const int shift = channelField(pos, &ChannelSetting::xoffset, 0);
    const int length = store_.size();
    return length == 0 ? shift : shift % length;
}

void DataHub::set_decimal(int pos, int value)
{
    if (setChannelField(pos, &ChannelSetting::decimal, value))
        emit decimals_changed();
}

int DataHub::decimal(int pos) const
{
    return channelField(pos, &ChannelSetting::decimal, 0);
}

void DataHub::set_if_draws(int pos, bool value)
{
    if (!setChannelField(pos, &ChannelSetting::if_draws, value))
        return;
    emit need_update_visible_count();
    emit if_draws_changed();
}

bool DataHub::if_draws(int pos) const
{
    return channelField(pos, &ChannelSetting::if_draws, false);
}

void DataHub::reset_decimals()
{
    {
        Locker lock(*this);
        // Every channel gets -6, the reset value that lets it follow global_decimal again.
        for (ChannelSetting &channel : settings_)
            channel.decimal = -6;
        global_decimal_ = 6;
    }
    // Only global_decimal_changed is emitted, after the lock is released.
    emit global_decimal_changed();
}

// One name per channel setting, copied under the lock; empty when there are no channels.
QStringList DataHub::names() const
{
    Locker lock(*this);
    QStringList list;
    list.reserve(int(settings_.size()));
    for (const ChannelSetting &channel : settings_)
        list.append(channel.name);
    return list;
}

QColor DataHub::theme_color() const
{
    Locker lock(*this);
    return theme_color_;
}

void DataHub::set_theme_color(const QColor &value)
{
    {
        Locker lock(*this);
        theme_color_ = value;
    }
    // Emitted even when the colour is unchanged.
    emit theme_color_changed();
}
