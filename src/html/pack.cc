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

namespace {

// Level 1, the fastest: the pages and JSON are repetitive enough that it
// packs nearly as well as the default and several times faster.
constexpr int kLevel = 1;

// One deflate stream per thread, reset between problems: setting a stream
// up allocates and clears a few hundred kilobytes, which for a problem's
// few kilobytes cost more than the packing itself (and, with several
// workers packing at once, the memory system's locks). A reset stream
// packs exactly as a new one.
struct Deflater {
  z_stream z{};
  bool open = false;
  Deflater() { open = deflateInit(&z, kLevel) == Z_OK; }
  ~Deflater() {
    if (open) deflateEnd(&z);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
};

}  // namespace

bool append_packed(std::string& out, std::string_view data, std::string& scratch) {
  thread_local Deflater d;
  if (!d.open || deflateReset(&d.z) != Z_OK) return false;
  const uLong bound = deflateBound(&d.z, static_cast<uLong>(data.size()));
  if (scratch.size() < bound) scratch.resize(bound);
  d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  d.z.avail_in = static_cast<uInt>(data.size());
  d.z.next_out = reinterpret_cast<Bytef*>(scratch.data());
  d.z.avail_out = static_cast<uInt>(bound);
  if (deflate(&d.z, Z_FINISH) != Z_STREAM_END) return false;
  append_base64(out, std::string_view(scratch.data(), bound - d.z.avail_out));
  return true;
}
