/*
 * Defines the logging category that linkslog.h declares for the link library.
 */
#include "linkslog.h"

Q_LOGGING_CATEGORY(lcLinks, "pexo.links")
