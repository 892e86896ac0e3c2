/*
 * view.h -- a program header that shows C++: a library container and a namespace. The words
 * namespace, template and class in a comment, or "std::string" in a string, are not code.
 */
#ifndef VIEW_H
#define VIEW_H
#include "platform.h"
#include <vector>
#include <stdint.h>
namespace view {
int Width(void);
}
#endif
