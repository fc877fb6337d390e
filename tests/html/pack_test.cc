// Packing of a problem's data: base64 by the RFC 4648 test vectors, and a
// round trip through zlib that gives back every byte.
#include "html/pack.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "html/unpack_support.h"

namespace {

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    std::string out;
    append_base64(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
  std::string high;
  append_base64(high, std::string("\xff\xfe\x00", 3));
  EXPECT_EQ(high, "//4A");
}

TEST(Packed, RoundTripKeepsEveryByte) {
  std::string scratch;
  std::string text;
  for (int k = 0; k < 3000; ++k) text += "  0.05 L   158.108 " + std::to_string(k % 97) + "\n\f";
  text += std::string("\0\xff<>&", 5);
  for (const std::string& s : {std::string(), std::string("x"), text}) {
    std::string packed = "prefix ";
    ASSERT_TRUE(append_packed(packed, s, scratch));
    ASSERT_EQ(packed.rfind("prefix ", 0), 0u);
    EXPECT_EQ(unpack(packed.substr(7)), s);
  }
}

}  // namespace
