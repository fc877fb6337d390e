// The page's unpacking, for the tests: base64, then zlib.
#pragma once

#include <zlib.h>

#include <string>

inline std::string from_base64(const std::string& s) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int n = 0;
  for (char c : s) {
    int v = value(c);
    // Characters outside the alphabet, such as "=" padding or line breaks, are skipped, so padding
    // needs no handling of its own.
    if (v < 0) continue;
    bits = bits << 6 | static_cast<unsigned>(v);
    n += 6;
    // Each character adds six bits and a byte is taken once eight are held: "Zg" gives 25<<6|32 =
    // 1632, and 1632>>4 = 102, the byte "f".
    if (n >= 8) {
      n -= 8;
      out += static_cast<char>((bits >> n) & 0xff);
    }
  }
  return out;
}

inline std::string unpack(const std::string& packed) {
  std::string bytes = from_base64(packed);
  z_stream z{};
  inflateInit(&z);
  z.next_in = reinterpret_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buf[1 << 14];
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    // Keeps what this round filled before the buffer is reused; output over 16 KiB takes several
    // rounds.
    out.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  // Anything but a finished zlib stream yields a marker text, which a comparing test then reports
  // as a mismatch.
  return rc == Z_STREAM_END ? out : "<unpack failed>";
}
