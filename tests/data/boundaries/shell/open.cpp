/* open.cpp -- uses the paste, whose code uses this one back: two modules in a ring */
#include "shell/open.h"
#include "shell/paste.h"
#include "shell/save.h"
