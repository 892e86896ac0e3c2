/* paste.cpp -- includes the header of the module that includes its own */
#include "shell/paste.h"
#include "shell/open.h"
