#pragma once

#include <QLoggingCategory>

// Diagnostics of the waveform library ("pexo.wave").
Q_DECLARE_LOGGING_CATEGORY(lcWave)
