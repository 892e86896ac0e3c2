/* reader.cpp -- includes its own header, then one that runs back to it */
#include "files/reader.h"
#include "files/other.h"
#include "files/shared.h"
