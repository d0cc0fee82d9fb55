/*
 * Defines the console library's logging category under its filter name.
 */
#include "consolelog.h"

Q_LOGGING_CATEGORY(lcConsole, "pexo.console")
