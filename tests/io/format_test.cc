#include <gtest/gtest.h>

#include "io/format.h"

TEST(Placeholder, Builds) { SUCCEED(); }
