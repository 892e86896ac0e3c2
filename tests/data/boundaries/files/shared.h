/* shared.h -- what the readers share, which includes a reader's header: a way back round */
#include "files/reader.h"
