/* other.h -- a header that leads nowhere back */
#include "platform.h"
