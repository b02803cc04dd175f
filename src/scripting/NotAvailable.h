#pragma once
// The script library's functions that are not built yet say so through the common helper.

#include "common/NotAvailable.h"

namespace vocitor::scripting {
using common::notAvailable;
}
