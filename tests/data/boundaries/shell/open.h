/* open.h -- a command's header */
#include "platform.h"
