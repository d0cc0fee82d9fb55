#pragma once

#include <QLoggingCategory>

// Diagnostics of the link library ("pexo.links").
Q_DECLARE_LOGGING_CATEGORY(lcLinks)
