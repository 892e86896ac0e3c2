/* reader.h -- a reader's own header */
#include "platform.h"
