/*
 * Defines the lcWave logging category that the header declares for the waveform library.
 */
#include "wavelog.h"

Q_LOGGING_CATEGORY(lcWave, "pexo.wave")
