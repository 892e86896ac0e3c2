/*
 * Reports how many procedure instances are live, read afresh from liveInstances().
 */
#include "platform/kernel/testing.h"

#include "platform/kernel/instances.h"

namespace zelk::kernel {

std::size_t liveProcInstances() { return liveInstances().size(); }

}  // namespace zelk::kernel
