/* paste.h -- another command's header */
#include "platform.h"
