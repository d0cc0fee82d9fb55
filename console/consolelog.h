#pragma once

#include <QLoggingCategory>

// The library's one logging category, "pexo.console"; it is defined beside the
// hexadecimal conversions, which were its first user.
Q_DECLARE_LOGGING_CATEGORY(lcHexText)

inline const QLoggingCategory &lcConsole()
{
    return lcHexText();
}
