/*
 * Defines the logging category that overlay diagnostics are written under.
 */
#include "overlaylog.h"

Q_LOGGING_CATEGORY(lcOverlays, "pexo.overlays")
