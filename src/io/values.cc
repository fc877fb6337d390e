/*
 * Reports a write given more values than a ValueList holds.
 */
#include "io/values.h"

#include <stdexcept>

void ValueList::overflow() { throw std::logic_error("too many values for one write"); }
