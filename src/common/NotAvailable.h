#pragma once
// Functions whose feature has not been built yet (in the script library, or a service whose provider is
// missing) return their empty result and say so once.

namespace vocitor::common {

/// Writes "Vocitor: <function>: <feature> is not available yet" to standard error, once per process
/// for each function and feature, so that a script calling it in a loop does not flood the output.
void notAvailable(const char* function, const char* feature);

} // namespace vocitor::common
