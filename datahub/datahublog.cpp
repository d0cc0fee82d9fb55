/*
 * Defines the data hub library's logging category.
 */
#include "datahublog.h"

Q_LOGGING_CATEGORY(lcDataHub, "pexo.datahub")
