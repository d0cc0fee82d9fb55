#pragma once

#include <QLoggingCategory>

// Diagnostics of the chart overlays ("pexo.overlays").
Q_DECLARE_LOGGING_CATEGORY(lcOverlays)
