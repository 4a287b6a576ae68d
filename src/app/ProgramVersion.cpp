/*
 * Returns the version string that the build supplies as the NIMBREL_VERSION macro.
 */
#include "app/ProgramVersion.h"

namespace nimbrel {

std::string_view programVersion() {
    return NIMBREL_VERSION;
}

}  // namespace nimbrel
