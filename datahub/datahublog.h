#pragma once

#include <QLoggingCategory>

// Diagnostics of the data hub library ("pexo.datahub").
Q_DECLARE_LOGGING_CATEGORY(lcDataHub)
