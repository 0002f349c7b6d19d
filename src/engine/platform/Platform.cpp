/*
 * Tells desktop from phone: fixed for Android builds, read from Settings elsewhere.
 */
#include "engine/platform/Platform.h"

#include "engine/io/Settings.h"

namespace th {

bool IsDesktop() {
#if defined(__ANDROID__)
    return false;
#else
    return !Settings::GetBool("platform.phone");
#endif
}

} // namespace th
