#include "html/pack.h"

#include <zlib.h>

void append_base64(std::string& out, std::string_view bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t k = 0;
  for (; k + 3 <= bytes.size(); k += 3) {
    unsigned v = static_cast<unsigned char>(bytes[k]) << 16 | static_cast<unsigned char>(bytes[k + 1]) << 8 |
                 static_cast<unsigned char>(bytes[k + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  size_t left = bytes.size() - k;
  if (left == 0) return;
  unsigned v = static_cast<unsigned char>(bytes[k]) << 16;
  if (left == 2) v |= static_cast<unsigned char>(bytes[k + 1]) << 8;
  out += kDigits[v >> 18];
  out += kDigits[(v >> 12) & 63];
  out += left == 2 ? kDigits[(v >> 6) & 63] : '=';
  out += '=';
}

// Level 1, the fastest: the pages and JSON are repetitive enough that it
// packs nearly as well as the default and several times faster.
bool append_packed(std::string& out, std::string_view data, std::string& scratch) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  scratch.resize(size);
  int rc = compress2(reinterpret_cast<Bytef*>(scratch.data()), &size,
                     reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 1);
  if (rc != Z_OK) return false;
  append_base64(out, std::string_view(scratch.data(), size));
  return true;
}
