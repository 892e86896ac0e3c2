#include "platform/gdi/blit.h"
#include "platform/kernel/resources.h"
#include "platform/user/core.h"
#include <cstdint>
