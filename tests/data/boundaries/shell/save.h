/* save.h -- a module below the others, which includes none of them */
#include "platform.h"
