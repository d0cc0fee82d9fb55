#pragma once

#include <QLoggingCategory>

// Diagnostics of the console library ("pexo.console").
Q_DECLARE_LOGGING_CATEGORY(lcConsole)
